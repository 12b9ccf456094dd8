#pragma once

#include "platform/form_timer.h"

#include <string>

namespace corvane {

// Sets `timer`'s interval, the reply wait, by the exact baud text: "2400",
// "4800", "9600" and "19200" take their own waits; any other text (case and
// blanks count) leaves the interval as it is.
inline void set_reply_wait(FormTimer& timer, const std::string& baud, int at2400, int at4800, int at9600,
                           int at19200) {
    if (baud == "2400") timer.set_Interval(at2400);
    else if (baud == "4800") timer.set_Interval(at4800);
    else if (baud == "9600") timer.set_Interval(at9600);
    else if (baud == "19200") timer.set_Interval(at19200);
}

}  // namespace corvane
