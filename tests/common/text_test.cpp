// Conversions between texts and numbers: Val, CInt/CLng, the strict parser,
// the trim and case helpers.
#include "common/text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "common/errors.h"

namespace {

using common::CInt;
using common::CLng;
using common::OverflowError;
using common::Val;

// Val reads as far as the text still forms a number and ignores the rest, so "1.2.3" ends at the
// second point; a text with no number gives 0 instead of an error.
TEST(TextVal, ReadsTheNumberAtTheStartOfTheText)
{
    struct Case {
        const char* text;
        double value;
    };
    // Hex values that fill 16 or 32 bits are signed: &H8000 is 32768 - 65536 = -32768, while
    // &H10000 needs a 17th bit and stays positive.
    const Case cases[] = {
        {"1 2", 12},  // blanks inside join the digits
        {"  -3.5E2xyz", -350},
        {"- 3", -3},
        {"\t7\n8", 78},  // tabs and line feeds count as blanks
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {".5", 0.5},
        {"+5", 5},
        {"1D2", 100},
        {"1e-2", 0.01},
        {"1.2.3", 1.2},
        {"1E", 1},  // an exponent letter without digits is ignored
        {"1E+", 1},
        {"12abc", 12},
        {"3,5", 3},  // the point is the only decimal separator
        {"0.1", 0.1},
        {"1E-400", 0},  // too small for a double
        {"&H1F", 31},
        {"&h1f", 31},
        {"&HFFFF", -1},  // 16-bit two's complement
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&17", 15},
        {"&H", 0},
        {"&X1", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Val(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(TextVal, NumbersBeyondTheRangeOverflow)
{
    EXPECT_THROW(Val("1E400"), OverflowError);
    // The exponent itself is too large for a 32-bit integer and must still end as an overflow, not
    // wrap round to a small power.
    EXPECT_THROW(Val("-1E999999999999999999"), OverflowError);
    // This is 2^32, one more than &HFFFFFFFF, the largest hex value accepted above.
    EXPECT_THROW(Val("&H100000000"), OverflowError);
}

TEST(TextRounding, CIntAndCLngRoundHalvesToEven)
{
    struct Case {
        double x;
        int expected;
    };
    // The range counts after rounding: -32768.5 lies halfway between -32769 and -32768, goes to
    // the even -32768 and so still fits CInt.
    const Case cases[] = {
        {2.5, 2},           {3.5, 4},         {-2.5, -2},  {-3.5, -4},       {0.5, 0},
        {1.5, 2},           {2.4999, 2},      {-0.5, 0},   {32767.4, 32767}, {-32768.4, -32768},
        {-32768.5, -32768}, {32766.5, 32766}, {1e-300, 0}, {-7.6, -8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CInt(c.x), c.expected) << c.x;
        EXPECT_EQ(CLng(c.x), c.expected) << c.x;
    }
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    EXPECT_EQ(CLng(-2147483648.5), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(CLng(40000.5), 40000);
    // At 2^52 + 1 doubles are 1 apart, so adding 0.5 and taking the floor would give ...498; a
    // number that is already whole must come back unchanged.
    EXPECT_EQ(common::RoundHalfEven(4503599627370497.0), 4503599627370497.0);
}

TEST(TextRounding, ConversionsThatDoNotFitOverflow)
{
    // 32767.5 is a tie that goes to the even 32768, one too many. NaN compares false with both
    // limits, so it needs refusing too.
    for (double x : {32767.5, -32768.6, 40000.0, -1e10, std::nan("")}) {
        EXPECT_THROW(CInt(x), OverflowError) << x;
    }
    for (double x :
         {2147483647.5, -2147483649.0, 1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_THROW(CLng(x), OverflowError) << x;
    }
}

TEST(TextParse, AcceptsWholeNumbersOnly)
{
    struct Case {
        const char* text;
        float value;
    };
    const Case good[] = {
        {" 1.5 ", 1.5f}, {"-3E2", -300},  {"+2", 2},     {"1.", 1},    {".5", 0.5f},
        {"1d3", 1000},   {"1e-5", 1e-5f}, {"\t-0\t", 0}, {"1E-50", 0}, {"3.4028235E38", FLT_MAX},
        {"0.1", 0.1f},   {"1E+03", 1000},
    };
    for (const Case& c : good) {
        auto v = common::ParseSingle(c.text);
        // An assertion that ends the test here keeps the next line from reading an empty optional.
        ASSERT_TRUE(v.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(*v, c.value) << '"' << c.text << '"';
    }
    // Val takes "1E", "1 2" and "&H1F" as 1, 12 and 31; here any leftover character refuses the
    // whole text. "1E99" and "3.5e38" are well formed but exceed FLT_MAX.
    const char* bad[] = {"",    " ",   ".",    "1E",  "1E+", "abc", "1.2.3", "1,5",  "1E99",
                         "--1", "1 2", "0x10", "inf", "nan", "+",   "1-",    "&H1F", "3.5e38"};
    for (const char* text : bad) {
        EXPECT_FALSE(common::ParseSingle(text).has_value()) << '"' << text << '"';
    }
}

TEST(TextParse, DoubleRangeIsWider)
{
    // An empty optional never equals a number, so this also checks that parsing succeeded.
    EXPECT_EQ(common::ParseDouble("1E99"), 1e99);
    EXPECT_EQ(common::ParseDouble(" 0.1"), 0.1);
    EXPECT_FALSE(common::ParseDouble("1E309").has_value());
    EXPECT_EQ(common::ParseDouble("-1E-400"), 0.0);
    // 0.0 == -0.0 holds, so only the sign bit shows that the minus survived the underflow.
    EXPECT_TRUE(std::signbit(*common::ParseDouble("-1E-400")));
}

TEST(TextHelpers, TrimAndUpperCase)
{
    EXPECT_EQ(common::LTrim("  a b  "), "a b  ");
    EXPECT_EQ(common::RTrim("  a b  "), "  a b");
    EXPECT_EQ(common::Trim("  a b  "), "a b");
    EXPECT_EQ(common::Trim("   "), "");
    EXPECT_EQ(common::Trim("\ta\t"), "\ta\t");  // blanks only
    // Windows-1252: e acute, o diaeresis, s caron, y diaeresis; the division
    // sign and sharp s have no capital.
    EXPECT_EQ(common::UCase("abc xyz \xE9\xF6\x9A\xFF\xF7\xDF"), "ABC XYZ \xC9\xD6\x8A\x9F\xF7\xDF");
}

}  // namespace
