#include "panel/tile_picture.h"

namespace corvane {

void TilePicture::Move(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    emit moved();
}

void TilePicture::Cls() {
    ops_.clear();
    add(TileClear{BackColor()});
}

void TilePicture::PaintPicture(ImageList list, int index, const TileRect& rect) {
    const TilePaint paint{list, index, rect};
    // An opaque picture hides every earlier picture inside its rectangle, so
    // those can go: a tile repainted at every poll keeps a short list. The
    // tile looks the same afterwards when the operation on top in this
    // rectangle was this very picture and the only one inside it. A text or
    // a clear counts as touching every rectangle. One pass does both, as
    // every poll paints seventeen pictures.
    bool same_on_top = false;
    int inside = 0;
    auto kept = ops_.begin();
    for (auto at = ops_.begin(); at != ops_.end(); ++at) {
        const auto* other = std::get_if<TilePaint>(&*at);
        if (!other) {
            same_on_top = false;
        } else if (rect.intersects(other->rect)) {
            same_on_top = *other == paint;
            if (rect.contains(other->rect)) {
                ++inside;
                continue;
            }
        }
        if (kept != at) {
            // Most of what moves up is a picture onto a picture.
            if (auto* into = std::get_if<TilePaint>(&*kept); into && other) *into = *other;
            else *kept = std::move(*at);
        }
        ++kept;
    }
    ops_.erase(kept, ops_.end());
    add(paint, !(inside == 1 && same_on_top));
}

void TilePicture::Print(std::string text, int x, int y) {
    add(TileText{std::move(text), x, y, kFontName, font_size_, ForeColor()});
}

void TilePicture::add(TileOp op, bool changes_picture) {
    ops_.push_back(std::move(op));
    emit drawn(ops_.back(), changes_picture);
}

}  // namespace corvane
