#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace corvane {

// What a failed rewrite left behind.
enum class RewriteOutcome {
    NothingWritten,      // there was no file to change, and none was made
    FileUnchanged,       // the old file is as it was
    FileMayBeMixed,      // a rewrite in place failed and could not be undone
    ReplacedByAnother,   // the name holds a file this rewrite did not write
};

class FileRewriteError : public std::runtime_error {
public:
    FileRewriteError(const std::string& why, RewriteOutcome outcome) : std::runtime_error(why), outcome_(outcome) {}
    RewriteOutcome outcome() const { return outcome_; }

private:
    RewriteOutcome outcome_;
};

// Writes `start` over the first bytes of the ordinary file at `path` and
// keeps the old bytes after it, or makes a new file of just `start`. A link
// is followed and stays a link, but only a link that belongs to this
// process's user or to the owner of the folder it is in: a link of anyone
// else is refused (in a folder that others may write, it could lead the save
// onto a file they cannot reach). Anything else at `path` (a folder, a FIFO,
// a device, a link that leads nowhere) is refused without being opened, and
// a link put in the file's place after these checks is not followed.
//
// The new content goes to a new file beside the old one: written, synced
// in full, given the old file's owner, group, extended attributes (ACLs
// among them) and mode, and only then renamed over the old file. Until then
// only the owner can read it, and where the file system allows, it has no
// name, so a program killed meanwhile leaves nothing behind. A failure
// before the rename leaves the old file whole and removes the new one; a
// name that holds another file after the rename is a failure too. The
// old bytes after `start` are copied in bounded pieces however long the
// file is. In a process that ignores SIGXFSZ, as the console does, a write
// past the file-size limit fails like a full disk.
//
// The file is rewritten in place instead where a new file could not be the
// same file: the folder refuses a new file, the file has other names (hard
// links), or its owner, group or an extended attribute cannot be given to a
// new file. In place keeps all of these. The first bytes are read first and
// put back if the write or the sync fails. What this cannot cover: a crash
// during the rewrite, a failure of the putting back, or a reader in the
// middle of it can see the file part old and part new.
//
// Failures raise FileRewriteError with the reason and what was left.
void rewrite_file_start(const std::filesystem::path& path, std::string_view start);

}  // namespace corvane
