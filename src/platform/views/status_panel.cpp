/*
 * Draws one sunken text panel whose fixed height and ignored width keep the status bar's layout
 * still while its text changes. setText repaints the contents rectangle alone; paintEvent copies
 * the part that needs drawing from an image that drawn() renders once per text and keeps in
 * drawn_, with the oldest image dropped once kMostKept are held. Each image depends on the panel's
 * size, font and colours, so resizeEvent and changeEvent discard them all and the next paint
 * renders anew.
 */
#include "platform/views/status_panel.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace corvane {
namespace {

// Enough for the sixteen slot texts and the few outcomes of a poll.
constexpr std::size_t kMostKept = 32;

}  // namespace

StatusPanel::StatusPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Every pixel is the panel's own: its parents need not be drawn behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StatusPanel::setText(const QString& text) {
    // An unchanged text costs no repaint.
    if (text == text_) return;
    text_ = text;
    setToolTip(text_);
    update(contentsRect());
}

QString StatusPanel::shownText() const {
    // A kept image already holds the elided form at the current width; a text not yet drawn is
    // elided here without being kept.
    for (const Drawn& kept : drawn_)
        if (kept.text == text_) return kept.shown;
    return shown_form(text_);
}

int StatusPanel::widthFor(const QString& text) const {
    // The frame and the margins of text_area() on both sides.
    return fontMetrics().horizontalAdvance(text) + 2 * frameWidth() + 4 + 1;
}

QSize StatusPanel::sizeHint() const {
    const int frame = 2 * frameWidth();
    // Twenty average characters wide; one line high plus the frame and two pixels.
    return {fontMetrics().averageCharWidth() * 20 + frame, fontMetrics().height() + frame + 2};
}

// The width is the frame alone, so the panel may shrink across while keeping its height.
QSize StatusPanel::minimumSizeHint() const { return {2 * frameWidth(), sizeHint().height()}; }

QRect StatusPanel::text_area() const { return contentsRect().adjusted(2, 0, -2, 0); }

QString StatusPanel::shown_form(const QString& text) const {
    // A panel narrower than its margins elides to width 0 rather than a negative width.
    return fontMetrics().elidedText(text, Qt::ElideRight, std::max(text_area().width(), 0));
}

const StatusPanel::Drawn& StatusPanel::drawn(const QString& text) {
    const auto found =
        std::find_if(drawn_.begin(), drawn_.end(), [&](const Drawn& kept) { return kept.text == text; });
    if (found != drawn_.end()) return *found;

    // Drawn_ is in the order images were made, and a text found again keeps its place, so the one
    // removed is the oldest drawn, not the one shown least recently.
    if (drawn_.size() >= kMostKept) drawn_.erase(drawn_.begin());
    Drawn fresh{text, shown_form(text), {}};
    const QRect inside = contentsRect();
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels: a 100 by 20 inside at ratio 1.5 gives a 150 by 30 image, which
    // setDevicePixelRatio lets the painter address in logical pixels.
    fresh.inside = QImage(inside.size() * ratio, QImage::Format_RGB32);
    fresh.inside.setDevicePixelRatio(ratio);
    fresh.inside.fill(palette().color(QPalette::Window));
    {
        QPainter painter(&fresh.inside);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        // text_area() is in widget coordinates; moving it by the inside's top-left puts it in the
        // image's.
        painter.drawText(text_area().translated(-inside.topLeft()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, fresh.shown);
    }
    drawn_.push_back(std::move(fresh));
    return drawn_.back();
}

void StatusPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect inside = contentsRect();
    // A new text repaints the inside alone; the frame only when it was hit.
    if (!inside.contains(event->rect())) {
        painter.fillRect(event->rect(), palette().window());
        drawFrame(&painter);
    }
    const QRect area = event->rect() & inside;
    if (area.isEmpty()) return;
    const QImage& kept = drawn(text_).inside;
    const qreal ratio = kept.devicePixelRatio();
    // The source is the same area within the image: offset from the inside's corner and scaled to
    // device pixels.
    painter.drawImage(area, kept, QRectF(QPointF(area.topLeft() - inside.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Every kept image has the old size and the old eliding width.
    drawn_.clear();
}

void StatusPanel::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange: drawn_.clear(); break;
    default: break;
    }
}

}  // namespace corvane
