#pragma once

#include "platform/port_query.h"

#include <vector>

namespace corvane {

// The serial devices "present" are the ones a test lists; their nodes may
// be plain files or ptys.
class ScriptedSerialDevices : public SerialDeviceSource {
public:
    explicit ScriptedSerialDevices(std::vector<SerialDevice> devices = {}) : devices_(std::move(devices)) {}
    std::vector<SerialDevice> present() const override { return devices_; }

private:
    std::vector<SerialDevice> devices_;
};

}  // namespace corvane
