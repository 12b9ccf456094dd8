#pragma once

namespace corvane {

class Program;

// One tick of the Auto Scan (the serial settings window's Timer1). In mode
// "Continuous" a tick either switches the baud rate and sends a probe, or
// takes the last probe's reply into the scan list and sends the next; in
// mode "Rewrite" each tick is one of the three steps of a baud rate.
void run_scan_tick(Program& program);

enum class ScanEnd { Found, NothingFound };

// The scan's timer off, and the line at the rate the scan leaves it at: a
// find's rate, saved as the line's; after any other end (the last step,
// "Stop", the window closed, the line lost) the rate the line ran at before
// the scan, with nothing saved, so that the controllers that answered there
// go on answering. Only the timer goes off when no scan runs.
void halt_scan(Program& program, ScanEnd how);

// The scan's end: halt_scan, "Start" enabled, "Stop" disabled, and the line
// handed back to the polling.
void end_scan(Program& program, ScanEnd how = ScanEnd::NothingFound);

}  // namespace corvane
