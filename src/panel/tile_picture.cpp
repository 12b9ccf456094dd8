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
    TilePaint paint{list, index, rect};
    // An opaque picture hides every earlier picture inside its rectangle, so
    // those can go: a tile repainted at every poll keeps a short list. The
    // tile looks the same afterwards when the operation on top in this
    // rectangle was this very picture and the only one inside it. A text or
    // a clear counts as touching every rectangle.
    const TileOp* on_top = nullptr;
    int inside = 0;
    for (const TileOp& op : ops_) {
        const auto* other = std::get_if<TilePaint>(&op);
        if (!other) {
            on_top = &op;
        } else if (rect.intersects(other->rect)) {
            on_top = &op;
            if (rect.contains(other->rect)) ++inside;
        }
    }
    const auto* top_paint = on_top ? std::get_if<TilePaint>(on_top) : nullptr;
    const bool changes_picture = !(inside == 1 && top_paint && *top_paint == paint);
    if (inside > 0) {
        std::erase_if(ops_, [&](const TileOp& op) {
            const auto* other = std::get_if<TilePaint>(&op);
            return other && rect.contains(other->rect);
        });
    }
    add(paint, changes_picture);
}

void TilePicture::Print(std::string text, int x, int y) {
    add(TileText{std::move(text), x, y, kFontName, font_size_, ForeColor()});
}

void TilePicture::add(TileOp op, bool changes_picture) {
    ops_.push_back(std::move(op));
    emit drawn(ops_.back(), changes_picture);
}

}  // namespace corvane
