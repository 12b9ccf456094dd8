/*
 * Turns test texts into names of letters and digits, either by capitalising words or by spelling
 * out every other character.
 */
#include "support/test_names.h"

#include <cctype>
#include <cstdio>

namespace corvane {

namespace {

bool is_letter_or_digit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::string word_for(char c) {
    switch (c) {
    case ' ': return "_";
    case '.': return "Dot";
    case ',': return "Comma";
    case '-': return "Minus";
    case '+': return "Plus";
    case '&': return "Amp";
    case ':': return "Colon";
    case '\t': return "Tab";
    case '\n': return "Lf";
    default: {
        char code[8];
        // Any other character becomes x and two hex digits, so '/' gives x2F. The unsigned cast
        // keeps a high byte to two digits.
        std::snprintf(code, sizeof code, "x%02X", static_cast<unsigned char>(c));
        return code;
    }
    }
}

}  // namespace

std::string name_of_words(std::string_view words) {
    std::string name;
    bool word_starts = true;
    for (const char c : words) {
        // A run of other characters only marks that the next letter or digit starts a word.
        if (!is_letter_or_digit(c)) {
            word_starts = true;
            continue;
        }
        name += word_starts ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        word_starts = false;
    }
    // A text with no letter or digit would otherwise give an empty name.
    return name.empty() ? "Empty" : name;
}

std::string name_of_text(std::string_view text) {
    if (text.empty()) return "Empty";
    std::string name;
    for (const char c : text) name += is_letter_or_digit(c) ? std::string(1, c) : word_for(c);
    return name;
}

}  // namespace corvane
