#pragma once

#include <QFile>
#include <QLabel>
#include <QWidget>

#include <memory>
#include <string>

class QMovie;

namespace corvane {

class FM_Start;

// The splash window: a borderless box the size of FM_Start's client area that
// plays Gif1 while the form says so. A file that does not play leaves the box
// empty; the start goes on regardless, since the form's timer drives it.
class SplashView : public QWidget {
    Q_OBJECT
public:
    explicit SplashView(FM_Start& form);
    ~SplashView() override;

    // The animation now on screen, or none when the file did not load.
    const QMovie* movie() const { return movie_.get(); }

private:
    void follow_animation();
    void close_window();

    FM_Start& form_;
    QLabel picture_;
    std::string movie_file_;
    std::unique_ptr<QFile> movie_source_;  // read by movie_, so it outlives it
    std::unique_ptr<QMovie> movie_;
};

}  // namespace corvane
