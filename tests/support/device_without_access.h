#pragma once

#include <filesystem>

#include <sys/stat.h>

namespace corvane {

// Keeps this thread from opening a device node, the way a device's file
// mode keeps out a user outside its group (the dialout group of a serial
// adapter). For a user that is mode 0000. Root passes over file modes, so
// for root the node goes to another owner with mode 0600 and this thread
// (only this one) sets aside the capabilities that pass over file modes.
// active() is false where neither can be had. Undone when the object goes.
class DeviceWithoutAccess {
public:
    explicit DeviceWithoutAccess(const std::filesystem::path& device);
    ~DeviceWithoutAccess();
    DeviceWithoutAccess(const DeviceWithoutAccess&) = delete;
    DeviceWithoutAccess& operator=(const DeviceWithoutAccess&) = delete;

    bool active() const { return active_; }

private:
    void undo();

    std::filesystem::path device_;
    struct stat before_ {};
    bool changed_ = false;
    bool capabilities_set_aside_ = false;
    bool active_ = false;
};

}  // namespace corvane
