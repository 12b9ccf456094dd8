#pragma once

namespace corvane {

class Program;

// One tick of the Auto Scan (the serial settings window's Timer1). In mode
// "Continuous" a tick either switches the baud rate and sends a probe, or
// takes the last probe's reply into the scan list and sends the next; in
// mode "Rewrite" each tick is one of the three steps of a baud rate.
void run_scan_tick(Program& program);

// The scan's end: its timer off, "Start" enabled, "Stop" disabled, and the
// line handed back to the polling.
void end_scan(Program& program);

}  // namespace corvane
