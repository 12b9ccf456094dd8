#pragma once

#include <QObject>

#include <string>

namespace corvane {

// Text box model: the program reads and writes its text.
class TextBox : public QObject {
    Q_OBJECT
public:
    explicit TextBox(std::string text = {}) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void set_text(std::string text) {
        if (text_ == text) return;
        text_ = std::move(text);
        emit changed();
    }

signals:
    void changed();

private:
    std::string text_;
};

}  // namespace corvane
