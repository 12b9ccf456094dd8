#pragma once

#include <QCoreApplication>

#include <memory>

namespace corvane {

// QSerialPort registers socket notifiers when it opens; with no
// QCoreApplication, Qt warns about every one. Tests that open real ports hold
// one of these for their duration (no event loop is run). Does nothing when
// an application object exists already.
class CoreApplication {
public:
    CoreApplication() {
        if (!QCoreApplication::instance()) app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }

private:
    int argc_ = 1;
    char name_[16] = "corvane_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

}  // namespace corvane
