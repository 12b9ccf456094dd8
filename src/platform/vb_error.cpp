/*
 * Builds the numbered errors the program raises. The constructor keeps a number and its
 * description, a few helpers pair an err:: number with its fixed text, and error_text turns any
 * error into a status-panel line.
 */
#include "platform/vb_error.h"

namespace corvane {

VbError::VbError(int number, std::string description)
    : number_(number), description_(std::move(description)) {}

VbError overflow_error() { return {err::Overflow, "Overflow"}; }

VbError subscript_error() { return {err::SubscriptOutOfRange, "Subscript out of range"}; }

VbError type_mismatch_error() { return {err::TypeMismatch, "Type mismatch"}; }

VbError no_such_control(int index) {
    return {err::NoSuchControl, "Control array element '" + std::to_string(index) + "' doesn't exist"};
}

// The key, code and reasons are joined in that order, so key "Load" with overflow_error() gives
// "Load ;Wrong code:6 ;Wrong reasons:Overflow".
std::string error_text(std::string_view key, const VbError& error) {
    std::string text(key);
    text += " ;Wrong code:";
    text += std::to_string(error.number());
    text += " ;Wrong reasons:";
    text += error.description();
    return text;
}

}  // namespace corvane
