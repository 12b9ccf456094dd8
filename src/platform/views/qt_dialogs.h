#pragma once

#include "platform/dialogs.h"

#include <QMessageBox>

#include <memory>
#include <vector>

namespace corvane {

// The procedures' dialogs as real Qt dialogs: message boxes application-modal,
// notices modeless (they stay up while the program goes on), file dialogs
// Qt's own.
class QtDialogs : public Dialogs {
public:
    MessageAnswer message_box(const MessageBoxRequest& request) override;
    void show_notice(const MessageBoxRequest& request) override;
    std::optional<std::string> open_file(const FileDialogRequest& request) override;
    std::optional<std::string> save_file(const FileDialogRequest& request) override;

private:
    // The notices on screen; an acknowledged one goes at the next notice.
    std::vector<std::unique_ptr<QMessageBox>> notices_;
};

}  // namespace corvane
