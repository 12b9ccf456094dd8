#include "platform/file_start_rewrite.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace corvane {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCopyPiece = 64 * 1024;
constexpr std::size_t kKernelCopyPiece = 1024 * 1024;
constexpr int kNameAttempts = 100;

[[noreturn]] void fail(const std::string& why, RewriteOutcome outcome) { throw FileRewriteError(why, outcome); }

[[noreturn]] void fail_with(int error_number, RewriteOutcome outcome) {
    fail(std::generic_category().message(error_number), outcome);
}

void refuse_unless_ordinary(mode_t mode) {
    if (S_ISDIR(mode)) fail("it is a folder", RewriteOutcome::NothingWritten);
    if (!S_ISREG(mode)) fail("it is not an ordinary file", RewriteOutcome::NothingWritten);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closing can be the first to report a write the system had deferred.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Both return 0 or the error number; `done` counts the bytes moved before it.
int write_all_at(int fd, std::string_view bytes, off_t at, std::size_t& done) {
    done = 0;
    while (done < bytes.size()) {
        const ssize_t now = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (now < 0 && errno == EINTR) continue;
        if (now < 0) return errno;
        if (now == 0) return ENOSPC;
        done += static_cast<std::size_t>(now);
    }
    return 0;
}

int read_at(int fd, char* into, std::size_t size, off_t at, std::size_t& done) {
    done = 0;
    while (done < size) {
        const ssize_t now = ::pread(fd, into + done, size - done, at + static_cast<off_t>(done));
        if (now < 0 && errno == EINTR) continue;
        if (now < 0) return errno;
        if (now == 0) break;  // the end of the file
        done += static_cast<std::size_t>(now);
    }
    return 0;
}

fs::path folder_of(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// A new file beside the one it will replace, removed again unless it has
// taken that file's place.
class TemporaryFile {
public:
    explicit TemporaryFile(const fs::path& beside) : folder_(folder_of(beside)) {
        std::random_device random;
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            const auto number = std::uniform_int_distribution<unsigned long>{}(random);
            path_ = folder_ / (".saving-" + std::to_string(number));
            // The same mode as any new file of ours: 0666 less the umask.
            const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                fd_.emplace(fd);
                return;
            }
            error_ = errno;
            if (error_ != EEXIST) return;
        }
    }
    ~TemporaryFile() {
        if (fd_ && !placed_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // 0 when the file was made, else why not.
    int error() const { return fd_ ? 0 : error_; }
    int fd() const { return fd_->get(); }

    void write_from(std::string_view bytes, RewriteOutcome outcome) {
        std::size_t done = 0;
        if (const int error = write_all_at(fd(), bytes, written_, done)) fail_with(error, outcome);
        written_ += static_cast<off_t>(done);
    }

    // The bytes of `from` from `at` to its end, a bounded piece at a time.
    void copy_from(int from, off_t at, RewriteOutcome outcome) {
        // In the kernel first: the bytes need not pass through us, and a file
        // system that can share blocks between files does so.
        for (;;) {
            off_t to = written_;
            const ssize_t now = ::copy_file_range(from, &at, fd(), &to, kKernelCopyPiece, 0);
            if (now == 0) return;
            if (now > 0) {
                written_ = to;
            } else if (errno != EINTR) {
                if (errno != ENOSYS && errno != EXDEV && errno != EINVAL && errno != EOPNOTSUPP)
                    fail_with(errno, outcome);
                break;  // this file system cannot: read and write instead
            }
        }
        std::string piece(kCopyPiece, '\0');
        for (;;) {
            std::size_t got = 0;
            if (const int error = read_at(from, piece.data(), piece.size(), at, got)) fail_with(error, outcome);
            if (got == 0) return;
            write_from(std::string_view(piece.data(), got), outcome);
            at += static_cast<off_t>(got);
        }
    }

    // Synced and closed, then renamed over `target`.
    void replace(const fs::path& target, RewriteOutcome outcome) {
        if (::fsync(fd()) != 0) fail_with(errno, outcome);
        if (const int error = fd_->close()) fail_with(error, outcome);
        if (::rename(path_.c_str(), target.c_str()) != 0) fail_with(errno, outcome);
        placed_ = true;
        // The new name lasts through a power cut only once the folder is
        // synced too. The file is complete and in place already, so a folder
        // that cannot be synced does not make the save a failure.
        const Descriptor folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.valid()) ::fsync(folder.get());
    }

private:
    fs::path folder_;
    fs::path path_;
    std::optional<Descriptor> fd_;
    int error_ = 0;
    off_t written_ = 0;
    bool placed_ = false;
};

void write_new_file(const fs::path& path, std::string_view start) {
    constexpr auto outcome = RewriteOutcome::NothingWritten;
    TemporaryFile temporary(path);
    if (const int error = temporary.error()) fail_with(error, outcome);
    temporary.write_from(start, outcome);
    temporary.replace(path, outcome);
}

void rewrite_in_place(int fd, const struct stat& old, std::string_view start) {
    const auto old_size = static_cast<std::size_t>(old.st_size);
    std::string old_start(std::min(old_size, start.size()), '\0');
    std::size_t got = 0;
    if (const int error = read_at(fd, old_start.data(), old_start.size(), 0, got))
        fail_with(error, RewriteOutcome::FileUnchanged);
    if (got != old_start.size()) fail("the file changed while it was read", RewriteOutcome::FileUnchanged);

    std::size_t written = 0;
    int error = write_all_at(fd, start, 0, written);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (error == 0) return;

    // Put back what was overwritten and cut off what was added.
    std::size_t put_back = 0;
    const bool restored = write_all_at(fd, std::string_view(old_start).substr(0, written), 0, put_back) == 0 &&
                          (old_size >= start.size() || ::ftruncate(fd, old.st_size) == 0) && ::fsync(fd) == 0;
    fail_with(error, restored ? RewriteOutcome::FileUnchanged : RewriteOutcome::FileMayBeMixed);
}

void rewrite_existing_file(const fs::path& target, std::string_view start) {
    constexpr auto outcome = RewriteOutcome::FileUnchanged;
    // Non-blocking: a FIFO put in the file's place since it was looked at
    // must not hold the program.
    Descriptor old(::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!old.valid()) fail_with(errno, outcome);
    struct stat opened {};
    if (::fstat(old.get(), &opened) != 0) fail_with(errno, outcome);
    refuse_unless_ordinary(opened.st_mode);

    TemporaryFile temporary(target);
    if (const int error = temporary.error()) {
        if (error == EACCES || error == EPERM) return rewrite_in_place(old.get(), opened, start);
        fail_with(error, outcome);
    }
    temporary.write_from(start, outcome);
    temporary.copy_from(old.get(), static_cast<off_t>(start.size()), outcome);
    // The owner first: a change of owner clears the set-ID bits of the mode.
    [[maybe_unused]] const int owner_kept = ::fchown(temporary.fd(), opened.st_uid, opened.st_gid);
    if (::fchmod(temporary.fd(), opened.st_mode & 07777) != 0) fail_with(errno, outcome);
    temporary.replace(target, outcome);
}

}  // namespace

void rewrite_file_start(const fs::path& path, std::string_view start) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        if (errno != ENOENT) fail_with(errno, RewriteOutcome::NothingWritten);
        return write_new_file(path, start);
    }
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) {
        const bool dangling = errno == ENOENT && S_ISLNK(entry.st_mode);
        if (dangling) fail("the link leads to no file", RewriteOutcome::NothingWritten);
        fail_with(errno, RewriteOutcome::NothingWritten);
    }
    refuse_unless_ordinary(file.st_mode);
    if (!S_ISLNK(entry.st_mode)) return rewrite_existing_file(path, start);

    // The file a link leads to is the one rewritten; the link stays.
    std::error_code error;
    const fs::path target = fs::canonical(path, error);
    if (error) fail(error.message(), RewriteOutcome::FileUnchanged);
    rewrite_existing_file(target, start);
}

}  // namespace corvane
