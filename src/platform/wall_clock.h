#pragma once

#include <QDateTime>

namespace corvane {

// Date and time of day, read once where a date and a time must agree.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};

}  // namespace corvane
