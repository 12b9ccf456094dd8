/*
 * Holds a bar's range and value and emits changed only when a setter actually alters one, so a
 * view redraws just on real changes.
 */
#pragma once

#include <QObject>

namespace corvane {

// Progress bar model: a range and a value inside it.
class ProgressBar : public QObject {
    Q_OBJECT
public:
    ProgressBar(int min, int max) : min_(min), max_(max) {}

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const { return value_; }
    void set_range(int min, int max) {
        if (min_ == min && max_ == max) return;
        min_ = min;
        max_ = max;
        emit changed();
    }
    // Nothing here keeps the value between Min and Max, and the range may be set with Min above
    // Max.
    void set_Value(int value) {
        if (value_ == value) return;
        value_ = value;
        emit changed();
    }

signals:
    void changed();

private:
    int min_;
    int max_;
    int value_ = 0;
};

}  // namespace corvane
