#include "platform/views/status_panel.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace corvane {
namespace {

// Enough for the sixteen slot texts and the few outcomes of a poll.
constexpr std::size_t kMostLaidOut = 32;

}  // namespace

StatusPanel::StatusPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Every pixel is the panel's own: its parents need not be drawn behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StatusPanel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setToolTip(text_);
    update(contentsRect());
}

QString StatusPanel::shownText() const { return laid_out(text_).shown; }

int StatusPanel::widthFor(const QString& text) const {
    // The frame and the margins of text_area() on both sides.
    return fontMetrics().horizontalAdvance(text) + 2 * frameWidth() + 4 + 1;
}

QSize StatusPanel::sizeHint() const {
    const int frame = 2 * frameWidth();
    return {fontMetrics().averageCharWidth() * 20 + frame, fontMetrics().height() + frame + 2};
}

QSize StatusPanel::minimumSizeHint() const { return {2 * frameWidth(), sizeHint().height()}; }

QRect StatusPanel::text_area() const { return contentsRect().adjusted(2, 0, -2, 0); }

const StatusPanel::LaidOut& StatusPanel::laid_out(const QString& text) const {
    const auto found = std::find_if(laid_out_.begin(), laid_out_.end(),
                                    [&](const LaidOut& entry) { return entry.text == text; });
    if (found != laid_out_.end()) return *found;

    if (laid_out_.size() >= kMostLaidOut) laid_out_.erase(laid_out_.begin());
    LaidOut entry{text, fontMetrics().elidedText(text, Qt::ElideRight, std::max(text_area().width(), 0)), {}};
    entry.layout.setText(entry.shown);
    entry.layout.setTextFormat(Qt::PlainText);
    entry.layout.setPerformanceHint(QStaticText::AggressiveCaching);
    entry.layout.prepare(QTransform(), font());
    laid_out_.push_back(std::move(entry));
    return laid_out_.back();
}

void StatusPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.fillRect(event->rect(), palette().window());
    // A new text repaints the inside alone; the frame only when it was hit.
    if (!inside.contains(event->rect())) drawFrame(&painter);

    const LaidOut& text = laid_out(text_);
    if (text.shown.isEmpty()) return;
    const QRect area = text_area();
    painter.setClipRect(area & event->rect());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const int top = area.top() + (area.height() - fontMetrics().height()) / 2;
    painter.drawStaticText(QPoint(area.left(), top), text.layout);
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    laid_out_.clear();
}

void StatusPanel::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) laid_out_.clear();
}

}  // namespace corvane
