#include "settings/fm_table_setting.h"

#include "console/program.h"

namespace corvane {

FM_TableSetting::FM_TableSetting(Program& program) : program_(program) {}

void FM_TableSetting::Form_Load() {}
void FM_TableSetting::Form_Unload() {}

}  // namespace corvane
