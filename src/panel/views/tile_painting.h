#pragma once

#include "panel/draw_colour.h"
#include "panel/image_list.h"
#include "panel/tile_picture.h"
#include "panel/views/picture_lists.h"
#include "platform/views/fonts.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QRect>

#include <map>
#include <tuple>

namespace corvane {

PictureList picture_list(ImageList list);

// System colours follow the desktop's palette.
QColor resolve_colour(const DrawColour& colour, const QPalette& palette);

// The pixels of a tile-unit rectangle on a tile of `tile_px` pixels. Edges
// are rounded one by one, so a rectangle inside another stays inside it.
QRect tile_rect_px(const TileRect& rect, QSize tile_px);

// The pictures scaled to the sizes they are drawn at. Every poll paints the
// same few pictures at the same few sizes; scaling each once per size keeps
// the drawing of a faceplate cheap.
class ScaledPictures {
public:
    const QImage& scaled(PictureList list, int index, QSize size, qreal ratio);

private:
    struct Key {
        PictureList list;
        int index, width, height;
        qreal ratio;
        bool operator<(const Key& other) const {
            return std::tie(list, index, width, height, ratio) <
                   std::tie(other.list, other.index, other.width, other.height, other.ratio);
        }
    };
    std::map<Key, QImage> cache_;
};

// Draws one operation on a tile's picture of `tile_px` pixels.
void paint_tile_op(QPainter& painter, const TileOp& op, QSize tile_px, const QPalette& palette,
                   ScaledPictures& pictures);

// The same for one picture on a picture of device pixel ratio 1, without a
// painter: an opaque picture at whole pixels is a copy of its rows.
void copy_tile_paint(QImage& tile, const TilePaint& paint, ScaledPictures& pictures);

}  // namespace corvane
