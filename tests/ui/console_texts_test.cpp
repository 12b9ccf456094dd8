// A text the console puts into a box shows from its start: one wider than
// its box must not lose its first digits and read as another number.
#include "console/fm_brevid.h"
#include "console/program.h"
#include "parameters/fm_parameter.h"
#include "parameters/views/parameter_view.h"
#include "settings/fm_serial_setting.h"
#include "settings/fm_table_setting.h"
#include "settings/views/serial_setting_view.h"
#include "settings/views/table_setting_view.h"
#include "support/fake_comm_port.h"
#include "support/scripted_serial_devices.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace corvane {
namespace {

// Register number of Ramp_T: it both names the box, Text_Para(4101), and picks its model through
// parameter().Text_Para.
constexpr int kRampTime = 4101;
// Slot used by the two Panel Settings cases and by the cursor test.
constexpr int kSlot = 2;

class ConsoleTexts : public testing::Test {
protected:
    // Members are built in declaration order, so the folder exists before the program and all
    // three views exist before this body shows their forms. The scripted serial devices go in
    // before any form is shown, and processEvents lets the windows lay out before a box is
    // grabbed.
    ConsoleTexts() {
        program_.serial_setting().set_port_devices(std::make_unique<ScriptedSerialDevices>());
        program_.brevid().Show();
        for (Form* form : std::initializer_list<Form*>{&parameter(), &table(), &serial()}) form->Show();
        QApplication::processEvents();
    }

    FM_Parameter& parameter() { return program_.parameter(); }
    FM_TableSetting& table() { return program_.table_setting(); }
    FM_SerialSetting& serial() { return program_.serial_setting(); }

    QLineEdit& ramp_time_box() {
        // findChild returns null when no box carries this object name, so the view must name the
        // Ramp_T box exactly so.
        return *parameter_view_.findChild<QLineEdit*>(QStringLiteral("Text_Para(%1)").arg(kRampTime));
    }

    TempProgramFolder folder_;
    Program program_{folder_.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual};
    ParameterView parameter_view_{program_.parameter()};
    TableSettingView table_view_{program_.table_setting()};
    SerialSettingView serial_view_{program_.serial_setting()};
};

TEST_F(ConsoleTexts, ATextWiderThanItsBoxShowsFromItsStart) {
    struct Case {
        const char* box_name;
        std::function<QLineEdit&()> box;
        std::function<void(const std::string&)> put;
        std::string text;
    };
    // Each case fills its box only through the model's set_text, as the program does, and reaches
    // the box through its view.
    const Case cases[] = {
        {"Ramp_T, a time polled from the controller", [&]() -> QLineEdit& { return ramp_time_box(); },
         [&](const std::string& text) { parameter().Text_Para(kRampTime).set_text(text); }, "77442:53"},
        {"a slot's name in Panel Settings", [&]() -> QLineEdit& { return table_view_.name(kSlot); },
         [&](const std::string& text) { table().Text_Name(kSlot).set_text(text); }, "Dryer 2 exhaust air outlet"},
        {"a slot's ID in Panel Settings", [&]() -> QLineEdit& { return *table_view_.combo(kSlot).lineEdit(); },
         [&](const std::string& text) { table().Combo_ID(kSlot).set_text(text); }, "117 (spare, dryer line 2)"},
        {"the port of the serial settings", [&]() -> QLineEdit& { return *serial_view_.combo(0).lineEdit(); },
         [&](const std::string& text) { serial().Combo_Control_Port().set_text(text); },
         "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box_name);
        c.put(c.text);
        QLineEdit& box = c.box();
        ASSERT_EQ(box.text().toStdString(), c.text);
        // The picture as the model's write left the box, before any key moves what it shows.
        const QImage shown = box.grab().toImage();
        // What the box shows once the user takes it to either end of the text.
        QTest::keyClick(&box, Qt::Key_End);
        const QImage end = box.grab().toImage();
        QTest::keyClick(&box, Qt::Key_Home);
        const QImage start = box.grab().toImage();
        // If Home and End give the same picture the whole text fits and the case could not catch a
        // hidden front, so it stops here.
        ASSERT_NE(start, end) << "the text fits its box";
        EXPECT_EQ(shown, start) << "the box hides the front of " << c.text;
    }
}

TEST_F(ConsoleTexts, ABoxTheUserIsInKeepsItsCursorWhereTypingGoesOn) {
    // Focus only lands once the window is active and events have run; the write below must find
    // the box already focused.
    table_view_.activateWindow();
    QLineEdit& name = table_view_.name(kSlot);
    name.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(name.hasFocus());

    table().Text_Name(kSlot).set_text("Dryer 2 exhaust air outlet");
    // The model's write into the focused box puts the cursor at the end, 26 characters here, so
    // the typed text appends.
    EXPECT_EQ(name.cursorPosition(), name.text().size());
    QTest::keyClicks(&name, " B");
    EXPECT_EQ(table().Text_Name(kSlot).text(), "Dryer 2 exhaust air outlet B");
}

}  // namespace
}  // namespace corvane
