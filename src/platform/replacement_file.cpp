#include "platform/replacement_file.h"

#include "platform/extended_attributes.h"
#include "platform/positioned_io.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCopyPiece = 64 * 1024;
constexpr std::size_t kKernelCopyPiece = 1024 * 1024;
constexpr int kNameAttempts = 100;

fs::path folder_of(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

std::string hidden_name(std::random_device& random) {
    return ".saving-" + std::to_string(std::uniform_int_distribution<unsigned long>{}(random));
}

// A name for the unnamed file `fd` at `path`. Naming it through its
// descriptor needs a capability on older kernels; its entry in /proc does
// not.
int link_by_descriptor(int fd, const fs::path& path) {
    if (::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    const std::string by_proc = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, by_proc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

}  // namespace

ReplacementFile::ReplacementFile(const fs::path& beside, mode_t mode) : folder_(folder_of(beside)) {
    fd_ = FileDescriptor(::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (fd_.valid()) return;
    // This file system cannot make a file without a name.
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        path_ = folder_ / hidden_name(random);
        fd_ = FileDescriptor(::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd_.valid()) return;
        error_ = errno;
        if (error_ != EEXIST) break;
    }
    path_.clear();
}

ReplacementFile::~ReplacementFile() {
    if (!path_.empty() && !placed_) ::unlink(path_.c_str());
}

int ReplacementFile::write(std::string_view bytes) {
    std::size_t done = 0;
    const int error = write_all_at(fd_.get(), bytes, written_, done);
    written_ += static_cast<off_t>(done);
    return error;
}

int ReplacementFile::copy_from(int from, off_t at) {
    // In the kernel first: the bytes need not pass through us, and a file
    // system that can share blocks between files does so.
    for (;;) {
        off_t to = written_;
        const ssize_t now = ::copy_file_range(from, &at, fd_.get(), &to, kKernelCopyPiece, 0);
        if (now == 0) return 0;
        if (now > 0) {
            written_ = to;
        } else if (errno != EINTR) {
            if (errno != ENOSYS && errno != EXDEV && errno != EINVAL && errno != EOPNOTSUPP) return errno;
            break;  // this file system cannot: read and write instead
        }
    }
    std::string piece(kCopyPiece, '\0');
    for (;;) {
        std::size_t got = 0;
        if (const int error = read_at(from, piece.data(), piece.size(), at, got)) return error;
        if (got == 0) return 0;
        if (const int error = write(std::string_view(piece.data(), got))) return error;
        at += static_cast<off_t>(got);
    }
}

bool ReplacementFile::take_owner(const struct stat& old) {
    struct stat now {};
    if (::fstat(fd_.get(), &now) != 0) return false;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
    return ::fchown(fd_.get(), old.st_uid, old.st_gid) == 0;
}

bool ReplacementFile::take_attributes(int from) { return carry_extended_attributes(from, fd_.get()); }

int ReplacementFile::set_mode(mode_t mode) { return ::fchmod(fd_.get(), mode) == 0 ? 0 : errno; }

int ReplacementFile::give_name() {
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const fs::path candidate = folder_ / hidden_name(random);
        const int error = link_by_descriptor(fd_.get(), candidate);
        if (error == EEXIST) continue;
        if (error == 0) path_ = candidate;
        return error;
    }
    return EEXIST;
}

int ReplacementFile::replace(const fs::path& target) {
    if (::fsync(fd_.get()) != 0) return errno;
    struct stat self {};
    if (::fstat(fd_.get(), &self) != 0) return errno;
    device_ = self.st_dev;
    inode_ = self.st_ino;
    // Complete and synced: from here on a kill can leave it, under its
    // hidden name, only for the moment until the rename.
    if (path_.empty()) {
        if (const int error = give_name()) return error;
    }
    if (const int error = fd_.close()) return error;
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    placed_ = true;
    // The new name lasts through a power cut only once the folder is synced
    // too. The file is complete and in place already, so a folder that
    // cannot be synced does not make the save a failure.
    const FileDescriptor folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) ::fsync(folder.get());
    return 0;
}

bool ReplacementFile::is_at(const fs::path& path) const {
    struct stat there {};
    return inode_ != 0 && ::lstat(path.c_str(), &there) == 0 && there.st_dev == device_ && there.st_ino == inode_;
}

}  // namespace corvane
