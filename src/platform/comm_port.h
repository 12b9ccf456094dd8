#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace corvane {

// The serial port control the link drives. Every failure is a VbError with
// the control's numbers: 8002 invalid port number (also: no such device),
// 8005 port already open (held by another program), 70 permission denied
// (the device's mode keeps the user out), 8018 operation valid only while
// open, 8020 device read error (also: the device vanished), 8021 device
// settings error, 380 a settings text it cannot parse.
class CommPort {
public:
    virtual ~CommPort() = default;

    // Port number n selects COMn; only while closed; n <= 0 raises 8002.
    virtual void set_CommPort(std::int16_t number) = 0;
    virtual std::int16_t CommPort_number() const = 0;
    // "baud,parity letter,data bits,stop bits", e.g. "19200,N,8,2".
    virtual void set_Settings(const std::string& settings) = 0;
    virtual const std::string& Settings() const = 0;
    virtual bool PortOpen() const = 0;
    virtual void set_PortOpen(bool open) = 0;
    // Everything received since the last read, oldest first; empty if
    // nothing came. A port may keep only the newest bytes of a flood.
    virtual std::vector<std::uint8_t> Input() = 0;
    // Queues the bytes and returns at once.
    virtual void Output(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace corvane
