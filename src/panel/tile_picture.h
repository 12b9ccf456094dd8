#pragma once

#include "panel/draw_colour.h"
#include "panel/image_list.h"

#include <QObject>

#include <string>
#include <variant>
#include <vector>

namespace corvane {

// A rectangle in a tile's user scale (60 across, 70 down, origin top left).
struct TileRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool contains(const TileRect& other) const {
        return other.x >= x && other.y >= y && other.x + other.width <= x + width &&
               other.y + other.height <= y + height;
    }
    // Whether the two share an area; rectangles that only touch at an edge do not.
    bool intersects(const TileRect& other) const {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
               other.y < y + height;
    }
    bool operator==(const TileRect&) const = default;
};

// A whole picture stretched over a rectangle, copied opaquely.
struct TilePaint {
    ImageList list = ImageList::RPV;
    int index = 0;  // from 1
    TileRect rect;

    bool operator==(const TilePaint&) const = default;
};

// Text whose first character's cell has its top left corner at (x, y).
struct TileText {
    std::string text;
    int x = 0;
    int y = 0;
    std::string font;
    double size_pt = 0;
    DrawColour colour;

    bool operator==(const TileText&) const = default;
};

// The whole tile filled with its background colour.
struct TileClear {
    DrawColour background;

    bool operator==(const TileClear&) const = default;
};

using TileOp = std::variant<TileClear, TilePaint, TileText>;

// One tile, Pic_Control(k): a borderless picture box inside Pic_All. Its
// drawing is persistent, so the model keeps what is on it as the drawing
// operations since the last clear, and a view can draw the tile again at
// any size. Every operation is announced as it happens, for views that
// draw as they go, with whether it changes what the tile shows: a poll
// paints all its pictures again, most of them over themselves.
class TilePicture : public QObject {
    Q_OBJECT
public:
    static constexpr int kScaleWidth = 60;
    static constexpr int kScaleHeight = 70;
    static constexpr const char* kFontName = "DotumChe";

    // Place and size in the container's user scale.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Move(int left, int top, int width, int height);

    DrawColour BackColor() const { return DrawColour::window_background(); }
    DrawColour ForeColor() const { return DrawColour::rgb(0, 128, 128); }
    double FontSize() const { return font_size_; }
    void set_FontSize(double points) { font_size_ = points; }

    // Clears the tile to its background colour.
    void Cls();
    void PaintPicture(ImageList list, int index, const TileRect& rect);
    // Prints in the tile's current font and foreground colour.
    void Print(std::string text, int x, int y);

    // What is on the tile, oldest first.
    const std::vector<TileOp>& ops() const { return ops_; }

signals:
    void moved();
    void drawn(const corvane::TileOp& op, bool changes_picture);

private:
    void add(TileOp op, bool changes_picture = true);

    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    double font_size_ = 20.25;
    std::vector<TileOp> ops_;
};

}  // namespace corvane
