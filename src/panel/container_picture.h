#pragma once

#include "panel/draw_colour.h"

#include <QObject>

namespace corvane {

// Pic_All, the borderless picture box that holds the tiles. Its place is in
// twips of the window's client area; its user scale is what the tiles'
// places are given in.
class ContainerPicture : public QObject {
    Q_OBJECT
public:
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // A negative size raises error 380 and leaves the place as it was.
    void Move(int left, int top, int width, int height);

    DrawColour BackColor() const { return back_colour_; }
    void set_BackColor(DrawColour colour);

    int ScaleWidth() const { return scale_width_; }
    int ScaleHeight() const { return scale_height_; }
    // A user scale with its origin at the top left corner.
    void Scale(int width, int height);

signals:
    void changed();

private:
    // The design place: the client area less the right margin and the status bar.
    int left_ = 0;
    int top_ = 0;
    int width_ = 8105;
    int height_ = 6225;
    DrawColour back_colour_ = DrawColour::rgb(192, 192, 192);
    int scale_width_ = 1000;
    int scale_height_ = 1000;
};

}  // namespace corvane
