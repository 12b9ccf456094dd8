#pragma once

#include <QObject>

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Drop-down list model: fixed items the user chooses from and cannot type
// into. ListIndex is the chosen item's position from 0, -1 when none is
// chosen. Choosing from code runs no handler. A view hands the user's pick
// in through pick, which marks the list as changed by the user when it
// chose another item; a position set from code takes the mark away, as does
// forget_user_change once the pick has been sent.
class DropDownList : public QObject {
    Q_OBJECT
public:
    explicit DropDownList(std::vector<std::string> items = {}) : items_(std::move(items)) {}

    const std::vector<std::string>& items() const { return items_; }
    int ListIndex() const { return index_; }
    // Any position may be set; one the list has no item for shows no item.
    void set_ListIndex(int index) {
        user_changed_ = false;
        put(index);
    }
    void pick(int index) {
        if (index_ == index) return;
        user_changed_ = true;
        put(index);
    }
    bool user_changed() const { return user_changed_; }
    void forget_user_change() { user_changed_ = false; }
    // A position and mark saved earlier, put back as they were.
    void put_back(int index, bool user_changed) {
        put(index);
        user_changed_ = user_changed;
    }
    // The chosen item's text; empty when no item (or a position without an item) is chosen.
    std::string text() const {
        return index_ >= 0 && index_ < static_cast<int>(items_.size()) ? items_[static_cast<std::size_t>(index_)]
                                                                        : std::string();
    }
    // Chooses the item whose text is exactly `text`; false (and nothing
    // changes) when no item has it.
    bool choose(std::string_view text) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i] == text) {
                set_ListIndex(static_cast<int>(i));
                return true;
            }
        }
        return false;
    }

signals:
    void changed();

private:
    void put(int index) {
        if (index_ == index) return;
        index_ = index;
        emit changed();
    }

    std::vector<std::string> items_;
    int index_ = -1;
    bool user_changed_ = false;
};

}  // namespace corvane
