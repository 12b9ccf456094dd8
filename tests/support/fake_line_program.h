#pragma once

#include "console/fm_brevid.h"
#include "console/program.h"
#include "parameters/fm_parameter.h"
#include "support/fake_comm_port.h"
#include "support/recording_dialogs.h"
#include "support/rtu_check.h"
#include "support/temp_program_folder.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace corvane {

// A program on a scripted port, open at 19200, with manual timers and
// recorded dialogs: slot 0 is bound to bus ID 1 and slot 5 to ID 7. The
// parameter window is closed and no slot selected; nothing has ticked.
struct FakeLineProgram {
    FakeLineProgram() {
        auto fake = std::make_unique<FakeCommPort>();
        port = fake.get();
        program = std::make_unique<Program>(temp.folder(), std::move(fake), TimerClock::Manual);
        auto recording = std::make_unique<RecordingDialogs>();
        dialogs = recording.get();
        program->set_dialogs(std::move(recording));
        program->set_decimal_separator(".");
        state().Comm_Set = {"COM1", "19200", "2", "8", "None"};
        state().Slot_ID[0] = 1;
        state().Slot_ID[5] = 7;
        state().Dp_Code.fill(47);
        state().dp_code_read_from = state().Slot_ID;  // as loaded with the binding
        state().Sel_Slot = kNoSlot;
        port->set_PortOpen(true);
    }

    Module1& state() { return program->state; }
    FM_Brevid& brevid() { return program->brevid(); }
    FM_Parameter& window() { return program->parameter(); }
    const std::string& panel2() { return window().StatusBar1.panel(2); }

    // The tile's "Menu" area of `slot`, clicked.
    void click_menu(int slot) { brevid().Pic_Control_MouseDown(slot, 1, 0, 50.0f, 5.0f); }
    void tick_read() { brevid().Timer_Read.tick(); }
    void tick_write() { brevid().Timer_Write.tick(); }
    // A controller's echo of a function-6 request: the request itself.
    void echo_last_request() { port->pending_input = port->sent.back(); }
    // A block reply of `id` carrying `words` for registers 0..108.
    static std::vector<std::uint8_t> block_reply(std::uint8_t id, const std::vector<std::uint16_t>& words) {
        std::vector<std::uint8_t> bytes{id, 3, static_cast<std::uint8_t>(2 * words.size())};
        for (const std::uint16_t word : words) {
            bytes.push_back(static_cast<std::uint8_t>(word >> 8));
            bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        }
        return with_rtu_crc(std::move(bytes));
    }

    TempProgramFolder temp;
    FakeCommPort* port = nullptr;
    RecordingDialogs* dialogs = nullptr;
    std::unique_ptr<Program> program;
};

}  // namespace corvane
