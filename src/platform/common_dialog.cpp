/*
 * Shows the program's open or save dialog, seeded with the control's title, filter and current
 * name, and takes its answer into FileName.
 */
#include "platform/controls/common_dialog.h"

#include "platform/vb_error.h"

namespace corvane {
namespace {

void take_answer(CommonDialog& dialog, const std::optional<std::string>& chosen) {
    if (chosen) {
        dialog.FileName = *chosen;
        return;
    }
    // A Cancel without CancelError returns quietly and leaves FileName unchanged.
    if (dialog.CancelError) throw VbError(err::CancelSelected, "Cancel was selected.");
}

}  // namespace

void CommonDialog::ShowOpen(Dialogs& dialogs) {
    take_answer(*this, dialogs.open_file({DialogTitle, Filter, FileName}));
}

void CommonDialog::ShowSave(Dialogs& dialogs) {
    take_answer(*this, dialogs.save_file({DialogTitle, Filter, FileName}));
}

}  // namespace corvane
