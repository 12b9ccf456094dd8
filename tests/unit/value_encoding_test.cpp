#include "parameters/value_encoding.h"

#include "parameters/catalogue.h"
#include "parameters/parameter_display.h"
#include "platform/vb_error.h"
#include "support/fake_line_program.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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
    {"RT1 beyond 16 bits is encoded as it is", 62, "70000", -1, 0, 47, kNoDp, 70000},
    {"ID hexadecimal", 54, "&H1F", -1, 0, 47, kNoDp, 31},
    {"ID octal", 54, "&O17", -1, 0, 47, kNoDp, 15},
    {"ID blanks skipped", 54, " 1 2 ", -1, 0, 47, kNoDp, 12},
    {"CT with an exponent", 55, "1.5E2", -1, 0, 47, kNoDp, 150},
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

TEST(GetParaValue, ATextWithoutAValueRaisesAndKeepsTheValue) {
    FakeLineProgram line;
    auto& state = line.state();
    state.Sel_Slot = kSlot;
    state.Dp_Code[kSlot] = 50;
    const struct {
        int reg;
        const char* text;
        int error;
    } cases[] = {
        // A product beyond 32 bits.
        {0, "1E10", err::Overflow},
        {0, "2147484", err::Overflow},
        {2, "-214748365", err::Overflow},
        {54, "1E300", err::Overflow},
        // Not a number as a whole: no leading digits are taken for it.
        {0, "2o.5", err::TypeMismatch},
        {54, "", err::TypeMismatch},
        {54, "abc", err::TypeMismatch},
        {54, "1,5", err::TypeMismatch},
        {54, "12abc", err::TypeMismatch},
        {54, "&H", err::TypeMismatch},
        {8, "00:00", err::TypeMismatch},
    };
    for (const auto& c : cases) {
        state.Para_Index = static_cast<std::int16_t>(c.reg);
        state.Para_Value = kBefore;
        line.window().Text_Para(c.reg).set_text(c.text);
        try {
            Get_Para_Value(*line.program);
            ADD_FAILURE() << c.text << " encoded as " << state.Para_Value;
        } catch (const VbError& error) {
            EXPECT_EQ(error.number(), c.error) << c.text;
        }
        EXPECT_EQ(state.Para_Value, kBefore) << c.text;
    }
    // The largest that fits still encodes: -2147483648 + 65536.
    state.Para_Index = 55;
    line.window().Text_Para(55).set_text("-2147483648");
    Get_Para_Value(*line.program);
    EXPECT_EQ(state.Para_Value, -2147483648 + 65536);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// What Enter in a field sends: the raw value, or nothing (refused).
std::optional<std::int32_t> sent_by_enter(FakeLineProgram& line, const ParameterEntry& entry) {
    line.brevid().Timer_Write.set_Enabled(false);
    if (entry.is_list()) line.window().Combo_Para_KeyDown(entry.reg, 13, 0);
    else line.window().Text_Para_KeyDown(entry.reg, 13, 0);
    if (!line.brevid().Timer_Write.Enabled()) return std::nullopt;
    return line.state().write_job.value;
}

std::string shown(FakeLineProgram& line, const ParameterEntry& entry) {
    return entry.is_list() ? line.window().Combo_Para(entry.reg).text() : line.window().Text_Para(entry.reg).text();
}

// Whatever the window shows for a value it read from a controller, Enter
// takes and sends as that very value: by either read's display, at every
// decimal point, in a locale with either decimal separator.
TEST(ShownTexts, AreTakenAtEnterAndSendTheValueRead) {
    const std::uint16_t words[] = {0,     1,     5,     9,     10,    99,    100,   999,   1000,  1234,
                                   9999,  12345, 32767, 32768, 32769, 55536, 65436, 65526, 65534, 65535};
    for (const char* separator : {".", ","}) {
        FakeLineProgram line;
        line.program->set_decimal_separator(separator);
        line.click_menu(kSlot);
        auto& state = line.state();
        const std::uint8_t id = state.Slot_ID[kSlot];
        const auto expect_round_trip = [&](const ParameterEntry& entry, std::int32_t word, const char* read) {
            EXPECT_EQ(sent_by_enter(line, entry), word)
                << separator << " " << read << ": " << entry.caption << " shows \"" << shown(line, entry) << "\" for "
                << word << " at DP " << state.Dp_Code[kSlot] << " ; " << line.panel2();
        };

        for (std::int32_t dp = 47; dp <= 50; ++dp) {
            for (const std::uint16_t word : words) {
                // A block read of the word in every register, the DP register apart.
                std::vector<std::uint16_t> block(kParameterCount, word);
                block[45] = static_cast<std::uint16_t>(dp);
                state.Rx_Data = FakeLineProgram::block_reply(id, block);
                Show_All_Para(*line.program);
                for (const auto& entry : parameters())
                    if (!entry.is_list()) expect_round_trip(entry, word, "block read");

                // A read of one register.
                state.Dp_Code[kSlot] = dp;
                state.Rx_Data = with_rtu_crc({id, 3, 2, static_cast<std::uint8_t>(word >> 8),
                                              static_cast<std::uint8_t>(word & 0xFF)});
                for (const auto& entry : parameters()) {
                    if (entry.is_list()) continue;
                    Show_One_Para(*line.program, entry.reg);
                    expect_round_trip(entry, word, "one-register read");
                }
            }
        }
        for (const auto& entry : parameters()) {
            if (!entry.is_list()) continue;
            for (std::size_t item = 0; item < entry.list->items.size(); ++item) {
                const auto code = static_cast<std::int32_t>(entry.list->first_code + item);
                state.Rx_Data = with_rtu_crc({id, 3, 2, static_cast<std::uint8_t>(code >> 8),
                                              static_cast<std::uint8_t>(code & 0xFF)});
                Show_One_Para(*line.program, entry.reg);
                expect_round_trip(entry, code, "one-register read");
            }
        }
    }
}

}  // namespace
}  // namespace corvane
