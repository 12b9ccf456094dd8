/*
 * Builds the parameter window's frames, captions and value fields from the catalogue's groups, and
 * keeps each field and its model in step. A text box copies the model's text whenever the model
 * signals a change, and passes the user's edits back through type_text. A list mirrors the model's
 * index and passes on only the user's picks. Every widget is owned here, with the frames kept
 * first so they outlive the fields parented to them. An event filter on each field turns key
 * presses into signals that carry the register number.
 */
#include "parameters/views/parameter_fields.h"

#include "parameters/fm_parameter.h"
#include "parameters/views/parameter_metrics.h"
#include "platform/views/console_text.h"
#include "platform/views/windows_key_code.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace corvane {
namespace {

// The caption colour is used for captions and ordinary values; the alert colour is used only for
// monitor fields marked red.
const QColor kCaptionColour(33, 132, 169);
const QColor kAlertColour(192, 0, 0);

QString qt_text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Offsets a twips rectangle by origin_twips and converts it to pixels at the widget's own logical
// DPI.
QRect place(const TwipsRect& rect, QPoint origin_twips, const QWidget& on) {
    return twips_rect_px(rect, origin_twips, on.logicalDpiX(), on.logicalDpiY());
}

// Captions and values in the caption colour, fields on the button face.
void paint_as_field(QWidget& field, const QColor& text) {
    QPalette palette = field.palette();
    const QColor face = palette.color(QPalette::Button);
    // Sets every role a line edit, a combo box or a group box may draw its text with.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) palette.setColor(role, text);
    // Base takes the button face, so a field's background matches the buttons.
    palette.setColor(QPalette::Base, face);
    field.setPalette(palette);
}

void paint_as_caption(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, kCaptionColour);
    widget.setPalette(palette);
}

}  // namespace

ParameterFields::ParameterFields(FM_Parameter& form, QWidget& window, QPoint tab_origin_twips) : form_(form) {
    // Groups in the left column are placed against the window itself; all other groups are offset
    // by the tab control's corner.
    for (const ParameterGroup& group : parameter_groups())
        add_group(group, window, group.tab == kLeftColumn ? QPoint() : tab_origin_twips);
}

ParameterFields::~ParameterFields() = default;

void ParameterFields::add_group(const ParameterGroup& group, QWidget& window, QPoint origin_twips) {
    auto box = std::make_unique<QGroupBox>(qt_text(group.caption), &window);
    box->setObjectName(QStringLiteral("Frame1(%1)").arg(group.frame_index));
    box->setGeometry(place(group.frame, origin_twips, window));
    paint_as_caption(*box);
    for (const GroupRow& row : group.rows) {
        add_label(row, *box);
        const ParameterEntry* entry = find_parameter(row.reg);
        if (entry && entry->is_list()) add_list_field(row, *box);
        else add_text_field(row, *box);
    }
    // The frame keeps a pointer to its catalogue group, which show_tab reads to decide whether the
    // frame is visible.
    frames_.push_back({&group, std::move(box)});
}

void ParameterFields::add_label(const GroupRow& row, QGroupBox& frame) {
    auto label = std::make_unique<QLabel>(qt_text(form_.Label_Para(row.reg)), &frame);
    label->setObjectName(QStringLiteral("Label_Para(%1)").arg(row.reg));
    label->setGeometry(place(row.label, {}, frame));
    // A label above its field (the input type's) stands centred over it;
    // a label beside its field is right-aligned against it.
    const bool above = row.value.top >= row.label.top + row.label.height;
    // For example, a label at top 100 with height 200 above a field at top 300 counts as above, so
    // the label is centred.
    label->setAlignment((above ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
    paint_as_caption(*label);
    labels_.push_back(std::move(label));
}

void ParameterFields::add_text_field(const GroupRow& row, QGroupBox& frame) {
    TextBox& model = form_.Text_Para(row.reg);
    auto edit = std::make_unique<QLineEdit>(&frame);
    QLineEdit* field = edit.get();
    field->setObjectName(QStringLiteral("Text_Para(%1)").arg(row.reg));
    field->setGeometry(place(row.value, {}, frame));
    const MonitorEntry* monitor = find_monitor(row.reg);
    // The monitor boxes show what the polls read; nobody types into them.
    field->setReadOnly(monitor != nullptr);
    // A monitor marked red draws in the alert colour; every other field, read-only or not, draws
    // in the caption colour.
    paint_as_field(*field, monitor && monitor->red ? kAlertColour : kCaptionColour);

    // field is the context of the connection below, so the connection is dropped when the field is
    // destroyed.
    const auto follow = [field, &model] {
        const QString text = QString::fromStdString(model.text());
        // A field the user is typing in keeps its cursor: its text is the model's already.
        if (field->text() != text) show_console_text(*field, text);
    };
    connect(&model, &TextBox::changed, field, follow);
    // Qt emits textEdited only for the user's edits, not for changes made in code, so follow's
    // updates do not come back through type_text.
    connect(field, &QLineEdit::textEdited, &model,
            [&model](const QString& text) { model.type_text(text.toStdString()); });
    // Run once, so the field starts out with the model's current text.
    follow();

    field->installEventFilter(this);
    // The route records the register and the field's kind, so eventFilter can tell which signal to
    // emit.
    routes_[field] = {row.reg, false};
    texts_[row.reg] = std::move(edit);
}

void ParameterFields::add_list_field(const GroupRow& row, QGroupBox& frame) {
    DropDownList& model = form_.Combo_Para(row.reg);
    auto combo = std::make_unique<QComboBox>(&frame);
    QComboBox* field = combo.get();
    field->setObjectName(QStringLiteral("Combo_Para(%1)").arg(row.reg));
    field->setGeometry(place(row.value, {}, frame));
    field->setEditable(false);
    // list_style_ is a member, so it lives as long as every list drawn with it.
    field->setStyle(&list_style_);
    for (const std::string& item : model.items()) field->addItem(QString::fromStdString(item));
    paint_as_field(*field, kCaptionColour);

    const auto follow = [field, &model] {
        // A position the list has no item for (none chosen, or a code past
        // the items) shows no item.
        const int index = model.ListIndex();
        // For example, index 7 in a five-item list becomes -1, which shows no item.
        field->setCurrentIndex(index >= 0 && index < field->count() ? index : -1);
    };
    connect(&model, &DropDownList::changed, field, follow);
    // Only a user's choice: setting the index from the model emits nothing here.
    connect(field, &QComboBox::activated, &model, [&model](int index) { model.pick(index); });
    follow();

    field->installEventFilter(this);
    routes_[field] = {row.reg, true};
    lists_[row.reg] = std::move(combo);
}

void ParameterFields::show_tab(int tab) {
    // The left column's frames stay visible on every tab.
    for (const Frame& frame : frames_) frame.box->setVisible(frame.group->tab == kLeftColumn || frame.group->tab == tab);
}

QLineEdit* ParameterFields::text_field(int reg) const {
    const auto found = texts_.find(reg);
    // Returns nullptr when the register has no text field, which includes every list register.
    return found == texts_.end() ? nullptr : found->second.get();
}

QComboBox* ParameterFields::list_field(int reg) const {
    const auto found = lists_.find(reg);
    return found == lists_.end() ? nullptr : found->second.get();
}

bool ParameterFields::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto route = routes_.find(watched);
        if (route != routes_.end()) {
            const auto* press = static_cast<QKeyEvent*>(event);
            const WindowsKey key = windows_key(press->key(), press->modifiers());
            // A key that windows_key maps to code 0 is not signalled.
            if (key.key_code != 0) {
                if (route->second.list) emit list_key_down(route->second.reg, key.key_code, key.shift);
                else emit text_key_down(route->second.reg, key.key_code, key.shift);
            }
        }
    }
    // The field goes on to handle the key as it always does.
    return QObject::eventFilter(watched, event);
}

}  // namespace corvane
