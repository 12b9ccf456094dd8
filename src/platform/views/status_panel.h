#pragma once

#include <QFrame>
#include <QStaticText>
#include <QString>

#include <vector>

namespace corvane {

// One sunken text panel of a status bar. Its size does not follow its text,
// so a text that changes at every poll repaints the panel alone instead of
// laying out the whole status bar again. A text wider than the panel is cut
// with an ellipsis; the whole text is the panel's tooltip.
//
// A poll changes a panel's text ten times a second for as long as the
// program runs, so a new text costs little: the panel paints its own
// background (nothing behind it is drawn again), a new text repaints the
// inside alone, and the cut and laid-out form of the recent texts is kept
// until the panel's size or font changes.
class StatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    // The text as it shows: cut with an ellipsis when it is wider than the panel.
    QString shownText() const;

    // The width at which `text` shows whole.
    int widthFor(const QString& text) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct LaidOut {
        QString text;
        QString shown;
        QStaticText layout;
    };

    QRect text_area() const;
    const LaidOut& laid_out(const QString& text) const;

    QString text_;
    // The recent texts, oldest first: the panel that names the polled slot
    // goes round sixteen texts.
    mutable std::vector<LaidOut> laid_out_;
};

}  // namespace corvane
