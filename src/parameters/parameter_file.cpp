/*
 * Moves the parameter window's field texts to and from a file of fixed-length records, and turns
 * loaded texts into register values for a download. Save checks every field by the same sendable
 * rule the download uses, and only then rewrites the start of the file. Load reads only the used
 * bytes. It checks each record's bounds before viewing the record, and stops at the first record
 * it cannot take. ShownFields takes a snapshot of the fields, so the fields can be put back when a
 * file is refused.
 */
#include "parameters/parameter_file.h"

#include "console/program.h"
#include "link/write_engine.h"
#include "parameters/catalogue.h"
#include "parameters/fm_parameter.h"
#include "parameters/value_encoding.h"
#include "platform/file_start_rewrite.h"
#include "platform/open_by_bytes.h"
#include "platform/record_file.h"
#include "platform/trim_blanks.h"

#include <QFile>

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <system_error>

namespace corvane {
namespace {

// Only the parameter records are read or written. With the header's 109 records of 128 bytes, that
// is 13952 bytes.
constexpr qint64 kUsedBytes = static_cast<qint64>(kParameterCount * kRecordLength);

std::string record_name(const ParameterEntry& entry) {
    // Records are counted from 1, so register 0 is named record 1.
    return "record " + std::to_string(entry.reg + 1) + " (" + std::string(entry.caption) + ")";
}

// The decisive words first: a narrow status panel shows only the start.
[[noreturn]] void load_stopped(const ParameterEntry& entry, const std::string& why) {
    throw ParameterFileError("Nothing was sent : Open File stopped at " + record_name(entry) + " : " + why);
}

[[noreturn]] void load_unreadable(const std::string& path, const std::string& why) {
    throw ParameterFileError("Nothing was sent : Open File could not read " + path + " : " + why);
}

// Turns the rewrite's outcome into words about the state the file was left in. They come before
// the error text, where a narrow status panel still shows them.
[[noreturn]] void save_failed(const std::string& path, const FileRewriteError& error) {
    const char* outcome = "nothing was written";
    switch (error.outcome()) {
    case RewriteOutcome::NothingWritten: break;
    case RewriteOutcome::FileUnchanged: outcome = "the file is unchanged"; break;
    case RewriteOutcome::FileMayBeMixed: outcome = "the file may be partly rewritten"; break;
    case RewriteOutcome::ReplacedByAnother: outcome = "the file is not the one saved"; break;
    }
    throw ParameterFileError(std::string("Save File failed ; ") + outcome + " : " + error.what() + " : " + path);
}

// Why Open File would stop at the record of `entry`: a value the download
// sends must be sendable, and the load takes a list's record only when it
// is one of the list's items.
std::optional<std::string> why_not_sendable(Program& program, const ParameterEntry& entry) {
    // The texts of OUTL and ID are never sent, so never checked.
    if (!sent_by_write_all(entry.reg) && !entry.is_list()) return std::nullopt;
    // ValueUse::File takes the full stop or the regional separator as the decimal point, and
    // scales by the DP list's choice, as the download does.
    SendableValue sendable = sendable_value(program, entry, ValueUse::File);
    // A record passes only when a value comes out; otherwise its reason is handed back for the
    // error text.
    if (sendable.value) return std::nullopt;
    return std::move(sendable.why_not);
}

// Each text becomes one fixed-length record, and the records are laid end to end in the order of
// texts.
std::string file_start(const std::vector<std::string>& texts) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(kUsedBytes));
    for (const auto& text : texts) {
        const auto record = encode_record({text});
        bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
    return bytes;
}

}  // namespace

std::vector<std::string> field_texts(FM_Parameter& window) {
    std::vector<std::string> texts;
    texts.reserve(kParameterCount);
    for (const auto& entry : parameters()) {
        // A list gives its shown text, which is empty when no item is chosen.
        const std::string text = entry.is_list() ? window.Combo_Para(entry.reg).text() : window.Text_Para(entry.reg).text();
        texts.emplace_back(trim_blanks(text));
    }
    return texts;
}

void Save_ParaFile(Program& program) {
    const std::string& path = program.state.Para_Path;
    auto& window = program.parameter();
    const auto texts = field_texts(window);

    for (const auto& entry : parameters()) {
        const auto& text = texts[static_cast<std::size_t>(entry.reg)];
        // A longer text would not fit in a record after its 2-byte count. Every record is checked
        // before the rewrite, so a refusal writes nothing.
        if (text.size() > kLongestParameterText)
            throw ParameterFileError("Save File refused ; nothing was written : the text of " +
                                     std::string(entry.caption) + " is longer than 126 bytes");
        if (const auto why = why_not_sendable(program, entry))
            throw ParameterFileError("Save File refused ; nothing was written : " + record_name(entry) + " : " + *why);
    }

    // Only the rewrite itself can fail past this point, and its outcome decides the words of the
    // error.
    try {
        rewrite_file_start(path, file_start(texts));
    } catch (const FileRewriteError& error) {
        save_failed(path, error);
    }
}

void Load_ParaFile(Program& program) {
    const std::string& path = program.state.Para_Path;
    auto& window = program.parameter();

    // By its bytes: a name Save File could write, Open File can read.
    QFile file;
    if (!open_by_bytes(file, path, QIODevice::ReadOnly))
        load_unreadable(path, std::generic_category().message(errno));
    // The dialog took an ordinary file, but the name may hold another thing
    // by now.
    struct stat status {};
    // fstat on the open handle checks what was actually opened, not what the name leads to now. A
    // directory or a device is refused.
    if (::fstat(file.handle(), &status) != 0 || !S_ISREG(status.st_mode))
        load_unreadable(path, "it is not an ordinary file");
    // At most kUsedBytes are read, so bytes after the last record are never looked at.
    const QByteArray bytes = file.read(kUsedBytes);
    if (file.error() != QFileDevice::NoError) load_unreadable(path, file.errorString().toStdString());
    const auto size = static_cast<std::size_t>(bytes.size());
    const auto byte = [&bytes](std::size_t at) { return static_cast<std::uint8_t>(bytes[static_cast<qsizetype>(at)]); };

    for (const auto& entry : parameters()) {
        // Record k starts at k times the record length; with 128-byte records, register 2 starts
        // at byte 256.
        const std::size_t at = static_cast<std::size_t>(entry.reg) * kRecordLength;
        if (at + 2 > size) load_stopped(entry, "the file ends before it");
        // The count is stored low byte first: bytes 5 and 0 give 5, and bytes 0 and 1 give 256.
        const std::size_t count = byte(at) | std::size_t{byte(at + 1)} << 8;
        if (count > kLongestParameterText)
            load_stopped(entry, "its length " + std::to_string(count) + " is over 126");
        // Both bounds are checked before the text is viewed, so a short file stops the load rather
        // than being read past its end.
        if (at + 2 + count > size) load_stopped(entry, "the file ends inside it");
        // Blanks are trimmed as field_texts trims them on save, so a saved text reads back
        // unchanged.
        const std::string_view text = trim_blanks(
            std::string_view(bytes.constData() + static_cast<qsizetype>(at + 2), count));

        // Fields set here stay set if a later record stops the load; ShownFields exists to put
        // them back.
        if (!entry.is_list()) {
            window.Text_Para(entry.reg).set_text(std::string(text));
        } else if (!window.Combo_Para(entry.reg).choose(text)) {
            load_stopped(entry, "\"" + std::string(text) + "\" is not an item of its list");
        }
    }
}

RegisterValues download_values(Program& program) {
    // Starts with all values zero, so a register the write-all does not send stays 0.
    RegisterValues values{};
    for (const auto& entry : parameters()) {
        if (!sent_by_write_all(entry.reg)) continue;
        // Scaled by the DP list, which shows the file's own decimal point.
        const SendableValue sendable = sendable_value(program, entry, ValueUse::File);
        // The first field that cannot be sent throws, as a load does, so no partial set of values
        // is returned.
        if (!sendable.value) load_stopped(entry, sendable.why_not);
        values[static_cast<std::size_t>(entry.reg)] = *sendable.value;
    }
    return values;
}

ShownFields::ShownFields(FM_Parameter& window)
    : texts_(kParameterCount), list_indexes_(kParameterCount, -1), user_changed_(kParameterCount) {
    for (const auto& entry : parameters()) {
        const auto at = static_cast<std::size_t>(entry.reg);
        if (entry.is_list()) {
            list_indexes_[at] = window.Combo_Para(entry.reg).ListIndex();
            // The user-changed mark is saved with the value, so a field that is put back keeps an
            // unsent edit as the user's.
            user_changed_[at] = window.Combo_Para(entry.reg).user_changed();
        } else {
            texts_[at] = window.Text_Para(entry.reg).text();
            user_changed_[at] = window.Text_Para(entry.reg).user_changed();
        }
    }
}

void ShownFields::restore(FM_Parameter& window) const {
    for (const auto& entry : parameters()) {
        const auto at = static_cast<std::size_t>(entry.reg);
        // put_back restores the value and the user-changed mark together.
        if (entry.is_list()) window.Combo_Para(entry.reg).put_back(list_indexes_[at], user_changed_[at]);
        else window.Text_Para(entry.reg).put_back(texts_[at], user_changed_[at]);
    }
}

}  // namespace corvane
