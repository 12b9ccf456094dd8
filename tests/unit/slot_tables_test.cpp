/*
 * Checks the helpers that turn the slot texts into numeric tables. Default_Setting fills in texts
 * left empty, slot_id_of_text reads one slot ID, and Setting_To_Table derives Slot_ID and Dp_Code
 * for all sixteen slots and switches the slot flags off.
 */
#include "link/slot_tables.h"
#include "platform/vb_error.h"
#include "support/test_names.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// The texts set before the call must come through unchanged, whatever they hold.
TEST(DefaultSetting, FillsOnlyEmptyTexts) {
    Module1 state;
    state.Comm_Set.Baud = "9600";
    state.Slot_Name_Text[3] = "   ";  // blanks are a text, not an empty one
    state.Slot_Text5[0] = "x";
    Default_Setting(state);

    EXPECT_EQ(state.Comm_Set.Port, "COM1");
    EXPECT_EQ(state.Comm_Set.Baud, "9600");
    EXPECT_EQ(state.Comm_Set.Stop, "2");
    EXPECT_EQ(state.Comm_Set.Data, "8");
    EXPECT_EQ(state.Comm_Set.Party, "None");
    for (int k = 0; k < kSlotCount; ++k) {
        EXPECT_EQ(state.Slot_ID_Text[k], "---");
        EXPECT_EQ(state.Slot_Name_Text[k], k == 3 ? "   " : "---");
        EXPECT_EQ(state.Slot_Text4[k], "0");
        EXPECT_EQ(state.Slot_Text5[k], k == 0 ? "x" : "0");
        EXPECT_EQ(state.Slot_Text6[k], "0");
        EXPECT_EQ(state.Dp_Code_Text[k], "48");
    }
}

struct IdCase {
    const char* text;
    int id;
};

class SlotIdOfText : public testing::TestWithParam<IdCase> {};

TEST_P(SlotIdOfText, FollowsTheIdTextRule) { EXPECT_EQ(slot_id_of_text(GetParam().text), GetParam().id); }

// An ID reads its leading number: reading stops at the first non-digit ("12abc" gives 12), a text
// with no digits gives 0, and a half rounds to even (12.5 gives 12, 13.5 gives 14).
INSTANTIATE_TEST_SUITE_P(Cases, SlotIdOfText,
                         testing::Values(IdCase{"---", 0}, IdCase{"  ---  ", 0}, IdCase{"001", 1},
                                         IdCase{"255", 255}, IdCase{"12.5", 12}, IdCase{"13.5", 14},
                                         IdCase{"abc", 0}, IdCase{"   ", 0}, IdCase{"007", 7},
                                         IdCase{"12abc", 12}, IdCase{"", 0}, IdCase{"-- -", 0}),
                         [](const auto& info) { return name_of_text(info.param.text); });

// Values outside 0 to 255, negatives and exponent forms included, raise a VbError numbered
// Overflow.
TEST(SlotIdOfText, OutsideAByteOverflows) {
    for (const char* text : {"256", "300", "-1", "1E10"}) {
        try {
            slot_id_of_text(text);
            ADD_FAILURE() << text;
        } catch (const VbError& error) {
            EXPECT_EQ(error.number(), err::Overflow) << text;
        }
    }
}

// Unlike Slot_ID, Dp_Code takes "-5" as -5; "abc" gives 0 and "049" gives 49. Every Record_On and
// Slot_Brush_On flag ends false.
TEST(SettingToTable, DerivesTablesAndSwitchesOff) {
    Module1 state;
    Default_Setting(state);
    state.Slot_ID_Text[2] = "012";
    state.Slot_ID_Text[15] = "255";
    state.Dp_Code_Text[1] = "abc";
    state.Dp_Code_Text[2] = "049";
    state.Dp_Code_Text[3] = "-5";
    state.Record_On.fill(true);
    state.Slot_Brush_On.fill(true);

    Setting_To_Table(state);

    EXPECT_EQ(state.Slot_ID[2], 12);
    EXPECT_EQ(state.Slot_ID[15], 255);
    EXPECT_EQ(state.Slot_ID[0], 0);
    EXPECT_EQ(state.Dp_Code[0], 48);
    EXPECT_EQ(state.Dp_Code[1], 0);
    EXPECT_EQ(state.Dp_Code[2], 49);
    EXPECT_EQ(state.Dp_Code[3], -5);
    for (int k = 0; k < kSlotCount; ++k) {
        EXPECT_FALSE(state.Record_On[k]);
        EXPECT_FALSE(state.Slot_Brush_On[k]);
    }
}

// Slot 1's ID and slot 4's code are out of range, so each becomes 0; Slot_ID[1] is set to 9 first
// to show the old value is not kept. Slots after them are still derived before the Overflow leaves
// the call.
TEST(SettingToTable, AnIdOutOfRangeLeavesThatSlotEmptyAndTheRestDerived) {
    Module1 state;
    Default_Setting(state);
    state.Slot_ID_Text[0] = "5";
    state.Slot_ID_Text[1] = "300";
    state.Slot_ID_Text[2] = "7";
    state.Slot_ID[1] = 9;
    state.Dp_Code_Text[4] = "99999999999";
    state.Dp_Code_Text[5] = "50";

    try {
        Setting_To_Table(state);
        ADD_FAILURE() << "the out-of-range text was not reported";
    } catch (const VbError& error) {
        EXPECT_EQ(error.number(), err::Overflow);
    }
    EXPECT_EQ(state.Slot_ID[0], 5);
    EXPECT_EQ(state.Slot_ID[1], 0);
    EXPECT_EQ(state.Slot_ID[2], 7);
    EXPECT_EQ(state.Dp_Code[4], 0);
    EXPECT_EQ(state.Dp_Code[5], 50);
}

}  // namespace
}  // namespace corvane
