#include "platform/append_file.h"

#include "platform/vb_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {
namespace {

VbError permission_denied() { return {err::PermissionDenied, "Permission denied"}; }

VbError open_error(int error_number) {
    switch (error_number) {
    case EACCES:
    case EPERM: return permission_denied();
    case ENOENT:
    case ENOTDIR: return {76, "Path not found"};
    default: return {err::PathFileAccess, "Path/File access error"};
    }
}

VbError write_error(int error_number) {
    if (error_number == ENOSPC || error_number == EDQUOT) return {61, "Disk full"};
    return {57, "Device I/O error"};
}

bool lock_held_elsewhere(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file, however long it grows
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return false;
    return errno == EAGAIN || errno == EACCES;
}

}  // namespace

AppendFile::AppendFile(const std::filesystem::path& path) {
    // Without blocking: a FIFO put in the file's place would hold the open
    // until a reader came, and the program with it. A FIFO without a reader
    // fails here (ENXIO); one with a reader, or a device, is refused below.
    fd_ = FileDescriptor(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd_.valid()) throw open_error(errno);
    struct stat opened {};
    if (::fstat(fd_.get(), &opened) != 0) throw open_error(errno);
    if (!S_ISREG(opened.st_mode)) throw open_error(EINVAL);
    // Closing the descriptor drops the lock with it.
    if (lock_held_elsewhere(fd_.get())) throw permission_denied();
}

std::uintmax_t AppendFile::size() const {
    struct stat now {};
    if (::fstat(fd_.get(), &now) != 0) throw write_error(errno);
    return static_cast<std::uintmax_t>(now.st_size);
}

void AppendFile::append(std::string_view bytes) {
    struct stat before {};
    if (::fstat(fd_.get(), &before) != 0) throw write_error(errno);

    ssize_t written;
    do {
        written = ::write(fd_.get(), bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(bytes.size())) return;

    const int error_number = written < 0 ? errno : ENOSPC;
    if (written > 0) {
        // Best effort: if even the cut fails there is nothing better to do.
        [[maybe_unused]] const int ignored = ::ftruncate(fd_.get(), before.st_size);
    }
    throw write_error(error_number);
}

}  // namespace corvane
