#pragma once

#include "panel/views/picture_lists.h"

#include <QImage>

#include <cmath>
#include <limits>

namespace corvane {

// Mean difference per colour channel, 0 to 255; images of different sizes
// differ completely.
inline double mean_difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

// How a picture of a list looks stretched to `size`.
inline QImage stretched(PictureList list, int index, QSize size) {
    return picture(list, index).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Whether `shown` looks like picture `index` of `list`, and like no other
// picture of the list more: smoothing differs between painting and scaling,
// so the test is which picture is nearest, not an exact match. Pictures that
// look the same (the two blank cells) count as one.
inline bool looks_like(const QImage& shown, PictureList list, int index) {
    const double to_index = mean_difference(shown, stretched(list, index, shown.size()));
    if (to_index > 16) return false;
    for (int other = 1; other <= picture_count(list); ++other) {
        if (other == index || picture(list, other) == picture(list, index)) continue;
        if (mean_difference(shown, stretched(list, other, shown.size())) <= to_index) return false;
    }
    return true;
}

}  // namespace corvane
