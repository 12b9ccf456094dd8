#pragma once

#include <QFrame>
#include <QString>

namespace corvane {

// One sunken text panel of a status bar. Its size does not follow its text,
// so a text that changes at every poll repaints the panel alone instead of
// laying out the whole status bar again.
class StatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace corvane
