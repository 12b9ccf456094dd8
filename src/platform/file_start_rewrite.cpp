#include "platform/file_start_rewrite.h"

#include "platform/file_descriptor.h"
#include "platform/positioned_io.h"
#include "platform/replacement_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The bits of a mode that chmod sets: the permissions, and set-user-ID,
// set-group-ID and sticky.
constexpr mode_t kSettableModeBits = 07777;
// What a new file is made with, less the umask.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kOwnerOnly = 0600;
// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

[[noreturn]] void fail(const std::string& why, RewriteOutcome outcome) { throw FileRewriteError(why, outcome); }

[[noreturn]] void fail_with(int error_number, RewriteOutcome outcome) {
    fail(std::generic_category().message(error_number), outcome);
}

void check(int error_number, RewriteOutcome outcome) {
    if (error_number != 0) fail_with(error_number, outcome);
}

void refuse_unless_ordinary(mode_t mode) {
    if (S_ISDIR(mode)) fail("it is a folder", RewriteOutcome::NothingWritten);
    if (!S_ISREG(mode)) fail("it is not an ordinary file", RewriteOutcome::NothingWritten);
}

fs::path folder_of(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// A link is followed only when it belongs to us or to the owner of its
// folder, as the kernel has it for links in shared sticky folders. Anyone
// else who may write the folder could have put it there to lead our save
// onto a file of ours they cannot reach.
void refuse_unless_trusted(const fs::path& link, const struct stat& entry, bool is_the_saved_name) {
    if (entry.st_uid == ::geteuid()) return;
    struct stat folder {};
    if (::stat(folder_of(link).c_str(), &folder) != 0) fail_with(errno, RewriteOutcome::NothingWritten);
    if (entry.st_uid == folder.st_uid) return;
    const std::string which = is_the_saved_name ? "the link" : "the link " + link.string();
    fail(which + " belongs neither to you nor to the owner of its folder", RewriteOutcome::NothingWritten);
}

// Where `path` leads, link by link, each one checked; `entry` is what
// lstat said of `path` and ends as what it says of the file reached.
fs::path follow_trusted_links(const fs::path& path, struct stat& entry) {
    fs::path at = path;
    for (int links = 0; S_ISLNK(entry.st_mode); ++links) {
        if (links == kMostLinks) fail_with(ELOOP, RewriteOutcome::NothingWritten);
        refuse_unless_trusted(at, entry, links == 0);
        std::error_code error;
        const fs::path leads_to = fs::read_symlink(at, error);
        if (error) fail(error.message(), RewriteOutcome::NothingWritten);
        at = leads_to.is_absolute() ? leads_to : folder_of(at) / leads_to;
        if (::lstat(at.c_str(), &entry) != 0) {
            if (errno == ENOENT) fail("the link leads to no file", RewriteOutcome::NothingWritten);
            fail_with(errno, RewriteOutcome::NothingWritten);
        }
    }
    return at;
}

// Puts `file` under `target` and makes sure the name holds it: in a folder
// others may write, a file of theirs renamed onto the new file's name before
// the rename would take the saved file's place.
void place(ReplacementFile& file, const fs::path& target, RewriteOutcome outcome) {
    check(file.replace(target), outcome);
    if (!file.is_at(target))
        fail("a file this save did not write took its place", RewriteOutcome::ReplacedByAnother);
}

void write_new_file(const fs::path& path, std::string_view start) {
    constexpr auto outcome = RewriteOutcome::NothingWritten;
    // Nothing in it that its readers may not see once it is saved.
    ReplacementFile file(path, kNewFileMode);
    check(file.error(), outcome);
    check(file.write(start), outcome);
    place(file, path, outcome);
}

void rewrite_in_place(int fd, const struct stat& old, std::string_view start) {
    const auto old_size = static_cast<std::size_t>(old.st_size);
    std::string old_start(std::min(old_size, start.size()), '\0');
    std::size_t got = 0;
    check(read_at(fd, old_start.data(), old_start.size(), 0, got), RewriteOutcome::FileUnchanged);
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

enum class Replaced { Done, NotFaithfully };

// A new file in the old one's place, unless it could not be the same file
// to everyone but its content: its owner and group, its mode, its extended
// attributes and ACLs.
Replaced replace_file(int old, const struct stat& opened, const fs::path& target, std::string_view start) {
    constexpr auto outcome = RewriteOutcome::FileUnchanged;
    // Private from the start: only the owner may read the old file's bytes
    // while they are copied, and not even they where the old file barred them.
    ReplacementFile file(target, opened.st_mode & kOwnerOnly);
    if (const int error = file.error()) {
        if (error == EACCES || error == EPERM) return Replaced::NotFaithfully;  // the folder says no
        fail_with(error, outcome);
    }
    // Before anything is copied: a change of owner clears the set-ID bits,
    // and an owner we cannot give is not worth a copy of the file.
    if (!file.take_owner(opened)) return Replaced::NotFaithfully;
    check(file.write(start), outcome);
    check(file.copy_from(old, static_cast<off_t>(start.size())), outcome);
    if (!file.take_attributes(old)) return Replaced::NotFaithfully;
    check(file.set_mode(opened.st_mode & kSettableModeBits), outcome);
    place(file, target, outcome);
    return Replaced::Done;
}

void rewrite_existing_file(const fs::path& target, std::string_view start) {
    constexpr auto outcome = RewriteOutcome::FileUnchanged;
    // Neither a FIFO nor a link put in the file's place since it was looked
    // at is taken: the first must not hold the program, the second was not
    // checked.
    const FileDescriptor old(::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!old.valid() && errno == ELOOP) fail("it became a link while it was saved", outcome);
    if (!old.valid()) fail_with(errno, outcome);
    struct stat opened {};
    if (::fstat(old.get(), &opened) != 0) fail_with(errno, outcome);
    refuse_unless_ordinary(opened.st_mode);

    // A new file would leave the file's other names holding the old content.
    const bool has_other_names = opened.st_nlink > 1;
    if (has_other_names || replace_file(old.get(), opened, target, start) == Replaced::NotFaithfully)
        rewrite_in_place(old.get(), opened, start);
}

}  // namespace

void rewrite_file_start(const fs::path& path, std::string_view start) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0) {
        if (errno != ENOENT) fail_with(errno, RewriteOutcome::NothingWritten);
        return write_new_file(path, start);
    }
    // The file a link leads to is the one rewritten; the link stays.
    const fs::path target = follow_trusted_links(path, entry);
    refuse_unless_ordinary(entry.st_mode);
    rewrite_existing_file(target, start);
}

}  // namespace corvane
