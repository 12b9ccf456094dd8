#pragma once

#include "link/shared_state.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace corvane {

class FM_Parameter;
class Program;

// A parameter file: 128-byte records, record k (from 1) holding the text of
// parameter k - 1 as a little-endian 16-bit byte count and that many bytes.
// Only records 1 to 109 mean anything; bytes after them belong to nobody
// and are kept.
inline constexpr std::size_t kLongestParameterText = 126;

// What went wrong, as the parameter window's status bar says it.
class ParameterFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The 109 field texts as a file keeps them: blanks at both ends removed, a
// list without a chosen item as the empty text.
std::vector<std::string> field_texts(FM_Parameter& window);

// Writes the fields to the file Para_Path, keeping whatever the old file
// holds after record 109. Every record is checked first, in record order,
// by the rule Open File sends by (a list needs an item, a value the
// download sends must be one sendable_value sends from a file), so that
// every file it writes can be sent; the first that fails refuses the whole
// save. Only an ordinary file (a link counts by what it leads to, and is
// followed only when it belongs to the saver or to its folder's owner) is
// replaced, and a failure leaves the old file whole (see
// rewrite_file_start for the one case where it cannot be sure).
void Save_ParaFile(Program& program);

// Reads the file Para_Path into the fields, record by record in register
// order. A text box takes its text as it stands; a list chooses the item
// that equals it exactly. The load stops at the first record it cannot
// take (the file ends before it, its count is over 126, or a list has no
// such item): the fields before it keep the loaded texts, the rest keep
// theirs.
void Load_ParaFile(Program& program);

// The values a download of the loaded fields sends, by register: every
// register the write-all sends, encoded as the file gives it (its texts,
// scaled by the decimal point of its DP record). They are checked in record
// order; the first field that sendable_value refuses stops it, as a load
// stops, and nothing is sent.
RegisterValues download_values(Program& program);

// What the 109 fields show (texts and list positions), to be put back when
// a file is refused.
class ShownFields {
public:
    explicit ShownFields(FM_Parameter& window);
    void restore(FM_Parameter& window) const;

private:
    std::vector<std::string> texts_;  // by register; a list's is unused
    std::vector<int> list_indexes_;   // by register; a text box's is unused
    std::vector<bool> user_changed_;  // by register: a change the user has not sent stays theirs
};

}  // namespace corvane
