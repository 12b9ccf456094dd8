// Kept apart from the rest of the pty code: termios2, which carries the line
// speed as a plain number (custom rates too), clashes with <termios.h>.
#include "pty_line.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <string>

namespace corvane::sim {

namespace {

char parity_letter(tcflag_t cflag) {
    if ((cflag & PARENB) == 0) return 'N';
    if ((cflag & CMSPAR) != 0) return (cflag & PARODD) != 0 ? 'M' : 'S';
    return (cflag & PARODD) != 0 ? 'O' : 'E';
}

int data_bits(tcflag_t cflag) {
    switch (cflag & CSIZE) {
    case CS5: return 5;
    case CS6: return 6;
    case CS7: return 7;
    default: return 8;
    }
}

// A UART sends one and a half stop bits for 5-bit characters set to two.
const char* stop_bits(tcflag_t cflag) {
    if ((cflag & CSTOPB) == 0) return "1";
    return (cflag & CSIZE) == CS5 ? "1.5" : "2";
}

bool transparent(const termios2& mode) {
    constexpr tcflag_t kAlteringInput = IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF;
    constexpr tcflag_t kAlteringLocal = ECHO | ECHONL | ICANON | ISIG | IEXTEN;
    return (mode.c_iflag & kAlteringInput) == 0 && (mode.c_lflag & kAlteringLocal) == 0
           && (mode.c_oflag & OPOST) == 0;
}

}  // namespace

std::string PtyLine::line_report() const {
    termios2 mode{};
    if (!present() || ::ioctl(master_.get(), TCGETS2, &mode) != 0) return "gone";
    std::string report = std::to_string(mode.c_ospeed);
    report += ',';
    report += parity_letter(mode.c_cflag);
    report += ',';
    report += std::to_string(data_bits(mode.c_cflag));
    report += ',';
    report += stop_bits(mode.c_cflag);
    report += transparent(mode) ? " raw" : " cooked";
    if ((mode.c_cflag & CRTSCTS) != 0) report += " rtscts";
    return report;
}

unsigned PtyLine::line_speed() const {
    termios2 mode{};
    if (!present() || ::ioctl(master_.get(), TCGETS2, &mode) != 0) return 0;
    return mode.c_ospeed;
}

}  // namespace corvane::sim
