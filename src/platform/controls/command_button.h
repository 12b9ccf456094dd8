#pragma once

#include <QObject>

#include <string>

namespace corvane {

// Button model: caption and enabled flag; a view turns clicks into the form's handler.
class CommandButton : public QObject {
    Q_OBJECT
public:
    explicit CommandButton(std::string caption, bool enabled = true)
        : caption_(std::move(caption)), enabled_(enabled) {}

    const std::string& caption() const { return caption_; }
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
    bool enabled_;
};

}  // namespace corvane
