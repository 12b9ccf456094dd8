#pragma once

#include <cstddef>

#include <signal.h>
#include <sys/resource.h>

namespace corvane {

// Limits of this process for tests of what a writer does when the system
// says no. Each puts the old limit back when it goes.

// Writes that would take any file past `bytes` fail: a short write up to the
// limit, then EFBIG (the signal that would end the process is ignored). The
// writer sees what it sees on a full disk, without a file system to fill.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_limit_{};
    struct sigaction old_action_ {};
};

// The process can map at most `extra` bytes more than it has mapped now, so
// an allocation of a large block fails with std::bad_alloc.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::size_t extra);
    ~AddressSpaceLimit();
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit old_limit_{};
};

}  // namespace corvane
