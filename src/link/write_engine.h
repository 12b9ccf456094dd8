#pragma once

namespace corvane {

class Program;

// One tick of the write engine (the main window's Timer_Write): a send tick
// sends one parameter write; a reply tick judges its answer and, during a
// write-all, sends the next write. When the job is done it hands the line
// back to the read engine with a follow-up read. Nothing leaves the tick:
// a failure ends the job, says so in the parameter window and gives the
// line back to polling.
void run_write_tick(Program& program);

// Sets Timer_Write's interval from the exact baud text, as Set_Read_Interval
// does for Timer_Read.
void Set_Write_Interval(Program& program, int at2400, int at4800, int at9600, int at19200);

// Ends a running write or write-all between two ticks (the parameter window
// closes): the request last sent still gets a full reply wait before the
// read engine polls again, and no further request is built. Nothing happens
// when no job runs.
void stop_write_job(Program& program);

}  // namespace corvane
