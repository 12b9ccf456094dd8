#pragma once

#include <signal.h>

namespace corvane {

// While it lives, SIGXFSZ is held back on this thread, so that a write past
// the process's file-size limit (ulimit -f) fails with EFBIG, as on a full
// disk, instead of ending the program. A signal raised meanwhile is taken
// off before the thread's old signal mask comes back.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld();
    ~FileSizeSignalHeld();
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    sigset_t old_mask_{};
    bool held_ = false;
};

}  // namespace corvane
