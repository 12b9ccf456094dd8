#pragma once

#include <QFile>

#include <filesystem>

namespace corvane {

// Opens `file` on `path` as the system names it, byte for byte. A QFile
// given a name takes it as a QString, which cannot hold a byte that is not
// UTF-8, so a file below such a folder would be missed. ReadWrite creates an
// absent file (mode 0666 less the umask), as QFile does. False when the
// system refuses, with errno saying why. The open never waits: a pipe
// without a peer opens at once or fails, and its reads do not wait either.
bool open_by_bytes(QFile& file, const std::filesystem::path& path, QIODevice::OpenMode mode);

}  // namespace corvane
