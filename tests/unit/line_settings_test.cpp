/*
 * Checks that parse_line_settings turns a comma-separated text of rate, parity letter, data bits
 * and stop bits into a LineSettings, and that it refuses any text that does not follow that form
 * exactly.
 */
#include "platform/line_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane {
namespace {

struct Readable {
    std::string text;
    LineSettings expected;
};

TEST(ParseLineSettings, ReadsEveryField) {
    // A parity letter is stored upper-case, so "o" reads as 'O'. The rate may carry leading zeros
    // and may reach 2147483647. Data bits from 4 to 8 are accepted in these cases.
    const std::vector<Readable> cases = {
        {"19200,N,8,2", {19200, 'N', 8, StopBits::Two}},
        {"9600,E,7,1", {9600, 'E', 7, StopBits::One}},
        {"1200,o,5,1.5", {1200, 'O', 5, StopBits::OneAndHalf}},
        {"12345,M,6,1", {12345, 'M', 6, StopBits::One}},
        {"110,S,4,2", {110, 'S', 4, StopBits::Two}},
        {"2147483647,N,8,1", {2147483647, 'N', 8, StopBits::One}},
        {"019200,N,8,1", {19200, 'N', 8, StopBits::One}},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = parse_line_settings(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, expected) << text;
    }
}

TEST(ParseLineSettings, RefusesWhatIsNotASettingsText) {
    // Refusal leaves the optional empty. Each text fails: spacing, another separator, a sign, a
    // missing or extra field, a zero or too-large rate, or stop bits written other than 1, 1.5 or
    // 2.
    const std::vector<std::string> texts = {
        "",            "abc",          "19200",        "19200,N,8",     "19200,N,8,2,",  "19200,N,8,2,1",
        ",N,8,2",      "0,N,8,2",      "-9600,N,8,2",  "+9600,N,8,2",   "96OO,N,8,2",    "9600.5,N,8,2",
        "2147483648,N,8,2",            "99999999999999999999,N,8,2",    "19200,X,8,2",   "19200,,8,2",
        "19200,NN,8,2", "19200,N,9,2", "19200,N,3,2",  "19200,N,88,2",  "19200,N,8,3",   "19200,N,8,0",
        "19200,N,8,1.0", "19200,N,8,",  " 19200,N,8,2", "19200,N,8,2 ",  "19200;N;8;2",
    };
    for (const auto& text : texts) EXPECT_FALSE(parse_line_settings(text).has_value()) << '"' << text << '"';
}

}  // namespace
}  // namespace corvane
