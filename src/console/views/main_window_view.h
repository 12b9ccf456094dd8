#pragma once

#include "panel/tile_layout.h"
#include "panel/views/pic_all_view.h"
#include "platform/views/status_panel.h"

#include <QMainWindow>

namespace corvane {

class FM_Brevid;

// The main window: caption, size, tile grid and status bar of FM_Brevid.
// Every size change, the first show included, has the form lay out the
// tiles anew. Closing it unloads the form, whose unload keeps what must
// survive the session.
class MainWindowView : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindowView(FM_Brevid& form);

    PicAllView& pic_all() { return pic_all_; }
    // The window's sizes as the layout takes them.
    WindowMetrics metrics() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void follow_status_bar();
    void lay_out();

    FM_Brevid& form_;
    QWidget client_;
    PicAllView pic_all_;
    StatusPanel panel1_;
    StatusPanel panel2_;
    QSize laid_out_frame_;  // the outer size the last layout saw
};

}  // namespace corvane
