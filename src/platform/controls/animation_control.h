#pragma once

#include <QObject>

#include <string>

namespace corvane {

// An animated picture: the file to play and an on/off switch. A view plays
// the file while the switch is on; a file it cannot read simply shows nothing.
class AnimationControl : public QObject {
    Q_OBJECT
public:
    const std::string& file() const { return file_; }
    void set_file(std::string file) {
        file_ = std::move(file);
        emit changed();
    }
    bool playing() const { return playing_; }
    void set_playing(bool playing) {
        if (playing_ == playing) return;
        playing_ = playing;
        emit changed();
    }

signals:
    void changed();

private:
    std::string file_;
    bool playing_ = false;
};

}  // namespace corvane
