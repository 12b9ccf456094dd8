#include "parameters/value_encoding.h"

#include "parameters/catalogue.h"
#include "panel/register_text.h"
#include "parameters/parameter_display.h"
#include "platform/vb_error.h"
#include "support/fake_line_program.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    {"RT1 beyond 16 bits sends nothing", 62, "70000", -1, 0, 47, kNoDp, std::nullopt},
    {"SV below what one decimal shows sends nothing", 0, "-3276.9", -1, 0, 48, kNoDp, std::nullopt},
    {"SV at the file's two decimals, below what they show", 0, "-400", -1, 1, 47, "00.00", std::nullopt},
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
    {"RUN with no item sends nothing", 15, nullptr, -1, 0, 47, kNoDp, std::nullopt},
    {"A1FU with no item sends nothing", 6, nullptr, -1, 0, 47, kNoDp, std::nullopt},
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

TEST(GetParaValue, AFieldThatSendsNothingKeepsTheValue) {
    FakeLineProgram line;
    auto& state = line.state();
    state.Sel_Slot = kSlot;
    state.Dp_Code[kSlot] = 50;
    const std::pair<int, const char*> cases[] = {
        // Beyond what the field shows, within 32 bits and beyond.
        {0, "32.768"}, {0, "1E10"}, {0, "2147484"}, {2, "-214748365"}, {54, "1E300"}, {55, "-2147483648"},
        // Not a number as a whole: no leading digits are taken for it.
        {0, "2o.5"}, {54, ""}, {54, "abc"}, {54, "1,5"}, {54, "12abc"}, {54, "&H"}, {8, "00:00"},
    };
    for (const auto& [reg, text] : cases) {
        state.Para_Index = static_cast<std::int16_t>(reg);
        state.Para_Value = kBefore;
        line.window().Text_Para(reg).set_text(text);
        Get_Para_Value(*line.program);
        EXPECT_EQ(state.Para_Value, kBefore) << text;
    }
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

constexpr int kIdRegister = 54;

// A block read of `word` in every register but DP, which holds `dp`.
void block_read(FakeLineProgram& line, std::int32_t dp, std::uint16_t word) {
    std::vector<std::uint16_t> block(kParameterCount, word);
    block[45] = static_cast<std::uint16_t>(dp);
    line.state().Rx_Data = FakeLineProgram::block_reply(line.state().Slot_ID[kSlot], block);
    Show_All_Para(*line.program);
}

// A read of register `reg` alone, answered with `word`.
void one_read(FakeLineProgram& line, int reg, std::uint16_t word) {
    line.state().Rx_Data = with_rtu_crc({line.state().Slot_ID[kSlot], 3, 2, static_cast<std::uint8_t>(word >> 8),
                                         static_cast<std::uint8_t>(word & 0xFF)});
    Show_One_Para(*line.program, reg);
}

// Whatever the window shows for a value it read from a controller, Enter
// takes and sends as that very value: by either read's display, at every
// decimal point, in a locale with either decimal separator. The bus ID
// field alone shows words it does not send: those that are no ID to poll.
TEST(ShownTexts, AreTakenAtEnterAndSendTheValueRead) {
    const std::uint16_t words[] = {0,     1,     5,     9,     10,    99,    100,   255,   256,   999,   1000, 1234,
                                   9999,  12345, 32767, 32768, 32769, 55536, 65436, 65526, 65534, 65535};
    for (const char* separator : {".", ","}) {
        FakeLineProgram line;
        line.program->set_decimal_separator(separator);
        line.click_menu(kSlot);
        auto& state = line.state();
        const auto expect_round_trip = [&](const ParameterEntry& entry, std::int32_t word, const char* read) {
            const bool taken = entry.reg != kIdRegister || (word >= 1 && word <= 255);
            EXPECT_EQ(sent_by_enter(line, entry), taken ? std::optional<std::int32_t>(word) : std::nullopt)
                << separator << " " << read << ": " << entry.caption << " shows \"" << shown(line, entry) << "\" for "
                << word << " at DP " << state.Dp_Code[kSlot] << " ; " << line.panel2();
        };

        for (std::int32_t dp = 47; dp <= 50; ++dp) {
            for (const std::uint16_t word : words) {
                block_read(line, dp, word);
                for (const auto& entry : parameters())
                    if (!entry.is_list()) expect_round_trip(entry, word, "block read");

                state.Dp_Code[kSlot] = dp;
                for (const auto& entry : parameters()) {
                    if (entry.is_list()) continue;
                    one_read(line, entry.reg, word);
                    expect_round_trip(entry, word, "one-register read");
                }
            }
        }
        for (const auto& entry : parameters()) {
            if (!entry.is_list()) continue;
            for (std::size_t item = 0; item < entry.list->items.size(); ++item) {
                const auto code = static_cast<std::int32_t>(entry.list->first_code + item);
                one_read(line, entry.reg, static_cast<std::uint16_t>(code));
                expect_round_trip(entry, code, "one-register read");
            }
        }
    }
}

// The numbers a display shows: an unsigned one 0..65535, the others
// -32768..32767 (in register units); the bus ID field 1..255 of them.
struct Range {
    std::int32_t low;
    std::int32_t high;
};
Range shown_by(const ParameterEntry& entry, DisplayKind display) {
    if (entry.reg == kIdRegister) return {1, 255};
    if (display == DisplayKind::Unsigned) return {0, 65535};
    return {-32768, 32767};
}

int decimals_of(const ParameterEntry& entry, std::int32_t dp) {
    if (entry.block_display == DisplayKind::Scaled) return dp - 47;
    return entry.block_display == DisplayKind::Tenths ? 1 : 0;
}

// Each field takes the edges of what its displays show, typed as they show
// them, sends them and reads them back equal; one step beyond its range
// (the union of its two displays') is refused, in the field's own units.
TEST(ShownTexts, TheEdgesOfEachFieldAreTakenAndOneStepBeyondIsRefused) {
    for (const char* separator : {".", ","}) {
        FakeLineProgram line;
        line.program->set_decimal_separator(separator);
        line.click_menu(kSlot);
        for (std::int32_t dp = 47; dp <= 50; ++dp) {
            for (const auto& entry : parameters()) {
                if (entry.is_list()) continue;
                SCOPED_TRACE(std::string(entry.caption) + " at DP " + std::to_string(dp) + " under \"" + separator +
                             "\"");
                const int decimals = decimals_of(entry, dp);
                const auto text_of = [&](std::int64_t units) { return fixed_point_text(units, decimals, separator); };
                const auto type = [&](const std::string& text) {
                    block_read(line, dp, 0);  // the decimal point, and a field showing something else
                    line.window().Text_Para(entry.reg).set_text(text);
                    return sent_by_enter(line, entry);
                };

                const Range block = shown_by(entry, entry.block_display);
                const Range single = shown_by(entry, entry.single_display);
                const struct {
                    const char* read;
                    Range range;
                } reads[] = {{"block read", block}, {"one-register read", single}};
                for (const auto& [read, range] : reads) {
                    for (const std::int32_t edge : {range.low, range.high}) {
                        const std::string text = text_of(edge);
                        const auto word = static_cast<std::uint16_t>(edge & 0xFFFF);
                        EXPECT_EQ(type(text), word) << text << " ; " << line.panel2();
                        if (std::string(read) == "block read") block_read(line, dp, word);
                        else one_read(line, entry.reg, word);
                        EXPECT_EQ(shown(line, entry), text) << read << " of " << word;
                    }
                }

                const Range whole{std::min(block.low, single.low), std::max(block.high, single.high)};
                for (const std::int32_t beyond : {whole.low - 1, whole.high + 1}) {
                    EXPECT_EQ(type(text_of(beyond)), std::nullopt);
                    EXPECT_EQ(line.panel2(), std::string(entry.caption) + " : " + text_of(beyond) +
                                                 " is out of range " + text_of(whole.low) + " to " +
                                                 text_of(whole.high) + " , nothing was written");
                }
            }
        }
    }
}

}  // namespace
}  // namespace corvane
