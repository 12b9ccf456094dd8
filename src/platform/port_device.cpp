/*
 * Resolves COMn to a device path through the ports/ entry in the program folder, falling back to
 * the on-board serial device.
 */
#include "platform/port_device.h"

#include <string>
#include <system_error>

namespace corvane {

std::filesystem::path device_for_port(const ProgramFolder& folder, int number) {
    namespace fs = std::filesystem;
    const fs::path entry = folder.file("ports/COM" + std::to_string(number));
    std::error_code error;
    const fs::file_status status = fs::symlink_status(entry, error);
    if (fs::is_symlink(status)) {
        const fs::path target = fs::read_symlink(entry, error);
        // An unreadable link falls through to the fallback.
        if (!error) return target.is_absolute() ? target : entry.parent_path() / target;
    } else if (fs::exists(status)) {
        return entry;
    }
    // COM1 gives /dev/ttyS0.
    return "/dev/ttyS" + std::to_string(number - 1);
}

}  // namespace corvane
