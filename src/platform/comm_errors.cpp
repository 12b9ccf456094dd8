/*
 * Builds the serial port control's failures as VbError values, each pairing an err code with the
 * text the status bar shows. Every call returns a fresh value for its caller to throw.
 */
#include "platform/comm_errors.h"

namespace corvane::comm_error {

VbError invalid_port_number() { return {err::CommInvalidPortNumber, "Invalid Port Number"}; }
VbError port_already_open() { return {err::CommPortAlreadyOpen, "Port already open"}; }
VbError baud_unsupported() { return {err::CommBaudUnsupported, "The device's baud rate is unsupported"}; }
VbError needs_open_port() { return {err::CommNeedsOpenPort, "Operation valid only when the port is open"}; }
VbError read_failed() { return {err::CommReadError, "Error reading comm device"}; }
// Writing shares the read error's code, so only the text tells the two apart.
VbError write_failed() { return {err::CommReadError, "Error writing comm device"}; }
VbError settings_refused() {
    return {err::CommSettingsError, "Internal error retrieving comm device settings"};
}
VbError invalid_settings_text() { return {err::InvalidPropertyValue, "Invalid property value"}; }
VbError permission_denied() { return {err::PermissionDenied, "Permission denied"}; }

}  // namespace corvane::comm_error
