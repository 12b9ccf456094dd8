/*
 * Builds the fixed-size window for FM_TableSetting: one frame per slot, each with two centred
 * labels, an ID combo and a name line edit, placed from the form's twips boxes. build_slot makes
 * each slot and ties its name edit to the form's Text_Name model in both directions, with the
 * model holding UTF-8 bytes. The form's shown signal brings the window up and its unloaded signal
 * hides it; the close box unloads the form.
 */
#include "settings/views/table_setting_view.h"

#include "panel/views/tile_painting.h"
#include "platform/views/center_on_screen.h"
#include "platform/views/console_text.h"
#include "platform/views/twips.h"
#include "settings/fm_table_setting.h"

#include <QCloseEvent>

#include <utility>

namespace corvane {
namespace {

// The top-left corner converts left and top separately at each axis's DPI; the size comes from the
// widget form of twips_to_px.
QRect twips_rect(const QWidget& widget, const FM_TableSetting::Box& box) {
    return {QPoint(twips_to_px(box.left, widget.logicalDpiX()), twips_to_px(box.top, widget.logicalDpiY())),
            twips_to_px(widget, box.width, box.height)};
}

// The byte count is passed explicitly, so the whole string converts, zero bytes included.
QString text_of(const std::string& bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }
// The inverse of text_of, since the model stores UTF-8 bytes.
std::string bytes_of(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

TableSettingView::TableSettingView(FM_TableSetting& form)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      form_(form) {
    setObjectName(QStringLiteral("FM_TableSetting"));
    setWindowTitle(QString::fromUtf8(FM_TableSetting::kCaption));
    setFont(font_with_substitutes("DotumChe", FM_TableSetting::kFontPoints));
    setFixedSize(twips_to_px(*this, FM_TableSetting::kClientWidthTwips, FM_TableSetting::kClientHeightTwips));
    for (int k = 0; k < static_cast<int>(slots_.size()); ++k) build_slot(k);

    connect(&form_, &Form::shown, this, [this] {
        // Each load starts in the middle of the screen; a window already
        // open only comes forward.
        if (!isVisible()) center_on_screen(*this);
        show();
        raise();
        activateWindow();
    });
    connect(&form_, &Form::unloaded, this, &QWidget::hide);
}

TableSettingView::~TableSettingView() = default;

void TableSettingView::build_slot(int k) {
    auto& slot = slots_[static_cast<std::size_t>(k)];
    slot = std::make_unique<Slot>(this, form_.id_model(k));
    const QColor caption_colour(FM_TableSetting::kCaptionRgb[0], FM_TableSetting::kCaptionRgb[1],
                                FM_TableSetting::kCaptionRgb[2]);

    slot->frame.setObjectName(QStringLiteral("Frame1.%1").arg(k));
    slot->frame.setTitle(QString::fromStdString(FM_TableSetting::Frame1_caption(k)));
    slot->frame.setGeometry(twips_rect(*this, FM_TableSetting::Frame1_box(k)));
    // The labels take the frame's text colour; the combo and the box keep
    // the ordinary text colour.
    QPalette palette = slot->frame.palette();
    palette.setColor(QPalette::WindowText, caption_colour);
    slot->frame.setPalette(palette);

    // The same two captions and label boxes serve every slot.
    for (auto [label, caption, box] : {std::tuple{&slot->label1, FM_TableSetting::kLabel1Caption, FM_TableSetting::kLabel1Box},
                                       std::tuple{&slot->label2, FM_TableSetting::kLabel2Caption, FM_TableSetting::kLabel2Box}}) {
        label->setText(QString::fromUtf8(caption));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        label->setGeometry(twips_rect(*this, box));
    }

    slot->combo.setObjectName(QStringLiteral("Combo_ID.%1").arg(k));
    // The drop-down lists up to 16 entries before it scrolls.
    slot->combo.setMaxVisibleItems(16);
    slot->combo.setGeometry(twips_rect(*this, FM_TableSetting::kComboIdBox));

    // std::as_const picks the const Text_Name, so building only reads the model; the edit lambda
    // below uses the non-const one to write.
    const TextBox& name_model = std::as_const(form_).Text_Name(k);
    slot->name.setObjectName(QStringLiteral("Text_Name.%1").arg(k));
    slot->name.setGeometry(twips_rect(*this, FM_TableSetting::kTextNameBox));
    // Model to widget: a change of this slot's name model refreshes only this slot's edit.
    connect(&name_model, &TextBox::changed, this, [this, k] { follow_name(k); });
    // Widget to model: textEdited fires for the user's typing but not for text set in code, so
    // follow_name's writes do not come back here.
    connect(&slot->name, &QLineEdit::textEdited, this,
            [this, k](const QString& text) { form_.Text_Name(k).set_text(bytes_of(text)); });

    // Fills the edit from the model once, before any change arrives.
    follow_name(k);
}

void TableSettingView::follow_name(int k) {
    QLineEdit& name = slots_[static_cast<std::size_t>(k)]->name;
    const QString text = text_of(std::as_const(form_).Text_Name(k).text());
    // Writes only when the texts differ, so when a model change carries the user's own typing
    // back, the edit is left as it is.
    if (name.text() != text) show_console_text(name, text);
}

void TableSettingView::closeEvent(QCloseEvent* event) {
    // The close box is the only way out: the form's close applies and saves.
    form_.Unload();
    event->accept();
}

}  // namespace corvane
