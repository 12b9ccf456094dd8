#include "parameters/value_encoding.h"

#include "console/program.h"
#include "panel/register_text.h"
#include "parameters/catalogue.h"
#include "parameters/fm_parameter.h"
#include "platform/number_text.h"
#include "platform/trim_blanks.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace corvane {
namespace {

constexpr int kDpRegister = 45;
constexpr int kIdRegister = 54;

int decimals_of_dp_code(std::int32_t code) {
    switch (code) {
    case 48: return 1;
    case 49: return 2;
    case 50: return 3;
    default: return 0;
    }
}

int decimals_of_dp_text(const std::string& text) {
    if (text == "000.0") return 1;
    if (text == "00.00") return 2;
    if (text == "0.000") return 3;
    return 0;
}

// The decimals a field shows its value with. A single write scales by the
// decimal point the last block read stored for the slot; a file by the one
// its own record put into the DP list, which the download sends before any
// scaled register.
int field_decimals(Program& program, const ParameterEntry& entry, ValueUse use) {
    switch (entry.block_display) {
    case DisplayKind::Scaled:
        if (use == ValueUse::File) return decimals_of_dp_text(program.parameter().Combo_Para(kDpRegister).text());
        return decimals_of_dp_code(slot_entry(program.state.Dp_Code, program.state.Sel_Slot));
    case DisplayKind::Tenths: return 1;
    default: return 0;
    }
}

RegisterRange shown_by(DisplayKind kind) {
    if (kind == DisplayKind::Unsigned) return {0, 0xFFFF};
    return {-0x8000, 0x7FFF};
}

std::optional<double> number_of_field(std::string_view text, const std::string& separator, ValueUse use) {
    if (use == ValueUse::Enter && separator != "." && text.find('.') != std::string_view::npos) return std::nullopt;
    return number_of_whole_text(text, separator);
}

// A value in register units as the field shows it. One too large for any
// text of digits (from "1e400") is named as it was typed.
std::string in_field_units(double units, int decimals, const std::string& separator, std::string_view typed) {
    if (std::fabs(units) < 9e18) return fixed_point_text(static_cast<std::int64_t>(units), decimals, separator);
    return std::string(trim_blanks(typed));
}

}  // namespace

RegisterRange register_range(const ParameterEntry& entry) {
    if (entry.reg == kIdRegister) return {1, 255};
    const RegisterRange block = shown_by(entry.block_display);
    const RegisterRange single = shown_by(entry.single_display);
    return {std::min(block.low, single.low), std::max(block.high, single.high)};
}

SendableValue sendable_value(Program& program, const ParameterEntry& entry, ValueUse use) {
    auto& window = program.parameter();
    if (entry.is_list()) {
        const auto& list = window.Combo_Para(entry.reg);
        // A list on a code it has no item for (A1FU's 7..12) shows no item either.
        if (list.text().empty()) return {std::nullopt, "no item is chosen"};
        return {static_cast<std::uint16_t>(list.ListIndex() + entry.list->first_code), {}};
    }

    const std::string& text = window.Text_Para(entry.reg).text();
    const std::string& separator = program.decimal_separator();
    const auto number = number_of_field(text, separator, use);
    if (!number) return {std::nullopt, "\"" + std::string(trim_blanks(text)) + "\" is not a number"};

    const int decimals = field_decimals(program, entry, use);
    constexpr double kFactors[] = {1, 10, 100, 1000};
    const double units = round_half_even(*number * kFactors[decimals]);
    const RegisterRange range = register_range(entry);
    if (!(units >= range.low && units <= range.high)) {
        return {std::nullopt, in_field_units(units, decimals, separator, text) + " is out of range " +
                                  fixed_point_text(range.low, decimals, separator) + " to " +
                                  fixed_point_text(range.high, decimals, separator)};
    }
    // Within the range the two's complement of a negative value is its register word.
    const auto value = static_cast<std::int32_t>(units);
    return {static_cast<std::uint16_t>(value < 0 ? value + 0x10000 : value), {}};
}

void Get_Para_Value(Program& program) {
    auto& state = program.state;
    const ParameterEntry* entry = find_parameter(state.Para_Index);
    if (!entry) return;
    const SendableValue sendable =
        sendable_value(program, *entry, state.Write_All != 0 ? ValueUse::File : ValueUse::Enter);
    if (sendable.value) state.Para_Value = *sendable.value;
}

}  // namespace corvane
