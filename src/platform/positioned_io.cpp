/*
 * Loops pwrite and pread until the whole span moves or the file ends, retrying after EINTR; each
 * pass offsets by the bytes already moved, leaving the descriptor's own position alone.
 */
#include "platform/positioned_io.h"

#include <cerrno>
#include <unistd.h>

namespace corvane {

int write_all_at(int fd, std::string_view bytes, off_t at, std::size_t& done) {
    done = 0;
    while (done < bytes.size()) {
        const ssize_t now = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (now < 0 && errno == EINTR) continue;
        if (now < 0) return errno;
        // A write that moves nothing would loop for ever; it counts as a full device.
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

}  // namespace corvane
