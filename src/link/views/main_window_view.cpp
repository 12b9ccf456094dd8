/*
 * Mirrors the FM_Brevid form in a Qt main window. The constructor takes the caption and size from
 * the form's twips constants and builds two sunken status panels. It then connects the form's
 * signals, so the window shows, hides and refreshes its panels when the form does. Closing the
 * window by any route runs the form's Unload first.
 */
#include "link/views/main_window_view.h"

#include "link/fm_brevid.h"
#include "platform/views/center_on_screen.h"
#include "platform/views/twips.h"

#include <QCloseEvent>
#include <QStatusBar>

namespace corvane {

MainWindowView::MainWindowView(FM_Brevid& form) : form_(form) {
    setWindowTitle(QString::fromUtf8(FM_Brevid::kCaption));
    resize(twips_to_px(*this, FM_Brevid::kClientWidthTwips, FM_Brevid::kClientHeightTwips));
    center_on_screen(*this);

    panel1_.setObjectName("StatusBar1.Panel1");
    panel2_.setObjectName("StatusBar1.Panel2");
    for (QLabel* panel : {&panel1_, &panel2_}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A stretch factor of 1 on both labels splits the status bar's width evenly between them.
        statusBar()->addWidget(panel, 1);
    }

    connect(&form_.StatusBar1, &StatusBar::changed, this, &MainWindowView::follow_status_bar);
    connect(&form_, &Form::shown, this, [this] { show(); });
    connect(&form_, &Form::unloaded, this, [this] { hide(); });
    // changed fires only on later updates, so the panels are filled once here with the text the
    // form already holds.
    follow_status_bar();
}

void MainWindowView::closeEvent(QCloseEvent* event) {
    // Whoever closes the window (its close box, the session ending), the
    // form's unload runs before it goes.
    form_.Unload();
    event->accept();
}

void MainWindowView::follow_status_bar() {
    panel1_.setText(QString::fromStdString(form_.StatusBar1.panel(1)));
    panel2_.setText(QString::fromStdString(form_.StatusBar1.panel(2)));
}

}  // namespace corvane
