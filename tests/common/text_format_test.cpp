// Number texts: short and plain forms, Str and the Format patterns.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "common/text.h"

namespace {

using common::Format;
using common::FormatSingle;
using common::ShortForm;
using common::ShortFormSingle;

// Fifteen digits decide the form as well as the value: 999999999999999 still fits and stays plain,
// while 1e15 needs a sixteenth digit and turns to an exponent. At the small end .0001 is plain and
// 0.00001 becomes 1E-05.
TEST(TextShortForm, DoubleKeepsFifteenDigits)
{
    struct Case {
        double x;
        const char* text;
    };
    // No zero stands before the point, a negative zero loses its sign, and an exponent has at
    // least two digits, so 1.5e-7 ends in E-07 but 1e100 in E+100.
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.5, ".5"},
        {-0.25, "-.25"},
        {1, "1"},
        {123.456, "123.456"},
        {0.1 + 0.2, ".3"},  // rounded to 15 digits first
        {1.0 / 3, ".333333333333333"},
        {2.0 / 3, ".666666666666667"},
        {999999999999999, "999999999999999"},
        {1e15, "1E+15"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e20, "1E+20"},
        {1e100, "1E+100"},
        {-1.234568e7, "-12345680"},
        {1.5e-7, "1.5E-07"},
        {0.0001, ".0001"},
        {0.00001, "1E-05"},
        {-0.00012, "-.00012"},
        {std::nan(""), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortForm(c.x), c.text) << c.x;
    }
}

// The same rules as for doubles with the limit at seven digits: 9999999 is plain, and -12345678
// has eight digits, so it is rounded to -1.234568E+07.
TEST(TextShortForm, SingleKeepsSevenDigits)
{
    struct Case {
        float x;
        const char* text;
    };
    // Floats between 8388608 and 16777216 are whole numbers, so the literal 9999999.5f is already
    // 10000000 when the call receives it, the same float as 1e7f.
    const Case cases[] = {
        {0.1f, ".1"},
        {0.3f, ".3"},
        {1.0f / 3, ".3333333"},
        {100, "100"},
        {1234567, "1234567"},
        {9999999, "9999999"},
        {1e7f, "1E+07"},
        {9999999.5f, "1E+07"},  // 10000000 after rounding
        {-12345678, "-1.234568E+07"},
        {1e8f, "1E+08"},
        {1.5e-7f, "1.5E-07"},
        {1e-5f, "1E-05"},
        {0.0001f, ".0001"},
        {FLT_MAX, "3.402823E+38"},
        {-2.5f, "-2.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortFormSingle(c.x), c.text) << c.x;
    }
}

// The fewest digits that read back to the same float: what a box shows of a
// stored single is stored again, to every bit, when the user presses Enter.
TEST(TextShortForm, ExactFormSingleReadsBackToTheSameFloat)
{
    struct Case {
        float x;
        const char* text;
    };
    // Digits are added only as far as the float needs them: .7 takes one, a third takes eight
    // (.33333334). Eight-digit whole numbers such as 16777216 stay plain here, where
    // ShortFormSingle would turn to an exponent.
    const Case cases[] = {
        {0.7f, ".7"},  // never .699999988079071
        {45.12346f, "45.12346"},
        {1234568, "1234568"},
        {1.0f / 3, ".33333334"},
        {16777216, "16777216"},
        {-12345678, "-12345678"},
        {FLT_MAX, "3.4028235E+38"},
        {1.5e-7f, "1.5E-07"},
        {0, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::ExactFormSingle(c.x), c.text) << c.x;
    }
    // A fixed start makes each run test the same 20000 bit patterns, and the unsigned product
    // wraps at 32 bits by definition. The patterns reach both signs and very large and very small
    // exponents, which a table would hardly cover.
    std::uint32_t bits = 12345;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float x = 0;
        std::memcpy(&x, &bits, sizeof x);
        // A NaN is unequal to itself, so the comparison below would fail for it however well it
        // was read back.
        if (!std::isfinite(x)) {
            continue;
        }
        // An empty optional differs from one that holds a value, so a text that ParseSingle
        // refuses fails here too. The comparison takes -0 and 0 as equal, which is why negative
        // zero has its own check below.
        EXPECT_EQ(common::ParseSingle(common::ExactFormSingle(x)), std::optional<float>(x)) << bits;
    }
    // A negative zero reads back to its own bits: shown without its sign it
    // would be entered again as another value.
    for (const std::string& text : {common::ExactFormSingle(-0.0f), common::ExactPlainFormSingle(-0.0f),
                                    common::LTrim(common::ExactStrSingle(-0.0f))}) {
        EXPECT_EQ(text, "-0");
        const std::optional<float> back = common::ParseSingleField(text);
        // This must be an ASSERT: it leaves the test before an empty optional is dereferenced.
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(common::SameSingle(*back, -0.0f)) << text;
    }
}

// Str and StrSingle keep a place for the sign, blank for zero and above, which is where the blanks
// after the commas of the LSUM record come from. The plain forms have no such place but put a zero
// before the point.
TEST(TextShortForm, StrAndPlainForm)
{
    EXPECT_EQ(common::Str(0.0), " 0");
    EXPECT_EQ(common::Str(-3.0), "-3");
    EXPECT_EQ(common::StrSingle(0.5f), " .5");
    EXPECT_EQ(common::StrSingle(-0.25f), "-.25");
    EXPECT_EQ(common::Str(12), " 12");
    EXPECT_EQ(common::Str(-7), "-7");
    // The load-total record: 12.5, 0 and -3.
    EXPECT_EQ("LSUM," + common::StrSingle(12.5f) + "," + common::StrSingle(0) + "," + common::StrSingle(-3),
              "LSUM, 12.5, 0,-3");
    EXPECT_EQ(common::PlainForm(0.5), "0.5");
    EXPECT_EQ(common::PlainForm(-0.25), "-0.25");
    // The zero before the point is the only change from the short form in these rows; small and
    // large values still turn to an exponent.
    EXPECT_EQ(common::PlainForm(1e-5), "1E-05");
    EXPECT_EQ(common::PlainFormSingle(0.4f), "0.4");
    EXPECT_EQ(common::PlainFormSingle(1e8f), "1E+08");
    EXPECT_EQ(common::PlainFormSingle(0), "0");
}

// The value is cut to 15 digits before the pattern rounds it. The double 1.005 lies just below
// 1.005, so rounding it directly to two decimals would give 1.00; its 15-digit text is 1.005,
// which gives 1.01.
TEST(TextFormat, Patterns)
{
    struct Case {
        double x;
        // A second section replaces the minus sign, so -5 with "0.0;(0.0)" is "(5.0)"; an empty
        // one falls back to the first section with its sign. A semicolon in quotes does not split
        // sections.
        const char* pattern;
        const char* text;
    };
    // With exponents, the zeros before the point set how many integer digits show: "00.0E+00"
    // turns 1234 into 12.3E+02, while "##0.0E+00" gives 1.2E+03. Rounding can raise the exponent:
    // 99999.5 is 9.99995E04, which becomes 10.00 and is shown as 1.00E05.
    const Case cases[] = {
        {3.14159, "0.00", "3.14"},
        {3.14159, "##0.000#", "3.1416"},
        {3.1, "##0.000#", "3.100"},
        {12, "0.0#", "12.0"},
        {1.234, "0.0#", "1.23"},
        {1, "0.##", "1."},  // the point stays when no decimal is shown
        {0.5, "#0.0### ", "0.5 "},
        {0.02, "0.####", "0.02"},
        {0.5, "#.##", ".5"},
        {0, "#.##", "."},
        {2.5, "###.###", "2.5"},
        {0, "####", ""},
        {0, "#", ""},
        {0.3, "#", ""},
        {0.6, "#", "1"},
        {1234, "####", "1234"},
        {0, "###0", "0"},
        {1.5, ".00", "1.50"},  // integer digits without placeholders still show
        {0.5, ".00", ".50"},
        {5, "00", "05"},
        {123, "00", "123"},
        {123456, "0", "123456"},
        {1e20, "0", "100000000000000000000"},
        {12345.678, "###0.0000    ", "12345.6780    "},
        {-12.3456, "#####0.000", "-12.346"},
        // Rounding: half away from zero on the 15-digit decimal value.
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {0.25, "0.0", "0.3"},
        {1.005, "0.00", "1.01"},
        {0.05, "0.0", "0.1"},
        {9.995, "0.00", "10.00"},
        // A value that shows only zeros has no sign.
        {-0.001, "0.00", "0.00"},
        {-0.4, "0", "0"},
        {-0.6, "0", "-1"},
        {-0.0, "0.0", "0.0"},
        // Exponents.
        {12.5, "0.000E-00", "1.250E01"},
        {-0.0025, "0.000E-00", "-2.500E-03"},
        {-12.5, "0.000E-00", "-1.250E01"},
        {12.5, "0.000E+00", "1.250E+01"},
        {0.0025, "0.000E+00", "2.500E-03"},
        {0, "0.000E+00", "0.000E+00"},
        {0, "0.00E-00", "0.00E00"},
        {99999.5, "0.00E-00", "1.00E05"},
        {0.000123, "0.00E-00", "1.23E-04"},
        {1e-30, "0.00E-00", "1.00E-30"},
        {1e100, "0.00E+00", "1.00E+100"},
        {1234, "0.0E-0", "1.2E3"},
        {1234, "0.00e+00", "1.23e+03"},
        {1234, "##0.0E+00", "1.2E+03"},
        {1234, "00.0E+00", "12.3E+02"},
        {-1e5, "0.00E-00  ", "-1.00E05  "},
        // Thousands, percent and literal text.
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {1234, "#,##0", "1,234"},
        {12, "#,##0", "12"},
        {-1234567, "#,##0", "-1,234,567"},
        {0.5, "0%", "50%"},
        {2, "1E0", "1E2"},  // E without a sign is a letter
        {25.34, "0.0 C", "25.3 C"},
        {1234.5, "0.00 kN", "1234.50 kN"},
        {-1.5, "0.00 kip-ft", "-1.50 kip-ft"},
        {1.5, "0.00s", "1.50s"},
        {1.5, "\"x=\"0.0", "x=1.5"},
        {1.5, "0\\#", "2#"},
        {0.5, "", "0.5"},
        // Sections for positive, negative and zero values.
        {5, "0.0;(0.0)", "5.0"},
        {-5, "0.0;(0.0)", "(5.0)"},
        {-5, "0.0;", "-5.0"},
        {0, "0.0;(0.0);\"zero\"", "zero"},
        {-1, "\"a;b\"0", "-a;b1"},
        {std::nan(""), "0.00", "NaN"},
    };
    for (const Case& c : cases) {
        // The pattern is quoted in the message because trailing blanks count: they are copied to
        // the result.
        EXPECT_EQ(Format(c.x, c.pattern), c.text) << c.x << " with \"" << c.pattern << '"';
    }
}

TEST(TextFormat, SingleValuesUseSevenDigits)
{
    // The float nearest 0.1 is 0.100000001490116...; its 7-digit text is 0.1.
    EXPECT_EQ(FormatSingle(0.1f, "0.000000000"), "0.100000000");
    // Widened to a double, the same float keeps 15 digits, so its error shows in the ninth
    // decimal.
    EXPECT_EQ(Format(double{0.1f}, "0.000000000"), "0.100000001");
    // The float lies just below 1.005; seven digits bring it back to 1.005 before the half is
    // rounded up.
    EXPECT_EQ(FormatSingle(1.005f, "0.00"), "1.01");
    EXPECT_EQ(FormatSingle(3.14159f, "0.00"), "3.14");
    EXPECT_EQ(FormatSingle(-1.5e6f, "0.000E+00"), "-1.500E+06");
    // An empty pattern gives the plain form, with the zero before the point.
    EXPECT_EQ(FormatSingle(0.5f, ""), "0.5");
}

}  // namespace
