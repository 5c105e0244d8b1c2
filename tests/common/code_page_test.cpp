#include "common/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Which texts read as UTF-8, and what of them the code page holds.
TEST(CodePage, Utf8TextsAndWhatTheCodePageHoldsOfThem)
{
    const struct {
        const char* text;
        bool utf8;
        const char* codePage;  // the text in Windows-1252
        const char* missing;   // the first character it lacks
    } cases[] = {
        {"plain", false, "plain", ""},
        {"Br\xC3\xBC"
         "cke",
         true,
         "Br\xFC"
         "cke",
         ""},
        {"\xE2\x82\xAC 5 \xE2\x80\x93 6", true, "\x80 5 \x96 6", ""},  // euro sign, en dash
        {"B\xC3\xA9ton-\xC5\x81\xCE\xA9", true, "B\xE9ton-", "\xC5\x81"},
        {"\xE4\xB8\xAD", true, "", "\xE4\xB8\xAD"},
        {"\xF0\x9F\x98\x80!", true, "", "\xF0\x9F\x98\x80"},
        // Code-page texts: a letter alone, a cut sequence, an over-long form
        // and an encoded surrogate are no UTF-8.
        {"Tr\xE4ger", false, "", ""},
        {"Br\xC3", false, "", ""},
        {"\xC0\xAF", false, "", ""},
        {"\xE0\x80\xAF", false, "", ""},
        {"\xED\xA0\x80", false, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::IsUtf8Text(c.text), c.utf8) << c.text;
        if (!c.utf8) {
            // A code-page text is in the code page already.
            EXPECT_EQ(common::InCodePage(c.text).Text, c.text);
            EXPECT_EQ(common::InCodePage(c.text).Missing, "");
            continue;
        }
        EXPECT_EQ(common::InCodePage(c.text).Missing, c.missing) << c.text;
        const common::CodePageText cp = common::Utf8ToWindows1252(c.text);
        EXPECT_EQ(cp.Missing, c.missing) << c.text;
        if (cp.Missing.empty()) {
            EXPECT_EQ(cp.Text, c.codePage) << c.text;
        }
    }
}

// Byte-order marks are taken out wherever they stand, and nothing else.
TEST(CodePage, ByteOrderMarksAreTakenOut)
{
    const struct {
        const char* text;
        const char* without;
    } cases[] = {
        {"", ""},
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBB\xBF\xEF\xBB\xBFHead", "Head"},
        {"Head\r\n\xEF\xBB\xBFX\r\n", "Head\r\nX\r\n"},
        {"a\xEF\xBB\xBF"
         "b\xEF\xBB\xBF",
         "ab"},
        // Parts of a mark are no mark.
        {"\xEF\xBB"
         "c\xBB\xBF",
         "\xEF\xBB"
         "c\xBB\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::WithoutUtf8Marks(c.text), c.without) << c.text;
    }
}

// A mark at the edge of an item is taken out; one between two characters
// stays, so that it joins nothing, and a message shows it.
TEST(CodePage, LooseByteOrderMarksAreTakenOut)
{
    const std::string m(common::kUtf8Mark);
    const struct {
        std::string text, without, shown;
    } cases[] = {
        {m + m, "", ""},
        {m + "1," + m + "2" + m + "\r" + m + "\n", "1,2\r\n", "1,2\r\n"},
        {"1 " + m + "\t" + m + " 2", "1 \t 2", "1 \t 2"},
        {"1" + m + m + "2,3", "1" + m + m + "2,3", "1<U+FEFF><U+FEFF>2,3"},
        {"-" + m + "1", "-" + m + "1", "-<U+FEFF>1"},
    };
    for (const auto& c : cases) {
        const std::string without = common::WithoutLooseUtf8Marks(c.text);
        EXPECT_EQ(without, c.without) << c.shown;
        EXPECT_EQ(common::ShownUtf8Marks(without), c.shown) << c.shown;
    }
}

// Every byte of the code page maps to its character and back; its five
// unassigned bytes keep their own value.
TEST(CodePage, EveryByteRoundTrips)
{
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = common::Windows1252CodePoint(static_cast<unsigned char>(b));
        EXPECT_EQ(common::Windows1252Byte(cp), static_cast<char>(b)) << b;
    }
    EXPECT_EQ(common::Windows1252CodePoint(0x80), U'\u20AC');
    EXPECT_EQ(common::Windows1252CodePoint(0x8D), U'\u008D');
    EXPECT_FALSE(common::Windows1252Byte(U'\u0141'));
}

}  // namespace
