#pragma once

#include "platform/views/editable_combo_view.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <array>
#include <memory>

namespace corvane {

class FM_TableSetting;

// "Panel Settings": sixteen frames of an ID combo and a name box, placed in
// twips as the form gives them. Edits go into the form's controls as they
// are typed; closing the window unloads the form, whose close applies them.
class TableSettingView : public QWidget {
    Q_OBJECT
public:
    explicit TableSettingView(FM_TableSetting& form);
    ~TableSettingView() override;

    QGroupBox& frame(int slot) { return slots_.at(static_cast<std::size_t>(slot))->frame; }
    EditableComboView& combo(int slot) { return slots_.at(static_cast<std::size_t>(slot))->combo; }
    QLineEdit& name(int slot) { return slots_.at(static_cast<std::size_t>(slot))->name; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Frame1(k) and what it holds; the frame is declared first, so its
    // children go before it.
    struct Slot {
        Slot(QWidget* parent, ComboBox& id)
            : frame(parent), label1(&frame), combo(id, &frame), label2(&frame), name(&frame) {}
        QGroupBox frame;
        QLabel label1;
        EditableComboView combo;
        QLabel label2;
        QLineEdit name;
    };

    void build_slot(int slot);
    void follow_name(int slot);

    FM_TableSetting& form_;
    std::array<std::unique_ptr<Slot>, 16> slots_;
};

}  // namespace corvane
