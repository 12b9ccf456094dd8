#pragma once

#include <QTreeWidget>

namespace corvane {

class ListView;

// A ListView model on screen: column headers at their widths, rows of
// cells, the selected row kept in step both ways. A click anywhere in the
// list is reported by clicked(), after the selection it made has reached
// the model.
class ReportListView : public QTreeWidget {
    Q_OBJECT
public:
    ReportListView(ListView& model, QWidget* parent);

signals:
    void clicked_anywhere();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Building the list anew at every added row would cost a rebuild per
    // row; it is done once, after the procedure that changed the rows.
    void mark_stale();
    void rebuild_if_stale();
    void follow_cell(int row, int column);
    void follow_selection();
    void scroll_to(int row);
    void selection_by_user();

    ListView& model_;
    bool stale_ = false;
    bool following_ = false;
};

}  // namespace corvane
