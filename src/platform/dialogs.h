#pragma once

#include <string>

namespace corvane {

enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
    std::string prompt;
    std::string title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// The modal dialogs the procedures open. Views show real Qt dialogs; tests
// script the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MessageAnswer message_box(const MessageBoxRequest& request) = 0;
};

// Until a view layer installs real dialogs nobody is there to answer: every
// box takes its first button.
class UnattendedDialogs : public Dialogs {
public:
    MessageAnswer message_box(const MessageBoxRequest& request) override {
        switch (request.buttons) {
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
        default: return MessageAnswer::Ok;
        }
    }
};

}  // namespace corvane
