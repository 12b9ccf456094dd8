#pragma once

namespace corvane {

class Program;

// The main window's close ends the program, so the other windows close
// first, each through its own unload: the parameter window and the serial
// settings window end a running write-all or scan at a tick boundary, and
// Panel Settings keeps what it shows, as far as it fits, without asking
// anyone (its close repaints the tiles, so it must run while the main
// window is still there). Windows that are not loaded are left alone.
void unload_secondary_windows(Program& program);

}  // namespace corvane
