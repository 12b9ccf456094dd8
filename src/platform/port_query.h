#pragma once

#include "platform/program_folder.h"
#include "platform/vb_error.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// A serial device the system reports as present.
struct SerialDevice {
    std::filesystem::path node;         // /dev/ttyUSB0
    std::string description;            // "FT232R USB UART"; may be empty
    std::filesystem::path stable_path;  // its /dev/serial/by-id name; empty without one
};

// Where the devices present come from: the system in the program, a list in
// tests.
class SerialDeviceSource {
public:
    virtual ~SerialDeviceSource() = default;
    virtual std::vector<SerialDevice> present() const = 0;
};

// The serial ports the system knows (QSerialPortInfo), each with its
// /dev/serial/by-id name where udev made one.
class SystemSerialDevices final : public SerialDeviceSource {
public:
    std::vector<SerialDevice> present() const override;
};

// One object of the port query: its path text and its display name,
// "description (COMn)", in which the port is the only "COM": the port list
// splits the name at its first one. An object whose link could not be made
// carries the error instead of a name.
struct PortQueryItem {
    std::string path;
    std::string name;
    std::optional<VbError> failure;
};

// The port query of the port list. Every COMn the program folder's ports/
// links give a present device is one object, in the order of n; a link
// whose target is gone is left out, and keeps its number for the device it
// named. A present device without a link gets one, ports/COMn with the
// lowest free n, pointing at its stable name where it has one, so that the
// name picked today still finds the same adapter after a re-plug. A
// /dev/ttyS<k> keeps the COM<k+1> it has without any link, when that is free.
class PortQuery {
public:
    PortQuery(ProgramFolder folder, const SerialDeviceSource& devices);

    std::vector<PortQueryItem> ExecQuery() const;

private:
    ProgramFolder folder_;
    const SerialDeviceSource& devices_;
};

}  // namespace corvane
