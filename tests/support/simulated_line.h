#pragma once

#include "support/controller_simulator.h"
#include "support/temp_program_folder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace corvane {

// A program folder whose ports/COM1 leads to a corvane_sim line serving
// `ids` in `mode`: a SerialCommPort on that folder, port 1, talks to the
// simulated controllers. The simulator is stopped and the folder removed
// when the object goes.
class SimulatedLine {
public:
    explicit SimulatedLine(std::vector<int> ids = {1}, const std::string& mode = "normal");

    const TempProgramFolder& program_folder() const { return folder_; }
    ProgramFolder folder() const { return folder_.folder(); }
    ControllerSimulator& controllers() { return simulator_; }
    const std::filesystem::path& device() const { return simulator_.device(); }

    // ports/COM<number> leads to this line too.
    void link_port(int number) const { folder_.link_port(number, device()); }
    // ports/COM<number> leads nowhere.
    void make_port_dangling(int number = 1) const { folder_.link_port_dangling(number); }

    void set_mode(const std::string& mode) { simulator_.set_mode(mode); }
    void set_mode(int id, const std::string& mode) { simulator_.set_mode(id, mode); }
    void go_away() { simulator_.go_away(); }
    std::vector<std::vector<std::uint8_t>> requests() { return simulator_.requests(); }

private:
    TempProgramFolder folder_;            // outlives the simulator: destroyed last
    ControllerSimulator simulator_;
};

}  // namespace corvane
