#pragma once

#include <QObject>

#include <string>

namespace corvane {

// Text box model: the program reads and writes its text. A view hands the
// user's typing in through type_text, which marks the box as changed by the
// user; a text the program puts there (set_text) takes the mark away, as
// does forget_user_change once the user's text has been sent.
class TextBox : public QObject {
    Q_OBJECT
public:
    explicit TextBox(std::string text = {}) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void set_text(std::string text) {
        user_changed_ = false;
        put(std::move(text));
    }
    void type_text(std::string text) {
        user_changed_ = true;
        put(std::move(text));
    }
    bool user_changed() const { return user_changed_; }
    void forget_user_change() { user_changed_ = false; }
    // A text and mark saved earlier, put back as they were.
    void put_back(std::string text, bool user_changed) {
        put(std::move(text));
        user_changed_ = user_changed;
    }

signals:
    void changed();

private:
    void put(std::string text) {
        if (text_ == text) return;
        text_ = std::move(text);
        emit changed();
    }

    std::string text_;
    bool user_changed_ = false;
};

}  // namespace corvane
