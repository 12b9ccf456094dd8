// The main window's menu bar: what it offers, and that each entry reaches
// its window through the form.

#include "console/fm_brevid.h"
#include "console/program.h"
#include "console/views/main_window_view.h"
#include "settings/about.h"
#include "settings/fm_serial_setting.h"
#include "settings/fm_table_setting.h"
#include "settings/views/about_view.h"
#include "settings/views/table_setting_view.h"
#include "support/fake_comm_port.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace corvane {
namespace {

// A menu as the user sees it: each entry's caption and state, "-" for a
// separator, a submenu's entries after " > ".
std::vector<std::string> entries(const QMenu& menu) {
    // Each entry is its caption, then " (disabled)", then " >" and the submenu's own entries one
    // space apart; New's three-entry submenu gives "New (disabled) > Setting Parameter Record".
    std::vector<std::string> shown;
    for (const QAction* action : menu.actions()) {
        // A separator becomes "-" and skips the caption, state and submenu steps.
        if (action->isSeparator()) {
            shown.emplace_back("-");
            continue;
        }
        std::string entry = action->text().toStdString();
        if (!action->isEnabled()) entry += " (disabled)";
        // The recursion flattens nested submenus into the one string.
        if (const QMenu* submenu = action->menu()) {
            entry += " >";
            for (const std::string& sub : entries(*submenu)) entry += " " + sub;
        }
        shown.push_back(entry);
    }
    return shown;
}

class MenuBarTest : public testing::Test {
protected:
    // The views are built before the form is shown so each is already tied to its form; the
    // fixture keeps them alive for the menu entries to show.
    MenuBarTest() {
        program_ = std::make_unique<Program>(folder_.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual);
        main_window_ = std::make_unique<MainWindowView>(program_->brevid());
        table_setting_ = std::make_unique<TableSettingView>(program_->table_setting());
        about_ = std::make_unique<AboutView>(program_->about());
        program_->brevid().Show();
    }

    QAction& action(const char* name) {
        auto* found = main_window_->menuBar()->findChild<QAction*>(name);
        // A missing name throws rather than handing back null, so the test fails naming the entry
        // instead of crashing.
        if (!found) throw std::runtime_error(std::string("no menu entry ") + name);
        return *found;
    }

    TempProgramFolder folder_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<MainWindowView> main_window_;
    std::unique_ptr<TableSettingView> table_setting_;
    std::unique_ptr<AboutView> about_;
};

TEST_F(MenuBarTest, OffersTheCaptionsInOrderWithTheFourDisabledEntries) {
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> menus;
    for (const QAction* title : main_window_->menuBar()->actions()) {
        titles.push_back(title->text().toStdString());
        menus.push_back(entries(*title->menu()));
    }

    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Setting", "Help"}));
    ASSERT_EQ(menus.size(), 3u);
    // Separators count as actions, so Exit is action 6 of File, the File.6 the Exit test triggers.
    EXPECT_EQ(menus[0], (std::vector<std::string>{"New (disabled) > Setting Parameter Record",
                                                  "Open (disabled) > Setting Parameter Record",
                                                  "Close (disabled) > Record", "-",
                                                  "Save As (disabled) > Setting Parameter Record", "-", "Exit"}));
    EXPECT_EQ(menus[1], (std::vector<std::string>{"Communication", "Panel"}));
    EXPECT_EQ(menus[2], (std::vector<std::string>{"Help", "About"}));
    // No shortcut keys, and no mnemonic letters either.
    for (const QAction* action : main_window_->menuBar()->findChildren<QAction*>()) {
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
        EXPECT_FALSE(action->text().contains(u'&')) << action->text().toStdString();
    }
}

TEST_F(MenuBarTest, EachEntryShowsItsWindowOnceAndBringsItForward) {
    action("Option.1").trigger();
    ASSERT_TRUE(table_setting_->isVisible());
    // The form's visible flag follows the view.
    EXPECT_TRUE(program_->table_setting().visible());
    EXPECT_FALSE(table_setting_->isModal());
    // Edited, then asked for again: the same window, not loaded anew.
    program_->table_setting().Combo_ID(0).set_text("12");
    action("Option.1").trigger();
    EXPECT_EQ(program_->table_setting().Combo_ID(0).text(), "12");

    action("Help.1").trigger();
    EXPECT_TRUE(about_->isVisible());
    EXPECT_FALSE(about_->isModal());
    // Counted among top-level widgets exactly once: the entry shows the one about window, not a
    // copy.
    EXPECT_EQ(QApplication::topLevelWidgets().count(about_.get()), 1);

    // The serial settings window, loaded unseen by the start's fall-back, is shown without a second load.
    program_->serial_setting().ensure_loaded();
    program_->serial_setting().Combo_Control_Baud().set_text("4800");
    action("Option.0").trigger();
    EXPECT_TRUE(program_->serial_setting().visible());
    EXPECT_EQ(program_->serial_setting().Combo_Control_Baud().text(), "4800");

    // "Help" itself does nothing, and the main window stays usable throughout.
    action("Help.0").trigger();
    EXPECT_TRUE(main_window_->isVisible());
    // Enabled as well as visible: none of the entries leaves the main window disabled behind
    // another window.
    EXPECT_TRUE(main_window_->isEnabled());
}

TEST_F(MenuBarTest, ExitClosesTheMainWindowAndEveryOtherWindowFirst) {
    action("Option.1").trigger();
    action("Help.1").trigger();
    // An edit still open in the table window when Exit comes.
    program_->table_setting().Combo_ID(4).set_text("9");

    action("File.6").trigger();

    EXPECT_FALSE(program_->brevid().loaded());
    EXPECT_FALSE(main_window_->isVisible());
    EXPECT_FALSE(table_setting_->isVisible());
    EXPECT_FALSE(about_->isVisible());
    // The table window's edit reaches program_->state.Slot_ID as the number 9, so closing it on
    // Exit takes its edits in.
    EXPECT_EQ(program_->state.Slot_ID[4], 9);
}

}  // namespace
}  // namespace corvane
