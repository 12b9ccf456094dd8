#pragma once

#include "link/reply_wait.h"
#include "link/shared_state.h"

#include <cstdint>

namespace corvane {

class Program;

// The two jobs of the write engine, started from the parameter window of
// `slot`, which has checked that the line is free for them, that the slot
// has a controller and that every value fits a register. Each takes that
// controller's bus ID and its values with it: whatever the windows change
// meanwhile (Para_Index, Para_Value, Sel_Slot, Slot_ID, the fields), the job
// writes and reads back what it started with. Para_Index, Para_Value,
// Write_All and Write_Request still tell what the engine is doing. Polling
// stops; the first request goes out one write interval from now, and not
// before the request last sent on the line has had its reply wait.
//
// A single write of register `index` (a monitor box's register too, which
// its send tick refuses).
void start_single_write(Program& program, int slot, int index, std::int32_t value);
// The download of a parameter file: `values` by register, sent in the fixed
// write-all order. The writes a controller did not take are counted, and
// once the block read after the download is in, the parameter window says
// which; a download cut short by the port says how far it came.
void start_write_all(Program& program, int slot, const RegisterValues& values);
// Whether a write-all sends register `reg` (OUTL, BAUD and ID it never does).
bool sent_by_write_all(int reg);

// One tick of the write engine (the main window's Timer_Write): a send tick
// sends one parameter write; a reply tick judges its answer and, during a
// write-all, sends the next write. When the job is done it hands the line
// back to the read engine with a follow-up read. Nothing leaves the tick:
// a failure ends the job, says so in the parameter window and gives the
// line back to polling.
void run_write_tick(Program& program);

// Sets Timer_Write's interval from the exact baud text, as Set_Read_Interval
// does for Timer_Read.
void Set_Write_Interval(Program& program, const ReplyWaits& waits);

// Ends a running write or write-all between two ticks (the parameter window
// closes): the request last sent still gets a full reply wait before the
// read engine polls again, and no further request is built. A write-all
// that stops before its end says in the main window how far it came: the
// controller holds a partial set. Nothing happens when no job runs.
void stop_write_job(Program& program);

}  // namespace corvane
