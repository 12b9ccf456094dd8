#pragma once

#include "link/modbus_frame.h"
#include "link/shared_state.h"
#include "platform/vb_error.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

class CommPort;
class Program;

// The opening of the port, in its order: close it if open, the port number
// (the trimmed port setting from its fourth character on: "COM12" gives 12),
// the settings text ("19200,N,8,2" from the defaults, only the first letter
// of the trimmed parity word) and open. Each step reads `comm` as it stands
// when the step runs; a failing step calls `on_failure`, and the opening
// goes on with its next step. An error of `on_failure` itself is raised.
// Returns the port's refusal of the last step, the opening itself: the
// system's reason why the port is not open.
std::optional<VbError> open_port_steps(CommPort& port, const Comm_Record& comm,
                                       const std::function<void()>& on_failure);

// Opens the port from Comm_Set unless it is set to "CLOSE". A failing step
// sets the port to "CLOSE" (settings window combo, Comm_Set, record 1) and
// the opening goes on with its next step. The callers report the port state
// in the main window; a refused opening leaves its reason in the serial
// settings window. An error of that fall-back itself is raised.
void Open_ComPort(Program& program);

// Drain the input, then send one read request; returns at once. Any failure
// (closed port, a count that does not fit the frame) ends it silently,
// without sending.
void Tranf_Read(Program& program, std::uint8_t id, std::int16_t address, std::int32_t count);

// As Tranf_Read for a single-register write, but a failure is reported in
// panel 2 of the main status bar ("At Tranf_Write() ;Wrong code:...") and
// nothing is sent. Returns whether the request went out.
bool Tranf_Write(Program& program, std::uint8_t id, std::int16_t address, std::int32_t value);

// The request last sent on the line (Tx_Data), which the reply that follows
// must answer; before the first request, a frame nothing answers.
RequestFrame last_request(const Module1& state);

}  // namespace corvane
