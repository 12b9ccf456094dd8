#include "panel/views/tile_view.h"

#include "console/fm_brevid.h"
#include "panel/tile_actions.h"
#include "panel/views/tile_painting.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace corvane {
namespace {

int button_number(Qt::MouseButtons buttons) {
    int number = 0;
    if (buttons & Qt::LeftButton) number |= kLeftButton;
    if (buttons & Qt::RightButton) number |= kRightButton;
    if (buttons & Qt::MiddleButton) number |= kMiddleButton;
    return number;
}

int shift_number(Qt::KeyboardModifiers modifiers) {
    int number = 0;
    if (modifiers & Qt::ShiftModifier) number |= kShiftMask;
    if (modifiers & Qt::ControlModifier) number |= kCtrlMask;
    if (modifiers & Qt::AltModifier) number |= kAltMask;
    return number;
}

}  // namespace

TileView::TileView(FM_Brevid& form, int index, ScaledPictures& pictures, QWidget* parent)
    : QWidget(parent), form_(form), tile_(form.Pic_Control(index)), index_(index), pictures_(pictures) {
    setObjectName(QStringLiteral("Pic_Control.%1").arg(index));
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&tile_, &TilePicture::drawn, this, &TileView::take_op);
}

const QImage& TileView::picture_image() {
    draw_pending();
    return picture_;
}

bool TileView::picture_fits() const {
    const qreal ratio = devicePixelRatioF();
    return !picture_.isNull() && picture_.size() == size() * ratio && picture_.devicePixelRatio() == ratio;
}

void TileView::redraw_picture() {
    const qreal ratio = devicePixelRatioF();
    picture_ = QImage(size() * ratio, QImage::Format_RGB32);
    picture_.setDevicePixelRatio(ratio);
    // Point sizes on the picture come out as they would on the screen.
    picture_.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    picture_.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    picture_.fill(palette().color(QPalette::Base));
    QPainter painter(&picture_);
    for (const TileOp& op : tile_.ops()) paint_tile_op(painter, op, size(), palette(), pictures_);
}

void TileView::take_op(const TileOp& op, bool changes_picture) {
    // A poll paints every picture of the faceplate again; most land on
    // themselves and change nothing on the screen.
    if (!changes_picture || redraw_whole_) return;
    // A hidden or minimized window gets no paint events: past a few polls'
    // worth, drawing the model's whole picture again is the cheaper way.
    constexpr std::size_t kMostPending = 64;
    const auto* paint = std::get_if<TilePaint>(&op);
    if (!paint || pending_.size() >= kMostPending) {
        pending_.clear();
        redraw_whole_ = true;
        update();
        return;
    }
    pending_.push_back(*paint);
    update(tile_rect_px(paint->rect, size()));
}

void TileView::draw_pending() {
    if (redraw_whole_ || !picture_fits()) {
        redraw_picture();
    } else if (picture_.devicePixelRatio() == 1.0) {
        for (const TilePaint& paint : pending_) copy_tile_paint(picture_, paint, pictures_);
    } else if (!pending_.empty()) {
        QPainter painter(&picture_);
        for (const TilePaint& paint : pending_) paint_tile_op(painter, paint, size(), palette(), pictures_);
    }
    pending_.clear();
    redraw_whole_ = false;
}

void TileView::paintEvent(QPaintEvent* event) {
    draw_pending();
    // Only what changed is copied: a poll changes a few cells of one tile.
    QPainter painter(this);
    const qreal ratio = picture_.devicePixelRatio();
    for (const QRect& area : event->region())
        painter.drawImage(area, picture_, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}

QPointF TileView::to_tile_units(QPointF position) const {
    if (width() <= 0 || height() <= 0) return {};
    return {position.x() * TilePicture::kScaleWidth / width(), position.y() * TilePicture::kScaleHeight / height()};
}

void TileView::mousePressEvent(QMouseEvent* event) {
    const QPointF units = to_tile_units(event->position());
    form_.Pic_Control_MouseDown(index_, button_number(event->button()), shift_number(event->modifiers()),
                                static_cast<float>(units.x()), static_cast<float>(units.y()));
}

void TileView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double-click comes as this event instead of a
    // press. The first press has switched already: taking this one as a
    // press too would switch back, and a double-click would change nothing.
    event->accept();
}

void TileView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF units = to_tile_units(event->position());
    form_.Pic_Control_MouseMove(index_, button_number(event->buttons()), shift_number(event->modifiers()),
                                static_cast<float>(units.x()), static_cast<float>(units.y()));
}

}  // namespace corvane
