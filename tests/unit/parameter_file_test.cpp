/*
 * Tests the parameter file's Save File and Open File through the slot 5 window of a fake line
 * program. The file holds 109 records of 128 bytes. Record r holds register r-1 as a 16-bit length
 * with its low byte first, then at most 126 text bytes, then zeros. The fixture fills every field,
 * and save and open queue their dialog answers before clicking the window's buttons, so the queues
 * must be filled first. The tests cover the byte layout, round trips, refused files that leave the
 * window untouched, full disks, size limits, locked folders, special files, huge tails, and the
 * value rules that save shares with the download.
 */
#include "parameters/parameter_file.h"

#include "parameters/catalogue.h"
#include "platform/failed_write_signals.h"
#include "support/blocked_file.h"
#include "support/child_process.h"
#include "support/fake_line_program.h"
#include "support/resource_limits.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// 109 records times 128 bytes is 13952 bytes, and a saved file is never shorter in these tests.
constexpr std::size_t kFileBytes = 109 * 128;

Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Bytes that differ from record to record and from any saved text.
Bytes patterned(std::size_t size) {
    Bytes bytes(size);
    // The value is i*7+3 cut to a byte. Since 128*7 is 128 modulo 256, two neighbouring records
    // never match.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    // Temporary files count too, so a test can see one that a failed save left behind.
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Record `record` holding `text` as its count and bytes.
void put_text(Bytes& file, int record, const std::string& text) {
    // Only the low length byte is set and the high byte is cleared. Bytes past the new text keep
    // their old values, and the length alone marks where the text ends.
    const auto at = static_cast<std::size_t>(record - 1) * 128;
    file[at] = static_cast<std::uint8_t>(text.size());
    file[at + 1] = 0;
    std::copy(text.begin(), text.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 2));
}

// A failed save's text: what was left first, then why, then the path.
testing::AssertionResult save_failed(const std::string& panel2, const std::string& left, const fs::path& file) {
    const std::string lead = "Save File failed ; " + left + " : ";
    const std::string tail = " : " + file.string();
    // The size check demands at least one character of reason between lead and tail.
    if (panel2.size() > lead.size() + tail.size() && panel2.starts_with(lead) && panel2.ends_with(tail))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << panel2 << "\" is not \"" << lead << "<why>" << tail << "\"";
}

Bytes record_start(const Bytes& file, int record, std::size_t length) {
    const auto at = static_cast<std::size_t>(record - 1) * 128;
    return {file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at + length)};
}

// The window open for slot 5 with a value Open File sends in every field:
// the list of register k on item k modulo its size (DP "000.0"), text box k
// on the number k.
class ParameterFile : public testing::Test {
protected:
    ParameterFile() {
        line.click_menu(5);
        fill_fields();
    }

    void fill_fields() {
        for (const auto& entry : parameters()) {
            if (entry.is_list()) {
                // Taking reg modulo the list's size keeps every index valid while varying the
                // chosen items.
                window().Combo_Para(entry.reg).set_ListIndex(entry.reg % static_cast<int>(entry.list->items.size()));
            } else {
                window().Text_Para(entry.reg).set_text(std::to_string(entry.reg));
            }
        }
    }

    FM_Parameter& window() { return line.window(); }
    fs::path path(const char* name) const { return line.temp.path() / name; }
    // Save File, the overwrite question answered Yes.
    void save(const fs::path& file) {
        // The save dialog returns the path, and the Yes answers the overwrite question. Both must
        // be queued before the click consumes them.
        line.dialogs->save_answers.push_back(file.string());
        line.dialogs->answers.push_back(MessageAnswer::Yes);
        window().Command_None_Click(2);
    }
    void open(const fs::path& file) {
        line.dialogs->open_answers.push_back(file.string());
        window().Command_None_Click(1);
    }
    // One text per register, indexed by register number, as the check of blank texts relies on.
    std::vector<std::string> texts() { return field_texts(window()); }

    FakeLineProgram line;
};

TEST_F(ParameterFile, RecordsHoldTheirTextsByteForByte) {
    window().Text_Para(0).set_text("25.0");
    ASSERT_TRUE(window().Combo_Para(15).choose("AT2"));
    ASSERT_TRUE(window().Combo_Para(40).choose("TC_K"));
    ASSERT_TRUE(window().Combo_Para(45).choose("000.0"));
    window().Text_Para(14).set_text(" 12.5 ");
    save(path("example.par"));

    const Bytes file = read_file(path("example.par"));
    ASSERT_EQ(file.size(), kFileBytes);
    // Record 1 holds register 0: the length 4, its high byte 0, then "25.0".
    EXPECT_EQ(record_start(file, 1, 6), (Bytes{0x04, 0x00, 0x32, 0x35, 0x2E, 0x30}));
    EXPECT_EQ(record_start(file, 16, 5), (Bytes{0x03, 0x00, 0x41, 0x54, 0x32}));
    EXPECT_EQ(record_start(file, 41, 6), (Bytes{0x04, 0x00, 0x54, 0x43, 0x5F, 0x4B}));
    EXPECT_EQ(record_start(file, 46, 7), (Bytes{0x05, 0x00, 0x30, 0x30, 0x30, 0x2E, 0x30}));
    EXPECT_EQ(record_start(file, 15, 6), (Bytes{0x04, 0x00, '1', '2', '.', '5'})) << "blanks at both ends go";
    // The rest of a record is zero.
    const Bytes rest = record_start(file, 1, 128);
    EXPECT_TRUE(std::all_of(rest.begin() + 6, rest.end(), [](std::uint8_t byte) { return byte == 0; }));
    EXPECT_EQ(line.panel2(), "Save File ok : " + path("example.par").string());
}

TEST_F(ParameterFile, SavingThenLoadingRestoresEveryField) {
    window().Text_Para(1).set_text("  12.5  ");
    // 126 characters fill the 128-byte record after its two length bytes.
    window().Text_Para(2).set_text(std::string(125, '0') + "1");  // the longest text a record holds
    const auto saved = texts();
    save(path("all.par"));
    ASSERT_EQ(line.panel2(), "Save File ok : " + path("all.par").string());

    // Reopening the window without fill_fields leaves fields unlike the saved ones, so the load
    // has to restore them.
    window().Unload();
    line.click_menu(5);
    ASSERT_NE(texts(), saved);
    line.state().Para_Path = path("all.par").string();
    Load_ParaFile(*line.program);
    EXPECT_EQ(texts(), saved);
    EXPECT_EQ(window().Text_Para(1).text(), "12.5");
}

TEST_F(ParameterFile, AFileWhoseLastRecordIsNotPaddedLoads) {
    save(path("short.par"));
    Bytes file = read_file(path("short.par"));
    // Record 109 starts at 108*128. It keeps its two length bytes and the three bytes of "108"
    // that fill_fields gave register 108, and no zero padding.
    file.resize(108 * 128 + 2 + 3);  // record 109 (PVLA) ends with its text "108"
    write_file(path("short.par"), file);
    window().Text_Para(108).set_text("other");
    line.state().Para_Path = path("short.par").string();
    EXPECT_NO_THROW(Load_ParaFile(*line.program));
    EXPECT_EQ(window().Text_Para(108).text(), "108");
}

TEST_F(ParameterFile, SavingOverALongerFileKeepsWhatFollowsRecord109) {
    const fs::path file = path("long.par");
    Bytes old(kFileBytes + 300);
    for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<std::uint8_t>(i * 7);
    write_file(file, old);
    // Mode 0640 is set so the save can be checked for keeping it.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Saved through a link: the file it leads to is rewritten, the link stays.
    fs::create_symlink(file, path("link.par"));

    save(path("link.par"));
    const Bytes now = read_file(file);
    ASSERT_EQ(now.size(), old.size());
    // Record 1 now holds length 1 and "0", the text fill_fields gave register 0.
    EXPECT_EQ(record_start(now, 1, 3), (Bytes{0x01, 0x00, '0'}));
    EXPECT_TRUE(std::equal(old.begin() + kFileBytes, old.end(), now.begin() + kFileBytes));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(fs::is_symlink(path("link.par")));
}

// Whether the load stops part-way or the whole file is in when a value is
// refused, the window goes back to what it showed: no field passes a file's
// text off as the controller's, and no Enter sends one.
TEST_F(ParameterFile, ARefusedFileSendsNothingAndLeavesTheWindowAsItWas) {
    const fs::path good = path("good.par");
    save(good);
    const Bytes intact = read_file(good);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        std::string panel2;
    };
    // The decisive words first: a narrow panel cuts the end.
    const std::string stopped = "Nothing was sent : Open File stopped at ";
    // A file of 49*128+1 bytes stops one byte into record 50, and 2*128+2 bytes hold record 3's
    // length but none of its text. The bytes 0x2C, 0x01 read low byte first are 300. The saved DP
    // item "000.0" gives one decimal, so SP1's signed range -32768..32767 reads as
    // -3276.8..3276.7.
    const Case cases[] = {
        {"short file", [](Bytes& f) { f.resize(49 * 128 + 1); },
         stopped + "record 50 (EROP) : the file ends before it"},
        {"ends inside a text", [](Bytes& f) { f.resize(2 * 128 + 2); },
         stopped + "record 3 (SOFT) : the file ends inside it"},
        {"count past 126", [](Bytes& f) { f[19 * 128] = 0x2C; f[19 * 128 + 1] = 0x01; },
         stopped + "record 20 (TD1) : its length 300 is over 126"},
        {"count of 127", [](Bytes& f) { f[3 * 128] = 127; }, stopped + "record 4 (SSV) : its length 127 is over 126"},
        {"unknown list text", [](Bytes& f) { put_text(f, 7, "A_XYZ"); },
         stopped + "record 7 (A1FU) : \"A_XYZ\" is not an item of its list"},
        {"list text in other letters", [](Bytes& f) { put_text(f, 41, "tc_k"); },
         stopped + "record 41 (TYPE) : \"tc_k\" is not an item of its list"},
        {"empty list text", [](Bytes& f) { put_text(f, 16, ""); },
         stopped + "record 16 (RUN) : \"\" is not an item of its list"},
        // Loaded whole, then a value refused.
        {"a text that is not a number", [](Bytes& f) { put_text(f, 1, "2o.5"); },
         stopped + "record 1 (SV) : \"2o.5\" is not a number"},
        {"a value beyond its field at the file's decimal point", [](Bytes& f) { put_text(f, 64, "9999"); },
         stopped + "record 64 (SP1) : 9999.0 is out of range -3276.8 to 3276.7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes damaged = intact;
        c.damage(damaged);
        write_file(path("damaged.par"), damaged);
        // Every field shows something else than the file holds; DP another
        // decimal point, A1FU no item.
        for (const auto& entry : parameters()) {
            // Lists go to their last item and text boxes to "was k", so the window's state before
            // the open can be compared after it.
            if (entry.is_list())
                window().Combo_Para(entry.reg).set_ListIndex(static_cast<int>(entry.list->items.size()) - 1);
            else window().Text_Para(entry.reg).set_text("was " + std::to_string(entry.reg));
        }
        // Register 6 (A1FU) with no item must still have none after the refused open.
        window().Combo_Para(6).set_ListIndex(-1);
        // A change the user has not sent stays theirs: the next read must
        // still leave it alone.
        window().Text_Para(0).type_text("typed");
        window().Combo_Para(40).pick(0);
        const auto before = texts();

        open(path("damaged.par"));
        EXPECT_EQ(line.panel2(), c.panel2);
        EXPECT_EQ(texts(), before);
        EXPECT_EQ(window().Combo_Para(6).ListIndex(), -1);
        EXPECT_TRUE(window().Text_Para(0).user_changed());
        EXPECT_TRUE(window().Combo_Para(40).user_changed());
        EXPECT_FALSE(window().Text_Para(1).user_changed());
        // A disabled Timer_Write shows no download started, and the normal height with Open File
        // enabled shows the window is back at rest.
        EXPECT_FALSE(line.brevid().Timer_Write.Enabled());
        EXPECT_EQ(window().Height(), FM_Parameter::kNormalHeightTwips);
        EXPECT_TRUE(window().Command_None(1).enabled());
    }
}

TEST_F(ParameterFile, ATextTooLongForARecordRefusesTheWholeSave) {
    const fs::path file = path("kept.par");
    // A file of 0x55 bytes stands for the old file, so any write would show.
    write_file(file, Bytes(kFileBytes, 0x55));
    // 127 bytes exceed the 126 a record holds. Register 61 is the one named Band in the message.
    window().Text_Para(61).set_text(std::string(127, 'x'));
    save(file);
    EXPECT_EQ(line.panel2(), "Save File refused ; nothing was written : the text of Band is longer than 126 bytes");
    EXPECT_EQ(read_file(file), Bytes(kFileBytes, 0x55));
}

TEST_F(ParameterFile, ASaveThatCannotWriteReportsAndLeavesTheOldFile) {
    const fs::path folder = path("locked");
    fs::create_directory(folder);
    const fs::path file = folder / "old.par";
    write_file(file, Bytes(kFileBytes + 10, 0x55));
    {
        // UnwritableFile may be unable to lock the folder, and then the test is skipped with its
        // reason.
        UnwritableFile locked(folder);
        if (!locked.active()) GTEST_SKIP() << locked.why_not();
        save(folder / "new.par");
        EXPECT_TRUE(save_failed(line.panel2(), "nothing was written", folder / "new.par"));
    }
    // With the lock gone, the folder holds old.par alone, so the failed save left no temporary
    // file.
    EXPECT_EQ(names_in(folder), std::set<std::string>{"old.par"});

    // Now the folder is writable and only the file is not. The save is still expected to fail,
    // leave the bytes as they were and add no name.
    UnwritableFile read_only(file);
    save(file);
    EXPECT_TRUE(save_failed(line.panel2(), "the file is unchanged", file));
    EXPECT_EQ(read_file(file), Bytes(kFileBytes + 10, 0x55));
    EXPECT_EQ(names_in(folder), std::set<std::string>{"old.par"});
}

TEST_F(ParameterFile, AFullDiskLeavesTheOldFileWholeAndSaysSo) {
    // Writes stop at `limit` bytes, as on a disk that fills during the save.
    struct Case {
        const char* what;
        bool old_file;
        rlim_t limit;
    };
    const Case cases[] = {
        {"new file, no room at all", false, 0},
        {"new file, cut in the records", false, 4096},
        {"new file, one byte short", false, kFileBytes - 1},
        {"old file, no room at all", true, 0},
        {"old file, cut in the records", true, 8192},
        {"old file, cut in the kept tail", true, kFileBytes + 100},
    };
    // Patterned bytes make any partly written old file differ from the original.
    const Bytes old = patterned(kFileBytes + 300);
    int folder_number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so names_in sees only what that case's save left.
        const fs::path folder = path("full") / std::to_string(++folder_number);
        fs::create_directories(folder);
        const fs::path file = folder / "full.par";
        if (c.old_file) write_file(file, old);
        {
            FileSizeLimit full_disk(c.limit);
            save(file);
        }
        EXPECT_TRUE(save_failed(line.panel2(), c.old_file ? "the file is unchanged" : "nothing was written", file));
        // A failed new file leaves the folder empty: no partial file and no temporary.
        EXPECT_EQ(names_in(folder), c.old_file ? std::set<std::string>{"full.par"} : std::set<std::string>{});
        if (c.old_file) {
            EXPECT_EQ(read_file(file), old);
        }
    }
}

// As the console runs: SIGXFSZ, at its default action from the shell, is
// ignored from the start; in a child, which keeps the test process as it is.
TEST_F(ParameterFile, ASaveThatMeetsTheFileSizeLimitFailsAndTheConsoleGoesOn) {
    struct Case {
        const char* what;
        bool old_file;
        const char* left;
    };
    const Case cases[] = {
        {"new file", false, "nothing was written"},
        {"old file", true, "the file is unchanged"},
    };
    const Bytes old = patterned(kFileBytes + 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = path("limited") / c.what;
        fs::create_directories(folder);
        const fs::path file = folder / "limited.par";
        if (c.old_file) write_file(file, old);

        // What the child says, a line each: the text of the save at the
        // limit, the names in the folder after it, the text of a save after.
        const auto end = run_in_child([&] {
            // A write past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process.
            // Restoring the default and then calling ignore_failed_write_signals repeats the
            // console's start, so the write fails with EFBIG instead, whose text is "File too
            // large".
            std::signal(SIGXFSZ, SIG_DFL);
            ignore_failed_write_signals();
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // The old limits are kept so the second save runs without the cap.
            const rlimit before = limit;
            limit.rlim_cur = 4096;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            save(file);
            std::string said = line.panel2() + "\n";
            for (const auto& name : names_in(folder)) said += name + " ";
            ::setrlimit(RLIMIT_FSIZE, &before);
            save(file);
            return said + "\n" + line.panel2();
        });
        ASSERT_TRUE(end.exited_with(0)) << end.describe();
        // The child's output splits on newlines into the three lines it wrote. The name list ends
        // in a space.
        std::vector<std::string> lines(1);
        for (const char byte : end.said) {
            if (byte == '\n') lines.emplace_back();
            else lines.back().push_back(byte);
        }
        ASSERT_EQ(lines.size(), 3u) << end.said;
        EXPECT_TRUE(save_failed(lines[0], c.left, file));
        EXPECT_NE(lines[0].find(" : File too large : "), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], c.old_file ? "limited.par " : "") << "a temporary file is left";
        EXPECT_EQ(lines[2], "Save File ok : " + file.string()) << "the console goes on";
        if (c.old_file) {
            // The old file keeps its size after the failed save.
            EXPECT_EQ(read_file(file).size(), old.size());
        }
    }
}

// The dialog takes only an ordinary file, but the name may hold a pipe by
// the time the file is read: reading it must not wait for a writer.
TEST_F(ParameterFile, APipeInPlaceOfTheFileIsRefusedWithoutWaiting) {
    const fs::path fifo = path("swapped.par");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading blocks until a writer opens it. A load that waited would outlive
    // the 5-second limit, and the exit check would fail.
    const auto end = run_in_child(
        [&] {
            line.state().Para_Path = fifo.string();
            try {
                Load_ParaFile(*line.program);
            } catch (const ParameterFileError& error) {
                return std::string(error.what());
            }
            return std::string("loaded");
        },
        std::chrono::seconds(5));
    ASSERT_TRUE(end.exited_with(0)) << end.describe();
    EXPECT_EQ(end.said, "Nothing was sent : Open File could not read " + fifo.string() + " : it is not an ordinary file");
}

TEST_F(ParameterFile, AFileAtAPathThatIsNotUtf8OpensAfterItsSave) {
    // The folder and file names hold the byte 0xE9, which is not valid UTF-8, so the path must
    // survive as raw bytes.
    const fs::path folder = path("caf\xE9");  // Latin-1, as an old system would name it
    fs::create_directory(folder);
    const fs::path file = folder / "r\xE9glage.par";
    // Every text box holds "1" and register 0 holds "12.5", so the file passes the value checks
    // and Open File goes on to send it.
    for (const auto& entry : parameters())
        if (!entry.is_list()) window().Text_Para(entry.reg).set_text("1");
    window().Text_Para(0).set_text("12.5");
    save(file);
    ASSERT_EQ(line.panel2(), "Save File ok : " + file.string());

    window().Text_Para(0).set_text("other");
    open(file);
    EXPECT_EQ(window().Text_Para(0).text(), "12.5") << line.panel2();
    // An enabled Timer_Write shows the open went through to sending.
    EXPECT_TRUE(line.brevid().Timer_Write.Enabled()) << line.panel2();
}

TEST_F(ParameterFile, OnlyAnOrdinaryFileIsReplaced) {
    const auto device = [](const fs::path& at) {
        // A node of our own where we may make one: a save that wrongly
        // replaced it must not take the system's /dev/null with it.
        if (::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) fs::create_symlink("/dev/null", at);
    };
    const auto fifo = [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); };
    const auto folder = [](const fs::path& at) { fs::create_directory(at); };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool through_link;
        std::string why;
    };
    const std::string not_a_file = "it is not an ordinary file";
    const Case cases[] = {
        {"folder", folder, false, "it is a folder"},
        {"link to a folder", folder, true, "it is a folder"},
        {"FIFO", fifo, false, not_a_file},
        {"link to a FIFO", fifo, true, not_a_file},
        {"device", device, false, not_a_file},
        {"link to a device", device, true, not_a_file},
        {"dangling link", [](const fs::path&) {}, true, "the link leads to no file"},
    };
    int folder_number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path place = path("kinds") / std::to_string(++folder_number);
        fs::create_directories(place);
        const fs::path thing = place / "thing";
        c.make(thing);
        const fs::path target = c.through_link ? place / "link.par" : thing;
        // The relative target "thing" resolves inside place, so the link points at the object this
        // case made.
        if (c.through_link) fs::create_symlink("thing", target);
        // symlink_status reports the object itself, so a save that replaced it or followed a link
        // into it would change the type.
        const auto kind = fs::symlink_status(thing).type();
        const auto names = names_in(place);
        // A writer of our own keeps a wrongly opened FIFO from hanging the test.
        const int writer = kind == fs::file_type::fifo ? ::open(thing.c_str(), O_RDWR | O_NONBLOCK) : -1;

        save(target);
        // The message names the path as chosen, the link included, and not what it points to.
        EXPECT_EQ(line.panel2(), "Save File failed ; nothing was written : " + c.why + " : " + target.string());
        EXPECT_EQ(fs::symlink_status(thing).type(), kind);
        EXPECT_EQ(names_in(place), names);
        if (c.through_link) {
            EXPECT_TRUE(fs::is_symlink(target));
        }
        if (writer >= 0) ::close(writer);
    }
}

TEST_F(ParameterFile, AHugeTailIsCopiedWithoutHoldingItInMemory) {
    const fs::path file = path("huge.par");
    // A tail of 64 MiB is four times the 16 MiB address space allowed during the save.
    constexpr std::size_t kTail = std::size_t{64} << 20;
    write_file(file, patterned(kFileBytes));
    // resize_file pads the file with zero bytes up to the new size.
    fs::resize_file(file, kFileBytes + kTail);
    const std::pair<std::size_t, std::string> marks[] = {
        {kFileBytes, "first"}, {kFileBytes + kTail / 2 + 12345, "middle"}, {kFileBytes + kTail - 4, "last"}};
    const auto read_at = [&file](std::size_t at, std::size_t length) {
        std::ifstream in(file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(at));
        std::string text(length, '\0');
        in.read(text.data(), static_cast<std::streamsize>(length));
        return text;
    };
    {
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        // Only the first four bytes of each mark are written, so the checks compare substr(0, 4).
        for (const auto& [at, text] : marks) out.seekp(static_cast<std::streamoff>(at)).write(text.data(), 4);
    }

    {
        AddressSpaceLimit little_memory(std::size_t{16} << 20);
        save(file);
    }
    EXPECT_EQ(line.panel2(), "Save File ok : " + file.string());
    EXPECT_EQ(fs::file_size(file), kFileBytes + kTail);
    // Record 1 is rewritten from the window: length 1, high byte 0, "0".
    EXPECT_EQ(read_at(0, 3), (std::string{0x01, 0x00, '0'}));
    for (const auto& [at, text] : marks) EXPECT_EQ(read_at(at, 4), text.substr(0, 4)) << at;
}

TEST_F(ParameterFile, AFolderThatRefusesATemporaryFileGetsTheFileRewrittenInPlace) {
    const fs::path folder = path("locked");
    fs::create_directory(folder);
    struct Case {
        const char* name;
        std::size_t old_size;
        rlim_t full_at;  // a disk that fills during the rewrite
    };
    const Case cases[] = {
        {"long.par", kFileBytes + 300, 4096},
        {"short.par", 5000, 8192},
    };
    for (const auto& c : cases) {
        write_file(folder / c.name, patterned(c.old_size));
        fs::permissions(folder / c.name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // A hard link outside the folder is a second name for the same file. Only a rewrite in
        // place lets that name see the new bytes.
        fs::create_hard_link(folder / c.name, path(c.name));
    }
    // The folder is locked after the files exist, so no temporary file can be made beside them.
    UnwritableFile locked(folder);
    if (!locked.active()) GTEST_SKIP() << locked.why_not();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / c.name;
        {
            FileSizeLimit full_disk(c.full_at);
            save(file);
        }
        // The save cut short by the size limit must still leave the old bytes in place.
        EXPECT_TRUE(save_failed(line.panel2(), "the file is unchanged", file));
        EXPECT_EQ(read_file(file), patterned(c.old_size));

        save(file);
        EXPECT_EQ(line.panel2(), "Save File ok : " + file.string());
        const Bytes now = read_file(file);
        // The file grows to the record size and never shrinks below its old length.
        ASSERT_EQ(now.size(), std::max(c.old_size, kFileBytes));
        EXPECT_EQ(record_start(now, 109, 5), (Bytes{0x03, 0x00, '1', '0', '8'}));
        const Bytes old = patterned(c.old_size);
        EXPECT_TRUE(std::equal(now.begin() + kFileBytes, now.end(), old.begin() + kFileBytes)) << "the tail stays";
        EXPECT_EQ(read_file(path(c.name)), now) << "its other name sees the same file";
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"long.par", "short.par"}));
}

TEST_F(ParameterFile, TextsWithBlanksAroundThemLoadWithout) {
    const fs::path file = path("blanks.par");
    save(file);
    Bytes bytes = read_file(file);
    struct Row {
        int reg;
        const char* stored;
        const char* shown;
    };
    const Row rows[] = {
        {0, "  12.5 ", "12.5"},       // text box
        {1, "    ", ""},              // only blanks
        {2, "\t7 ", "\t7"},           // blanks only: a tab stays
        {15, " AT2  ", "AT2"},        // list
        {40, "TC_K   ", "TC_K"},      // list
    };
    // Register reg lives in record reg + 1.
    for (const auto& row : rows) put_text(bytes, row.reg + 1, row.stored);
    write_file(file, bytes);

    line.state().Para_Path = file.string();
    Load_ParaFile(*line.program);
    const auto now = texts();
    for (const auto& row : rows) EXPECT_EQ(now[static_cast<std::size_t>(row.reg)], row.shown) << row.reg;
    EXPECT_EQ(window().Text_Para(0).text(), "12.5");
    // Loaded whole; the blank text is then no number to send.
    try {
        // Load_ParaFile accepts the file whole. download_values then checks each value and refuses
        // the empty RAMP (register 1).
        download_values(*line.program);
        ADD_FAILURE() << "the blank RAMP was taken";
    } catch (const ParameterFileError& error) {
        EXPECT_STREQ(error.what(), "Nothing was sent : Open File stopped at record 2 (RAMP) : \"\" is not a number");
    }
}

// Save File writes only a file that Open File sends: checked by the same
// rule, in record order, before anything is written.
TEST_F(ParameterFile, ASaveThatOpenFileWouldRefuseWritesNothing) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::string refused;  // empty: saved, and Open File sends it
    };
    // Returns a closure, so each case can run its edit after fill_fields resets the window.
    const auto text = [this](int reg, const char* t) {
        return [this, reg, t] { window().Text_Para(reg).set_text(t); };
    };
    const auto no_item = [this](int reg) { return [this, reg] { window().Combo_Para(reg).set_ListIndex(-1); }; };
    const std::string refused = "Save File refused ; nothing was written : ";
    const Case cases[] = {
        {"a text that is not a number", text(0, "2o.5"), refused + "record 1 (SV) : \"2o.5\" is not a number"},
        {"a value beyond its field", text(63, "9999"),
         refused + "record 64 (SP1) : 9999.0 is out of range -3276.8 to 3276.7"},
        {"beyond at the decimal point the file carries",
         [this] {
             // "0.000" means three decimals, so SV's range becomes -32.768..32.767 and 40 is
             // beyond it.
             ASSERT_TRUE(window().Combo_Para(45).choose("0.000"));
             window().Text_Para(0).set_text("40");
         },
         refused + "record 1 (SV) : 40.000 is out of range -32.768 to 32.767"},
        {"a list the download sends, without an item", no_item(7), refused + "record 8 (A1MD) : no item is chosen"},
        {"a list the load needs, without an item", no_item(53), refused + "record 54 (BAUD) : no item is chosen"},
        {"the first in record order",
         [&] {
             no_item(7)();
             text(1, "x")();
         },
         refused + "record 2 (RAMP) : \"x\" is not a number"},
        // Never sent, so never checked; and the largest a register holds.
        {"OUTL and ID", [&] { text(14, "abc")(); text(54, "")(); text(66, "65535")(); }, ""},
    };
    const fs::path file = path("kept.par");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the filled window and a fresh 0x55 file, so one case's edits and
        // writes do not carry into the next.
        fill_fields();
        write_file(file, Bytes(kFileBytes, 0x55));
        c.edit();
        save(file);
        if (!c.refused.empty()) {
            EXPECT_EQ(line.panel2(), c.refused);
            EXPECT_EQ(read_file(file), Bytes(kFileBytes, 0x55));
            continue;
        }
        ASSERT_EQ(line.panel2(), "Save File ok : " + file.string());
        open(file);
        EXPECT_TRUE(line.brevid().Timer_Write.Enabled()) << line.panel2();
    }
}

}  // namespace
}  // namespace corvane
