#include "digit_cells.h"

#include <QPainter>
#include <QPolygonF>

#include <array>
#include <bitset>

namespace corvane::pictures {

namespace {

constexpr int cell_width = 64;
constexpr int cell_height = 80;

// The digit's box; the column right of it holds the three dots.
constexpr qreal left = 7, right = 45, top = 6, bottom = 74;
constexpr qreal stroke = 7.5;     // segment thickness
constexpr qreal gap = 1.2;        // between segment ends
constexpr qreal slant = 0.08;     // the readout leans forward like a real one
constexpr qreal dot_column = 58;  // before slanting
// Nothing of the dots, glow included, reaches left of this: a lit decimal
// point leaves the digit untouched.
constexpr qreal dot_area_left = 48;
constexpr qreal dot_radius = 3.6;

// Unlit segments and dots stay visible in light grey on the black face.
const QColor unlit{0xc0, 0xc0, 0xc0};

QPointF slanted(qreal x, qreal y) { return {x + slant * (cell_height / 2.0 - y), y}; }

// A segment as an elongated hexagon between two points on its centre line.
QPolygonF segment(QPointF from, QPointF to, qreal thickness) {
    const qreal half = thickness / 2;
    QPolygonF shape;
    if (from.y() == to.y()) {
        const qreal a = from.x() + gap, b = to.x() - gap, y = from.y();
        for (QPointF p : {QPointF(a, y), QPointF(a + half, y - half), QPointF(b - half, y - half), QPointF(b, y),
                          QPointF(b - half, y + half), QPointF(a + half, y + half)})
            shape << slanted(p.x(), p.y());
    } else {
        const qreal a = from.y() + gap, b = to.y() - gap, x = from.x();
        for (QPointF p : {QPointF(x, a), QPointF(x + half, a + half), QPointF(x + half, b - half), QPointF(x, b),
                          QPointF(x - half, b - half), QPointF(x - half, a + half)})
            shape << slanted(p.x(), p.y());
    }
    return shape;
}

// Segments a..g in the usual order: top, top right, bottom right, bottom,
// bottom left, top left, middle.
std::array<QPolygonF, 7> segments(qreal thickness) {
    const qreal xl = left + stroke / 2, xr = right - stroke / 2;
    const qreal yt = top + stroke / 2, ym = (top + bottom) / 2, yb = bottom - stroke / 2;
    return {segment({xl, yt}, {xr, yt}, thickness), segment({xr, yt}, {xr, ym}, thickness),
            segment({xr, ym}, {xr, yb}, thickness), segment({xl, yb}, {xr, yb}, thickness),
            segment({xl, ym}, {xl, yb}, thickness), segment({xl, yt}, {xl, ym}, thickness),
            segment({xl, ym}, {xr, ym}, thickness)};
}

// The three dots on the right edge, top to bottom; the last is the decimal point.
std::array<QPointF, 3> dot_centres() {
    const qreal yb = bottom - dot_radius;
    const qreal spacing = 21;
    return {slanted(dot_column, yb - 2 * spacing), slanted(dot_column, yb - spacing), slanted(dot_column, yb)};
}

using Lit = std::bitset<8>;  // bits 0..6 the segments, bit 7 the decimal point
constexpr int decimal_point = 7;

// The lit segments of each digit, bit 0 = segment a.
Lit digit_segments(int digit) {
    static constexpr std::array<unsigned, 10> masks = {0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
                                                       0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111};
    return Lit(masks.at(digit));
}

QImage cell(const Lit& lit, const LedColour& led) {
    QImage canvas = opaque_canvas(cell_width, cell_height, face_colour);
    const auto shapes = segments(stroke);
    const auto cores = segments(stroke * 0.4);
    const auto dots = dot_centres();

    // The halo of the lit segments and that of the decimal point, each a
    // soft copy of the lit shapes.
    auto halo_of = [&](auto draw) {
        QImage layer(canvas.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QPainter halo(&layer);
        halo.setRenderHint(QPainter::Antialiasing);
        halo.setPen(Qt::NoPen);
        halo.setBrush(led.rim);
        draw(halo);
        halo.end();
        return blurred(layer, 2);
    };
    const QImage segment_halo = halo_of([&](QPainter& halo) {
        for (int s = 0; s < 7; ++s)
            if (lit[s]) halo.drawPolygon(shapes[s]);
    });
    const QImage point_halo = halo_of([&](QPainter& halo) {
        if (lit[decimal_point]) halo.drawEllipse(dots[2], dot_radius, dot_radius);
    });

    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(unlit);
    for (const QPolygonF& shape : shapes) painter.drawPolygon(shape);
    for (const QPointF& dot : dots) painter.drawEllipse(dot, dot_radius, dot_radius);

    painter.setOpacity(0.55);
    painter.drawImage(0, 0, segment_halo);
    painter.setClipRect(QRectF(dot_area_left, 0, cell_width - dot_area_left, cell_height));
    painter.drawImage(0, 0, point_halo);
    painter.setClipping(false);
    painter.setOpacity(1);

    for (int s = 0; s < 7; ++s) {
        if (!lit[s]) continue;
        painter.setBrush(led.rim);
        painter.drawPolygon(shapes[s]);
        painter.setBrush(led.core);
        painter.drawPolygon(cores[s]);
    }
    if (lit[decimal_point]) {
        QRadialGradient hot(dots[2], dot_radius);
        hot.setColorAt(0, led.core);
        hot.setColorAt(1, led.rim);
        painter.setBrush(hot);
        painter.drawEllipse(dots[2], dot_radius, dot_radius);
    }
    return canvas;
}

}  // namespace

PictureSet digit_cells(const std::string& list, const LedColour& led) {
    PictureSet cells;
    auto add = [&](const Lit& lit) {
        cells.push_back({numbered_name(list, static_cast<int>(cells.size()) + 1), cell(lit, led)});
    };
    for (bool point : {false, true})
        for (int digit : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
            Lit lit = digit_segments(digit);
            lit[decimal_point] = point;
            add(lit);
        }
    const Lit blank;
    const Lit minus = Lit().set(6);
    add(blank);
    add(minus);
    add(blank);
    return cells;
}

}  // namespace corvane::pictures
