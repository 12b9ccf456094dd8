#pragma once

#include "platform/dialogs.h"

#include <string>

namespace corvane {

// The file dialog control: a title, a filter and the file name, which stays
// set between uses so the next dialog offers the last choice. The dialog
// itself comes from the program's Dialogs.
class CommonDialog {
public:
    // When set, Cancel raises error 32755 instead of leaving FileName as it was.
    bool CancelError = false;
    std::string DialogTitle;
    std::string Filter;  // "description|pattern"
    std::string FileName;

    void ShowOpen(Dialogs& dialogs);
    void ShowSave(Dialogs& dialogs);
};

}  // namespace corvane
