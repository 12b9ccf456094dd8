#pragma once

#include "console/program.h"
#include "platform/dialogs.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// Answers every message box with its first button (or the next scripted
// answer) and keeps the requests, so a test can check each box's texts,
// icon and buttons. File dialogs answer from scripted queues; an empty
// queue is a Cancel.
class RecordingDialogs : public Dialogs {
public:
    MessageAnswer message_box(const MessageBoxRequest& request) override {
        requests.push_back(request);
        if (on_message_box) on_message_box(request);
        if (!answers.empty()) {
            const MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return UnattendedDialogs().message_box(request);
    }
    void show_notice(const MessageBoxRequest& request) override {
        notices.push_back(request);
        if (on_notice) on_notice(request);
    }
    std::optional<std::string> open_file(const FileDialogRequest& request) override {
        return answer_file(request, open_answers);
    }
    std::optional<std::string> save_file(const FileDialogRequest& request) override {
        return answer_file(request, save_answers);
    }

    std::vector<MessageBoxRequest> requests;
    std::deque<MessageAnswer> answers;
    // Runs while the box is up, to see what the program had done before it.
    std::function<void(const MessageBoxRequest&)> on_message_box;

    std::vector<MessageBoxRequest> notices;
    std::function<void(const MessageBoxRequest&)> on_notice;

    std::vector<FileDialogRequest> file_requests;
    std::deque<std::optional<std::string>> open_answers;
    std::deque<std::optional<std::string>> save_answers;

private:
    std::optional<std::string> answer_file(const FileDialogRequest& request,
                                           std::deque<std::optional<std::string>>& queue) {
        file_requests.push_back(request);
        if (queue.empty()) return std::nullopt;
        auto answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

// Gives `program` a RecordingDialogs, which lives as long as it does.
inline RecordingDialogs& record_dialogs(Program& program) {
    auto recording = std::make_unique<RecordingDialogs>();
    RecordingDialogs& dialogs = *recording;
    program.set_dialogs(std::move(recording));
    return dialogs;
}

}  // namespace corvane
