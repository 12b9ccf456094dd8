#pragma once

#include "link/settings_file.h"
#include "link/shared_state.h"
#include "link/slot_tables.h"
#include "platform/program_folder.h"
#include "platform/record_file.h"

namespace corvane {

// Writes the seven records of the settings file in `folder` from `settings`,
// whose empty texts first get the defaults a first start gives them.
inline void write_settings_file(const ProgramFolder& folder, Module1 settings) {
    Default_Setting(settings);
    RecordFile file(settings_path(folder));
    for (int n = 1; n <= kSettingsRecordCount; ++n) write_settings_record(file, n, settings);
}

}  // namespace corvane
