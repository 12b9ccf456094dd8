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
    // The line jobs end first. Panel Settings keeps what fits and shows no
    // box: a shut-down (a session manager's signal) waits for nobody.
    // A window whose unload fails does not keep the others open; the first
    // failure goes to the caller's trap at the end.
    std::optional<VbError> first_error;
    auto close = [&](auto&& unload) {
        try {
            unload();
        } catch (const VbError& error) {
            if (!first_error) first_error = error;
        }
    };
    close([&] { program.parameter().Unload(); });
    close([&] { program.serial_setting().Unload(); });
    close([&] { program.table_setting().close_unattended(); });
    close([&] { program.about().Unload(); });
    if (first_error) throw *first_error;
}

}  // namespace corvane
