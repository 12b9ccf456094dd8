#pragma once

#include <filesystem>
#include <string>

#include <sys/types.h>

namespace corvane {

// Ways another program keeps us from writing a file, for tests of what the
// writer does then. Each undoes itself when it goes.

// A whole-file write lock held through a separate open of the file in this
// process (an open-file-description lock).
class HeldOfdLock {
public:
    explicit HeldOfdLock(const std::filesystem::path& path);
    ~HeldOfdLock();
    HeldOfdLock(const HeldOfdLock&) = delete;
    HeldOfdLock& operator=(const HeldOfdLock&) = delete;

private:
    int fd_ = -1;
};

// A classic POSIX record lock held by a child process until this object goes,
// the way a spreadsheet program holds a file it has open.
class LockingProcess {
public:
    explicit LockingProcess(const std::filesystem::path& path);
    ~LockingProcess();
    LockingProcess(const LockingProcess&) = delete;
    LockingProcess& operator=(const LockingProcess&) = delete;

private:
    pid_t child_ = -1;
    int release_fd_ = -1;
};

// Makes an existing file unwritable for this process: read-only permissions,
// or for root (which ignores them) the immutable attribute. active() is false
// when neither can be had here, and why_not() then says why, for a test's
// skip. A folder made unwritable can still be looked into, but nothing can be
// created, renamed or removed in it.
class UnwritableFile {
public:
    explicit UnwritableFile(const std::filesystem::path& path);
    ~UnwritableFile();
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;

    bool active() const { return how_ != How::None; }
    const std::string& why_not() const { return why_not_; }

private:
    enum class How { None, Permissions, Immutable };
    std::filesystem::path path_;
    How how_ = How::None;
    std::string why_not_;
};

}  // namespace corvane
