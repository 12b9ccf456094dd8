#pragma once

#include "platform/vb_error.h"

#include <functional>
#include <utility>

namespace corvane {

// A trapping procedure reads as its list of steps: each step runs under the
// trap; a failing step is reported and the procedure goes on with the next.
class StepTrap {
public:
    explicit StepTrap(std::function<void(const VbError&)> report) : report_(std::move(report)) {}

    template <class Step>
    void operator()(Step&& step) const {
        try {
            std::forward<Step>(step)();
        } catch (const VbError& error) {
            report_(error);
        }
    }

private:
    std::function<void(const VbError&)> report_;
};

}  // namespace corvane
