/*
 * Lowers this process's file-size or address-space soft limit for the lifetime of an object and
 * restores the saved limit in its destructor.
 */
#include "support/resource_limits.h"

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace corvane {
namespace {

// Uses errno as the failing system call left it.
[[noreturn]] void fail(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

void set_limit(int resource, rlimit limit, const char* what) {
    if (::setrlimit(resource, &limit) != 0) fail(what);
}

std::size_t mapped_bytes() {
    std::size_t pages = 0;
    // The first field of statm is the total mapped size in pages. 0 is taken as a failed read. For
    // example, 5000 pages of 4096 bytes give 20,480,000 bytes.
    std::ifstream("/proc/self/statm") >> pages;
    if (pages == 0) throw std::runtime_error("cannot read /proc/self/statm");
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &old_limit_) != 0) fail("getrlimit");
    // SIGXFSZ is ignored before the limit drops, so a write past the limit returns EFBIG instead
    // of ending the process.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    if (::sigaction(SIGXFSZ, &ignore, &old_action_) != 0) fail("sigaction");
    // Only the soft limit changes. The hard limit stays where it was, so the destructor can raise
    // the soft limit back.
    set_limit(RLIMIT_FSIZE, {bytes, old_limit_.rlim_max}, "setrlimit RLIMIT_FSIZE");
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_limit_);
    ::sigaction(SIGXFSZ, &old_action_, nullptr);
}

AddressSpaceLimit::AddressSpaceLimit(std::size_t extra) {
    if (::getrlimit(RLIMIT_AS, &old_limit_) != 0) fail("getrlimit");
    // The new soft limit is the current mapped size plus extra.
    set_limit(RLIMIT_AS, {static_cast<rlim_t>(mapped_bytes() + extra), old_limit_.rlim_max}, "setrlimit RLIMIT_AS");
}

AddressSpaceLimit::~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &old_limit_); }

}  // namespace corvane
