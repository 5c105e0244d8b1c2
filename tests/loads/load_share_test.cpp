/*
 * Checks how one total force is split over a collected pick list and stored as load entries. Each
 * share runs in a fixed order: nodes or elements are added to the store's pick list, then EndShare
 * divides the total, appends the entries and reports their indices or a refusal. Nodes split the
 * total by pick count, elements by summed length, and the list is empty afterwards in either case.
 */
#include "app/loads/load_share.h"

#include "app/loads/load_case_file.h"
#include "app/loads/load_entries.h"
#include "load_fixture.h"

namespace {

using loads::ShareKind;

class LoadShare : public loads_test::LoadFixture {};

TEST_F(LoadShare, NodesShareEquallyAndATwicePickedNodeCountsTwice)
{
    // Occupies entry 1 first, so the shared entries must be appended as 2 to 4 and not written
    // from the start of the table.
    loads::AddNodeForce(store, 1, loads::EntryReals{});
    loads::StartShare(store);
    for (int node : {2, 3, 2}) {
        ASSERT_EQ(loads::AddToPickList(store, node), loads::PickStatus::Stored);
    }
    const loads::ShareOutcome out = loads::EndShare(store, ShareKind::Nodes, 0, -90, 0);

    EXPECT_TRUE(out.refusal.empty());
    EXPECT_EQ(out.entries, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(store.NodeForceCount, 4);
    const int labels[] = {2, 3, 2};
    for (int e = 2; e <= 4; ++e) {
        EXPECT_EQ(store.NodeForceNode[e], labels[e - 2]);
        for (int j = 1; j <= 7; ++j) {
            // Three picks of two distinct nodes divide by 3, so -90 / 3 = -30 per entry, and node
            // 2 carries -60 over its two entries.
            EXPECT_FLOAT_EQ(store.NodeForceValue(j, e), j == 2 ? -30.0f : 0.0f)
                << "entry " << e << " j " << j;
        }
    }
    EXPECT_EQ(store.PickListCount, 0);
}

TEST_F(LoadShare, ElementsTakeOneIntensityOverTheTotalLengthWrittenAsUdl)
{
    // Elements 1 (3 long) and 3 (3 long) with element 2 (4 long): W / 10.
    loads::StartShare(store);
    for (int e : {1, 2, 3}) {
        ASSERT_EQ(loads::AddElementToPickList(store, e), loads::PickStatus::Stored);
    }
    const loads::ShareOutcome out = loads::EndShare(store, ShareKind::Elements, 10, -120, 0);

    ASSERT_EQ(out.entries, (std::vector<int>{1, 2, 3}));
    for (int e = 1; e <= 3; ++e) {
        EXPECT_EQ(store.DistLoadElem[e], e);
        EXPECT_EQ(store.DistLoadCode[e], 1);
        // Values come in start and end pairs per direction: X is 10 / 10 = 1 and Y is -120 / 10 =
        // -12, equal at both ends because the intensity is uniform.
        const float want[] = {1, 1, -12, -12, 0, 0};
        for (int j = 1; j <= 6; ++j) {
            EXPECT_FLOAT_EQ(store.DistLoadValue(j, e), want[j - 1]);
        }
        // Start and end both 0 mean the load covers the whole element.
        EXPECT_EQ(store.DistLoadStartEnd(1, e), 0);
        EXPECT_EQ(store.DistLoadStartEnd(2, e), 0);
    }
    EXPECT_EQ(store.PickListLength, 0);

    store.LoadCaseText = "3";
    loads::WriteLoadCase(store, session);
    const std::string text = Read(File(".L3"));
    EXPECT_NE(text.find("UDL,2,"), std::string::npos) << text;
    EXPECT_EQ(text.find("ED,"), std::string::npos) << text;
}

TEST_F(LoadShare, TwoElementsOfLengthTwoAndFourTakeMinusTwentyEach)
{
    // Overrides the fixture's lengths, so the intensity is -120 / (2 + 4) = -20 on both elements,
    // though they carry -40 and -80 in total.
    store.ElemLength[1] = 2;
    store.ElemLength[2] = 4;
    loads::StartShare(store);
    loads::AddElementToPickList(store, 1);
    loads::AddElementToPickList(store, 2);
    loads::EndShare(store, ShareKind::Elements, 0, -120, 0);
    EXPECT_FLOAT_EQ(store.DistLoadValue(3, 1), -20);
    EXPECT_FLOAT_EQ(store.DistLoadValue(4, 2), -20);
}

// Refusals store nothing, and the pick list is emptied all the same.
TEST_F(LoadShare, ZeroLengthAndNoRoomAreRefused)
{
    // The total length is the divisor, so a sum of 0 has to be refused before any entry is
    // written.
    store.ElemLength[1] = 0;
    loads::StartShare(store);
    loads::AddElementToPickList(store, 1);
    loads::ShareOutcome out = loads::EndShare(store, ShareKind::Elements, 0, -1, 0);
    EXPECT_FALSE(out.refusal.empty());
    EXPECT_TRUE(out.entries.empty());
    EXPECT_EQ(store.DistLoadCount, 0);
    EXPECT_EQ(store.PickListCount, 0);

    const int cap = loads::ListCapacity(store, loads::LoadList::NodeForce);
    // Starting at 1 adds cap - 1 entries and leaves a single free place. The two picks below need
    // two, and the share is refused whole instead of storing the one that fits.
    for (int k = 1; k < cap; ++k) {
        loads::AddNodeForce(store, 1, loads::EntryReals{});
    }
    loads::AddToPickList(store, 2);
    loads::AddToPickList(store, 3);
    out = loads::EndShare(store, ShareKind::Nodes, 0, -1, 0);
    EXPECT_NE(out.refusal.find("room"), std::string::npos);
    EXPECT_EQ(store.NodeForceCount, cap - 1);
    EXPECT_EQ(store.PickListCount, 0);

    // Nothing collected: nothing stored and no message.
    out = loads::EndShare(store, ShareKind::Nodes, 0, -1, 0);
    // An empty refusal does not prove that loads were stored; only the entries list tells.
    EXPECT_TRUE(out.refusal.empty());
    EXPECT_TRUE(out.entries.empty());
}

}  // namespace
