/*
 * Builds the tile's icon list in file order: a blank face, then each of the three switch symbols
 * greyed and then in colour, then the lamps A1 and A2 dark and then lit, eleven pictures in all.
 * Symbols arrive as transparent layers, are greyed pixel by pixel where needed, and are laid on an
 * opaque face canvas; the lamps arrive opaque already.
 */
#include "icons.h"

#include "lamps.h"
#include "switch_icons.h"

#include <QPainter>

namespace corvane::pictures {

namespace {

constexpr int switch_size = 60;
constexpr int lamp_size = 59;

// An "off" switch keeps its drawing but loses its colour and its contrast,
// the way a disabled tool button looks.
QImage greyed(const QImage& layer) {
    QImage grey = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha == 0) continue;
            // Unpremultiplied first, so a half-transparent edge pixel is weighed by its true
            // colour and not by one darkened by its alpha.
            const QRgb colour = qUnpremultiply(line[x]);
            const int luminance = (qRed(colour) * 30 + qGreen(colour) * 59 + qBlue(colour) * 11) / 100;
            // Squeezes every luminance into 78..218: black gives 78, white gives 78 + 255 * 55 /
            // 100 = 218.
            const int level = 78 + luminance * 55 / 100;
            line[x] = qPremultiply(qRgba(level, level, level, alpha));
        }
    }
    return grey;
}

QImage on_face(const QImage& layer) {
    QImage canvas = opaque_canvas(layer.width(), layer.height(), face_colour);
    QPainter(&canvas).drawImage(0, 0, layer);
    return canvas;
}

}  // namespace

PictureSet panel_icons() {
    PictureSet icons;
    auto add = [&](QImage image) {
        icons.push_back({numbered_name("icon60", static_cast<int>(icons.size()) + 1), std::move(image)});
    };
    add(opaque_canvas(switch_size, switch_size, face_colour));
    for (const QImage& symbol : {hand_with_pen(switch_size), brush(switch_size), palette(switch_size)}) {
        add(on_face(greyed(symbol)));
        add(on_face(symbol));
    }
    for (const QString& label : {QStringLiteral("A1"), QStringLiteral("A2")}) {
        add(alarm_lamp(label, false, lamp_size));
        add(alarm_lamp(label, true, lamp_size));
    }
    return icons;
}

}  // namespace corvane::pictures
