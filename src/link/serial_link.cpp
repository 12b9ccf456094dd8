#include "link/serial_link.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/line_owner.h"
#include "link/modbus_frame.h"
#include "link/settings_file.h"
#include "platform/number_text.h"
#include "platform/trim_blanks.h"
#include "platform/vb_error.h"
#include "settings/fm_serial_setting.h"

#include <algorithm>
#include <string_view>

namespace corvane {
namespace {

void fall_back_to_close(Program& program) {
    program.serial_setting().follow_port_closed();
    program.state.Comm_Set.Port = "CLOSE";
    save_settings_record(program.folder(), 1, program.state);
}

template <class BuildFrame>
void send_request(Program& program, BuildFrame&& build_frame) {
    auto& state = program.state;
    auto& port = program.MSComm();
    // Whatever came late for an earlier request is thrown away here, so it
    // cannot pass for the reply to this one.
    state.Rx_Data = port.Input();
    state.Rx_Data.clear();
    const RequestFrame frame = build_frame();
    state.Tx_Data.assign(frame.begin(), frame.end());
    port.Output(state.Tx_Data);
    note_request_sent(program, frame);
}

std::int16_t port_number_of(std::string_view port_setting) {
    // The first three characters ("COM") are skipped whatever they are.
    const std::string_view port = trim_blanks(port_setting);
    return to_int16(number_of_text(port.size() > 3 ? port.substr(3) : std::string_view{}));
}

std::string settings_text_of(const Comm_Record& comm) {
    const std::string_view parity = trim_blanks(comm.Party);
    return comm.Baud + "," + std::string(parity.substr(0, 1)) + "," + comm.Data + "," + comm.Stop;
}

}  // namespace

std::optional<VbError> open_port_steps(CommPort& port, const Comm_Record& comm,
                                       const std::function<void()>& on_failure) {
    auto step = [&](auto&& action) -> std::optional<VbError> {
        try {
            action();
            return std::nullopt;
        } catch (const VbError& error) {
            on_failure();
            return error;
        }
    };
    step([&] {
        if (port.PortOpen()) port.set_PortOpen(false);
    });
    step([&] { port.set_CommPort(port_number_of(comm.Port)); });
    step([&] { port.set_Settings(settings_text_of(comm)); });
    return step([&] { port.set_PortOpen(true); });
}

void Open_ComPort(Program& program) {
    if (program.state.Comm_Set.Port == "CLOSE") return;
    // The fall-back sets the port to "CLOSE": name it while it is still known.
    const std::string port(trim_blanks(program.state.Comm_Set.Port));
    const auto refused =
        open_port_steps(program.MSComm(), program.state.Comm_Set, [&] { fall_back_to_close(program); });
    if (refused) program.serial_setting().show_open_failure(port, *refused);
}

void Tranf_Read(Program& program, std::uint8_t id, std::int16_t address, std::int32_t count) {
    try {
        send_request(program, [&] { return read_request(id, address, count); });
    } catch (const VbError&) {
        // A request that cannot be framed or sent is simply not sent; the
        // engine's next tick finds no reply and says so.
    }
}

bool Tranf_Write(Program& program, std::uint8_t id, std::int16_t address, std::int32_t value) {
    try {
        send_request(program, [&] { return write_request(id, address, value); });
        return true;
    } catch (const VbError& error) {
        program.brevid().StatusBar1.set_panel(2, error_text("At Tranf_Write()", error));
        return false;
    }
}

RequestFrame last_request(const Module1& state) {
    RequestFrame frame{};
    std::copy_n(state.Tx_Data.begin(), std::min(state.Tx_Data.size(), frame.size()), frame.begin());
    return frame;
}

}  // namespace corvane
