#pragma once

#include "link/shared_state.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

// The sixteen texts of record 2 or 3 share 96 bytes (128 less a 2-byte count each).
inline constexpr std::size_t kSlotTextBytes = 96;

// What Panel Settings' close keeps of what the user typed. A slot whose ID
// has no byte value, or whose text would push its record past 96 bytes,
// keeps the text (and bus ID) it had; `refusals` says why, one line each.
struct SlotBinding {
    Slot_Record id_texts;
    Slot_Record name_texts;
    std::array<std::uint8_t, kSlotCount> ids{};
    std::vector<std::string> refusals;
};

// Decides the binding from the typed texts against the current state, which
// it does not change. Earlier slots win when the texts do not all fit.
SlotBinding bind_slots(const Module1& state, const Slot_Record& typed_ids, const Slot_Record& typed_names);

}  // namespace corvane
