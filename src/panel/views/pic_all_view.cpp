/*
 * Builds the Pic_All widget and one tile widget per slot from the form's models, and keeps them in
 * step. The container takes its place, size and colour from the model whenever the model reports
 * changed. Each tile is placed from its own model's user-scale rectangle whenever that tile moves
 * and whenever the container is laid out again.
 */
#include "panel/views/pic_all_view.h"

#include "console/fm_brevid.h"
#include "panel/views/tile_painting.h"
#include "platform/views/twips.h"

namespace corvane {

PicAllView::PicAllView(FM_Brevid& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("Pic_All"));
    setAutoFillBackground(true);
    for (int i = 0; i < kSlotCount; ++i) {
        // The lambda below keeps a reference to this TileView. The reference stays valid as tiles_
        // grows, because each widget lives behind its own unique_ptr.
        auto& view = *tiles_.emplace_back(std::make_unique<TileView>(form, i, pictures_, this));
        connect(&form.Pic_Control(i), &TilePicture::moved, this, [this, &view] { place_tile(view); });
    }
    connect(&form.Pic_All, &ContainerPicture::changed, this, &PicAllView::follow_container);
    follow_container();
}

PicAllView::~PicAllView() = default;

void PicAllView::follow_container() {
    const ContainerPicture& model = form_.Pic_All;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, resolve_colour(model.BackColor(), colours));
    setPalette(colours);
    const int dpi_x = logicalDpiX();
    const int dpi_y = logicalDpiY();
    // The container is given its size before any tile is placed, because place_tile scales by this
    // widget's current width() and height().
    setGeometry(twips_to_px(model.Left(), dpi_x), twips_to_px(model.Top(), dpi_y), twips_to_px(model.Width(), dpi_x),
                twips_to_px(model.Height(), dpi_y));
    for (auto& view : tiles_) place_tile(*view);
}

void PicAllView::place_tile(TileView& view) {
    const ContainerPicture& container = form_.Pic_All;
    const TilePicture& tile = form_.Pic_Control(view.index());
    // Edges are scaled one by one, so neighbouring tiles keep equal gaps.
    const int left = user_units_to_px(tile.Left(), container.ScaleWidth(), width());
    const int top = user_units_to_px(tile.Top(), container.ScaleHeight(), height());
    const int right = user_units_to_px(tile.Left() + tile.Width(), container.ScaleWidth(), width());
    const int bottom = user_units_to_px(tile.Top() + tile.Height(), container.ScaleHeight(), height());
    view.setGeometry(left, top, right - left, bottom - top);
}

}  // namespace corvane
