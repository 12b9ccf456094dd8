#pragma once

namespace corvane {

class Program;

// One tick of the write engine (the main window's Timer_Write): a send tick
// sends one parameter write; a reply tick judges its answer and, during a
// write-all, sends the next write. When the job is done it hands the line
// back to the read engine with a follow-up read.
void run_write_tick(Program& program);

// Sets Timer_Write's interval from the exact baud text, as Set_Read_Interval
// does for Timer_Read.
void Set_Write_Interval(Program& program, int at2400, int at4800, int at9600, int at19200);

}  // namespace corvane
