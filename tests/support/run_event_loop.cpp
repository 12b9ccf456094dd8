/*
 * Runs a local Qt event loop until a condition holds or a time limit passes, checking the
 * condition from a one-millisecond timer.
 */
#include "support/run_event_loop.h"

#include <QEventLoop>
#include <QTimer>

namespace corvane {

bool run_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    if (done()) return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    check.start(1);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    // done() is asked again here, so a condition that turns true just as the limit fires still
    // counts.
    return done();
}

}  // namespace corvane
