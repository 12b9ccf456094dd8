#pragma once

#include "panel/views/tile_painting.h"
#include "panel/views/tile_view.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace corvane {

class FM_Brevid;

// Pic_All: the container of the sixteen tiles. It takes its place from the
// model in twips and places each tile from the model in its user scale.
class PicAllView : public QWidget {
    Q_OBJECT
public:
    PicAllView(FM_Brevid& form, QWidget* parent);
    ~PicAllView() override;

    TileView& tile(int index) { return *tiles_.at(static_cast<std::size_t>(index)); }

private:
    void follow_container();
    void place_tile(TileView& view);

    FM_Brevid& form_;
    ScaledPictures pictures_;  // shared by the tiles, which all draw the same pictures
    std::vector<std::unique_ptr<TileView>> tiles_;
};

}  // namespace corvane
