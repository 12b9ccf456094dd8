#pragma once

#include "panel/tile_picture.h"

#include <QObject>

#include <ostream>
#include <utility>
#include <variant>
#include <vector>

namespace corvane {

// Collects what is drawn on one tile from now on, in order.
class TileRecorder {
public:
    explicit TileRecorder(TilePicture& tile)
        : connection_(QObject::connect(&tile, &TilePicture::drawn, [this](const TileOp& op, bool changes_picture) {
              ops_.push_back(op);
              if (const auto* paint = std::get_if<TilePaint>(&op); paint && changes_picture) changing_.push_back(*paint);
          })) {}
    ~TileRecorder() { QObject::disconnect(connection_); }
    TileRecorder(const TileRecorder&) = delete;
    TileRecorder& operator=(const TileRecorder&) = delete;

    // Everything drawn since the last take.
    std::vector<TileOp> take() { return std::exchange(ops_, {}); }
    // The pictures painted since the last take that change what the tile
    // shows (a picture painted over itself does not).
    std::vector<TilePaint> take_changing_paints() { return std::exchange(changing_, {}); }
    // The pictures painted since the last take; also forgets texts and clears.
    std::vector<TilePaint> take_paints() {
        std::vector<TilePaint> paints;
        for (const TileOp& op : take())
            if (const auto* paint = std::get_if<TilePaint>(&op)) paints.push_back(*paint);
        return paints;
    }

private:
    std::vector<TileOp> ops_;
    std::vector<TilePaint> changing_;
    QMetaObject::Connection connection_;
};

inline const char* list_name(ImageList list) {
    switch (list) {
    case ImageList::RPV: return "RPV";
    case ImageList::GPV: return "GPV";
    case ImageList::WkEr: return "WkEr";
    case ImageList::Outl: return "Outl";
    case ImageList::Icons60: return "60x60";
    }
    return "?";
}

// Readable failures: "RPV 23 @(0,10 10x20)".
inline void PrintTo(const TilePaint& paint, std::ostream* out) {
    *out << list_name(paint.list) << ' ' << paint.index << " @(" << paint.rect.x << ',' << paint.rect.y << ' '
         << paint.rect.width << 'x' << paint.rect.height << ')';
}

}  // namespace corvane
