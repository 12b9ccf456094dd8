/*
 * Starts the simulator, then links the folder's COM1 to its device.
 */
#include "support/simulated_line.h"

namespace corvane {

SimulatedLine::SimulatedLine(std::vector<int> ids, const std::string& mode) : simulator_(std::move(ids), mode) {
    folder_.link_port(1, simulator_.device());
}

}  // namespace corvane
