/*
 * Checks how property loads are stored by code, shown as fixed-width list lines and typed into
 * value fields. The fixture makes tables for three codes; the list test fills them through Set and
 * compares whole lines with text built by hand. The other tests cover scrolling, key and text
 * filtering, and codes for which the tables have no room.
 */
#include "app/loads/property_load_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "load_fixture.h"

namespace {

using loads_test::LoadFixture;

class PropertyLoadLines : public LoadFixture {
protected:
    PropertyLoadLines()
    {
        // The count must be set before the tables are made, since their size follows it: codes 1
        // to 3 get a slot.
        store.GeomCount = 3;
        store.AllocLoadTables();
    }
    void Set(int code, std::array<float, 6> values, bool projected)
    {
        ASSERT_TRUE(loads::StorePropLoads(store, code, loads::PropLoads{values, projected}));
    }
};

// The list lines, written out column by column: code in 6, the projection
// flag, X, Y, Z ending at 18, 31 and 44, the temperature at 57, Pi and Po,
// blanks to 80.
TEST_F(PropertyLoadLines, ListLinesFollowTheColumnLayout)
{
    // The six values are X, Y, Z, temperature, Pi and Po, in that order; true puts a P in column
    // 7.
    Set(1, {1.5f, -2, 0, 20, 0, 0}, false);
    Set(2, {12500, 0, 0.125f, 0, 10, 20000}, true);
    Set(3, {0, 0, 0, -7.25f, 20000, 5}, false);
    const std::vector<std::string> want = {
        std::string("1      ") + "       1.5 " + "      -2.0   " + "       0.0   " + "      20.0   " +
            "       0.0" + "       0.0" + "   ",
        // 12500 turns scientific; Po 20000 with Pi 10 stays in the plain pattern.
        std::string("2     P") + " 1.250E+04 " + "       0.0   " + "     0.125   " + "       0.0   " +
            "      10.0" + "   20000.0" + "   ",
        // Pi 20000 makes both pressures scientific.
        std::string("3      ") + "       0.0 " + "       0.0   " + "       0.0   " + "     -7.25   " +
            " 2.000E+04" + " 5.000E+00" + "   ",
    };
    EXPECT_EQ(loads::PropLoadPage(store, 1, 3), want);
    for (const std::string& line : want) {
        EXPECT_EQ(line.size(), 80u);
    }
    // Scrolled to the last code, the page ends in empty lines; code 0 has no line either.
    EXPECT_EQ(loads::PropLoadPage(store, 3, 3), (std::vector<std::string>{want[2], "", ""}));
    EXPECT_EQ(loads::PropLoadLine(store, 0), "");
    const std::string header = loads::PropListHeader();
    // The sum is the column where the heading ends, which must match the last digit of the numbers
    // below: X fills columns 8 to 17, Po 68 to 77.
    EXPECT_EQ(header.find("X - UDL") + 7, 17u);
    EXPECT_EQ(header.find("Press Po") + 8, 77u);
}

TEST_F(PropertyLoadLines, ScrollRangeAndNextCode)
{
    struct Case {
        int codes, maximum, page;
    } cases[] = {{0, 1, 1}, {1, 1, 1}, {3, 3, 3}, {7, 7, 7}, {8, 1, 8}, {20, 13, 8}};
    for (const auto& c : cases) {
        // Up to 7 codes the maximum is the code count, but at least 1. With 8 or 20 codes it is
        // the last code that can head a full page of 8: 20 - 8 + 1 = 13.
        const loads::PropListScroll r = loads::PropListScrollRange(c.codes);
        EXPECT_EQ(r.Minimum, 1) << c.codes;
        EXPECT_EQ(r.Maximum, c.maximum) << c.codes;
        EXPECT_EQ(r.Page, c.page) << c.codes;
    }
    EXPECT_EQ(loads::NextPropCode(1, 3), 2);
    EXPECT_EQ(loads::NextPropCode(3, 3), 3);
    EXPECT_EQ(loads::NextPropCode(9, 3), 3);
}

TEST_F(PropertyLoadLines, ValueFieldsFilterKeysAndShowTheirPattern)
{
    struct Key {
        char in, out;
    } keys[] = {{'e', 'E'}, {'E', 'E'}, {'7', '7'}, {'-', '-'}, {'+', '+'},
                {',', ','}, {' ', ' '}, {'a', 0},   {'x', 0},   {':', 0}};
    for (const auto& k : keys) {
        std::int16_t key = k.in;
        loads::KeyFilterPropValue(key);
        EXPECT_EQ(key, k.out) << k.in;
    }
    struct Text {
        const char* in;
        const char* out;
    } texts[] = {{"12.5", "12.5"},     {"1", "1.0"},
                 {"abc", "0.0"},       {"", "0.0"},
                 {"1,5", "1.5"},       {"0.123456", "0.123456"},
                 {"10000", "10000.0"}, {"20000", "2.000E04"},
                 {"-1E-7", "-1E-07"},  {"-12345.6", "-12345.6"}};
    for (const auto& t : texts) {
        std::string s = t.in;
        // The text is rewritten in place: a comma counts as the decimal point, and text that is no
        // number becomes 0.0. The exponent of 2.000E04 has no plus sign, unlike in the list lines.
        loads::PropValueLeaveCheck(s);
        EXPECT_EQ(s, t.out) << t.in;
    }
}

TEST_F(PropertyLoadLines, CodesWithoutASlotAreRefused)
{
    EXPECT_EQ(loads::PropCodeSlots(store), 3);
    const loads::PropLoads p{{1, 2, 3, 4, 5, 6}, true};
    EXPECT_FALSE(loads::StorePropLoads(store, 0, p));
    EXPECT_FALSE(loads::StorePropLoads(store, 4, p));
    // A code added after the tables were made has no slot either.
    store.GeomCount = 4;
    // The slot count is bounded by both GeomCount and the tables made earlier, so raising
    // GeomCount alone still gives 3, while setting it to 0 gives 0.
    EXPECT_EQ(loads::PropCodeSlots(store), 3);
    EXPECT_FALSE(loads::StorePropLoads(store, 4, p));
    store.GeomCount = 0;
    EXPECT_EQ(loads::PropCodeSlots(store), 0);
    EXPECT_FALSE(loads::StorePropLoads(store, 1, p));
    EXPECT_EQ(loads::ReadPropLoads(store, 1).Values, (std::array<float, 6>{}));
}

}  // namespace
