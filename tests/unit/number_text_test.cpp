/*
 * Tests the helpers that read numbers from text and make them whole. number_of_text reads the
 * longest number at a text's start. number_of_whole_text accepts a text only if it is a number
 * throughout, reading a regional separator as the point. round_half_even, to_byte, to_int16 and
 * to_int32 round half to even and raise overflow outside their range. Two locale tests switch the
 * C or C++ decimal point to a comma and check that a full stop is still read as the point; guards
 * put the locale and LOCPATH back afterwards.
 */
#include "platform/number_text.h"
#include "platform/vb_error.h"
#include "support/temp_program_folder.h"
#include "support/test_names.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <string>

namespace corvane {
namespace {

struct TextCase {
    std::string text;
    double number;
};

// Lets gtest print a failing case as its text and number instead of raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text << "\" -> " << c.number; }

class NumberOfText : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberOfText, ReadsTheLongestNumberAtTheStart) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(number_of_text(c.text), c.number);
}

// Blanks, tabs and newlines anywhere are skipped, so "\t4\n2" reads 42. "&H" and "&O" start hex
// and octal, and "&O8" reads 0. An exponent without digits is dropped, so "1E" and "1E+" read 1.
// Overflow gives infinity and underflow 0. A comma ends the number, so "1,5" reads 1.
INSTANTIATE_TEST_SUITE_P(Examples, NumberOfText, ::testing::Values(
    TextCase{"007", 7},
    TextCase{"12abc", 12},
    TextCase{"abc", 0},
    TextCase{"12.5", 12.5},
    TextCase{"1,5", 1},
    TextCase{"&H1F", 31},
    TextCase{"&h1f", 31},
    TextCase{"&O17", 15},
    TextCase{"&O8", 0},
    TextCase{"&", 0},
    TextCase{" 1 2 ", 12},
    TextCase{"\t4\n2", 42},
    TextCase{"1E10", 1e10},
    TextCase{"1e3", 1000},
    TextCase{"1.5E-1", 0.15},
    TextCase{"1 E 3", 1000},
    TextCase{"1E", 1},
    TextCase{"1E+", 1},
    TextCase{"1e400", std::numeric_limits<double>::infinity()},
    TextCase{"1e-400", 0},
    TextCase{"00:00", 0},
    TextCase{"---", 0},
    TextCase{"-", 0},
    TextCase{".", 0},
    TextCase{"   ", 0},
    TextCase{"", 0},
    TextCase{"12", 12},  // "COM12" from its 4th character on
    TextCase{"-1.5", -1.5},
    TextCase{".5", 0.5},
    TextCase{"-.5", -0.5},
    TextCase{"5.", 5},
    TextCase{"+7", 7},
    TextCase{"1.2.3", 1.2},
    TextCase{"65535", 65535},
    TextCase{"70000", 70000}),
    [](const auto& info) { return name_of_text(info.param.text); });

// A text read whole, as a field is before anything is written: the same
// rule, but nothing may follow the number. `separator` is the regional one.
struct WholeTextCase {
    std::string text;
    std::string separator;
    std::optional<double> number;
};

void PrintTo(const WholeTextCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" with \"" << c.separator << '"';
}

class NumberOfWholeText : public ::testing::TestWithParam<WholeTextCase> {};

TEST_P(NumberOfWholeText, ReadsOnlyATextThatIsANumberThroughout) {
    const auto& c = GetParam();
    // Unlike number_of_text, this returns empty for trailing text, a lone sign or point, a bare
    // prefix, or an exponent without digits.
    const auto number = number_of_whole_text(c.text, c.separator);
    ASSERT_EQ(number.has_value(), c.number.has_value()) << (number ? *number : 0.0);
    if (number) {
        EXPECT_DOUBLE_EQ(*number, *c.number);
    }
}

// Whitespace still vanishes anywhere, "&H" takes either case, and 1e400 is accepted as infinity
// rather than refused.
INSTANTIATE_TEST_SUITE_P(Examples, NumberOfWholeText, ::testing::Values(
    WholeTextCase{"25.5", ".", 25.5},
    WholeTextCase{" 1 2 ", ".", 12},
    WholeTextCase{"\t-4\n2", ".", -42},
    WholeTextCase{"+7", ".", 7},
    WholeTextCase{".5", ".", 0.5},
    WholeTextCase{"5.", ".", 5},
    WholeTextCase{"1.5E2", ".", 150},
    WholeTextCase{"1 e -1", ".", 0.1},
    WholeTextCase{"&H1F", ".", 31},
    WholeTextCase{"&hff", ".", 255},
    WholeTextCase{"&O17", ".", 15},
    WholeTextCase{"007", ".", 7},
    WholeTextCase{"1e400", ".", std::numeric_limits<double>::infinity()},
    WholeTextCase{"", ".", std::nullopt},
    WholeTextCase{"   ", ".", std::nullopt},
    WholeTextCase{"2o.5", ".", std::nullopt},
    WholeTextCase{"abc", ".", std::nullopt},
    WholeTextCase{"12abc", ".", std::nullopt},
    WholeTextCase{"1,5", ".", std::nullopt},
    WholeTextCase{"00:00", ".", std::nullopt},
    WholeTextCase{"1.2.3", ".", std::nullopt},
    WholeTextCase{"1E", ".", std::nullopt},
    WholeTextCase{"1E+", ".", std::nullopt},
    WholeTextCase{"--1", ".", std::nullopt},
    WholeTextCase{"-", ".", std::nullopt},
    WholeTextCase{".", ".", std::nullopt},
    WholeTextCase{"&H", ".", std::nullopt},
    WholeTextCase{"&O8", ".", std::nullopt},
    WholeTextCase{"&H1G", ".", std::nullopt},
    WholeTextCase{"&X1", ".", std::nullopt},
    // The regional separator stands for the point; the full stop stays one.
    WholeTextCase{"25,5", ",", 25.5},
    WholeTextCase{"-0,05", ",", -0.05},
    WholeTextCase{"25.5", ",", 25.5},
    WholeTextCase{"1,2,3", ",", std::nullopt},
    WholeTextCase{"1.2,3", ",", std::nullopt},
    WholeTextCase{"3\xD9\xAB" "5", "\xD9\xAB", 3.5}),  // a separator of two bytes
    [](const auto& info) {
        // A case under a separator other than "." gets that separator in its name, so "25.5" under
        // "." and under "," make distinct test names.
        const auto& c = info.param;
        return name_of_text(c.text) + (c.separator == "." ? "" : "_under" + name_of_text(c.separator));
    });

enum class Destination { Whole, Byte, Int16, Int32 };

// A text read, scaled as the display code scales it, then made whole.
struct WholeCase {
    std::string text;
    double scale;
    Destination destination;
    std::optional<double> whole;  // empty: overflow (6)
};

void PrintTo(const WholeCase& c, std::ostream* os) {
    // Indexed by the Destination's value, so the order here must follow the enum.
    static const char* const names[] = {"whole", "byte", "int16", "int32"};
    *os << '"' << c.text << "\" x" << c.scale << " as " << names[static_cast<int>(c.destination)];
}

std::string name_of(const WholeCase& c) {
    static const char* const names[] = {"Whole", "Byte", "Int16", "Int32"};
    // The scale goes into the name as a whole number, so scales of 10 and 100 give different
    // names.
    const std::string scaled = c.scale == 1 ? "" : "_times" + std::to_string(static_cast<int>(c.scale));
    return name_of_text(c.text) + scaled + "_as" + names[static_cast<int>(c.destination)];
}

// Returns every destination's result as a double so one expected value fits all four. The NaN is
// reached only for a value outside the enum.
double made_whole(double value, Destination destination) {
    switch (destination) {
    case Destination::Whole: return round_half_even(value);
    case Destination::Byte: return to_byte(value);
    case Destination::Int16: return to_int16(value);
    case Destination::Int32: return to_int32(value);
    }
    return std::nan("");
}

class WholeNumber : public ::testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumber, RoundsHalfToEvenAndRaisesOverflowOutOfRange) {
    const auto& c = GetParam();
    // The text is read with number_of_text and scaled first, so "25.5" times 10 is 255 before it
    // is made whole.
    const double value = number_of_text(c.text) * c.scale;
    if (c.whole) {
        EXPECT_EQ(made_whole(value, c.destination), *c.whole);
        return;
    }
    try {
        const double result = made_whole(value, c.destination);
        ADD_FAILURE() << "no overflow, got " << result;
    } catch (const VbError& error) {
        EXPECT_EQ(error.number(), err::Overflow);
    }
}

using D = Destination;
// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 12.5 as a byte gives 12. The
// range is checked after rounding, so -0.5 fits a byte as 0 and -32768.5 fits an int16 as -32768,
// while 255.5 rounds to 256 and overflows.
INSTANTIATE_TEST_SUITE_P(Examples, WholeNumber, ::testing::Values(
    WholeCase{"2.5", 1, D::Whole, 2},
    WholeCase{"3.5", 1, D::Whole, 4},
    WholeCase{"-2.5", 1, D::Whole, -2},
    WholeCase{"2.4999", 1, D::Whole, 2},
    WholeCase{"12.5", 1, D::Byte, 12},
    WholeCase{"13.5", 1, D::Byte, 14},
    WholeCase{"255", 1, D::Byte, 255},
    WholeCase{"255.5", 1, D::Byte, std::nullopt},
    WholeCase{"256", 1, D::Byte, std::nullopt},
    WholeCase{"-1", 1, D::Byte, std::nullopt},
    WholeCase{"-0.5", 1, D::Byte, 0},
    WholeCase{"abc", 1, D::Byte, 0},
    WholeCase{"25.5", 10, D::Byte, 255},
    WholeCase{"1.25", 100, D::Int16, 125},
    WholeCase{"-0.05", 10, D::Int16, 0},
    WholeCase{"32767", 1, D::Int16, 32767},
    WholeCase{"-32768.5", 1, D::Int16, -32768},
    WholeCase{"32767.5", 1, D::Int16, std::nullopt},
    WholeCase{"65535", 1, D::Int16, std::nullopt},
    WholeCase{"65535", 1, D::Int32, 65535},
    WholeCase{"70000", 1, D::Int16, std::nullopt},
    WholeCase{"70000", 1, D::Int32, 70000},
    WholeCase{"-2147483648.5", 1, D::Int32, -2147483648.0},
    WholeCase{"2147483647.5", 1, D::Int32, std::nullopt},
    WholeCase{"1E10", 1, D::Int32, std::nullopt},
    WholeCase{"1e400", 1, D::Int32, std::nullopt},
    WholeCase{"-1e400", 1, D::Byte, std::nullopt}),
    [](const auto& info) { return name_of(info.param); });

// Restores the process's numeric locale, C and C++ alike.
class NumericLocaleGuard {
public:
    // Copies the C locale's name into a string, since the pointer setlocale returns may be
    // overwritten by a later call. It also takes a copy of the current global C++ locale.
    NumericLocaleGuard() : c_locale_(std::setlocale(LC_NUMERIC, nullptr)), cpp_locale_() {}
    ~NumericLocaleGuard() {
        std::setlocale(LC_NUMERIC, c_locale_.c_str());
        std::locale::global(cpp_locale_);
    }
    NumericLocaleGuard(const NumericLocaleGuard&) = delete;
    NumericLocaleGuard& operator=(const NumericLocaleGuard&) = delete;

private:
    std::string c_locale_;
    std::locale cpp_locale_;
};

struct CommaDecimalPoint : std::numpunct<char> {
    // Only the decimal point changes; everything else comes from the base numpunct.
    char do_decimal_point() const override { return ','; }
};

void expect_full_stop_is_the_decimal_point() {
    EXPECT_DOUBLE_EQ(number_of_text("1.5"), 1.5);
    // With the full stop as the point, "1,5" stops at the comma and reads 1.
    EXPECT_DOUBLE_EQ(number_of_text("1,5"), 1.0);
    // Rounding must also ignore the locale: 12.5 as a byte is 12.
    EXPECT_EQ(to_byte(number_of_text("12.5")), 12);
}

// A German locale made for this test alone: compiled by localedef into a
// private folder that LOCPATH names while the object lives, so no machine
// needs it installed, only the locale sources (Debian package locales).
class PrivateGermanLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    PrivateGermanLocale() {
        // LOCPATH may be unset, so its old value is kept only if present, to restore it or unset
        // it again.
        if (const char* path = std::getenv("LOCPATH")) old_locpath_ = path;
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (folder_.path() / kName).string() + "' >/dev/null 2>&1";
        // localedef may end non-zero on mere warnings: the locale is tried instead.
        [[maybe_unused]] const int ignored = std::system(command.c_str());
        ::setenv("LOCPATH", folder_.path().c_str(), 1);
    }
    ~PrivateGermanLocale() {
        if (old_locpath_) ::setenv("LOCPATH", old_locpath_->c_str(), 1);
        else ::unsetenv("LOCPATH");
    }
    PrivateGermanLocale(const PrivateGermanLocale&) = delete;
    PrivateGermanLocale& operator=(const PrivateGermanLocale&) = delete;

private:
    // Holds the locale compiled for this test.
    TempProgramFolder folder_;
    std::optional<std::string> old_locpath_;
};

// Qt sets the process locale from the environment, so a German desk must
// still read "1.5" as one and a half.
TEST(NumberOfTextLocale, FullStopIsTheDecimalPointUnderACommaCLocale) {
    // Built before the guard, so the guard restores the locale first, and LOCPATH is put back
    // afterwards, in reverse order of construction.
    const PrivateGermanLocale german;
    NumericLocaleGuard guard;
    // Skips when the locale could not be made or its point is not a comma, because the check would
    // then prove nothing.
    if (!std::setlocale(LC_NUMERIC, PrivateGermanLocale::kName) || *std::localeconv()->decimal_point != ',')
        GTEST_SKIP() << "localedef could not make " << PrivateGermanLocale::kName
                     << " (it needs the locale sources of the Debian package locales)";
    expect_full_stop_is_the_decimal_point();
}

TEST(NumberOfTextLocale, FullStopIsTheDecimalPointUnderACommaCppLocale) {
    NumericLocaleGuard guard;
    // The locale takes ownership of the facet.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimalPoint));
    std::ostringstream probe;
    // Confirms the new global locale writes a comma before the helpers are checked under it.
    probe << 1.5;
    ASSERT_EQ(probe.str(), "1,5");
    expect_full_stop_is_the_decimal_point();
}

}  // namespace
}  // namespace corvane
