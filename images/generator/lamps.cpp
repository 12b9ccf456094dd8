/*
 * Paints one alarm lamp back to front on an opaque face-coloured square: a metal ring, a dark
 * seat, the lens, the label fitted into the lens and a highlight over all of it. Each measure is a
 * fraction of size; at 59 pixels the ring's radius is 27.73 and the lens's 22.42.
 */
#include "lamps.h"

#include "painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace corvane::pictures {

QImage alarm_lamp(const QString& label, bool lit, int size) {
    QImage canvas = opaque_canvas(size, size, face_colour);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);
    const qreal ring = size * 0.47;
    const qreal lens = size * 0.38;

    QLinearGradient metal(0, centre.y() - ring, 0, centre.y() + ring);
    metal.setColorAt(0, QColor(0xe4, 0xe6, 0xe9));
    metal.setColorAt(0.5, QColor(0x9a, 0x9e, 0xa4));
    metal.setColorAt(1, QColor(0x4a, 0x4e, 0x54));
    p.setPen(QPen(QColor(0x05, 0x06, 0x07), 1));
    p.setBrush(metal);
    p.drawEllipse(centre, ring, ring);

    // The lens sits in a dark seat, the ring's inner edge in shadow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1a, 0x1b, 0x1d));
    p.drawEllipse(centre, lens + 1.5, lens + 1.5);

    // The gradient's centre sits up and to the left of the lens centre, so the glass looks lit
    // from the top left.
    QRadialGradient glass(centre - QPointF(lens * 0.3, lens * 0.35), lens * 1.35);
    if (lit) {
        glass.setColorAt(0, QColor(0xff, 0xb0, 0x98));
        glass.setColorAt(0.35, QColor(0xff, 0x3a, 0x22));
        glass.setColorAt(1, QColor(0xa8, 0x08, 0x02));
    } else {
        glass.setColorAt(0, QColor(0xb4, 0xb7, 0xba));
        glass.setColorAt(0.4, QColor(0x86, 0x89, 0x8c));
        glass.setColorAt(1, QColor(0x46, 0x48, 0x4b));
    }
    p.setBrush(glass);
    p.drawEllipse(centre, lens, lens);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(100);
    QPainterPath letters;
    letters.addText(0, 0, font, label);
    const QRectF bounds = letters.boundingRect();
    // The label, laid out at 100 pixels with its baseline at y = 0, is scaled evenly to fit 1.3
    // lens radii across and 0.85 down. The transform applies right to left: it moves the text's
    // centre to the origin, scales it, then moves it onto the lens centre.
    const qreal scale = std::min(lens * 1.3 / bounds.width(), lens * 0.85 / bounds.height());
    QTransform fit;
    fit.translate(centre.x(), centre.y());
    fit.scale(scale, scale);
    fit.translate(-bounds.center().x(), -bounds.center().y());
    letters = fit.map(letters);
    const QColor letter_fill = lit ? QColor(0x3c, 0xff, 0x5a) : QColor(0x3a, 0x3c, 0x3e);
    const QColor letter_edge = lit ? QColor(0x04, 0x3a, 0x0c) : QColor(0xc8, 0xca, 0xcc, 150);
    // The pen width applies after the mapping, so the edge is 2.2 or 1 pixel wide whatever the
    // scale.
    p.setPen(QPen(letter_edge, lit ? 2.2 : 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(letter_fill);
    p.drawPath(letters);

    // A highlight on the upper left of the lens.
    QRadialGradient shine(centre - QPointF(lens * 0.35, lens * 0.45), lens * 0.55);
    shine.setColorAt(0, QColor(255, 255, 255, lit ? 150 : 110));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(centre, lens, lens);
    return canvas;
}

}  // namespace corvane::pictures
