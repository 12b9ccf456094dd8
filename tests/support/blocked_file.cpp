/*
 * Gives tests three ways to keep a file from being written, each undone by its destructor: an
 * open-file-description lock held in this process, a classic record lock held by a forked child
 * that waits on a pipe for release, and read-only permissions or, for root, the immutable
 * attribute. Both lock kinds use the same whole-file write lock.
 */
#include "support/blocked_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace corvane {
namespace {

// Reads errno, so it must run straight after the failing call.
[[noreturn]] void fail(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

struct flock whole_file_write_lock() {
    // Value-initialised: l_start and l_len are 0, covering the whole file however far it grows,
    // and l_pid is 0 as F_OFD_SETLK requires.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return lock;
}

// Sets or clears the immutable attribute. Returns 0, or the errno of the
// failure where the file system or our capabilities do not allow it.
int set_immutable(const std::filesystem::path& path, bool on) {
    // A read-only open suffices for the flag ioctls and also works on a directory.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int flags = 0;
    int failure = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 ? 0 : errno;
    if (failure == 0) {
        // Only the immutable bit changes; the other attribute flags are written back as read.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) failure = errno;
    }
    ::close(fd);
    return failure;
}

// Why root could not make `path` immutable, in words for a skipped test.
std::string immutable_refused(const std::filesystem::path& path, int failure) {
    const std::string lead = "root writes through permission bits, so this test needs the immutable attribute "
                             "(chattr +i) on " + path.string() + ": ";
    if (failure == EPERM) return lead + "the capability CAP_LINUX_IMMUTABLE is dropped here";
    if (failure == ENOTTY || failure == EOPNOTSUPP || failure == EINVAL)
        return lead + "its file system has no such attribute";
    return lead + "setting it failed (" + std::strerror(failure) + ")";
}

}  // namespace

HeldOfdLock::HeldOfdLock(const std::filesystem::path& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) fail("open " + path.string());
    auto lock = whole_file_write_lock();
    // Does not wait: if a conflicting lock is already held, construction throws. The lock lasts
    // until fd_ is closed.
    if (::fcntl(fd_, F_OFD_SETLK, &lock) != 0) fail("F_OFD_SETLK " + path.string());
}

HeldOfdLock::~HeldOfdLock() { ::close(fd_); }

LockingProcess::LockingProcess(const std::filesystem::path& path) {
    int ready[2];
    int release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(release, O_CLOEXEC) != 0) fail("pipe");
    child_ = ::fork();
    if (child_ < 0) fail("fork");
    if (child_ == 0) {
        // Only async-signal-safe calls from here on.
        ::close(ready[0]);
        ::close(release[1]);
        // This fd stays open, so the lock holds until the child exits.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
        auto lock = whole_file_write_lock();
        const char status = (fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0) ? 'L' : 'E';
        // 'L' tells the parent the lock is held, 'E' that opening or locking failed.
        if (::write(ready[1], &status, 1) != 1) ::_exit(1);
        char ignored;
        // Holds the lock until the parent closes its end of the pipe.
        while (::read(release[0], &ignored, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_fd_ = release[1];
    char status = 0;
    // ready[1] is already closed here, so a child that dies before writing makes this read return
    // 0 rather than block.
    const auto got = ::read(ready[0], &status, 1);
    ::close(ready[0]);
    if (got != 1 || status != 'L') {
        ::close(release_fd_);
        ::waitpid(child_, nullptr, 0);
        throw std::runtime_error("the child could not lock " + path.string());
    }
}

LockingProcess::~LockingProcess() {
    ::close(release_fd_);
    ::waitpid(child_, nullptr, 0);
}

UnwritableFile::UnwritableFile(const std::filesystem::path& path) : path_(path) {
    // Permission bits only bind a non-root user, hence the split.
    if (::geteuid() != 0) {
        using std::filesystem::perms;
        // A folder stays open to look into: only creating and removing is barred.
        const perms search = std::filesystem::is_directory(path_)
                                 ? perms::owner_exec | perms::group_exec | perms::others_exec
                                 : perms::none;
        // Replaces all bits, removing every write bit; this overload throws on failure.
        std::filesystem::permissions(path_, perms::owner_read | perms::group_read | perms::others_read | search);
        how_ = How::Permissions;
    } else if (const int failure = set_immutable(path_, true); failure == 0) {
        how_ = How::Immutable;
    } else {
        why_not_ = immutable_refused(path_, failure);
    }
}

UnwritableFile::~UnwritableFile() {
    std::error_code ignored;
    // Cleared first, since an immutable file refuses the permission change below.
    if (how_ == How::Immutable) set_immutable(path_, false);
    // Owner read and write are added to the remaining bits; the error_code form keeps a failure
    // from throwing out of the destructor.
    if (how_ != How::None)
        std::filesystem::permissions(path_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
}

}  // namespace corvane
