#pragma once

#include <QImage>

namespace corvane::pictures {

// The tile's switch symbols as transparent layers of size x size pixels, in
// full colour; icons.cpp puts them on the face, coloured for "on" and
// greyed for "off".
QImage hand_with_pen(int size);  // the recording switch
QImage brush(int size);
QImage palette(int size);

}  // namespace corvane::pictures
