#pragma once

#include "platform/vb_error.h"

#include <string>
#include <string_view>

namespace corvane {

// Why `port` did not open, in the user's words, from the port's refusal of
// the opening. The reasons a first day on Linux brings come with what to do.
std::string port_open_failure_text(std::string_view port, const VbError& refusal);

}  // namespace corvane
