#pragma once

#include <QFrame>
#include <QImage>
#include <QString>

#include <vector>

namespace corvane {

// One sunken text panel of a status bar. Its size does not follow its text,
// so a text that changes at every poll repaints the panel alone instead of
// laying out the whole status bar again. A text wider than the panel is cut
// with an ellipsis; the whole text is the panel's tooltip.
//
// A poll changes a panel's text ten times a second for as long as the
// program runs, so a new text must cost little: the panel paints its own
// background (nothing behind it is drawn again), a new text repaints the
// inside alone, and the inside of the recent texts is kept as drawn until
// the panel's size, font or colours change, so showing one of them again is
// a copy.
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
    struct Drawn {
        QString text;
        QString shown;
        QImage inside;  // the contents rectangle with the text on it
    };

    QRect text_area() const;
    QString shown_form(const QString& text) const;
    const Drawn& drawn(const QString& text);

    QString text_;
    // The recent texts, oldest first: the panel that names the polled slot
    // goes round sixteen texts.
    std::vector<Drawn> drawn_;
};

}  // namespace corvane
