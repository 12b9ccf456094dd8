// The Panel Settings window and the About box on the offscreen platform:
// they stand where their forms put them, show what the forms hold and hand
// the user's input back.

#include "console/fm_brevid.h"
#include "console/program.h"
#include "panel/views/picture_lists.h"
#include "platform/views/qt_screen.h"
#include "settings/about.h"
#include "settings/fm_table_setting.h"
#include "settings/views/about_view.h"
#include "settings/views/table_setting_view.h"
#include "support/fake_comm_port.h"
#include "support/temp_program_folder.h"
#include "ui/picture_match.h"
#include "ui/wheel_turn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace corvane {
namespace {

class SettingsViews : public testing::Test {
protected:
    SettingsViews() {
        program_ = std::make_unique<Program>(folder_.folder(), std::make_unique<FakeCommPort>(), TimerClock::Manual);
        program_->set_screen(std::make_unique<QtScreen>());
        program_->brevid().Show();
    }

    TempProgramFolder folder_;
    std::unique_ptr<Program> program_;
};

TEST_F(SettingsViews, PanelSettingsLaysOutSixteenFramesInTwipsWithTheirColours) {
    TableSettingView view(program_->table_setting());
    program_->table_setting().Show();
    ASSERT_TRUE(view.isVisible());

    EXPECT_EQ(view.windowTitle(), "Panel Settings");
    // 11040 x 4740 twips at 96 dpi, and the user cannot size it.
    EXPECT_EQ(view.size(), QSize(736, 316));
    EXPECT_EQ(view.minimumSize(), view.maximumSize());
    EXPECT_FALSE(view.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(view.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(view.font().pointSizeF(), 9);

    struct Case {
        int slot;
        QRect frame;
    };
    const Case cases[] = {{0, {7, 7, 176, 71}}, {5, {189, 84, 176, 71}}, {15, {553, 238, 176, 71}}};
    const QColor caption(33, 132, 169);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        QGroupBox& frame = view.frame(c.slot);
        EXPECT_EQ(frame.geometry(), c.frame);
        EXPECT_EQ(frame.title(), QString("Meter %1").arg(c.slot + 1));
        EXPECT_EQ(view.combo(c.slot).geometry(), QRect(70, 21, 99, 20));
        EXPECT_EQ(view.name(c.slot).geometry(), QRect(70, 42, 99, 20));
        EXPECT_EQ(frame.palette().color(QPalette::WindowText), caption);
        const auto labels = frame.findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 2);
        EXPECT_EQ(labels[0]->text(), "ID");
        EXPECT_EQ(labels[1]->text(), "Describe");
        for (const QLabel* label : labels) EXPECT_EQ(label->palette().color(QPalette::WindowText), caption);
        EXPECT_NE(view.name(c.slot).palette().color(QPalette::Text), caption);
    }

    // The caption and the labels are really drawn in their colour: the
    // strokes of their letters, smoothed at the edges, are near it.
    const QImage frame = view.frame(0).grab().toImage().convertToFormat(QImage::Format_RGB32);
    auto near_caption = [&](QRgb pixel) {
        return std::abs(qRed(pixel) - caption.red()) + std::abs(qGreen(pixel) - caption.green()) +
                   std::abs(qBlue(pixel) - caption.blue()) < 60;
    };
    int title_pixels = 0, label_pixels = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            if (!near_caption(frame.pixel(x, y))) continue;
            if (y < view.combo(0).y()) ++title_pixels;
            else if (x < view.combo(0).x()) ++label_pixels;
        }
    EXPECT_GT(title_pixels, 20);
    EXPECT_GT(label_pixels, 20);
}

TEST_F(SettingsViews, PanelSettingsShowsTheStoredTextsAndItsCloseAppliesWhatWasTyped) {
    program_->state.Slot_ID_Text[1] = "7";  // not one of the items
    program_->state.Slot_ID_Text[2] = "012";
    program_->state.Slot_Name_Text[2] = "Oven \xE7\x88\x90";
    TableSettingView view(program_->table_setting());
    program_->table_setting().Show();

    QComboBox& combo = view.combo(1);
    ASSERT_EQ(combo.count(), 256);
    EXPECT_EQ(combo.itemText(0), "---");
    EXPECT_EQ(combo.itemText(255), "255");
    EXPECT_TRUE(combo.isEditable());
    EXPECT_EQ(combo.currentText(), "7");
    EXPECT_EQ(view.combo(2).currentText(), "012");
    EXPECT_EQ(view.name(2).text(), QString::fromUtf8("Oven \xE7\x88\x90"));

    // Typing as a user does, in the window that has the keyboard (only
    // there would the combo complete a text). Typed, Enter pressed: the
    // text goes to the form, not into the list.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    combo.setFocus();
    combo.lineEdit()->selectAll();
    QTest::keyClicks(combo.lineEdit(), "42");
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo.count(), 256);
    view.combo(2).setFocus();
    QTest::keyClick(&view.combo(2), Qt::Key_Down);  // a pick from the list
    // What is typed is taken as it stands: no item completes "1" to "100".
    view.combo(4).setFocus();
    view.combo(4).lineEdit()->selectAll();
    QTest::keyClicks(view.combo(4).lineEdit(), "1");
    view.name(3).selectAll();
    QTest::keyClicks(&view.name(3), "Dryer");
    EXPECT_EQ(program_->table_setting().Combo_ID(1).text(), "42");
    EXPECT_EQ(program_->table_setting().Combo_ID(2).text(), "013");
    EXPECT_EQ(program_->table_setting().Text_Name(3).text(), "Dryer");
    EXPECT_EQ(program_->table_setting().Combo_ID(4).text(), "1");
    EXPECT_EQ(program_->state.Slot_ID[1], 0);  // nothing reacts before the close

    EXPECT_TRUE(view.close());

    EXPECT_FALSE(program_->table_setting().loaded());
    EXPECT_EQ(program_->state.Slot_ID[1], 42);
    EXPECT_EQ(program_->state.Slot_ID[2], 13);
    EXPECT_EQ(program_->state.Slot_Name_Text[3], "Dryer");
}

// Whatever put a text into an ID box, the keys, the wheel and the list go on
// from that text, and the close binds the tile to what the box then shows.
// The wheel picks only in the box the user works in: with the keyboard in
// another box it turns nothing, and the close keeps the ID.
TEST_F(SettingsViews, PanelSettingsIdBoxesPickFromTheTextShown) {
    enum class Input { Down, Up, ListOpenedAndClosed, WheelDown, WheelDownWithTheKeyboardElsewhere };
    struct Case {
        const char* how;
        const char* stored;  // the slot's ID text at the load
        const char* typed;   // then typed over it, if anything
        Input input;
        const char* shown;   // the box's text afterwards
        int bound;           // the slot's bus ID after the close
        const char* marked = nullptr;  // the item the open list marks
    };
    const Case cases[] = {
        {"an item typed, Down", "---", "254", Input::Down, "255", 255},
        {"an item typed, Up", "---", "100", Input::Up, "099", 99},
        // No item: the keys and the wheel start before the first one.
        {"no item typed, Down", "---", "7", Input::Down, "---", 0},
        {"no item typed, Up", "---", "7", Input::Up, "7", 7},
        {"an item typed, the list", "---", "100", Input::ListOpenedAndClosed, "100", 100, "100"},
        {"no item typed, the list", "---", "7", Input::ListOpenedAndClosed, "7", 7},
        {"an item typed, the wheel", "---", "254", Input::WheelDown, "255", 255},
        {"no item typed, the wheel", "---", "7", Input::WheelDown, "---", 0},
        {"an item typed, the wheel over it from another box", "---", "254",
         Input::WheelDownWithTheKeyboardElsewhere, "254", 254},
        {"no item typed, the wheel over it from another box", "---", "7",
         Input::WheelDownWithTheKeyboardElsewhere, "7", 7},
        {"an item stored, the wheel over it from another box", "254", nullptr,
         Input::WheelDownWithTheKeyboardElsewhere, "254", 254},
    };
    constexpr int kSlot = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        program_->state.Slot_ID_Text[kSlot] = c.stored;
        TableSettingView view(program_->table_setting());
        program_->table_setting().Show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        QComboBox& box = view.combo(kSlot);
        ASSERT_EQ(box.currentText(), c.stored);
        if (c.typed) {
            box.setFocus();
            box.lineEdit()->selectAll();
            QTest::keyClicks(box.lineEdit(), c.typed);
        }
        switch (c.input) {
        case Input::Down: QTest::keyClick(&box, Qt::Key_Down); break;
        case Input::Up: QTest::keyClick(&box, Qt::Key_Up); break;
        case Input::ListOpenedAndClosed:
            box.showPopup();
            if (c.marked) {
                EXPECT_EQ(box.view()->currentIndex().data().toString().toStdString(), c.marked);
            }
            QTest::keyClick(box.view(), Qt::Key_Escape);
            break;
        case Input::WheelDown: turn_wheel(box, -1); break;
        case Input::WheelDownWithTheKeyboardElsewhere:
            view.name(kSlot).setFocus();
            turn_wheel(box, -1);
            EXPECT_TRUE(view.name(kSlot).hasFocus()) << "the wheel took the keyboard";
            break;
        }
        QApplication::processEvents();
        EXPECT_EQ(box.currentText().toStdString(), c.shown);
        EXPECT_EQ(program_->table_setting().Combo_ID(kSlot).text(), c.shown);

        EXPECT_TRUE(view.close());
        EXPECT_EQ(program_->state.Slot_ID_Text[kSlot], c.shown);
        EXPECT_EQ(program_->state.Slot_ID[kSlot], c.bound);
    }
}

TEST_F(SettingsViews, AboutTakesItsPlaceOnTopAndFillsItsClientAreaByTheHundredthScale) {
    AboutView view(program_->about());
    program_->about().Show();
    ASSERT_TRUE(view.isVisible());

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(view.windowTitle(), "About");
    EXPECT_TRUE(view.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(view.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Offscreen windows have no frame: the outer size is the widget's.
    EXPECT_EQ(view.frameGeometry(), QRect(screen.width() * 3 / 8, screen.height() * 3 / 8, screen.width() / 4,
                                          screen.height() / 4));

    const QSize client = view.size();
    EXPECT_EQ(view.logo_rect(), QRect(0, 0, client.width(), qRound(client.height() * 0.3)));
    EXPECT_EQ(view.text1().geometry(),
              QRect(QPoint(qRound(client.width() * 0.05), qRound(client.height() * 0.35)),
                    QPoint(qRound(client.width() * 0.95) - 1, qRound(client.height() * 0.95) - 1)));
    EXPECT_TRUE(view.text1().isReadOnly());
    EXPECT_TRUE(view.text1().textInteractionFlags() & Qt::TextSelectableByKeyboard);
    EXPECT_EQ(view.text1().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(view.text1().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(view.text1().document()->blockCount(), About::kLineCount);
    EXPECT_EQ(view.text1().document()->firstBlock().text(), "Corvane Version 2.5 (2023/09/28)");
    EXPECT_EQ(view.text1().font().pointSizeF(), 9);
    // Some lines are wider and more than fit: the scroll bars reach them.
    EXPECT_GT(view.text1().verticalScrollBar()->maximum(), 0);

    // The logo is stretched over the whole area, whatever its proportions.
    const QImage shown = view.grab(view.logo_rect()).toImage();
    EXPECT_LT(mean_difference(shown, about_logo().scaled(shown.size(), Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation)),
              12);

    // Shown again: the same box comes forward; closed: unloaded.
    program_->about().Show();
    EXPECT_EQ(QApplication::topLevelWidgets().count(&view), 1);
    EXPECT_TRUE(view.close());
    EXPECT_FALSE(program_->about().loaded());
}

}  // namespace
}  // namespace corvane
