#pragma once

#include "link/modbus_frame.h"

#include <string_view>

namespace corvane {

// What the status bars say of a whole frame that is not the answer asked
// for: an exception reply by its code ("Address error !", "Busy !"), any
// other frame "Wrong reply !". Neither is ever told as "ok".
std::string_view not_the_answer_text(const ReplyVerdict& verdict);

}  // namespace corvane
