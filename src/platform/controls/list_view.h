#pragma once

#include <QObject>

#include <cstddef>
#include <string>
#include <vector>

namespace corvane {

// Report-style list model: column headers with their widths (twips), rows
// of cells (cell 0 is the row's own text, the others its sub-items), one
// selected row. Rows and columns are counted from 1 in the procedures'
// terms; the accessors here take those numbers.
class ListView : public QObject {
    Q_OBJECT
public:
    struct Column {
        std::string header;
        int width_twips = 0;
    };

    const std::vector<Column>& columns() const { return columns_; }
    void clear_columns() {
        columns_.clear();
        emit reset();
    }
    void add_column(std::string header, int width_twips) {
        columns_.push_back({std::move(header), width_twips});
        emit reset();
    }

    int row_count() const { return static_cast<int>(rows_.size()); }
    void clear_rows() {
        rows_.clear();
        selected_ = 0;
        emit reset();
    }
    // Inserts a row at position `row` (1-based, at most row_count() + 1)
    // whose text is `text`.
    void add_row(int row, std::string text) {
        const auto at = rows_.begin() + static_cast<std::ptrdiff_t>(row - 1);
        rows_.insert(at, std::vector<std::string>{std::move(text)});
        emit reset();
    }
    // Cell `column` (0 = the row's text) of row `row`; empty when never set.
    const std::string& cell(int row, int column) const {
        static const std::string empty;
        const auto& cells = rows_.at(static_cast<std::size_t>(row - 1));
        return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : empty;
    }
    void set_cell(int row, int column, std::string text) {
        auto& cells = rows_.at(static_cast<std::size_t>(row - 1));
        if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column) + 1);
        cells[static_cast<std::size_t>(column)] = std::move(text);
        emit cell_changed(row, column);
    }

    // The selected row, 0 when none.
    int selected_row() const { return selected_; }
    void select_row(int row) {
        selected_ = row;
        emit selection_changed();
    }
    // Scrolls so that `row` is in view.
    void ensure_visible(int row) { emit visible_requested(row); }

signals:
    // Columns or rows were added or removed.
    void reset();
    void cell_changed(int row, int column);
    void selection_changed();
    void visible_requested(int row);

private:
    std::vector<Column> columns_;
    std::vector<std::vector<std::string>> rows_;
    int selected_ = 0;
};

}  // namespace corvane
