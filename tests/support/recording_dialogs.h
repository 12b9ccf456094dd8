#pragma once

#include "platform/dialogs.h"

#include <functional>
#include <vector>

namespace corvane {

// Answers every message box with its first button and keeps the requests,
// so a test can check each box's texts, icon and buttons.
class RecordingDialogs : public Dialogs {
public:
    MessageAnswer message_box(const MessageBoxRequest& request) override {
        requests.push_back(request);
        if (on_message_box) on_message_box(request);
        return UnattendedDialogs().message_box(request);
    }

    std::vector<MessageBoxRequest> requests;
    // Runs while the box is up, to see what the program had done before it.
    std::function<void(const MessageBoxRequest&)> on_message_box;
};

}  // namespace corvane
