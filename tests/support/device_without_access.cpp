/*
 * Makes a device node unopenable for this thread and restores it afterwards. The constructor
 * records the node's stat, then either chmods it to 0 or, under effective UID 0, chowns it and
 * sets mode 0600 while dropping this thread's file-mode-bypassing capabilities. It then tries an
 * open to confirm the block. If the open still succeeds, or a change failed, undo() reverts at
 * once and active_ stays false. undo() runs again from the destructor and does nothing once both
 * flags are cleared.
 */
#include "support/device_without_access.h"

#include <cerrno>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace corvane {
namespace {

constexpr uid_t kNobody = 65534;

// The capabilities of this thread, whose effective set capset changes for
// this thread alone.
struct ThreadCapabilities {
    // Version 3 with pid 0 addresses the calling thread. The three capabilities used are numbered
    // below 32, so they all sit in data[0].
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};

    bool get() { return ::syscall(SYS_capget, &header, data) == 0; }
    bool set() { return ::syscall(SYS_capset, &header, data) == 0; }
};

constexpr unsigned kPassOverFileModes =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool set_aside_capabilities() {
    ThreadCapabilities capabilities;
    if (!capabilities.get()) return false;
    capabilities.data[0].effective &= ~kPassOverFileModes;
    return capabilities.set();
}

void take_back_capabilities() {
    ThreadCapabilities capabilities;
    if (!capabilities.get()) return;
    // Turns back on only the bits still in the permitted set.
    capabilities.data[0].effective |= capabilities.data[0].permitted & kPassOverFileModes;
    capabilities.set();
}

bool opens(const std::filesystem::path& device) {
    const int descriptor = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // Only EACCES counts as blocked. Any other failure, ENOENT for example, reports the node as
    // openable, so active_ stays false.
    if (descriptor < 0) return errno != EACCES;
    ::close(descriptor);
    return true;
}

}  // namespace

DeviceWithoutAccess::DeviceWithoutAccess(const std::filesystem::path& device) : device_(device) {
    // If stat fails, nothing is changed and active_ stays false.
    if (::stat(device.c_str(), &before_) != 0) return;
    if (::geteuid() == 0) {
        changed_ = ::chown(device.c_str(), kNobody, kNobody) == 0 && ::chmod(device.c_str(), 0600) == 0;
        capabilities_set_aside_ = changed_ && set_aside_capabilities();
    } else {
        changed_ = ::chmod(device.c_str(), 0) == 0;
    }
    active_ = changed_ && !opens(device);
    if (!active_) undo();
}

DeviceWithoutAccess::~DeviceWithoutAccess() { undo(); }

void DeviceWithoutAccess::undo() {
    if (capabilities_set_aside_) take_back_capabilities();
    capabilities_set_aside_ = false;
    if (changed_) {
        (void)!::chown(device_.c_str(), before_.st_uid, before_.st_gid);
        (void)!::chmod(device_.c_str(), before_.st_mode & 07777);
    }
    changed_ = false;
}

}  // namespace corvane
