#include "console/fm_brevid.h"
#include "console/program.h"
#include "console/views/main_window_view.h"
#include "support/fake_comm_port.h"
#include "support/temp_program_folder.h"

#include "platform/views/status_panel.h"
#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace corvane {
namespace {

class MainWindowViewTest : public testing::Test {
protected:
    MainWindowViewTest() {
        auto port = std::make_unique<FakeCommPort>();
        port_ = port.get();
        program_ = std::make_unique<Program>(folder_.folder(), std::move(port), TimerClock::Manual);
        view_ = std::make_unique<MainWindowView>(program_->brevid());
    }

    FM_Brevid& form() { return program_->brevid(); }
    QString panel_text(int number) const {
        const auto* panel = view_->findChild<StatusPanel*>(QString("StatusBar1.Panel%1").arg(number));
        return panel ? panel->text() : QString("<no panel %1>").arg(number);
    }

    TempProgramFolder folder_;
    FakeCommPort* port_ = nullptr;
    std::unique_ptr<Program> program_;
    std::unique_ptr<MainWindowView> view_;
};

TEST_F(MainWindowViewTest, ShowingTheFormShowsTheCaptionedWindowAtItsClientSize) {
    EXPECT_FALSE(view_->isVisible());

    form().Show();

    EXPECT_TRUE(view_->isVisible());
    EXPECT_EQ(view_->windowTitle(), "Corvane");
    // 8205 x 6570 twips at the offscreen screen's 96 dpi below the menu
    // bar, status bar included.
    EXPECT_EQ(view_->size(), QSize(547, 438 + view_->menuBar()->height()));
    EXPECT_GT(view_->menuBar()->height(), 0);
    EXPECT_TRUE(view_->statusBar()->isVisible());
    EXPECT_FALSE(view_->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(MainWindowViewTest, StatusPanelsFollowTheFormsStatusBar) {
    form().Show();
    struct Case {
        int panel;
        std::string text;
    };
    const Case cases[] = {
        {1, "COM1 19200,N,8,2"},
        {2, "Serial port is not open !"},
        {2, "Temperature 23.5 \xC2\xB0" "C"},  // UTF-8 reaches the screen as such
        {1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString other = panel_text(3 - c.panel);
        form().StatusBar1.set_panel(c.panel, c.text);
        EXPECT_EQ(panel_text(c.panel), QString::fromStdString(c.text));
        EXPECT_EQ(panel_text(3 - c.panel), other);
    }
}

// At the design size panel 2 shows a port error whole; a text too long even
// for its room is cut on the panel, and the panel's tooltip has all of it.
TEST_F(MainWindowViewTest, Panel2HasTheRoomAndEveryPanelsTooltipTheWholeText) {
    form().Show();
    const auto* panel1 = view_->findChild<StatusPanel*>("StatusBar1.Panel1");
    const auto* panel2 = view_->findChild<StatusPanel*>("StatusBar1.Panel2");
    ASSERT_TRUE(panel1 && panel2);
    auto panel1_share = [&] { return static_cast<double>(panel1->width()) / (panel1->width() + panel2->width()); };
    // About a quarter; a little more at the design size, where a quarter
    // would cut the longest slot text.
    EXPECT_GT(panel1_share(), 0.2);
    EXPECT_LT(panel1_share(), 0.35);

    struct Case {
        int panel;
        std::string text;
        bool shown_whole;
    };
    const Case cases[] = {
        {2, "Serial port error ! ;error number = 8018", true},
        {2, "Read PV ... Check crc error !", true},
        {2, "at Timer_Read_Timer() ;Wrong code: 9 ;Wrong reasons: Subscript out of range, and more reasons than "
            "any status bar can hold",
         false},
        {1, "No.16 Slot ; ID = 255", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        form().StatusBar1.set_panel(c.panel, c.text);
        const auto* panel = c.panel == 1 ? panel1 : panel2;
        const QString whole = QString::fromStdString(c.text);
        EXPECT_EQ(panel->toolTip(), whole);
        if (c.shown_whole) {
            EXPECT_EQ(panel->shownText(), whole);
        } else {
            EXPECT_NE(panel->shownText(), whole);
            EXPECT_TRUE(panel->shownText().endsWith(QChar(0x2026))) << panel->shownText().toStdString();
        }
    }

    view_->resize(1000, 600);
    QApplication::processEvents();
    EXPECT_NEAR(panel1_share(), 0.25, 0.02);
}

TEST_F(MainWindowViewTest, ClosingTheWindowUnloadsTheForm) {
    form().Show();
    ASSERT_TRUE(port_->PortOpen());
    bool unloaded = false;
    QObject::connect(&form(), &Form::unloaded, [&] { unloaded = true; });

    EXPECT_TRUE(view_->close());

    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(form().loaded());
    EXPECT_FALSE(view_->isVisible());
    // The form's unload ran: it closes the line.
    EXPECT_FALSE(port_->PortOpen());
    EXPECT_EQ(std::count(port_->calls.begin(), port_->calls.end(), "Close"), 1);
}

TEST_F(MainWindowViewTest, UnloadingTheFormFromCodeHidesTheWindowOnce) {
    form().Show();
    form().Unload();
    EXPECT_FALSE(view_->isVisible());

    // A later close of the hidden window must not unload a second time.
    view_->close();
    EXPECT_EQ(std::count(port_->calls.begin(), port_->calls.end(), "Close"), 1);
}

}  // namespace
}  // namespace corvane
