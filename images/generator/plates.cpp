/*
 * Draws the tile's status plates, each 384 x 80, as a bevelled face with an optional legend. It
 * lists them in file order: a blank white plate, the thirteen legends on light blue, and Menu on
 * blue, fifteen pictures named wker_01 to wker_15. Every measure is set against the squeeze a
 * plate suffers on screen, so that bevel widths and letter outlines come out even after it.
 */
#include "plates.h"

#include <QLinearGradient>
#include <QPainter>

namespace corvane::pictures {

namespace {

constexpr int plate_width = 384;
constexpr int plate_height = 80;
// A tile shows a plate in about 40 x 20 pixels: 9.6 times narrower and 4
// times lower than drawn. Bevel and letters are drawn to look even there.
constexpr qreal squeeze_x = plate_width / 40.0;
constexpr qreal squeeze_y = plate_height / 20.0;
constexpr qreal aspect = squeeze_x / squeeze_y;
constexpr qreal bevel_edge = 7;
// 7 * 2.4 = 16.8 units across against 7 down; divided by 9.6 and by 4, both come to 1.75 screen
// pixels.
constexpr qreal bevel_side = bevel_edge * aspect;

struct Lettering {
    QColor top;
    QColor middle;
    QColor bottom;
    QColor outline;
};

const BevelColours white_plate{{0xff, 0xff, 0xff}, {0xe4, 0xe6, 0xe8}, {0xff, 0xff, 0xff}, {0x9a, 0x9e, 0xa2}};
const BevelColours light_blue_plate{{0xc8, 0xe6, 0xfb}, {0x9c, 0xcc, 0xef}, {0xea, 0xf6, 0xff}, {0x4f, 0x86, 0xb2}};
const BevelColours blue_plate{{0x3f, 0x80, 0xe0}, {0x1c, 0x52, 0xb0}, {0x8c, 0xbb, 0xf5}, {0x0e, 0x32, 0x78}};
const Lettering gold{{0xff, 0xe9, 0x8a}, {0xf0, 0xb4, 0x1c}, {0xa8, 0x72, 0x00}, {0x4a, 0x30, 0x00}};
const Lettering white{{0xff, 0xff, 0xff}, {0xf4, 0xf6, 0xfa}, {0xc8, 0xd4, 0xe6}, {0x0a, 0x1e, 0x4a}};

QImage plate(const BevelColours& colours, const QString& text, const Lettering& lettering) {
    QImage canvas = opaque_canvas(plate_width, plate_height, colours.face_bottom);
    paint_bevelled_plate(canvas, colours, bevel_side, bevel_edge);
    if (text.isEmpty()) return canvas;

    // The legend box stays 8 units inside the side bevel and 5 inside the top and bottom ones: x
    // 24.8, y 12, 334.4 wide and 56 high.
    const QRectF box(bevel_side + 8, bevel_edge + 5, plate_width - 2 * (bevel_side + 8),
                     plate_height - 2 * (bevel_edge + 5));
    const QPainterPath letters = fitted_text(text, box, squeeze_x, squeeze_y);

    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is stroked in a space stretched like the squeeze, so it
    // comes out equally thick on every side of a letter once shown.
    painter.save();
    // The painter is widened by 2.4 while the path is narrowed by the same factor, so the letters
    // land where they were but the 5-unit pen becomes 12 units across; shown 9.6 and 4 times
    // smaller, both come out 1.25 pixels.
    painter.scale(aspect, 1);
    painter.setPen(QPen(lettering.outline, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(QTransform::fromScale(1 / aspect, 1).map(letters));
    painter.restore();

    const QRectF bounds = letters.boundingRect();
    QLinearGradient fill(0, bounds.top(), 0, bounds.bottom());
    fill.setColorAt(0, lettering.top);
    fill.setColorAt(0.5, lettering.middle);
    fill.setColorAt(1, lettering.bottom);
    // The fill goes on after the outline and covers its inner half, so only the outer half of the
    // stroke shows.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(letters);
    return canvas;
}

}  // namespace

PictureSet status_plates() {
    static const char* const legends[] = {"Input Open", "A/D Error", "EEPRom Error", "AutoTune Error",
                                          "High Error", "Low Error",  "Off",          "At1 SV",
                                          "At2 90% SV", "Hand",       "None",         "Prog",
                                          "Hold"};
    PictureSet plates;
    auto add = [&](QImage image) {
        plates.push_back({numbered_name("wker", static_cast<int>(plates.size()) + 1), std::move(image)});
    };
    add(plate(white_plate, {}, gold));
    for (const char* legend : legends) add(plate(light_blue_plate, QString::fromLatin1(legend), gold));
    add(plate(blue_plate, QStringLiteral("Menu"), white));
    return plates;
}

}  // namespace corvane::pictures
