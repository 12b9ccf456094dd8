#pragma once

#include <QObject>

#include <string>

namespace corvane {

// Option button model: caption, whether it is the chosen one of its group,
// and whether the user may choose it.
class OptionButton : public QObject {
    Q_OBJECT
public:
    OptionButton(std::string caption, bool value, bool enabled)
        : caption_(std::move(caption)), value_(value), enabled_(enabled) {}

    const std::string& caption() const { return caption_; }
    bool Value() const { return value_; }
    void set_Value(bool value) {
        if (value_ == value) return;
        value_ = value;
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
    std::string caption_;
    bool value_;
    bool enabled_;
};

}  // namespace corvane
