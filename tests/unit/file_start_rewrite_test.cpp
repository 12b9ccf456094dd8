#include "platform/file_start_rewrite.h"

#include "platform/failed_write_signals.h"
#include "support/test_names.h"
#include "unit/file_rewrite_fixture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace corvane {
namespace {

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
        bool replaced;             // by a new file; else the old one as it was
        bool other_name = false;   // a hard link elsewhere: rewritten in place
    };
    const std::string io_error = "unchanged : Input/output error";
    // More than 0600 for a mode of 0640: the new file is readable by others.
    const auto open_to_others = [] { return SyscallFilter().fail_creation(O_CREAT | __O_TMPFILE, 0177, EDOM); };
    const Case cases[] = {
        {"the sync fails", [] { return SyscallFilter().fail({SYS_fsync, SYS_fdatasync}, EIO); }, io_error, false},
        // The old start is put back, but a sync that fails cannot promise it.
        {"the sync of a rewrite in place fails", [] { return SyscallFilter().fail({SYS_fsync, SYS_fdatasync}, EIO); },
         "may be mixed : Input/output error", false, true},
        {"the close fails", [] { return SyscallFilter().fail({SYS_close}, EIO); }, io_error, false},
        {"the rename fails", [] { return SyscallFilter().fail(kRenames, EIO); }, io_error, false},
        {"the kernel's copy fails", [] { return SyscallFilter().fail({SYS_copy_file_range}, EIO); }, io_error, false},
        // The copy by reading and writing must end: a limit stops one that
        // loops on the same piece, and the child's time limit any other.
        {"the kernel cannot copy", [] { return SyscallFilter().fail({SYS_copy_file_range}, ENOSYS); }, "done", true},
        {"the kernel cannot copy across file systems",
         [] { return SyscallFilter().fail({SYS_copy_file_range}, EXDEV); }, "done", true},
        {"the kernel cannot copy between these files",
         [] { return SyscallFilter().fail({SYS_copy_file_range}, EINVAL); }, "done", true},
        // Nothing to carry over, so nothing that keeps a new file from being the same.
        {"the file system has no extended attributes",
         [] { return SyscallFilter().fail({SYS_flistxattr}, ENOTSUP); }, "done", true},
        {"no file without a name", [] { return SyscallFilter().fail_creation(__O_TMPFILE, 0, EOPNOTSUPP); }, "done",
         true},
        {"a new file open to others is refused", open_to_others, "done", true},
        {"a named new file open to others is refused",
         [&] { return open_to_others().fail_creation(__O_TMPFILE, 0, EOPNOTSUPP); }, "done", true},
    };
    const fs::path other_name = temp.path() / "other-name.par";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(file, old);
        if (c.other_name) fs::create_hard_link(file, other_name);
        const auto before = stat_of(file);
        const auto end = rewrite_in_child(file, start, [&] {
            ignore_failed_write_signals();
            const rlimit limit{8 * kOldSize, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            c.filter().install();
        });
        ASSERT_TRUE(end.exited_with(0)) << end.describe();
        EXPECT_EQ(end.said, c.said);
        EXPECT_TRUE(file_contents(file) == (c.replaced ? rewritten() : old)) << "the file holds something else";
        EXPECT_EQ(stat_of(file).st_ino != before.st_ino, c.replaced) << "replaced by a new file";
        EXPECT_EQ(names_in(folder), std::set<std::string>{"old.par"});
        EXPECT_EQ(stat_of(file).st_mode & 07777, 0640u);
        fs::remove(other_name);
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
        EXPECT_TRUE(file_contents(file) == old);
        EXPECT_EQ(names_in(folder), std::set<std::string>{"old.par"});
    }
}

// One row of a table whose rows may each need what this machine lacks: the
// row says why it cannot run here, and the others still run.
struct RewriteCase {
    const char* what;
    // In the test, before: why the row cannot run here, or empty.
    std::function<std::string(FileStartRewrite&)> prepare;
    // In the child, before the rewrite.
    std::function<void(FileStartRewrite&)> in_child;
    std::function<void(FileStartRewrite&)> check;
    friend void PrintTo(const RewriteCase& c, std::ostream* out) { *out << c.what; }
};

std::string case_name(const testing::TestParamInfo<RewriteCase>& info) { return name_of_words(info.param.what); }

// Prepares, rewrites `target` (of the file as the row left it) in a child
// and checks what it said; the row's own check follows.
class RewriteRow : public FileStartRewrite, public testing::WithParamInterface<RewriteCase> {
protected:
    void run_row(const std::function<fs::path()>& target, const std::string& said) {
        const RewriteCase& c = GetParam();
        if (const auto why = c.prepare(*this); !why.empty()) GTEST_SKIP() << why;
        before = stat_of(target());
        const auto end = rewrite_in_child(target(), start, [&] { c.in_child(*this); });
        ASSERT_TRUE(end.exited_with(0)) << end.describe();
        EXPECT_EQ(end.said, said);
        c.check(*this);
    }

    struct stat before {};
};

// A new file takes the old one's place only as the same file to everyone.
class NewFileKeeps : public RewriteRow {};

TEST_P(NewFileKeeps, TheOwnerModeAttributesAndACLsOfTheOldFile) {
    run_row([this] { return file; }, "done");
    if (IsSkipped() || HasFatalFailure()) return;
    EXPECT_TRUE(file_contents(file) == rewritten());
    EXPECT_NE(stat_of(file).st_ino, before.st_ino) << "replaced by a new file";
}

const RewriteCase kNewFileCases[] = {
    {"set-ID bits",
     [](FileStartRewrite& t) {
         set_mode(t.file, 06750);
         return std::string();
     },
     [](FileStartRewrite&) {}, [](FileStartRewrite& t) { EXPECT_EQ(stat_of(t.file).st_mode & 07777, 06750u); }},
    {"an attribute and an ACL",
     [](FileStartRewrite& t) {
         auto why = set_attribute(t.file, "user.origin", "line 3");
         return why.empty() ? set_attribute(t.file, "system.posix_acl_access", acl_with_a_named_user()) : why;
     },
     [](FileStartRewrite&) {},
     [](FileStartRewrite& t) {
         EXPECT_EQ(attribute(t.file, "user.origin"), "line 3");
         EXPECT_EQ(attribute(t.file, "system.posix_acl_access"), acl_with_a_named_user());
         EXPECT_EQ(stat_of(t.file).st_mode & 07777, 0640u);
     }},
    {"a file of another user",
     [](FileStartRewrite& t) {
         if (auto why = needs_root("give a file to another user"); !why.empty()) return why;
         set_owner(t.file, kOtherUser, kOtherGroup);
         return std::string();
     },
     [](FileStartRewrite&) {},
     [](FileStartRewrite& t) {
         EXPECT_EQ(stat_of(t.file).st_uid, kOtherUser);
         EXPECT_EQ(stat_of(t.file).st_gid, kOtherGroup);
     }},
    // The folder's default ACL, set after the old file was made, gives the
    // new file an ACL, and user 1234 access, that the old file never had.
    {"no ACL where the default of the folder would give one",
     [](FileStartRewrite& t) { return set_attribute(t.folder, "system.posix_acl_default", acl_with_a_named_user()); },
     [](FileStartRewrite&) {},
     [](FileStartRewrite& t) {
         EXPECT_EQ(attribute(t.file, "system.posix_acl_access"), std::nullopt);
         EXPECT_EQ(stat_of(t.file).st_mode & 07777, 0640u);
     }},
    // The old file has the very ACL the folder's default gives a new file
    // of its mode: nothing to set, so a system that refuses to set it again
    // does not matter.
    {"an ACL the new file has already and may not set",
     [](FileStartRewrite& t) {
         auto why = set_attribute(t.folder, "system.posix_acl_default", acl_with_a_named_user());
         if (why.empty()) why = set_attribute(t.file, "system.posix_acl_access", acl_with_a_named_user(0));
         return why.empty() ? needs_filter() : why;
     },
     [](FileStartRewrite&) { SyscallFilter().fail({SYS_fsetxattr}, EPERM).install(); },
     [](FileStartRewrite& t) {
         EXPECT_EQ(attribute(t.file, "system.posix_acl_access"), acl_with_a_named_user(0));
         EXPECT_EQ(stat_of(t.file).st_mode & 07777, 0600u);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, NewFileKeeps, testing::ValuesIn(kNewFileCases), case_name);

// Where a new file could not be the same file, the old one is rewritten in
// place, and keeps its inode with everything on it.
class RewrittenInPlace : public RewriteRow {
protected:
    fs::path shared() const { return temp.path() / "shared"; }
    fs::path target() const { return fs::exists(file) ? file : shared() / "old.par"; }
};

TEST_P(RewrittenInPlace, WhereANewFileCouldNotBeTheSame) {
    run_row([this] { return target(); }, "done");
    if (IsSkipped() || HasFatalFailure()) return;
    EXPECT_TRUE(file_contents(target()) == rewritten()) << "the file holds something else";
    EXPECT_EQ(stat_of(target()).st_ino, before.st_ino) << "rewritten in place";
}

std::string needs_nobody(const FileStartRewrite& t) {
    if (auto why = needs_root("run a child as user nobody"); !why.empty()) return why;
    return t.unreachable_for_others();
}

const RewriteCase kInPlaceCases[] = {
    {"other names (hard links)",
     [](FileStartRewrite& t) {
         fs::create_hard_link(t.file, t.temp.path() / "other-name.par");
         return std::string();
     },
     [](FileStartRewrite&) {},
     [](FileStartRewrite& t) { EXPECT_TRUE(file_contents(t.temp.path() / "other-name.par") == t.rewritten()); }},
    {"an owner that cannot be given",
     [](FileStartRewrite& t) {
         if (auto why = needs_root("give a file to another user"); !why.empty()) return why;
         set_owner(t.file, kOtherUser, kOtherGroup);
         return needs_filter();
     },
     [](FileStartRewrite&) { SyscallFilter().fail({SYS_fchown, SYS_fchownat}, EPERM).install(); },
     [](FileStartRewrite& t) { EXPECT_EQ(stat_of(t.file).st_uid, kOtherUser); }},
    {"an attribute that cannot be given",
     [](FileStartRewrite& t) {
         const auto why = set_attribute(t.file, "user.origin", "line 3");
         return why.empty() ? needs_filter() : why;
     },
     [](FileStartRewrite&) { SyscallFilter().fail({SYS_fsetxattr}, EPERM).install(); },
     [](FileStartRewrite& t) { EXPECT_EQ(attribute(t.file, "user.origin"), "line 3"); }},
    {"a folder that refuses another user a new file",
     [](FileStartRewrite& t) {
         set_mode(t.file, 0666);
         return needs_nobody(t);
     },
     [](FileStartRewrite&) { become_nobody(kNobody); },
     [](FileStartRewrite& t) { EXPECT_EQ(stat_of(t.file).st_mode & 07777, 0666u); }},
    {"another user with group write access in a shared folder",
     [](FileStartRewrite& t) {
         if (auto why = needs_nobody(t); !why.empty()) return why;
         const fs::path shared = t.temp.path() / "shared";
         fs::create_directory(shared);
         set_owner(shared, 0, kNobody);
         set_mode(shared, 0775);
         fs::rename(t.file, shared / "old.par");
         set_owner(shared / "old.par", 0, kNobody);
         set_mode(shared / "old.par", 0664);
         return std::string();
     },
     [](FileStartRewrite&) { become_nobody(kNobody); },
     [](FileStartRewrite& t) {
         const fs::path shared = t.temp.path() / "shared";
         EXPECT_EQ(stat_of(shared / "old.par").st_uid, 0u) << "the owner keeps her file";
         EXPECT_EQ(stat_of(shared / "old.par").st_gid, kNobody);
         EXPECT_EQ(names_in(shared), std::set<std::string>{"old.par"});
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, RewrittenInPlace, testing::ValuesIn(kInPlaceCases), case_name);

}  // namespace
}  // namespace corvane
