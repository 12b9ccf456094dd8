#pragma once

#include <string>
#include <string_view>

namespace corvane {

// Names for the cases of a parameterised test, made of letters, digits and
// '_' only as GoogleTest requires: ctest -R, --rerun-failed and
// --gtest_filter pick a case by them.

// A phrase in CamelCase: "exactly 96 once" gives "Exactly96Once".
std::string name_of_words(std::string_view words);

// A text with every character still there to read: "12.5" gives "12Dot5",
// " 9600" gives "_9600", "&H1F" gives "AmpH1F", "" gives "Empty".
std::string name_of_text(std::string_view text);

}  // namespace corvane
