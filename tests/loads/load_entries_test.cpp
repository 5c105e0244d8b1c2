/*
 * Exercises the functions that add, replace, copy, delete and count entries in the load lists of a
 * model store. The fixture enlarges a small frame with finite elements, so that a test can show
 * both the targets an operation takes and those it refuses. Tests call an operation, then read the
 * store's 1-based arrays and counters directly, so the order and position of entries are checked
 * as well as their values. Operations that may speak to the user take a context, and their
 * messages are read back from the prompter. The last tests pass lists through a case file, where
 * the tables must be erased and allocated again between writing and reading.
 */
#include "app/loads/load_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/loads/load_case_file.h"
#include "app/loads/load_interpreter.h"
#include "app/model/store/element_offsets.h"
#include "common/records.h"
#include "load_fixture.h"

namespace {

using loads::EntryReals;
using loads::EntryStatus;
using loads::LoadList;
using loads_test::LoadFixture;

// The frame of the load fixture with finite elements beside it (nodes 1-10):
//   e5  shell (type 50) on nodes 1 2 3 4
//   e6  3-node plane element (type 30) on nodes 1 4 6
//   e7  4-node plane element (type 30) on nodes 1 4 3 2
//   e8  8-node solid (type 70) on nodes 1 2 3 4 7 8 9 10
class LoadEntries : public LoadFixture {
protected:
    LoadEntries()
    {
        // The count is raised first because labels above NodeCount are refused. Nodes 7 to 10
        // repeat the X and Y of nodes 1 to 4 at Z 2, which gives the solid its second layer.
        store.NodeCount = 10;
        for (int n = 7; n <= 10; ++n) {
            store.NodeX[n] = store.NodeX[n - 6];
            store.NodeY[n] = store.NodeY[n - 6];
            store.NodeZ[n] = 2;
            store.NodeDefined[n] = std::int16_t(n);
        }
        Nodes(5, 50, {1, 2, 3, 4});
        Nodes(6, 30, {1, 4, 6});
        Nodes(7, 30, {1, 4, 3, 2});
        Nodes(8, 70, {1, 2, 3, 4, 7, 8, 9, 10});
        store.ElementCount = 8;
        // The lists again, so that the temperature list has a place per node.
        store.AllocLoadTables();
    }

    // Makes label e a finite element by giving its type and its node list, which is filled from
    // index 1. Raising ElementCount is left to the caller.
    void Nodes(int e, std::int16_t type, std::initializer_list<int> nodes)
    {
        store.ElemType[e] = type;
        store.ElemNodeCount[e] = std::int16_t(nodes.size());
        // The two end-node fields are cleared, so an element made here has its nodes in ElemNodes
        // alone.
        store.ElemNode1[e] = store.ElemNode2[e] = 0;
        int j = 0;
        for (int n : nodes) {
            store.ElemNodes(++j, e) = std::int16_t(n);
        }
    }

    // Builds the numbered input fields of an entry. Filling starts at index 1 and fields not given
    // stay 0, so in {0, -5, 0, 0, 0, 0, 12, 2.5} the distance 12 lands in r[7] and the code 2.5 in
    // r[8]. Index 0 carries the face number of a face load, which the tests set by hand.
    static EntryReals Reals(std::initializer_list<float> v, int from = 1)
    {
        EntryReals r{};
        for (float x : v) {
            r[std::size_t(from++)] = x;
        }
        return r;
    }

    // Returns the node or element labels of a list in slot order. Comparing the whole vector
    // therefore checks the counter, the order and the absence of stray entries in one step.
    std::vector<int> Labels(LoadList list) const
    {
        std::vector<int> out;
        // The lambda has no declared return type, so every counter returned in it must have the
        // same type or it will not compile. PickList leaves the switch and is answered by the
        // return after it.
        const auto count = [&] {
            switch (list) {
                case LoadList::NodeForce:
                    return store.NodeForceCount;
                case LoadList::NodeDisp:
                    return store.NodeDispCount;
                case LoadList::NodeTemp:
                    return store.NodeTempCount;
                case LoadList::PointLoad:
                    return store.PointLoadCount;
                case LoadList::DistLoad:
                    return store.DistLoadCount;
                case LoadList::FacePress:
                    return store.FacePressCount;
                case LoadList::PickList:
                    break;
            }
            return store.PickListCount;
        }();
        for (int k = 1; k <= count; ++k) {
            switch (list) {
                case LoadList::NodeForce:
                    out.push_back(store.NodeForceNode[k]);
                    break;
                case LoadList::NodeDisp:
                    out.push_back(store.NodeDispNode[k]);
                    break;
                case LoadList::NodeTemp:
                    out.push_back(store.NodeTempNode[k]);
                    break;
                case LoadList::PointLoad:
                    out.push_back(store.PointLoadElems[k]);
                    break;
                case LoadList::DistLoad:
                    out.push_back(store.DistLoadElem[k]);
                    break;
                case LoadList::FacePress:
                    out.push_back(store.FacePressElem[k]);
                    break;
                case LoadList::PickList:
                    out.push_back(store.PickList[k]);
                    break;
            }
        }
        return out;
    }

    // The four corner pressures of slot k, in corner order.
    std::vector<float> Corners(int k) const
    {
        return {store.FacePressValue(1, k), store.FacePressValue(2, k), store.FacePressValue(3, k),
                store.FacePressValue(4, k)};
    }
};

// ---- node loads -----------------------------------------------------------------------

TEST_F(LoadEntries, ForcesAppendWhileDisplacementsAndTemperaturesReplace)
{
    EXPECT_EQ(loads::AddNodeForce(store, 3, Reals({1, 2, 3, 4, 5, 6, 7})).status, EntryStatus::Added);
    // The fields left out are 0 and the node already has a force, yet the call takes slot 2
    // instead of touching slot 1.
    EXPECT_EQ(loads::AddNodeForce(store, 3, Reals({9})).entry, 2);
    EXPECT_EQ(Labels(LoadList::NodeForce), (std::vector<int>{3, 3}));
    EXPECT_EQ(store.NodeForceValue(7, 1), 7);

    EXPECT_EQ(loads::AddNodeDisp(store, 2, Reals({0.1f})).status, EntryStatus::Added);
    EXPECT_EQ(loads::AddNodeDisp(store, 4, Reals({0.4f})).status, EntryStatus::Added);
    // The new displacement overwrites the whole entry in its old slot: the 0.1 in component 1
    // becomes 0 and is not kept or added to, while node 4 stays in slot 2.
    const loads::EntryOutcome again = loads::AddNodeDisp(store, 2, Reals({0, 0.2f, 0, 0, 0, 0.6f}));
    EXPECT_EQ(again.status, EntryStatus::Replaced);
    EXPECT_EQ(again.entry, 1);
    EXPECT_EQ(Labels(LoadList::NodeDisp), (std::vector<int>{2, 4}));
    EXPECT_EQ(store.NodeDispValue(1, 1), 0);
    EXPECT_EQ(store.NodeDispValue(6, 1), 0.6f);

    loads::AddNodeTemp(store, 5, Reals({20}));
    EXPECT_EQ(loads::AddNodeTemp(store, 5, Reals({35})).status, EntryStatus::Replaced);
    EXPECT_EQ(store.NodeTempCount, 1);
    EXPECT_EQ(store.NodeTempValue[1], 35);

    // No node, no entry.
    store.NodeDefined[9] = 0;
    // Node 9 has just been made undefined; 0, 11 and -1 lie outside 1 to NodeCount, which is 10.
    for (int n : {0, 9, 11, -1}) {
        EXPECT_EQ(loads::AddNodeForce(store, n, Reals({1})).status, EntryStatus::None) << n;
        EXPECT_EQ(loads::AddNodeDisp(store, n, Reals({1})).status, EntryStatus::None) << n;
        EXPECT_EQ(loads::AddNodeTemp(store, n, Reals({1})).status, EntryStatus::None) << n;
    }
    EXPECT_EQ(store.NodeForceCount, 2);
}

// The third argument tells a pick from a plain delete. A pick that finds several forces removes
// none and returns how many there are; a plain delete removes the one added last.
TEST_F(LoadEntries, DeletingAForceTakesTheLastAddedUnlessAPickFindsSeveral)
{
    for (float fx : {1.0f, 2.0f, 3.0f}) {
        loads::AddNodeForce(store, 4, Reals({fx}));
    }
    loads::AddNodeForce(store, 2, Reals({8}));
    // A picked node with several forces keeps them all for the user to choose.
    EXPECT_EQ(loads::DeleteNodeForce(store, 4, true).count, 3);
    EXPECT_EQ(store.NodeForceCount, 4);

    // The list is 4, 4, 4, 2 here. The force with value 3 in slot 3 goes, and the entry of node 2
    // closes the gap by moving from slot 4 to slot 3.
    const loads::DeleteOutcome out = loads::DeleteNodeForce(store, 4, false);
    EXPECT_TRUE(out.removed);
    EXPECT_EQ(Labels(LoadList::NodeForce), (std::vector<int>{4, 4, 2}));
    EXPECT_EQ(store.NodeForceValue(1, 1), 1);
    EXPECT_EQ(store.NodeForceValue(1, 2), 2);
    EXPECT_EQ(store.NodeForceValue(1, 3), 8);  // moved down with its values

    // A lone force goes even on a pick; nothing on a node without one.
    EXPECT_TRUE(loads::DeleteNodeForce(store, 2, true).removed);
    EXPECT_FALSE(loads::DeleteNodeForce(store, 6, false).removed);
    EXPECT_EQ(store.NodeForceCount, 2);
}

// The capacity limits new entries only. Replacing needs no free slot, so a displacement or
// temperature on a node already listed must still be accepted when the list is full.
TEST_F(LoadEntries, FullListsAddNothingButStillReplace)
{
    struct Case {
        LoadList list;
        loads::EntryOutcome (*add)(model::ModelStore&, int, const EntryReals&);
    };
    for (const Case& c :
         {Case{LoadList::NodeForce, loads::AddNodeForce}, Case{LoadList::NodeDisp, loads::AddNodeDisp},
          Case{LoadList::NodeTemp, loads::AddNodeTemp}}) {
        SCOPED_TRACE(int(c.list));
        // Every round starts from empty tables, so what one list was filled with cannot affect the
        // next.
        store.EraseLoadTables();
        store.AllocLoadTables();
        const int cap = loads::ListCapacity(store, c.list);
        ASSERT_GT(cap, 1);
        // Node 1 first, then other labels (undefined labels are refused, so
        // the list is filled through node 1 for forces and straight for the others).
        EXPECT_EQ(c.add(store, 1, Reals({1})).status, EntryStatus::Added);
        for (int k = 2; k <= cap; ++k) {
            // Forces append, so node 1 can fill the whole list. The other two lists would replace
            // node 1's entry each time, so their counters are raised directly with label 0, which
            // matches neither node 1 nor node 2 in the checks below.
            if (c.list == LoadList::NodeForce) {
                c.add(store, 1, Reals({1}));
            } else if (c.list == LoadList::NodeDisp) {
                ++store.NodeDispCount, store.NodeDispNode[k] = 0;
            } else {
                ++store.NodeTempCount, store.NodeTempNode[k] = 0;
            }
        }
        const std::vector<int> before = Labels(c.list);
        // Node 2 is not in the list and would need a new slot. The refusal must also leave the
        // labels as they were.
        EXPECT_EQ(c.add(store, 2, Reals({5})).status, EntryStatus::Full);
        EXPECT_EQ(Labels(c.list), before);
        if (c.list != LoadList::NodeForce) {
            // Node 1 still holds slot 1, so its entry is found and overwritten in place.
            EXPECT_EQ(c.add(store, 1, Reals({5})).status, EntryStatus::Replaced);
        }
    }
    EXPECT_EQ(loads::ListFullMessage(store, LoadList::NodeDisp),
              "The list of prescribed displacements is full (20 entries): nothing more was added");
}

// ---- element loads --------------------------------------------------------------------

TEST_F(LoadEntries, LineLoadsStayOnTheirElement)
{
    auto ctx = Ctx();
    // Point load at 12 on element 2, 4 long between its nodes: to mid-span,
    // with the message.
    const loads::EntryOutcome p = loads::AddPointLoad(ctx, 2, Reals({0, -5, 0, 0, 0, 0, 12, 2.5f}));
    ASSERT_EQ(p.status, EntryStatus::Added);
    EXPECT_EQ(store.PointLoadDist[p.entry], 2);
    EXPECT_EQ(store.PointLoadCode[p.entry], 2);  // 2.5 to the even neighbour
    EXPECT_EQ(prompter.Messages(),
              std::vector<std::string>{"Point Load Re-postioned to Mid Span on Element 2"});

    // Distances off the element stand at its ends, and the message says so.
    const loads::EntryOutcome d = loads::AddDistLoad(ctx, 2, Reals({0, 0, -3, -3, 0, 0, -1, 15, 3.5f}));
    ASSERT_EQ(d.status, EntryStatus::Added);
    // Both distances are stored as 0, the -1 before the start and the 15 beyond the end alike, and
    // one message reports the two fields together.
    EXPECT_EQ(store.DistLoadStartEnd(1, d.entry), 0);
    EXPECT_EQ(store.DistLoadStartEnd(2, d.entry), 0);
    // A code halfway between two integers goes to the even one: 3.5 gives 4, as 2.5 gave 2 above.
    // Rounding halves up would pass here but fail for 2.5.
    EXPECT_EQ(store.DistLoadCode[d.entry], 4);
    EXPECT_EQ(prompter.Messages().back(),
              "Distributed Load on Element 2 set to the element's end (distance 0): field 3 (start -1) lies "
              "before the element's start; field 4 (end 15) lies beyond the element's length of 4");
    // Places on the element, however near its end, are kept as typed.
    const std::size_t told = prompter.Messages().size();
    // 4.00001 is just past the length of 4, so the range check has a small tolerance. Within it
    // the value is stored unchanged and no message is given.
    const loads::EntryOutcome near = loads::AddDistLoad(ctx, 2, Reals({0, 0, -3, -3, 0, 0, 1, 4.00001f, 1}));
    EXPECT_EQ(store.DistLoadStartEnd(2, near.entry), 4.00001f);
    const loads::EntryOutcome at = loads::AddPointLoad(ctx, 2, Reals({0, -5, 0, 0, 0, 0, 4.00001f, 1}));
    EXPECT_EQ(store.PointLoadDist[at.entry], 4.00001f);
    EXPECT_EQ(prompter.Messages().size(), told);

    // Not on finite elements, nor on labels that are no element.
    for (int e : {5, 8, 0, 9, 40}) {
        // Elements 5 and 8 are a shell and a solid; 0, 9 and 40 lie outside the labels 1 to 8.
        EXPECT_EQ(loads::AddPointLoad(ctx, e, Reals({1})).status, EntryStatus::None) << e;
        EXPECT_EQ(loads::AddDistLoad(ctx, e, Reals({1})).status, EntryStatus::None) << e;
        EXPECT_EQ(loads::SetElemThermal(store, e, Reals({50}), {1, 1}).status, EntryStatus::None) << e;
    }
    // Face pressures only on finite elements, and only on faces they have.
    EXPECT_EQ(loads::AddFacePressure(store, 2, Reals({1, 1, 1, 1}, 1)).status, EntryStatus::None);
    // Fields 1 to 4 are the corner pressures and field 5 the direction. The face number goes in
    // field 0 and is rounded like the codes, 2.5 giving face 2.
    EntryReals face = Reals({7, 7, 7, 7, 1});
    face[0] = 2.5f;  // face 2
    const loads::EntryOutcome f = loads::AddFacePressure(store, 7, face);
    ASSERT_EQ(f.status, EntryStatus::Added);
    EXPECT_EQ(store.FacePressFace[f.entry], 2);
    face[0] = 5;  // a 4-node plane element has edges 1 to 4
    EXPECT_EQ(loads::AddFacePressure(store, 7, face).status, EntryStatus::NoFace);
    // Face 5 does not exist on the 3-node element either, and the distributed form makes the same
    // check. Only the first pressure on element 7 is stored.
    EXPECT_EQ(loads::AddDistFacePressure(store, 6, face).status, EntryStatus::NoFace);
    EXPECT_EQ(store.FacePressCount, 1);
}

// The pressure is interpolated linearly between two coordinates and evaluated at the corners. From
// 10 at 0 to 30 at 4 it is 10 + 5x, so the corners at X 1, 4 and 0 get 15, 30 and 10; the corner
// at 5 is out of range and gets 0.
TEST_F(LoadEntries, DistributedFacePressureFollowsTheCoordinate)
{
    // Face 1 of the shell is its surface, corners 1 2 3 4 at local X 1, 4, 5, 0.
    const float x[] = {1, 4, 5, 0};
    for (int j = 0; j < 4; ++j) {
        store.NodeLocal(1, j + 1) = x[j];
    }
    // A slot freed by a delete still holds the pressures that moved down.
    EntryReals old = Reals({99, 99, 99, 99, 1});
    old[0] = 1;
    // Two equal entries are added and both deleted. The count returns to 0 while 99 remains in the
    // slots, so a corner that is skipped and not written as 0 would show up in the first case.
    loads::AddFacePressure(store, 5, old);
    loads::AddFacePressure(store, 5, old);
    loads::DeleteFacePressure(store, 5, false);
    loads::DeleteFacePressure(store, 5, false);

    struct Case {
        float s, ps, e, pe;
        std::vector<float> want;  // empty = nothing added
    };
    const Case cases[] = {
        {0, 10, 4, 30, {15, 30, 0, 10}},
        {4, 30, 0, 10, {15, 30, 0, 10}},  // given in reverse
        {4.5f, 0, 5, 10, {0, 0, 10, 0}},
        {2, 5, 2, 5, {}},  // equal coordinates
        {6, 1, 8, 2, {}},  // no corner in the range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        // Resetting only the counter makes the next case reuse slot 1 with the values of the case
        // before it still there.
        store.FacePressCount = 0;
        EntryReals r = Reals({c.s, c.ps, c.e, c.pe, 1, 1});
        // Face 1, set in field 0 because Reals starts at field 1.
        r[0] = 1;
        const loads::EntryOutcome out = loads::AddDistFacePressure(store, 5, r);
        // An empty expectation stands for a refused range, which must leave the counter alone too.
        if (c.want.empty()) {
            EXPECT_EQ(out.status, EntryStatus::None);
            EXPECT_EQ(store.FacePressCount, 0);
            continue;
        }
        ASSERT_EQ(out.status, EntryStatus::Added);
        EXPECT_EQ(Corners(out.entry), c.want);
        EXPECT_EQ(store.FacePressFace[out.entry], 1);
        EXPECT_EQ(store.FacePressDir[out.entry], 1);
    }
}

// ElemTempCount is the number of elements that hold thermal or pressure loading, not the number of
// calls made. Setting and clearing must therefore compare the element's state before and after.
TEST_F(LoadEntries, ElemTempCountCountsElementsHoldingLoading)
{
    // "Temp" only, 0 and 20: the element holds loading.
    const loads::EntryOutcome t = loads::SetElemThermal(store, 1, Reals({0, 7, 20, 7}), {0, 1});
    EXPECT_EQ(t.entry, 1);
    EXPECT_EQ(store.ElemPressIn[1], 0);  // pressures not ticked
    EXPECT_EQ(store.ElemTempOpp[1], 20);
    EXPECT_EQ(store.ElemTempCount, 1);
    // A second define on the same element is still one element.
    loads::SetElemThermal(store, 1, Reals({5, 0, 5, 0}), {1, 1});
    EXPECT_EQ(store.ElemTempCount, 1);
    // External pressure only, on another element.
    loads::SetElemThermal(store, 3, Reals({0, 0, 0, 2}), {1, 0});
    EXPECT_EQ(store.ElemTempCount, 2);

    // The result tells whether the element held anything. The second clear below finds nothing and
    // must not lower the count again.
    EXPECT_TRUE(loads::ClearElemThermal(store, 3));
    EXPECT_EQ(store.ElemPressOut[3], 0);
    EXPECT_EQ(store.ElemTempCount, 1);
    EXPECT_FALSE(loads::ClearElemThermal(store, 3));
    EXPECT_TRUE(loads::ClearElemThermal(store, 1));
    EXPECT_EQ(store.ElemTempCount, 0);
    // A define of temperatures 0 gives the element a temperature of 0
    // degrees (a value, never "nothing"); pressures alone of 0 add nothing.
    EXPECT_EQ(loads::SetElemThermal(store, 1, Reals({0, 0, 0, 0}), {1, 1}).entry, 1);
    EXPECT_EQ(store.ElemTempCount, 1);
    EXPECT_EQ(loads::SetElemThermal(store, 3, Reals({0, 0, 0, 0}), {1, 0}).entry, 0);
    EXPECT_EQ(store.ElemTempCount, 1);
}

// An entry is spread over several parallel arrays, and a removal must shift all of them together.
// A field left out would attach one element's code or distances to another element's load.
TEST_F(LoadEntries, RemovingAnEntryMovesTheLaterOnesWithEveryField)
{
    auto ctx = Ctx();
    for (int e : {1, 2, 3}) {
        // The first value and the code differ from element to element so that a wrong shift is
        // visible. The codes for elements 1, 2 and 3 are 2, 3 and 1, so after slot 1 goes the
        // codes read 3, 1.
        loads::AddDistLoad(ctx, e, Reals({float(e), 2, 3, 4, 5, 6, 0.5f, 1, float(e % 3 + 1)}));
    }
    ASSERT_TRUE(loads::RemoveDistLoad(store, 1));
    EXPECT_EQ(Labels(LoadList::DistLoad), (std::vector<int>{2, 3}));
    EXPECT_EQ(store.DistLoadValue(1, 1), 2);
    EXPECT_EQ(store.DistLoadValue(6, 2), 6);
    EXPECT_EQ(store.DistLoadStartEnd(1, 2), 0.5f);
    EXPECT_EQ(store.DistLoadStartEnd(2, 2), 1);
    EXPECT_EQ(store.DistLoadCode[1], 3);
    EXPECT_EQ(store.DistLoadCode[2], 1);
    // Two entries remain, so slot 3 is now past the end; slot 0 is refused because slots start at
    // 1.
    EXPECT_FALSE(loads::RemoveDistLoad(store, 3));
    EXPECT_FALSE(loads::RemoveDistLoad(store, 0));

    EntryReals f = Reals({1, 2, 3, 4, 3});
    for (int face : {1, 2, 3}) {
        f[0] = float(face);
        loads::AddFacePressure(store, 7, f);
    }
    // The argument is a slot, not an element label. Face 3 moves from slot 3 to slot 2.
    ASSERT_TRUE(loads::RemoveFacePressure(store, 2));
    EXPECT_EQ(store.FacePressFace[2], 3);
    EXPECT_EQ(store.FacePressDir[2], 3);
    EXPECT_EQ(Corners(2), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(store.FacePressCount, 2);
}

// A face is loaded only when all its nodes belong to the group. With every node in group 3 the
// total is 1 + 3 + 4 + 6 = 14 entries, in element order and then face order.
TEST_F(LoadEntries, FaceLoadsByGroupScanTheFacesOfEachFamily)
{
    for (int n = 1; n <= 10; ++n) {
        store.NodeGroup[n] = 3;
    }
    EntryReals r = Reals({5, 5, 5, 5, 1});
    // Group 0 selects nothing.
    EXPECT_TRUE(loads::ApplyFaceLoadsByGroup(store, 0, r, 0).empty());
    EXPECT_EQ(store.FacePressCount, 0);

    loads::ApplyFaceLoadsByGroup(store, 3, r, 0);
    // The shell once (face 1), the 3-node element's three edges, the 4-node
    // element's four after it, the solid's six faces.
    EXPECT_EQ(Labels(LoadList::FacePress), (std::vector<int>{5, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8}));
    EXPECT_EQ(store.FacePressFace[1], 1);
    EXPECT_EQ(store.FacePressFace[14], 6);

    // A face with a node outside the group is passed over.
    store.FacePressCount = 0;
    // Node 10 belongs to the solid alone and is a corner of three of its six faces, so three
    // entries disappear and 11 remain.
    store.NodeGroup[10] = 1;
    loads::ApplyFaceLoadsByGroup(store, 3, r, 0);
    EXPECT_EQ(Labels(LoadList::FacePress), (std::vector<int>{5, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8}));
}

// ---- copies ---------------------------------------------------------------------------

TEST_F(LoadEntries, CopiesByLabelIncrement)
{
    auto ctx = Ctx();
    // Two forces on node 3 go to node 8, after the entries there are.
    loads::AddNodeForce(store, 9, Reals({9}));
    loads::AddNodeForce(store, 3, Reals({1, 2}));
    loads::AddNodeForce(store, 3, Reals({3, 4}));
    // The sources are in slots 2 and 3. Their copies go to the end in the same order, as slots 4
    // and 5, and the returned numbers are those slots.
    EXPECT_EQ(loads::CopyNodeForces(store, 3, 5).entries, (std::vector<int>{4, 5}));
    EXPECT_EQ(Labels(LoadList::NodeForce), (std::vector<int>{9, 3, 3, 8, 8}));
    EXPECT_EQ(store.NodeForceValue(2, 5), 4);

    // With NodeCount 10 and increment 5: node 6 copies nothing, node 5 to 10;
    // a target below 1 is skipped too.
    loads::AddNodeForce(store, 6, Reals({6}));
    loads::AddNodeForce(store, 5, Reals({5}));
    // 6 + 5 = 11 is above NodeCount, 5 + 5 = 10 is just allowed, and 5 - 5 = 0 is no node. A
    // target out of range gives an empty result and leaves the list unchanged.
    EXPECT_TRUE(loads::CopyNodeForces(store, 6, 5).entries.empty());
    EXPECT_EQ(loads::CopyNodeForces(store, 5, 5).entries.size(), 1u);
    EXPECT_TRUE(loads::CopyNodeForces(store, 5, -5).entries.empty());
    EXPECT_EQ(Labels(LoadList::NodeForce), (std::vector<int>{9, 3, 3, 8, 8, 6, 5, 10}));

    // A displacement onto a node that has one replaces it.
    loads::AddNodeDisp(store, 1, Reals({1}));
    loads::AddNodeDisp(store, 3, Reals({3}));
    // Node 1 + 2 is node 3, already in slot 2. The value there changes from 3 to 1 and the list
    // does not grow.
    loads::CopyNodeDisps(store, 1, 2);
    EXPECT_EQ(Labels(LoadList::NodeDisp), (std::vector<int>{1, 3}));
    EXPECT_EQ(store.NodeDispValue(1, 2), 1);
    loads::AddNodeTemp(store, 2, Reals({40}));
    loads::AddNodeTemp(store, 4, Reals({10}));
    loads::CopyNodeTemps(store, 2, 2);
    EXPECT_EQ(Labels(LoadList::NodeTemp), (std::vector<int>{2, 4}));
    EXPECT_EQ(store.NodeTempValue[2], 40);

    // A point load copied to a shorter element moves to its mid-span.
    loads::AddPointLoad(ctx, 2, Reals({0, -1, 0, 0, 0, 0, 3.5f, 1}));
    // 3.5 fits on element 2, which is 4 long, so no message has come yet. Element 3 is 3 long, and
    // the copy is placed at 1.5 with one.
    ASSERT_TRUE(prompter.Messages().empty());
    const loads::CopyOutcome p = loads::CopyPointLoads(ctx, 2, 1);
    ASSERT_EQ(p.entries.size(), 1u);
    EXPECT_EQ(store.PointLoadElems[p.entries[0]], 3);
    EXPECT_EQ(store.PointLoadDist[p.entries[0]], 1.5f);
    EXPECT_EQ(prompter.Messages(),
              std::vector<std::string>{"Point Load Re-postioned to Mid Span on Element 3"});

    // Thermal: only the source's values that are not 0.
    loads::SetElemThermal(store, 1, Reals({50, 0, 50, 0}), {1, 1});
    loads::SetElemThermal(store, 2, Reals({0, 2, 0, 0}), {1, 1});
    // Element 2 takes the temperatures of 50 but keeps its internal pressure of 2, because the
    // source's pressure is 0 and is not copied over it.
    EXPECT_EQ(loads::CopyElemThermal(store, 1, 1).entries, std::vector<int>{2});
    EXPECT_EQ(store.ElemTemp[2], 50);
    EXPECT_EQ(store.ElemPressIn[2], 2);
    loads::CopyElemThermal(store, 2, 1);
    EXPECT_EQ(store.ElemTempCount, 3);
    EXPECT_TRUE(loads::CopyElemThermal(store, 1, -1).entries.empty());
}

// Nodes are visited in rising order, so each call finds the force that the call before it placed
// and passes it on. The step from node 10 has no target, which ends the chain.
TEST_F(LoadEntries, CopyOverEveryNodeCarriesTheForceAlong)
{
    loads::AddNodeForce(store, 1, Reals({0, -10}));
    for (int n = 1; n <= store.NodeCount; ++n) {
        loads::CopyNodeForces(store, n, 1);
    }
    EXPECT_EQ(Labels(LoadList::NodeForce), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(LoadEntries, CopyIntoAFullListEndsInOrder)
{
    const int cap = loads::ListCapacity(store, LoadList::NodeForce);
    // One slot is left free while node 2 has cap - 1 forces to copy.
    for (int k = 1; k < cap; ++k) {
        loads::AddNodeForce(store, 2, Reals({float(k)}));
    }
    // The first source fills the last slot and the next finds no room. The outcome reports both
    // the entry made and the full list; the value 1 shows that copying begins with the oldest
    // force.
    const loads::CopyOutcome out = loads::CopyNodeForces(store, 2, 1);
    EXPECT_TRUE(out.full);
    EXPECT_EQ(out.entries, std::vector<int>{cap});
    EXPECT_EQ(store.NodeForceCount, cap);
    EXPECT_EQ(store.NodeForceNode[cap], 3);
    EXPECT_EQ(store.NodeForceValue(1, cap), 1);
}

// ---- load share picks -------------------------------------------------------------------

TEST_F(LoadEntries, SharePicksTakeNodesAndLineElementsUpToTheCapacity)
{
    store.NodeDefined[4] = 0;
    EXPECT_EQ(loads::AddToPickList(store, 4), loads::PickStatus::Skipped);
    EXPECT_EQ(loads::AddElementToPickList(store, 5), loads::PickStatus::Skipped);
    EXPECT_EQ(loads::AddElementToPickList(store, 3), loads::PickStatus::Stored);
    // Picking a line element adds its length, 3 for element 3, to the running total.
    EXPECT_FLOAT_EQ(store.PickListLength, 3);

    const int cap = loads::ListCapacity(store, LoadList::PickList);
    while (store.PickListCount < cap) {
        // The same node may be stored repeatedly. The assertion also ends the loop if a call
        // stores nothing, since the count would then never reach the capacity.
        ASSERT_EQ(loads::AddToPickList(store, 1), loads::PickStatus::Stored);
    }
    EXPECT_EQ(loads::AddToPickList(store, 2), loads::PickStatus::Full);
    EXPECT_EQ(loads::AddElementToPickList(store, 2), loads::PickStatus::Full);
    EXPECT_EQ(store.PickListCount, cap);
    // A pick refused for lack of room must not add its length: element 2 would have made the total
    // 7.
    EXPECT_FLOAT_EQ(store.PickListLength, 3);
}

TEST_F(LoadEntries, SharePickOfAnOffsetElementAddsTheOffsetLength)
{
    store.OffsetFile = common::RecordFile(folder.Path() / "frame.~OF", model::kElemOffsetRecordLength,
                                          common::OpenMode::Truncate);
    model::ElemOffsetRecord r;
    // The offsets move the ends from Y 0 and 3 to Y -1 and 4, which gives the length of 5.
    r.End1DY = -1;  // global components: element 1 (0,0)-(0,3) becomes 5 long
    r.End2DY = 1;
    model::AccessElemOffsets(store, 1, 1, 3, r);
    store.ElemOffsetCode[1] = 3;
    ASSERT_EQ(loads::AddElementToPickList(store, 1), loads::PickStatus::Stored);
    EXPECT_FLOAT_EQ(store.PickListLength, 5);
}

// ---- the case file --------------------------------------------------------------------

TEST_F(LoadEntries, EditedListsSurviveWriteAndRead)
{
    auto ctx = Ctx();
    store.LoadCaseText = "1";
    loads::AddNodeForce(store, 2, Reals({10, -2.5f}));
    loads::AddNodeForce(store, 2, Reals({0, 1}));
    loads::CopyNodeForces(store, 2, 3);
    // The later force on node 2 goes and both copies on node 5 stay, so the labels are 2, 5, 5.
    loads::DeleteNodeForce(store, 2, false);
    loads::AddNodeDisp(store, 1, Reals({0, 0, 0.001f}));
    loads::CopyNodeDisps(store, 1, 3);
    loads::AddNodeTemp(store, 3, Reals({60}));
    loads::AddNodeTemp(store, 6, Reals({20}));
    loads::CopyNodeTemps(store, 3, 3);
    loads::DeleteNodeTemp(store, 3);
    loads::AddPointLoad(ctx, 1, Reals({0, -1000, 0, 0, 0, 0, 1, 1}));
    loads::CopyPointLoads(ctx, 1, 2);
    loads::AddPointLoad(ctx, 4, Reals({5, 0, 0, 0, 0, 0, 0.5f, 2}));
    // This load and the thermal values of element 4 are added and taken away again, so the file
    // must show no trace of them.
    loads::DeletePointLoad(store, 4, false);
    loads::AddDistLoad(ctx, 2, Reals({0, 0, -3, -1, 0, 0, 1, 4, 1}));
    EntryReals f = Reals({100, 100, 100, 100, 1});
    f[0] = 1;
    loads::AddFacePressure(store, 5, f);
    loads::CopyFacePressures(store, 5, 2);
    loads::SetElemThermal(store, 1, Reals({40, 0, 40, 0}), {1, 1});
    loads::SetElemThermal(store, 4, Reals({0, 0, 0, 3}), {1, 1});
    loads::CopyElemThermal(store, 1, 1);
    loads::ClearElemThermal(store, 4);
    // Elements 1 and 2 remain, the second through the copy.
    ASSERT_EQ(store.ElemTempCount, 2);

    const std::vector<std::vector<int>> lists = {Labels(LoadList::NodeForce), Labels(LoadList::NodeDisp),
                                                 Labels(LoadList::NodeTemp),  Labels(LoadList::PointLoad),
                                                 Labels(LoadList::DistLoad),  Labels(LoadList::FacePress)};
    ASSERT_EQ(lists[2], (std::vector<int>{6}));
    loads::WriteLoadCase(store, session);
    // The tables are emptied so that everything compared below has come from the file.
    store.EraseLoadTables();
    store.AllocLoadTables();
    store.LoadCaseText = "1";
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), loads::OpenResult::Opened);
    EXPECT_EQ((std::vector<std::vector<int>>{Labels(LoadList::NodeForce), Labels(LoadList::NodeDisp),
                                             Labels(LoadList::NodeTemp), Labels(LoadList::PointLoad),
                                             Labels(LoadList::DistLoad), Labels(LoadList::FacePress)}),
              lists);
    EXPECT_EQ(store.ElemTempCount, 2);
    EXPECT_EQ(store.ElemTemp[2], 40);
    // Slot 2 is the copy on element 3, which kept the distance 1 because it fits there.
    EXPECT_EQ(store.PointLoadDist[2], 1);
    EXPECT_EQ(store.DistLoadValue(4, 1), -1);
    EXPECT_EQ(store.NodeTempValue[1], 60);  // node 6 took node 3's temperature
}

TEST_F(LoadEntries, ReadCaseCountsTheElementsHoldingThermalLoading)
{
    // Two lines on element 1 are one element, their temperatures added as the
    // preparation adds them; a temperature of 0 is a temperature, and a line
    // giving none (pressures alone, of 0) holds nothing.
    WriteLines(".L2", {"LCASE,2", "TEPR,1,40", "TEPR,1,50", "TEPR,3,0,0,0,2", "TEPR,4,0", "TEPR,5,,0,,0",
                       "END OF FILE"});
    store.LoadCaseText = "2";
    auto ctx = Ctx();
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), loads::OpenResult::Opened);
    EXPECT_EQ(store.ElemTemp[1], 90);
    // Elements 1, 3 and 4 count: 1 once with 40 + 50 = 90, 3 with an external pressure of 2 and
    // temperatures of 0, and 4 with a temperature of 0.
    EXPECT_EQ(store.ElemTempCount, 3);
    EXPECT_TRUE(loads::ElemTempGiven(store, 4));
    // Element 5 has its temperature fields empty, which differs from the 0 given for element 4.
    EXPECT_FALSE(loads::ElemTempGiven(store, 5));
}

}  // namespace
