#pragma once

#include <QObject>

#include <string>
#include <vector>

namespace corvane {

// Editable combo box model: the program reads and writes its text, which
// need not be one of the items. Setting the text from code runs no handler;
// only a pick from the list (a view calling pick()) does.
class ComboBox : public QObject {
    Q_OBJECT
public:
    explicit ComboBox(std::vector<std::string> items = {}, std::string text = {})
        : items_(std::move(items)), text_(std::move(text)) {}

    const std::vector<std::string>& items() const { return items_; }
    // For controls kept in an array, which are built empty.
    void set_items(std::vector<std::string> items) {
        items_ = std::move(items);
        emit changed();
    }
    const std::string& text() const { return text_; }
    void set_text(std::string text) {
        if (text_ == text) return;
        text_ = std::move(text);
        emit changed();
    }
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled) {
        if (enabled_ == enabled) return;
        enabled_ = enabled;
        emit changed();
    }

signals:
    void changed();

private:
    std::vector<std::string> items_;
    std::string text_;
    bool enabled_ = true;
};

}  // namespace corvane
