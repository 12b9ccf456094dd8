#include "settings/slot_binding.h"

#include "link/slot_tables.h"
#include "platform/vb_error.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace corvane {
namespace {

std::string meter(int slot) { return "Meter " + std::to_string(slot + 1); }

// Takes the typed texts into `kept` (which starts as the stored ones), the
// earlier slots first. A text goes in when the record as it will be saved can
// hold it: the slots before it as already decided, the slots after it at the
// shorter of their typed and stored texts, which is the least they can come
// to whatever is decided for them. So a later text that shrinks makes room
// for an earlier one, and what goes in never has to be taken back. A text no
// longer than the one it replaces always goes in. Returns the slots refused.
std::vector<int> take_what_fits(Slot_Record& kept, const Slot_Record& typed) {
    std::array<std::size_t, kSlotCount> least{};
    for (std::size_t i = 0; i < least.size(); ++i) least[i] = std::min(kept[i].size(), typed[i].size());
    // The decided slots at their size, the undecided ones at their least.
    std::size_t total = std::accumulate(least.begin(), least.end(), std::size_t{0});
    std::vector<int> refused;
    for (int k = 0; k < kSlotCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (typed[i] == kept[i]) continue;
        const std::size_t with_typed = total - least[i] + typed[i].size();
        if (with_typed <= kSlotTextBytes || typed[i].size() <= kept[i].size()) {
            kept[i] = typed[i];
            total = with_typed;
        } else {
            // Refused only when longer than the stored text, which is its least.
            refused.push_back(k);
        }
    }
    return refused;
}

}  // namespace

SlotBinding bind_slots(const Module1& state, const Slot_Record& typed_ids, const Slot_Record& typed_names) {
    SlotBinding binding{state.Slot_ID_Text, state.Slot_Name_Text, state.Slot_ID, {}};
    std::vector<std::pair<int, std::string>> refusals;

    // An ID without a byte value is refused first, so the size check below
    // weighs the text that slot keeps. A refused slot keeps its bus ID too,
    // whatever its old text reads as.
    Slot_Record ids_in_range = typed_ids;
    for (int k = 0; k < kSlotCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        try {
            binding.ids[i] = slot_id_of_text(typed_ids[i]);
        } catch (const VbError&) {
            binding.ids[i] = state.Slot_ID[i];
            ids_in_range[i] = state.Slot_ID_Text[i];
            refusals.emplace_back(k, meter(k) + ": ID " + typed_ids[i] + " is not 0 to 255");
        }
    }
    for (int k : take_what_fits(binding.id_texts, ids_in_range)) {
        const auto i = static_cast<std::size_t>(k);
        binding.ids[i] = state.Slot_ID[i];
        refusals.emplace_back(k, meter(k) + ": ID \"" + ids_in_range[i] +
                                   "\" does not fit, the 16 ID texts take at most 96 bytes");
    }
    for (int k : take_what_fits(binding.name_texts, typed_names))
        refusals.emplace_back(k, meter(k) + ": name \"" + typed_names[static_cast<std::size_t>(k)] +
                                   "\" does not fit, the 16 names take at most 96 bytes");

    // Told in the order of the meters, as the window shows them.
    std::stable_sort(refusals.begin(), refusals.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& refusal : refusals) binding.refusals.push_back(std::move(refusal.second));
    return binding;
}

}  // namespace corvane
