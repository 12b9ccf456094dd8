#pragma once

#include "platform/dialogs.h"

namespace corvane {

// The procedures' message boxes as real, application-modal Qt dialogs.
class QtDialogs : public Dialogs {
public:
    MessageAnswer message_box(const MessageBoxRequest& request) override;
};

}  // namespace corvane
