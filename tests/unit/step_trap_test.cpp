/*
 * Checks how a VbError becomes the status panel's text and how a StepTrap runs steps. Each call to
 * the trap runs its step. A VbError thrown from a step goes to the trap's handler, and the next
 * call still runs.
 */
#include "platform/step_trap.h"
#include "platform/vb_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

TEST(ErrorText, KeyCodeAndReasonsAsTheStatusPanelShowsThem) {
    EXPECT_EQ(error_text("At FM_Tarsel_Load", VbError(err::FileNotFound, "File not found")),
              "At FM_Tarsel_Load ;Wrong code:53 ;Wrong reasons:File not found");
    EXPECT_EQ(error_text("Tranf_Read", overflow_error()), "Tranf_Read ;Wrong code:6 ;Wrong reasons:Overflow");
    // An empty place name still keeps the separator, so the text starts with a space before
    // ";Wrong code".
    EXPECT_EQ(error_text("", subscript_error()), " ;Wrong code:9 ;Wrong reasons:Subscript out of range");
}

TEST(StepTrap, ReportsAFailingStepAndGoesOnWithTheNext) {
    std::vector<std::string> reports;
    std::vector<int> steps_done;
    const StepTrap trap([&](const VbError& error) { reports.push_back(error_text("At Form_Load", error)); });

    trap([&] { steps_done.push_back(1); });
    trap([&] {
        throw VbError(err::FileNotFound, "File not found");
        steps_done.push_back(2);
    });
    trap([&] { steps_done.push_back(3); });
    trap([&] { throw overflow_error(); });
    trap([&] { steps_done.push_back(5); });

    // Step 2's push comes after its throw, so it never runs; only the steps that return normally
    // appear.
    EXPECT_EQ(steps_done, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "At Form_Load ;Wrong code:53 ;Wrong reasons:File not found",
                           "At Form_Load ;Wrong code:6 ;Wrong reasons:Overflow"}));
}

}  // namespace
}  // namespace corvane
