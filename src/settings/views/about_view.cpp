#include "settings/views/about_view.h"

#include "panel/views/picture_lists.h"
#include "panel/views/tile_painting.h"
#include "platform/views/twips.h"
#include "settings/about.h"

#include <QCloseEvent>
#include <QPainter>

namespace corvane {

AboutView::AboutView(About& form)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      form_(form),
      text1_(this) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QString::fromUtf8(About::kCaption));
    setWindowIcon(about_icon());
    setFont(font_with_substitutes("DotumChe", About::kFontPoints));

    text1_.setObjectName(QStringLiteral("Text1"));
    text1_.setReadOnly(true);
    text1_.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text1_.setLineWrapMode(QPlainTextEdit::NoWrap);
    text1_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(&form_, &About::changed, this, &AboutView::follow_form);
    connect(&form_.Text1, &TextBox::changed, this, &AboutView::follow_text);
    connect(&form_, &Form::shown, this, [this] {
        show();
        raise();
        activateWindow();
    });
    connect(&form_, &Form::unloaded, this, &QWidget::hide);
    follow_text();
}

QRect AboutView::scale_rect(int left, int top, int width, int height) const {
    const int x = user_units_to_px(left, About::kScaleWidth, this->width());
    const int y = user_units_to_px(top, About::kScaleHeight, this->height());
    return {QPoint(x, y), QPoint(user_units_to_px(left + width, About::kScaleWidth, this->width()) - 1,
                                 user_units_to_px(top + height, About::kScaleHeight, this->height()) - 1)};
}

QRect AboutView::logo_rect() const {
    const auto& logo = form_.logo();
    return logo ? scale_rect(logo->left, logo->top, logo->width, logo->height) : QRect();
}

void AboutView::follow_form() {
    // Only a hidden window takes new flags without flickering.
    if (!isVisible() && bool(windowFlags() & Qt::WindowStaysOnTopHint) != form_.topmost())
        setWindowFlag(Qt::WindowStaysOnTopHint, form_.topmost());
    // The form gives the outer size; what a window manager adds around the
    // client area is known once the window has been shown.
    const QSize frame = frameGeometry().size() - size();
    fitted_frame_ = frame;
    const QSize outer = twips_to_px(*this, form_.Width(), form_.Height());
    setFixedSize((outer - frame).expandedTo(QSize(1, 1)));
    move(twips_to_px(form_.Left(), logicalDpiX()), twips_to_px(form_.Top(), logicalDpiY()));
    place_text1();
    update();
}

void AboutView::follow_text() {
    // The box holds CR LF line ends; a text edit breaks lines at LF alone.
    QString text = QString::fromUtf8(form_.Text1.text());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text1_.toPlainText() != text) text1_.setPlainText(text);
}

void AboutView::place_text1() {
    const About::ScaleBox& box = form_.Text1_box();
    text1_.setGeometry(scale_rect(box.left, box.top, box.width, box.height));
}

void AboutView::paintEvent(QPaintEvent*) {
    const QRect target = logo_rect();
    if (target.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretched to the box, whatever that does to its proportions.
    painter.drawImage(target, about_logo());
}

void AboutView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place_text1();
}

void AboutView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (form_.loaded()) follow_form();
}

void AboutView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A window manager adds its frame after the window is shown, and the
    // frame counts in the outer size: fit again once it is known.
    if (form_.loaded() && frameGeometry().size() - size() != fitted_frame_) follow_form();
}

void AboutView::closeEvent(QCloseEvent* event) {
    form_.Unload();
    event->accept();
}

}  // namespace corvane
