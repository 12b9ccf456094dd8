#pragma once

#include "platform/program_folder.h"

#include <filesystem>

namespace corvane {

// A fresh, empty program folder under $TMPDIR (or /tmp), removed with
// everything in it when the object goes.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    ProgramFolder folder() const { return ProgramFolder(path_); }

    // Makes ports/COM<number> a link to `device`, replacing whatever was there.
    void link_port(int number, const std::filesystem::path& device) const;
    // Makes ports/COM<number> a link to a path that does not exist.
    void link_port_dangling(int number) const;

private:
    std::filesystem::path path_;
};

}  // namespace corvane
