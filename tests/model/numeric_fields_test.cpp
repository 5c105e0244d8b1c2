// Key filters, the real-number check and the right-aligned formatter of the
// numeric text boxes.
#include "app/model/language/numeric_fields.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

// Types the keys into a box through the filter, as the key-press event does.
template <typename Filter>
std::string Type(const std::string& keys, Filter filter)
{
    std::string text;
    for (char k : keys) {
        std::int16_t key = static_cast<unsigned char>(k);
        filter(key);
        if (key != 0) {
            text += static_cast<char>(key);
        }
    }
    return text;
}

TEST(NumericFields, IntegerFilterPassesDigitsAndBackspaceOnly)
{
    EXPECT_EQ(Type("12a3", model::KeyFilterInteger), "123");
    for (int key : std::initializer_list<int>{'-', '.', ',', '+', 'E', ' ', 3, 22, 24, 13}) {
        auto k = static_cast<std::int16_t>(key);
        model::KeyFilterInteger(k);
        EXPECT_EQ(k, 0) << key;
    }
    for (int key : std::initializer_list<int>{8, '0', '9'}) {
        auto k = static_cast<std::int16_t>(key);
        model::KeyFilterInteger(k);
        EXPECT_EQ(k, key);
    }
}

TEST(NumericFields, RealFilterTurnsSmallEIntoCapital)
{
    EXPECT_EQ(Type("1e-5", model::KeyFilterReal), "1E-5");
    EXPECT_EQ(Type("1e+5", model::KeyFilterReal), "1E5");  // no plus sign
    EXPECT_EQ(Type("-2,5x.0", model::KeyFilterReal), "-2,5.0");
    for (int key : std::initializer_list<int>{3, 8, 22, 24}) {  // copy, backspace, paste, cut
        auto k = static_cast<std::int16_t>(key);
        model::KeyFilterReal(k);
        EXPECT_EQ(k, key);
    }
    for (int key : std::initializer_list<int>{'+', 'a', 'D', ' ', 13, 1, 127}) {
        auto k = static_cast<std::int16_t>(key);
        model::KeyFilterReal(k);
        EXPECT_EQ(k, 0) << key;
    }
}

TEST(NumericFields, ValidateRealTextReplacesWhatIsNotANumber)
{
    struct Case {
        const char* text;
        const char* after;
    };
    const Case cases[] = {
        {"", "0"},
        {"abc", "0"},
        {"1E99", "0"},  // beyond the float32 range
        {"-", "0"},
        {".", "0"},
        {"1E", "0"},
        {"1,2,3", "0"},
        {"1,234.5", "0"},
        {" 12.50", " 12.50"},  // left exactly as typed
        {"-3E2", "-3E2"},
        {"1e-5", "1e-5"},
        {"1,5", "1,5"},  // a decimal comma
        {"3.4028235E38", "3.4028235E38"},
        {"7.", "7."},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        model::ValidateRealText(text);
        EXPECT_EQ(text, c.after) << '"' << c.text << '"';
    }
    EXPECT_EQ(model::ParseRealText("1,5"), 1.5f);
    EXPECT_EQ(model::ParseRealText(" -2.25 "), -2.25f);
    EXPECT_EQ(model::ParseRealText("1,5E2"), 150.0f);
    EXPECT_FALSE(model::ParseRealText("1.5,").has_value());
}

TEST(NumericFields, FormatRightAlignsAndNeverCutsAValue)
{
    struct Case {
        float value;
        const char* pattern;
        int width;
        const char* text;
    };
    const Case cases[] = {
        {3.14159f, "0.00", 8, "    3.14"},
        {123456, "0", 4, "123456"},  // too wide: the field grows
        {-1234.5f, "0.0", 5, "-1234.5"},
        {0, "####", 5, "     "},
        {12, "####", 0, "12"},
        {5, "0", -3, "5"},
        {1.5e6f, "0.000E+00", 11, "  1.500E+06"},
        {0.5f, ".00", 5, "  .50"},
        {45.0f, "###0.0##", 8, "    45.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model::FormatRight(c.value, c.pattern, static_cast<std::int16_t>(c.width)), c.text)
            << c.value << " \"" << c.pattern << "\" " << c.width;
    }
}

// The text a real box shows once left: the display text where it keeps every
// digit of the value, else the plain form.
TEST(NumericFields, AllDigitsTextKeepsTheValueTyped)
{
    struct Case {
        float value;
        const char *display, *shown;
    };
    for (const Case& c :
         {Case{5.0f, "5.0", "5.0"}, Case{0.0625f, "0.063", "0.0625"}, Case{-1.25E-3f, "-0.001", "-0.00125"},
          Case{1234567.8f, "1.235E06", "1234567.75"}, Case{1.2345E-4f, "1.235E-04", "0.00012345"},
          Case{20000.0f, "2.000E04", "2.000E04"}, Case{0.0f, "0.000E00", "0.000E00"}}) {
        EXPECT_EQ(model::AllDigitsText(c.value, c.display), c.shown) << c.display;
    }
}

// A value in a display pattern keeps its digits, whatever the pattern: the
// pattern's text while it shows them all, else the plain form. Left boxes
// show their typed text so ("1,5" is 1.5; what is not a number is 0).
TEST(NumericFields, PatternTextsKeepEveryDigit)
{
    struct Row {
        float x;
        const char* pattern;
        const char* want;
    };
    for (const Row& r : {Row{1, "###0.0#", "1.0"}, Row{1.25f, "###0.0#", "1.25"},
                         Row{2E-05f, "###0.0#", "2E-05"}, Row{0.125f, "###0.0#", "0.125"},
                         Row{-0.001f, "###0.0", "-0.001"}, Row{1234567, "###0.0#", "1234567.0"},
                         Row{3.2E+08f, "###0.0#", "320000000.0"}, Row{0, "###0.0#", "0.0"},
                         Row{12345.6f, "0.000E-00", "12345.6"}, Row{1234567.8f, "0.00E-00", "1234567.75"},
                         Row{20000, "0.000E-00", "2.000E04"}, Row{0.0625f, "####0.00", "0.0625"}}) {
        EXPECT_EQ(model::AllDigitsInPattern(r.x, r.pattern), r.want) << r.x << " " << r.pattern;
    }
    struct Typed {
        const char *text, *pattern, *shown;
    };
    for (const Typed& t : {Typed{"1234567.8", "0.000E-00", "1234567.8"}, Typed{"1,5", "#####0.0##", "1.5"},
                           Typed{"1,5E-2", "#####0.0##", "0.015"}, Typed{"0,5", "####0.0##", "0.5"},
                           Typed{"-1.25E-3", "####0.0###", "-0.00125"}, Typed{"1.5.2", "####0.0###", "0.0"},
                           Typed{"", "####0.0##", "0.0"}}) {
        EXPECT_EQ(model::RealBoxText(t.text, t.pattern), t.shown) << t.text;
    }
    for (const float v : {12345.6f, -1.25E-3f, 1234567.8f}) {
        EXPECT_EQ(model::ParseRealText(model::ScaledRealText(v)), v) << v;
    }
}

}  // namespace
