#pragma once

#include <vector>

namespace corvane {

// The order a write-all sends a parameter file in, spelt out as a reader of
// the engine's rule table would list it: the unit, range and decimal point
// first, RUN last, never OUTL (14), BAUD (53) or ID (54).
inline std::vector<int> write_all_order() {
    std::vector<int> order{40, 44, 45, 46, 47, 41, 42, 43};
    for (int reg = 0; reg <= 13; ++reg) order.push_back(reg);
    for (int reg = 16; reg <= 39; ++reg) order.push_back(reg);
    for (int reg = 48; reg <= 52; ++reg) order.push_back(reg);
    for (int reg = 55; reg <= 108; ++reg) order.push_back(reg);
    order.push_back(15);
    return order;
}

}  // namespace corvane
