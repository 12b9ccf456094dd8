/*
 * Moves the settings file's records to and from the shared state. Record 1 is the five port texts,
 * and records 2 to 7 each hold one text per slot in the array that slot_record picks. The save and
 * load helpers open the file at settings_path for a single record each.
 */
#include "link/settings_file.h"

#include "platform/vb_error.h"

#include <algorithm>

namespace corvane {
namespace {

// Module1 or const Module1: the variable that record `number` (2..7) mirrors.
template <class State>
auto& slot_record(State& state, int number) {
    // Any number outside 2..7 raises error 63, so the callers handle record 1 before they get
    // here.
    switch (number) {
    case 2: return state.Slot_ID_Text;
    case 3: return state.Slot_Name_Text;
    case 4: return state.Slot_Text4;
    case 5: return state.Slot_Text5;
    case 6: return state.Slot_Text6;
    case 7: return state.Dp_Code_Text;
    default: throw VbError(63, "Bad record number");
    }
}

}  // namespace

std::filesystem::path settings_path(const ProgramFolder& folder) { return folder.file(kSettingsFileName); }

void read_settings_record(RecordFile& file, int number, Module1& state) {
    if (number == 1) {
        auto& comm = state.Comm_Set;
        comm = Comm_Record{};
        // The file order is Port, Baud, Stop, Data, Party, and write_settings_record writes in the
        // same order.
        const auto texts = file.read(1, 5);
        comm.Port = texts[0];
        comm.Baud = texts[1];
        comm.Stop = texts[2];
        comm.Data = texts[3];
        comm.Party = texts[4];
        return;
    }
    auto& record = slot_record(state, number);
    record.fill({});
    const auto texts = file.read(number, kSlotCount);
    // Slots that the copy does not reach keep the empty text set by the fill above.
    std::copy(texts.begin(), texts.end(), record.begin());
}

void write_settings_record(RecordFile& file, int number, const Module1& state) {
    if (number == 1) {
        const auto& comm = state.Comm_Set;
        file.write(1, {comm.Port, comm.Baud, comm.Stop, comm.Data, comm.Party});
        return;
    }
    const auto& record = slot_record(state, number);
    file.write(number, RecordTexts(record.begin(), record.end()));
}

void save_settings_record(const ProgramFolder& folder, int number, const Module1& state) {
    RecordFile file(settings_path(folder));
    write_settings_record(file, number, state);
}

void load_settings_record(const ProgramFolder& folder, int number, Module1& state) {
    RecordFile file(settings_path(folder));
    read_settings_record(file, number, state);
}

}  // namespace corvane
