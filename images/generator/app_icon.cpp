/*
 * Paints the program's icon and returns it at 32, 64 and 128 pixels. icon() draws every size in
 * one 100 x 100 space scaled to the requested size: a rounded body with a gradient, a three-band
 * dial with a needle, and a dark plate with three red seven-segment digits. application_icons()
 * names each image after its size.
 */
#include "app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace corvane::pictures {

namespace {

const QColor navy{0x15, 0x22, 0x2f};

// Qt's y axis points down, so 300 degrees lies up and to the right. With the needle's radius 32
// from the hub (50, 56), the tip is about (66, 28.3).
QPointF on_circle(QPointF centre, qreal radius, qreal degrees) {
    const qreal angle = qDegreesToRadians(degrees);
    return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

QImage icon(int size) {
    // Unlike the tile pictures the icon has round corners, so it keeps an
    // alpha channel.
    QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 32 the factor is 0.32, so the 94-unit body ends up about 30 pixels wide.
    p.scale(size / 100.0, size / 100.0);

    QLinearGradient body(0, 0, 0, 100);
    body.setColorAt(0, navy.lighter(150));
    body.setColorAt(1, navy);
    p.setPen(QPen(QColor(0x06, 0x0c, 0x12), 2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(3, 3, 94, 94), 16, 16);

    // The dial: three bands from green through amber to red.
    const QPointF hub(50, 56);
    const qreal radius = 36;
    struct Band {
        qreal from, to;
        QColor colour;
    };
    for (const Band& band : {Band{180, 270, QColor(0x3f, 0xae, 0x6a)}, Band{270, 315, QColor(0xe0, 0xb4, 0x3a)},
                             Band{315, 360, QColor(0xd8, 0x55, 0x3f)}}) {
        p.setPen(QPen(band.colour, 9, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        const QRectF circle(hub.x() - radius, hub.y() - radius, 2 * radius, 2 * radius);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise. Negating both values makes
        // the bands run from 180 (left) over the top to 360 (right).
        p.drawArc(circle, qRound(-band.from * 16), qRound(-(band.to - band.from) * 16));
    }

    const QColor needle{0xf2, 0xf5, 0xf8};
    p.setPen(QPen(needle, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hub, on_circle(hub, radius - 4, 300));
    p.setPen(Qt::NoPen);
    p.setBrush(needle);
    p.drawEllipse(hub, 7, 7);

    // The readout under the dial: a reading in red seven-segment digits.
    p.setBrush(QColor(0x08, 0x0a, 0x0c));
    p.drawRoundedRect(QRectF(24, 69, 52, 23), 3, 3);
    p.setBrush(QColor(0xff, 0x3a, 0x2a));
    constexpr qreal width = 11, height = 17, bar = 2.6;
    for (int digit = 0; digit < 3; ++digit) {
        // The digits sit 15 units apart, so the third ends at 29 + 30 + 11 = 70, inside the
        // plate's right edge at 76.
        const qreal x = 29 + digit * 15, y = 72;
        // Segments a..g of 2, 5 and 0.
        static constexpr unsigned readings[] = {0b1011011, 0b1101101, 0b0111111};
        // Bit k of a reading lights rect k here: a top, b top right, c bottom right, d bottom, e
        // bottom left, f top left, g middle.
        const QRectF segments[] = {{x, y, width, bar},
                                   {x + width - bar, y, bar, height / 2},
                                   {x + width - bar, y + height / 2, bar, height / 2},
                                   {x, y + height - bar, width, bar},
                                   {x, y + height / 2, bar, height / 2},
                                   {x, y, bar, height / 2},
                                   {x, y + (height - bar) / 2, width, bar}};
        for (int segment = 0; segment < 7; ++segment)
            if (readings[digit] >> segment & 1u) p.drawRect(segments[segment]);
    }
    return canvas;
}

}  // namespace

PictureSet application_icons() {
    PictureSet icons;
    for (int size : {32, 64, 128})
        icons.push_back({"app_icon_" + std::to_string(size) + ".png", icon(size)});
    return icons;
}

}  // namespace corvane::pictures
