#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

class Program;
struct ParameterEntry;

// Where a field's value is bound for.
enum class ValueUse {
    // Typed and sent at Enter: scaled by the decimal point the last block
    // read stored for the slot. The number is read with the regional
    // separator alone: under a comma, "1.000" means one thousand to the one
    // who typed it, so a full stop makes the text no number.
    Enter,
    // A record of a parameter file (Open File's download, Save File's
    // check): scaled by the decimal point the DP list shows, the full stop
    // and the regional separator both standing for the decimal point.
    File,
};

// The register values a text box's field may send, in register units:
// those that its display (after a block read or after a read of its one
// register) shows back as the number typed. A signed display shows
// -32768..32767, an unsigned one 0..65535, a field shown both ways
// (JP1..JP8) takes both; the bus ID takes 1..255, the IDs the console polls.
struct RegisterRange {
    std::int32_t low;
    std::int32_t high;
};
RegisterRange register_range(const ParameterEntry& entry);

// What the field of parameter `entry` sends: a list its chosen position
// plus the list's first code; a text box the number of its whole text (see
// number_of_whole_text) times the field's decimal factor, rounded half to
// even, if that lies in register_range; a negative value goes out as
// itself plus 65536 (-1 is 65535). Otherwise why it sends nothing, in the
// words the status bar uses after the caption, the values in the field's
// own units: "\"2o.5\" is not a number", "4000.0 is out of range -3276.8
// to 3276.7", "no item is chosen".
struct SendableValue {
    std::optional<std::uint16_t> value;
    std::string why_not;
};
SendableValue sendable_value(Program& program, const ParameterEntry& entry, ValueUse use);

// Encodes the parameter window's field of register Para_Index into
// Para_Value as sendable_value does: for a single write while Write_All is
// 0, as a file's record otherwise. A register outside 0..108, or a field
// that sends nothing, leaves Para_Value as it is.
void Get_Para_Value(Program& program);

}  // namespace corvane
