#include "panel/record_file_writer.h"

#include "platform/append_file.h"
#include "platform/program_folder.h"

namespace corvane {
namespace {

constexpr const char* kLineEnd = "\r\n";

std::string two_digits(int value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

}  // namespace

std::string record_file_name(const QDate& day, std::uint8_t bus_id) {
    return two_digits(day.year() % 100) + two_digits(day.month()) + two_digits(day.day()) + " " +
           std::to_string(bus_id) + ".Csv";
}

std::filesystem::path record_file_path(const ProgramFolder& folder, const QDate& day, std::uint8_t bus_id) {
    return folder.file(record_file_name(day, bus_id));
}

std::string record_line(const QTime& time, std::span<const std::string> texts) {
    std::string line = two_digits(time.hour()) + ":" + two_digits(time.minute()) + ":" + two_digits(time.second());
    for (const auto& text : texts) {
        line += ',';
        line += text;
    }
    line += kLineEnd;
    return line;
}

void append_record_line(const std::filesystem::path& path, const std::string& line) {
    AppendFile file(path);
    // An empty file is as new as a missing one: a first write of the day that
    // failed (disk full, cut back) leaves one behind, and its lines still need
    // the header on top.
    if (file.size() == 0) {
        file.append(std::string(kRecordHeader) + kLineEnd + line);
    } else {
        file.append(line);
    }
}

}  // namespace corvane
