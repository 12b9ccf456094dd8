/*
 * Tests the fixed-length record store used for files such as the serial settings. encode_record
 * packs each text as a two-byte little-endian length followed by its bytes and zero-fills the rest
 * of a kRecordLength record. decode_record reads back a given number of texts and returns empty
 * ones for whatever does not lie whole inside the record. RecordFile opens or creates a file,
 * reads and writes records numbered from 1 at their offsets, and raises VbError numbers for bad
 * lengths, bad numbers and file failures. The fixture writes files in a TempProgramFolder and
 * reads them back byte by byte.
 */
#include "platform/record_file.h"
#include "platform/failed_write_signals.h"
#include "platform/vb_error.h"
#include "support/blocked_file.h"
#include "support/child_process.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace corvane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Zero-fills or cuts bytes to length, a whole record by default.
Bytes padded(Bytes bytes, std::size_t length = kRecordLength) {
    bytes.resize(length, 0);
    return bytes;
}

// Runs step and returns the VbError number it throws, or nullopt when it throws none.
template <class Step>
std::optional<int> error_number_of(Step&& step) {
    try {
        step();
    } catch (const VbError& error) {
        return error.number();
    }
    return std::nullopt;
}

// The serial settings record as the settings window writes it.
const RecordTexts kSerialSettings = {"COM1", "19200", "2", "8", "None"};
// The counts are little-endian pairs: 4 for COM1, 5 for 19200, 1 for 2, 1 for 8 and 4 for None, 25
// bytes in all before the zero fill.
const Bytes kSerialSettingsRecord = padded(concat({
    {0x04, 0x00}, bytes_of("COM1"), {0x05, 0x00}, bytes_of("19200"), {0x01, 0x00}, bytes_of("2"),
    {0x01, 0x00}, bytes_of("8"), {0x04, 0x00}, bytes_of("None")}));

struct EncodeCase {
    const char* name;
    RecordTexts texts;
    std::optional<std::size_t> used;  // bytes taken by the texts; empty: error 59
};

void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class EncodeRecord : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeRecord, PacksCountedTextsAndZeroFillsTheRest) {
    const auto& c = GetParam();
    if (!c.used) {
        EXPECT_EQ(error_number_of([&] { encode_record(c.texts); }), err::BadRecordLength);
        return;
    }
    const Bytes record = encode_record(c.texts);
    ASSERT_EQ(record.size(), kRecordLength);
    std::size_t at = 0;
    for (const auto& text : c.texts) {
        ASSERT_LE(at + 2 + text.size(), kRecordLength);
        // Walks the record: a little-endian count, then that many text bytes, for each text in
        // turn.
        EXPECT_EQ(record[at] | (record[at + 1] << 8), static_cast<int>(text.size())) << "count at " << at;
        EXPECT_EQ(std::string(record.begin() + at + 2, record.begin() + at + 2 + text.size()), text);
        at += 2 + text.size();
    }
    EXPECT_EQ(at, *c.used);
    EXPECT_EQ(Bytes(record.begin() + at, record.end()), Bytes(kRecordLength - at, 0));
    // Decoding the same number of texts gives back the texts written.
    EXPECT_EQ(decode_record(record, c.texts.size()), c.texts);
}

// Each text takes two bytes plus its length. Sixteen "123456" texts take 16 × 8 = 128, exactly one
// record, so one byte more raises 59; one 126-byte text also fills it. Bytes that are not UTF-8
// are counted as they are.
INSTANTIATE_TEST_SUITE_P(Records, EncodeRecord, ::testing::Values(
    EncodeCase{"SerialSettings", kSerialSettings, 25},
    EncodeCase{"SixteenDashes", RecordTexts(16, "---"), 80},
    EncodeCase{"SixteenIds", RecordTexts(16, "48"), 64},
    EncodeCase{"NoTexts", {}, 0},
    EncodeCase{"EmptyTexts", RecordTexts(3, ""), 6},
    EncodeCase{"ExactlyFull", RecordTexts(16, "123456"), 128},
    EncodeCase{"OneByteOver", [] { RecordTexts t(16, "123456"); t.back() += "7"; return t; }(), std::nullopt},
    EncodeCase{"OneLongText", {std::string(126, 'x')}, 128},
    EncodeCase{"TextLongerThanARecord", {std::string(300, 'x')}, std::nullopt},
    EncodeCase{"NotUtf8", {"\xB0" "C", std::string("\xFF\x00\xFE", 3)}, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EncodeRecordBytes, SerialSettingsByteForByte) {
    EXPECT_EQ(encode_record(kSerialSettings), kSerialSettingsRecord);
}

struct DecodeCase {
    const char* name;
    Bytes record;
    std::size_t text_count;
    RecordTexts texts;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeRecord : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeRecord, ReadsOnlyWhatLiesInsideTheRecord) {
    const auto& c = GetParam();
    EXPECT_EQ(decode_record(c.record, c.text_count), c.texts);
}

// The second count claims 126 bytes where only 120 are left.
Bytes damaged_second_count() {
    return padded(concat({{0x02, 0x00}, bytes_of("ok"), {0x7E, 0x00}, bytes_of("lost")}));
}

// A text that does not lie whole inside the record, or whose count is cut, reads empty, and so
// does every text after it. Only the first kRecordLength bytes are looked at. For example, 2 + 126
// bytes end exactly at 128, so that text is kept and no room is left for a second count.
INSTANTIATE_TEST_SUITE_P(Records, DecodeRecord, ::testing::Values(
    DecodeCase{"SerialSettings", kSerialSettingsRecord, 5, kSerialSettings},
    DecodeCase{"MoreTextsAskedThanWritten", kSerialSettingsRecord, 7,
               {"COM1", "19200", "2", "8", "None", "", ""}},
    DecodeCase{"FewerTextsAsked", kSerialSettingsRecord, 2, {"COM1", "19200"}},
    // A file cut short: what runs past its end was never written whole.
    DecodeCase{"ShortRecordCutInAText", concat({{0x04, 0x00}, bytes_of("COM1"), {0x05, 0x00}, bytes_of("19")}), 3,
               {"COM1", "", ""}},
    DecodeCase{"ShortRecordCutInACount", Bytes{0x01, 0x00, 'A', 0x03}, 2, {"A", ""}},
    DecodeCase{"ShortRecordCutAfterAText", concat({{0x02, 0x00}, bytes_of("ab")}), 2, {"ab", ""}},
    DecodeCase{"Empty", Bytes{}, 2, {"", ""}},
    DecodeCase{"CountRunsPastTheRecord", damaged_second_count(), 3, {"ok", "", ""}},
    DecodeCase{"CountOfAllOnes", padded(Bytes{0xFF, 0xFF, 'x'}), 2, {"", ""}},
    DecodeCase{"TextEndsOnTheLastByte", padded(concat({{0x7E, 0x00}, Bytes(126, 'z')})), 2,
               {std::string(126, 'z'), ""}},
    DecodeCase{"BytesBeyondTheRecordAreNotUsed", concat({padded(Bytes{0x01, 0x00, 'a', 0x7C, 0x00}), Bytes(50, 'q')}),
               2, {"a", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

class RecordFileTest : public ::testing::Test {
protected:
    fs::path file(const char* name) const { return folder_.path() / name; }

    static Bytes contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Replaces the file with exactly these bytes, bypassing RecordFile.
    static void put(const fs::path& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    TempProgramFolder folder_;
};

TEST_F(RecordFileTest, WritesTheRecordAtItsOffsetAndReadsItBack) {
    const auto path = file("Comm.dat");
    {
        RecordFile records(path);
        records.write(1, kSerialSettings);
        records.write(3, RecordTexts(16, "48"));
        EXPECT_EQ(records.read(1, 5), kSerialSettings);
        EXPECT_EQ(records.read(3, 16), RecordTexts(16, "48"));
        // Record 2 was never written, yet record_count is 3 because the file now reaches to the
        // end of record 3.
        EXPECT_EQ(records.record_count(), 3);
    }
    const Bytes on_disk = contents(path);
    ASSERT_EQ(on_disk.size(), 3 * kRecordLength);
    EXPECT_EQ(Bytes(on_disk.begin(), on_disk.begin() + 128), kSerialSettingsRecord);
    // The gap left for record 2 is zero-filled, which decodes as empty texts when reopened.
    EXPECT_EQ(Bytes(on_disk.begin() + 128, on_disk.begin() + 256), Bytes(128, 0));
    EXPECT_EQ(Bytes(on_disk.begin() + 256, on_disk.end()), encode_record(RecordTexts(16, "48")));

    RecordFile reopened(path);
    EXPECT_EQ(reopened.read(1, 5), kSerialSettings);
    EXPECT_EQ(reopened.read(2, 2), RecordTexts(2, ""));
}

TEST_F(RecordFileTest, OpeningCreatesAnAbsentFileAndRecordsBeyondItsEndReadEmpty) {
    const auto path = file("new.dat");
    RecordFile records(path);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(records.record_count(), 0);
    EXPECT_EQ(records.read(1, 3), RecordTexts(3, ""));
    // Reads past the end give empty texts and do not grow the file, which stays at 0 bytes.
    EXPECT_EQ(records.read(40, 2), RecordTexts(2, ""));
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(RecordFileTest, ShortLastRecordReadsWhatIsThere) {
    const auto path = file("short.dat");
    // One whole record plus 9 bytes: the partial second record counts, so record_count is 2, and
    // its cut-off second text reads empty.
    put(path, concat({encode_record({"first"}), {0x03, 0x00}, bytes_of("abc"), {0x04, 0x00}, bytes_of("de")}));
    RecordFile records(path);
    EXPECT_EQ(records.record_count(), 2);
    EXPECT_EQ(records.read(2, 3), (RecordTexts{"abc", "", ""}));
}

TEST_F(RecordFileTest, DamagedCountReadsTheTextsThatFitAndTheRecordAfterIsIntact) {
    const auto path = file("damaged.dat");
    // A damaged record does not shift the next one: record 2 still starts at offset 128.
    put(path, concat({damaged_second_count(), encode_record({"next"})}));
    RecordFile records(path);
    EXPECT_EQ(records.read(1, 3), (RecordTexts{"ok", "", ""}));
    EXPECT_EQ(records.read(2, 1), RecordTexts{"next"});
}

TEST_F(RecordFileTest, WritingPastTheEndGrowsTheFileWithZeros) {
    const auto path = file("grow.dat");
    const Bytes three_records = concat({encode_record({"1"}), encode_record({"2"}), encode_record({"3"})});
    put(path, three_records);
    {
        RecordFile records(path);
        // Record 7 starts at offset 768; records 4 to 6 are filled with 384 zero bytes.
        records.write(7, {"seven"});
    }
    const Bytes on_disk = contents(path);
    ASSERT_EQ(on_disk.size(), 7 * kRecordLength);
    EXPECT_EQ(Bytes(on_disk.begin(), on_disk.begin() + 384), three_records);
    EXPECT_EQ(Bytes(on_disk.begin() + 384, on_disk.begin() + 768), Bytes(384, 0));
    EXPECT_EQ(Bytes(on_disk.begin() + 768, on_disk.end()), encode_record({"seven"}));
}

TEST_F(RecordFileTest, RecordThatDoesNotFitRaises59AndLeavesTheFileAlone) {
    const auto path = file("full.dat");
    const Bytes before = concat({kSerialSettingsRecord, padded(Bytes{0x01, 0x00, 'x'}, 40)});
    put(path, before);
    RecordTexts too_long(16, "123456");
    too_long[3] += "7";
    {
        RecordFile records(path);
        // The 7-byte text makes the record 129 bytes. The write fails for a record inside, across
        // or beyond the end of the 168-byte file, and the file is not changed.
        EXPECT_EQ(error_number_of([&] { records.write(1, too_long); }), err::BadRecordLength);
        EXPECT_EQ(error_number_of([&] { records.write(2, too_long); }), err::BadRecordLength);
        EXPECT_EQ(error_number_of([&] { records.write(9, too_long); }), err::BadRecordLength);
    }
    EXPECT_EQ(contents(path), before);
}

// As the console runs: SIGXFSZ, at its default action from the shell, is
// ignored from the start; in a child, which keeps the test process as it is.
TEST_F(RecordFileTest, AWriteAtTheFileSizeLimitFailsAndTheProgramGoesOn) {
    const auto path = file("limited.dat");
    const Bytes before = encode_record({"1"});
    put(path, before);
    const auto end = run_in_child([&] {
        // The default action is restored first, so only ignore_failed_write_signals keeps the
        // oversized write from ending the child through SIGXFSZ.
        std::signal(SIGXFSZ, SIG_DFL);
        ignore_failed_write_signals();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // The file may not grow past one record, so writing record 2 at offset 128 fails with a
        // file access error.
        limit.rlim_cur = kRecordLength;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        RecordFile records(path);
        // The child hands back its result as text; 0 would mean no error was raised.
        return "error " + std::to_string(error_number_of([&] { records.write(2, {"two"}); }).value_or(0));
    });
    ASSERT_TRUE(end.exited_with(0)) << end.describe();
    EXPECT_EQ(end.said, "error " + std::to_string(err::PathFileAccess));
    EXPECT_EQ(contents(path), before);
}

TEST_F(RecordFileTest, TextsThatAreNotUtf8GoBackUnchanged) {
    const auto path = file("raw.dat");
    // Bytes that are not valid UTF-8, including a NUL, are stored and read back byte for byte.
    const RecordTexts raw = {"\xB0" "C", std::string("\x00\xFF\x80", 3), "\xC3\x28", "plain"};
    {
        RecordFile records(path);
        records.write(4, raw);
    }
    const Bytes on_disk = contents(path);
    ASSERT_EQ(on_disk.size(), 4 * kRecordLength);
    EXPECT_EQ(Bytes(on_disk.begin() + 384, on_disk.end()), encode_record(raw));
    RecordFile records(path);
    const RecordTexts read = records.read(4, 4);
    EXPECT_EQ(read, raw);
    // Writing back what was read keeps the bytes too.
    records.write(5, read);
    EXPECT_EQ(records.read(5, 4), raw);
}

TEST_F(RecordFileTest, OpenFailuresRaiseNumberedFileErrors) {
    // A missing folder gives err::FileNotFound; a path that is a folder gives err::PathFileAccess.
    EXPECT_EQ(error_number_of([&] { RecordFile(folder_.path() / "no such folder" / "Comm.dat"); }), err::FileNotFound);
    EXPECT_EQ(error_number_of([&] { RecordFile{folder_.path()}; }), err::PathFileAccess);
}

TEST_F(RecordFileTest, RecordNumbersCountFromOne) {
    RecordFile records(file("numbers.dat"));
    // Record numbers below 1 raise error 63, and neither call touches the file.
    EXPECT_EQ(error_number_of([&] { records.read(0, 1); }), 63);
    EXPECT_EQ(error_number_of([&] { records.write(-1, {"x"}); }), 63);
    EXPECT_EQ(records.record_count(), 0);
}

TEST_F(RecordFileTest, AReadOnlyFileIsReadAndItsWritesFail) {
    const auto read_only_file = file("locked.dat");
    put(read_only_file, kSerialSettingsRecord);
    const UnwritableFile unwritable(read_only_file);
    // Skipped when UnwritableFile cannot make the file unwritable here; its reason is printed.
    if (!unwritable.active()) GTEST_SKIP() << unwritable.why_not();

    RecordFile records(read_only_file);
    EXPECT_EQ(records.read(1, 5), (RecordTexts{"COM1", "19200", "2", "8", "None"}));
    // Opening still succeeds for reading; only the write raises err::PathFileAccess, leaving the
    // file as it was.
    EXPECT_EQ(error_number_of([&] { records.write(1, {"CLOSE"}); }), err::PathFileAccess);
    EXPECT_EQ(contents(read_only_file), kSerialSettingsRecord);
}

TEST_F(RecordFileTest, AFolderWithoutWritePermissionRaisesAccessError) {
    const auto locked_folder = folder_.path() / "locked";
    fs::create_directory(locked_folder);
    const UnwritableFile unwritable(locked_folder);
    if (!unwritable.active()) GTEST_SKIP() << unwritable.why_not();
    // Creating a file in the locked folder fails at open with err::PathFileAccess and leaves
    // nothing behind.
    EXPECT_EQ(error_number_of([&] { RecordFile{locked_folder / "new.dat"}; }), err::PathFileAccess);
    EXPECT_FALSE(fs::exists(locked_folder / "new.dat"));
}

}  // namespace
}  // namespace corvane
