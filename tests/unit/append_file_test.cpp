/*
 * Checks that AppendFile creates its file and only ever adds to it, and that failures come out as
 * VbError numbers: PermissionDenied for a locked or read-only file, other numbers for other open
 * failures. Each test works on record.Csv in a fresh TempProgramFolder. Short writes are forced by
 * lowering RLIMIT_FSIZE, either in this process with SIGXFSZ ignored, or in a child process that
 * runs the program's own signal setup.
 */
#include "platform/append_file.h"

#include "platform/failed_write_signals.h"
#include "platform/vb_error.h"
#include "support/blocked_file.h"
#include "support/child_process.h"
#include "support/file_contents.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace corvane {
namespace {

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Opens the file and closes it at once, so any lock the open takes is dropped before returning; 0
// means the open succeeded, else it is the thrown VbError's number.
int error_number_of(const std::filesystem::path& path) {
    try {
        AppendFile file(path);
    } catch (const VbError& error) {
        return error.number();
    }
    return 0;
}

class AppendFileTest : public testing::Test {
protected:
    TempProgramFolder temp;
    std::filesystem::path path = temp.path() / "record.Csv";
};

TEST_F(AppendFileTest, CreatesAMissingFileAndOnlyEverAdds) {
    { AppendFile(path).append("one\r\n"); }
    { AppendFile(path).append("two\r\n"); }
    EXPECT_EQ(file_contents(path), "one\r\ntwo\r\n");
}

TEST_F(AppendFileTest, FileInUseIsPermissionDenied) {
    write_file(path, "kept\r\n");
    {
        const HeldOfdLock lock(path);
        EXPECT_EQ(error_number_of(path), err::PermissionDenied) << "lock through another open";
    }
    {
        const LockingProcess other_program(path);
        EXPECT_EQ(error_number_of(path), err::PermissionDenied) << "lock held by another process";
    }
    EXPECT_EQ(file_contents(path), "kept\r\n");
    // Once both holders are gone, the same open succeeds, so the refusals came from the locks and
    // not from the file itself.
    EXPECT_EQ(error_number_of(path), 0) << "the lock goes with its holder";
}

TEST_F(AppendFileTest, AReadOnlyFileIsPermissionDenied) {
    write_file(path, "kept\r\n");
    {
        const UnwritableFile read_only(path);
        // The helper may be unable to make the file unwritable where the test runs; the test is
        // then skipped with its reason.
        if (!read_only.active()) GTEST_SKIP() << read_only.why_not();
        EXPECT_EQ(error_number_of(path), err::PermissionDenied);
    }
    EXPECT_EQ(file_contents(path), "kept\r\n");
}

TEST_F(AppendFileTest, OtherOpenFailuresAreNotPermissionDenied) {
    std::filesystem::create_directory(path);
    EXPECT_EQ(error_number_of(path), err::PathFileAccess);
    // A missing parent folder gives 76, a number apart from both PermissionDenied and
    // PathFileAccess.
    EXPECT_EQ(error_number_of(temp.path() / "gone" / "record.Csv"), 76);
}

// A file-size limit makes the kernel accept only part of a write, as a full
// disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // SIGXFSZ is ignored first so that a write past the limit fails with an error instead of
        // ending the process; the old handler and limit are kept for the destructor.
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the limit before the handler, so no write can meet the lowered limit while the
    // signal is back at its old action.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }

private:
    rlimit previous_{};
    void (*previous_handler_)(int) = nullptr;
};

TEST_F(AppendFileTest, AShortWriteLeavesNoHalfLine) {
    write_file(path, "whole\r\n");
    AppendFile file(path);
    {
        // The file holds 7 bytes, so under a 10-byte limit only 3 of the 26-byte line could land;
        // the contents checked below show that none of them stay.
        const FileSizeLimit limit(10);
        EXPECT_THROW(file.append("a line that does not fit\r\n"), VbError);
    }
    EXPECT_EQ(file_contents(path), "whole\r\n");
    // The same AppendFile keeps working once the limit is lifted, and the new line follows the old
    // one directly.
    file.append("next\r\n");
    EXPECT_EQ(file_contents(path), "whole\r\nnext\r\n");
}

// As the console runs: SIGXFSZ, at its default action from the shell, is
// ignored from the start; in a child, which keeps the test process as it is.
TEST_F(AppendFileTest, AnAppendAtTheFileSizeLimitFailsAndTheProgramGoesOn) {
    write_file(path, "whole\r\n");
    const auto end = run_in_child([&] {
        std::signal(SIGXFSZ, SIG_DFL);
        ignore_failed_write_signals();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 7;  // the file is full already
        ::setrlimit(RLIMIT_FSIZE, &limit);
        AppendFile file(path);
        try {
            file.append("a line that does not fit\r\n");
        } catch (const VbError& error) {
            return "refused " + std::to_string(error.number());
        }
        return std::string("appended");
    });
    // Exit status 0 shows the child was not ended by SIGXFSZ: ignore_failed_write_signals took
    // over after the default action had been put back.
    ASSERT_TRUE(end.exited_with(0)) << end.describe();
    EXPECT_EQ(end.said, "refused 57");
    EXPECT_EQ(file_contents(path), "whole\r\n");
}

}  // namespace
}  // namespace corvane
