#include "link/write_engine.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/line_owner.h"
#include "link/modbus_frame.h"
#include "link/read_engine.h"
#include "link/reply_text.h"
#include "link/reply_wait.h"
#include "link/serial_link.h"
#include "link/settings_file.h"
#include "link/slot_tables.h"
#include "parameters/catalogue.h"
#include "parameters/fm_parameter.h"
#include "platform/vb_error.h"
#include "settings/fm_serial_setting.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {
namespace {

constexpr int kLastParameter = 108;
constexpr int kRunRegister = 15;
constexpr int kDpRegister = 45;
constexpr int kBaudRegister = 53;

// The write-all sends 106 registers, OUTL (14), BAUD (53) and ID (54) never:
// from TYPE (40) on, the next register is the one just written plus 1 except
// after these, and after RUN (15) the write-all ends. The unit, range and
// decimal point go before every value scaled by them; RUN goes last, so the
// controller runs only on the complete set.
constexpr int kFirstWriteAllRegister = 40;
constexpr int kWriteAllCount = 106;
struct OrderJump {
    int written;
    int next;
};
constexpr std::array<OrderJump, 7> kOrderJumps{{
    {40, 44},   // TYPE -> UNIT
    {47, 41},   // HILT -> SCAL
    {43, 0},    // CUT -> SV
    {13, 16},   // A2DT -> ACT, past OUTL and RUN
    {39, 48},   // AR4 -> PTME
    {52, 55},   // FILT -> CT, past BAUD and ID
    {108, 15},  // PVLA -> RUN
}};

std::optional<int> next_in_write_all(int written) {
    if (written == kRunRegister) return std::nullopt;
    for (const auto& jump : kOrderJumps)
        if (jump.written == written) return jump.next;
    return written + 1;
}

struct ReplyResult {
    std::string text;
    bool success;

    // The outcome in a list of several: " Data error !" as "Data error".
    std::string_view words() const {
        std::string_view trimmed = std::string_view(text).substr(1);
        if (trimmed.ends_with(" !")) trimmed.remove_suffix(2);
        return trimmed;
    }
};

// A write is taken only when its reply is the echo of the request: an
// eight-byte frame of another ID, register or value has not written it.
// An exception is named by its code, anything else whole is not the answer.
ReplyResult classify(const RequestFrame& request, std::span<const std::uint8_t> reply) {
    const ReplyVerdict verdict = judge_answer(request, reply);
    switch (verdict.answer) {
    case Answer::NoReply: return {" No respond !", false};
    case Answer::CrcError: return {" Crc error !", false};
    case Answer::Taken: return {" Check crc ok !", true};
    case Answer::Exception:
    case Answer::Stray: break;
    }
    return {" " + std::string(not_the_answer_text(verdict)), false};
}

// The read engine takes the line again; its next tick comes one full
// interval from now, and not inside the wait of a request still unanswered.
void hand_line_to_read_engine(Program& program, std::uint8_t read_mode) {
    program.state.Read_Mode = read_mode;
    take_line(program, program.brevid().Timer_Read);
}

// The BAUD text the controller was told: the item of the written code, so
// that the line follows the value sent, not what the list shows by now.
std::string baud_text_of(std::int32_t code, const std::string& shown) {
    const ParameterList& list = *find_parameter(kBaudRegister)->list;
    const auto position = code - list.first_code;
    if (position < 0 || position >= static_cast<std::int32_t>(list.items.size())) return shown;
    return std::string(list.items[static_cast<std::size_t>(position)]);
}

void start_job(Program& program, int slot, WriteJob job) {
    auto& state = program.state;
    auto& brevid = program.brevid();
    // A new job writes the window's panel 2: an older download's report has had its say.
    state.download_report.reset();
    job.slot = static_cast<std::int16_t>(slot);
    job.id = slot_entry(state.Slot_ID, slot);
    state.write_job = job;
    state.Write_Request = true;
    brevid.Timer_Read.set_Enabled(false);
    // The first tick, the send tick, waits one reply wait at the line's rate,
    // which the write timer has followed since start-up, and not less than
    // the wait of the request last sent on the line.
    Set_Write_Interval(program, kPollOrWriteWaits);
    take_line(program, brevid.Timer_Write);
}

// The writes of a download that were not taken, decisive words first; the
// list names the first few.
std::string not_taken_text(const std::vector<std::string>& not_taken) {
    constexpr std::size_t kNamed = 8;
    std::string text = "Open File : " + std::to_string(not_taken.size()) + " of " + std::to_string(kWriteAllCount) +
                       " not taken : ";
    for (std::size_t n = 0; n < not_taken.size() && n < kNamed; ++n) text += (n == 0 ? "" : " , ") + not_taken[n];
    if (not_taken.size() > kNamed) text += " , and " + std::to_string(not_taken.size() - kNamed) + " more";
    return text;
}

std::string stopped_text(int sent) {
    return "Open File stopped after " + std::to_string(sent) + " of " + std::to_string(kWriteAllCount) + " parameters";
}

// The window of a write-all back to its normal state: height, buttons.
void restore_window(FM_Parameter& window) {
    window.set_Height(FM_Parameter::kNormalHeightTwips);
    for (int button = 0; button < 3; ++button) window.Command_None(button).set_enabled(true);
}

// One tick, told as its list of steps.
class WriteTick {
public:
    explicit WriteTick(Program& program)
        : program_(program),
          state_(program.state),
          job_(program.state.write_job),
          window_(program.parameter()),
          timer_(program.brevid().Timer_Write) {}

    void run() {
        try {
            if (job_.slot != state_.Sel_Slot) {
                // The window that started the job is gone: nothing is built
                // for a window nobody looks at.
                end_job();
                hand_line_to_read_engine(program_, Mode_Poll);
                return;
            }
            if (!program_.MSComm().PortOpen()) {
                end_job();
                say_why_it_ended("Serial port is not open !");
                return;
            }
            if (job_.id == 0) {
                // Bus ID 0 is every controller on the line.
                end_job();
                window_.StatusBar1.set_panel(2, no_controller_text(job_.slot, "nothing was written"));
                hand_line_to_read_engine(program_, Mode_Poll);
                return;
            }
            if (state_.Write_Request) send_tick();
            else reply_tick();
        } catch (const VbError& error) {
            // Whatever failed (the port read, the port re-opening), the job
            // ends and polling, whose own trap looks after the port, goes on.
            end_job();
            say_why_it_ended(error_text("At Timer_Write_Timer()", error));
            hand_line_to_read_engine(program_, Mode_Poll);
        }
    }

private:
    bool write_all() const { return state_.Write_All != 0; }

    // The timer stops; a write-all's window is itself again.
    void end_job() {
        timer_.set_Enabled(false);
        if (write_all()) restore_window(window_);
    }

    // A download cut short says first how far it came: the controller
    // holds a part of the file.
    void say_why_it_ended(const std::string& why) {
        window_.StatusBar1.set_panel(2, write_all() ? stopped_text(job_.sent) + " ; " + why : why);
    }

    void wait() { Set_Write_Interval(program_, kPollOrWriteWaits); }

    std::string caption() const { return std::string(window_.Label_Para(job_.index)); }

    std::string sending_text() const { return "Write " + caption() + " Parameters ,Please Wait ... "; }

    void show_sending() { window_.StatusBar1.set_panel(2, sending_text()); }

    void send() {
        show_sending();
        state_.Para_Index = job_.index;
        state_.Para_Value = job_.value;
        // From this request on the controller may hold another decimal
        // point, answered or not: the one the slot holds is known again
        // only once a block read of it is taken.
        if (job_.index == kDpRegister) forget_decimal_point();
        if (Tranf_Write(program_, job_.id, job_.index, job_.value)) ++job_.sent;
    }

    void forget_decimal_point() {
        auto& read_from = slot_entry(state_.dp_code_read_from, job_.slot);
        if (read_from == job_.id) read_from = 0;
    }

    // A write-all sends the values it started with, whatever the fields
    // show by now.
    void send_next_of_write_all() {
        job_.value = job_.values[static_cast<std::size_t>(job_.index)];
        send();
    }

    void send_tick() {
        state_.Write_Request = false;
        if (write_all()) {
            job_.index = kFirstWriteAllRegister;
            send_next_of_write_all();
            wait();
            return;
        }
        if (job_.index < 0 || job_.index > kLastParameter) {
            // A monitor box has no register to write. Polling goes on: the
            // faceplates must not freeze on an Enter in a read-only box.
            timer_.set_Enabled(false);
            window_.StatusBar1.set_panel(2, " Error ?");
            hand_line_to_read_engine(program_, Mode_Poll);
            return;
        }
        send();
        if (job_.index == kBaudRegister) follow_baud_write();
        wait();
    }

    // The controller answers at the old rate and listens at the new one
    // from then on: the line follows it at once, and the new rate is the
    // setting from now on, in the serial settings window and on disk.
    void follow_baud_write() {
        const std::string baud = baud_text_of(job_.value, window_.Combo_Para(kBaudRegister).text());
        program_.serial_setting().follow_line_rate(baud);
        state_.Comm_Set.Baud = baud;
        try {
            save_settings_record(program_.folder(), 1, state_);
        } catch (const VbError& error) {
            window_.StatusBar1.set_panel(2, error_text("At Timer_Write_Timer()", error));
        }
        Open_ComPort(program_);
    }

    void reply_tick() {
        wait();
        state_.Rx_Data = program_.MSComm().Input();
        const ReplyResult result = classify(last_request(state_), state_.Rx_Data);

        if (!write_all()) {
            timer_.set_Enabled(false);
            window_.StatusBar1.append_outcome(2, sending_text(), result.text);
            // The read-back asks the job's own register of the job's own
            // controller (the read engine takes both from the job).
            const bool read_all = !result.success || job_.index == kRunRegister || job_.index == kDpRegister;
            hand_line_to_read_engine(program_, read_all ? Mode_Ask_All : Mode_Ask_One);
            return;
        }
        // A write-all passes over failures: every register is sent once.
        // What was not taken is told once the block read after it is in.
        if (!result.success) job_.not_taken.push_back(caption() + " " + std::string(result.words()));
        const auto next = next_in_write_all(job_.index);
        if (!next) {
            end_job();
            if (!job_.not_taken.empty())
                state_.download_report = DownloadReport{job_.slot, job_.id, not_taken_text(job_.not_taken)};
            hand_line_to_read_engine(program_, Mode_Ask_All);
            window_.ProgressBar1.set_Value(kRunRegister);
            return;
        }
        job_.index = static_cast<std::int16_t>(*next);
        send_next_of_write_all();
        wait();
        window_.ProgressBar1.set_Value(job_.index);
    }

    Program& program_;
    Module1& state_;
    WriteJob& job_;
    FM_Parameter& window_;
    FormTimer& timer_;
};

}  // namespace

void start_single_write(Program& program, int slot, int index, std::int32_t value) {
    auto& state = program.state;
    state.Para_Index = static_cast<std::int16_t>(index);
    state.Para_Value = value;
    state.Write_All = 0;
    start_job(program, slot, {.index = static_cast<std::int16_t>(index), .value = value});
}

void start_write_all(Program& program, int slot, const RegisterValues& values) {
    program.state.Write_All = 1;
    start_job(program, slot, {.index = kFirstWriteAllRegister, .values = values});
}

bool sent_by_write_all(int reg) {
    for (std::optional<int> at = kFirstWriteAllRegister; at; at = next_in_write_all(*at))
        if (*at == reg) return true;
    return false;
}

void run_write_tick(Program& program) { WriteTick(program).run(); }

void Set_Write_Interval(Program& program, const ReplyWaits& waits) {
    set_reply_wait(program.brevid().Timer_Write, program.state.Comm_Set.Baud, waits);
}

void stop_write_job(Program& program) {
    auto& brevid = program.brevid();
    if (!brevid.Timer_Write.Enabled()) return;
    brevid.Timer_Write.set_Enabled(false);
    program.state.Write_Request = false;
    if (program.state.Write_All != 0) {
        restore_window(program.parameter());
        brevid.StatusBar1.set_panel(2, stopped_text(program.state.write_job.sent));
    }
    // Without an open port the write engine would have stopped anyway, and
    // polling would not run either.
    if (!program.MSComm().PortOpen()) return;
    // The reply wait of a poll is that of a write: the last request sent
    // gets its full wait before the next one goes out.
    Set_Read_Interval(program, kPollOrWriteWaits);
    hand_line_to_read_engine(program, Mode_Poll);
}

}  // namespace corvane
