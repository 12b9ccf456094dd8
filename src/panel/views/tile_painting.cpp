/*
 * Turns a tile's recorded drawing operations into pixels. tile_rect_px maps tile units (60 by 70)
 * to widget pixels one edge at a time. ScaledPictures caches each picture resized to its target
 * size and device pixel ratio. paint_tile_op draws any operation with a QPainter, while
 * copy_tile_paint handles a picture operation on an RGB32 image at ratio 1 by copying scaled rows
 * straight into it.
 */
#include "panel/views/tile_painting.h"

#include "platform/views/twips.h"

#include <QFontMetrics>

#include <cstring>

namespace corvane {

PictureList picture_list(ImageList list) {
    switch (list) {
    case ImageList::RPV: return PictureList::RPV;
    case ImageList::GPV: return PictureList::GPV;
    case ImageList::WkEr: return PictureList::WkEr;
    case ImageList::Outl: return PictureList::Outl;
    case ImageList::Icons60: return PictureList::Icons60;
    }
    // Reached only for a value outside the enumerators, which falls back to the RPV list.
    return PictureList::RPV;
}

QColor resolve_colour(const DrawColour& colour, const QPalette& palette) {
    switch (colour.system) {
    case DrawColour::System::WindowBackground: return palette.color(QPalette::Base);
    case DrawColour::System::ButtonFace: return palette.color(QPalette::Button);
    case DrawColour::System::None: break;
    }
    // System::None means an explicit colour, taken from the red, green and blue fields.
    return QColor(colour.red, colour.green, colour.blue);
}

QRect tile_rect_px(const TileRect& rect, QSize tile_px) {
    const int left = user_units_to_px(rect.x, TilePicture::kScaleWidth, tile_px.width());
    const int top = user_units_to_px(rect.y, TilePicture::kScaleHeight, tile_px.height());
    const int right = user_units_to_px(rect.x + rect.width, TilePicture::kScaleWidth, tile_px.width());
    const int bottom = user_units_to_px(rect.y + rect.height, TilePicture::kScaleHeight, tile_px.height());
    // A QRect built from two corner points includes both corners, hence the minus one. If the
    // edges map to 0 and 60 pixels, the rectangle covers columns 0 to 59 and is 60 wide.
    return {QPoint(left, top), QPoint(right - 1, bottom - 1)};
}

const QImage& ScaledPictures::scaled(PictureList list, int index, QSize size, qreal ratio) {
    // Resizing the window brings new sizes; the old ones need not stay.
    constexpr std::size_t kMostKept = 1024;
    // The whole cache is emptied at once. A reference returned by an earlier call must therefore
    // not be held across a later call.
    if (cache_.size() > kMostKept) cache_.clear();

    // The ratio is part of the key, so the same picture on screens with different ratios gets
    // separate entries.
    const Key key{list, index, size.width(), size.height(), ratio};
    auto found = cache_.find(key);
    if (found == cache_.end()) {
        // In the tiles' own format, so that drawing it is a copy.
        QImage scaled = picture(list, index)
                            .scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32);
        // The image holds size times ratio device pixels but reports size in logical pixels to a
        // painter.
        scaled.setDevicePixelRatio(ratio);
        found = cache_.emplace(key, std::move(scaled)).first;
    }
    return found->second;
}

void paint_tile_op(QPainter& painter, const TileOp& op, QSize tile_px, const QPalette& palette,
                   ScaledPictures& pictures) {
    if (const auto* clear = std::get_if<TileClear>(&op)) {
        painter.fillRect(QRect(QPoint(0, 0), tile_px), resolve_colour(clear->background, palette));
    } else if (const auto* paint = std::get_if<TilePaint>(&op)) {
        const QImage& image = picture(picture_list(paint->list), paint->index);
        // A picture that cannot be drawn leaves its area as it was.
        if (image.isNull()) return;
        const QRect target = tile_rect_px(paint->rect, tile_px);
        if (target.isEmpty()) return;
        // Scaled ahead rather than by the painter: shrinking a 384-pixel
        // plate to a few dozen pixels needs averaging to stay legible.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        painter.drawImage(target.topLeft(), pictures.scaled(picture_list(paint->list), paint->index, target.size(), ratio));
    } else if (const auto* text = std::get_if<TileText>(&op)) {
        const QFont font = font_with_substitutes(text->font, text->size_pt);
        painter.setFont(font);
        painter.setPen(resolve_colour(text->colour, palette));
        const QPoint origin(user_units_to_px(text->x, TilePicture::kScaleWidth, tile_px.width()),
                            user_units_to_px(text->y, TilePicture::kScaleHeight, tile_px.height()));
        // The position is the top of the first character's cell.
        painter.drawText(origin + QPoint(0, QFontMetrics(font, painter.device()).ascent()),
                         QString::fromUtf8(text->text));
    }
}

void copy_tile_paint(QImage& tile, const TilePaint& paint, ScaledPictures& pictures) {
    // Any other image, such as one with a higher ratio, is left untouched here; a painter has to
    // draw it.
    if (tile.format() != QImage::Format_RGB32 || tile.devicePixelRatio() != 1.0) return;
    // A picture that cannot be drawn leaves its area as it was.
    if (picture(picture_list(paint.list), paint.index).isNull()) return;
    const QRect target = tile_rect_px(paint.rect, tile.size());
    // Only the part of the target that lies inside the tile is copied. With target.left at -5 and
    // inside.left at 0, copying starts at column 5 of the scaled picture.
    const QRect inside = target & tile.rect();
    if (inside.isEmpty()) return;
    const QImage& scaled = pictures.scaled(picture_list(paint.list), paint.index, target.size(), 1.0);
    // Format_RGB32 uses four bytes per pixel, and both the tile and the cached picture are in that
    // format.
    const auto row_bytes = static_cast<std::size_t>(inside.width()) * sizeof(QRgb);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(scaled.constScanLine(y - target.top())) +
                           (inside.left() - target.left());
        std::memcpy(reinterpret_cast<QRgb*>(tile.scanLine(y)) + inside.left(), from, row_bytes);
    }
}

}  // namespace corvane
