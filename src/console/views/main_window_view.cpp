#include "console/views/main_window_view.h"

#include "console/fm_brevid.h"
#include "console/views/menu_bar.h"
#include "panel/views/tile_painting.h"
#include "platform/views/center_on_screen.h"
#include "platform/views/fonts.h"
#include "platform/views/twips.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace corvane {

MainWindowView::MainWindowView(FM_Brevid& form) : form_(form), pic_all_(form, &client_) {
    // The program's other windows ask for the same fonts by name.
    install_font_substitutes();
    setWindowTitle(QString::fromUtf8(FM_Brevid::kCaption));
    setFont(font_with_substitutes(TilePicture::kFontName, 9.75));
    client_.setObjectName(QStringLiteral("client"));
    setCentralWidget(&client_);
    build_menu_bar(*menuBar(), form_);
    // The design client area lies below the menu bar.
    resize(twips_to_px(*this, FM_Brevid::kClientWidthTwips, FM_Brevid::kClientHeightTwips) +
           QSize(0, menuBar()->sizeHint().height()));
    center_on_screen(*this);

    panel1_.setObjectName("StatusBar1.Panel1");
    panel2_.setObjectName("StatusBar1.Panel2");
    // Panel 1 names the polled slot, a quarter of the bar but never less
    // than its longest text; panel 2 has the rest, for the port errors and
    // the "Wrong code" reasons.
    statusBar()->addWidget(&panel1_, 1);
    statusBar()->addWidget(&panel2_, 3);
    panel1_.setMinimumWidth(panel1_.widthFor(QStringLiteral("No.16 Slot ; ID = 255")));

    connect(&form_.StatusBar1, &StatusBar::changed, this, &MainWindowView::follow_status_bar);
    connect(&form_, &Form::shown, this, [this] { show(); });
    connect(&form_, &Form::unloaded, this, [this] { hide(); });
    follow_status_bar();
}

void MainWindowView::closeEvent(QCloseEvent* event) {
    // Whoever closes the window (its close box, the session ending), the
    // form's unload runs before it goes.
    form_.Unload();
    event->accept();
}

WindowMetrics MainWindowView::metrics() const {
    // A minimized window has no inner height, and an outer size too small
    // to hold the container.
    if (isMinimized()) return {};
    const double dpi_x = logicalDpiX();
    const double dpi_y = logicalDpiY();
    const QWidget* menu = menuWidget();
    const int menu_height = menu && menu->isVisible() ? menu->height() : 0;
    const QScreen* shown_on = screen();
    return {px_to_twips(frameGeometry().width(), dpi_x), px_to_twips(frameGeometry().height(), dpi_y),
            px_to_twips(height() - menu_height, dpi_y),
            shown_on ? px_to_twips(shown_on->geometry().height(), dpi_y) : 0};
}

void MainWindowView::lay_out() {
    if (!form_.loaded() || !isVisible()) return;
    laid_out_frame_ = frameGeometry().size();
    form_.Form_Resize(metrics());
}

void MainWindowView::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    lay_out();
}

void MainWindowView::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    lay_out();
}

void MainWindowView::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // A window manager adds its frame after the window is shown; the layout
    // counts the frame, so it runs again once the frame is known.
    if (frameGeometry().size() != laid_out_frame_) lay_out();
}

void MainWindowView::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimizing and restoring change the size the layout sees even where
    // the widget's own size stays.
    if (event->type() == QEvent::WindowStateChange) lay_out();
}

void MainWindowView::follow_status_bar() {
    panel1_.setText(QString::fromStdString(form_.StatusBar1.panel(1)));
    panel2_.setText(QString::fromStdString(form_.StatusBar1.panel(2)));
}

}  // namespace corvane
