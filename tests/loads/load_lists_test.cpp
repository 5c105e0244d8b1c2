// The load lists as the list windows show them and the values the element
// load entry windows hand over and write: lines worked by hand from the
// column layouts, the paging rule, the counters, the sort, the removal and
// the edit of an entry.
#include "app/loads/load_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/loads/load_entries.h"
#include "app/loads/load_interpreter.h"
#include "common/load_case_lines.h"
#include "common/text.h"
#include "load_fixture.h"

namespace {

using loads::ElemLoadKind;
using loads::LoadListKind;
using loads_test::LoadFixture;

// Drives the load list and entry window functions against a small in-memory store, and compares
// the text and table contents they leave with fixed expected values. Tests that need tables write
// entries straight into the store, set the matching count themselves, call one operation and then
// read the same tables back. Entries, components and elements are numbered from 1. GoogleTest
// builds a fresh fixture for each TEST_F, so a hidden element or a lowered count in one test
// doesn't reach the next. Rules that work on plain numbers or strings are tested without a store.
class LoadLists : public LoadFixture {
protected:
    LoadLists()
    {
        // The limit is set before the tables are allocated. The highest entry number the tests
        // write is 30, in the paging test, so a lower limit has to stay at or above that.
        store.MaxLoadEntries = 40;
        store.AllocLoadTables();
    }
    // Writes entry k directly, without the checks of an entry window. Components beyond the given
    // values keep what the table already holds, so a short list such as {2, 20} sets only the
    // first two.
    void NodeForce(int k, int node, std::vector<float> values)
    {
        store.NodeForceNode[k] = std::int16_t(node);
        for (std::size_t j = 0; j < values.size(); ++j) {
            store.NodeForceValue(int(j) + 1, k) = values[j];
        }
        // The count only grows here, so entries can be written in any order and rewriting a low
        // one doesn't hide those above it. A test that wants fewer entries lowers the count
        // itself.
        store.NodeForceCount = std::max<std::int16_t>(store.NodeForceCount, std::int16_t(k));
    }
};

TEST(LoadListPaging, PagesOfTwelve)
{
    struct Case {
        int count, max, large;
    };
    // Below 12 entries both numbers equal the count. From 12 on the page step stays 12 and Max is
    // the first line of the last full page: 30 - 12 + 1 = 19, and 12 - 12 + 1 = 1.
    for (const Case& c :
         {Case{0, 0, 0}, Case{5, 5, 5}, Case{11, 11, 11}, Case{12, 1, 12}, Case{30, 19, 12}}) {
        const loads::ListPaging p = loads::ListPages(c.count);
        EXPECT_EQ(p.Max, c.max) << c.count;
        EXPECT_EQ(p.LargeChange, c.large) << c.count;
    }
}

TEST_F(LoadLists, PagesNeverPassTheCount)
{
    for (int k = 1; k <= 30; ++k) {
        NodeForce(k, 1 + k % 6, {float(k)});
    }
    EXPECT_EQ(loads::ListPage(store, LoadListKind::NodeForce, 19, 12, false).size(), 12U);
    // A page of 12 from entry 19 ends at entry 30, whose node is 1 + 30 % 6 = 1. This pins the
    // last line of the list as reachable from the highest scroll position.
    EXPECT_EQ(loads::ListPage(store, LoadListKind::NodeForce, 19, 12, false).back().substr(0, 6), "1     ");
    // Only the count is lowered; entries 6 to 30 still hold their values. Five lines from entry 3
    // would run to entry 7, so the three lines expected below show that the count, not the table
    // contents, ends a page.
    store.NodeForceCount = 5;
    const std::vector<std::string> page = loads::ListPage(store, LoadListKind::NodeForce, 1, 5, false);
    ASSERT_EQ(page.size(), 5U);
    EXPECT_EQ(loads::ListPage(store, LoadListKind::NodeForce, 3, 5, false).size(), 3U);
}

// One line of each list, worked by hand from the column table.
TEST_F(LoadLists, LinesOfEachList)
{
    // The values cover each branch of the number format: 0 and 0.0005 turn scientific at the small
    // end, 20000 at the large end, while -1500, 12.5 and 1 stay fixed with three decimals.
    NodeForce(1, 3, {0, -1500, 12.5f, 0.0005f, 20000, 1, 0});
    EXPECT_EQ(loads::ListLine(store, LoadListKind::NodeForce, 1, false),
              "3     "
              "  0.000E00 -1500.000    12.500 5.000E-04  2.000E04     1.000  0.000E00");

    store.NodeTempCount = 2;
    store.NodeTempNode[1] = 4;
    // A temperature of 0 prints as 0.000, unlike a nodal force of 0, which prints as 0.000E00. The
    // two lists therefore can't share one rule for zero.
    store.NodeTempValue[1] = 0;
    store.NodeTempNode[2] = 6;
    store.NodeTempValue[2] = 0.0005f;
    EXPECT_EQ(loads::ListLine(store, LoadListKind::NodeTemp, 1, false), "4          0.000");
    EXPECT_EQ(loads::ListLine(store, LoadListKind::NodeTemp, 2, false), "6      5.000E-04");

    store.PointLoadCount = 2;
    store.PointLoadElems[1] = 2;
    // The axis code is shown as a letter: 1 gives G and 2 gives L here, and 3 gives P in the
    // distributed loads below.
    store.PointLoadCode[1] = 1;
    store.PointLoadDist[1] = 2.5f;
    store.PointLoadComp(2, 1) = -10;
    store.PointLoadComp(6, 1) = 15000;
    store.PointLoadElems[2] = 3;
    store.PointLoadCode[2] = 2;
    EXPECT_EQ(loads::ListLine(store, LoadListKind::PointLoad, 1, false),
              "2      G    2.500     0.000   -10.000     0.000     0.000     0.000  1.500E04");
    EXPECT_EQ(loads::ListLine(store, LoadListKind::PointLoad, 2, false).substr(0, 8), "3      L");

    store.DistLoadCount = 2;
    store.DistLoadElem[1] = 2;
    store.DistLoadCode[1] = 3;
    // The stored end stays 0, which stands for the far end, and the line shows the element's
    // length, 4.0, in its place.
    store.DistLoadStartEnd(1, 1) = 0.5f;  // on to the end of element 2, 4 long
    store.DistLoadValue(3, 1) = -2.25f;
    store.DistLoadValue(4, 1) = 12000;
    store.DistLoadElem[2] = 4;
    store.DistLoadCode[2] = 1;
    // An end other than 0 is shown as stored, with the decimals it needs: 3.125, next to a start
    // of 0.0.
    store.DistLoadStartEnd(2, 2) = 3.125f;
    EXPECT_EQ(loads::ListLine(store, LoadListKind::DistLoad, 1, false),
              "2      P      0.5      4.0       0.0       0.0     -2.25  1.200E04       0.0       0.0");
    EXPECT_EQ(loads::ListLine(store, LoadListKind::DistLoad, 2, false).substr(0, 26),
              "4      G      0.0    3.125");

    // Thermal loads are held per element, so the index passed to ListLine is the element number
    // and not a position in a list.
    store.ElemTemp[4] = 20;
    store.ElemPressOut[4] = 5;
    store.ElemTempOpp[4] = 10;
    EXPECT_EQ(loads::ListLine(store, LoadListKind::ElemThermal, 4, false),
              " 4           20.0        0.0        5.0       10.0");
    // One large pressure switches both pressure columns to scientific form, so the 5.0 of the line
    // above becomes 5.000E+00. The temperatures on either side keep their fixed form.
    store.ElemPressIn[4] = 20000;
    EXPECT_EQ(loads::ListLine(store, LoadListKind::ElemThermal, 4, false),
              " 4           20.0  2.000E+04  5.000E+00       10.0");

    // Label below 1: an empty line; hidden item with visible-only: its bare label.
    store.PointLoadElems[2] = 0;
    EXPECT_EQ(loads::ListLine(store, LoadListKind::PointLoad, 2, false), "");
    // Entry 1 lies on element 2 and entry 2 on element 4, so with visible-only set the first
    // shrinks to its label while the second keeps its full line.
    store.ElemVisible[2] = 0;
    store.ElemVisible[4] = 1;
    EXPECT_EQ(loads::ListLine(store, LoadListKind::DistLoad, 1, true), "2");
    EXPECT_EQ(loads::ListLine(store, LoadListKind::DistLoad, 2, true).substr(0, 8), "4      G");
}

TEST(LoadListCounter, OpeningAndAfterACommand)
{
    struct Case {
        LoadListKind kind;
        const char *open, *after;
    };
    // Only two kinds change their wording after a command: point loads spell out "Element", and
    // the thermal counter loses its leading space and gains an equals sign. Both forms are matched
    // to the character.
    for (const Case& c : {
             Case{LoadListKind::NodeForce, " 12 Nodal Loads", " 12 Nodal Loads"},
             Case{LoadListKind::NodeTemp, " 12 Nodal Temperatures", " 12 Nodal Temperatures"},
             Case{LoadListKind::PointLoad, " 12 El Point Loads", " 12 Element Point Loads"},
             Case{LoadListKind::DistLoad, " 12 Dist Element Loads", " 12 Dist Element Loads"},
             Case{LoadListKind::ElemThermal, " Applied to 12 Elements", "Applied to  = 12 Elements"},
         }) {
        EXPECT_EQ(loads::ListCounter(c.kind, 12, false), c.open);
        EXPECT_EQ(loads::ListCounter(c.kind, 12, true), c.after);
    }
    EXPECT_EQ(loads::ListCounter(LoadListKind::NodeForce, 0, true), " 0 Nodal Loads");
}

TEST_F(LoadLists, SortCarriesEveryValueWithItsNode)
{
    // In each entry the second component is ten times the first, so a row left behind by the sort
    // shows up at once. The odd values 100, 5 and 9 do the same for the third and seventh
    // components.
    NodeForce(1, 7, {1, 10, 100, 0, 0, 0, 5});
    NodeForce(2, 3, {2, 20});
    NodeForce(3, 7, {3, 30});
    NodeForce(4, 1, {4, 40, 0, 0, 0, 0, 9});
    loads::SortLoadList(store, LoadListKind::NodeForce);
    // The comb sort leaves the two loads of node 7 in the order its passes give.
    const int nodes[] = {1, 3, 7, 7};
    // The first components name the original entries: 4, 2, 3, 1. Entry 3 comes out ahead of entry
    // 1 although both are on node 7, so the order of equal nodes is not kept, and another sorting
    // method could change this expectation.
    const float fx[] = {4, 2, 3, 1};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(store.NodeForceNode[k], nodes[k - 1]) << k;
        EXPECT_EQ(store.NodeForceValue(1, k), fx[k - 1]) << k;
        EXPECT_EQ(store.NodeForceValue(2, k), fx[k - 1] * 10) << k;
    }
    EXPECT_EQ(store.NodeForceValue(7, 1), 9);
    // Entry 1 has moved to place 4, and its third and seventh components, 100 and 5, must have
    // come along.
    EXPECT_EQ(store.NodeForceValue(3, 4), 100);
    EXPECT_EQ(store.NodeForceValue(7, 4), 5);

    // Point loads: distance and axis code follow their element.
    store.PointLoadCount = 2;
    store.PointLoadElems[1] = 4;
    store.PointLoadDist[1] = 1.5f;
    store.PointLoadCode[1] = 2;
    store.PointLoadElems[2] = 2;
    store.PointLoadDist[2] = 0.5f;
    store.PointLoadCode[2] = 1;
    loads::SortLoadList(store, LoadListKind::PointLoad);
    EXPECT_EQ(store.PointLoadElems[1], 2);
    EXPECT_EQ(store.PointLoadDist[1], 0.5f);
    EXPECT_EQ(store.PointLoadCode[2], 2);
    EXPECT_EQ(store.PointLoadDist[2], 1.5f);
}

TEST_F(LoadLists, ThermalRowsListedAndClearedWithTheirCount)
{
    // An external pressure alone is enough to make element 3 a thermal row, so the test for an
    // empty row has to look beyond the temperature.
    store.ElemPressOut[3] = 7;  // only an external pressure
    store.ElemTemp[1] = 20;
    // The lines above write to the tables directly, which leaves the count unchanged; the recount
    // brings it to 2 before the removals are checked against it.
    loads::RecountElemTemp(store);
    EXPECT_EQ(loads::ThermalListElements(store), (std::vector<int>{1, 3}));
    EXPECT_EQ(loads::ListPage(store, LoadListKind::ElemThermal, 1, 99, false).size(), 2U);
    // The last argument is the element number, 3, although that element is the second row of the
    // list. Removal clears its values in place and no other element moves.
    EXPECT_TRUE(loads::RemoveListEntry(store, LoadListKind::ElemThermal, 3));
    EXPECT_EQ(store.ElemPressOut[3], 0);
    EXPECT_EQ(store.ElemTempCount, 1);
    // An element that held nothing does not lower the count.
    EXPECT_FALSE(loads::RemoveListEntry(store, LoadListKind::ElemThermal, 2));
    EXPECT_EQ(store.ElemTempCount, 1);
    // Reads the element number back out of a finished line. Thermal lines start with a space
    // before the label, which this reading has to allow for.
    EXPECT_EQ(loads::ThermalLineElement(loads::ListLine(store, LoadListKind::ElemThermal, 1, false)), 1);
}

TEST(LoadListLines, LineOfItem)
{
    EXPECT_TRUE(loads::LineOfItem("12        1.000", 12));
    EXPECT_TRUE(loads::LineOfItem("12", 12));
    // The whole label must match: 120 begins with 12 but is another item. A plain prefix
    // comparison would pick the wrong line.
    EXPECT_FALSE(loads::LineOfItem("120       1.000", 12));
    EXPECT_FALSE(loads::LineOfItem("", 12));
}

TEST_F(LoadLists, EditMovesOnlyToALineElement)
{
    loads::LoadContext ctx = Ctx();
    store.PointLoadCount = 1;
    store.PointLoadElems[1] = 2;
    store.PointLoadDist[1] = 1;
    // Slot 0 is unused, so slot n holds the nth value. For a point load, slots 1 to 6 are the
    // components, 7 is the distance and 8 the axis code.
    loads::EntryReals r{};
    r[2] = -5;
    r[7] = 2;
    r[8] = 2;
    // Element 5 is a shell, 0 and 9 are no elements: refused, the entry stays.
    for (int element : {5, 0, 9}) {
        EXPECT_EQ(loads::WriteElemLoad(ctx, ElemLoadKind::Point, 1, element, r),
                  loads::EditStatus::NotLineElement);
        // The component is checked along with the element, because a refusal must come before the
        // first write; an entry changed halfway would keep element 2 but already hold -5.
        EXPECT_EQ(store.PointLoadElems[1], 2);
        EXPECT_EQ(store.PointLoadComp(2, 1), 0);
    }
    EXPECT_EQ(loads::WriteElemLoad(ctx, ElemLoadKind::Point, 1, 3, r), loads::EditStatus::Written);
    EXPECT_EQ(store.PointLoadElems[1], 3);
    EXPECT_EQ(store.PointLoadComp(2, 1), -5);
    EXPECT_EQ(store.PointLoadCode[1], 2);
    // Only one entry exists, so entry 2 is refused even though element 3 itself is acceptable.
    EXPECT_EQ(loads::WriteElemLoad(ctx, ElemLoadKind::Point, 2, 3, r), loads::EditStatus::NoEntry);

    // Distributed distances outside the element become 0.
    store.DistLoadCount = 1;
    store.DistLoadElem[1] = 1;
    // Six intensities, then the start 1 and the end 99. The last argument is the axis choice
    // counted from 0, so 2 is stored as code 3.
    loads::EntryReals d = loads::ElemLoadReals(ElemLoadKind::Dist, {1, 2, 3, 4, 5, 6, 1, 99}, 2);
    EXPECT_EQ(loads::WriteElemLoad(ctx, ElemLoadKind::Dist, 1, 5, d), loads::EditStatus::NotLineElement);
    EXPECT_EQ(loads::WriteElemLoad(ctx, ElemLoadKind::Dist, 1, 4, d), loads::EditStatus::Written);
    EXPECT_EQ(store.DistLoadElem[1], 4);
    EXPECT_EQ(store.DistLoadValue(6, 1), 6);
    EXPECT_EQ(store.DistLoadStartEnd(1, 1), 1);
    // The end of 99 lies beyond the element and is stored as 0, while the valid start of 1 is
    // kept. Each distance is judged on its own.
    EXPECT_EQ(store.DistLoadStartEnd(2, 1), 0);
    EXPECT_EQ(store.DistLoadCode[1], 3);
}

TEST_F(LoadLists, ThermalEditKeepsTheCountRight)
{
    loads::LoadContext ctx = Ctx();
    store.ElemTemp[2] = 30;
    loads::RecountElemTemp(store);
    // The hand-over order is temperature, internal pressure, opposite temperature, external
    // pressure. The list columns put the external pressure before the opposite temperature, so
    // values can't be passed by column position.
    const loads::EntryReals on = loads::ElemLoadReals(ElemLoadKind::Thermal, {10, 1, 12, 2}, 0);
    EXPECT_EQ(loads::WriteElemLoad(ctx, ElemLoadKind::Thermal, 3, 3, on), loads::EditStatus::Written);
    EXPECT_EQ(store.ElemTemp[3], 10);
    EXPECT_EQ(store.ElemPressIn[3], 1);
    EXPECT_EQ(store.ElemTempOpp[3], 12);
    EXPECT_EQ(store.ElemPressOut[3], 2);
    EXPECT_EQ(store.ElemTempCount, 2);
    // Writing zeros to an element that held a load empties its row, so the count drops from 2 to
    // 1. The edit of element 3 above raised it because that row was empty before.
    EXPECT_EQ(loads::WriteElemLoad(ctx, ElemLoadKind::Thermal, 2, 2, loads::EntryReals{}),
              loads::EditStatus::Written);
    EXPECT_EQ(store.ElemTempCount, 1);
}

// The uniform window takes only a load uniform over the whole clear span as
// the readers place it, and never rewrites the places or the far intensity of
// any other entry; a place typed to the span's end within the readers' slack
// is the whole span.
TEST_F(LoadLists, UniformWindowTakesOnlyAWholeUniformLoad)
{
    loads::LoadContext ctx = Ctx();
    struct Case {
        float start, end, wa, wb;
        bool uniform;
    };
    const float length = store.ElemLength[2];  // 4
    const Case cases[] = {
        {2.1f, 0, -1000, -1000, false},  // a piece to the far end
        {0, 0, -1000, -3000, false},     // varying over the span
        {0, 1, -1000, -1000, false},     // a piece from the start
        {0, 0, -1000, -1000, true},
        {0, length, -1000, -1000, true},
        {0, length * (1 + 2e-6f), -1000, -1000, true},  // within the slack of the end
    };
    for (const Case& c : cases) {
        store.DistLoadCount = 1;
        store.DistLoadElem[1] = 2;
        // Every case reuses entry 1, and the previous pass may have written to it, so all six
        // intensities are cleared before the case sets its own two.
        for (int j = 1; j <= 6; ++j) {
            store.DistLoadValue(j, 1) = 0;
        }
        store.DistLoadValue(3, 1) = c.wa;
        store.DistLoadValue(4, 1) = c.wb;
        store.DistLoadStartEnd(1, 1) = c.start;
        store.DistLoadStartEnd(2, 1) = c.end;
        store.DistLoadCode[1] = 1;
        SCOPED_TRACE(testing::Message() << c.start << " " << c.end << " " << c.wb);
        EXPECT_EQ(!loads::DistLoadPartialOrVarying(store, 1), c.uniform);
        // Full describes the span only: the case from -1000 to -3000 is full but not uniform. The
        // expected value is written for this table, where 1 is the only end short of the span; a
        // new case with another partial end needs a different condition.
        EXPECT_EQ(loads::ShownDistLoad(store, 1).full, c.start == 0 && c.end != 1);
        const loads::EntryReals r = loads::ElemLoadReals(ElemLoadKind::Uniform, {0, -2000, 0}, 0);
        const loads::EditStatus st = loads::WriteElemLoad(ctx, ElemLoadKind::Uniform, 1, 2, r);
        EXPECT_EQ(st, c.uniform ? loads::EditStatus::Written : loads::EditStatus::NoEntry);
        // Even an accepted edit leaves the places as they were stored, so an end typed slightly
        // past 4 isn't replaced by 4 or 0.
        EXPECT_EQ(store.DistLoadStartEnd(1, 1), c.start);
        EXPECT_EQ(store.DistLoadStartEnd(2, 1), c.end);
        // One uniform value fills both ends, components 3 and 4. For a refused entry both keep
        // their old intensities, including a far end that differs from the near one.
        EXPECT_EQ(store.DistLoadValue(3, 1), c.uniform ? -2000 : c.wa);
        EXPECT_EQ(store.DistLoadValue(4, 1), c.uniform ? -2000 : c.wb);
    }
}

// A rigid link carries no member loads: every window path refuses it with
// the readers' words, and the entry or copy stays off it.
TEST_F(LoadLists, RigidLinkTakesNoMemberLoad)
{
    loads::LoadContext ctx = Ctx();
    // A geometry of -1 marks the element as a rigid link; nothing else about element 3 changes.
    store.ElemGeom[3] = -1;
    EXPECT_FALSE(loads::CarriesMemberLoads(store, 3));
    EXPECT_EQ(loads::MemberLoadMisfit(store, 3, "ED"),
              "Loads on Element 3 Not Applied: the element is a rigid link, which carries no member loads");
    loads::EntryReals r = loads::ElemLoadReals(ElemLoadKind::Dist, {0, 0, -1000, -1000, 0, 0, 0, 0}, 0);
    // Entry 0 means nothing was added. The same load with the same callback is accepted on element
    // 2 below, so the refusal comes from the element and not from the values.
    EXPECT_EQ(loads::AddDistLoad(ctx, 3, r, [] { return true; }).entry, 0);
    EXPECT_EQ(
        loads::AddPointLoad(ctx, 3, loads::ElemLoadReals(ElemLoadKind::Point, {0, -5, 0, 0, 0, 0, 1}, 0))
            .entry,
        0);
    // These additions must succeed for the rest to mean anything: the edit and the copies below
    // need an existing entry, hence ASSERT instead of EXPECT.
    ASSERT_GT(loads::AddDistLoad(ctx, 2, r, [] { return true; }).entry, 0);
    ASSERT_GT(
        loads::AddPointLoad(ctx, 2, loads::ElemLoadReals(ElemLoadKind::Point, {0, -5, 0, 0, 0, 0, 1}, 0))
            .entry,
        0);
    // Moving entry 1 onto the link gives the same status as moving a load onto a shell, and the
    // final check confirms that it remains on element 2.
    EXPECT_EQ(loads::WriteElemLoad(ctx, ElemLoadKind::Dist, 1, 3, r), loads::EditStatus::NotLineElement);
    EXPECT_TRUE(loads::CopyDistLoads(ctx, 2, 1).entries.empty());
    EXPECT_TRUE(loads::CopyPointLoads(ctx, 2, 1).entries.empty());
    EXPECT_EQ(store.DistLoadCount, 1);
    EXPECT_EQ(store.PointLoadCount, 1);
    EXPECT_EQ(store.DistLoadElem[1], 2);
}

TEST(ElemLoadHandOver, UniformLoadHasEqualEndsAndFullSpan)
{
    const loads::EntryReals r = loads::ElemLoadReals(ElemLoadKind::Uniform, {1.5f, -2, 3}, 1);
    // Each of the three values fills a pair of slots, one for each end: 1.5 in slots 1 and 2, -2
    // in 3 and 4, 3 in 5 and 6. Start and end are 0 for the full span, and slot 9 holds axis
    // choice 1 as code 2.
    const loads::EntryReals want{0, 1.5f, 1.5f, -2, -2, 3, 3, 0, 0, 2, 0};
    EXPECT_EQ(r, want);
    const loads::EntryReals p = loads::ElemLoadReals(ElemLoadKind::Point, {1, 2, 3, 4, 5, 6, 7}, 1);
    EXPECT_EQ(p[7], 7);
    // A point load has one distance instead of two, so its axis code sits in slot 8 and not in
    // slot 9 as for the uniform load.
    EXPECT_EQ(p[8], 2);
}

TEST(ElemLoadFields, DisplayAndReverse)
{
    struct Case {
        float v;
        const char* text;
    };
    // 10000 is still written in fixed form, and larger sizes of either sign turn scientific. A
    // tiny value such as -0.00025 shows as 0.0 without its sign, so the field text does not always
    // give back the stored number.
    for (const Case& c : {Case{12000, "1.200E04"}, Case{12.5f, "12.5"}, Case{3, "3.0"},
                          Case{10000, "10000.0"}, Case{-0.00025f, "0.0"}, Case{-20000, "-2.000E04"}}) {
        EXPECT_EQ(loads::RealFieldText(c.v), c.text) << c.v;
    }
    EXPECT_EQ(loads::ReversedPointDistance(2.5f, 10), "7.5");
    EXPECT_EQ(loads::ReversedPointDistance(7.5f, 10), "2.5");
    EXPECT_EQ(loads::ReversedPointDistance(1.0f / 3, 1), "0.6667");
    // A full span stays 0 and 0 when reversed. For a piece from 2 to the far end of 10, the
    // mirrored start falls on the near end and is written 0.0, and the end becomes 10 - 2 = 8.
    EXPECT_EQ(loads::ReversedDistDistances(0, 0, 10), (std::array<std::string, 2>{"0.0", "0.0"}));
    EXPECT_EQ(loads::ReversedDistDistances(2, 0, 10), (std::array<std::string, 2>{"0.0", "8.0"}));
    EXPECT_EQ(loads::ReversedDistDistances(2, 7, 10), (std::array<std::string, 2>{"3.0", "8.0"}));
    // On a member with end offsets a place p from node 1 lies at p + shift on
    // the clear span, and is mirrored about the clear span's middle: node 1
    // 0.3 after the clear start of 2.6 (2.5 to 0.1 on it; 0.4 to 2.4 becomes
    // 0.2 to 2.2), 0.1 before the clear start of 1.6 (0.01 to 1.59 on it).
    EXPECT_EQ(loads::ReversedPointDistance(2.2f, 2.6f, 0.3f), "-0.2");
    EXPECT_EQ(loads::ReversedPointDistance(0.11f, 1.6f, -0.1f), "1.69");
    EXPECT_EQ(loads::ReversedDistDistances(0.1f, 2.1f, 2.6f, 0.3f),
              (std::array<std::string, 2>{"-0.1", "1.9"}));
    EXPECT_EQ(loads::ReversedDistDistances(0, 2.1f, 2.6f, 0.3f), (std::array<std::string, 2>{"-0.1", "0.0"}));
    // Reversed, a piece loads the same length where the readers place it: a
    // mirrored end at a clear end is written 0, one at node 1 of a shifted
    // member as a place that is not 0 (0 would read as the clear start).
    struct Piece {
        float a, b, length, shift;
    };
    // The first piece is the delicate one: 1 to 2 lies at 1.3 to 2.3 on the clear span and mirrors
    // to 0.3 to 1.3, so its new start is exactly node 1. The last, 0 to 2.3, reaches the clear end
    // and must stay a full span.
    for (const Piece& p : {Piece{1, 2, 2.6f, 0.3f}, Piece{1.3f, 0, 2.6f, 0.3f}, Piece{0, 1, 2.6f, 0.3f},
                           Piece{0.5f, 1.5f, 2.6f, 0.3f}, Piece{0, 2.3f, 2.6f, 0.3f}}) {
        const std::array<std::string, 2> ab = loads::ReversedDistDistances(p.a, p.b, p.length, p.shift);
        // The check goes through the text, as a window would hand it back, so rounding in the
        // written form counts too. Both strings must parse, since the results are dereferenced
        // unchecked.
        const float na = *common::ParseSingle(ab[0]), nb = *common::ParseSingle(ab[1]);
        const common::PlacedPiece was = common::PlaceMemberPiece(p.a, p.b, p.length, p.shift);
        const common::PlacedPiece now = common::PlaceMemberPiece(na, nb, p.length, p.shift);
        // Mirroring swaps the ends: the new start is measured from the old end. The tolerance
        // covers the rounding of the text and of single precision.
        EXPECT_NEAR(now.From, p.length - was.To, 1e-5)
            << p.a << " " << p.b << " -> " << ab[0] << " " << ab[1];
        EXPECT_NEAR(now.To, p.length - was.From, 1e-5)
            << p.a << " " << p.b << " -> " << ab[0] << " " << ab[1];
    }
}

}  // namespace

namespace {

// Adds face pressures to the tables and helpers of LoadLists. Face writes one entry with four
// pressures in the ratio 1 to 4, so each row of an entry holds a different value and a mixed-up
// row can be told apart, unless p1 is 0.
class FaceAndDispLists : public LoadLists {
protected:
    void Face(int k, int element, int face, int dir, float p1)
    {
        store.FacePressElem[k] = std::int16_t(element);
        store.FacePressFace[k] = std::int16_t(face);
        store.FacePressDir[k] = std::int16_t(dir);
        for (int j = 1; j <= 4; ++j) {
            store.FacePressValue(j, k) = p1 * float(j);
        }
        store.FacePressCount = std::max<std::int16_t>(store.FacePressCount, std::int16_t(k));
    }
};

// The two lines worked by hand from their layouts: the face-pressure line in
// "####0.000" from 0.001 to 10000 and scientific otherwise (0 too); the
// displacement line scientific only for small values other than 0, a free
// freedom blank.
TEST_F(FaceAndDispLists, LinesCountersAndHeads)
{
    // Starting from 0 leaves the fourth pressure at 0 for the scientific zero. The other three are
    // set by hand; 10000 sits on the upper limit and is still written in fixed form.
    Face(1, 12, 3, 1, 0);
    store.FacePressValue(1, 1) = 1.5f;
    store.FacePressValue(2, 1) = 20000;
    store.FacePressValue(3, 1) = 10000;
    EXPECT_EQ(loads::ListLine(store, LoadListKind::FacePress, 1, false),
              "12     3-1        1.500  2.000E04 10000.000  0.000E00");

    store.NodeDispCount = 1;
    store.NodeDispNode[1] = 5;
    // Freedoms 2, 4 and 5 are not set and so print as blanks. 20000 stays fixed here, where a face
    // pressure of that size turns scientific, and -0.001 is just large enough to stay fixed as
    // well.
    store.NodeDispValue(1, 1) = 0.0004f;
    store.NodeDispValue(3, 1) = 20000;
    store.NodeDispValue(6, 1) = -0.001f;
    EXPECT_EQ(loads::ListLine(store, LoadListKind::NodeDisp, 1, false),
              "5      4.000E-04           20000.000                        -0.001");
    // A freedom held at 0 shows 0.000, a free one nothing.
    store.NodeDispValue(2, 1) = common::kHeldAtZero;
    EXPECT_EQ(loads::ListLine(store, LoadListKind::NodeDisp, 1, false),
              "5      4.000E-04     0.000 20000.000                        -0.001");

    // A hidden element with visible-only gives the bare label; no label, no line.
    store.ElemVisible[12] = 0;
    EXPECT_EQ(loads::ListLine(store, LoadListKind::FacePress, 1, true), "12");
    store.NodeDispNode[1] = 0;
    EXPECT_EQ(loads::ListLine(store, LoadListKind::NodeDisp, 1, false), "");

    EXPECT_EQ(loads::ListCounter(LoadListKind::FacePress, 7, false), " 7 Element E/F Press Loads");
    EXPECT_EQ(loads::ListCounter(LoadListKind::NodeDisp, 7, true), " 7 Prescribed Displacements");
    // Wrapping the expected name in std::string makes the comparison one of text; two C strings
    // would be compared by address.
    EXPECT_EQ(loads::ListFormName(LoadListKind::FacePress), std::string("frmFEPreLst"));
    EXPECT_EQ(loads::ListKindOfForm("frmFXList"), LoadListKind::NodeDisp);
    EXPECT_EQ(loads::ListHeader(LoadListKind::FacePress).substr(0, 17), "Elem   Face      ");
    EXPECT_EQ(loads::ListHeader(LoadListKind::NodeDisp).substr(0, 16), "Node          Tx");
}

TEST_F(FaceAndDispLists, SortAndDeleteMoveEveryColumn)
{
    // The base pressure equals the element number, so after the sort each value shows which
    // element it belongs to: the fourth pressure of element 5 must be 20.
    Face(1, 7, 2, 3, 7);
    Face(2, 3, 4, 1, 3);
    Face(3, 5, 6, 2, 5);
    loads::SortLoadList(store, LoadListKind::FacePress);
    const int elems[] = {3, 5, 7}, faces[] = {4, 6, 2}, dirs[] = {1, 2, 3};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(store.FacePressElem[k], elems[k - 1]) << k;
        EXPECT_EQ(store.FacePressFace[k], faces[k - 1]) << k;
        EXPECT_EQ(store.FacePressDir[k], dirs[k - 1]) << k;
        EXPECT_EQ(store.FacePressValue(4, k), 4.0f * float(elems[k - 1])) << k;
    }
    // After the sort, entry 2 is element 5. Removing it moves element 7 down from place 3 with its
    // face, direction and pressures, the third being 3 * 7 = 21.
    ASSERT_TRUE(loads::RemoveListEntry(store, LoadListKind::FacePress, 2));
    EXPECT_EQ(store.FacePressCount, 2);
    EXPECT_EQ(store.FacePressElem[2], 7);
    EXPECT_EQ(store.FacePressFace[2], 2);
    EXPECT_EQ(store.FacePressDir[2], 3);
    EXPECT_EQ(store.FacePressValue(3, 2), 21.0f);

    store.NodeDispCount = 3;
    const int nodes[] = {7, 3, 5};
    for (int k = 1; k <= 3; ++k) {
        store.NodeDispNode[k] = std::int16_t(nodes[k - 1]);
        for (int j = 1; j <= 6; ++j) {
            // Each value encodes its node and freedom: freedom 6 of node 7 is 76. A value that
            // lands in the wrong row or column is recognisable from the number alone.
            store.NodeDispValue(j, k) = float(nodes[k - 1] * 10 + j);
        }
    }
    loads::SortLoadList(store, LoadListKind::NodeDisp);
    for (int k = 1; k <= 3; ++k) {
        // The sorted nodes 3, 5, 7 follow 2k + 1, which the expected values use in place of a
        // second table.
        EXPECT_EQ(store.NodeDispNode[k], 2 * k + 1) << k;
        EXPECT_EQ(store.NodeDispValue(6, k), float((2 * k + 1) * 10 + 6)) << k;
    }
    ASSERT_TRUE(loads::RemoveListEntry(store, LoadListKind::NodeDisp, 1));
    EXPECT_EQ(store.NodeDispCount, 2);
    EXPECT_EQ(store.NodeDispNode[1], 5);
    // Removing the first entry shifts both remaining ones: node 5 arrives at place 1 with 51 and
    // node 7 at place 2 with 76.
    EXPECT_EQ(store.NodeDispValue(1, 1), 51.0f);
    EXPECT_EQ(store.NodeDispValue(6, 2), 76.0f);
}

}  // namespace
