#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

class Program;
struct ParameterEntry;

// The raw register value of a field's text: the number of the whole text
// (see number_of_whole_text; `separator` is the regional decimal separator
// the window shows decimals with) times `factor`, rounded half to even; a
// negative result stands for itself plus 65536 (-1 is 65535). No 16-bit
// check follows. A text that is not a number as a whole raises type
// mismatch (13); a product outside the signed 32-bit range raises
// overflow (6).
std::int32_t encoded_value(std::string_view text, double factor, std::string_view separator);

// The raw value of the parameter window's field of register `index`, as
// Get_Para_Value encodes it, scaled as for a single write or, with
// `write_all`, as for a write-all; nullopt for a register without a
// parameter field. Raises 13 and 6 as encoded_value does.
std::optional<std::int32_t> field_value(Program& program, int index, bool write_all);

// What the field of parameter `entry` sends, scaled as field_value scales
// it: a value that fits a register (0..65535), or else why it sends
// nothing, in the words the status bar uses after the caption:
// "\"2o.5\" is not a number", "the value does not fit a register",
// "no item is chosen".
struct SendableValue {
    std::optional<std::uint16_t> value;
    std::string why_not;
};
SendableValue sendable_value(Program& program, const ParameterEntry& entry, bool write_all);

// Encodes the parameter window's field of register Para_Index into
// Para_Value: a list gives its chosen position plus the list's first code,
// a text box its number times the register's factor (scaled: by the decimal
// point, of Dp_Code(Sel_Slot) for a single write and of the DP list's text
// during a write-all; tenths: 10; others: 1). A register outside 0..108
// leaves Para_Value as it is, and so does an error: 13 and 6 as
// encoded_value raises them.
void Get_Para_Value(Program& program);

}  // namespace corvane
