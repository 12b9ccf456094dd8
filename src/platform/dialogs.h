#pragma once

#include <optional>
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

// A file open or save dialog: its title, its filter in the "description|pattern"
// form ("(*.par)|*.par") and the file name it offers.
struct FileDialogRequest {
    std::string title;
    std::string filter;
    std::string file_name;
};

// The dialogs the procedures open. Views show real Qt dialogs; tests script
// the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal box: returns the user's answer.
    virtual MessageAnswer message_box(const MessageBoxRequest& request) = 0;
    // A box with only an OK button raised inside a timer tick: it stays up
    // until acknowledged, but the tick ends at once and the engines go on.
    virtual void show_notice(const MessageBoxRequest& request) = 0;
    // The chosen file's path, or nullopt when the user cancels.
    virtual std::optional<std::string> open_file(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> save_file(const FileDialogRequest& request) = 0;
};

// Until a view layer installs real dialogs nobody is there to answer: every
// box takes its first button and every file dialog is cancelled.
class UnattendedDialogs : public Dialogs {
public:
    MessageAnswer message_box(const MessageBoxRequest& request) override {
        switch (request.buttons) {
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel: return MessageAnswer::Yes;
        default: return MessageAnswer::Ok;
        }
    }
    void show_notice(const MessageBoxRequest&) override {}
    std::optional<std::string> open_file(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> save_file(const FileDialogRequest&) override { return std::nullopt; }
};

}  // namespace corvane
