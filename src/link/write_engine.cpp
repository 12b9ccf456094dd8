#include "link/write_engine.h"

#include "console/fm_brevid.h"
#include "console/program.h"
#include "link/reply_wait.h"

namespace corvane {

void run_write_tick(Program&) {}

void Set_Write_Interval(Program& program, int at2400, int at4800, int at9600, int at19200) {
    set_reply_wait(program.brevid().Timer_Write, program.state.Comm_Set.Baud, at2400, at4800, at9600, at19200);
}

}  // namespace corvane
