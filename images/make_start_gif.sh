#!/usr/bin/env bash
# Draws the splash animation: a gauge whose needle swings up and back over the
# word "Corvane". The frame is the splash's client area at 96 dpi (323 x 267).
# Needs ImageMagick and the DejaVu fonts; writes StartGif.gif beside itself.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/StartGif.gif}"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

width=323 height=267
cx=161 cy=150 radius=96

# Dial: a track in three bands, tick marks, the name below.
ticks=""
for angle in $(seq 180 15 360); do
  ticks+=" $(awk -v a="$angle" -v cx=$cx -v cy=$cy -v r=$radius 'BEGIN {
    t = a * atan2(0, -1) / 180
    printf "line %.1f,%.1f %.1f,%.1f", cx + (r - 22) * cos(t), cy + (r - 22) * sin(t),
                                       cx + (r - 12) * cos(t), cy + (r - 12) * sin(t) }')"
done
# A band of the dial's track between two angles (degrees, clockwise from
# east), as a filled ring sector: ImageMagick 6 strokes open arcs and
# polylines closed, chord and all.
band() {
  awk -v a0="$1" -v a1="$2" -v cx=$cx -v cy=$cy -v r=$radius 'BEGIN {
    k = atan2(0, -1) / 180
    printf "polygon"
    for (a = a0; a <= a1; a += 3) printf " %.1f,%.1f", cx + (r + 4) * cos(a * k), cy + (r + 4) * sin(a * k)
    for (a = a1; a >= a0; a -= 3) printf " %.1f,%.1f", cx + (r - 4) * cos(a * k), cy + (r - 4) * sin(a * k) }'
}
convert -size ${width}x${height} xc:'#15222f' \
  -stroke none \
  -fill '#3fae6a' -draw "$(band 180 270)" \
  -fill '#e0b43a' -draw "$(band 270 315)" \
  -fill '#d8553f' -draw "$(band 315 360)" \
  -fill none -stroke '#9fb3c6' -strokewidth 2 -draw "$ticks" \
  -stroke none -fill '#f2f5f8' -font "$font" -pointsize 38 \
  -gravity south -annotate +0+22 'Corvane' \
  "$work/dial.png"

# Needle: rises from the left stop to the red band and settles back.
frame=0
for angle in 190 205 222 240 258 276 294 310 322 328 318 302 284 266 248 230 212 198; do
  needle="$(awk -v a="$angle" -v cx=$cx -v cy=$cy -v r=$radius 'BEGIN {
    t = a * atan2(0, -1) / 180
    printf "line %d,%d %.1f,%.1f", cx, cy, cx + (r - 16) * cos(t), cy + (r - 16) * sin(t) }')"
  convert "$work/dial.png" \
    -stroke '#f2f5f8' -strokewidth 4 -draw "$needle" \
    -stroke none -fill '#f2f5f8' -draw "circle $cx,$cy $((cx + 9)),$cy" \
    -fill '#15222f' -draw "circle $cx,$cy $((cx + 3)),$cy" \
    "$work/$(printf 'frame%02d' $frame).png"
  frame=$((frame + 1))
done

convert -delay 9 -loop 0 "$work"/frame*.png -colors 16 -layers Optimize "$out"
identify -format '%wx%h %n frames\n' "$out" | head -n 1
