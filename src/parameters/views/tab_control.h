#pragma once

#include <QTabBar>
#include <QTabWidget>

namespace corvane {

// A tab control of a fixed size whose tabs share its width evenly in one
// row, as the parameter window's tab strip does.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);

    // Places the control; its tabs share the new width.
    void place(const QRect& geometry);

private:
    class EvenTabBar : public QTabBar {
    public:
        int row_width = 0;

    protected:
        QSize tabSizeHint(int index) const override;
    };

    EvenTabBar* bar_;
};

}  // namespace corvane
