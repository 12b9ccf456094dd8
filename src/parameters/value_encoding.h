#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

class Program;

// The raw register value of a field's text: the number of the text times
// `factor`, rounded half to even; a negative result stands for itself plus
// 65536 (-1 is 65535). No 16-bit check follows: the request framer refuses
// what does not fit a register. A product outside the signed 32-bit range
// has no value and raises overflow (6).
std::int32_t encoded_value(std::string_view text, double factor);

// The raw value of the parameter window's field of register `index`, as
// Get_Para_Value encodes it, scaled as for a single write or, with
// `write_all`, as for a write-all; nullopt for a register without a
// parameter field. Raises overflow (6) as encoded_value does.
std::optional<std::int32_t> field_value(Program& program, int index, bool write_all);

// Encodes the parameter window's field of register Para_Index into
// Para_Value: a list gives its chosen position plus the list's first code,
// a text box its number times the register's factor (scaled: by the decimal
// point, of Dp_Code(Sel_Slot) for a single write and of the DP list's text
// during a write-all; tenths: 10; others: 1). A register outside 0..108
// leaves Para_Value as it is. Raises overflow (6) as encoded_value does.
void Get_Para_Value(Program& program);

}  // namespace corvane
