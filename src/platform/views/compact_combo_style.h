#pragma once

#include <QProxyStyle>

namespace corvane {

// Drop-down lists whose arrow button is as narrow as the scroll-bar arrows
// of the desktop the forms were drawn for. The common Qt styles give the
// arrow a wide button and pad the text, so an item that fills a list laid
// out in twips would be clipped; here the text gets the width it had.
class CompactComboStyle : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int kArrowWidth = 13;

    // Over the application's style.
    CompactComboStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
};

}  // namespace corvane
