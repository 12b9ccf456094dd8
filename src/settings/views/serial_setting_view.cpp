/*
 * Builds the Qt window for FM_SerialSetting's models and keeps it in step with them. place()
 * positions every control from twips, relative to its parent, and children of a frame take that
 * frame's font. Model changed signals run the follow_ methods, which copy state into the widgets,
 * while clicks and picks go back to the form's handlers. A non-empty refusal text takes the place
 * of the progress bar and percent label in "Auto Scan". The form's shown and unloaded signals
 * bring the window up and hide it.
 */
#include "settings/views/serial_setting_view.h"

#include "panel/views/tile_painting.h"
#include "platform/views/center_on_screen.h"
#include "platform/views/twips.h"
#include "settings/fm_serial_setting.h"

#include <QCloseEvent>
#include <QFontMetrics>

namespace corvane {
namespace {

// A box in twips, measured within the parent widget, as place() applies it.
struct Place {
    int left, top, width, height;
};

constexpr const char* kSettingsFont = "DotumChe";
// Frames 1 and 3 use kSettingsFontPt and frame 4 the larger kScanFontPt, which is also the largest
// size fit_font tries for the refusal text.
constexpr double kSettingsFontPt = 9;
constexpr double kScanFontPt = 9.75;

// All boxes are in twips within their parent: the three frames within the window, the port list
// within frame 1, and the scan list, progress bar and Label2 within frame 4.
constexpr Place kFrame1{105, 105, 3900, 3585};
constexpr Place kFrame3{105, 3780, 3900, 2430};
constexpr Place kFrame4{4095, 105, 6105, 6105};
constexpr Place kPortList{105, 315, 3690, 2640};
constexpr Place kScanList{105, 735, 5895, 4845};
constexpr Place kProgress{105, 5670, 5055, 330};
constexpr Place kLabel2{5145, 5670, 645, 330};
// Where a refusal stands while it is news: over the progress row and the
// foot of the scan list, room for two lines.
constexpr Place kLineBusy{105, 5160, 5685, 840};

// One index drives kButtons, button_parents and the models' buttons, so their orders must agree;
// each box lies within the parent named beside it.
constexpr std::array<Place, 5> kButtons{{
    {2310, 3150, 1590, 435},  // "Search", on the form
    {2205, 1365, 1590, 435},  // "Close", in "Communication settings"
    {2205, 1890, 1590, 435},  // "Cancel"
    {3360, 210, 1275, 435},   // "Start", in "Auto Scan"
    {4725, 210, 1275, 435},   // "Stop"
}};
// Captions stand as the window shows them, in the same order as combo_models, picks and
// kComboTops.
constexpr std::array<const char*, 5> kLabelCaptions{"ComPort", "Baud rate", "Stop bit", "Data bit", "Party bit"};
constexpr std::array<Place, 5> kLabels{{
    {420, 315, 630, 180},
    {105, 735, 960, 330},
    {105, 1155, 960, 330},
    {105, 1575, 960, 330},
    {105, 1995, 960, 330},
}};
// Every combo shares left, width and height; only its top changes, level with the label of the
// same index.
constexpr std::array<int, 5> kComboTops{315, 735, 1155, 1575, 1995};
constexpr int kComboLeft = 1155;
constexpr int kComboWidth = 960;
constexpr int kComboHeight = 300;
constexpr std::array<Place, 2> kOptions{{{105, 315, 1590, 330}, {1680, 315, 1170, 330}}};

// The substitutes for the window's fonts are wider than the originals: a
// right-aligned label that cannot hold its caption grows to the left, into
// the empty margin before it, a left-aligned one to the right; one that is
// too short grows evenly up and down.
void grow_to_fit(QWidget& label, Qt::Alignment alignment) {
    QRect place = label.geometry();
    const QSize needed = label.sizeHint();
    if (needed.width() > place.width()) {
        // Example: a box at left 100, width 64 (right 163) whose caption needs 80 px gets left 84
        // and keeps its right edge at 163.
        if (alignment & Qt::AlignRight) place.setLeft(place.right() + 1 - needed.width());
        else place.setWidth(needed.width());
    }
    if (needed.height() > place.height()) {
        // Example: height 22 needing 25 gives extra 3, split as 1 up and 2 down, so an odd pixel
        // goes below.
        const int extra = needed.height() - place.height();
        place.adjust(0, -extra / 2, 0, extra - extra / 2);
    }
    label.setGeometry(place);
}

// The refusal text wrapped into its panel, in a smaller size if it must.
void fit_font(QLabel& label, double largest_pt) {
    QFont font = label.font();
    // The room for text is the contents rectangle less the label's margin on each side.
    const QRect room = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    // Tries sizes from largest_pt down in quarter points: from 9.75 that is 9.5, 9.25 and so on to
    // 6. If even 6 does not fit, the loop ends with the font at 6 and the text may still overflow.
    // Each call starts again at largest_pt, so a shorter later text gets the full size back.
    for (double pt = largest_pt; pt >= 6; pt -= 0.25) {
        font.setPointSizeF(pt);
        // Wrapped at the room's width; a single word longer than that line still measures wider
        // than the room, which keeps the size shrinking.
        const QRect needed = QFontMetrics(font, &label).boundingRect(room, Qt::TextWordWrap, label.text());
        if (needed.width() <= room.width() && needed.height() <= room.height()) break;
    }
    label.setFont(font);
}

}  // namespace

// progress_, label2_ and line_busy_ take frame4_ as parent in their initialisers, which works
// because frame4_ is declared, and so built, before them.
SerialSettingView::SerialSettingView(FM_SerialSetting& form)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      form_(form),
      frame1_(QStringLiteral("Available ComPort"), this),
      frame3_(QStringLiteral("Communication settings"), this),
      frame4_(QStringLiteral("Auto Scan"), this),
      progress_(&frame4_),
      label2_(&frame4_),
      line_busy_(&frame4_) {
    auto& models = form_.models();
    setWindowTitle(QString::fromUtf8(FM_SerialSetting::kCaption));
    QFont form_font;
    // The window's own font, for whatever gets no font below; the families are tried in order.
    form_font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    form_font.setPointSizeF(9);
    setFont(form_font);
    // Fixed to the form's client size converted from twips, so the frames placed below fit inside
    // it.
    setFixedSize(twips_to_px(*this, FM_SerialSetting::kClientWidthTwips, FM_SerialSetting::kClientHeightTwips));

    const QFont settings_font = font_with_substitutes(kSettingsFont, kSettingsFontPt);
    frame1_.setFont(settings_font);
    frame3_.setFont(settings_font);
    // Qt passes a parent's font to its children, so everything built inside a frame takes that
    // frame's font: 9 pt in frames 1 and 3, 9.75 pt in "Auto Scan".
    frame4_.setFont(font_with_substitutes(kSettingsFont, kScanFontPt));
    place(frame1_, kFrame1.left, kFrame1.top, kFrame1.width, kFrame1.height);
    place(frame3_, kFrame3.left, kFrame3.top, kFrame3.width, kFrame3.height);
    place(frame4_, kFrame4.left, kFrame4.top, kFrame4.width, kFrame4.height);

    // The lists.
    lists_[0] = std::make_unique<ReportListView>(models.lists[FM_SerialSetting::kPortList], &frame1_);
    lists_[1] = std::make_unique<ReportListView>(models.lists[FM_SerialSetting::kScanList], &frame4_);
    lists_[0]->setObjectName(QStringLiteral("ListView1(0)"));
    lists_[1]->setObjectName(QStringLiteral("ListView1(1)"));
    place(*lists_[0], kPortList.left, kPortList.top, kPortList.width, kPortList.height);
    place(*lists_[1], kScanList.left, kScanList.top, kScanList.width, kScanList.height);
    // index is captured by value, so each list reports its own number to ListView1_Click.
    for (int index : {0, 1})
        connect(lists_[static_cast<std::size_t>(index)].get(), &ReportListView::clicked_anywhere, this,
                [this, index] { form_.ListView1_Click(index); });

    // The labels and combos of "Communication settings".
    ComboBox* combo_models[] = {&models.port, &models.baud, &models.stop, &models.data, &models.party};
    // Pointers to the form's pick handlers, in combo_models' order.
    void (FM_SerialSetting::*const picks[])() = {
        &FM_SerialSetting::Combo_Control_Port_Click, &FM_SerialSetting::Combo_Control_Baud_Click,
        &FM_SerialSetting::Combo_Control_Stop_Click, &FM_SerialSetting::Combo_Control_Data_Click,
        &FM_SerialSetting::Combo_Control_Party_Click};
    for (std::size_t i = 0; i < 5; ++i) {
        labels_[i] = std::make_unique<QLabel>(QString::fromUtf8(kLabelCaptions[i]), &frame3_);
        labels_[i]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        place(*labels_[i], kLabels[i].left, kLabels[i].top, kLabels[i].width, kLabels[i].height);
        // Runs after place(), since it widens the geometry place() set; the size hint already uses
        // frame 3's font, inherited from the label's parent.
        grow_to_fit(*labels_[i], Qt::AlignRight);

        combos_[i] = std::make_unique<EditableComboView>(*combo_models[i], &frame3_);
        place(*combos_[i], kComboLeft, kComboTops[i], kComboWidth, kComboHeight);
        // The member pointer is copied into the lambda, so each combo keeps its own handler after
        // the loop moves on.
        connect(combos_[i].get(), &EditableComboView::picked, this, [this, pick = picks[i]] { (form_.*pick)(); });
    }

    // The buttons: "Search" on the form, over the first frame.
    QWidget* button_parents[] = {this, &frame3_, &frame3_, &frame4_, &frame4_};
    for (std::size_t i = 0; i < 5; ++i) {
        const CommandButton& model = models.buttons[i];
        // Captions come from the models once; later model changes reach only the enabled state,
        // through follow_buttons.
        buttons_[i] = std::make_unique<QPushButton>(QString::fromStdString(model.caption()), button_parents[i]);
        place(*buttons_[i], kButtons[i].left, kButtons[i].top, kButtons[i].width, kButtons[i].height);
        connect(buttons_[i].get(), &QPushButton::clicked, this, [this, i] { form_.Command1_Click(static_cast<int>(i)); });
        connect(&model, &CommandButton::changed, this, &SerialSettingView::follow_buttons);
    }
    // Search's parent is the window, which has the form font, so it gets the settings font here;
    // its box lies inside frame 1's, and raise() keeps it drawn above that frame.
    buttons_[FM_SerialSetting::kSearch]->setFont(settings_font);
    buttons_[FM_SerialSetting::kSearch]->raise();

    // The mode options: the model is the group, so a click sets that one
    // option and clears the other, as option buttons do.
    for (std::size_t i = 0; i < 2; ++i) {
        options_[i] = std::make_unique<QRadioButton>(QString::fromStdString(models.options[i].caption()), &frame4_);
        // Qt's own exclusivity is off, so only the click handler below, through the models,
        // decides which option is checked.
        options_[i]->setAutoExclusive(false);
        place(*options_[i], kOptions[i].left, kOptions[i].top, kOptions[i].width, kOptions[i].height);
        grow_to_fit(*options_[i], Qt::AlignLeft);
        connect(&models.options[i], &OptionButton::changed, this, &SerialSettingView::follow_options);
        connect(options_[i].get(), &QRadioButton::clicked, this, [this, i] {
            auto& options = form_.models().options;
            // The models are set before Option1_Click runs, so the handler already sees the new
            // choice.
            for (std::size_t other = 0; other < options.size(); ++other) options[other].set_Value(other == i);
            form_.Option1_Click(static_cast<int>(i));
        });
    }

    place(progress_, kProgress.left, kProgress.top, kProgress.width, kProgress.height);
    // The percentage is shown by label2_ beside the bar instead.
    progress_.setTextVisible(false);
    connect(&models.progress, &ProgressBar::changed, this, &SerialSettingView::follow_progress);

    place(label2_, kLabel2.left, kLabel2.top, kLabel2.width, kLabel2.height);
    label2_.setAlignment(Qt::AlignCenter);
    QPalette black_text = label2_.palette();
    // Black is set outright so the percent reads in black whatever the style's text colour.
    black_text.setColor(QPalette::WindowText, Qt::black);
    label2_.setPalette(black_text);
    // Label2's changes also go through follow_progress, which refreshes the bar and the label
    // together.
    connect(&models.label2, &TextBox::changed, this, &SerialSettingView::follow_progress);

    place(line_busy_, kLineBusy.left, kLineBusy.top, kLineBusy.width, kLineBusy.height);
    line_busy_.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line_busy_.setWordWrap(true);
    line_busy_.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    line_busy_.setMargin(4);
    // Tooltip colours set the panel apart from the frame; autoFillBackground makes it paint that
    // background over the controls it covers.
    line_busy_.setBackgroundRole(QPalette::ToolTipBase);
    line_busy_.setForegroundRole(QPalette::ToolTipText);
    line_busy_.setAutoFillBackground(true);
    line_busy_.setObjectName(QStringLiteral("Label_Line_Busy"));
    connect(&models.line_busy, &TextBox::changed, this, &SerialSettingView::follow_line_busy);

    connect(&form_, &Form::shown, this, &SerialSettingView::show_window);
    connect(&form_, &Form::unloaded, this, [this] { hide(); });
    // The models may already hold state when the view is built, so each follow_ method runs once
    // here.
    follow_buttons();
    follow_options();
    follow_progress();
    follow_line_busy();
}

SerialSettingView::~SerialSettingView() = default;

// Any number other than 1 or 3 gives frame 4.
QGroupBox& SerialSettingView::frame(int number) {
    switch (number) {
    case 1: return frame1_;
    case 3: return frame3_;
    default: return frame4_;
    }
}

// Coordinates are relative to the widget's parent and converted with this window's logical DPI:
// horizontal for left and width, vertical for top and height.
void SerialSettingView::place(QWidget& widget, int left, int top, int width, int height) {
    const double dpi_x = logicalDpiX();
    const double dpi_y = logicalDpiY();
    widget.setGeometry(twips_to_px(left, dpi_x), twips_to_px(top, dpi_y), twips_to_px(width, dpi_x),
                       twips_to_px(height, dpi_y));
}

void SerialSettingView::follow_buttons() {
    const auto& models = form_.models().buttons;
    for (std::size_t i = 0; i < models.size(); ++i) buttons_[i]->setEnabled(models[i].enabled());
}

void SerialSettingView::follow_options() {
    const auto& models = form_.models().options;
    for (std::size_t i = 0; i < models.size(); ++i) {
        // Checked and enabled state come only from the models, since the widgets are not
        // auto-exclusive.
        options_[i]->setChecked(models[i].Value());
        options_[i]->setEnabled(models[i].enabled());
    }
}

void SerialSettingView::follow_progress() {
    const auto& models = form_.models();
    // Read before the new range and value go in, to tell afterwards whether the value moved.
    const int shown_before = progress_.value();
    // Range first: QProgressBar leaves its value unchanged when asked for one outside the current
    // range, so a value beyond the old maximum would otherwise be lost.
    progress_.setRange(models.progress.Min(), models.progress.Max());
    progress_.setValue(models.progress.Value());
    // At the window's twips Label2 overlaps the bar by a pixel, so each new
    // percentage repaints that strip of the bar; QProgressBar takes any paint
    // for one that showed its value, and then finds no step of the scan big
    // enough to repaint for. Repaint the whole bar whenever its value moves.
    if (progress_.value() != shown_before) progress_.update();
    label2_.setText(QString::fromStdString(models.label2.text()));
}

void SerialSettingView::follow_line_busy() {
    const QString text = QString::fromStdString(form_.models().line_busy.text());
    // The text goes in before fit_font, which measures the label's current text.
    line_busy_.setText(text);
    const bool refused = !text.isEmpty();
    if (refused) fit_font(line_busy_, kScanFontPt);
    line_busy_.setVisible(refused);
    // Raised so the panel is drawn above the scan list and progress row it overlaps.
    line_busy_.raise();
    // While a refusal shows, the bar and percent label under it are hidden; an empty text brings
    // them back.
    progress_.setVisible(!refused);
    label2_.setVisible(!refused);
}

void SerialSettingView::show_window() {
    // Placed in the middle of the screen each time the window opens anew.
    if (!isVisible()) center_on_screen(*this);
    show();
    raise();
    activateWindow();
}

void SerialSettingView::closeEvent(QCloseEvent* event) {
    // The close box goes through the form's Unload rather than closing the window on its own.
    form_.Unload();
    event->accept();
}

}  // namespace corvane
