/*
 * Checks that the parameter window's fields and the form's models stay in step: boxes and lists
 * show what the models hold, and what the user types or picks goes back into them. Each fixture
 * test calls open() first and reaches widgets by register number through text_field, list_field
 * and label, with press sending keys. It also checks which boxes are locked and their colours,
 * that keys in a field reach the view's key-down signals with Windows-style codes, and windows_key
 * on its own.
 */
#include "platform/views/windows_key_code.h"
#include "ui/parameter_window_fixture.h"

#include <string>
#include <tuple>
#include <vector>

namespace corvane {
namespace {

using ParameterFields_ = ParameterWindowTest;

// Expected colour of captions, group titles, list text and the text of ordinary boxes.
const QColor kCaptionColour(33, 132, 169);
// Text colour the locked-box cases expect for registers 4096 and 4107 to 4109.
const QColor kAlertColour(192, 0, 0);

TEST_F(ParameterFields_, TextBoxesFollowTheirModelsAndTypingGoesIntoTheModel) {
    open();
    QLineEdit* sv = text_field(0);
    // The box follows its model at once, with no event pass between.
    form().Text_Para(0).set_text("123.4");
    EXPECT_EQ(sv->text(), "123.4");
    // 65536 is shown as given: the box holds whatever text the model has.
    form().Text_Para(4124).set_text("65536");
    EXPECT_EQ(text_field(4124)->text(), "65536");

    sv->setFocus();
    // From the end, 5 makes 123.45 and two backspaces leave 123., each change reaching the model.
    sv->end(false);
    press(sv, Qt::Key_5, Qt::NoModifier, "5");
    press(sv, Qt::Key_Backspace);
    press(sv, Qt::Key_Backspace);
    EXPECT_EQ(form().Text_Para(0).text(), "123.");
    // The model's echo of the user's own edit leaves the cursor where it was.
    press(sv, Qt::Key_Home);
    press(sv, Qt::Key_Minus, Qt::NoModifier, "-");
    EXPECT_EQ(form().Text_Para(0).text(), "-123.");
    // Cursor 1 is right after the typed minus: the model's echo did not move it to the end.
    EXPECT_EQ(sv->cursorPosition(), 1);
}

TEST_F(ParameterFields_, ListsShowTheModelsPositionAndTheUsersChoiceGoesIntoTheModel) {
    open();
    struct Case {
        int reg;
        int index;
        int shown;  // -1: no item
        const char* text;
    };
    // shown is the list's own index: a model index the list has no item for, such as 9 on register
    // 6 or 12 on register 11, shows no item and an empty text.
    const Case cases[] = {
        {15, 3, 3, "HAND"},
        {15, 0, 0, "OFF"},
        {6, 6, 6, "A_BDLO"},
        {6, 9, -1, ""},   // A1FU code 9: a position the list has no item for
        {11, 12, -1, ""},
        {53, 3, 3, "19200"},
        {53, -1, -1, ""},  // none chosen, as before the first read
        {100, 10, 10, "Next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reg << " at " << c.index);
        form().Combo_Para(c.reg).set_ListIndex(c.index);
        EXPECT_EQ(list_field(c.reg)->currentIndex(), c.shown);
        EXPECT_EQ(list_field(c.reg)->currentText(), c.text);
        // No list is editable, so only its items can be chosen.
        EXPECT_FALSE(list_field(c.reg)->isEditable());
    }

    // The user steps down the RUN list: each item chosen goes into the model.
    QComboBox* run = list_field(15);
    // From -1 the first Down picks item 0 and the second item 1, whose text is AT1.
    form().Combo_Para(15).set_ListIndex(-1);
    press(run, Qt::Key_Down);
    EXPECT_EQ(form().Combo_Para(15).ListIndex(), 0);
    press(run, Qt::Key_Down);
    EXPECT_EQ(form().Combo_Para(15).ListIndex(), 1);
    EXPECT_EQ(form().Combo_Para(15).text(), "AT1");
}

TEST_F(ParameterFields_, MonitorBoxesAreLockedAndDrawnInTheirColours) {
    open();
    struct Case {
        int reg;
        bool locked;
        QColor text;
    };
    // Registers 0 and 54 are editable; every register here from 4096 up is locked.
    const Case cases[] = {
        {0, false, kCaptionColour},     {54, false, kCaptionColour},    {4096, true, kAlertColour},
        {4097, true, kCaptionColour},   {4107, true, kAlertColour},     {4108, true, kAlertColour},
        {4109, true, kAlertColour},     {4110, true, kCaptionColour},   {4125, true, kCaptionColour},
    };
    // Boxes and lists are drawn on the palette's button face, not the usual base colour.
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reg);
        QLineEdit* field = text_field(c.reg);
        EXPECT_EQ(field->isReadOnly(), c.locked);
        EXPECT_EQ(field->palette().color(QPalette::Text), c.text);
        EXPECT_EQ(field->palette().color(QPalette::Base), face);
        EXPECT_EQ(label(c.reg)->palette().color(QPalette::WindowText), kCaptionColour);
    }
    // A locked box keeps what the polls put there whatever the user types.
    form().Text_Para(4096).set_text("25.0");
    // The locked box drops the typed 7 and the model keeps 25.0.
    press(text_field(4096), Qt::Key_7, Qt::NoModifier, "7");
    EXPECT_EQ(form().Text_Para(4096).text(), "25.0");

    for (QComboBox* list : view().findChildren<QComboBox*>()) {
        EXPECT_EQ(list->palette().color(QPalette::ButtonText), kCaptionColour);
        EXPECT_EQ(list->palette().color(QPalette::Button), face);
    }
    for (QGroupBox* box : view().findChildren<QGroupBox*>())
        EXPECT_EQ(box->palette().color(QPalette::WindowText), kCaptionColour) << box->title().toStdString();
}

// Which handler a key reaches, for which register, with which code: what
// the form then does with it (only Enter writes) is the form's.
TEST_F(ParameterFields_, EveryKeyInAFieldReachesItsKeyDownHandlerWithWindowsCodes) {
    open();
    using Call = std::tuple<std::string, int, int, int>;  // handler, register, key code, shift
    std::vector<Call> calls;
    // Each signal is logged under the name of the handler it stands for, so a key reported as the
    // other kind of field fails the comparison.
    QObject::connect(&view(), &ParameterView::text_key_down,
                     [&](int reg, int code, int shift) { calls.emplace_back("Text_Para_KeyDown", reg, code, shift); });
    QObject::connect(&view(), &ParameterView::list_key_down,
                     [&](int reg, int code, int shift) { calls.emplace_back("Combo_Para_KeyDown", reg, code, shift); });

    struct Case {
        QWidget* field;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        Call expected;
    };
    // Shift adds 1, Control 2 and Alt 4, so all three give 7; the keypad flag adds nothing, so
    // Control with keypad Enter gives 2. A locked box still reports its keys.
    const Case cases[] = {
        {text_field(0), Qt::Key_Return, Qt::NoModifier, "\r", {"Text_Para_KeyDown", 0, 13, 0}},
        {text_field(0), Qt::Key_Return, Qt::ShiftModifier, "\r", {"Text_Para_KeyDown", 0, 13, 1}},
        {text_field(63), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, "\r", {"Text_Para_KeyDown", 63, 13, 2}},
        {text_field(108), Qt::Key_Return, Qt::AltModifier, "", {"Text_Para_KeyDown", 108, 13, 4}},
        {text_field(108), Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, "",
         {"Text_Para_KeyDown", 108, 13, 7}},
        {list_field(15), Qt::Key_Return, Qt::NoModifier, "\r", {"Combo_Para_KeyDown", 15, 13, 0}},
        {list_field(53), Qt::Key_Enter, Qt::KeypadModifier, "\r", {"Combo_Para_KeyDown", 53, 13, 0}},
        {text_field(4096), Qt::Key_Return, Qt::NoModifier, "\r", {"Text_Para_KeyDown", 4096, 13, 0}},
        // Other keys reach the handler with their own codes.
        {text_field(1), Qt::Key_A, Qt::NoModifier, "a", {"Text_Para_KeyDown", 1, 65, 0}},
        {text_field(1), Qt::Key_Tab, Qt::NoModifier, "\t", {"Text_Para_KeyDown", 1, 9, 0}},
        {list_field(16), Qt::Key_Down, Qt::NoModifier, "", {"Combo_Para_KeyDown", 16, 40, 0}},
        {text_field(54), Qt::Key_Escape, Qt::NoModifier, "", {"Text_Para_KeyDown", 54, 27, 0}},
    };
    for (const Case& c : cases) {
        calls.clear();
        press(c.field, c.key, c.modifiers, c.text);
        EXPECT_EQ(calls, std::vector<Call>{c.expected}) << c.field->objectName().toStdString() << " key " << c.key;
    }
}

TEST(WindowsKeyCode, QtKeysAsTheKeyDownHandlersNumberThem) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code, shift;
    };
    // Keypad keys get their own codes where the two keys differ (7 is 55, keypad 7 is 103; period
    // 190, keypad period 110), while keypad Home with Num Lock off gives Home's 36.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 13, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 13, 0},
        {Qt::Key_Return, Qt::ShiftModifier | Qt::AltModifier, 13, 5},
        {Qt::Key_A, Qt::ShiftModifier, 65, 1},  // a capital: the same key
        {Qt::Key_Z, Qt::NoModifier, 90, 0},
        {Qt::Key_7, Qt::NoModifier, 55, 0},
        {Qt::Key_7, Qt::KeypadModifier, 103, 0},
        {Qt::Key_Exclam, Qt::ShiftModifier, 49, 1},  // Shift+1 on a US layout
        {Qt::Key_Period, Qt::NoModifier, 190, 0},
        {Qt::Key_Period, Qt::KeypadModifier, 110, 0},
        {Qt::Key_Minus, Qt::KeypadModifier, 109, 0},
        {Qt::Key_Home, Qt::KeypadModifier, 36, 0},  // the keypad with Num Lock off
        {Qt::Key_Left, Qt::NoModifier, 37, 0},
        {Qt::Key_Down, Qt::ControlModifier, 40, 2},
        {Qt::Key_F5, Qt::NoModifier, 116, 0},
        {Qt::Key_Backtab, Qt::ShiftModifier, 9, 1},
        {Qt::Key_Shift, Qt::ShiftModifier, 16, 1},
        {Qt::Key_Delete, Qt::NoModifier, 46, 0},
        {Qt::Key_unknown, Qt::NoModifier, 0, 0},
    };
    for (const Case& c : cases) {
        // The code names the key, not the character: Backtab gives Tab's 9 with shift 1, and an
        // unknown key gives 0.
        const WindowsKey key = windows_key(c.key, c.modifiers);
        EXPECT_EQ(key.key_code, c.code) << std::hex << c.key;
        EXPECT_EQ(key.shift, c.shift) << std::hex << c.key;
    }
}

}  // namespace
}  // namespace corvane
