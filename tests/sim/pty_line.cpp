#include "pty_line.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <termios.h>

namespace corvane::sim {

namespace {

[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

PtyLine::PtyLine() {
    master_ = UniqueFd(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master_) fail("posix_openpt");
    if (::grantpt(master_.get()) != 0) fail("grantpt");
    if (::unlockpt(master_.get()) != 0) fail("unlockpt");
    std::array<char, 128> name{};
    if (::ptsname_r(master_.get(), name.data(), name.size()) != 0) fail("ptsname_r");
    slave_path_ = name.data();

    // Termios calls on the master act on the slave, the only end with a line
    // discipline that alters bytes. A fresh slave echoes and maps CR to LF,
    // so any byte crossing before the console sets its own mode (or after it
    // closes and Qt restores what it found) would come back as a bogus
    // request: make the line transparent from the start.
    termios mode{};
    if (::tcgetattr(master_.get(), &mode) != 0) fail("tcgetattr");
    ::cfmakeraw(&mode);
    mode.c_cflag |= CLOCAL | CREAD;
    if (::tcsetattr(master_.get(), TCSANOW, &mode) != 0) fail("tcsetattr");

    slave_keepalive_ = UniqueFd(::open(slave_path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!slave_keepalive_) fail("open slave");

    const int flags = ::fcntl(master_.get(), F_GETFL);
    if (flags < 0 || ::fcntl(master_.get(), F_SETFL, flags | O_NONBLOCK) != 0) fail("fcntl");
}

void PtyLine::go_away() { master_.reset(); }

}  // namespace corvane::sim
