#pragma once

#include "link/shared_state.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// Fills every empty settings text with its default; a text of blanks is not
// empty and keeps its value.
void Default_Setting(Module1& state);

// Derives Slot_ID and Dp_Code from their texts, each decimal point taken as
// that of the controller its slot is bound to, and switches every tile switch
// off. A text whose number does not fit (an ID outside 0..255, a code beyond
// 32 bits) leaves that slot empty (ID 0, code 0); the other slots are still
// derived, and the first such error is raised at the end for the caller's trap.
void Setting_To_Table(Module1& state);

// The ID text rule, shared with Panel Settings: trimmed "---" is 0, anything
// else its number rounded half to even, which must fit a byte (else overflow).
std::uint8_t slot_id_of_text(std::string_view id_text);

// What the parameter window says when its slot is bound to no controller
// (ID 0): nothing is ever sent to ID 0, which every controller would take
// as its own. `nothing_done` ends the text ("nothing was written").
std::string no_controller_text(int slot, std::string_view nothing_done);

}  // namespace corvane
