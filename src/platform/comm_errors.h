#pragma once

#include "platform/vb_error.h"

namespace corvane::comm_error {

// The serial port control's failures, with the texts the status bar shows.
VbError invalid_port_number();   // 8002: no such port or device
VbError port_already_open();     // 8005: open already, or held by another program
VbError baud_unsupported();      // 8007
VbError needs_open_port();       // 8018
VbError read_failed();           // 8020: also a device that vanished
VbError write_failed();          // 8020, on the way out
VbError settings_refused();      // 8021
VbError invalid_settings_text(); // 380
VbError permission_denied();     // 70: the device's file mode keeps us out

}  // namespace corvane::comm_error
