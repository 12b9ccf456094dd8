/*
 * Turns a whole frame that is not the answer asked for into its status-bar text, with exception
 * replies named by their code.
 */
#include "link/reply_text.h"

namespace corvane {

std::string_view not_the_answer_text(const ReplyVerdict& verdict) {
    if (verdict.answer != Answer::Exception) return "Wrong reply !";
    switch (verdict.exception_code) {
    case 1: return "Function error !";
    case 2: return "Address error !";
    case 3: return "Data error !";
    case 6: return "Busy !";
    default: return "? error";
    }
}

}  // namespace corvane
