#pragma once

namespace corvane {

class Program;

// After a good PV poll of slot Poll_Slot: decodes the monitor block in
// Rx_Data into the 27 monitor boxes and, while that slot records, appends
// their texts to the controller's record file of the day. Nothing escapes
// to the read engine; a record file that another program holds switches
// recording off for the slot and says so in a message box.
void Show_Pv_Record(Program& program);

}  // namespace corvane
