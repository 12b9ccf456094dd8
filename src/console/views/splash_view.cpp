/*
 * Mirrors FM_Start on screen: the box shows when the form is shown and clears when it unloads.
 * follow_animation runs on every Gif1 change. It reopens the movie only when the file path
 * changes, then starts, resumes or pauses it to match playing(). The QFile and the QMovie that
 * reads it are owned here and freed together.
 */
#include "console/views/splash_view.h"

#include "console/fm_start.h"
#include "platform/open_by_bytes.h"
#include "platform/views/center_on_screen.h"
#include "platform/views/twips.h"

#include <QFile>
#include <QMovie>

namespace corvane {

SplashView::SplashView(FM_Start& form) : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint), form_(form), picture_(this) {
    setFixedSize(twips_to_px(*this, FM_Start::kClientWidthTwips, FM_Start::kClientHeightTwips));
    picture_.setGeometry(rect());
    picture_.setAlignment(Qt::AlignCenter);
    center_on_screen(*this);

    connect(&form_.Gif1, &AnimationControl::changed, this, &SplashView::follow_animation);
    connect(&form_, &Form::shown, this, [this] { show(); });
    connect(&form_, &Form::unloaded, this, &SplashView::close_window);
    // Run once now so that a file or play state set before construction already shows.
    follow_animation();
}

SplashView::~SplashView() = default;

void SplashView::follow_animation() {
    const AnimationControl& gif = form_.Gif1;
    // Only a new path tears down and reopens the movie; a plain play or stop change skips to the
    // state step below.
    if (gif.file() != movie_file_) {
        // The label lets go of the movie first, then the movie is freed, then the file it reads,
        // so nothing is left pointing at a freed object.
        picture_.setMovie(nullptr);
        picture_.clear();
        movie_.reset();
        movie_source_.reset();
        movie_file_ = gif.file();
        // Opened by the bytes of its path: the program folder's name need
        // not be UTF-8.
        auto source = std::make_unique<QFile>();
        // An empty path, a file that does not open or one QMovie cannot decode leaves movie_ null.
        // The local source is then freed when this block ends.
        if (!movie_file_.empty() && open_by_bytes(*source, movie_file_, QIODevice::ReadOnly)) {
            auto movie = std::make_unique<QMovie>(source.get());
            if (movie->isValid()) {
                movie_source_ = std::move(source);
                movie_ = std::move(movie);
                picture_.setMovie(movie_.get());
            }
        }
    }
    if (!movie_) return;
    if (gif.playing()) {
        // A movie that is not running starts from the beginning; a paused one resumes where it
        // stopped.
        if (movie_->state() == QMovie::NotRunning) movie_->start();
        else movie_->setPaused(false);
    } else if (movie_->state() == QMovie::Running) {
        // Stopping holds the frame on screen, as the animation control does.
        movie_->setPaused(true);
    }
}

void SplashView::close_window() {
    hide();
    picture_.setMovie(nullptr);
    picture_.clear();
    movie_.reset();
    movie_source_.reset();
    // Clearing the path makes a later load of the same file open it again.
    movie_file_.clear();
}

}  // namespace corvane
