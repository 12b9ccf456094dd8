#pragma once

#include <QLabel>
#include <QMainWindow>

namespace corvane {

class FM_Brevid;

// The main window: caption, size and status bar of FM_Brevid. Closing it
// unloads the form, whose unload keeps what must survive the session.
class MainWindowView : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindowView(FM_Brevid& form);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void follow_status_bar();

    FM_Brevid& form_;
    QLabel panel1_;
    QLabel panel2_;
};

}  // namespace corvane
