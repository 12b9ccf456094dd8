#include "link/read_engine.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/modbus_frame.h"
#include "link/reply_text.h"
#include "link/reply_wait.h"
#include "link/serial_link.h"
#include "link/slot_tables.h"
#include "panel/faceplate.h"
#include "panel/monitor_block.h"
#include "parameters/fm_parameter.h"
#include "parameters/parameter_display.h"
#include "platform/vb_error.h"

#include <optional>
#include <string>
#include <utility>

namespace corvane {
namespace {

constexpr int kPvRegister = 4096;
constexpr int kPvCount = 30;
constexpr int kParameterCount = 109;
constexpr const char* kAskOneText = "Read Parameters Please Wait ... ";
constexpr const char* kAskAllText = "Read All Parameters Please Wait ... ";

std::uint8_t slot_id(const Module1& state, int slot) { return slot_entry(state.Slot_ID, slot); }

// A download's report when the block read that closes it did not come in
// whole: the report first, then what became of that read.
std::string report_after_failed_block_read(const std::string& report, const std::string& why) {
    return report + " ; Read All Parameters : " + why;
}

void advance(std::int16_t& slot) { slot = static_cast<std::int16_t>(slot == kSlotCount - 1 ? 0 : slot + 1); }

bool any_slot_configured(const Module1& state) {
    for (auto id : state.Slot_ID)
        if (id != 0) return true;
    return false;
}

// One tick, told as its list of steps. A step that fails goes to the trap:
// a port error ends the tick, any other error is reported and the tick goes
// on with the next step.
class ReadTick {
public:
    explicit ReadTick(Program& program) : program_(program), state_(program.state) {}

    void run() {
        switch (state_.Read_Mode) {
        case Mode_Poll: poll_step(); break;
        case Mode_Ask_One:
            // The read-back of a single write: its register, of its controller.
            ask(Mode_Wait_One, kAskOneText,
                [&] { return ParameterRead{state_.write_job.slot, state_.write_job.id, state_.write_job.index}; }, 1,
                kOneRegisterWaits);
            break;
        case Mode_Ask_All:
            ask(Mode_Wait_All, kAskAllText, [&] { return block_read(); }, kParameterCount,
                kBlockWaits);
            break;
        default: reply_step(); break;
        }
    }

private:
    template <class Step>
    void step(Step&& action) {
        if (ended_) return;
        try {
            action();
        } catch (const VbError& error) {
            trap(error);
        }
    }

    void trap(const VbError& error) {
        std::optional<std::uint8_t> awaited;
        if (state_.Read_Mode == Mode_Wait_One || state_.Read_Mode == Mode_Wait_All) awaited = state_.Read_Mode;
        state_.Read_Mode = Mode_Poll;
        state_.Rx_Data.clear();
        auto& panels = program_.brevid().StatusBar1;
        const int number = error.number();
        const std::string port_error = "Serial port error ! ;error number = " + std::to_string(number);
        if (number == err::CommInvalidPortNumber || number == err::CommNeedsOpenPort ||
            number == err::CommReadError || number == err::CommSettingsError) {
            panels.set_panel(2, port_error);
            ended_ = true;
            try {
                Open_ComPort(program_);
            } catch (const VbError&) {
                // A failing fall-back inside the trap has nobody left to tell;
                // the next tick reports the port state again.
            }
        } else if (number == err::CommDeviceNotOpen) {
            panels.set_panel(2, port_error);
            ended_ = true;
            try {
                if (program_.MSComm().PortOpen()) program_.MSComm().set_PortOpen(false);
            } catch (const VbError&) {
            }
        } else {
            panels.set_panel(2, "at Timer_Read_Timer() ;Wrong code: " + std::to_string(number) +
                                    " ;Wrong reasons: " + error.description());
        }
        if (ended_ && awaited) tell_lost_read(*awaited, panels.panel(2));
    }

    // A lost port ends the tick before the parameter read it awaited is
    // taken: the parameter window, which still says it waits, says what
    // ended it, and so does a download's report that waited for it, or
    // either would go unsaid.
    void tell_lost_read(std::uint8_t awaited, const std::string& why) {
        auto& report = state_.parameter_read.download_report;
        auto& parameter_bar = program_.parameter().StatusBar1;
        if (awaited == Mode_Wait_All && report) {
            parameter_bar.set_panel(2, report_after_failed_block_read(*report, why));
            report.reset();
        } else if (read_still_on_view()) {
            parameter_bar.append_outcome(2, awaited == Mode_Wait_One ? kAskOneText : kAskAllText, why);
        }
    }

    // The block read of the window's controller. A download's report goes
    // with the first block read after it, and only to that controller's.
    ParameterRead block_read() {
        ParameterRead read{state_.Sel_Slot, slot_id(state_, state_.Sel_Slot), 0, std::nullopt};
        if (const auto report = std::exchange(state_.download_report, std::nullopt);
            report && report->slot == read.slot && report->id == read.id)
            read.download_report = report->text;
        return read;
    }

    void wait(const ReplyWaits& waits) {
        step([&] { Set_Read_Interval(program_, waits); });
    }

    template <class Target>
    void ask(std::uint8_t pending, const char* wait_text, Target&& target, std::int32_t count, const ReplyWaits& waits) {
        step([&] { state_.Read_Mode = pending; });
        step([&] { program_.parameter().StatusBar1.set_panel(2, wait_text); });
        step([&] {
            const ParameterRead read = target();
            if (read.slot != state_.Sel_Slot) {
                // Asked for a window that has moved on since: nobody waits for it.
                state_.Read_Mode = Mode_Poll;
                return;
            }
            if (read.id == 0) {
                // Bus ID 0 is every controller on the line, and none answers.
                state_.Read_Mode = Mode_Poll;
                program_.parameter().StatusBar1.set_panel(2, no_controller_text(read.slot, "nothing was read"));
                return;
            }
            state_.parameter_read = read;
            Tranf_Read(program_, read.id, read.index, count);
        });
        wait(waits);
    }

    void poll_step() {
        step([&] {
            if (!any_slot_configured(state_)) {
                advance(state_.Poll_Slot);
                return;
            }
            while (slot_id(state_, state_.Poll_Slot) == 0) advance(state_.Poll_Slot);
            state_.Read_Mode = Mode_Wait_Pv;
            Tranf_Read(program_, slot_id(state_, state_.Poll_Slot), kPvRegister, kPvCount);
        });
        wait(kPollOrWriteWaits);
    }

    void reply_step() {
        ReplyVerdict verdict;
        step([&] {
            state_.Rx_Data = program_.MSComm().Input();
            verdict = judge_answer(last_request(state_), state_.Rx_Data);
        });
        if (ended_) return;
        dispatch(verdict);
        step([&] { advance(state_.Poll_Slot); });
        poll_step();
    }

    // What the parameter window says of a parameter read's reply: a whole
    // frame that is not its answer is no more "ok" than a damaged one.
    static std::string parameter_outcome_text(const ReplyVerdict& verdict) {
        switch (verdict.answer) {
        case Answer::Taken: return "Check crc ok !";
        case Answer::CrcError: return "Check crc error !";
        case Answer::NoReply: return "No respond !";
        case Answer::Exception:
        case Answer::Stray: break;
        }
        return std::string(not_the_answer_text(verdict));
    }

    void dispatch(const ReplyVerdict& verdict) {
        auto& main_bar = program_.brevid().StatusBar1;
        auto& parameter_bar = program_.parameter().StatusBar1;
        switch (state_.Read_Mode) {
        case Mode_Wait_Pv:
            step([&] { main_bar.set_panel(1, slot_text()); });
            // Only the answer of the controller polled draws its tile and
            // its record line: an exception has no values, and a frame of
            // another controller (a late reply to the poll before) has
            // another's.
            switch (verdict.answer) {
            case Answer::Taken:
                step([&] { main_bar.set_panel(2, "Read Pv ... Check crc ok !"); });
                step([&] { note_answered_poll(program_); });
                step([&] { Show_Pv_Record(program_); });
                step([&] { Draw_Pic_Control(program_); });
                break;
            case Answer::CrcError: poll_not_taken("Read PV ... Check crc error !"); break;
            case Answer::NoReply: poll_not_taken("Read Pv ... no respond !"); break;
            case Answer::Exception:
            case Answer::Stray: poll_not_taken("Read PV ... " + std::string(not_the_answer_text(verdict))); break;
            }
            break;
        case Mode_Wait_One:
        case Mode_Wait_All: {
            if (!read_still_on_view()) break;
            const ParameterRead& read = state_.parameter_read;
            const bool one = state_.Read_Mode == Mode_Wait_One;
            const bool taken = verdict.answer == Answer::Taken;
            const std::string outcome_text = parameter_outcome_text(verdict);
            step([&] { parameter_bar.append_outcome(2, one ? kAskOneText : kAskAllText, outcome_text); });
            if (taken) step([&] { one ? Show_One_Para(program_, read.index) : Show_All_Para(program_); });
            // A download that did not land whole says so, and stays said
            // until the next job: the values the window shows now are what
            // the controller holds.
            if (read.download_report) {
                const std::string report =
                    taken ? *read.download_report : report_after_failed_block_read(*read.download_report, outcome_text);
                step([&] { parameter_bar.set_panel(2, report); });
            }
            break;
        }
        default: break;
        }
    }

    // Whether the parameter read last sent was asked of the controller on
    // view. One asked of a controller no longer on view (the window was
    // turned to another tile, or closed, or its slot was bound to another
    // ID) belongs to no window now: nor do its values and decimal point.
    bool read_still_on_view() const {
        const ParameterRead& read = state_.parameter_read;
        return read.slot == state_.Sel_Slot && read.slot >= 0 && read.slot < kSlotCount &&
               read.id == state_.Slot_ID[static_cast<std::size_t>(read.slot)];
    }

    // A poll whose reply is not taken says so, and counts towards its tile
    // going idle; nothing of the reply is shown or recorded.
    void poll_not_taken(const std::string& text) {
        step([&] { program_.brevid().StatusBar1.set_panel(2, text); });
        step([&] { note_unanswered_poll(program_); });
    }

    std::string slot_text() const {
        return "No." + std::to_string(state_.Poll_Slot + 1) + " Slot ; ID = " +
               std::to_string(slot_id(state_, state_.Poll_Slot));
    }

    Program& program_;
    Module1& state_;
    bool ended_ = false;
};

}  // namespace

void Set_Read_Interval(Program& program, const ReplyWaits& waits) {
    set_reply_wait(program.brevid().Timer_Read, program.state.Comm_Set.Baud, waits);
}

void run_read_tick(Program& program) { ReadTick(program).run(); }

}  // namespace corvane
