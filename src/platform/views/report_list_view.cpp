/*
 * Shows a ListView model as flat rows in a QTreeWidget and keeps the two in step. Model signals
 * reach follow_cell, follow_selection and scroll_to, and the widget's own selection changes go
 * back to the model through selection_by_user. A reset only marks the list stale and queues one
 * rebuild, and each follower rebuilds first when the list is stale, so none of them acts on rows
 * that no longer match the model. Model rows count from 1 and tree rows from 0; model row 0 means
 * no row.
 */
#include "platform/views/report_list_view.h"

#include "platform/controls/list_view.h"
#include "platform/views/twips.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>

namespace corvane {

ReportListView::ReportListView(ListView& model, QWidget* parent) : QTreeWidget(parent), model_(model) {
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);

    connect(&model_, &ListView::reset, this, &ReportListView::mark_stale);
    connect(&model_, &ListView::cell_changed, this, &ReportListView::follow_cell);
    connect(&model_, &ListView::selection_changed, this, &ReportListView::follow_selection);
    connect(&model_, &ListView::visible_requested, this, &ReportListView::scroll_to);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &ReportListView::selection_by_user);
    // Built at once rather than queued, so the widget has its rows from the start.
    stale_ = true;
    rebuild_if_stale();
}

void ReportListView::mark_stale() {
    if (stale_) return;
    stale_ = true;
    // Only the first reset queues a rebuild; later ones find stale_ already set.
    QMetaObject::invokeMethod(this, &ReportListView::rebuild_if_stale, Qt::QueuedConnection);
}

void ReportListView::rebuild_if_stale() {
    if (!stale_) return;
    stale_ = false;
    // clear() and adding items change the selection; following_ keeps those changes from reaching
    // the model as the user's.
    following_ = true;
    clear();
    const auto& columns = model_.columns();
    setColumnCount(static_cast<int>(columns.size()));
    QStringList headers;
    for (const auto& column : columns) headers << QString::fromStdString(column.header);
    setHeaderLabels(headers);
    // A header whose caption the substitute font makes wider than its
    // column gets the room the caption needs.
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        setColumnWidth(i, std::max(twips_to_px(columns[static_cast<std::size_t>(i)].width_twips, logicalDpiX()),
                                   header()->sectionSizeHint(i)));

    QList<QTreeWidgetItem*> items;
    for (int row = 1; row <= model_.row_count(); ++row) {
        auto* item = new QTreeWidgetItem;  // owned by the tree once added
        for (int column = 0; column < columnCount(); ++column)
            item->setText(column, QString::fromStdString(model_.cell(row, column)));
        items << item;
    }
    addTopLevelItems(items);
    following_ = false;
    // The model's selection is put back once the rows exist.
    follow_selection();
}

void ReportListView::follow_cell(int row, int column) {
    // A stale list picks up the changed cell with all the others in the rebuild.
    if (stale_) return rebuild_if_stale();
    if (QTreeWidgetItem* item = topLevelItem(row - 1)) item->setText(column, QString::fromStdString(model_.cell(row, column)));
}

void ReportListView::follow_selection() {
    if (stale_) return rebuild_if_stale();
    following_ = true;
    // Model row 0 gives index -1 and no item, so the selection is cleared.
    QTreeWidgetItem* item = topLevelItem(model_.selected_row() - 1);
    if (item) setCurrentItem(item);
    else clearSelection();
    following_ = false;
}

void ReportListView::scroll_to(int row) {
    rebuild_if_stale();
    if (QTreeWidgetItem* item = topLevelItem(row - 1)) scrollToItem(item);
}

void ReportListView::selection_by_user() {
    if (following_) return;
    const auto selected = selectedItems();
    // No selection is row 0 to the model; otherwise the selected item's 0-based index plus 1.
    const int row = selected.isEmpty() ? 0 : indexOfTopLevelItem(selected.front()) + 1;
    if (row != model_.selected_row()) {
        // Set while the model is told, so selection changes made in the meantime are not sent back
        // as the user's.
        following_ = true;
        model_.select_row(row);
        following_ = false;
    }
}

void ReportListView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    // The base handler runs first; only the left button is reported.
    if (event->button() == Qt::LeftButton) emit clicked_anywhere();
}

}  // namespace corvane
