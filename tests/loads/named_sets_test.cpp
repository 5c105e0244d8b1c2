/*
 * Checks the named set index files on disk. The fixture tests write or reset records of 86 bytes,
 * then compare the raw bytes or the records read back, sharing the store, session and folder of
 * the fixture. Items count from 0, so item n starts at byte n * 86. The last two tests need no
 * files and check how item numbers are read and how the time stamp is written.
 */
#include "app/model/files/named_sets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "load_fixture.h"

namespace {

using loads::NamedSetRecord;
using loads_test::LoadFixture;

class NamedSetsTest : public LoadFixture {};

// The record layout written out byte by byte: 16 flag bytes, 50 and 20
// blank-padded characters.
std::string RecordBytes(const std::string& flags16, const std::string& desc, const std::string& when)
{
    // The padding counts are unsigned, so desc must hold at most 50 characters and when at most
    // 20. With both empty the result is 16 flag bytes and 70 blanks.
    std::string r = flags16;
    r += desc + std::string(50 - desc.size(), ' ');
    r += when + std::string(20 - when.size(), ' ');
    return r;
}

TEST_F(NamedSetsTest, ResetWritesSixFreeIndexesOfCapacityRecords)
{
    // An index longer than the capacity keeps its records beyond it.
    const std::string extra = RecordBytes(std::string("\0\1", 2) + std::string(14, '\0'), "kept", "");
    folder.Write("frame.NSV", std::string(11 * 86, 'x') + extra);

    session.CurNamedSet.Flags[1] = 1;
    loads::ResetNamedSetIndexes(store, session.CurNamedSet);
    EXPECT_FALSE(session.CurNamedSet.InUse());

    const std::string free = RecordBytes(std::string(16, '\0'), "", "");
    for (const char* ext : {".NSL", ".NSC", ".NSG", ".NSP", ".NSS", ".NSV"}) {
        const std::string bytes = Read(File(ext));
        const std::size_t want = std::string(ext) == ".NSV" ? 12 * 86 : 11 * 86;
        // Fatal on a wrong size, because substr throws when a record starts beyond the end. The
        // file that began with 12 records stays at 1032 bytes, the others get 946.
        ASSERT_EQ(bytes.size(), want) << ext;
        for (int n = 0; n <= 10; ++n) {
            EXPECT_EQ(bytes.substr(std::size_t(n) * 86, 86), free) << ext << " record " << n + 1;
        }
    }
    EXPECT_EQ(Read(File(".NSV")).substr(11 * 86), extra);
}

TEST_F(NamedSetsTest, RecordOfItemNIsRecordNPlusOneWithTextsCutToTheirFields)
{
    NamedSetRecord r = loads::FreeNamedSet();
    r.Flags[1] = 1;
    r.Flags[3] = 1;
    r.Description = std::string(60, 'D');
    r.DateTime = "25/03/2004 14:05:09X";  // 21 characters
    r.DateTime += "Y";
    loads::WriteNamedSet(store.ModelPath, ".NSC", 0, r);
    // With item 1 skipped, item 2 still lands at byte 172 and the file grows to 3 * 86 = 258
    // bytes.
    loads::WriteNamedSet(store.ModelPath, ".NSC", 2, r);

    const std::string bytes = Read(File(".NSC"));
    ASSERT_EQ(bytes.size(), 3u * 86);
    const std::string want = RecordBytes(std::string("\0\1\0\1", 4) + std::string(12, '\0'),
                                         std::string(50, 'D'), "25/03/2004 14:05:09X");
    EXPECT_EQ(bytes.substr(0, 86), want);
    EXPECT_EQ(bytes.substr(2 * 86, 86), want);
    // The gap left by the write of item 2 is a free entry to every reader.
    EXPECT_FALSE(loads::ReadNamedSet(store.ModelPath, ".NSC", 1).InUse());

    const NamedSetRecord back = loads::ReadNamedSet(store.ModelPath, ".NSC", 2);
    EXPECT_TRUE(back.InUse());
    EXPECT_EQ(back.Flags[3], 1);
    EXPECT_EQ(back.Description, std::string(50, 'D'));
    EXPECT_EQ(back.DateTime, "25/03/2004 14:05:09X");
}

TEST_F(NamedSetsTest, RecordsBeyondTheFileOrWithoutFileAreFree)
{
    EXPECT_EQ(loads::ReadNamedSet(store.ModelPath, ".NSP", 4), loads::FreeNamedSet());
    EXPECT_FALSE(std::filesystem::exists(File(".NSP")));  // reading creates nothing

    NamedSetRecord r = loads::FreeNamedSet();
    r.Flags[2] = 1;  // an output flag stands by itself
    loads::WriteNamedSet(store.ModelPath, ".NSP", 1, r);
    // Only items 0 and 1 lie in the file, yet the index has the 11 entries asked for; item 9 comes
    // back as a free entry.
    const auto index = loads::ReadNamedSetIndex(store.ModelPath, ".NSP", 11);
    ASSERT_EQ(index.size(), 11u);
    EXPECT_EQ(index[1].Flags[2], 1);
    EXPECT_FALSE(index[1].InUse());
    EXPECT_EQ(index[9], loads::FreeNamedSet());
}

TEST(ItemNumbers, OnlyWholeNumbersInRangeBecomeFileNames)
{
    struct Case {
        const char* text;
        int want;  // -1: refused
    } cases[] = {
        {"0", 0},   {"12", 12}, {" 7 ", 7}, {"500", 500}, {"501", -1}, {"-1", -1},   {"7.5", -1},
        {"3x", -1}, {"", -1},   {"  ", -1}, {"+3", -1},   {"1e2", -1}, {"../3", -1}, {"99999999", -1},
    };
    for (const auto& c : cases) {
        // The limit 500 is itself allowed. Blanks around the digits are skipped, but a sign,
        // point, exponent or letter refuses the whole text, so 7.5 is not cut to 7.
        const auto n = loads::ItemNumberFromText(c.text, 500);
        if (c.want < 0) {
            EXPECT_FALSE(n.has_value()) << '"' << c.text << '"';
        } else {
            ASSERT_TRUE(n.has_value()) << '"' << c.text << '"';
            EXPECT_EQ(*n, c.want);
        }
    }
}

TEST(DateTimeTexts, ShortDateAndLongTime)
{
    const std::tm t = loads_test::FixedNow();
    EXPECT_EQ(loads::DateTimeText(t), "25/03/2004 14:05:09");
}

}  // namespace
