#pragma once

#include "platform/file_descriptor.h"

#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace corvane {

// A new file that is to take the place of another in the same folder.
// Where the file system allows it, it has no name until it is complete and
// synced, so a program killed while writing it leaves nothing behind;
// elsewhere it has a hidden name of its own from the start. Until it takes
// the other file's place, a named one is removed again when it goes.
//
// Every call returns 0 or the error number, unless it says otherwise.
class ReplacementFile {
public:
    // Made with permissions `mode` (less the umask).
    ReplacementFile(const std::filesystem::path& beside, mode_t mode);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Why it could not be made, or 0.
    int error() const { return fd_.valid() ? 0 : error_; }

    // Appends `bytes`.
    int write(std::string_view bytes);
    // Appends the bytes of `from` from `at` to its end, a bounded piece at a time.
    int copy_from(int from, off_t at);

    // Gives it the owner and group of `old`. False when the system does not
    // let us.
    bool take_owner(const struct stat& old);
    // Gives it the extended attributes (and so the ACLs) of the file open as
    // `from`. False when one cannot be carried over.
    bool take_attributes(int from);
    int set_mode(mode_t mode);

    // Synced and closed, then renamed over `target`.
    int replace(const std::filesystem::path& target);
    // Whether `path` names this file. After replace(), it may not: until the
    // rename, anyone who may write the folder can put a file of their own
    // under this one's name, and the rename then puts theirs in place.
    bool is_at(const std::filesystem::path& path) const;

private:
    int give_name();

    std::filesystem::path folder_;
    std::filesystem::path path_;  // empty while it has no name
    FileDescriptor fd_;
    int error_ = 0;
    off_t written_ = 0;
    dev_t device_ = 0;  // this file's identity, once it has been synced
    ino_t inode_ = 0;
    bool placed_ = false;
};

}  // namespace corvane
