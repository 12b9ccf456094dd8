#pragma once

#include "link/reply_wait.h"

namespace corvane {

class Program;

// One tick of the read engine (the main window's Timer_Read): take the reply
// to the request the previous tick sent, hand a good one on, then send the
// next request and set the reply wait. Everything it meets is reported in the
// status bars; nothing leaves the tick.
void run_read_tick(Program& program);

// Sets Timer_Read's interval to `waits` at the exact baud text ("2400",
// "4800", "9600", "19200"); any other text leaves the interval as it is.
void Set_Read_Interval(Program& program, const ReplyWaits& waits);

}  // namespace corvane
