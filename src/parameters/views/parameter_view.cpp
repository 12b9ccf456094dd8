#include "parameters/views/parameter_view.h"

#include "panel/views/picture_lists.h"
#include "parameters/fm_parameter.h"
#include "parameters/views/parameter_metrics.h"
#include "platform/views/center_on_screen.h"
#include "platform/views/twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace corvane {
namespace {

// The design places of the window's own controls, twips.
constexpr QPoint kTabOrigin{105, 105};
constexpr TwipsRect kTabControl{105, 105, 9465, 4635};
constexpr TwipsRect kProgressBar{105, 4935, 9465, 345};
constexpr int kStatusBarHeight = 345;
// The buttons of the left column, under its frame.
constexpr int kButtonLeft = 210;
constexpr int kButtonWidth = 2115;
constexpr int kButtonHeight = 330;
constexpr std::array<int, 3> kButtonTops{3465, 3885, 4305};

constexpr double kFontPt = 9.0;
constexpr double kTabFontPt = 9.75;
constexpr int kSvField = 0;
constexpr int kOutlField = 14;
constexpr int kRunList = 15;

constexpr Qt::WindowFlags kFixedSingle = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                         Qt::MSWindowsFixedSizeDialogHint;

}  // namespace

ParameterView::ParameterView(FM_Parameter& form)
    : QWidget(nullptr, kFixedSingle), form_(form), fields_(form, *this, kTabOrigin) {
    setObjectName(QStringLiteral("FM_Parameter"));
    setWindowTitle(QString::fromUtf8(FM_Parameter::kCaption));
    setWindowIcon(application_icon());
    setFont(parameter_font(kFontPt));
    const double dpi_x = logicalDpiX();
    const double dpi_y = logicalDpiY();

    tabs_.setParent(this);
    tabs_.setObjectName(QStringLiteral("SSTab2"));
    tabs_.setFont(parameter_font(kTabFontPt));
    tabs_.place(twips_rect_px(kTabControl, {}, dpi_x, dpi_y));
    for (std::size_t i = 0; i < pages_.size(); ++i)
        tabs_.addTab(&pages_[i], QString::fromUtf8(kTabCaptions[i].data(), static_cast<qsizetype>(kTabCaptions[i].size())));
    // The groups lie over the tab control; each tab shows its own while selected.
    tabs_.lower();
    // The RUN list leads the tab order, ahead of SV and OUTL above it: the
    // window opens with the focus there, and Tab comes round to it.
    QWidget::setTabOrder(fields_.list_field(kRunList), fields_.text_field(kSvField));
    QWidget::setTabOrder(fields_.text_field(kSvField), fields_.text_field(kOutlField));

    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        QPushButton& button = buttons_[i];
        const int index = static_cast<int>(i);
        button.setParent(this);
        button.setObjectName(QStringLiteral("Command_None(%1)").arg(index));
        button.setAutoDefault(false);
        button.setGeometry(twips_rect_px({kButtonLeft, kButtonTops[i], kButtonWidth, kButtonHeight}, {}, dpi_x, dpi_y));
        connect(&form_.Command_None(index), &CommandButton::changed, this, &ParameterView::follow_buttons);
        connect(&button, &QPushButton::clicked, this, [this, index] { emit button_clicked(index); });
    }

    progress_.setParent(this);
    progress_.setObjectName(QStringLiteral("ProgressBar1"));
    progress_.setTextVisible(false);
    progress_.setGeometry(twips_rect_px(kProgressBar, {}, dpi_x, dpi_y));

    // The status bar is bottom-aligned and over the progress bar, which it
    // covers at the normal height.
    status_.setParent(this);
    status_.setObjectName(QStringLiteral("StatusBar1"));
    status_.setAutoFillBackground(true);
    panel1_.setParent(&status_);
    panel2_.setParent(&status_);
    panel1_.setObjectName(QStringLiteral("StatusBar1.Panel1"));
    panel2_.setObjectName(QStringLiteral("StatusBar1.Panel2"));
    status_.raise();

    connect(&tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        form_.set_Tab(tab);
        fields_.show_tab(tab);
    });
    connect(&fields_, &ParameterFields::text_key_down, this, &ParameterView::text_key_down);
    connect(&fields_, &ParameterFields::list_key_down, this, &ParameterView::list_key_down);
    connect(this, &ParameterView::button_clicked, &form_, &FM_Parameter::Command_None_Click);
    connect(this, &ParameterView::text_key_down, &form_, &FM_Parameter::Text_Para_KeyDown);
    connect(this, &ParameterView::list_key_down, &form_, &FM_Parameter::Combo_Para_KeyDown);

    connect(&form_, &FM_Parameter::height_changed, this, &ParameterView::follow_height);
    connect(&form_, &FM_Parameter::tab_changed, this, &ParameterView::follow_tab);
    connect(&form_.ProgressBar1, &ProgressBar::changed, this, &ParameterView::follow_progress);
    connect(&form_.StatusBar1, &StatusBar::changed, this, &ParameterView::follow_status_bar);
    connect(&form_, &Form::shown, this, &ParameterView::show_window);
    connect(&form_, &Form::unloaded, this, [this] {
        opened_ = false;
        hide();
    });

    follow_height();
    follow_tab();
    follow_buttons();
    follow_progress();
    follow_status_bar();
}

ParameterView::~ParameterView() {
    // The pages leave the tab control as they go, which moves its current
    // tab: that is no user's choice to tell the form.
    disconnect(&tabs_, nullptr, this, nullptr);
}

void ParameterView::show_window() {
    if (!opened_) {
        // Each opening starts on the " Option  " tab with the RUN list in
        // focus, in the middle of the screen.
        opened_ = true;
        form_.set_Tab(kOpeningTab);
        follow_tab();
        follow_height();
        center_on_screen(*this);
        if (QComboBox* run = fields_.list_field(kRunList)) run->setFocus(Qt::OtherFocusReason);
    }
    show();
    raise();
    activateWindow();
}

int ParameterView::frame_height() const {
    // Before the window manager frames the window the frame is unknown.
    return isVisible() ? title_frame_height_px(frameGeometry(), geometry()) : 0;
}

void ParameterView::follow_height() {
    laid_out_frame_ = frame_height();
    const int client_height = parameter_client_height_px(form_.Height(), laid_out_frame_, logicalDpiY());
    const int client_width = twips_to_px(FM_Parameter::kClientWidthTwips, logicalDpiX());
    setFixedSize(client_width, client_height);
    const int status_height = twips_to_px(kStatusBarHeight, logicalDpiY());
    status_.setGeometry(0, client_height - status_height, client_width, status_height);
    progress_.setVisible(progress_bar_seen(progress_.geometry(), status_.y()));
    // Panel 1 takes about a quarter, panel 2 the rest, with a small gap
    // between and above them.
    constexpr int kGap = 2;
    const int panel1_width = client_width / 4;
    panel1_.setGeometry(0, kGap, panel1_width - kGap, status_height - kGap);
    panel2_.setGeometry(panel1_width, kGap, client_width - panel1_width, status_height - kGap);
}

void ParameterView::follow_tab() {
    if (tabs_.currentIndex() != form_.Tab()) tabs_.setCurrentIndex(form_.Tab());
    fields_.show_tab(tabs_.currentIndex());
}

void ParameterView::follow_buttons() {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const CommandButton& model = form_.Command_None(static_cast<int>(i));
        buttons_[i].setText(QString::fromStdString(model.caption()));
        buttons_[i].setEnabled(model.enabled());
    }
}

void ParameterView::follow_progress() {
    const ProgressBar& model = form_.ProgressBar1;
    progress_.setRange(model.Min(), model.Max());
    progress_.setValue(std::clamp(model.Value(), std::min(model.Min(), model.Max()), std::max(model.Min(), model.Max())));
}

void ParameterView::follow_status_bar() {
    panel1_.setText(QString::fromStdString(form_.StatusBar1.panel(1)));
    panel2_.setText(QString::fromStdString(form_.StatusBar1.panel(2)));
}

void ParameterView::closeEvent(QCloseEvent* event) {
    // The close box closes the form; its unload hides the window.
    form_.Unload();
    event->accept();
}

void ParameterView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (frame_height() != laid_out_frame_) follow_height();
}

void ParameterView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A window manager adds its frame after the window is shown; the outer
    // height counts the frame, so the client height is set again once it is known.
    if (frame_height() != laid_out_frame_) follow_height();
}

}  // namespace corvane
