#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QFile>

#include <system_error>

namespace corvane {

std::filesystem::path executable_folder() {
    // The kernel's link names the executable by the bytes of its path. Qt's
    // applicationDirPath passes through a QString, which cannot hold a byte
    // that is not UTF-8: for such a folder it names one that does not exist.
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && executable.is_absolute()) return executable.parent_path();
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

}  // namespace corvane
