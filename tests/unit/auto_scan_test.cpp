/*
 * Drives FM_SerialSetting's auto scan through its timer and a fake serial port, checking what goes
 * out on the line, what the scan list and progress show, and where the line is left. The
 * continuous scan probes IDs 1 to 255 with a one-register read at 19200, 9600, 4800 and 2400 baud.
 * The rewrite scan writes ID 255 at each rate and reads it back. A scan ends on the first whole
 * answer from the probed ID, on a lost line, or after its last step, and then hands the line back
 * to polling. Each test starts the form through SerialSettingTest and moves on only by ticks.
 */
#include "unit/serial_setting_fixture.h"

#include "support/blocked_file.h"
#include "support/rtu_check.h"

#include <ostream>
#include <string>
#include <vector>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes probe_of(int id) { return with_rtu_crc({static_cast<std::uint8_t>(id), 0x04, 0x10, 0x00, 0x00, 0x01}); }

class AutoScan : public SerialSettingTest {
protected:
    // Clears the port's call log after Start, so later checks see only what the scan itself does
    // to the port.
    void start_scan() {
        start();
        click(FM_SerialSetting::kStart);
        port->calls.clear();
    }
    void tick() { form().Timer1.tick(); }
    // Ticks until the scan has sent `count` more probes.
    void send_probes(std::size_t count) {
        // The loop also stops once Timer1 is off, so a scan that ends early cannot spin forever.
        const std::size_t target = port->sent.size() + count;
        while (port->sent.size() < target && form().Timer1.Enabled()) tick();
    }
    const std::string& cell(int row, int column) { return scan_list().cell(row, column); }
};

TEST_F(AutoScan, ContinuousProbesEveryIdAtFourRatesSwitchingBetweenBlocks) {
    start_scan();
    struct Tick {
        int interval;
        bool sent;
    };
    std::vector<Tick> ticks;
    // Records each tick's interval and whether it sent a probe, until the scan turns its own timer
    // off.
    while (form().Timer1.Enabled()) {
        const auto before = port->sent.size();
        tick();
        ticks.push_back({form().Timer1.Interval(), port->sent.size() > before});
    }

    // One tick switches to 19200 and probes; then one reply tick per probe,
    // and at each block's end a tick that only marks the switch.
    ASSERT_EQ(ticks.size(), 1u + 1020u + 3u);
    ASSERT_EQ(port->sent.size(), 1020u);
    // Probe n goes to ID n % 255 + 1, so n = 255 starts again at ID 1 for the 9600 block.
    for (std::size_t n = 0; n < port->sent.size(); ++n)
        ASSERT_EQ(port->sent[n], probe_of(static_cast<int>(n % 255) + 1)) << "probe " << n;
    EXPECT_EQ(ticks[0].interval, 50);
    EXPECT_FALSE(ticks[255].sent);    // the 255th reply: the switch is marked
    EXPECT_TRUE(ticks[256].sent);     // the switch to 9600 and the probe of ID 1
    EXPECT_EQ(ticks[256].interval, 100);
    // Each block starts 256 ticks after the one before, and the interval doubles as the rate
    // halves: 50, 100, 200, 400.
    EXPECT_EQ(ticks[512].interval, 200);
    EXPECT_EQ(ticks[768].interval, 400);
    // Each switch closes the port, sets the port and its settings, then reopens it; the fifth
    // switch restores the 19200 the line had before the scan.
    EXPECT_EQ(port->calls, (std::vector<std::string>{"Close", "CommPort=1", "Settings=19200,N,8,2", "Open", "Close",
                                                     "CommPort=1", "Settings=9600,N,8,2", "Open", "Close", "CommPort=1",
                                                     "Settings=4800,N,8,2", "Open", "Close", "CommPort=1",
                                                     "Settings=2400,N,8,2", "Open", "Close", "CommPort=1",
                                                     "Settings=19200,N,8,2", "Open"}));

    // The end: every cell "---", the last one selected, the line back to
    // polling at the rate it ran at before, and nothing saved.
    for (int column = 1; column <= 4; ++column)
        for (int row = 1; row <= 255; ++row) ASSERT_EQ(cell(row, column), "---") << row << "," << column;
    EXPECT_EQ(scan_list().selected_row(), 255);
    // 1019 is the zero-based index of the last of the 1020 probes.
    EXPECT_EQ(form().ProgressBar1().Value(), 1019);
    EXPECT_EQ(form().Label2().text(), "100 %");
    EXPECT_TRUE(enabled(FM_SerialSetting::kStart));
    EXPECT_FALSE(enabled(FM_SerialSetting::kStop));
    EXPECT_EQ(state().Read_Mode, Mode_Poll);
    EXPECT_TRUE(timer_read().Enabled());
    EXPECT_EQ(record1()[1], "19200");
    EXPECT_EQ(form().Combo_Control_Baud().text(), "19200");
    EXPECT_EQ(state().Comm_Set.Baud, "19200");
}

// One reply fed to the probe of ID 1, with the text its scan-list cell should then show; PrintTo
// makes failure output name the case.
struct ReplyCase {
    const char* name;
    Bytes reply;
    std::string cell;
    friend void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }
};

class AutoScanReply : public AutoScan, public testing::WithParamInterface<ReplyCase> {};

TEST_P(AutoScanReply, OnlyAnAnswerOfTheProbedIdEndsTheScan) {
    start_scan();
    tick();  // probe of ID 1 at 19200
    port->pending_input = GetParam().reply;
    tick();

    EXPECT_EQ(cell(1, 1), GetParam().cell);
    EXPECT_EQ(scan_list().selected_row(), 1);
    EXPECT_EQ(form().Label2().text(), "0 %");
    // A cell reading CRC Ok ! is the only case that ends the scan: its timer stops, polling
    // resumes and Start comes back. Otherwise the next tick probes ID 2, which makes two sends.
    const bool found = GetParam().cell == "CRC Ok !";
    EXPECT_EQ(form().Timer1.Enabled(), !found);
    EXPECT_EQ(timer_read().Enabled(), found);
    EXPECT_EQ(enabled(FM_SerialSetting::kStart), found);
    EXPECT_EQ(port->sent.size(), found ? 1u : 2u);
}

// The last lambda names each instantiated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Replies, AutoScanReply,
    testing::Values(ReplyCase{"Nothing", {}, "---"}, ReplyCase{"OneByte", {0x01}, "---"},
                    ReplyCase{"BadCrc", {0x01, 0x04, 0x02, 0x00, 0x65, 0x00, 0x00}, "CRC Error !"},
                    ReplyCase{"Good", with_rtu_crc({0x01, 0x04, 0x02, 0x00, 0x65}), "CRC Ok !"},
                    // A controller that refuses the read is there all the same.
                    ReplyCase{"Exception", with_rtu_crc({0x01, 0x84, 0x02}), "CRC Ok !"},
                    // Whole frames from elsewhere: a late answer to the probe
                    // before, another device's refusal.
                    ReplyCase{"AnotherIdsAnswer", with_rtu_crc({0x02, 0x04, 0x02, 0x00, 0xC9}), "---"},
                    ReplyCase{"AnotherIdsException", with_rtu_crc({0x09, 0x84, 0x02}), "---"},
                    ReplyCase{"CrcOfNothing", {0xFF, 0xFF}, "---"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoScan, AFindInALaterBlockShowsWhereAndLeavesTheLineAtThatRate) {
    start_scan();
    // 255 probes fill the 19200 block, and 7 more probe IDs 1 to 7 at 9600; the reply then answers
    // ID 7.
    send_probes(255 + 7);  // ID 7 at 9600 is the last probe sent
    port->pending_input = with_rtu_crc({0x07, 0x04, 0x02, 0x02, 0xBC});
    tick();

    EXPECT_EQ(cell(255, 1), "---");
    EXPECT_EQ(cell(6, 2), "---");
    EXPECT_EQ(cell(7, 2), "CRC Ok !");
    EXPECT_EQ(scan_list().selected_row(), 7);
    EXPECT_EQ(form().Label2().text(), "25 %");
    // 261 = 255 + 7 − 1, the zero-based index of the 262nd probe.
    EXPECT_EQ(form().ProgressBar1().Value(), 261);
    // After a find, the line stays at the rate the device answered at instead of going back to
    // 19200.
    EXPECT_EQ(state().Comm_Set.Baud, "9600");
    EXPECT_EQ(port->Settings(), "9600,N,8,2");
    EXPECT_FALSE(form().Timer1.Enabled());
    EXPECT_TRUE(timer_read().Enabled());
    // No slot is bound to what was found.
    EXPECT_EQ(state().Slot_ID, (std::array<std::uint8_t, kSlotCount>{}));
}

TEST_F(AutoScan, AFindTheSettingsFileCannotTakeSaysSoInTheWindowAndPollsAtItsRate) {
    start_scan();
    // Making the settings file unwritable after Start lets the scan run but makes its save of the
    // found settings fail; the test is skipped where the helper cannot do that.
    UnwritableFile unwritable(settings_path());
    if (!unwritable.active()) GTEST_SKIP() << unwritable.why_not();
    tick();
    port->pending_input = with_rtu_crc({0x01, 0x04, 0x02, 0x00, 0x65});
    tick();

    EXPECT_EQ(cell(1, 1), "CRC Ok !");
    EXPECT_EQ(form().Label_Line_Busy().text().rfind("The line settings were not saved : ", 0), 0u)
        << form().Label_Line_Busy().text();
    EXPECT_EQ(state().Comm_Set.Baud, "19200");
    EXPECT_TRUE(timer_read().Enabled());
}

struct LostLineCase {
    const char* name;
    bool refuse_reopening;  // else the device vanishes
    std::string panel2;
    std::string window_note;  // over the scan's progress row, where no poll writes over it
    RecordTexts record1;      // a port that did not open is saved so, with the rate before the scan
    friend void PrintTo(const LostLineCase& c, std::ostream* out) { *out << c.name; }
};

class AutoScanLosingTheLine : public AutoScan, public testing::WithParamInterface<LostLineCase> {};

TEST_P(AutoScanLosingTheLine, EndsTheScanAsAtItsEndAndSaysWhyInTheMainWindow) {
    start_scan();
    send_probes(255);
    tick();  // the 255th reply marks the switch to 9600
    // Either the reopen at the switch fails, or the switch and the probe of ID 1 go out and the
    // next read of the port fails; the final tick then sees the loss.
    if (GetParam().refuse_reopening) {
        port->refuse_open = true;
        tick();  // the switch fails; the probe is not sent
    } else {
        tick();
        port->input_error = VbError(err::CommReadError, "Error reading comm device");
    }
    tick();

    EXPECT_EQ(panel2(), GetParam().panel2);
    EXPECT_EQ(form().Label_Line_Busy().text(), GetParam().window_note);
    EXPECT_FALSE(form().Timer1.Enabled());
    EXPECT_TRUE(enabled(FM_SerialSetting::kStart));
    EXPECT_FALSE(enabled(FM_SerialSetting::kStop));
    EXPECT_EQ(state().Read_Mode, Mode_Poll);
    // Polling goes on where the port is open; a port saved as "CLOSE" stays closed and unpolled.
    EXPECT_EQ(timer_read().Enabled(), !GetParam().refuse_reopening);
    EXPECT_EQ(state().Comm_Set.Port, GetParam().refuse_reopening ? "CLOSE" : "COM1");
    // Both ways the saved rate is the one from before the scan, not the 9600 that was being tried.
    EXPECT_EQ(state().Comm_Set.Baud, "19200");
    EXPECT_EQ(record1(), GetParam().record1);
    // The 9600 column stays empty: no result for its probe was ever written there.
    EXPECT_EQ(cell(1, 2), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoScanLosingTheLine,
    testing::Values(LostLineCase{"ReopeningFails", true, "Auto Scan stopped ; Serial port is not open !",
                                 "Auto Scan stopped ; Serial port is not open !\nCOM1 did not open : no such device.",
                                 {"CLOSE", "19200", "2", "8", "None"}},
                    LostLineCase{"DeviceGone", false, "Auto Scan stopped ; Serial port error ! ;error number = 8020",
                                 "Auto Scan stopped ; Serial port error ! ;error number = 8020",
                                 {"COM1", "19200", "2", "8", "None"}}),
    [](const auto& info) { return std::string(info.param.name); });

class RewriteScan : public AutoScan {
protected:
    // Clears Continuous before setting Rewrite, then calls the click handler itself; after this
    // the scan list has the rewrite layout of four columns and four rows.
    void choose_rewrite() {
        form().Option1(FM_SerialSetting::kContinuous).set_Value(false);
        form().Option1(FM_SerialSetting::kRewrite).set_Value(true);
        form().Option1_Click(FM_SerialSetting::kRewrite);
    }
};

TEST_F(RewriteScan, BroadcastsId255AtEachRateAndReadsItBack) {
    start();
    choose_rewrite();
    ASSERT_EQ(scan_list().columns().size(), 4u);
    EXPECT_EQ(scan_list().columns()[1].header, "動作");
    EXPECT_EQ(scan_list().columns()[1].width_twips, 2500);
    EXPECT_EQ(scan_list().row_count(), 4);
    click(FM_SerialSetting::kStart);

    const std::vector<std::string> rates{"19200", "9600", "4800", "2400"};
    const std::vector<int> intervals{25, 50, 75, 100};
    const std::vector<std::string> labels{"0 %", "9 %", "18 %", "27 %", "36 %", "45 %",
                                          "54 %", "63 %", "72 %", "81 %", "90 %", "100 %"};
    // Three ticks per rate: a write of 255 to register 0x36 sent to ID 0, a read of that register
    // from ID 255, and a tick that finds no answer and marks ---. The row is s / 3 + 1, one row
    // per rate.
    for (int s = 0; s < 12; ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        const int row = s / 3 + 1;
        tick();
        switch (s % 3) {
        case 0:
            EXPECT_EQ(state().Comm_Set.Baud, rates[static_cast<std::size_t>(s / 3)]);
            EXPECT_EQ(form().Timer1.Interval(), intervals[static_cast<std::size_t>(s / 3)]);
            EXPECT_EQ(cell(row, 1), "以 Baud " + rates[static_cast<std::size_t>(s / 3)] + " 將控制器 ID 設為 255");
            EXPECT_EQ(port->sent.back(), with_rtu_crc({0x00, 0x06, 0x00, 0x36, 0x00, 0xFF}));
            break;
        case 1:
            EXPECT_EQ(cell(row, 2), "讀取 ID 為 255 的控制器");
            EXPECT_EQ(port->sent.back(), with_rtu_crc({0xFF, 0x03, 0x00, 0x36, 0x00, 0x01}));
            break;
        default: EXPECT_EQ(cell(row, 3), "---"); break;
        }
        EXPECT_EQ(form().ProgressBar1().Max(), 11);
        EXPECT_EQ(form().ProgressBar1().Value(), s);
        // The label cuts s × 100 / 11 down rather than rounding it: step 6 gives 54.5 and shows 54
        // %.
        EXPECT_EQ(form().Label2().text(), labels[static_cast<std::size_t>(s)]);
        // The scan stops its own timer only after the twelfth step.
        EXPECT_EQ(form().Timer1.Enabled(), s < 11);
    }
    EXPECT_TRUE(timer_read().Enabled());
    EXPECT_EQ(record1()[1], "19200");
}

TEST_F(RewriteScan, EndsAtTheFirstGoodReadBack) {
    start();
    choose_rewrite();
    click(FM_SerialSetting::kStart);
    // Five ticks reach the read-back at 9600: steps 3 and 4 are the write and the read at the
    // second rate.
    for (int s = 0; s < 5; ++s) tick();
    port->pending_input = with_rtu_crc({0xFF, 0x03, 0x02, 0x00, 0xFF});
    tick();
    EXPECT_EQ(cell(2, 3), "CRC Ok !");
    // The sixth tick is step 5, so 5 × 100 / 11 = 45.45 shows as 45 %; the find leaves the line at
    // 9600 and saves that rate.
    EXPECT_EQ(form().Label2().text(), "45 %");
    EXPECT_FALSE(form().Timer1.Enabled());
    EXPECT_EQ(state().Comm_Set.Baud, "9600");
    EXPECT_EQ(record1()[1], "9600");
}

}  // namespace
}  // namespace corvane
