#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace corvane::pictures {

// A picture and the file name it is saved under.
struct NamedPicture {
    std::string file_name;
    QImage image;
};
using PictureSet = std::vector<NamedPicture>;

// "rpv" and 7 give "rpv_07.png": two digits keep the files in list order.
std::string numbered_name(const std::string& list, int index);

// The black face of the instrument: behind the digit cells and the icons, so
// that a tile reads as one panel.
inline const QColor face_colour{0x12, 0x14, 0x16};

// Every picture is opaque 24-bit: drawn on an RGB32 canvas.
QImage opaque_canvas(int width, int height, const QColor& fill);

// A raised plate: a face with a soft vertical gradient and a bevel that is
// lit from the top left. Plates are stretched unevenly on screen, so the
// bevel has its own width for the sides (side) and for top and bottom (edge).
struct BevelColours {
    QColor face_top;
    QColor face_bottom;
    QColor light;
    QColor shadow;
};
void paint_bevelled_plate(QImage& canvas, const BevelColours& colours, qreal side, qreal edge);

// A legend as an outline, fitted into a box that is shown squeezed by
// squeeze_x across and squeeze_y down. The letters are widened so that they
// keep their natural shape after that squeeze, as far as the box's width
// allows; a long legend is broken into two lines.
QPainterPath fitted_text(const QString& text, const QRectF& box, qreal squeeze_x, qreal squeeze_y);

// A soft copy of a transparent layer (two box passes each way), for the
// halo around lit segments.
QImage blurred(const QImage& layer, int radius);

}  // namespace corvane::pictures
