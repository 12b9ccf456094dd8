// The parameter window's widgets driving the form's own handlers: what a key
// press or a click in the real window sets going.
#include "console/fm_brevid.h"
#include "ui/parameter_window_fixture.h"

#include <QPushButton>

namespace corvane {
namespace {

// Every test starts with slot 2 bound to ID 17 and the window open. The read timer is switched on
// by hand, so that a test can see a write switch it off.
class ParameterWindowInput : public ParameterWindowTest {
protected:
    void SetUp() override {
        program_.state.Slot_ID[2] = 17;
        // The same ID as the binding, so the opening finds the code it expects for this slot.
        program_.state.dp_code_read_from[2] = 17;  // as saved with the binding
        program_.state.Sel_Slot = 2;
        open();
        // The opening asked for all parameters; the read engine is not run here.
        ASSERT_EQ(program_.state.Read_Mode, Mode_Ask_All);
        brevid().Timer_Read.set_Enabled(true);
    }
    FM_Brevid& brevid() { return program_.brevid(); }
    // A write in progress shows as the write timer being on.
    bool writing() { return brevid().Timer_Write.Enabled(); }
};

TEST_F(ParameterWindowInput, EnterWithAnyModifierWritesTheFieldOtherKeysDoNot) {
    struct Case {
        QWidget* field;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int reg;  // -1: nothing is written
    };
    // Gives RUN a selected item; with no item, Enter in the list sends nothing.
    form().Combo_Para(15).set_ListIndex(3);  // RUN "HAND"
    const Case cases[] = {
        {text_field(0), Qt::Key_Return, Qt::NoModifier, "\r", 0},
        {text_field(0), Qt::Key_Return, Qt::ShiftModifier, "\r", 0},
        {text_field(63), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, "\r", 63},
        {list_field(15), Qt::Key_Return, Qt::NoModifier, "\r", 15},
        {text_field(1), Qt::Key_Tab, Qt::NoModifier, "\t", -1},
        {text_field(1), Qt::Key_A, Qt::NoModifier, "a", -1},
        {list_field(16), Qt::Key_Down, Qt::NoModifier, "", -1},
        {text_field(54), Qt::Key_Left, Qt::NoModifier, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        // Reset before each case, so every check reflects only this press: the timers back to idle
        // reading and no register picked.
        brevid().Timer_Write.set_Enabled(false);
        brevid().Timer_Read.set_Enabled(true);
        program_.state.Para_Index = -1;
        press(c.field, c.key, c.modifiers, c.text);
        if (c.reg < 0) {
            EXPECT_FALSE(writing());
            EXPECT_TRUE(brevid().Timer_Read.Enabled());
            EXPECT_EQ(program_.state.Para_Index, -1);
            continue;
        }
        EXPECT_TRUE(writing());
        EXPECT_FALSE(brevid().Timer_Read.Enabled());
        EXPECT_EQ(program_.state.Para_Index, c.reg);
        // Write_All 0 means a single-register write, not a write of all parameters.
        EXPECT_EQ(program_.state.Write_All, 0);
        EXPECT_TRUE(program_.state.Write_Request);
    }
    // SV's field holds its design text "0.0": raw 0.
    press(text_field(0), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(program_.state.Para_Value, 0);
    // RUN's "HAND" is code 20 (once SV's write is out of the way).
    brevid().Timer_Write.set_Enabled(false);
    press(list_field(15), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(program_.state.Para_Value, 20);
}

TEST_F(ParameterWindowInput, TypedTextIsWhatEnterEncodes) {
    QLineEdit* sv = text_field(0);
    sv->selectAll();
    press(sv, Qt::Key_2, Qt::NoModifier, "2");
    press(sv, Qt::Key_5, Qt::NoModifier, "5");
    press(sv, Qt::Key_Period, Qt::NoModifier, ".");
    press(sv, Qt::Key_5, Qt::NoModifier, "5");
    EXPECT_EQ(form().Text_Para(0).text(), "25.5");
    // With this code for slot 2, the text "25.5" encodes to raw 255: the point is dropped and the
    // digits are kept.
    program_.state.Dp_Code[2] = 48;
    press(sv, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(program_.state.Para_Value, 255);
}

TEST_F(ParameterWindowInput, EnterInAListWithNoItemOrAMonitorBoxSendsNothingAndSaysWhy) {
    press(list_field(15), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_FALSE(writing());
    // rfind with position 0 only matches at the start, so this checks that panel 2 begins with
    // "RUN".
    EXPECT_EQ(form().StatusBar1.panel(2).rfind("RUN", 0), 0u) << form().StatusBar1.panel(2);

    // A monitor box takes Enter too; the write engine refuses register 4096 itself.
    press(text_field(4096), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_TRUE(writing());
    EXPECT_EQ(program_.state.Para_Index, 4096);
}

TEST_F(ParameterWindowInput, ReadAllButtonAsksTheReadEngineForEveryParameter) {
    program_.state.Read_Mode = Mode_Poll;
    brevid().Timer_Read.set_Enabled(false);
    child<QPushButton>("Command_None(0)")->click();
    EXPECT_EQ(program_.state.Read_Mode, Mode_Ask_All);
    EXPECT_TRUE(brevid().Timer_Read.Enabled());
}

TEST_F(ParameterWindowInput, OpeningShowsDesignTextsNoItemsAndTheSlotInPanelOne) {
    // Slot numbers are shown from 1: Sel_Slot 2 is shown as "No.3", next to the ID 17 set in
    // SetUp.
    EXPECT_EQ(form().StatusBar1.panel(1), "No.3 Slot ; ID = 17");
    EXPECT_EQ(text_field(0)->text(), "0.0");
    EXPECT_EQ(text_field(57)->text(), "00000");
    // An index of -1 means the combo box has no current item.
    EXPECT_EQ(list_field(15)->currentIndex(), -1);
    EXPECT_EQ(text_field(4124)->text(), "65536");
}

}  // namespace
}  // namespace corvane
