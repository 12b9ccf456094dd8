/*
 * Makes a uniquely named temporary folder, deletes its whole tree on destruction, and links
 * ports/COM<n> to device paths.
 */
#include "support/temp_program_folder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace corvane {

TempProgramFolder::TempProgramFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/corvane-test-XXXXXX";
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, nul-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = name.data();
}

TempProgramFolder::~TempProgramFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

void TempProgramFolder::link_port(int number, const std::filesystem::path& device) const {
    const auto ports = path_ / "ports";
    std::filesystem::create_directories(ports);
    const auto link = ports / ("COM" + std::to_string(number));
    // create_symlink fails on an existing name, so any old link is removed first.
    std::filesystem::remove(link);
    std::filesystem::create_symlink(device, link);
}

void TempProgramFolder::link_port_dangling(int number) const {
    link_port(number, path_ / "no-such-device");
}

}  // namespace corvane
