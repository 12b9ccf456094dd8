#pragma once

#include <QComboBox>

namespace corvane {

class ComboBox;

// An editable ComboBox model on screen. What the user types goes into the
// model's text and runs nothing; picking an item from the list (the popup,
// or the arrow keys or wheel over the closed box) puts it into the model and
// emits picked(). The list, the keys and the wheel start from the item
// shown, however its text got there; the wheel picks only in the box that
// has the keyboard focus. Qt also activates an item when typed text matches it
// on Enter or leaving the box: that is no pick, and the typed text stays as
// it was typed.
class EditableComboView : public QComboBox {
    Q_OBJECT
public:
    EditableComboView(ComboBox& model, QWidget* parent);

    void showPopup() override;
    void hidePopup() override;

signals:
    void picked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void follow_model();
    void typed(const QString& text);
    void item_activated(int index);
    // Puts Qt's list position on the item the box shows, where the arrow
    // keys, the wheel and the list start from.
    void start_from_text_shown();

    ComboBox& model_;
    // Set while an event that picks from the list is on its way to the
    // activation it causes.
    bool picking_ = false;
};

}  // namespace corvane
