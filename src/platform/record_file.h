#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <QFile>

namespace corvane {

// Files of fixed 128-byte records, each holding texts back to back as a
// little-endian 16-bit byte count and the text's bytes. Texts are raw bytes
// (UTF-8 by convention), so a text nobody edits goes back to disk unchanged.
inline constexpr std::size_t kRecordLength = 128;

using RecordTexts = std::vector<std::string>;

// The 128 bytes of one record; the bytes after the last text are zero.
// Texts that do not fit raise error 59 and nothing is produced.
std::vector<std::uint8_t> encode_record(const RecordTexts& texts);

// Reads `text_count` texts from a record's bytes. A text whose count runs
// past the record, or past the end of a short last record, is damaged: it
// and every text after it read empty, so no byte outside the record is used.
RecordTexts decode_record(std::span<const std::uint8_t> record, std::size_t text_count);

// One open-use-close cycle on a record file. Opening creates an absent file;
// a file that can be read but not written opens for reading and each write
// raises 75; other failures raise the numbered file errors (53, 70, 75).
class RecordFile {
public:
    explicit RecordFile(const std::filesystem::path& path);

    // Record `number` counts from 1. A record beyond the end of the file reads all empty.
    RecordTexts read(int number, std::size_t text_count);
    // Writes the whole record; the file grows with zero bytes if need be.
    void write(int number, const RecordTexts& texts);
    // Records present, counting a short last one.
    int record_count() const;

private:
    QFile file_;
};

}  // namespace corvane
