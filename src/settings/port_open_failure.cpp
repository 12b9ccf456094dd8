/*
 * Turns a port's refusal to open into one status sentence: the port name, then a reason, with
 * advice for the permission case and the error's own description for any other error number.
 */
#include "settings/port_open_failure.h"

namespace corvane {

std::string port_open_failure_text(std::string_view port, const VbError& refusal) {
    std::string text = std::string(port) + " did not open : ";
    switch (refusal.number()) {
    case err::PermissionDenied:
        return text + "permission denied. Add your user to the dialout group (sudo adduser $USER dialout), "
                      "then log in again.";
    case err::CommPortAlreadyOpen: return text + "busy, another program holds it.";
    case err::CommInvalidPortNumber: return text + "no such device.";
    default: return text + refusal.description() + ".";
    }
}

}  // namespace corvane
