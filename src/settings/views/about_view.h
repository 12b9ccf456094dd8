#pragma once

#include <QPlainTextEdit>
#include <QWidget>

namespace corvane {

class About;

// The About box: the logo painted over the top of the client area and the
// locked text box below it, both placed in the form's 100 by 100 scale of
// the client area. Place, size and staying on top come from the form's load.
class AboutView : public QWidget {
    Q_OBJECT
public:
    explicit AboutView(About& form);

    QPlainTextEdit& text1() { return text1_; }
    // Where the logo goes, in pixels of the client area.
    QRect logo_rect() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void follow_form();
    void follow_text();
    void place_text1();
    QRect scale_rect(int left, int top, int width, int height) const;

    About& form_;
    QPlainTextEdit text1_;
    QSize fitted_frame_;  // what the window manager added at the last fit
};

}  // namespace corvane
