#include "painting.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace corvane::pictures {

std::string numbered_name(const std::string& list, int index) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d", index);
    return list + "_" + number + ".png";
}

QImage opaque_canvas(int width, int height, const QColor& fill) {
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(fill);
    return canvas;
}

void paint_bevelled_plate(QImage& canvas, const BevelColours& colours, qreal side, qreal edge) {
    const qreal w = canvas.width();
    const qreal h = canvas.height();
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    QLinearGradient face(0, edge, 0, h - edge);
    face.setColorAt(0, colours.face_top);
    face.setColorAt(1, colours.face_bottom);
    painter.fillRect(canvas.rect(), face);

    // The top and left faces of the bevel catch the light, bottom and right
    // lie in shadow; the side faces are a shade off so the corners show.
    const QPointF outer[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const QPointF inner[] = {{side, edge}, {w - side, edge}, {w - side, h - edge}, {side, h - edge}};
    const QColor band_colours[] = {colours.light, colours.shadow.lighter(115), colours.shadow,
                                   colours.light.darker(108)};
    for (int band = 0; band < 4; ++band) {
        const int next = (band + 1) % 4;
        painter.setBrush(band_colours[band]);
        painter.drawPolygon(QPolygonF{{outer[band], outer[next], inner[next], inner[band]}});
    }

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colours.shadow.darker(170), 2));
    painter.drawRect(QRectF(1, 1, w - 2, h - 2));
}

namespace {

// Lines centred on each other, one below the other.
QPainterPath lay_out(const QStringList& lines) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(100);
    // Lines sit closer than the font's own spacing: the legends are short
    // and mostly capitals, and every pixel of height counts once squeezed.
    const qreal pitch = QFontMetricsF(font).capHeight() * 1.4;

    QPainterPath text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QPainterPath line;
        line.addText(0, 0, font, lines[i]);
        text.addPath(line.translated(-line.boundingRect().center().x(), i * pitch));
    }
    return text;
}

}  // namespace

QPainterPath fitted_text(const QString& text, const QRectF& box, qreal squeeze_x, qreal squeeze_y) {
    // A squeezed plate has room for about six letters of natural shape
    // across: a longer legend takes two lines, broken at the blank that
    // balances them best.
    constexpr qsizetype letters_per_line = 6;
    QStringList lines{text};
    if (text.size() > letters_per_line) {
        for (qsizetype blank = text.indexOf(' '); blank > 0; blank = text.indexOf(' ', blank + 1)) {
            const QStringList split{text.left(blank), text.mid(blank + 1)};
            const auto longest = [](const QStringList& candidate) {
                return std::max(candidate.front().size(), candidate.back().size());
            };
            if (lines.size() == 1 || longest(split) < longest(lines)) lines = split;
        }
    }

    const QPainterPath natural = lay_out(lines);
    const QRectF bounds = natural.boundingRect();
    const qreal scale_y = box.height() / bounds.height();
    // Widened so that the squeeze gives the letters back their shape, as
    // far as the box allows.
    const qreal scale_x = std::min(scale_y * squeeze_x / squeeze_y, box.width() / bounds.width());
    QTransform fit;
    fit.translate(box.center().x(), box.center().y());
    fit.scale(scale_x, scale_y);
    fit.translate(-bounds.center().x(), -bounds.center().y());
    return fit.map(natural);
}

namespace {

// One box pass along rows (or columns) of a premultiplied ARGB image.
void box_pass(QImage& image, int radius, bool along_rows) {
    const int lines = along_rows ? image.height() : image.width();
    const int length = along_rows ? image.width() : image.height();
    std::vector<QRgb> source(length);
    for (int line = 0; line < lines; ++line) {
        auto pixel = [&](int i) -> QRgb* {
            return along_rows ? reinterpret_cast<QRgb*>(image.scanLine(line)) + i
                              : reinterpret_cast<QRgb*>(image.scanLine(i)) + line;
        };
        for (int i = 0; i < length; ++i) source[i] = *pixel(i);
        for (int i = 0; i < length; ++i) {
            int sum[4] = {0, 0, 0, 0};
            for (int j = i - radius; j <= i + radius; ++j) {
                if (j < 0 || j >= length) continue;
                sum[0] += qAlpha(source[j]);
                sum[1] += qRed(source[j]);
                sum[2] += qGreen(source[j]);
                sum[3] += qBlue(source[j]);
            }
            const int count = 2 * radius + 1;
            *pixel(i) = qRgba(sum[1] / count, sum[2] / count, sum[3] / count, sum[0] / count);
        }
    }
}

}  // namespace

QImage blurred(const QImage& layer, int radius) {
    QImage soft = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int pass = 0; pass < 2; ++pass) {
        box_pass(soft, radius, true);
        box_pass(soft, radius, false);
    }
    return soft;
}

}  // namespace corvane::pictures
