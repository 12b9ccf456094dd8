#include "bars.h"

#include <QLinearGradient>
#include <QPainter>

namespace corvane::pictures {

namespace {

constexpr int bar_width = 384;
constexpr int bar_height = 80;
// Shown at about 120 x 20 pixels in a tile.
constexpr qreal aspect = (bar_width / 120.0) / (bar_height / 20.0);
constexpr qreal bevel_edge = 9;

QImage bar(const BevelColours& colours) {
    QImage canvas = opaque_canvas(bar_width, bar_height, colours.face_bottom);
    paint_bevelled_plate(canvas, colours, bevel_edge * aspect, bevel_edge);

    // A soft sheen over the upper half of the face makes it read as a
    // moulded part rather than a flat rectangle.
    QPainter painter(&canvas);
    const QRectF sheen(bevel_edge * aspect, bevel_edge, bar_width - 2 * bevel_edge * aspect,
                       (bar_height - 2 * bevel_edge) * 0.45);
    QLinearGradient light(0, sheen.top(), 0, sheen.bottom());
    light.setColorAt(0, QColor(255, 255, 255, 110));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(sheen, light);
    return canvas;
}

}  // namespace

PictureSet output_bars() {
    const BevelColours empty{{0xe2, 0xe3, 0xe4}, {0xb8, 0xba, 0xbc}, {0xf7, 0xf7, 0xf7}, {0x80, 0x83, 0x86}};
    const BevelColours filled{{0xf4, 0x4a, 0x36}, {0xbc, 0x16, 0x0c}, {0xff, 0x96, 0x88}, {0x6e, 0x08, 0x04}};
    return {{numbered_name("outl", 1), bar(empty)}, {numbered_name("outl", 2), bar(filled)}};
}

}  // namespace corvane::pictures
