#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/settings_file.h"
#include "panel/faceplate.h"
#include "platform/record_file.h"
#include "platform/serial_comm_port.h"
#include "settings/fm_table_setting.h"
#include "support/core_application.h"
#include "support/simulated_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace corvane {
namespace {

// Two controllers on the line, IDs 1 and 5; only ID 1 is bound, to "Meter 1".
class PanelSettingsOnALine : public testing::Test {
protected:
    void SetUp() override {
        RecordFile settings(settings_path(line.folder()));
        settings.write(1, {"COM1", "19200", "2", "8", "None"});
        RecordTexts ids(16, "---");
        ids[0] = "001";
        settings.write(2, ids);
        program = std::make_unique<Program>(line.folder(), std::make_unique<SerialCommPort>(line.folder()),
                                            TimerClock::Manual);
        program->brevid().Show();
        program->brevid().Form_Resize({8400, 7300, 6900, 11520});
        ASSERT_TRUE(program->MSComm().PortOpen());
    }

    void tick_and_wait(std::size_t total) {
        program->brevid().Timer_Read.tick();
        line.controllers().wait_for_requests(total);
    }

    CoreApplication app;
    SimulatedLine line{{1, 5}};
    std::unique_ptr<Program> program;
};

TEST_F(PanelSettingsOnALine, ANewBindingIsPolledAtTheNextPollStepAndDrawsItsTile) {
    tick_and_wait(1);
    tick_and_wait(2);
    ASSERT_EQ(line.requests().back()[0], 1);

    // "Meter 1" let go, "Meter 3" bound to ID 5, while a poll of ID 1 is out.
    FM_TableSetting& panel_settings = program->table_setting();
    panel_settings.Show();
    panel_settings.Combo_ID(0).set_text("---");
    panel_settings.Combo_ID(2).set_text("005");
    panel_settings.Unload();

    // The tick that takes ID 1's answer already polls ID 5, and from then on
    // only ID 5 is polled.
    for (std::size_t n = 3; n <= 6; ++n) tick_and_wait(n);
    const auto requests = line.requests();
    for (std::size_t n = 2; n < requests.size(); ++n) EXPECT_EQ(requests[n][0], 5) << "request " << n;

    // Its answers draw Meter 3's faceplate: registers 0x1000.. hold 500, 501, 502, 503.
    const auto& ops = program->brevid().Pic_Control(2).ops();
    const auto paints = faceplate_paints({500, 501, 502, 503}, program->state.Dp_Code[2]);
    ASSERT_GE(ops.size(), paints.size());
    std::vector<TileOp> expected(paints.begin(), paints.end());
    EXPECT_EQ(std::vector<TileOp>(ops.end() - static_cast<std::ptrdiff_t>(paints.size()), ops.end()), expected);
}

}  // namespace
}  // namespace corvane
