/*
 * Blocks SIGXFSZ on the calling thread while a FileSizeSignalHeld lives, and restores the saved
 * mask when it goes. If the blocking call failed, the destructor does nothing.
 */
#include "platform/file_size_signal.h"

#include <ctime>
#include <pthread.h>

namespace corvane {
namespace {

sigset_t only_file_size_signal() {
    sigset_t set;
    ::sigemptyset(&set);
    ::sigaddset(&set, SIGXFSZ);
    return set;
}

}  // namespace

FileSizeSignalHeld::FileSizeSignalHeld() {
    const sigset_t set = only_file_size_signal();
    held_ = ::pthread_sigmask(SIG_BLOCK, &set, &old_mask_) == 0;
}

FileSizeSignalHeld::~FileSizeSignalHeld() {
    if (!held_) return;
    // Held back before we came, it is the caller's to take.
    if (::sigismember(&old_mask_, SIGXFSZ) != 1) {
        const sigset_t set = only_file_size_signal();
        const timespec no_wait{};
        // A zero timeout makes sigtimedwait take a pending signal without waiting, so the loop
        // stops once none is pending.
        while (::sigtimedwait(&set, nullptr, &no_wait) == SIGXFSZ) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
}

}  // namespace corvane
