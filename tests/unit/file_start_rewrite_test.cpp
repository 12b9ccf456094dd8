#include "platform/file_start_rewrite.h"

#include "support/child_process.h"
#include "support/syscall_filter.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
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
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <system_error>

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The kept tail spans several pieces of the copy by reading and writing.
constexpr std::size_t kOldSize = 200 * 1024;
constexpr std::size_t kStartSize = 109 * 128;
constexpr uid_t kNobody = 65534;
constexpr uid_t kOtherUser = 1234;
constexpr gid_t kOtherGroup = 1235;

std::string patterned(std::size_t size, int step) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * step + 3);
    return bytes;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

struct stat stat_of(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) throw std::system_error(errno, std::generic_category(), path.string());
    return status;
}

void set_owner(const fs::path& path, uid_t user, gid_t group) {
    if (::chown(path.c_str(), user, group) != 0) throw std::system_error(errno, std::generic_category(), "chown");
}

void set_mode(const fs::path& path, mode_t mode) {
    if (::chmod(path.c_str(), mode) != 0) throw std::system_error(errno, std::generic_category(), "chmod");
}

// The attribute's value, or nothing when the file has none by that name.
std::optional<std::string> attribute(const fs::path& path, const char* name) {
    char value[256];
    const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
    if (size < 0) return std::nullopt;
    return std::string(value, static_cast<std::size_t>(size));
}

// An access ACL as the kernel keeps it: owner rw, user 1234 r, group r,
// mask r, others nothing (mode 0640 with one named user).
std::string acl_with_a_named_user() {
    struct Entry {
        std::uint16_t tag, permissions;
        std::uint32_t id;
    };
    constexpr std::uint32_t kNoId = 0xFFFFFFFF;
    const Entry entries[] = {
        {0x01, 6, kNoId}, {0x02, 4, kOtherUser}, {0x04, 4, kNoId}, {0x10, 4, kNoId}, {0x20, 0, kNoId},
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
std::string set_attribute(const fs::path& path, const char* name, const std::string& value) {
    if (::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0) return {};
    return "the test folder's file system refuses the attribute " + std::string(name) + ": " + std::strerror(errno);
}

// Makes this process the unprivileged user nobody, in group `group`.
void become_nobody(gid_t group) {
    if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(kNobody) != 0)
        throw std::system_error(errno, std::generic_category(), "becoming user nobody");
}

const char* outcome_word(RewriteOutcome outcome) {
    switch (outcome) {
    case RewriteOutcome::NothingWritten: return "nothing written";
    case RewriteOutcome::FileUnchanged: return "unchanged";
    case RewriteOutcome::FileMayBeMixed: return "may be mixed";
    }
    return "?";
}

// The rewrite run in a child after `prepare`, and what it ended with:
// "done", or what was left and why.
ChildEnd rewrite_in_child(const fs::path& path, const std::string& start, const std::function<void()>& prepare) {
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
protected:
    FileStartRewrite() {
        set_mode(temp.path(), 0755);
        fs::create_directory(folder);
        write_file(file, old);
        set_mode(file, 0640);
    }

    // What the file holds after a rewrite: the new start, then the old tail.
    std::string rewritten() const { return start + old.substr(start.size()); }

    static bool as_root() { return ::geteuid() == 0; }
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

// A seccomp filter in a child makes one system call fail. A step that fails
// leaves the old file whole and nothing beside it; a refusal that has
// another way round (the kernel's copy, a file without a name) still saves.
// A new file asked for with more than the owner's access is refused too.
TEST_F(FileStartRewrite, EachFailingCallEndsTheSaveCleanlyOrTakesAnotherWay) {
    if (const auto why = SyscallFilter::unsupported_reason(); !why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* what;
        std::function<SyscallFilter()> filter;
        std::string said;
        bool replaced;
    };
    const std::string io_error = "unchanged : Input/output error";
    // More than 0600 for a mode of 0640: the new file is readable by others.
    const auto open_to_others = [] { return SyscallFilter().fail_creation(O_CREAT | __O_TMPFILE, 0177, EDOM); };
    const Case cases[] = {
        {"the sync fails", [] { return SyscallFilter().fail({SYS_fsync, SYS_fdatasync}, EIO); }, io_error, false},
        {"the close fails", [] { return SyscallFilter().fail({SYS_close}, EIO); }, io_error, false},
        {"the rename fails",
         [] {
#ifdef SYS_rename
             return SyscallFilter().fail({SYS_rename, SYS_renameat, SYS_renameat2}, EIO);
#else
             return SyscallFilter().fail({SYS_renameat, SYS_renameat2}, EIO);
#endif
         },
         io_error, false},
        {"the kernel's copy fails", [] { return SyscallFilter().fail({SYS_copy_file_range}, EIO); }, io_error, false},
        // The copy by reading and writing must end: a limit stops one that
        // loops on the same piece, and the child's time limit any other.
        {"the kernel cannot copy", [] { return SyscallFilter().fail({SYS_copy_file_range}, ENOSYS); }, "done", true},
        {"the kernel cannot copy across file systems",
         [] { return SyscallFilter().fail({SYS_copy_file_range}, EXDEV); }, "done", true},
        {"no file without a name", [] { return SyscallFilter().fail_creation(__O_TMPFILE, 0, EOPNOTSUPP); }, "done",
         true},
        {"a new file open to others is refused", open_to_others, "done", true},
        {"a named new file open to others is refused",
         [&] { return open_to_others().fail_creation(__O_TMPFILE, 0, EOPNOTSUPP); }, "done", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(file, old);
        const auto end = rewrite_in_child(file, start, [&] {
            const rlimit limit{8 * kOldSize, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            c.filter().install();
        });
        ASSERT_TRUE(end.exited_with(0)) << end.describe();
        EXPECT_EQ(end.said, c.said);
        EXPECT_TRUE(read_file(file) == (c.replaced ? rewritten() : old)) << "the file holds something else";
        EXPECT_EQ(names_in(folder), std::set<std::string>{"old.par"});
        EXPECT_EQ(stat_of(file).st_mode & 07777, 0640u);
    }
}

TEST_F(FileStartRewrite, AProgramKilledInTheMiddleLeavesNothingBeside) {
    if (const auto why = SyscallFilter::unsupported_reason(); !why.empty()) GTEST_SKIP() << why;
    if (!makes_unnamed_files())
        GTEST_SKIP() << "the file system of " << folder << " makes no file without a name (O_TMPFILE)";
    const std::pair<const char*, long> cases[] = {{"while copying", SYS_copy_file_range}, {"at the sync", SYS_fsync}};
    for (const auto& [what, call] : cases) {
        SCOPED_TRACE(what);
        const auto end =
            rewrite_in_child(file, start, [call = call] { SyscallFilter().end_process_at({call}).install(); });
        EXPECT_TRUE(end.signalled(SIGSYS)) << end.describe();
        EXPECT_TRUE(read_file(file) == old);
        EXPECT_EQ(names_in(folder), std::set<std::string>{"old.par"});
    }
}

// A new file takes the old one's place only as the same file to everyone.
TEST_F(FileStartRewrite, TheNewFileKeepsTheOwnerModeAttributesAndACLs) {
    struct Case {
        const char* what;
        std::function<std::string(const fs::path&)> prepare;  // why not here, if so
        std::function<void(const fs::path&)> check;
    };
    const Case cases[] = {
        {"set-ID bits",
         [](const fs::path& at) {
             set_mode(at, 06750);
             return std::string();
         },
         [](const fs::path& at) { EXPECT_EQ(stat_of(at).st_mode & 07777, 06750u); }},
        {"an attribute and an ACL",
         [](const fs::path& at) {
             auto why = set_attribute(at, "user.origin", "line 3");
             return why.empty() ? set_attribute(at, "system.posix_acl_access", acl_with_a_named_user()) : why;
         },
         [](const fs::path& at) {
             EXPECT_EQ(attribute(at, "user.origin"), "line 3");
             EXPECT_EQ(attribute(at, "system.posix_acl_access"), acl_with_a_named_user());
             EXPECT_EQ(stat_of(at).st_mode & 07777, 0640u);
         }},
        {"another user's file",
         [](const fs::path& at) {
             if (!as_root()) return std::string("only root can give a file to another user");
             set_owner(at, kOtherUser, kOtherGroup);
             return std::string();
         },
         [](const fs::path& at) {
             EXPECT_EQ(stat_of(at).st_uid, kOtherUser);
             EXPECT_EQ(stat_of(at).st_gid, kOtherGroup);
         }},
    };
    std::string not_here;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path at = folder / c.what;
        write_file(at, old);
        set_mode(at, 0640);
        if (const auto why = c.prepare(at); !why.empty()) {
            not_here += std::string(c.what) + ": " + why + "; ";
            continue;
        }
        rewrite_file_start(at, start);
        EXPECT_TRUE(read_file(at) == rewritten());
        c.check(at);
    }
    if (!not_here.empty()) GTEST_SKIP() << not_here;
}

// Where a new file could not be the same file, the old one is rewritten in
// place, and keeps its inode with everything on it.
TEST_F(FileStartRewrite, WhereANewFileCouldNotBeTheSameTheFileIsRewrittenInPlace) {
    const fs::path shared = temp.path() / "shared";
    struct Case {
        const char* what;
        std::function<std::string()> prepare;  // in the test: why not here, if so
        std::function<void()> in_child;
        std::function<void()> check;
    };
    const auto no_filter = [] { return SyscallFilter::unsupported_reason(); };
    const auto needs_nobody = [this] {
        if (!as_root()) return std::string("only root can run a child as user nobody");
        return unreachable_for_others();
    };
    const Case cases[] = {
        {"other names (hard links)",
         [&] {
             fs::create_hard_link(file, temp.path() / "other-name.par");
             return std::string();
         },
         [] {},
         [&] { EXPECT_TRUE(read_file(temp.path() / "other-name.par") == rewritten()); }},
        {"an owner that cannot be given",
         [&] {
             if (!as_root()) return std::string("only root can give a file to another user");
             set_owner(file, kOtherUser, kOtherGroup);
             return no_filter();
         },
         [] { SyscallFilter().fail({SYS_fchown, SYS_fchownat}, EPERM).install(); },
         [&] { EXPECT_EQ(stat_of(file).st_uid, kOtherUser); }},
        {"an attribute that cannot be given",
         [&] {
             const auto why = set_attribute(file, "user.origin", "line 3");
             return why.empty() ? no_filter() : why;
         },
         [] { SyscallFilter().fail({SYS_fsetxattr}, EPERM).install(); },
         [&] { EXPECT_EQ(attribute(file, "user.origin"), "line 3"); }},
        {"a folder that refuses another user a new file",
         [&] {
             set_mode(file, 0666);
             return needs_nobody();
         },
         [] { become_nobody(kNobody); },
         [&] { EXPECT_EQ(stat_of(file).st_mode & 07777, 0666u); }},
        {"another user with group write access in a shared folder",
         [&] {
             if (auto why = needs_nobody(); !why.empty()) return why;
             fs::create_directory(shared);
             set_owner(shared, 0, kNobody);
             set_mode(shared, 0775);
             fs::rename(file, shared / "old.par");
             set_owner(shared / "old.par", 0, kNobody);
             set_mode(shared / "old.par", 0664);
             return std::string();
         },
         [] { become_nobody(kNobody); },
         [&] {
             EXPECT_EQ(stat_of(shared / "old.par").st_uid, 0u) << "the owner keeps her file";
             EXPECT_EQ(stat_of(shared / "old.par").st_gid, kNobody);
             EXPECT_EQ(names_in(shared), std::set<std::string>{"old.par"});
         }},
    };
    std::string not_here;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::remove_all(shared);
        fs::remove(temp.path() / "other-name.par");
        fs::create_directory(folder);
        write_file(file, old);
        set_mode(file, 0640);
        if (const auto why = c.prepare(); !why.empty()) {
            not_here += std::string(c.what) + ": " + why + "; ";
            continue;
        }
        const fs::path target = fs::exists(file) ? file : shared / "old.par";
        const auto before = stat_of(target);

        const auto end = rewrite_in_child(target, start, c.in_child);
        ASSERT_TRUE(end.exited_with(0)) << end.describe();
        EXPECT_EQ(end.said, "done");
        EXPECT_TRUE(read_file(target) == rewritten()) << "the file holds something else";
        EXPECT_EQ(stat_of(target).st_ino, before.st_ino) << "rewritten in place";
        c.check();
    }
    if (!not_here.empty()) GTEST_SKIP() << not_here;
}

}  // namespace
}  // namespace corvane
