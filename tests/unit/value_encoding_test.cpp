#include "parameters/value_encoding.h"

#include "parameters/catalogue.h"
#include "platform/vb_error.h"
#include "support/fake_line_program.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace corvane {
namespace {

constexpr int kSlot = 5;
constexpr std::int32_t kBefore = 4242;

struct EncodingCase {
    const char* what;
    int reg;
    const char* text;          // a text box's text
    int list_index;            // a list's chosen position (-1 none)
    int write_all;             // 0 single write, 1 write-all
    std::int32_t dp_code;      // Dp_Code of the selected slot
    const char* dp_list_text;  // the item chosen in the DP list ("" none)
    std::optional<std::int32_t> value;  // nullopt: Para_Value stays as it was
};

constexpr const char* kNoDp = "";

const EncodingCase kCases[] = {
    // Scaled: a single write by the slot's decimal point...
    {"SV one decimal", 0, "25.5", -1, 0, 48, kNoDp, 255},
    {"SV two decimals", 0, "25.5", -1, 0, 49, kNoDp, 2550},
    {"SV three decimals", 0, "25.5", -1, 0, 50, kNoDp, 25500},
    {"SV no decimals rounds half to even up", 0, "25.5", -1, 0, 47, kNoDp, 26},
    {"SV no decimals rounds half to even down", 0, "24.5", -1, 0, 47, kNoDp, 24},
    {"SV negative wraps", 0, "-1.5", -1, 0, 48, kNoDp, 65521},
    {"a code outside 48..50 scales by 1", 0, "25.5", -1, 0, 51, "0.000", 26},
    // ... a write-all by the DP list's text, whatever the slot's code.
    {"SV during a write-all", 0, "1.25", -1, 1, 48, "00.00", 125},
    {"SP1 during a write-all, one decimal", 63, "1.25", -1, 1, 50, "000.0", 12},
    {"SV during a write-all, three decimals", 0, "1.25", -1, 1, 48, "0.000", 1250},
    {"write-all without a DP item", 0, "1.25", -1, 1, 50, kNoDp, 1},
    // Tenths.
    {"OUTL", 14, "12.34", -1, 0, 50, kNoDp, 123},
    {"OUTL minus a twentieth rounds to zero", 14, "-0.05", -1, 0, 47, kNoDp, 0},
    // Unsigned and signed encode alike.
    {"JP1 -1", 66, "-1", -1, 0, 47, kNoDp, 65535},
    {"JP1 65535", 66, "65535", -1, 0, 47, kNoDp, 65535},
    {"A1DT stops at the colon", 8, "00:00", -1, 0, 47, kNoDp, 0},
    {"RT1 beyond 16 bits is encoded as it is", 62, "70000", -1, 0, 47, kNoDp, 70000},
    {"ID not a number", 54, "abc", -1, 0, 47, kNoDp, 0},
    {"ID comma ends the number", 54, "1,5", -1, 0, 47, kNoDp, 1},
    {"ID hexadecimal", 54, "&H1F", -1, 0, 47, kNoDp, 31},
    {"ID blanks skipped", 54, " 1 2 ", -1, 0, 47, kNoDp, 12},
    {"empty text", 55, "", -1, 0, 47, kNoDp, 0},
    // Lists: position plus the list's first code.
    {"RUN HAND", 15, nullptr, 3, 0, 47, kNoDp, 20},
    {"SF3 Next", 75, nullptr, 10, 0, 47, kNoDp, 82},
    {"BAUD 19200", 53, nullptr, 3, 0, 47, kNoDp, 64},
    {"TYPE TC_J", 40, nullptr, 0, 0, 47, kNoDp, 26},
    {"A2MD LATH", 12, nullptr, 2, 1, 47, kNoDp, 15},
    {"RUN with no item gives the code before its range", 15, nullptr, -1, 0, 47, kNoDp, 16},
    {"A1FU with no item gives -1", 6, nullptr, -1, 0, 47, kNoDp, -1},
    // No register behind the field.
    {"monitor box", 4096, "12", -1, 0, 47, kNoDp, std::nullopt},
};

TEST(GetParaValue, EncodesEachKindOfField) {
    FakeLineProgram line;
    auto& state = line.state();
    auto& window = line.window();
    state.Sel_Slot = kSlot;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        state.Para_Index = static_cast<std::int16_t>(c.reg);
        state.Para_Value = kBefore;
        state.Write_All = static_cast<std::uint8_t>(c.write_all);
        state.Dp_Code[kSlot] = c.dp_code;
        auto& dp_list = window.Combo_Para(45);
        dp_list.set_ListIndex(-1);
        if (*c.dp_list_text) {
            ASSERT_TRUE(dp_list.choose(c.dp_list_text));
        }
        if (c.text) window.Text_Para(c.reg).set_text(c.text);
        else window.Combo_Para(c.reg).set_ListIndex(c.list_index);

        Get_Para_Value(*line.program);
        EXPECT_EQ(state.Para_Value, c.value.value_or(kBefore));
    }
}

TEST(GetParaValue, AProductBeyond32BitsRaisesOverflowAndKeepsTheValue) {
    FakeLineProgram line;
    auto& state = line.state();
    state.Sel_Slot = kSlot;
    state.Dp_Code[kSlot] = 50;
    const std::pair<int, const char*> cases[] = {{0, "1E10"}, {0, "2147484"}, {2, "-214748365"}, {54, "1E300"}};
    for (const auto& [reg, text] : cases) {
        state.Para_Index = static_cast<std::int16_t>(reg);
        state.Para_Value = kBefore;
        line.window().Text_Para(reg).set_text(text);
        try {
            Get_Para_Value(*line.program);
            ADD_FAILURE() << text << " encoded as " << state.Para_Value;
        } catch (const VbError& error) {
            EXPECT_EQ(error.number(), err::Overflow) << text;
        }
        EXPECT_EQ(state.Para_Value, kBefore) << text;
    }
    // The largest that fits still encodes: -2147483648 + 65536.
    state.Para_Index = 55;
    line.window().Text_Para(55).set_text("-2147483648");
    Get_Para_Value(*line.program);
    EXPECT_EQ(state.Para_Value, -2147483648 + 65536);
}

}  // namespace
}  // namespace corvane
