#include "parameters/catalogue.h"
#include "parameters/views/parameter_metrics.h"
#include "platform/views/status_panel.h"
#include "ui/parameter_window_fixture.h"

#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>

#include <string>
#include <vector>

namespace corvane {
namespace {

using ParameterView_ = ParameterWindowTest;

TEST_F(ParameterView_, OpensAsAFixedSingleWindowOnTheOptionTabWithTheRunListInFocus) {
    EXPECT_FALSE(view().isVisible());
    open();

    ASSERT_TRUE(view().isVisible());
    EXPECT_EQ(view().windowTitle(), "Parameter");
    EXPECT_FALSE(view().windowIcon().isNull());
    const Qt::WindowFlags flags = view().windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(view().minimumSize(), view().maximumSize());
    // 9675 twips at the offscreen screen's 96 dpi.
    EXPECT_EQ(view().width(), 645);

    const char* const captions[] = {"  User   ", "  P.I.D  ", " Option  ", " Output  ", " Program ", "   Aux    "};
    ASSERT_EQ(tabs()->count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tabs()->tabText(i), captions[i]) << i;
    EXPECT_EQ(tabs()->currentIndex(), 2);
    EXPECT_EQ(view().focusWidget(), list_field(15));

    // The user moves to another tab and into another field; the next
    // opening starts over.
    tabs()->setCurrentIndex(4);
    text_field(61)->setFocus();
    EXPECT_EQ(form().Tab(), 4);
    view().close();
    EXPECT_FALSE(view().isVisible());
    open();
    EXPECT_EQ(tabs()->currentIndex(), 2);
    EXPECT_EQ(form().Tab(), 2);
    EXPECT_EQ(view().focusWidget(), list_field(15));

    // Shown again while open: raised as it is, on the tab it shows.
    tabs()->setCurrentIndex(5);
    form().Show();
    EXPECT_TRUE(view().isVisible());
    EXPECT_EQ(tabs()->currentIndex(), 5);
}

TEST_F(ParameterView_, TheTabOrderStartsAtTheRunListThenSvAndOutl) {
    open();
    // The stops Tab visits, in order, from the window itself.
    std::vector<QWidget*> stops;
    for (QWidget* w = view().nextInFocusChain(); w != &view(); w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&view()) && w->isEnabled()) stops.push_back(w);
    ASSERT_GE(stops.size(), 3u);
    std::vector<QString> first_three;
    for (std::size_t i = 0; i < 3; ++i) first_three.push_back(stops[i]->objectName());
    EXPECT_EQ(first_three, (std::vector<QString>{"Combo_Para(15)", "Text_Para(0)", "Text_Para(14)"}));

    // Tab from the last stop comes round to the RUN list.
    stops.back()->setFocus();
    press(stops.back(), Qt::Key_Tab);
    EXPECT_EQ(view().focusWidget(), list_field(15));
}

TEST_F(ParameterView_, HeightFollowsTheFormAndOnlyTheWriteAllHeightShowsTheProgressBar) {
    open();
    const auto* progress = child<QProgressBar>("ProgressBar1");
    const auto* status = child<QWidget>("StatusBar1");
    ASSERT_TRUE(progress && status);
    // At 96 dpi; the offscreen platform's frame has no title bar, so the
    // design's frame (465 twips) is taken off the outer height.
    struct Case {
        int outer_twips;
        int client_px;
        bool progress_seen;
    };
    for (const Case& c : {Case{6180, 381, true}, Case{5655, 346, false}, Case{6180, 381, true}}) {
        SCOPED_TRACE(c.outer_twips);
        form().set_Height(c.outer_twips);
        EXPECT_EQ(view().height(), c.client_px);
        EXPECT_EQ(view().minimumHeight(), view().maximumHeight());
        const QRect bar = in_window(status);
        EXPECT_EQ(bar.bottom(), c.client_px - 1);
        EXPECT_EQ(bar.height(), 23);
        const QRect shown = in_window(progress).intersected(view().rect());
        // What the window shows changes with the bar's value only where the bar is seen.
        form().ProgressBar1.set_Value(0);
        const QImage empty = view().grab().toImage();
        form().ProgressBar1.set_Value(108);
        EXPECT_EQ(view().grab().toImage() != empty, c.progress_seen);
        EXPECT_EQ(progress->isVisible(), c.progress_seen);
        if (c.progress_seen) {
            EXPECT_EQ(in_window(progress), QRect(7, 329, 631, 23));
            EXPECT_FALSE(shown.intersects(bar));
            EXPECT_GT(bar.top(), in_window(tabs()).bottom());
        } else {
            EXPECT_TRUE(bar.contains(shown)) << "the status bar covers what the client shows of the progress bar";
        }
    }
}

TEST_F(ParameterView_, ClientHeightTakesTheWindowManagersFrameWhereKnownAndASliverOfProgressBarIsHidden) {
    struct Case {
        int outer_twips, frame_px;
        double dpi;
        int client_px;
    };
    const Case cases[] = {
        {5655, 0, 96, 346},   // frame unknown: the design's 465 twips
        {6180, 0, 96, 381},   // the design client area, 5715 twips
        {5655, 30, 96, 347},  // a frame of 30 px
        {6180, 24, 96, 388},
        {6180, 0, 144, 571},  // a scaled screen scales the design frame too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outer_twips << " twips, frame " << c.frame_px << " at " << c.dpi);
        EXPECT_EQ(parameter_client_height_px(c.outer_twips, c.frame_px, c.dpi), c.client_px);
    }

    // The status bar at the bottom of the client covers the progress bar
    // (7, 329, 631 x 23) from its top down.
    struct Bar {
        int client_px;
        bool seen;
    };
    for (const Bar& c : {Bar{346, false},    // the design's frame at the normal height
                         Bar{356, false},    // a 21 px frame: 4 px of the bar would show
                         Bar{365, true},     // 13 of 23 px
                         Bar{381, true},     // the design's frame at the write-all height
                         Bar{371, true}}) {  // a 41 px frame at the write-all height
        SCOPED_TRACE(c.client_px);
        EXPECT_EQ(progress_bar_seen(QRect(7, 329, 631, 23), c.client_px - 23), c.seen);
    }

    // Only a frame with a title bar is the window manager's.
    const QRect client(100, 130, 645, 346);
    EXPECT_EQ(title_frame_height_px(client, client), 0);
    EXPECT_EQ(title_frame_height_px(client.adjusted(-2, -2, 2, 2), client), 0);
    EXPECT_EQ(title_frame_height_px(client.adjusted(-4, -30, 4, 4), client), 34);
    EXPECT_EQ(title_frame_height_px(client.adjusted(0, -24, 0, 0), client), 24);
}

TEST_F(ParameterView_, EachTabShowsItsGroupsAndTheLeftColumnStaysOnAll) {
    open();
    for (int tab = 0; tab < kTabCount; ++tab) {
        SCOPED_TRACE(tab);
        // The user's choice reaches the form; the form's choice the tabs.
        tabs()->tabBar()->setCurrentIndex(tab);
        EXPECT_EQ(form().Tab(), tab);
        form().set_Tab((tab + 1) % kTabCount);
        EXPECT_EQ(tabs()->currentIndex(), (tab + 1) % kTabCount);
        form().set_Tab(tab);

        for (const ParameterGroup& group : parameter_groups()) {
            const QGroupBox* box = frame(group.frame_index);
            ASSERT_TRUE(box) << group.caption;
            EXPECT_EQ(box->isVisible(), group.tab == kLeftColumn || group.tab == tab) << group.caption;
        }
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(child<QPushButton>(QStringLiteral("Command_None(%1)").arg(i))->isVisible());
    }
}

TEST_F(ParameterView_, EveryFieldAndFrameStandsWhereTheLayoutPutsIt) {
    open();
    // Twips / 15 at 96 dpi; tab groups are offset by the tab control's corner (105, 105).
    struct Case {
        QString name;
        QRect at;
    };
    const Case cases[] = {
        {"SSTab2", {7, 7, 631, 309}},
        {"Frame1(1)", {14, 35, 141, 92}},     // Control Settings, in the window's own coordinates
        {"Text_Para(0)", {91, 56, 57, 20}},   // SV
        {"Combo_Para(15)", {91, 98, 57, 20}},  // RUN
        {"Frame1(25)", {483, 224, 148, 71}},  // Communication settings
        {"Label_Para(53)", {525, 245, 36, 20}},
        {"Combo_Para(40)", {168, 77, 120, 20}},  // TYPE, under its label
        {"Label_Para(40)", {168, 56, 113, 20}},
        {"Frame1(14)", {14, 133, 141, 92}},  // Program Setting, in the left column
        {"Label_Para(102)", {182, 147, 36, 20}},  // HYST: the narrower labels of Output Settings
        {"Text_Para(4125)", {574, 238, 50, 20}},
        {"Command_None(0)", {14, 231, 141, 22}},
        {"Command_None(2)", {14, 287, 141, 22}},
    };
    for (int tab = 0; tab < kTabCount; ++tab) {
        form().set_Tab(tab);
        for (const Case& c : cases) {
            const auto* widget = child<QWidget>(c.name);
            ASSERT_TRUE(widget) << c.name.toStdString();
            if (widget->isVisible()) {
                EXPECT_EQ(in_window(widget), c.at) << c.name.toStdString();
            }
        }
    }
}

TEST_F(ParameterView_, EveryRegisterHasOneFieldOfItsKindAndAFrameAroundIt) {
    open();
    int fields = 0;
    for (const ParameterGroup& group : parameter_groups()) {
        const QGroupBox* box = frame(group.frame_index);
        ASSERT_TRUE(box);
        for (const GroupRow& row : group.rows) {
            SCOPED_TRACE(row.reg);
            const ParameterEntry* entry = find_parameter(row.reg);
            const bool list = entry && entry->is_list();
            QWidget* field = list ? static_cast<QWidget*>(list_field(row.reg)) : text_field(row.reg);
            ASSERT_TRUE(field);
            EXPECT_EQ(list ? nullptr : static_cast<QWidget*>(list_field(row.reg)), nullptr);
            EXPECT_EQ(field->parentWidget(), box);
            EXPECT_EQ(label(row.reg)->parentWidget(), box);
            EXPECT_EQ(label(row.reg)->text().toStdString(), entry ? entry->caption : find_monitor(row.reg)->caption);
            ++fields;
        }
    }
    EXPECT_EQ(fields, 109 + 27);
    EXPECT_EQ(view().findChildren<QLineEdit*>().size(), 85 + 27);
    EXPECT_EQ(view().findChildren<QComboBox*>().size(), 24);
}

// On every tab: each frame inside the tab page, each label and field inside
// its frame and under its caption, and no two of them overlapping.
TEST_F(ParameterView_, NothingOverlapsAndEverythingStaysInsideItsFrameAndThePage) {
    open();
    for (int tab = 0; tab < kTabCount; ++tab) {
        SCOPED_TRACE(tab);
        form().set_Tab(tab);
        const QRect page = in_window(tabs()->currentWidget());

        std::vector<std::pair<QString, QRect>> blocks;
        for (QGroupBox* box : view().findChildren<QGroupBox*>()) {
            if (!box->isVisible()) continue;
            blocks.emplace_back(box->title(), in_window(box));
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect caption = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);

            std::vector<QRect> inside{caption};
            for (QWidget* part : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                EXPECT_TRUE(box->rect().contains(part->geometry())) << part->objectName().toStdString();
                inside.push_back(part->geometry());
            }
            for (std::size_t i = 0; i < inside.size(); ++i)
                for (std::size_t j = i + 1; j < inside.size(); ++j)
                    EXPECT_FALSE(inside[i].intersects(inside[j])) << box->title().toStdString() << " parts " << i << ", " << j;
        }
        for (int i = 0; i < 3; ++i) blocks.emplace_back(QStringLiteral("button %1").arg(i), in_window(child<QPushButton>(QStringLiteral("Command_None(%1)").arg(i))));

        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_TRUE(page.contains(blocks[i].second)) << blocks[i].first.toStdString();
            for (std::size_t j = i + 1; j < blocks.size(); ++j)
                EXPECT_FALSE(blocks[i].second.intersects(blocks[j].second))
                    << blocks[i].first.toStdString() << " / " << blocks[j].first.toStdString();
        }
    }
}

// With the font the window gets here (a substitute for DotumChe where it is
// missing), every caption and every value the fields are given fits.
TEST_F(ParameterView_, CaptionsItemsAndValuesFitTheirBoxes) {
    open();
    for (QLabel* caption : view().findChildren<QLabel*>()) {
        const QFontMetrics metrics(caption->font());
        EXPECT_LE(metrics.horizontalAdvance(caption->text()), caption->width()) << caption->text().toStdString();
        EXPECT_LE(metrics.height(), caption->height()) << caption->text().toStdString();
    }
    for (QGroupBox* box : view().findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect caption = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->title()), caption.width()) << box->title().toStdString();
        EXPECT_TRUE(box->rect().contains(caption)) << box->title().toStdString();
    }
    for (QComboBox* list : view().findChildren<QComboBox*>()) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = false;
        const QRect room = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        const QFontMetrics metrics(list->font());
        for (int i = 0; i < list->count(); ++i)
            EXPECT_LE(metrics.horizontalAdvance(list->itemText(i)), room.width() - 2) << list->itemText(i).toStdString();
        EXPECT_LE(metrics.height(), room.height()) << list->objectName().toStdString();
    }
    // Values as wide as the controller gives them: a scaled value with its
    // sign and three decimals, a time, the design texts.
    for (QLineEdit* field : view().findChildren<QLineEdit*>()) {
        for (const QString& value : {QStringLiteral("-32.768"), QStringLiteral("65536"), QStringLiteral("00000")}) {
            field->setText(value);
            const QFontMetrics metrics(field->font());
            // The text's room: the field less its frame and the line edit's own margins.
            const int room = field->width() - 2 * 2 - 2 * 2;
            EXPECT_LE(metrics.horizontalAdvance(value), room) << field->objectName().toStdString();
        }
    }
    const QTabBar* bar = tabs()->tabBar();
    for (int i = 0; i < bar->count(); ++i)
        EXPECT_LE(QFontMetrics(bar->font()).horizontalAdvance(bar->tabText(i)), bar->tabRect(i).width()) << i;
}

TEST_F(ParameterView_, StatusPanelsProgressBarAndButtonsFollowTheForm) {
    open();
    auto* panel1 = child<StatusPanel>("StatusBar1.Panel1");
    auto* panel2 = child<StatusPanel>("StatusBar1.Panel2");
    ASSERT_TRUE(panel1 && panel2);
    // Panel 1 about a quarter of the width, panel 2 the rest.
    EXPECT_NEAR(panel1->width(), view().width() / 4, 3);
    EXPECT_NEAR(panel1->width() + panel2->width(), view().width(), 3);
    form().StatusBar1.set_panel(1, "No.3 Slot ; ID = 17");
    form().StatusBar1.set_panel(2, "Temperature 23.5 \xC2\xB0" "C");
    EXPECT_EQ(panel1->text(), "No.3 Slot ; ID = 17");
    EXPECT_EQ(panel2->text(), QString::fromUtf8("Temperature 23.5 \xC2\xB0" "C"));

    auto* progress = child<QProgressBar>("ProgressBar1");
    EXPECT_EQ(progress->minimum(), 0);
    EXPECT_EQ(progress->maximum(), 108);
    form().ProgressBar1.set_Value(54);
    EXPECT_EQ(progress->value(), 54);

    std::vector<int> clicked;
    QObject::connect(&view(), &ParameterView::button_clicked, [&](int index) { clicked.push_back(index); });
    const char* const captions[] = {"Read All Parameters", "Open File", "Save File"};
    for (int i = 0; i < 3; ++i) {
        auto* button = child<QPushButton>(QStringLiteral("Command_None(%1)").arg(i));
        EXPECT_EQ(button->text(), captions[i]);
        form().Command_None(i).set_enabled(false);
        EXPECT_FALSE(button->isEnabled());
        button->click();  // a disabled button takes no click
        form().Command_None(i).set_enabled(true);
        EXPECT_TRUE(button->isEnabled());
        button->click();
    }
    EXPECT_EQ(clicked, (std::vector<int>{0, 1, 2}));
}

TEST_F(ParameterView_, TheCloseBoxUnloadsTheFormAndTheFormsUnloadHidesTheWindow) {
    open();
    int unloads = 0;
    QObject::connect(&form(), &Form::unloaded, [&] { ++unloads; });

    EXPECT_TRUE(view().close());
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(form().loaded());
    EXPECT_FALSE(view().isVisible());

    open();
    form().Unload();
    EXPECT_EQ(unloads, 2);
    EXPECT_FALSE(view().isVisible());
    // Closing the hidden window again unloads nothing more.
    view().close();
    EXPECT_EQ(unloads, 2);
}

}  // namespace
}  // namespace corvane
