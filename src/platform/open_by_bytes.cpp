#include "platform/open_by_bytes.h"

#include <fcntl.h>
#include <unistd.h>

namespace corvane {

bool open_by_bytes(QFile& file, const std::filesystem::path& path, QIODevice::OpenMode mode) {
    // Without a writer or reader at its other end, a pipe's open would wait
    // for one for ever; an ordinary file is not held up by the flag.
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if ((mode & QIODevice::WriteOnly) == 0) flags |= O_RDONLY;
    else flags |= O_CREAT | ((mode & QIODevice::ReadOnly) != 0 ? O_RDWR : O_WRONLY);
    const int descriptor = ::open(path.c_str(), flags, 0666);
    if (descriptor < 0) return false;
    if (file.open(descriptor, mode, QFileDevice::AutoCloseHandle)) return true;
    ::close(descriptor);
    return false;
}

}  // namespace corvane
