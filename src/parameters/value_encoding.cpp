#include "parameters/value_encoding.h"

#include "console/program.h"
#include "parameters/catalogue.h"
#include "parameters/fm_parameter.h"
#include "platform/number_text.h"
#include "platform/trim_blanks.h"
#include "platform/vb_error.h"

#include <string>

namespace corvane {
namespace {

constexpr int kDpRegister = 45;

double factor_of_dp_code(std::int32_t code) {
    switch (code) {
    case 48: return 10;
    case 49: return 100;
    case 50: return 1000;
    default: return 1;
    }
}

double factor_of_dp_text(const std::string& text) {
    if (text == "000.0") return 10;
    if (text == "00.00") return 100;
    if (text == "0.000") return 1000;
    return 1;
}

// A single write scales by the decimal point the last block read stored for
// the slot; a write-all by the one its own file put into the DP list, which
// it sends before any scaled register.
double decimal_factor(Program& program, bool write_all) {
    if (!write_all) return factor_of_dp_code(slot_entry(program.state.Dp_Code, program.state.Sel_Slot));
    return factor_of_dp_text(program.parameter().Combo_Para(kDpRegister).text());
}

}  // namespace

std::int32_t encoded_value(std::string_view text, double factor, std::string_view separator) {
    const auto number = number_of_whole_text(text, separator);
    if (!number) throw type_mismatch_error();
    std::int32_t value = to_int32(*number * factor);
    if (value < 0) value += 65536;
    return value;
}

std::optional<std::int32_t> field_value(Program& program, int index, bool write_all) {
    const ParameterEntry* entry = find_parameter(index);
    if (!entry) return std::nullopt;
    auto& window = program.parameter();
    if (entry->is_list()) return window.Combo_Para(entry->reg).ListIndex() + entry->list->first_code;
    double factor = 1;
    if (entry->block_display == DisplayKind::Scaled) factor = decimal_factor(program, write_all);
    else if (entry->block_display == DisplayKind::Tenths) factor = 10;
    return encoded_value(window.Text_Para(entry->reg).text(), factor, program.decimal_separator());
}

SendableValue sendable_value(Program& program, const ParameterEntry& entry, bool write_all) {
    auto& window = program.parameter();
    // A list on a code it has no item for (A1FU's 7..12) shows no item either.
    if (entry.is_list() && window.Combo_Para(entry.reg).text().empty()) return {std::nullopt, "no item is chosen"};
    const std::string no_fit = "the value does not fit a register";
    std::int32_t value = 0;
    try {
        value = *field_value(program, entry.reg, write_all);
    } catch (const VbError& error) {
        if (error.number() == err::Overflow) return {std::nullopt, no_fit};
        if (error.number() != err::TypeMismatch) throw;
        const std::string typed(trim_blanks(window.Text_Para(entry.reg).text()));
        return {std::nullopt, "\"" + typed + "\" is not a number"};
    }
    if (value < 0 || value > 0xFFFF) return {std::nullopt, no_fit};
    return {static_cast<std::uint16_t>(value), {}};
}

void Get_Para_Value(Program& program) {
    auto& state = program.state;
    if (const auto value = field_value(program, state.Para_Index, state.Write_All != 0)) state.Para_Value = *value;
}

}  // namespace corvane
