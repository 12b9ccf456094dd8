#pragma once

#include <QIcon>
#include <QImage>

namespace corvane {

// The five picture lists a tile is drawn from: red and green digit cells,
// status plates, output bars and the 60 x 60 icons.
enum class PictureList { RPV, GPV, WkEr, Outl, Icons60 };

// The picture at a 1-based index of a list. An index outside the list gives
// a null image, so a bad code paints nothing instead of failing.
const QImage& picture(PictureList list, int index);

// How many pictures the list holds.
int picture_count(PictureList list);

QIcon application_icon();

// The About box's logo (214 x 53) and window icon (137 x 140).
const QImage& about_logo();
QIcon about_icon();

}  // namespace corvane
