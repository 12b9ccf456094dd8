/*
 * Paints the three switch symbols, each into its own transparent layer whose painter is scaled so
 * that a 100-unit grid spans the whole image. Shapes are filled and outlined through one helper
 * with a 2.4-unit pen that scales with the grid, so at 60 pixels an outline is 1.44 pixels wide.
 * Within a symbol later shapes cover earlier ones, so the drawing order decides what lies in
 * front.
 */
#include "switch_icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

namespace corvane::pictures {

namespace {

// The symbols are drawn on a 100 x 100 grid and scaled to the icon.
constexpr qreal grid = 100;
constexpr qreal outline_width = 2.4;

const QColor skin_light{0xfb, 0xd9, 0xb0};
const QColor skin_dark{0xe3, 0xa0, 0x66};
const QColor skin_outline{0x6e, 0x40, 0x1c};
const QColor ink{0x1d, 0x46, 0xa8};

// Holds an image and a painter open on it. The image is declared first, so it is built before the
// constructor body begins painting on it.
struct Layer {
    QImage image;
    QPainter painter;

    explicit Layer(int size) : image(size, size, QImage::Format_ARGB32_Premultiplied) {
        image.fill(Qt::transparent);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / grid, size / grid);
    }
    // Ends the painter before the image is copied out, so the returned copy holds everything
    // drawn.
    QImage finish() {
        painter.end();
        return image;
    }
};

// A finger or a handle: a rounded bar between two points.
QPainterPath capsule(QPointF from, QPointF to, qreal width) {
    QPainterPath spine(from);
    spine.lineTo(to);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    // The stroker turns the one-line spine into an outline width wide with round ends; simplified
    // merges its overlapping pieces into one outline, so the outline pen traces only the outer
    // edge.
    return stroker.createStroke(spine).simplified();
}

void fill_outlined(QPainter& painter, const QPainterPath& shape, const QBrush& fill, const QColor& outline) {
    painter.setPen(QPen(outline, outline_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(shape);
}

// Shades along x in the painter's current coordinates, so after a rotation the shading still runs
// across the rotated pen or handle.
QLinearGradient across(qreal from_x, qreal to_x, const QColor& a, const QColor& b) {
    QLinearGradient gradient(from_x, 0, to_x, 0);
    gradient.setColorAt(0, a);
    gradient.setColorAt(1, b);
    return gradient;
}

}  // namespace

QImage hand_with_pen(int size) {
    Layer layer(size);
    QPainter& p = layer.painter;

    // The line the pen has just written, ending at its tip.
    QPainterPath writing(QPointF(2, 82));
    writing.cubicTo(4, 92, 9, 93, 10, 86);
    writing.cubicTo(11, 79, 14, 80, 17, 78);
    p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(writing);

    // Pen and hand are drawn upright about the grip, then leant over.
    p.translate(46, 40);
    // Positive angles turn clockwise on screen because y runs down; from here on y runs along the
    // pen towards its tip, which ends at y 47.
    p.rotate(38);

    const QPainterPath palm = [] {
        QPainterPath shape(QPointF(4, -14));
        shape.cubicTo(16, -26, 40, -22, 46, -4);
        shape.cubicTo(52, 14, 44, 34, 28, 38);
        shape.cubicTo(16, 40, 8, 32, 6, 24);
        shape.closeSubpath();
        return shape;
    }();
    fill_outlined(p, palm, across(0, 46, skin_light, skin_dark), skin_outline);

    // Pen: body, a gold band, the metal cone and the nib.
    const QColor pen_outline{0x10, 0x22, 0x50};
    QPainterPath body;
    body.addRoundedRect(QRectF(-5, -44, 10, 74), 3, 3);
    fill_outlined(p, body, across(-5, 5, QColor(0x5a, 0x8c, 0xf0), QColor(0x1a, 0x3c, 0x96)), pen_outline);
    QPainterPath band;
    band.addRect(QRectF(-5, -32, 10, 5));
    fill_outlined(p, band, QColor(0xe8, 0xb8, 0x3c), QColor(0x6a, 0x48, 0x08));
    QPainterPath cone(QPointF(-5, 30));
    cone.lineTo(5, 30);
    cone.lineTo(1.6, 42);
    cone.lineTo(-1.6, 42);
    cone.closeSubpath();
    fill_outlined(p, cone, across(-5, 5, QColor(0xee, 0xf0, 0xf2), QColor(0x8c, 0x92, 0x9a)), QColor(0x40, 0x44, 0x4a));
    QPainterPath nib(QPointF(-1.6, 42));
    nib.lineTo(1.6, 42);
    nib.lineTo(0, 47);
    nib.closeSubpath();
    // Outlined in its own fill colour, so the nib reads as one solid point made slightly larger by
    // the pen.
    fill_outlined(p, nib, QColor(0x22, 0x22, 0x22), QColor(0x22, 0x22, 0x22));

    // The middle finger curls under the pen, the index finger runs along
    // it towards the tip and the thumb closes the grip from the other side.
    const QLinearGradient skin = across(-10, 40, skin_light, skin_dark);
    fill_outlined(p, capsule({30, 14}, {9, 30}, 11), skin, skin_outline);
    fill_outlined(p, capsule({24, -8}, {4, 26}, 11.5), skin, skin_outline);
    QPainterPath nail;
    nail.addEllipse(QPointF(3.6, 24.5), 3.2, 4.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xec, 0xdc));
    // The nail is turned 28 degrees about its own centre, near the index finger's end at (4, 26),
    // and is drawn without an outline.
    p.drawPath(QTransform().translate(3.6, 24.5).rotate(28).translate(-3.6, -24.5).map(nail));
    fill_outlined(p, capsule({10, -20}, {-7, 6}, 10.5), across(-10, 16, skin_light, skin_dark.lighter(108)),
                  skin_outline);
    return layer.finish();
}

QImage brush(int size) {
    Layer layer(size);
    QPainter& p = layer.painter;
    const QColor paint{0x1e, 0x8c, 0xf0};

    // A stroke of fresh paint under the tip.
    QPainterPath stroke(QPointF(6, 88));
    stroke.cubicTo(14, 76, 24, 96, 36, 86);
    p.setPen(QPen(paint, 7, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stroke);

    // The paint stroke above is drawn before this move, in plain grid units; the brush itself is
    // drawn about (56, 44) and leant 40 degrees.
    p.translate(56, 44);
    p.rotate(40);

    // Handle: lacquered wood, thicker towards the ferrule.
    QPainterPath handle(QPointF(-3.5, -46));
    handle.quadTo(0, -50, 3.5, -46);
    // The handle widens from 7 units at its rounded butt to 12 at y 0, and the ferrule starts one
    // unit higher, so it covers the join.
    handle.lineTo(6, 0);
    handle.lineTo(-6, 0);
    handle.closeSubpath();
    fill_outlined(p, handle, across(-6, 6, QColor(0xf0, 0x6a, 0x4a), QColor(0x9a, 0x1e, 0x10)), QColor(0x50, 0x0c, 0x04));

    QPainterPath ferrule;
    ferrule.addRoundedRect(QRectF(-7, -1, 14, 16), 2, 2);
    fill_outlined(p, ferrule, across(-7, 7, QColor(0xf4, 0xf6, 0xf8), QColor(0x80, 0x86, 0x8e)), QColor(0x3a, 0x3e, 0x44));
    p.setPen(QPen(QColor(0x60, 0x66, 0x6e), 1.4));
    p.drawLine(QPointF(-7, 4), QPointF(7, 4));
    p.drawLine(QPointF(-7, 8), QPointF(7, 8));

    QPainterPath bristles(QPointF(-6.5, 15));
    bristles.cubicTo(-10, 26, -6, 36, 0, 46);
    bristles.cubicTo(6, 36, 10, 26, 6.5, 15);
    bristles.closeSubpath();
    QLinearGradient dipped(0, 15, 0, 46);
    dipped.setColorAt(0, QColor(0x8a, 0x5a, 0x2c));
    dipped.setColorAt(0.45, QColor(0x6a, 0x40, 0x1c));
    // The bristles run from y 15 to 46, so the stops at 0.45 and 0.55 change from brown to paint
    // between about y 29 and 32, a sharp line where the brush was dipped.
    dipped.setColorAt(0.55, paint);
    dipped.setColorAt(1, paint.darker(130));
    fill_outlined(p, bristles, dipped, QColor(0x2e, 0x1a, 0x08));
    return layer.finish();
}

QImage palette(int size) {
    Layer layer(size);
    QPainter& p = layer.painter;

    p.translate(50, 50);
    p.rotate(-14);
    QPainterPath board;
    board.addEllipse(QPointF(0, 0), 45, 34);
    QPainterPath notch;
    notch.addEllipse(QPointF(38, 22), 14, 10);
    QPainterPath thumb_hole;
    thumb_hole.addEllipse(QPointF(20, 12), 6.5, 5.5);
    // Subtracting the ellipses removes them from the board's shape, so the thumb hole stays
    // transparent; the notch at (38, 22) reaches to x 52, past the board's rim at 45, and bites
    // out an edge.
    board = board.subtracted(notch).subtracted(thumb_hole);
    QLinearGradient wood(0, -34, 0, 34);
    wood.setColorAt(0, QColor(0xf2, 0xc8, 0x8a));
    wood.setColorAt(1, QColor(0xb8, 0x80, 0x46));
    fill_outlined(p, board, wood, QColor(0x5a, 0x36, 0x16));

    struct Blob {
        QPointF at;
        QColor colour;
    };
    const Blob blobs[] = {{{-30, -4}, QColor(0xe8, 0x24, 0x1c)}, {{-18, -20}, QColor(0xff, 0xd2, 0x1e)},
                          {{2, -24}, QColor(0x2c, 0xb8, 0x3c)},   {{22, -16}, QColor(0x1e, 0x6c, 0xe8)},
                          {{-14, 14}, QColor(0xff, 0xff, 0xff)},  {{4, 20}, QColor(0x9c, 0x3c, 0xc8)}};
    for (const Blob& blob : blobs) {
        QRadialGradient gloss(blob.at + QPointF(-2, -2), 8);
        gloss.setColorAt(0, blob.colour.lighter(135));
        gloss.setColorAt(1, blob.colour);
        p.setPen(QPen(blob.colour.darker(170), 1.4));
        p.setBrush(gloss);
        p.drawEllipse(blob.at, 7.5, 6.5);
    }
    return layer.finish();
}

}  // namespace corvane::pictures
