/*
 * Tests the Serial Setting window as a user meets it. The fixture builds a Program over a scratch
 * folder holding two adapter files linked as COM3 and COM12, gives the program's serial-setting
 * form a scripted device list naming them, and binds a SerialSettingView to that form. Each test
 * shows the form, sends key and mouse events straight to widgets, and checks both the widgets and
 * the form's models, so the view's input is seen to reach the form. Picks from a list, the arrow
 * keys or the wheel enable the form's buttons where plain typing does not. Closing the window
 * unloads the form, and the next show reloads the values in force.
 */
#include "console/fm_brevid.h"
#include "console/program.h"
#include "settings/fm_serial_setting.h"
#include "settings/views/serial_setting_view.h"
#include "support/fake_comm_port.h"
#include "support/scripted_serial_devices.h"
#include "support/temp_program_folder.h"
#include "ui/wheel_turn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <vector>

namespace corvane {
namespace {

class SerialSettingViewTest : public testing::Test {
protected:
    // Two adapters present, linked as COM3 and COM12.
    SerialSettingViewTest() {
        // One byte makes each adapter a real file, so it exists before link_port points a port
        // number at it.
        for (const char* name : {"adapter-a", "adapter-b"}) std::ofstream(folder_.path() / name).put('x');
        // The numbers 3 and 12 are what the port list later shows as COM3 and COM12.
        folder_.link_port(3, folder_.path() / "adapter-a");
        folder_.link_port(12, folder_.path() / "adapter-b");
        auto port = std::make_unique<FakeCommPort>();
        // The raw pointer is taken before the move, because from the next line on the Program owns
        // the port.
        port_ = port.get();
        program_ = std::make_unique<Program>(folder_.folder(), std::move(port), TimerClock::Manual);
        // The device list is set before the view is built; a test may still replace it before the
        // first show. Each description becomes a row's Name.
        form().set_port_devices(std::make_unique<ScriptedSerialDevices>(std::vector<SerialDevice>{
            {folder_.path() / "adapter-a", "USB-RS485 Cable", {}}, {folder_.path() / "adapter-b", "FT232R USB UART", {}}}));
        // The view exists before any Show, so the first test can find it hidden.
        view_ = std::make_unique<SerialSettingView>(form());
        program_->brevid().Show();
    }

    FM_SerialSetting& form() { return program_->serial_setting(); }
    SerialSettingView& view() { return *view_; }
    // Processing events after Show lets the window finish appearing and laying out before a test
    // checks it.
    void show() {
        form().Show();
        QApplication::processEvents();
    }
    // sendEvent delivers press and release at once to `target`, whatever has the keyboard. `text`
    // carries the typed character, and it stays empty for keys such as Return or Down.
    void key(QWidget& target, int key_code, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key_code, Qt::NoModifier, text);
        QApplication::sendEvent(&target, &press);
        QKeyEvent release(QEvent::KeyRelease, key_code, Qt::NoModifier, text);
        QApplication::sendEvent(&target, &release);
    }
    // The press holds the left button and the release leaves no button down, as in a real click.
    // The global position is derived from the widget-local point.
    void click(QWidget& target, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, target.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, target.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&target, &release);
    }

    TempProgramFolder folder_;
    FakeCommPort* port_ = nullptr;
    std::unique_ptr<Program> program_;
    std::unique_ptr<SerialSettingView> view_;
};

TEST_F(SerialSettingViewTest, AFixedWindowOfTheClientSizeWithEveryControlInsideItsFrame) {
    EXPECT_FALSE(view().isVisible());
    show();
    ASSERT_TRUE(view().isVisible());
    EXPECT_EQ(view().windowTitle(), "Serial Setting");
    // 10320 x 6330 twips at 96 dpi.
    EXPECT_EQ(view().size(), QSize(688, 422));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(view().minimumSize(), view().maximumSize());
    EXPECT_FALSE(view().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(view().windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(view().frame(1).title(), "Available ComPort");
    EXPECT_EQ(view().frame(3).title(), "Communication settings");
    EXPECT_EQ(view().frame(4).title(), "Auto Scan");
    EXPECT_EQ(view().frame(4).geometry(), QRect(273, 7, 407, 407));
    EXPECT_EQ(view().button(FM_SerialSetting::kStart).geometry(), QRect(224, 14, 85, 29));

    // Nothing is cut off: every control lies inside its parent, and every
    // caption fits its control.
    const auto children = view().findChildren<QWidget*>();
    // Only visible, non-window children are checked, and only those placed directly on the view or
    // on a group box; widgets nested deeper are skipped.
    for (const QWidget* child : children) {
        if (!child->isVisibleTo(&view()) || child->isWindow()) continue;
        const QWidget* parent = child->parentWidget();
        if (parent != &view() && !qobject_cast<const QGroupBox*>(parent)) continue;
        // The trace names a failing widget by class and object name.
        SCOPED_TRACE(child->metaObject()->className() + std::string(" ") + child->objectName().toStdString());
        EXPECT_TRUE(parent->rect().contains(child->geometry())) << child->geometry().x() << "," << child->geometry().y();
        if (const auto* label = qobject_cast<const QLabel*>(child)) {
            SCOPED_TRACE(label->text().toStdString());
            // A label narrower than its size hint would clip its caption, and one lower than a
            // line of its font would clip its letters.
            EXPECT_GE(label->width(), label->sizeHint().width());
            EXPECT_GE(label->height(), label->fontMetrics().height());
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_GE(button->width(), button->sizeHint().width());
        }
    }

    // Both report lists are checked: no column header may be narrower than its hint.
    for (const int index : {0, 1}) {
        const QHeaderView& header = *view().list(index).header();
        for (int column = 0; column < header.count(); ++column)
            EXPECT_GE(header.sectionSize(column), header.sectionSizeHint(column)) << index << " " << column;
    }

    // Pending paints are run first, so the grab shows the finished window.
    QApplication::processEvents();
    // The picture is saved beside the built application, whose path the build passes in as
    // CORVANE_APP_PATH.
    const auto shot = std::filesystem::path(CORVANE_APP_PATH).parent_path() / "serial_setting.png";
    EXPECT_TRUE(view().grab().save(QString::fromStdString(shot.string())));
}

TEST_F(SerialSettingViewTest, ThePortListShowsThePortsAndAClickTakesOneIntoThePortCombo) {
    show();
    ReportListView& list = view().list(FM_SerialSetting::kPortList);
    // Two rows, one for each scripted adapter.
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.headerItem()->text(0), "Name");
    EXPECT_EQ(list.headerItem()->text(1), "Number");
    EXPECT_EQ(list.columnWidth(0), 167);  // 2500 twips
    EXPECT_EQ(list.topLevelItem(0)->text(0), "USB-RS485 Cable");
    EXPECT_EQ(list.topLevelItem(0)->text(1), "COM3");
    EXPECT_EQ(list.topLevelItem(1)->text(1), "COM12");

    // The item's rectangle is in viewport coordinates, so the click goes to the viewport, where
    // the rows are drawn.
    click(*list.viewport(), list.visualItemRect(list.topLevelItem(1)).center());

    // The click reaches both the form's model and combo 0, and it counts as a pick: Close and
    // Cancel become enabled.
    EXPECT_EQ(form().models().port.text(), "COM12");
    EXPECT_EQ(view().combo(0).currentText(), "COM12");
    EXPECT_TRUE(view().button(FM_SerialSetting::kClose).isEnabled());
    EXPECT_TRUE(view().button(FM_SerialSetting::kCancel).isEnabled());
}

TEST_F(SerialSettingViewTest, ADescriptionHoldingComIsDrawnAsTheAdapterGivesIt) {
    // This replaces the fixture's two devices before the first show, so only adapter-a is listed,
    // under a description containing "COM".
    form().set_port_devices(std::make_unique<ScriptedSerialDevices>(
        std::vector<SerialDevice>{{folder_.path() / "adapter-a", "USB-COM485 Plus2", {}}}));
    show();
    ReportListView& list = view().list(FM_SerialSetting::kPortList);
    ASSERT_GE(list.topLevelItemCount(), 1);
    const QTreeWidgetItem& row = *list.topLevelItem(0);
    // The number still comes from the link, not from the description.
    EXPECT_EQ(row.text(1), "COM3");

    // Renders a text in the list's font onto a white strip as wide as the Name column. Equal
    // pictures mean the cell draws exactly the adapter's description.
    auto drawn = [&list](const QString& text) {
        QImage image(list.columnWidth(0), list.fontMetrics().height() + 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(list.font());
        painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
        return image;
    };
    EXPECT_EQ(drawn(row.text(0)), drawn(QStringLiteral("USB-COM485 Plus2")));
}

TEST_F(SerialSettingViewTest, TypingIntoAComboIsNoPickButTheListAndTheArrowKeysAre) {
    show();
    EditableComboView& baud = view().combo(1);
    // The combo starts at the rate in force, 19200.
    ASSERT_EQ(baud.currentText(), "19200");
    baud.setFocus();
    // Selecting everything first makes the typed digits replace the shown text instead of adding
    // to it.
    baud.lineEdit()->selectAll();
    // Each letter goes out with its Unicode value as the key code and with itself as the text.
    for (const QString letter : {"4", "8", "0", "0"}) key(baud, letter.front().unicode(), letter);
    key(baud, Qt::Key_Return);
    // Enter stores the typed 4800 in the form's model.
    EXPECT_EQ(form().models().baud.text(), "4800");
    // Typing runs no handler: the buttons stay as they were.
    EXPECT_FALSE(view().button(FM_SerialSetting::kClose).isEnabled());

    // "Down" picks the item after the one shown: a pick checks the combos.
    key(baud, Qt::Key_Down);
    // Down from 4800 lands on 9600, the next item in the list.
    EXPECT_EQ(form().models().baud.text(), "9600");
    EXPECT_EQ(baud.currentText(), "9600");
    EXPECT_TRUE(view().button(FM_SerialSetting::kClose).isEnabled());

    // A click in the open list is a pick, and so is the item already shown.
    EditableComboView& stop = view().combo(2);
    // The first click on row 0 picks a new value and the second picks the value already shown;
    // both must count as picks.
    for (const int row : {0, 0}) {
        form().Old_Stop.clear();  // a pick copies the stop bits in force back
        stop.showPopup();
        QAbstractItemView& items = *stop.view();
        // The click lands on the centre of the row in the open list's viewport.
        click(*items.viewport(), items.visualRect(items.model()->index(row, 0)).center());
        QApplication::processEvents();
        // A pick closes the list.
        EXPECT_FALSE(items.isVisible());
        EXPECT_EQ(form().models().stop.text(), "1");
        // "2" is the stop-bits value in force, which the pick copies back into Old_Stop.
        EXPECT_EQ(form().Old_Stop, "2");
    }
    form().Old_Stop.clear();
    stop.showPopup();
    stop.hidePopup();  // Escape: nothing picked
    QApplication::processEvents();
    // Old_Stop staying empty shows that no pick ran.
    EXPECT_EQ(form().Old_Stop, "");

    // A lower-case text that matches an item on Enter stays as typed.
    EditableComboView& port = view().combo(0);
    // The port combo must keep typed text as it stands.
    port.setFocus();
    port.lineEdit()->selectAll();
    for (const QString letter : {"c", "o", "m", "2"}) key(port, letter.front().unicode(), letter);
    key(port, Qt::Key_Return);
    QApplication::processEvents();
    // The typed lower-case "com2" is kept and not replaced by the casing of a matching item.
    EXPECT_EQ(form().models().port.text(), "com2");
    EXPECT_EQ(port.currentText(), "com2");
}

// Each case starts from the window as a user gets it: the baud combo shows
// the rate in force, 19200, and nothing was picked yet.
TEST_F(SerialSettingViewTest, TheArrowKeysTheWheelAndTheListStartFromTheItemShown) {
    // Each value names one way of moving the baud combo.
    enum class Input { Down, Up, WheelDown, WheelDownWithTheKeyboardElsewhere, ListOpenedAndClosed };
    struct Case {
        const char* how;
        std::function<void()> shown;
        Input input;
        const char* after;  // the text the combo then shows and holds
        // Whether Close ends up enabled, that is, whether the input counted as a pick.
        bool picks;
    };
    show();
    EditableComboView& baud = view().combo(1);
    // Opening the list must mark 19200, and closing it without a pick must leave the model
    // unchanged.
    baud.showPopup();
    EXPECT_EQ(baud.view()->currentIndex().data().toString(), "19200") << "the list marks the item shown";
    baud.hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(form().models().baud.text(), "19200");

    // Leaves 4800 typed without pressing Enter, so the arrow key or wheel starts from text that is
    // still only typed.
    const auto type_4800 = [&] {
        baud.lineEdit()->selectAll();
        for (const QString letter : {"4", "8", "0", "0"}) key(baud, letter.front().unicode(), letter);
    };
    // The program sets the model's text directly, with no keys involved.
    const auto set_2400 = [this] { form().models().baud.set_text("2400"); };
    // Not an item: the keys and the wheel start before the first one.
    const auto set_12345 = [this] { form().models().baud.set_text("12345"); };
    // From 19200, Down gives 38400 and Up gives 9600. From 12345, which is no item, Down lands on
    // the first item, 2400.
    const std::vector<Case> cases = {
        {"as loaded, Down", [] {}, Input::Down, "38400", true},
        {"as loaded, Up", [] {}, Input::Up, "9600", true},
        {"an item typed, Down", type_4800, Input::Down, "9600", true},
        {"an item set by the program, Down", set_2400, Input::Down, "4800", true},
        {"a text that is no item, Down", set_12345, Input::Down, "2400", true},
        {"an item typed, the wheel", type_4800, Input::WheelDown, "9600", true},
        {"an item set by the program, the wheel", set_2400, Input::WheelDown, "4800", true},
        {"a text that is no item, the wheel", set_12345, Input::WheelDown, "2400", true},
        {"as loaded, the wheel over it from another box", [] {}, Input::WheelDownWithTheKeyboardElsewhere,
         "19200", false},
        {"a text that is no item, the list opened and closed", set_12345, Input::ListOpenedAndClosed, "12345",
         false},
    };
    // Each case shows the window again; the close at the end of the previous case unloaded the
    // form, so the combo is back at 19200.
    for (const auto& [how, shown, input, after, picks] : cases) {
        SCOPED_TRACE(how);
        show();
        // Key events take effect only once the window has the keyboard.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view()));
        ASSERT_EQ(baud.currentText(), "19200");
        baud.setFocus();
        // This runs the case's setup: nothing, typing, or a text set by the program.
        shown();
        switch (input) {
        case Input::Down: key(baud, Qt::Key_Down); break;
        case Input::Up: key(baud, Qt::Key_Up); break;
        case Input::WheelDown: turn_wheel(baud, -1); break;
        case Input::WheelDownWithTheKeyboardElsewhere:
            // With focus moved to the stop-bits combo, turning the wheel over the baud combo must
            // change nothing.
            view().combo(2).setFocus();
            turn_wheel(baud, -1);
            break;
        case Input::ListOpenedAndClosed:
            baud.showPopup();
            // Escape goes to the open list itself, closing it without a pick.
            key(*baud.view(), Qt::Key_Escape);
            break;
        }
        QApplication::processEvents();
        EXPECT_EQ(form().models().baud.text(), after);
        EXPECT_EQ(baud.currentText().toStdString(), after);
        EXPECT_EQ(view().button(FM_SerialSetting::kClose).isEnabled(), picks) << "only a pick checks the combos";
        // Closing unloads; the next load shows the rate in force again.
        ASSERT_TRUE(view().close());
    }
}

TEST_F(SerialSettingViewTest, TheCloseBoxUnloadsAndShowingAgainBringsTheWindowBack) {
    show();
    EXPECT_TRUE(view().close());
    EXPECT_FALSE(form().loaded());
    EXPECT_FALSE(view().isVisible());
    show();
    EXPECT_TRUE(view().isVisible());
    EXPECT_TRUE(form().loaded());
}

TEST_F(SerialSettingViewTest, AScanRefusedShowsWhyInPlaceOfTheProgressRow) {
    show();
    ASSERT_TRUE(view().progress().isVisible());
    // A write-all holds the line.
    program_->state.Write_All = 1;
    // The read timer is stopped and the write timer started, so together with Write_All the line
    // counts as busy when Start is pressed.
    program_->brevid().Timer_Read.set_Enabled(false);
    program_->brevid().Timer_Write.set_Enabled(true);
    view().button(FM_SerialSetting::kStart).click();

    const QLabel& busy = view().line_busy();
    EXPECT_TRUE(busy.isVisible());
    EXPECT_EQ(busy.text().toStdString(), "Line busy : the parameter file is being sent, please wait until it ends");
    // If the label's height for its width is no more than its actual height, the wrapped message
    // fits.
    EXPECT_LE(busy.heightForWidth(busy.width()), busy.height());
    // The busy message takes the place of the progress bar and the percent label.
    EXPECT_FALSE(view().progress().isVisible());
    EXPECT_FALSE(view().percent().isVisible());
    QApplication::processEvents();
    const auto shot = std::filesystem::path(CORVANE_APP_PATH).parent_path() / "serial_setting_refused.png";
    EXPECT_TRUE(view().grab().save(QString::fromStdString(shot.string())));

    // The write ended; "Start" again starts the scan and the row is back.
    program_->brevid().Timer_Write.set_Enabled(false);
    // With the write timer stopped, the same button now starts the scan; the enabled Timer1 shows
    // that.
    view().button(FM_SerialSetting::kStart).click();
    EXPECT_TRUE(form().Timer1.Enabled());
    EXPECT_FALSE(busy.isVisible());
    EXPECT_TRUE(view().progress().isVisible());
}

}  // namespace
}  // namespace corvane
