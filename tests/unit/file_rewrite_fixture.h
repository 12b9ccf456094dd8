#pragma once

#include "platform/file_start_rewrite.h"
#include "support/child_process.h"
#include "support/file_contents.h"
#include "support/syscall_filter.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <system_error>

// What the tests of rewrite_file_start share: files of a pattern, owners,
// modes and attributes set and read, the rewrite run in a child, and a
// folder with an old file to rewrite.
namespace corvane {

namespace fs = std::filesystem;

// The kept tail spans several pieces of the copy by reading and writing.
inline constexpr std::size_t kOldSize = 200 * 1024;
inline constexpr std::size_t kStartSize = 109 * 128;
inline constexpr uid_t kNobody = 65534;
inline constexpr uid_t kOtherUser = 1234;
inline constexpr gid_t kOtherGroup = 1235;

inline std::string patterned(std::size_t size, int step) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * step + 3);
    return bytes;
}

inline void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

inline struct stat stat_of(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) throw std::system_error(errno, std::generic_category(), path.string());
    return status;
}

inline void set_owner(const fs::path& path, uid_t user, gid_t group) {
    if (::chown(path.c_str(), user, group) != 0) throw std::system_error(errno, std::generic_category(), "chown");
}

inline void set_link_owner(const fs::path& link, uid_t user, gid_t group) {
    if (::lchown(link.c_str(), user, group) != 0) throw std::system_error(errno, std::generic_category(), "lchown");
}

inline void set_mode(const fs::path& path, mode_t mode) {
    if (::chmod(path.c_str(), mode) != 0) throw std::system_error(errno, std::generic_category(), "chmod");
}

// The attribute's value, or nothing when the file has none by that name.
inline std::optional<std::string> attribute(const fs::path& path, const char* name) {
    char value[256];
    const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
    if (size < 0) return std::nullopt;
    return std::string(value, static_cast<std::size_t>(size));
}

// An ACL as the kernel keeps it: owner rw, user 1234 r, group r, the mask
// given, others nothing (with mask r, mode 0640 and one named user).
inline std::string acl_with_a_named_user(std::uint16_t mask = 4) {
    struct Entry {
        std::uint16_t tag, permissions;
        std::uint32_t id;
    };
    constexpr std::uint32_t kNoId = 0xFFFFFFFF;
    const Entry entries[] = {
        {0x01, 6, kNoId}, {0x02, 4, kOtherUser}, {0x04, 4, kNoId}, {0x10, mask, kNoId}, {0x20, 0, kNoId},
    };
    std::string bytes;
    const auto put = [&bytes](auto value) {
        for (std::size_t i = 0; i < sizeof value; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(std::uint32_t{2});  // the format's version
    for (const Entry& entry : entries) {
        put(entry.tag);
        put(entry.permissions);
        put(entry.id);
    }
    return bytes;
}

// Sets an attribute, or says why this file system takes none.
inline std::string set_attribute(const fs::path& path, const char* name, const std::string& value) {
    if (::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0) return {};
    return "the test folder's file system refuses the attribute " + std::string(name) + ": " + std::strerror(errno);
}

// The path a paused call names: rename's old name, open's file.
inline std::string path_argument(const seccomp_data& call) {
    switch (call.nr) {
#ifdef SYS_rename
    case SYS_rename:
#endif
#ifdef SYS_open
    case SYS_open:
#endif
        return reinterpret_cast<const char*>(call.args[0]);
    default: return reinterpret_cast<const char*>(call.args[1]);  // renameat, renameat2, openat
    }
}

#ifdef SYS_rename
inline const std::initializer_list<long> kRenames{SYS_rename, SYS_renameat, SYS_renameat2};
#else
inline const std::initializer_list<long> kRenames{SYS_renameat, SYS_renameat2};
#endif
#ifdef SYS_open
inline const std::initializer_list<long> kOpens{SYS_open, SYS_openat};
#else
inline const std::initializer_list<long> kOpens{SYS_openat};
#endif

// Makes this process the unprivileged user nobody, in group `group`.
inline void become_nobody(gid_t group) {
    if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(kNobody) != 0)
        throw std::system_error(errno, std::generic_category(), "becoming user nobody");
}

inline const char* outcome_word(RewriteOutcome outcome) {
    switch (outcome) {
    case RewriteOutcome::NothingWritten: return "nothing written";
    case RewriteOutcome::FileUnchanged: return "unchanged";
    case RewriteOutcome::FileMayBeMixed: return "may be mixed";
    case RewriteOutcome::ReplacedByAnother: return "replaced by another";
    }
    return "?";
}

// The rewrite run in a child after `prepare`, and what it ended with:
// "done", or what was left and why.
inline ChildEnd rewrite_in_child(const fs::path& path, const std::string& start, const std::function<void()>& prepare) {
    return run_in_child([&] {
        prepare();
        try {
            rewrite_file_start(path, start);
            return std::string("done");
        } catch (const FileRewriteError& error) {
            return std::string(outcome_word(error.outcome())) + " : " + error.what();
        }
    });
}

// A folder of its own that other users may enter, holding the file
// "old.par": 200 KiB of a pattern, mode 0640.
class FileStartRewrite : public testing::Test {
public:
    FileStartRewrite() {
        set_mode(temp.path(), 0755);
        fs::create_directory(folder);
        write_file(file, old);
        set_mode(file, 0640);
    }

    // What the file holds after a rewrite: the new start, then the old tail.
    std::string rewritten() const { return start + old.substr(start.size()); }

    // Why user nobody cannot reach the folder, if so.
    std::string unreachable_for_others() const {
        for (fs::path at = temp.path(); at.has_relative_path(); at = at.parent_path()) {
            if ((stat_of(at).st_mode & S_IXOTH) == 0) return at.string() + " is closed to other users";
        }
        return {};
    }
    // Whether the folder's file system makes files with no name.
    bool makes_unnamed_files() const {
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }

    TempProgramFolder temp;
    const fs::path folder = temp.path() / "files";
    const fs::path file = folder / "old.par";
    const std::string old = patterned(kOldSize, 7);
    const std::string start = patterned(kStartSize, 13);
};

// Why a row cannot run here; empty when it can.
inline std::string needs_root(const char* to) {
    return ::geteuid() == 0 ? std::string() : std::string("only root can ") + to;
}

inline std::string needs_filter() { return SyscallFilter::unsupported_reason(); }

}  // namespace corvane
