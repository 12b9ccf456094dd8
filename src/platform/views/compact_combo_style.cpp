/*
 * Narrows the arrow button of non-editable combo boxes. subControlRect computes the arrow and
 * text-field rectangles from the box itself; every other control, editable box or sub-control gets
 * the proxied style's own rectangle.
 */
#include "platform/views/compact_combo_style.h"

#include <QApplication>
#include <QStyleOptionComboBox>

namespace corvane {

// Proxies a new instance of the application's current style, looked up by its name.
CompactComboStyle::CompactComboStyle() : QProxyStyle(QApplication::style()->name()) {}

QRect CompactComboStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                        const QWidget* widget) const {
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || !combo || combo->editable)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    constexpr int kFrame = 2;
    const QRect& box = option->rect;
    switch (sub) {
    // The arrow takes the rightmost kArrowWidth pixels; visualRect mirrors it to the left edge in
    // right-to-left layouts.
    case SC_ComboBoxArrow:
        return visualRect(option->direction, box,
                          QRect(box.right() - kArrowWidth + 1, box.top(), kArrowWidth, box.height()));
    // For a 100 x 20 box at x 0, the field is x 3, y 2, width 100 - 13 - 4 - 1 = 82 and height 16,
    // so it ends at x 84, before the arrow at x 87.
    case SC_ComboBoxEditField:
        return visualRect(option->direction, box,
                          QRect(box.left() + kFrame + 1, box.top() + kFrame,
                                box.width() - kArrowWidth - 2 * kFrame - 1, box.height() - 2 * kFrame));
    default:
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

}  // namespace corvane
