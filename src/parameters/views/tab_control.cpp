#include "parameters/views/tab_control.h"

#include <memory>

namespace corvane {

TabControl::TabControl(QWidget* parent) : QTabWidget(parent) {
    auto bar = std::make_unique<EvenTabBar>();
    bar_ = bar.get();
    bar_->setElideMode(Qt::ElideNone);
    bar_->setUsesScrollButtons(false);
    setTabBar(bar.release());  // the tab widget owns its bar
}

void TabControl::place(const QRect& geometry) {
    bar_->row_width = geometry.width();
    setGeometry(geometry);
    // Tabs laid out for the old width are laid out again.
    bar_->setIconSize(bar_->iconSize());
}

QSize TabControl::EvenTabBar::tabSizeHint(int index) const {
    QSize size = QTabBar::tabSizeHint(index);
    if (row_width > 0 && count() > 0) {
        // The last tab takes the pixels the division leaves over.
        const int share = row_width / count();
        size.setWidth(index == count() - 1 ? row_width - share * (count() - 1) : share);
    }
    return size;
}

}  // namespace corvane
