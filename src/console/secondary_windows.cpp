#include "console/secondary_windows.h"

#include "console/program.h"
#include "parameters/fm_parameter.h"
#include "platform/vb_error.h"
#include "settings/about.h"
#include "settings/fm_serial_setting.h"
#include "settings/fm_table_setting.h"

#include <optional>

namespace corvane {

void unload_secondary_windows(Program& program) {
    // The line jobs end first, so nothing else is on the line while Panel
    // Settings may hold the close with a message box.
    // A window whose unload fails does not keep the others open; the first
    // failure goes to the caller's trap at the end.
    std::optional<VbError> first_error;
    for (Form* window : {static_cast<Form*>(&program.parameter()), static_cast<Form*>(&program.serial_setting()),
                         static_cast<Form*>(&program.table_setting()), static_cast<Form*>(&program.about())}) {
        try {
            window->Unload();
        } catch (const VbError& error) {
            if (!first_error) first_error = error;
        }
    }
    if (first_error) throw *first_error;
}

}  // namespace corvane
