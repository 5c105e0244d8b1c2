// The lines and pages of the property code lists.
#include <gtest/gtest.h>

#include "app/props/property_lists.h"
#include "props_fixture.h"

namespace {

using props::PropList;
using props::PropListLine;

TEST(PropertyLists, OneGoldenLinePerList)
{
    auto st = props_test::SmallStore();
    st->GeomCount = 2;
    st->GeomKind[1] = "CHS";
    st->GeomDesig[1] = 1683;
    st->GeomOD[1] = 168.3f;
    st->GeomWall[1] = 7.11f;
    st->GeomArea[1] = 3600;
    st->GeomIz[1] = 1.17E7f;
    st->GeomIy[1] = 1.17E7f;
    st->GeomJ[1] = 2.34E7f;
    st->MatCount = 1;
    st->MatName[1] = "STEEL";
    st->MatE[1] = 2.05E5f;
    st->MatNu[1] = 0.3f;
    st->MatG[1] = 7.9E4f;
    st->MatAlpha[1] = 1.2E-5f;
    st->MatDensity[1] = 7.85E-6f;
    st->MatYield[1] = 275;
    st->MatUltimate[1] = 430;
    st->CouplePropCount = 1;
    for (int j = 1; j <= 6; ++j) {
        st->StabStiff(j, 1) = float(j) * 1000;
    }
    st->StabFlag[1] = 2;
    st->StabCode[1] = 3;
    st->IntConstCount = 1;
    for (int j = 0; j <= 6; ++j) {
        st->IntConstTab(j, 1) = std::int16_t(j * 11);
    }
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
    EXPECT_EQ(PropListLine(*st, PropList::IntConst, 0), "");
}

TEST(PropertyLists, WideValuesWidenTheLine)
{
    auto st = props_test::SmallStore();
    st->GeomCount = 1;
    st->GeomWall[1] = 1234567.5f;
    const std::string line = PropListLine(*st, PropList::Geometric, 1);
    EXPECT_NE(line.find("0.0      1234568.0 0.000E00"), std::string::npos) << line;
    st->MatCount = 1;
    st->MatNu[1] = 123.25f;
    EXPECT_NE(PropListLine(*st, PropList::Material, 1).find("0.000E00  123.25 0.000E00"), std::string::npos);
}

TEST(PropertyLists, Paging)
{
    struct Row {
        int count, last, length;
    };
    for (const Row& r : {Row{0, 1, 1}, Row{5, 5, 5}, Row{8, 1, 8}, Row{12, 5, 8}, Row{20, 13, 8}}) {
        const auto p = props::PropListPaging(r.count);
        EXPECT_EQ(p.Last, r.last) << r.count;
        EXPECT_EQ(p.Length, r.length) << r.count;
    }
}

}  // namespace
