#include "settings/auto_scan.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/line_owner.h"
#include "link/modbus_frame.h"
#include "link/serial_link.h"
#include "link/settings_file.h"
#include "platform/vb_error.h"
#include "settings/fm_serial_setting.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace corvane {
namespace {

constexpr int kIdsPerBlock = 255;
constexpr int kLastContinuousStep = 4 * kIdsPerBlock - 1;  // 1019
constexpr int kStepsPerRewriteBlock = 3;
constexpr int kLastRewriteStep = 4 * kStepsPerRewriteBlock - 1;  // 11
constexpr std::int16_t kProbeRegister = 4096;
constexpr std::int16_t kIdRegister = 54;
constexpr std::uint8_t kBroadcast = 0;
constexpr std::uint8_t kRewrittenId = 255;

struct BaudBlock {
    const char* baud;
    int interval_ms;  // the reply wait of one probe at that rate
    const char* column;
};

// "Continuous" probes from the fastest rate down.
constexpr std::array<BaudBlock, 4> kContinuousBlocks{{
    {"19200", 50, "Baud 19.2K"},
    {"9600", 100, "Baud 9.6K"},
    {"4800", 200, "Baud 4.8K"},
    {"2400", 400, "Baud 2.4K"},
}};
constexpr std::array<int, 4> kRewriteIntervals{25, 50, 75, 100};

constexpr const char* kCrcOk = "CRC Ok !";

// A controller is there when the probed ID answers, even with a refusal.
// A whole frame from elsewhere (another ID, a late reply to the probe
// before) says nothing about the ID probed: no reply from it.
const char* result_text(Answer answer) {
    switch (answer) {
    case Answer::Taken:
    case Answer::Exception: return kCrcOk;
    case Answer::CrcError: return "CRC Error !";
    case Answer::NoReply:
    case Answer::Stray: return "---";
    }
    return "---";
}

// One tick, told as its list of steps. The scan has one failure of its
// own: a line that is gone at a reply tick (a baud switch that could not
// open the port again, an adapter pulled). That ends the scan as its last
// step would, and says why in the main window.
class ScanTick {
public:
    explicit ScanTick(Program& program)
        : program_(program), form_(program.serial_setting()), state_(program.state), step_(form_.Scan_Step) {}

    void run() {
        if (form_.Option1(FM_SerialSetting::kContinuous).Value()) continuous();
        else if (form_.Option1(FM_SerialSetting::kRewrite).Value()) rewrite();
    }

private:
    void continuous() {
        if (state_.Write_Request) {
            state_.Write_Request = false;
            if (step_ % kIdsPerBlock == 0) switch_baud(kContinuousBlocks[static_cast<std::size_t>(step_ / kIdsPerBlock)]);
            probe();
            return;
        }
        const auto result = take_reply();
        if (!result) return;
        show_result(step_ % kIdsPerBlock + 1, step_ / kIdsPerBlock + 1, *result);
        show_progress(kLastContinuousStep);
        if (*result == kCrcOk) {
            end_scan(program_, ScanEnd::Found);
            return;
        }
        if (step_ >= kLastContinuousStep) {
            end_scan(program_);
            return;
        }
        ++step_;
        // The last probe of a block is answered; the next tick switches the rate.
        if (step_ % kIdsPerBlock == 0) state_.Write_Request = true;
        else probe();
    }

    void rewrite() {
        const int row = step_ / kStepsPerRewriteBlock + 1;
        ListView& list = form_.ListView1(FM_SerialSetting::kScanList);
        std::optional<std::string> result;
        switch (step_ % kStepsPerRewriteBlock) {
        case 0: {
            const auto block = static_cast<std::size_t>(step_ / kStepsPerRewriteBlock);
            const std::string baud = kContinuousBlocks[block].baud;
            form_.Timer1.set_Interval(kRewriteIntervals[block]);
            list.set_cell(row, 1, "以 Baud " + baud + " 將控制器 ID 設為 255");
            form_.run_line_at(baud);
            Tranf_Write(program_, kBroadcast, kIdRegister, kRewrittenId);
            wait_from_send();
            break;
        }
        case 1:
            list.set_cell(row, 2, "讀取 ID 為 255 的控制器");
            Tranf_Read(program_, kRewrittenId, kIdRegister, 1);
            wait_from_send();
            break;
        default:
            result = take_reply();
            if (!result) return;
            list.set_cell(row, 3, *result);
            break;
        }
        show_progress(kLastRewriteStep);
        if (result == kCrcOk) {
            end_scan(program_, ScanEnd::Found);
            return;
        }
        if (step_ >= kLastRewriteStep) {
            end_scan(program_);
            return;
        }
        ++step_;
    }

    void switch_baud(const BaudBlock& block) {
        form_.Timer1.set_Interval(block.interval_ms);
        form_.run_line_at(block.baud);
    }

    void probe() {
        const auto id = static_cast<std::uint8_t>(step_ % kIdsPerBlock + 1);
        Tranf_Read(program_, id, kProbeRegister, 1);
        wait_from_send();
    }

    // The timer's interval is the reply wait, and it counts from the send:
    // after a tick that came late, or a baud switch whose re-opening took a
    // while, a fixed pace would take the reply early, and a late answer
    // would be judged the next ID's.
    void wait_from_send() { form_.Timer1.restart_after(0); }

    // The reply check of the request last sent; nothing when the line is
    // gone and the scan has ended.
    std::optional<std::string> take_reply() {
        auto& port = program_.MSComm();
        if (!port.PortOpen()) {
            stop_without_line("Serial port is not open !");
            return std::nullopt;
        }
        try {
            state_.Rx_Data = port.Input();
        } catch (const VbError& error) {
            stop_without_line("Serial port error ! ;error number = " + std::to_string(error.number()));
            return std::nullopt;
        }
        return result_text(judge_answer(last_request(state_), state_.Rx_Data).answer);
    }

    void stop_without_line(const std::string& why) {
        end_scan(program_);
        // A port that could not be opened again is set to "CLOSE" by now;
        // like "Close" and the start-up, leave the polling off then, or its
        // error texts would bury why the scan stopped.
        if (!program_.MSComm().PortOpen() && state_.Comm_Set.Port == "CLOSE")
            program_.brevid().Timer_Read.set_Enabled(false);
        const std::string stopped = "Auto Scan stopped ; " + why;
        program_.brevid().StatusBar1.set_panel(2, stopped);
        // Panel 2 is the polling's, and a poll may write over it at once:
        // the window keeps the text too. Why a baud switch could not open
        // the port again stays under it ("Start" cleared anything older).
        TextBox& note = form_.Label_Line_Busy();
        note.set_text(note.text().empty() ? stopped : stopped + "\n" + note.text());
    }

    void show_result(int row, int column, const std::string& result) {
        ListView& list = form_.ListView1(FM_SerialSetting::kScanList);
        list.set_cell(row, column, result);
        list.select_row(row);
        list.ensure_visible(row);
    }

    void show_progress(int last_step) {
        ProgressBar& bar = form_.ProgressBar1();
        bar.set_range(0, last_step);
        bar.set_Value(step_);
        form_.Label2().set_text(std::to_string(step_ * 100 / last_step) + " %");
    }

    Program& program_;
    FM_SerialSetting& form_;
    Module1& state_;
    int& step_;
};

}  // namespace

void run_scan_tick(Program& program) { ScanTick(program).run(); }

void halt_scan(Program& program, ScanEnd how) {
    FM_SerialSetting& form = program.serial_setting();
    form.Timer1.set_Enabled(false);
    const std::optional<std::string> before = std::exchange(form.rate_before_scan, std::nullopt);
    if (!before) return;
    auto save = [&] {
        try {
            save_settings_record(program.folder(), 1, program.state);
        } catch (const VbError& error) {
            form.Label_Line_Busy().set_text("The line settings were not saved : " + error.description() + ".");
        }
    };
    if (how == ScanEnd::Found) {
        save();
        return;
    }
    auto& comm = program.state.Comm_Set;
    // A switch that could not open the port again has saved it "CLOSE" with
    // the switch's rate; the file gets the rate before the scan back.
    const bool fell_back = comm.Port == "CLOSE";
    if (comm.Baud != *before) form.run_line_at(*before);
    if (fell_back) save();
}

void end_scan(Program& program, ScanEnd how) {
    halt_scan(program, how);
    FM_SerialSetting& form = program.serial_setting();
    form.Command1(FM_SerialSetting::kStart).set_enabled(true);
    form.Command1(FM_SerialSetting::kStop).set_enabled(false);
    // A parameter write cannot start during a scan; should one hold the line
    // all the same, it hands the line back itself when it is done.
    if (line_holder(program)) return;
    // Polling that runs already keeps its pace, and a parameter read it has
    // to send or awaits stays its own: "Stop" without a scan must not leave
    // the parameter window waiting for a read nobody sends.
    if (program.brevid().Timer_Read.Enabled()) return;
    program.state.Read_Mode = Mode_Poll;
    take_line(program, program.brevid().Timer_Read);
}

void FM_SerialSetting::Timer1_Timer() { run_scan_tick(program_); }

void FM_SerialSetting::Option1_Click(int) { Init_ListView(); }

void FM_SerialSetting::Init_ListView() {
    ListView& list = models_.lists[kScanList];
    auto rebuild = [&list](std::initializer_list<ListView::Column> columns, int rows) {
        list.clear_columns();
        for (const auto& column : columns) list.add_column(column.header, column.width_twips);
        list.clear_rows();
        for (int row = 1; row <= rows; ++row) list.add_row(row, std::to_string(row));
    };
    if (models_.options[kContinuous].Value()) {
        rebuild({{"ID", 500},
                 {kContinuousBlocks[0].column, 1200},
                 {kContinuousBlocks[1].column, 1200},
                 {kContinuousBlocks[2].column, 1200},
                 {kContinuousBlocks[3].column, 1200}},
                kIdsPerBlock);
    } else if (models_.options[kRewrite].Value()) {
        rebuild({{"步驟", 750}, {"動作", 2500}, {"讀取", 1500}, {"結果", 1500}}, 4);
    }
}

}  // namespace corvane
