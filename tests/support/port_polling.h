#pragma once

#include "platform/comm_port.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvane {

// Calls port.Input() until at least `count` bytes have come or `limit` has
// passed, and returns all of them. Errors from Input() pass through.
std::vector<std::uint8_t> collect_input(CommPort& port, std::size_t count,
                                        std::chrono::milliseconds limit = std::chrono::seconds(5));

// Calls port.Input() for `span` and returns whatever came: for showing that
// nothing arrives, after a point where an answer would already be there.
std::vector<std::uint8_t> input_during(CommPort& port, std::chrono::milliseconds span);

}  // namespace corvane
