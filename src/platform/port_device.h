#pragma once

#include "platform/program_folder.h"

#include <filesystem>

namespace corvane {

// The device behind COM<number>: the target of the link ports/COM<number> in
// the program folder (a relative target counts from ports/), else
// /dev/ttyS<number - 1>. A link is returned even when its target is missing:
// opening the port is what fails then. An entry there that is not a link
// (a device node made with mknod, say) is the device itself.
std::filesystem::path device_for_port(const ProgramFolder& folder, int number);

}  // namespace corvane
