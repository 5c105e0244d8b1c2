// The lines and pages of the property code lists.
#include <gtest/gtest.h>

#include "app/props/property_lists.h"
#include "props_fixture.h"

namespace {

using props::PropList;
using props::PropListLine;

TEST(PropertyLists, OneGoldenLinePerList)
{
    // SmallStore and OneCodeInEachList fill the tables, and GeomCount = 2 then brings code 2 into
    // use with its fields still zero, so the zero row can be told from a row above the count.
    auto st = props_test::SmallStore();
    props_test::OneCodeInEachList(*st);
    st->GeomCount = 2;
    EXPECT_EQ(PropListLine(*st, PropList::Geometric, 1),
              "1    CHS 1683      168.3    7.11    3.600E03  1.170E07  1.170E07  2.340E07");
    // A designation of 0 shows blanks.
    EXPECT_EQ(PropListLine(*st, PropList::Geometric, 2),
              "2                  0.0      0.0     0.000E00  0.000E00  0.000E00  0.000E00");
    EXPECT_EQ(PropListLine(*st, PropList::Material, 1),
              "1     STEEL     2.050E05  0.3   7.900E04  1.200E-05 7.850E-06 2.750E02  4.300E02");
    EXPECT_EQ(PropListLine(*st, PropList::Couple, 1),
              "1     1.000E03  2.000E03  3.000E03  4.000E03  5.000E03  6.000E03  2  3");
    EXPECT_EQ(PropListLine(*st, PropList::IntConst, 1), "1     0     11    22    33    44    55    66");
    // Above the count: an empty line.
    EXPECT_EQ(PropListLine(*st, PropList::Geometric, 3), "");
    // Codes start at 1, so code 0 gives an empty line as well.
    EXPECT_EQ(PropListLine(*st, PropList::IntConst, 0), "");
}

TEST(PropertyLists, WideValuesWidenTheLine)
{
    auto st = props_test::SmallStore();
    st->GeomCount = 1;
    // The wall column is normally eight characters wide. The nine of 1234568.0 push the rest of
    // the line right, and one blank still separates the columns. Seven significant digits remain
    // of 1234567.5.
    st->GeomWall[1] = 1234567.5f;
    const std::string line = PropListLine(*st, PropList::Geometric, 1);
    EXPECT_NE(line.find("0.0      1234568.0 0.000E00"), std::string::npos) << line;
    st->MatCount = 1;
    // 123.25 fills the six characters of its column exactly, and a blank must still follow.
    st->MatNu[1] = 123.25f;
    EXPECT_NE(PropListLine(*st, PropList::Material, 1).find("0.000E00  123.25 0.000E00"), std::string::npos);
}

TEST(PropertyLists, Paging)
{
    struct Row {
        int count, last, length;
    };
    // Eight lines are the most shown at once: 12 codes give Last = 12 - 8 + 1 = 5. With 5 codes
    // both results are 5, and an empty list still gives 1 and 1.
    for (const Row& r : {Row{0, 1, 1}, Row{5, 5, 5}, Row{8, 1, 8}, Row{12, 5, 8}, Row{20, 13, 8}}) {
        const auto p = props::PropListPaging(r.count);
        EXPECT_EQ(p.Last, r.last) << r.count;
        EXPECT_EQ(p.Length, r.length) << r.count;
    }
}

}  // namespace
