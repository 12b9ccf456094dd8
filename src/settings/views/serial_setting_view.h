#pragma once

#include "platform/views/editable_combo_view.h"
#include "platform/views/report_list_view.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <array>
#include <memory>

namespace corvane {

class FM_SerialSetting;

// "Serial Setting": a fixed window of FM_SerialSetting's client size with
// its three frames and every control at its place. Modeless; the close box
// unloads the form, showing the form again brings the window forward.
class SerialSettingView : public QWidget {
    Q_OBJECT
public:
    explicit SerialSettingView(FM_SerialSetting& form);
    ~SerialSettingView() override;

    QGroupBox& frame(int number);  // 1, 3 or 4
    QPushButton& button(int index) { return *buttons_[static_cast<std::size_t>(index)]; }
    EditableComboView& combo(int index) { return *combos_[static_cast<std::size_t>(index)]; }  // port .. parity
    ReportListView& list(int index) { return *lists_[static_cast<std::size_t>(index)]; }
    QRadioButton& option(int index) { return *options_[static_cast<std::size_t>(index)]; }
    QProgressBar& progress() { return progress_; }
    QLabel& percent() { return label2_; }
    QLabel& line_busy() { return line_busy_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void place(QWidget& widget, int left, int top, int width, int height);
    void follow_buttons();
    void follow_options();
    void follow_progress();
    void follow_line_busy();
    void show_window();

    FM_SerialSetting& form_;
    QGroupBox frame1_;
    QGroupBox frame3_;
    QGroupBox frame4_;
    std::array<std::unique_ptr<QPushButton>, 5> buttons_;
    std::array<std::unique_ptr<QLabel>, 5> labels_;
    std::array<std::unique_ptr<EditableComboView>, 5> combos_;
    std::array<std::unique_ptr<ReportListView>, 2> lists_;
    std::array<std::unique_ptr<QRadioButton>, 2> options_;
    QProgressBar progress_;
    QLabel label2_;
    QLabel line_busy_;
};

}  // namespace corvane
