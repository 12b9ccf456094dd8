/*
 * Setters of Pic_All's place, colour and user scale. Move and Scale check their input, store it
 * and always emit changed. set_BackColor emits only when the colour differs.
 */
#include "panel/container_picture.h"

#include "platform/vb_error.h"

namespace corvane {

void ContainerPicture::Move(int left, int top, int width, int height) {
    if (width < 0 || height < 0) throw VbError(err::InvalidPropertyValue, "Invalid property value");
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    emit changed();
}

void ContainerPicture::set_BackColor(DrawColour colour) {
    if (back_colour_ == colour) return;
    back_colour_ = colour;
    emit changed();
}

void ContainerPicture::Scale(int width, int height) {
    // Only zero is refused, so a negative scale passes. The check runs before any field is set, so
    // a refused call keeps the old scale.
    if (width == 0 || height == 0) throw VbError(err::InvalidPropertyValue, "Invalid property value");
    scale_width_ = width;
    scale_height_ = height;
    emit changed();
}

}  // namespace corvane
