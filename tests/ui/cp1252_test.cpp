#include "ui/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252, MapsEveryByteAndBack)
{
    const struct {
        const char* bytes;
        char16_t unicode;
    } table[] = {
        {"A", u'A'},         {"\x80", u'\u20AC'}, {"\x82", u'\u201A'}, {"\x85", u'\u2026'},
        {"\x91", u'\u2018'}, {"\x92", u'\u2019'}, {"\x93", u'\u201C'}, {"\x94", u'\u201D'},
        {"\x96", u'\u2013'}, {"\x97", u'\u2014'}, {"\x9F", u'\u0178'}, {"\x81", u'\u0081'},
        {"\x9D", u'\u009D'}, {"\xA0", u'\u00A0'}, {"\xB0", u'\u00B0'}, {"\xE9", u'\u00E9'},
        {"\xFF", u'\u00FF'},
    };
    for (const auto& t : table) {
        const QString s = ui::FromWindows1252(t.bytes);
        ASSERT_EQ(s.size(), 1) << t.bytes;
        EXPECT_EQ(s.at(0).unicode(), t.unicode) << int(static_cast<unsigned char>(t.bytes[0]));
        EXPECT_EQ(ui::ToWindows1252(s), t.bytes);
    }

    // All 256 bytes survive the round trip, a zero byte included.
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(ui::ToWindows1252(ui::FromWindows1252(all)), all);
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // Greek alpha, a CJK character and one beyond the basic plane (one "?").
    EXPECT_EQ(ui::ToWindows1252(QString::fromUtf8("a\u03B1b\u4E2Dc\U0001F600d")), "a?b?c?d");
    EXPECT_EQ(ui::CharacterOutsideCodePage(QString::fromUtf8("\u20AC\u00E9\u0141\u4E2D")), U'\u0141');
    EXPECT_FALSE(ui::CharacterOutsideCodePage(QString::fromUtf8("\u20AC\u00E9\u2013")));
}

// A message or caption joins the system's code-page text with paths in the
// file system's UTF-8: each shows as written.
TEST(Windows1252, ShownTextReadsUtf8PathsAndCodePageText)
{
    const struct {
        const char* bytes;
        const char* shown;  // UTF-8
    } table[] = {
        {"Kestrav  Model:Tr\xC3\xA4ger 1", "Kestrav  Model:Tr\u00E4ger 1"},
        {"Directory not Found\n\n/home/j\xC3\xBCrgen/Most \xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "Directory not Found\n\n/home/j\u00FCrgen/Most \u0141\u00F3d\u017A"},
        {"Tr\xE4ger \x80 5", "Tr\u00E4ger \u20AC 5"},
        {"\xE4\xB8\xAD / Tr\xE4ger", "\u4E2D / Tr\u00E4ger"},
    };
    for (const auto& t : table) {
        EXPECT_EQ(ui::FromShownText(t.bytes), QString::fromUtf8(t.shown)) << t.bytes;
        // Taken back (to be printed), it shows again as it was.
        EXPECT_EQ(ui::FromShownText(ui::ToShownText(QString::fromUtf8(t.shown))), QString::fromUtf8(t.shown));
    }
    EXPECT_EQ(ui::ToShownText(QString::fromUtf8("Tr\u00E4ger \u20AC \u0141 \u4E2D")),
              "Tr\xE4ger \x80 \xC5\x81 \xE4\xB8\xAD");
    EXPECT_EQ(ui::CaptionText("&1 /home/j\xC3\xBCrgen/A & B"),
              QString::fromUtf8("&1 /home/j\u00FCrgen/A && B"));
}

// A path crosses to a box or a file dialog and back with the file system's
// bytes, those of a folder named in another encoding than UTF-8 included.
TEST(Windows1252, PathsKeepTheFileSystemsBytes)
{
    const struct {
        const char* path;
        const char* shown;  // UTF-8; empty: held but not readable as text
        bool nameableByQt;
    } table[] = {
        {"/home/j\xC3\xBCrgen/Projekt Br\xC3\xBC"
         "cke/Tr\xC3\xA4ger 1",
         "/home/j\u00FCrgen/Projekt Br\u00FCcke/Tr\u00E4ger 1", true},
        {"/srv/Most \xC5\x81\xC3\xB3"
         "d\xC5\xBA/Belka \xC5\x81 \xE4\xB8\xAD \xF0\x9F\x98\x80",
         "/srv/Most \u0141\u00F3d\u017A/Belka \u0141 \u4E2D \U0001F600", true},
        {"/tmp/plain", "/tmp/plain", true},
        {"/srv/Altes Pr\xF3jekt/Neu2", "", false},
        {"/srv/\xC3\xA9\xE9\xFF\xC3/\x80\xED\xA0\x80", "", false},
    };
    for (const auto& t : table) {
        const QString held = ui::PathText(t.path);
        if (*t.shown != '\0') {
            EXPECT_EQ(held, QString::fromUtf8(t.shown)) << t.path;
        }
        EXPECT_EQ(ui::PathBytes(held), t.path);
        EXPECT_EQ(ui::PathNameableByQt(t.path), t.nameableByQt) << t.path;
    }
}

TEST(Windows1252, CaptionsKeepTheirShortcutMarksAndShowEveryOtherAmpersand)
{
    const struct {
        const char* caption;
        const char* text;  // as the widgets take it
    } table[] = {
        {"&Input", "&Input"},
        {"De&lete - SelectBy", "De&lete - SelectBy"},
        {"&3-D View", "&3-D View"},
        {"Reaction Forces & Moments", "Reaction Forces && Moments"},
        {"Beams &Pipes", "Beams &Pipes"},
        {"Tee &/Flange", "Tee &&/Flange"},
        {"Save &", "Save &&"},
        {"A && B", "A && B"},
        {"&&&X", "&&&X"},
        {"", ""},
        {"\x80 &", "\u20AC &&"},
    };
    for (const auto& t : table) {
        EXPECT_EQ(ui::CaptionText(t.caption), QString::fromUtf8(t.text)) << t.caption;
    }
}

}  // namespace
