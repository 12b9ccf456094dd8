#pragma once

#include "panel/tile_picture.h"

#include <QImage>
#include <QWidget>

#include <vector>

namespace corvane {

class FM_Brevid;
class ScaledPictures;

// One tile, Pic_Control(index): shows the tile's persistent picture. New
// drawing that changes what the tile shows goes onto the kept picture at the
// next paint, and only the rectangles it changed are repainted; a new size
// draws the picture anew from the model. Mouse input goes to the form's tile
// handlers in tile units.
class TileView : public QWidget {
    Q_OBJECT
public:
    TileView(FM_Brevid& form, int index, ScaledPictures& pictures, QWidget* parent);

    int index() const { return index_; }
    // The tile's picture as it stands, at the widget's size.
    const QImage& picture_image();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void take_op(const TileOp& op, bool changes_picture);
    bool picture_fits() const;
    void redraw_picture();
    void draw_pending();
    QPointF to_tile_units(QPointF position) const;

    FM_Brevid& form_;
    TilePicture& tile_;
    int index_;
    ScaledPictures& pictures_;
    QImage picture_;
    // Drawing that changes the picture and came since the last paint: what
    // a poll changes goes onto the kept picture together, with one painter.
    std::vector<TilePaint> pending_;
    bool redraw_whole_ = false;
};

}  // namespace corvane
