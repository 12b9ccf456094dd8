#pragma once

#include "platform/file_descriptor.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace corvane {

// A text file opened only to add to its end, held for one write and closed
// when the object goes. Other programs may read the file between writes.
//
// Opening creates a missing file and raises Permission denied (70) when the
// file may not be written or another program holds a lock on it: we take a
// non-blocking whole-file write lock of the open-file-description kind
// (fcntl F_OFD_SETLK). It conflicts with the POSIX record locks that editors
// and spreadsheet programs take from other processes and with any other open
// of the file that holds such a lock, which is what "the file is in use"
// means on this platform. A file system without locks is written unlocked.
// Only an ordinary file is written: anything else in its place (a FIFO, a
// device, a folder) raises Path/File access error (75) without waiting for
// it, as other open failures do; Path not found (76) when the folder is
// missing.
class AppendFile {
public:
    explicit AppendFile(const std::filesystem::path& path);

    // The file's length now, in bytes.
    std::uintmax_t size() const;

    // One write of all `bytes`. A short or failed write is cut back to the
    // old end, so the file never ends in half a record; then it raises Disk
    // full (61) or Device I/O error (57).
    void append(std::string_view bytes);

private:
    FileDescriptor fd_;
};

}  // namespace corvane
