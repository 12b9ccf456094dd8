#pragma once

#include "parameters/views/parameter_fields.h"
#include "parameters/views/tab_control.h"
#include "platform/views/status_panel.h"

#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include <array>

namespace corvane {

class FM_Parameter;

// The parameter window of FM_Parameter: a fixed-size window whose height
// follows the form's (the progress bar shows only at the write-all height),
// the tab control with the groups of the selected tab, the left column with
// its buttons over every tab, the progress bar and the status bar. User input
// comes out as the signals below, which go to the form's handlers; closing
// the window unloads the form.
class ParameterView : public QWidget {
    Q_OBJECT
public:
    explicit ParameterView(FM_Parameter& form);
    ~ParameterView() override;

signals:
    void button_clicked(int index);
    void text_key_down(int reg, int key_code, int shift);
    void list_key_down(int reg, int key_code, int shift);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void show_window();
    void follow_height();
    void follow_tab();
    void follow_buttons();
    void follow_progress();
    void follow_status_bar();
    int frame_height() const;

    FM_Parameter& form_;
    TabControl tabs_;
    std::array<QWidget, 6> pages_;  // empty: the groups lie over the tab control
    ParameterFields fields_;
    std::array<QPushButton, 3> buttons_;
    QProgressBar progress_;
    QWidget status_;  // the two panels, bottom-aligned
    StatusPanel panel1_;
    StatusPanel panel2_;
    bool opened_ = false;
    int laid_out_frame_ = -1;  // the frame height the last height took
};

}  // namespace corvane
