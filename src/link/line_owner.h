#pragma once

#include <optional>
#include <string>

namespace corvane {

class Program;

// The jobs that take the serial line from the read engine's polling. The
// line has one owner at a time: the job that holds it is read off the timers
// (Timer_Write with Write_All, the Auto Scan's Timer1), so there is no
// second record of it to fall out of step.
enum class LineJob {
    ReadParameters,  // "Read All Parameters", opening or re-targeting the parameter window
    Write,           // Enter in a parameter field
    WriteAll,        // sending an opened parameter file
    Scan,            // the Auto Scan
    LineSettings,    // applying new line settings: the port is opened anew and polling resumes
};

// The job holding the line now, if any (polling does not count).
std::optional<LineJob> line_holder(const Program& program);

// Whether `job` may start now: nullopt if so, else the text that tells the
// user why not (for the window that asked to show).
std::optional<std::string> line_refusal(const Program& program, LineJob job);

}  // namespace corvane
