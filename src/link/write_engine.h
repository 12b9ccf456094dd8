#pragma once

#include "link/reply_wait.h"

#include <cstdint>

namespace corvane {

class Program;

// The two jobs of the write engine, started from the parameter window of
// `slot`, which has checked that the line is free for them and that the slot
// has a controller. Each takes that controller's bus ID with it, and a
// single write its register and raw value: whatever the windows change
// meanwhile (Para_Index, Para_Value, Sel_Slot, Slot_ID), the job writes and
// reads back what it started with. Para_Index, Para_Value, Write_All and
// Write_Request still tell what the engine is doing. Polling stops; the
// first request goes out one write interval from now, and not before the
// request last sent on the line has had its reply wait.
//
// A single write replaces one that has not been answered yet; `index` may
// be a monitor box's register, which its send tick refuses.
void start_single_write(Program& program, int slot, int index, std::int32_t value);
// The download of the parameter window's fields, each encoded right before
// it goes out, in the fixed write-all order.
void start_write_all(Program& program, int slot);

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
