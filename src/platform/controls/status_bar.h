#pragma once

#include <QObject>

#include <string>
#include <vector>

namespace corvane {

// Status bar model: text panels numbered from 1, as the procedures name them.
class StatusBar : public QObject {
    Q_OBJECT
public:
    explicit StatusBar(int panel_count) : texts_(static_cast<std::size_t>(panel_count)) {}

    int panel_count() const { return static_cast<int>(texts_.size()); }
    const std::string& panel(int number) const { return texts_.at(static_cast<std::size_t>(number - 1)); }
    void set_panel(int number, std::string text) {
        auto& slot = texts_.at(static_cast<std::size_t>(number - 1));
        if (slot == text) return;
        slot = std::move(text);
        emit changed();
    }
    void append_to_panel(int number, std::string_view text) { set_panel(number, panel(number) + std::string(text)); }
    // The outcome of a request that put `own_text` into the panel when it
    // went out. It follows that text; a text put there since (a refused
    // Enter, a save) keeps its place first, so it is not read as part of
    // the outcome, and the request's text with its outcome come after it.
    void append_outcome(int number, std::string_view own_text, std::string_view outcome) {
        const std::string& now = panel(number);
        if (now == own_text) append_to_panel(number, outcome);
        else set_panel(number, now + " ; " + std::string(own_text) + std::string(outcome));
    }

signals:
    void changed();

private:
    std::vector<std::string> texts_;
};

}  // namespace corvane
