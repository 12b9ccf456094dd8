#include "panel/tile_picture.h"

#include <algorithm>

namespace corvane {

void TilePicture::Move(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    emit moved();
}

void TilePicture::Cls() {
    ops_.clear();
    add(TileClear{BackColor()});
}

void TilePicture::PaintPicture(ImageList list, int index, const TileRect& rect) {
    // An opaque picture hides every earlier picture inside its rectangle, so
    // those can go: a tile repainted at every poll keeps a short list.
    std::erase_if(ops_, [&](const TileOp& op) {
        const auto* paint = std::get_if<TilePaint>(&op);
        return paint && rect.contains(paint->rect);
    });
    add(TilePaint{list, index, rect});
}

void TilePicture::Print(std::string text, int x, int y) {
    add(TileText{std::move(text), x, y, kFontName, font_size_, ForeColor()});
}

void TilePicture::add(TileOp op) {
    ops_.push_back(std::move(op));
    emit drawn(ops_.back());
}

}  // namespace corvane
