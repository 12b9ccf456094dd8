#include "platform/record_file.h"

#include "platform/open_by_bytes.h"
#include "platform/vb_error.h"

#include <algorithm>

namespace corvane {

std::vector<std::uint8_t> encode_record(const RecordTexts& texts) {
    std::size_t needed = 0;
    for (const auto& text : texts) needed += 2 + text.size();
    if (needed > kRecordLength) throw VbError(err::BadRecordLength, "Bad record length");

    std::vector<std::uint8_t> record(kRecordLength, 0);
    std::size_t at = 0;
    for (const auto& text : texts) {
        record[at++] = static_cast<std::uint8_t>(text.size() & 0xFF);
        record[at++] = static_cast<std::uint8_t>(text.size() >> 8);
        std::copy(text.begin(), text.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
        at += text.size();
    }
    return record;
}

RecordTexts decode_record(std::span<const std::uint8_t> bytes, std::size_t text_count) {
    // A short last record ends where the file ends: a text that runs past
    // that end was never written whole, so it reads empty like one that runs
    // past its record, and the caller's default can take its place.
    const auto record = bytes.first(std::min(bytes.size(), kRecordLength));

    RecordTexts texts(text_count);
    std::size_t at = 0;
    for (auto& text : texts) {
        if (at + 2 > record.size()) break;
        const std::size_t length = record[at] | (std::size_t{record[at + 1]} << 8);
        at += 2;
        if (at + length > record.size()) break;
        text.assign(record.begin() + static_cast<std::ptrdiff_t>(at),
                    record.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    return texts;
}

namespace {
VbError file_error(const QFile& file) {
    switch (file.error()) {
    case QFileDevice::PermissionsError: return {err::PermissionDenied, "Permission denied"};
    default: return {err::PathFileAccess, "Path/File access error"};
    }
}

// Qt reports every failed open as the same OpenError; a file that cannot be
// created in a folder that exists is an access problem, not a missing file.
VbError open_error(const std::filesystem::path& path) {
    std::error_code ignored;
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::exists(path, ignored) && !std::filesystem::is_directory(folder, ignored))
        return {err::FileNotFound, "File not found"};
    return {err::PathFileAccess, "Path/File access error"};
}

qint64 offset_of(int number) {
    if (number < 1) throw VbError(63, "Bad record number");
    return static_cast<qint64>(number - 1) * static_cast<qint64>(kRecordLength);
}
}  // namespace

RecordFile::RecordFile(const std::filesystem::path& path) {
    // Unbuffered: a record that failed to go out must not go out later, in
    // part, when the file closes.
    if (open_by_bytes(file_, path, QIODevice::ReadWrite | QIODevice::Unbuffered)) return;
    // A file the user made read-only still holds their settings: open it for
    // reading, and let each write fail on its own.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored) && open_by_bytes(file_, path, QIODevice::ReadOnly | QIODevice::Unbuffered)) return;
    throw open_error(path);
}

RecordTexts RecordFile::read(int number, std::size_t text_count) {
    const qint64 offset = offset_of(number);
    if (offset >= file_.size()) return RecordTexts(text_count);
    if (!file_.seek(offset)) throw file_error(file_);
    const QByteArray bytes = file_.read(static_cast<qint64>(kRecordLength));
    if (bytes.isNull() && file_.error() != QFileDevice::NoError) throw file_error(file_);
    return decode_record(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())),
                         text_count);
}

void RecordFile::write(int number, const RecordTexts& texts) {
    const qint64 offset = offset_of(number);
    const auto record = encode_record(texts);
    if (!file_.isWritable()) throw VbError(err::PathFileAccess, "Path/File access error");
    if (file_.size() < offset && !file_.resize(offset)) throw file_error(file_);
    if (!file_.seek(offset)) throw file_error(file_);
    const auto written = file_.write(reinterpret_cast<const char*>(record.data()),
                                     static_cast<qint64>(record.size()));
    if (written != static_cast<qint64>(record.size()) || !file_.flush()) throw file_error(file_);
}

int RecordFile::record_count() const {
    const qint64 size = file_.size();
    return static_cast<int>((size + static_cast<qint64>(kRecordLength) - 1) / static_cast<qint64>(kRecordLength));
}

}  // namespace corvane
