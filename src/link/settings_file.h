#pragma once

#include "link/shared_state.h"
#include "platform/program_folder.h"
#include "platform/record_file.h"

#include <filesystem>

namespace corvane {

inline constexpr int kSettingsRecordCount = 7;
inline constexpr const char* kSettingsFileName = "User Setting.ini";

std::filesystem::path settings_path(const ProgramFolder& folder);

// Record n (1..7) of the settings file and the variable it mirrors: record 1
// is Comm_Set; 2 to 7 are Slot_ID_Text, Slot_Name_Text, Slot_Text4..6 and
// Dp_Code_Text. Reading empties the variable first.
void read_settings_record(RecordFile& file, int number, Module1& state);
void write_settings_record(RecordFile& file, int number, const Module1& state);

// One open-write-close cycle of a single record.
void save_settings_record(const ProgramFolder& folder, int number, const Module1& state);
// One open-read-close cycle of a single record.
void load_settings_record(const ProgramFolder& folder, int number, Module1& state);

}  // namespace corvane
