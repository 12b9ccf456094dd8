#include "platform/views/editable_combo_view.h"

#include "platform/controls/combo_box.h"
#include "platform/views/console_text.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace corvane {

EditableComboView::EditableComboView(ComboBox& model, QWidget* parent) : QComboBox(parent), model_(model) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Inline completion would show a text the model does not hold.
    setCompleter(nullptr);
    // A wheel turned over the box must not take the keyboard to it: the
    // pointer may only be passing on its way somewhere else.
    setFocusPolicy(Qt::StrongFocus);
    for (const auto& item : model_.items()) addItem(QString::fromStdString(item));
    connect(&model_, &ComboBox::changed, this, &EditableComboView::follow_model);
    connect(lineEdit(), &QLineEdit::textEdited, this, &EditableComboView::typed);
    connect(this, qOverload<int>(&QComboBox::activated), this, &EditableComboView::item_activated);
    follow_model();
}

void EditableComboView::follow_model() {
    const QString text = QString::fromStdString(model_.text());
    if (currentText() != text) show_console_text(*lineEdit(), text);
    setEnabled(model_.enabled());
}

void EditableComboView::typed(const QString& text) { model_.set_text(text.toStdString()); }

void EditableComboView::start_from_text_shown() {
    // The text is set without a list position (code sets it, the user types
    // it), so Qt's position may belong to another item. A text that is no
    // item starts before the first one.
    const QString text = currentText();
    const int shown = findText(text);
    if (shown == currentIndex()) return;
    setCurrentIndex(shown);
    if (shown < 0) setEditText(text);
}

void EditableComboView::showPopup() {
    start_from_text_shown();
    QComboBox::showPopup();
}

void EditableComboView::hidePopup() {
    // The popup closes just before it reports the item chosen in it; an
    // Escape reports nothing, and the flag is gone once the events settle.
    picking_ = true;
    QComboBox::hidePopup();
    QTimer::singleShot(0, this, [this] { picking_ = false; });
}

void EditableComboView::keyPressEvent(QKeyEvent* event) {
    const bool moves = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                       event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    if (moves) start_from_text_shown();
    picking_ = moves;
    QComboBox::keyPressEvent(event);
    picking_ = false;
}

void EditableComboView::wheelEvent(QWheelEvent* event) {
    // Only the box the user is working in picks with the wheel; for any
    // other the turn is the window's, which scrolls nothing.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    start_from_text_shown();
    picking_ = true;
    QComboBox::wheelEvent(event);
    picking_ = false;
}

void EditableComboView::item_activated(int index) {
    if (!picking_) {
        // Typed text that happens to match an item: keep it as typed.
        follow_model();
        return;
    }
    picking_ = false;
    model_.set_text(itemText(index).toStdString());
    emit picked();
}

}  // namespace corvane
