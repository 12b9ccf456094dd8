#include "about_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace corvane::pictures {

namespace {

const QColor navy{0x15, 0x22, 0x2f};
const QColor light{0xf2, 0xf5, 0xf8};

// The splash's dial: three bands from green through amber to red over the
// upper half of a circle, and a needle standing at 300 degrees.
void paint_dial(QPainter& p, QPointF hub, qreal radius, qreal band_width) {
    struct Band {
        qreal from, to;
        QColor colour;
    };
    const QRectF circle(hub.x() - radius, hub.y() - radius, 2 * radius, 2 * radius);
    for (const Band& band : {Band{180, 270, QColor(0x3f, 0xae, 0x6a)}, Band{270, 315, QColor(0xe0, 0xb4, 0x3a)},
                             Band{315, 360, QColor(0xd8, 0x55, 0x3f)}}) {
        p.setPen(QPen(band.colour, band_width, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(circle, qRound(-band.from * 16), qRound(-(band.to - band.from) * 16));
    }
    const qreal angle = qDegreesToRadians(300.0);
    const QPointF tip = hub + QPointF((radius - band_width) * std::cos(angle), (radius - band_width) * std::sin(angle));
    p.setPen(QPen(light, band_width * 0.55, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hub, tip);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(hub, band_width * 0.8, band_width * 0.8);
}

QImage logo() {
    QImage canvas = opaque_canvas(214, 53, navy);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient body(0, 0, 0, 53);
    body.setColorAt(0, navy.lighter(160));
    body.setColorAt(1, navy);
    p.fillRect(canvas.rect(), body);
    // A thin light rule under the name, as on an instrument's nameplate.
    p.fillRect(QRectF(60, 39.5, 146, 1.5), QColor(0x9f, 0xb3, 0xc6));

    paint_dial(p, QPointF(30, 38), 22, 6);

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setBold(true);
    name.setPixelSize(26);
    p.setFont(name);
    p.setPen(light);
    p.drawText(QRectF(60, 4, 150, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvane"));

    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(8);
    p.setFont(line);
    p.setPen(QColor(0x9f, 0xb3, 0xc6));
    p.drawText(QRectF(60, 43, 150, 10), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PID controller console"));
    return canvas;
}

QImage icon() {
    // Round corners, so it keeps an alpha channel like the program's icon.
    QImage canvas(137, 140, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient body(0, 0, 0, 140);
    body.setColorAt(0, navy.lighter(150));
    body.setColorAt(1, navy);
    p.setPen(QPen(QColor(0x06, 0x0c, 0x12), 3));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(4, 4, 129, 132), 22, 22);

    paint_dial(p, QPointF(68.5, 78), 48, 12);

    // An information mark below the hub: this is the window that tells
    // about the program.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x7b, 0xc8));
    p.drawEllipse(QPointF(68.5, 108), 17, 17);
    p.setBrush(light);
    p.drawEllipse(QPointF(68.5, 99), 3, 3);
    p.drawRoundedRect(QRectF(65.5, 104, 6, 14), 2, 2);
    return canvas;
}

}  // namespace

PictureSet about_pictures() { return {{"about_logo.png", logo()}, {"about_icon.png", icon()}}; }

}  // namespace corvane::pictures
