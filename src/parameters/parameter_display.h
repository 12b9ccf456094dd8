#pragma once

namespace corvane {

class Program;

// Shows a good one-parameter reply in Rx_Data, the read-back of register
// `reg`, in that register's field of the parameter window, by its display
// for a single read.
void Show_One_Para(Program& program, int reg);
// Shows a good parameter-block reply in Rx_Data (registers 0..108): first
// stores the reply's decimal point in Dp_Code(Sel_Slot) (47 when DP holds
// no decimal-point code) as that of the slot's controller, then shows
// every register by its display for a block read, the scaled ones with
// that decimal point.
//
// Neither traps: a reply too short for a register, or no selected slot,
// raises error 9 at that register; the fields before it keep their new texts.
void Show_All_Para(Program& program);

}  // namespace corvane
