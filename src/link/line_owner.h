#pragma once

#include "link/modbus_frame.h"

#include <optional>
#include <string>

namespace corvane {

class FormTimer;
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

// Owning the line includes its time. Every request that goes out keeps the
// line until its reply wait is over (the wait its own engine gives it at the
// line's baud rate); an engine that takes the line over, a job or polling
// coming back, must not send into that wait, or a late reply would pass
// for the answer to its own first request.
void note_request_sent(Program& program, const RequestFrame& request);

// Hands the line to the engine of `timer`: the timer starts again, and its
// first tick, which sends, comes one interval from now but not before the
// request last sent on the line has had its full wait.
void take_line(Program& program, FormTimer& timer);

}  // namespace corvane
