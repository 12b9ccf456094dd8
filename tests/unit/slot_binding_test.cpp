/*
 * Checks which typed slot names bind_slots keeps in one record. The cases put the room at 96 text
 * bytes: fifteen "---" plus 51 letters fits, plus 52 does not. Every name counts as it will
 * finally be stored, so a later name typed shorter frees room for an earlier one, and of two names
 * that cannot both fit, the later one is refused.
 */
#include "settings/slot_binding.h"
#include "support/test_names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace corvane {
namespace {

// Names typed over sixteen stored "---" (48 bytes): which the record keeps.
struct FitCase {
    const char* what;
    std::vector<std::pair<int, std::string>> typed;  // slot, name; the others stay "---"
    // These slots are expected back at the stored "---", and each one is expected to add exactly
    // one entry to the refusals.
    std::vector<int> refused;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

class NameFit : public testing::TestWithParam<FitCase> {};

TEST_P(NameFit, RefusesOnlyWhatDoesNotFitTheFinalRecordEarlierSlotsFirst) {
    const FitCase& c = GetParam();
    Module1 state;
    state.Slot_ID_Text.fill("---");
    state.Slot_Name_Text.fill("---");
    Slot_Record typed_names = state.Slot_Name_Text;
    for (const auto& [slot, name] : c.typed) typed_names[static_cast<std::size_t>(slot)] = name;

    const SlotBinding binding = bind_slots(state, state.Slot_ID_Text, typed_names);

    Slot_Record expected = typed_names;
    // In "the earlier of two wins", 13 × 3 + 40 + 20 + 5 = 104 is over 96. Putting "---" back in
    // slot 5 gives 87, which fits.
    for (int slot : c.refused) expected[static_cast<std::size_t>(slot)] = "---";
    EXPECT_EQ(binding.name_texts, expected);
    EXPECT_EQ(binding.refusals.size(), c.refused.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameFit,
    testing::Values(
        FitCase{"a later name that shrinks makes room for an earlier one: 94", {{3, std::string(52, 'a')}, {9, ""}}, {}},
        FitCase{"exactly 96", {{3, std::string(51, 'a')}}, {}},
        FitCase{"exactly 96 once a later name shrinks", {{3, std::string(54, 'a')}, {9, ""}}, {}},
        FitCase{"97", {{3, std::string(52, 'a')}}, {3}},
        FitCase{"the earlier of two wins; a later one that still fits goes in",
                {{2, std::string(40, 'a')}, {5, std::string(20, 'b')}, {8, "abcde"}}, {5}},
        FitCase{"a shrink too small to make room: the earlier is refused, the shrink taken",
                {{0, std::string(60, 'a')}, {15, ""}}, {0}}),
    [](const auto& info) { return name_of_words(info.param.what); });

}  // namespace
}  // namespace corvane
