/*
 * Checks that a StatusPanel shown in a real window puts the same pixels on screen after a text
 * change as a newly built panel given that text, including when an earlier text comes back, after
 * a resize and after a palette change. ShownPanel holds the panel inset in its own window and
 * grabs that area from the screen; fresh_panel builds a second ShownPanel to get the reference
 * image. The tests also check that the tooltip keeps the full text while shownText is cut short
 * with an ellipsis in a narrow panel.
 */
#include "platform/views/status_panel.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace corvane {
namespace {

// A panel in a window of its own, as the window system shows it: a panel
// keeps the inside of its recent texts as drawn, and only what it repaints
// reaches the screen.
struct ShownPanel {
    explicit ShownPanel(QSize size, const QString& text = {}) {
        // The window is 20 px larger each way, so the panel at (10, 10) has a 10 px margin on
        // every side.
        window.resize(size + QSize(20, 20));
        panel.setGeometry(QRect(QPoint(10, 10), size));
        panel.setText(text);
        window.show();
        // Lets the window be shown and painted before the first grab.
        QApplication::processEvents();
    }

    QImage on_screen() {
        // Runs the pending paint events, so the grab shows the latest setText and not the frame
        // before it.
        QApplication::processEvents();
        return window.screen()
            ->grabWindow(window.winId(), panel.x(), panel.y(), panel.width(), panel.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    QWidget window;
    StatusPanel panel{&window};
};

// Builds the reference image from a panel that never showed any other text.
QImage fresh_panel(QSize size, const QString& text, const QPalette* colours = nullptr) {
    ShownPanel fresh(size);
    // The palette is set before the text, so the text is drawn with these colours from the start.
    if (colours) fresh.panel.setPalette(*colours);
    fresh.panel.setText(text);
    return fresh.on_screen();
}

const QString kSlotText = QStringLiteral("No.3 Slot ; ID = 12");
const QString kOtherSlotText = QStringLiteral("No.4 Slot ; ID = 7");
const QString kLongText =
    QStringLiteral("at Timer_Read_Timer() ;Wrong code: 9 ;Wrong reasons: Subscript out of range");

TEST(StatusPanel, ATextShownAgainLooksAsItDidTheFirstTime) {
    ShownPanel shown({300, 22}, kSlotText);
    const QImage first = shown.on_screen();
    EXPECT_EQ(first, fresh_panel({300, 22}, kSlotText));

    shown.panel.setText(kOtherSlotText);
    const QImage other = shown.on_screen();
    // The two slot texts must look different, or the equality checks around this one would prove
    // nothing.
    EXPECT_NE(other, first);
    EXPECT_EQ(other, fresh_panel({300, 22}, kOtherSlotText));

    shown.panel.setText(kSlotText);
    EXPECT_EQ(shown.on_screen(), first);
    EXPECT_EQ(shown.panel.toolTip(), kSlotText);
}

TEST(StatusPanel, ANewSizeOrNewColoursDrawTheTextsAnew) {
    ShownPanel shown({500, 22}, kLongText);
    EXPECT_EQ(shown.panel.shownText(), kLongText);
    shown.panel.setText(kSlotText);
    shown.on_screen();

    shown.panel.resize(150, 22);
    shown.on_screen();
    shown.panel.setText(kLongText);
    // At 150 px the long text does not fit, so what is drawn ends in U+2026 while the tooltip
    // keeps the whole text.
    EXPECT_TRUE(shown.panel.shownText().endsWith(QChar(0x2026)));
    EXPECT_EQ(shown.on_screen(), fresh_panel({150, 22}, kLongText));
    EXPECT_EQ(shown.panel.toolTip(), kLongText);

    QPalette colours = shown.panel.palette();
    colours.setColor(QPalette::Window, QColor(200, 40, 40));
    shown.panel.setPalette(colours);
    shown.panel.setText(kSlotText);
    const QImage red = shown.on_screen();
    // Confirms that the new Window colour reaches the screen, at a point 5 px from the right edge
    // and half-way down.
    EXPECT_EQ(red.pixelColor(red.width() - 5, red.height() / 2), QColor(200, 40, 40));
    EXPECT_EQ(red, fresh_panel({150, 22}, kSlotText, &colours));
}

}  // namespace
}  // namespace corvane
