// Saves in a folder that other users may write.
#include "platform/file_start_rewrite.h"

#include "support/test_names.h"
#include "unit/file_rewrite_fixture.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// In a folder others may write, the save's name can be made to lead
// elsewhere: by a link, put there before the save or while it runs, or by a
// file renamed onto the save's new file before that takes its place. A
// link of the saver or of the folder's owner is followed; nothing else ever
// writes where the saver did not mean to, and no such save ends done.
class SharedFolder : public FileStartRewrite {
public:
    SharedFolder() {
        fs::create_directory(private_folder);
        set_mode(private_folder, 0700);
        write_file(private_file, old);
        set_mode(private_file, 0600);
    }

    // Puts a link to the private file, of user `owner`, where the saved file was.
    void link_in_its_place(uid_t owner) const {
        fs::remove(file);
        fs::create_symlink(private_file, file);
        set_link_owner(file, owner, owner);
    }

    const fs::path private_folder = temp.path() / "private";
    const fs::path private_file = private_folder / "own.par";
};

struct LinkCase {
    const char* what;
    std::function<std::string(SharedFolder&)> prepare;  // why not here, if so
    std::function<void(SharedFolder&)> in_child;
    std::string said;  // "{temp}" stands for the test's folder
    bool private_file_rewritten;
    friend void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.what; }
};

class SaveInASharedFolder : public SharedFolder, public testing::WithParamInterface<LinkCase> {};

TEST_P(SaveInASharedFolder, WritesOnlyWhereTheSaverMeant) {
    const LinkCase& c = GetParam();
    if (const auto why = c.prepare(*this); !why.empty()) GTEST_SKIP() << why;
    const bool was_link = fs::is_symlink(file);
    const auto end = rewrite_in_child(file, start, [&] { c.in_child(*this); });
    ASSERT_TRUE(end.exited_with(0)) << end.describe();
    std::string said = c.said;
    if (const auto at = said.find("{temp}"); at != std::string::npos) said.replace(at, 6, temp.path().string());
    EXPECT_EQ(end.said, said);
    EXPECT_TRUE(file_contents(private_file) == (c.private_file_rewritten ? rewritten() : old))
        << "the private file holds something else";
    if (was_link) {
        EXPECT_TRUE(fs::is_symlink(file)) << "the link stays";
    }
}

const LinkCase kSharedFolderCases[] = {
    {"a link of another user",
     [](SharedFolder& t) {
         if (auto why = needs_root("give a link to another user"); !why.empty()) return why;
         t.link_in_its_place(kOtherUser);
         return std::string();
     },
     [](SharedFolder&) {}, "nothing written : the link belongs neither to you nor to the owner of its folder",
     false},
    {"a link of the owner of the folder",
     [](SharedFolder& t) {
         if (auto why = needs_root("give a folder and a link to another user"); !why.empty()) return why;
         set_owner(t.folder, kOtherUser, kOtherGroup);
         t.link_in_its_place(kOtherUser);
         return std::string();
     },
     [](SharedFolder&) {}, "done", true},
    {"a link of the saver that leads to a link of another user",
     [](SharedFolder& t) {
         if (auto why = needs_root("give a link to another user"); !why.empty()) return why;
         const fs::path second = t.temp.path() / "second.par";
         fs::create_symlink(t.private_file, second);
         set_link_owner(second, kOtherUser, kOtherGroup);
         fs::remove(t.file);
         fs::create_symlink(second, t.file);
         return std::string();
     },
     [](SharedFolder&) {},
     "nothing written : the link {temp}/second.par belongs neither to you nor to the owner of its folder", false},
    {"a link put in place of the file after it was looked at",
     [](SharedFolder& t) {
         fs::create_symlink(t.private_file, t.folder / "prepared");
         return needs_filter();
     },
     [](SharedFolder& t) {
         SyscallFilter().pause_at(kOpens).install([&t, done = false](const seccomp_data& call) mutable {
             if (done || path_argument(call) != t.file.string()) return;
             done = true;
             fs::rename(t.folder / "prepared", t.file);
         });
     },
     "unchanged : it became a link while it was saved", false},
    {"a file renamed onto the new file before it takes the place of the old",
     [](SharedFolder& t) {
         write_file(t.folder / "theirs.par", "theirs");
         return needs_filter();
     },
     [](SharedFolder& t) {
         SyscallFilter().pause_at(kRenames).install([&t, done = false](const seccomp_data& call) mutable {
             const fs::path renamed = path_argument(call);
             if (done || !renamed.filename().string().starts_with(".saving-")) return;
             done = true;
             fs::rename(t.folder / "theirs.par", renamed);
         });
     },
     "replaced by another : a file this save did not write took its place", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveInASharedFolder, testing::ValuesIn(kSharedFolderCases),
                         [](const auto& info) { return name_of_words(info.param.what); });

}  // namespace
}  // namespace corvane
