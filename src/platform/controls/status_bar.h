#pragma once

#include <QObject>

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Status bar model: text panels numbered from 1, as the procedures name them.
//
// A panel can hold a standing text: what a window answered its user (a
// refused Enter, a save). It keeps its place first until the window drops
// it, when a job of the window's own starts; the texts of a job already
// running come after it, behind " ; ", so that a glance never reads the
// running job's "ok" as the answer to what was refused.
class StatusBar : public QObject {
    Q_OBJECT
public:
    explicit StatusBar(int panel_count)
        : texts_(static_cast<std::size_t>(panel_count)), standing_(static_cast<std::size_t>(panel_count)) {}

    int panel_count() const { return static_cast<int>(texts_.size()); }
    const std::string& panel(int number) const { return texts_.at(index(number)); }

    // The panel's text, after the standing text if one stands.
    void set_panel(int number, std::string text) { show(number, after_standing(number, std::move(text))); }
    void append_to_panel(int number, std::string_view text) { show(number, panel(number) + std::string(text)); }

    // `text` stands first in the panel from now on, in place of what it showed.
    void set_standing(int number, std::string text) {
        standing_.at(index(number)) = text;
        show(number, std::move(text));
    }
    // The panel keeps what it shows; later texts replace it.
    void drop_standing(int number) { standing_.at(index(number)).clear(); }

    // The outcome of a request that put `own_text` into the panel when it
    // went out. It follows that text; a standing text put there since keeps
    // its place first, so it is not read as part of the outcome, and the
    // request's text with its outcome come after it.
    void append_outcome(int number, std::string_view own_text, std::string_view outcome) {
        const std::string& now = panel(number);
        if (now == after_standing(number, std::string(own_text))) append_to_panel(number, outcome);
        else show(number, now + " ; " + std::string(own_text) + std::string(outcome));
    }

signals:
    void changed();

private:
    static std::size_t index(int number) { return static_cast<std::size_t>(number - 1); }

    std::string after_standing(int number, std::string text) const {
        const std::string& standing = standing_.at(index(number));
        if (standing.empty()) return text;
        return text.empty() ? standing : standing + " ; " + text;
    }

    void show(int number, std::string text) {
        auto& slot = texts_.at(index(number));
        if (slot == text) return;
        slot = std::move(text);
        emit changed();
    }

    std::vector<std::string> texts_;
    std::vector<std::string> standing_;  // empty: none
};

}  // namespace corvane
