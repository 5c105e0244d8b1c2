// The element load entry windows offscreen: type into the fields, press the
// buttons, check the load lists of the store and the case written from them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/loads/load_case_file.h"
#include "app/loads/load_entries.h"
#include "app/loads/load_interpreter.h"
#include "app/model/store/element_offsets.h"
#include "form_test_support.h"
#include "load_window_fixture.h"
#include "tests/ui/layout_check.h"

namespace {

using loads::ElemLoadKind;
using loadsforms::FrmElemLoad;

class ElemLoadWindows : public loads_test::LoadWindowFixture {
protected:
    // Element 2's end 1 0.3 outside its node 1: clear length 4.3, a place p
    // at p + 0.3 on it, so places run from -0.3 to 4.
    void OffsetElement2()
    {
        store.OffsetFile = common::RecordFile(folder.Path() / "frame.~OF", model::kElemOffsetRecordLength,
                                              common::OpenMode::Truncate);
        model::ElemOffsetRecord offsets;
        offsets.End1DX = -0.3f;
        model::AccessElemOffsets(store, 1, 2, 1, offsets);
        store.ElemOffsetCode[2] = 1;
    }
};

// Tab goes from the label through the values and the options to the buttons.
TEST_F(ElemLoadWindows, TabGoesThroughTheValuesBeforeTheButtons)
{
    FrmElemLoad* p = Entry(ElemLoadKind::Point);
    ASSERT_NE(p, nullptr);
    const std::vector<std::string> chain = layout_check::TabChain(*p);
    ASSERT_GE(chain.size(), p->txtNODCORD.size() + 5);
    EXPECT_EQ(chain.front(), "txtNODE(0)");
    for (std::size_t i = 0; i < p->txtNODCORD.size(); ++i) {
        EXPECT_EQ(chain[i + 1], p->txtNODCORD[i]->objectName().toStdString());
    }
    EXPECT_EQ(std::vector<std::string>(chain.end() - 4, chain.end()),
              (std::vector<std::string>{"Command2", "Command3", p->ListEdit->objectName().toStdString(),
                                        "Command1"}));
}

TEST_F(ElemLoadWindows, ReverseMeasuresFromTheOtherEnd)
{
    store.NodeX[3] = 10;  // element 2 from (0, 3) to (10, 3)
    store.ElemLength[2] = 10;
    FrmElemLoad* p = Entry(ElemLoadKind::Point);
    ASSERT_NE(p, nullptr);
    Type(p->txtNODE, "2");
    EXPECT_EQ(p->lengthLabel->text(), "10");
    Type(p->txtNODCORD[6], "2.5");
    Press(p->Command4);
    EXPECT_EQ(Text(p->txtNODCORD[6]), "7.5");
    EXPECT_EQ(p->Reals()[7], 7.5f);
    Press(p->Command4);
    EXPECT_EQ(Text(p->txtNODCORD[6]), "2.5");

    FrmElemLoad* d = Entry(ElemLoadKind::Dist);
    Type(d->txtNODE, "2");
    Type(d->txtNODCORD[0], "1");
    Type(d->txtNODCORD[1], "2");
    Type(d->txtNODCORD[4], "-3");
    Press(d->Command4);  // full span: both distances stay 0, the intensities change ends
    EXPECT_EQ(Text(d->txtNODCORD[6]), "0.0");
    EXPECT_EQ(Text(d->txtNODCORD[7]), "0.0");
    EXPECT_EQ(Text(d->txtNODCORD[0]), "2.0");
    EXPECT_EQ(Text(d->txtNODCORD[1]), "1.0");
    EXPECT_EQ(Text(d->txtNODCORD[5]), "-3.0");
    EXPECT_EQ(d->Reals()[2], 1.0f);
    Type(d->txtNODCORD[6], "2");
    Press(d->Command4);
    EXPECT_EQ(Text(d->txtNODCORD[6]), "0.0");
    EXPECT_EQ(Text(d->txtNODCORD[7]), "8.0");
    // An element whose ends are one node is left alone.
    store.ElemNode2[2] = store.ElemNode1[2];
    Press(d->Command4);
    EXPECT_EQ(Text(d->txtNODCORD[7]), "8.0");
}

// On a member whose node 1 stands after its clear start, the length shown is
// the clear span to the digits the model holds, and Reverse keeps the length
// the readers load: a mirrored place at node 1 is not written 0, which would
// read as the clear start.
TEST_F(ElemLoadWindows, ReverseOnAShiftedMemberLoadsTheSameLength)
{
    OffsetElement2();
    // Element 2 from x 2 to 4.3: its clear span from 1.7 is 2.6000001 in
    // single precision, 2.6 to the digits the model holds.
    store.NodeX[2] = 2;
    store.NodeX[3] = 4.3f;
    store.ElemLength[2] = 2.3f;
    FrmElemLoad* d = Entry(ElemLoadKind::Dist);
    ASSERT_NE(d, nullptr);
    Type(d->txtNODE, "2");
    EXPECT_EQ(d->lengthLabel->text(), "2.6");
    Type(d->txtNODCORD[6], "1");  // 1.3 to 2.3 on the clear span
    Type(d->txtNODCORD[7], "2");
    Press(d->Command4);
    const loads::EntryReals r = d->Reals();
    const common::PlacedPiece on = common::PlaceMemberPiece(r[7], r[8], 2.6f, 0.3f);
    EXPECT_NEAR(on.From, 0.3, 1e-5) << Text(d->txtNODCORD[6]);
    EXPECT_NEAR(on.To, 1.3, 1e-5) << Text(d->txtNODCORD[7]);
}

// The length shown and the length Reverse mirrors about are the member's
// span from its nodes, on which every reader places its loads, whatever
// length the model holds for it (0 until it is worked out, or one left from
// before its nodes moved).
TEST_F(ElemLoadWindows, ReverseAndTheLengthShownFollowTheMembersSpan)
{
    for (const float held : {0.0f, 10.0f}) {
        SCOPED_TRACE(held);
        store.ElemLength[2] = held;  // element 2 spans 4 from (0, 3) to (4, 3)
        FrmElemLoad* p = Entry(ElemLoadKind::Point);
        ASSERT_NE(p, nullptr);
        Type(p->txtNODE, "3");
        Type(p->txtNODE, "2");
        EXPECT_EQ(p->lengthLabel->text(), "4");
        Type(p->txtNODCORD[6], "2.5");
        Press(p->Command4);
        EXPECT_EQ(Text(p->txtNODCORD[6]), "1.5");

        FrmElemLoad* d = Entry(ElemLoadKind::Dist);
        Type(d->txtNODE, "2");
        Type(d->txtNODCORD[6], "1");
        Type(d->txtNODCORD[7], "3.5");
        Press(d->Command4);
        EXPECT_EQ(Text(d->txtNODCORD[6]), "0.5");
        EXPECT_EQ(Text(d->txtNODCORD[7]), "3.0");
    }
}

TEST_F(ElemLoadWindows, EnterAddsToTheElementTyped)
{
    FrmElemLoad* u = Entry(ElemLoadKind::Uniform);
    Type(u->txtNODE, "2");
    Type(u->txtNODCORD[0], "1.5");
    Type(u->txtNODCORD[1], "-2");
    u->optCOORD[2]->setChecked(true);
    Press(u->Command2);
    ASSERT_EQ(store.DistLoadCount, 1);
    EXPECT_EQ(store.DistLoadElem[1], 2);
    const float want[] = {1.5f, 1.5f, -2, -2, 0, 0};
    for (int j = 1; j <= 6; ++j) {
        EXPECT_EQ(store.DistLoadValue(j, 1), want[j - 1]) << j;
    }
    EXPECT_EQ(store.DistLoadStartEnd(1, 1), 0);
    EXPECT_EQ(store.DistLoadStartEnd(2, 1), 0);
    EXPECT_EQ(store.DistLoadCode[1], 3);

    // Label 0 enters nothing; a shell is told and gets nothing.
    Type(u->txtNODE, "0");
    Press(u->Command2);
    Type(u->txtNODE, "5");
    Press(u->Command2);
    EXPECT_EQ(store.DistLoadCount, 1);
    EXPECT_EQ(prompter.Messages().back(),
              "Element 5 is a finite element (type 50): UDL loads line elements only. No load was entered");

    FrmElemLoad* p = Entry(ElemLoadKind::Point);
    Type(p->txtNODE, "4");
    Type(p->txtNODCORD[1], "-10");
    Type(p->txtNODCORD[6], "1.5");
    p->optCOORD[1]->setChecked(true);
    Press(p->Command2);
    ASSERT_EQ(store.PointLoadCount, 1);
    EXPECT_EQ(store.PointLoadElems[1], 4);
    EXPECT_EQ(store.PointLoadComp(2, 1), -10);
    EXPECT_EQ(store.PointLoadDist[1], 1.5f);
    EXPECT_EQ(store.PointLoadCode[1], 2);
}

TEST_F(ElemLoadWindows, FieldsCheckedWhenLeft)
{
    FrmElemLoad* p = Entry(ElemLoadKind::Point);
    EXPECT_EQ(Text(p->txtNODE), " 0");
    struct Case {
        const char *typed, *shown;
    };
    for (const Case& c : {Case{"12000", "1.200E04"}, Case{"12.5", "12.5"}, Case{"3", "3.0"},
                          Case{"1-2", "3.0"}, Case{"2e1", "20.0"}}) {
        Type(p->txtNODCORD[0], c.typed);
        EXPECT_EQ(Text(p->txtNODCORD[0]), c.shown) << c.typed;
    }
    Type(p->txtNODE, "6");
    EXPECT_EQ(Text(p->txtNODE), "0");
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Label Out of Range"});
    Type(p->txtNODE, "5a");  // a letter refuses the value, which never reaches the field
    EXPECT_EQ(Text(p->txtNODE), "0");
    EXPECT_EQ(prompter.Messages().size(), 1U);
}

TEST_F(ElemLoadWindows, ThermalTemperatureFillsOppositeAndApplySwitches)
{
    FrmElemLoad* t = Entry(ElemLoadKind::Thermal);
    EXPECT_EQ(s.ThermalApply, (std::array<std::int16_t, 2>{1, 1}));
    Type(t->txtNODE, "2");
    Type(t->txtNODCORD[0], "25");
    EXPECT_EQ(Text(t->txtNODCORD[2]), "25");
    // A refused temperature leaves the opposite surface with the one the box kept.
    Type(t->txtNODCORD[0], "30x");
    EXPECT_NE(Text(t->txtNODCORD[0]), "30x");
    EXPECT_EQ(Text(t->txtNODCORD[2]), Text(t->txtNODCORD[0]));
    // The refused text stays on show until it is mended.
    EXPECT_EQ(t->txtNODCORD[0]->ShownText(), "30x");
    Type(t->txtNODCORD[0], "25");
    Type(t->txtNODCORD[1], "3");
    Type(t->txtNODCORD[3], "4");
    Type(t->txtNODCORD[2], "15");
    // "Press" unticked: only the two temperatures.
    QTest::mouseClick(t->Check1[0], Qt::LeftButton, {}, QPoint(4, t->Check1[0]->height() / 2));
    EXPECT_EQ(s.ThermalApply[0], 0);
    Press(t->Command2);
    EXPECT_EQ(store.ElemTemp[2], 25);
    EXPECT_EQ(store.ElemTempOpp[2], 15);
    EXPECT_EQ(store.ElemPressIn[2], 0);
    EXPECT_EQ(store.ElemPressOut[2], 0);
    EXPECT_EQ(store.ElemTempCount, 1);
    // "Temp" unticked and "Press" ticked: only the pressures.
    QTest::mouseClick(t->Check1[0], Qt::LeftButton, {}, QPoint(4, t->Check1[0]->height() / 2));
    QTest::mouseClick(t->Check1[1], Qt::LeftButton, {}, QPoint(4, t->Check1[1]->height() / 2));
    Type(t->txtNODE, "3");
    Type(t->txtNODCORD[1], "3");
    Type(t->txtNODCORD[3], "4");
    Press(t->Command2);
    EXPECT_EQ(store.ElemTemp[3], 0);
    EXPECT_EQ(store.ElemPressIn[3], 3);
    EXPECT_EQ(store.ElemPressOut[3], 4);
    // Typing a label shows what that element holds.
    Type(t->txtNODE, "2");
    EXPECT_EQ(Text(t->txtNODCORD[0]), "25.0");
    EXPECT_EQ(Text(t->txtNODCORD[2]), " 15");
    // List/Edit ticks both again and arms the pick.
    Press(t->ListEdit);
    EXPECT_TRUE(t->Check1[0]->isChecked());
    EXPECT_TRUE(t->Check1[1]->isChecked());
    EXPECT_EQ(s.ThermalApply, (std::array<std::int16_t, 2>{1, 1}));
    EXPECT_EQ(s.GenTask, 68);
    EXPECT_EQ(s.PickState[0], 14);
    EXPECT_EQ(s.StatusPrompt, "Ele Pres/Temp Load Edit/List - Pick Ele");
}

// Enter on a rigid link, or an entry moved onto one, stores nothing and is
// named in the readers' words.
TEST_F(ElemLoadWindows, ARigidLinkTakesNoLoadFromTheWindows)
{
    store.ElemGeom[4] = -1;
    const std::string refused =
        "Loads on Element 4 Not Applied: the element is a rigid link, which carries no member loads";
    FrmElemLoad* d = Entry(ElemLoadKind::Dist);
    ASSERT_NE(d, nullptr);
    Type(d->txtNODE, "4");
    Type(d->txtNODCORD[2], "-1000");
    Type(d->txtNODCORD[3], "-1000");
    Press(d->Command2);
    EXPECT_EQ(store.DistLoadCount, 0);
    EXPECT_EQ(prompter.Messages().back(), refused + ". No load was entered");

    loads::LoadContext ctx{store, s.loads, prompter};
    loads::AddPointLoad(ctx, 2, loads::ElemLoadReals(ElemLoadKind::Point, {0, -1, 0, 0, 0, 0, 1}, 0));
    FrmElemLoad* p = Entry(ElemLoadKind::Point, 1);
    Type(p->txtNODE, "4");
    Press(p->Command2);
    EXPECT_EQ(prompter.Messages().back(), refused + ". The load stays on element 2");
    EXPECT_EQ(store.PointLoadElems[1], 2);
}

TEST_F(ElemLoadWindows, EditMovesPointAndDistributedEntriesOnly)
{
    loads::LoadContext ctx{store, s.loads, prompter};
    loads::EntryReals r{};
    r[2] = -1;
    r[7] = 1;
    r[8] = 1;
    loads::AddPointLoad(ctx, 2, r);
    r[9] = 1;
    loads::AddDistLoad(ctx, 1, loads::ElemLoadReals(ElemLoadKind::Uniform, {0, -4, 0}, 0));
    store.ElemTemp[3] = 40;
    loads::RecountElemTemp(store);

    // The point load moves to the element typed; a shell is refused and the entry stays.
    FrmElemLoad* p = Entry(ElemLoadKind::Point, 1);
    EXPECT_EQ(Text(p->txtNODE), "2");
    EXPECT_EQ(Text(p->txtNODCORD[1]), "-1");
    EXPECT_EQ(p->EditEntry(), 1);
    Type(p->txtNODE, "5");
    Type(p->txtNODCORD[1], "-7");
    Press(p->Command2);
    EXPECT_EQ(prompter.Messages().back(), "Element 5 is not a line element: the load stays on element 2");
    EXPECT_EQ(store.PointLoadElems[1], 2);
    EXPECT_EQ(store.PointLoadComp(2, 1), -1);
    EXPECT_EQ(p->EditEntry(), 1);
    Type(p->txtNODE, "3");
    Press(p->Command2);
    EXPECT_EQ(store.PointLoadElems[1], 3);
    EXPECT_EQ(store.PointLoadComp(2, 1), -7);
    EXPECT_EQ(store.PointLoadCount, 1);
    EXPECT_EQ(Text(p->txtNODE), " 0");
    EXPECT_EQ(s.DialogResult, 0);
    EXPECT_EQ(p->EditEntry(), 0);

    // The uniform window keeps the entry on its element.
    FrmElemLoad* u = Entry(ElemLoadKind::Uniform, 1);
    EXPECT_FALSE(u->txtNODE->isEnabled());
    EXPECT_EQ(Text(u->txtNODCORD[1]), "-4");
    Type(u->txtNODCORD[1], "-6");
    Press(u->Command2);
    EXPECT_EQ(store.DistLoadElem[1], 1);
    EXPECT_EQ(store.DistLoadValue(3, 1), -6);
    EXPECT_EQ(store.DistLoadValue(4, 1), -6);
    EXPECT_TRUE(u->txtNODE->isEnabled());

    // The thermal window writes the element's row, whatever the switches say.
    FrmElemLoad* t = Entry(ElemLoadKind::Thermal, 3);
    EXPECT_EQ(Text(t->txtNODCORD[0]), "40.0");
    t->Check1[1]->click();
    Type(t->txtNODCORD[0], "0");
    Type(t->txtNODCORD[2], "0");
    Press(t->Command2);
    EXPECT_EQ(store.ElemTemp[3], 0);
    EXPECT_EQ(store.ElemTempCount, 0);

    // Re-shown and entered unchanged, the row keeps every digit it held.
    store.ElemTemp[2] = 45.12346f;
    store.ElemTempOpp[2] = 45.12346f;
    store.ElemPressIn[2] = 1234568;
    store.ElemPressOut[2] = 0.7f;
    loads::RecountElemTemp(store);
    FrmElemLoad* again = Entry(ElemLoadKind::Thermal, 2);
    EXPECT_EQ(Text(again->txtNODCORD[0]), "45.12346");
    Press(again->Command2);
    EXPECT_EQ(store.ElemTemp[2], 45.12346f);
    EXPECT_EQ(store.ElemTempOpp[2], 45.12346f);
    EXPECT_EQ(store.ElemPressIn[2], 1234568.0f);
    EXPECT_EQ(store.ElemPressOut[2], 0.7f);
}

TEST_F(ElemLoadWindows, PointLoadAtZeroAsksForItsPosition)
{
    std::optional<float> answer;
    int asked = 0;
    windows->PositionQuery = [&](int node1, int node2) {
        ++asked;
        EXPECT_EQ(node1, 2);
        EXPECT_EQ(node2, 3);
        return answer;
    };
    FrmElemLoad* p = Entry(ElemLoadKind::Point);
    Type(p->txtNODE, "2");
    Type(p->txtNODCORD[1], "-5");
    Press(p->Command2);  // cancelled: nothing entered
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(store.PointLoadCount, 0);
    answer = 1.25f;
    Press(p->Command2);
    ASSERT_EQ(store.PointLoadCount, 1);
    EXPECT_EQ(store.PointLoadDist[1], 1.25f);
    EXPECT_EQ(Text(p->txtNODCORD[6]), "1.25");
    // Without the query a distance of 0 is entered as 0.
    windows->PositionQuery = nullptr;
    Type(p->txtNODCORD[6], "0");
    Press(p->Command2);
    ASSERT_EQ(store.PointLoadCount, 2);
    EXPECT_EQ(store.PointLoadDist[2], 0);
}

TEST_F(ElemLoadWindows, SelectHandsOverAndCloseDisarms)
{
    int applied = 0;
    s.services.Operations["ApplyElementLoadSet"] = [&] {
        ++applied;
        EXPECT_EQ(s.GenTask, 63);
        EXPECT_EQ(s.SelectEntity, 2);
        EXPECT_EQ(s.ArmedReals[3], -2);
        EXPECT_EQ(s.ArmedReals[4], -2);
        EXPECT_EQ(s.ArmedReals[9], 1);
    };
    store.input.SelectMode = 6;
    FrmElemLoad* u = Entry(ElemLoadKind::Uniform);
    Type(u->txtNODCORD[1], "-2");
    Press(u->Command3);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(Text(u->txtNODE), " 0");

    // Pick: the prompt armed, then Close leaves the views idle.
    store.input.SelectMode = 1;
    FrmElemLoad* p = Entry(ElemLoadKind::Point);
    Press(p->Command3);
    EXPECT_EQ(s.GenTask, 60);
    EXPECT_EQ(s.PickState[0], 14);
    EXPECT_EQ(s.StatusPrompt, "Ele Point Load Defn - Pick Element");
    Press(p->ListEdit);
    EXPECT_EQ(s.GenTask, 62);
    EXPECT_EQ(s.StatusPrompt, "Ele Pt Load Edit/List - Pick Ele");
    Press(p->Command1);
    EXPECT_EQ(s.GenTask, 0);
    EXPECT_EQ(s.PickState[0], 0);
    EXPECT_EQ(s.StatusPrompt, "");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows->Entry(ElemLoadKind::Point), nullptr);
}

// An entry of each kind edited through its window, the case written and read
// back by the load interpreter with the edited values.
TEST_F(ElemLoadWindows, EditsReachTheCaseFile)
{
    loads::LoadContext ctx{store, s.loads, prompter};
    loads::EntryReals r{};
    r[7] = 1;
    r[8] = 1;
    loads::AddPointLoad(ctx, 1, r);
    r[8] = 0;
    r[9] = 1;
    loads::AddDistLoad(ctx, 2, r);
    loads::AddDistLoad(ctx, 3, loads::ElemLoadReals(ElemLoadKind::Uniform, {0, -1, 0}, 0));
    store.ElemTemp[4] = 5;
    loads::RecountElemTemp(store);

    FrmElemLoad* p = Entry(ElemLoadKind::Point, 1);
    Type(p->txtNODCORD[1], "-12.5");
    Press(p->Command2);
    FrmElemLoad* d = Entry(ElemLoadKind::Dist, 1);
    Type(d->txtNODCORD[2], "-3");
    Type(d->txtNODCORD[3], "-4");
    Type(d->txtNODCORD[7], "2");
    Press(d->Command2);
    FrmElemLoad* u = Entry(ElemLoadKind::Uniform, 2);
    Type(u->txtNODCORD[1], "-2.5");
    Press(u->Command2);
    FrmElemLoad* t = Entry(ElemLoadKind::Thermal, 4);
    Type(t->txtNODCORD[0], "35");
    Type(t->txtNODCORD[1], "1.5");
    Press(t->Command2);

    loads_test::CaseFileLines(store, s.loads, {"EP", "ED", "UDL", "TEPR"});
    store.EraseLoadTables();
    store.AllocLoadTables();
    store.LoadCaseText = "1";
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), loads::OpenResult::Opened);
    ASSERT_EQ(store.PointLoadCount, 1);
    EXPECT_EQ(store.PointLoadComp(2, 1), -12.5f);
    EXPECT_EQ(store.PointLoadDist[1], 1);
    ASSERT_EQ(store.DistLoadCount, 2);
    EXPECT_EQ(store.DistLoadElem[1], 2);
    EXPECT_EQ(store.DistLoadValue(3, 1), -3);
    EXPECT_EQ(store.DistLoadValue(4, 1), -4);
    EXPECT_EQ(store.DistLoadStartEnd(2, 1), 2);
    EXPECT_EQ(store.DistLoadElem[2], 3);
    EXPECT_EQ(store.DistLoadValue(3, 2), -2.5f);
    EXPECT_EQ(store.DistLoadValue(4, 2), -2.5f);
    EXPECT_EQ(store.ElemTemp[4], 35);
    EXPECT_EQ(store.ElemTempOpp[4], 35);
    EXPECT_EQ(store.ElemPressIn[4], 1.5f);
    EXPECT_EQ(store.ElemTempCount, 1);
}

// A distributed load on element 2, its end 1 0.3 outside its node 2 (clear
// length 4.3, a place p at p + 0.3 on it), entered four ways: typed into the
// window and entered, copied onto the element from element 4, typed over an
// entry under edit (List/Edit), and typed as an ED line. A piece every
// reader of a case refuses (off the member, or its start after its end) is
// refused by each, the field named, and nothing is stored: the windows keep
// the values typed, the entry under edit stays as it was. An end off the
// member on its own side is set to that end by the windows (an ED line so
// placed is refused, as every reader refuses it); a piece on it is stored as
// typed. Each case written from the tables holds what was stored.
TEST_F(ElemLoadWindows, APieceEveryReaderRefusesIsStoredByNoWayOfEntry)
{
    OffsetElement2();

    struct Row {
        const char* what;
        const char *a, *b;
        std::string refusal;      // the windows' refusal; empty: taken
        std::string stored;       // the distances the windows store, as the case holds them
        std::string line;         // the ED line's refusal; empty: taken
        std::string setWhy = {};  // why the windows set an end to the member's end
    };
    const std::string beyond =
        "field 3 (start 4.4) lies beyond the element's length of 4.3 measured from -.3";
    const std::string reversed = "field 3 (start .5) lies after field 4 (end .4)";
    const std::string endBeyond =
        "field 4 (end 4.5) lies beyond the element's length of 4.3 measured from -.3";
    const std::string noLength = "its piece ends where it starts: a piece of no length loads nothing";
    const std::string endSet =
        "field 4 (end 4.1) lies beyond the element's length of 4.3 measured from -.3; set to the element's "
        "end (distance 0), ";
    const std::string startSet =
        "field 3 (start -.4) lies before the element's start at -.3; set to the element's end (distance 0), ";
    const Row rows[] = {
        {"wholly beyond the member", "4.4", "4.5", beyond, "", beyond},
        {"wholly before the member", "-0.5", "-0.4",
         "field 4 (end -.4) lies before the element's start at -.3", "",
         "field 3 (start -.5) lies before the element's start at -.3"},
        {"reversed", "0.5", "0.4", reversed, "", reversed},
        {"its end beyond the member", "1", "4.5", "", "1,0", endBeyond, endBeyond},
        {"on the member", "1", "2", "", "1,2", ""},
        // A piece of no length loads nothing, whichever way it came to be;
        // an ED line of one is kept in the case, and named by every reader.
        {"of no length inside the member", "1", "1", noLength, "1,1", ""},
        {"of no length at the member's end", "4", "4", noLength, "4,4", ""},
        {"a start at the member's end, its end 0", "4.00001", "0", noLength, "4.00001,0", ""},
        {"its end set to the member's end where it starts", "4", "4.1", endSet + noLength, "",
         "field 4 (end 4.1) lies beyond the element's length of 4.3 measured from -.3"},
        {"its start set to the member's start where it ends", "-0.4", "-0.3", startSet + noLength, "",
         "field 3 (start -.4) lies before the element's start at -.3"},
    };
    const auto edLine = [](const std::string& distances) {
        return "ED,2,1," + distances + ",0,0,-1000,-1000,0,0";
    };
    const auto onElement2 = [this] { return loads_test::CaseFileLines(store, s.loads, {"ED,2,"}); };
    const auto reals = [](float a, float b) {
        return loads::ElemLoadReals(ElemLoadKind::Dist, {0, 0, -1000, -1000, 0, 0, a, b}, 0);
    };
    const auto typeValues = [](FrmElemLoad* d, const char* a, const char* b) {
        Type(d->txtNODCORD[2], "-1000");
        Type(d->txtNODCORD[3], "-1000");
        Type(d->txtNODCORD[6], a);
        Type(d->txtNODCORD[7], b);
    };
    const auto shown = [](const ui::NumberBox* box) { return std::stof(Text(box)); };
    const auto closeWindow = [](FrmElemLoad* d) {
        d->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const bool refused = !r.refusal.empty();
        const std::vector<std::string> stored =
            refused ? std::vector<std::string>{} : std::vector<std::string>{edLine(r.stored)};
        const auto expectTold = [&](const std::string& refusedAs) {
            if (refused) {
                EXPECT_EQ(prompter.Messages().back(), refusedAs + ": " + r.refusal);
            } else if (!r.setWhy.empty()) {
                EXPECT_EQ(prompter.Messages().back(),
                          "Distributed Load on Element 2 set to the element's end (distance 0): " + r.setWhy);
            }
        };
        auto ctx = Ctx();
        {
            SCOPED_TRACE("Enter");
            store.DistLoadCount = 0;
            FrmElemLoad* d = Entry(ElemLoadKind::Dist);
            ASSERT_NE(d, nullptr);
            Type(d->txtNODE, "2");
            typeValues(d, r.a, r.b);
            Press(d->Command2);
            expectTold("Distributed Load on Element 2 not entered");
            EXPECT_EQ(onElement2(), stored);
            // The values stay in the window, to be mended.
            EXPECT_EQ(shown(d->txtNODCORD[6]), std::stof(r.a));
            EXPECT_EQ(shown(d->txtNODCORD[7]), std::stof(r.b));
            closeWindow(d);
        }
        {
            SCOPED_TRACE("Copy from element 4");
            // Element 4, 5 long without offsets, holds the piece (one off
            // every member as a window stored it before).
            store.DistLoadCount = 1;
            store.DistLoadElem[1] = 4;
            store.DistLoadCode[1] = 1;
            store.DistLoadStartEnd(1, 1) = std::stof(r.a);
            store.DistLoadStartEnd(2, 1) = std::stof(r.b);
            for (int j = 1; j <= 6; ++j) {
                store.DistLoadValue(j, 1) = j == 3 || j == 4 ? -1000.0f : 0.0f;
            }
            const loads::CopyOutcome out = loads::CopyDistLoads(ctx, 4, -2);
            EXPECT_EQ(out.refused, refused ? 1 : 0);
            EXPECT_EQ(out.entries.size(), refused ? 0U : 1U);
            expectTold("Distributed Load of Element 4 not copied to Element 2");
            EXPECT_EQ(onElement2(), stored);
        }
        {
            SCOPED_TRACE("List/Edit");
            store.DistLoadCount = 0;
            ASSERT_EQ(loads::AddDistLoad(ctx, 2, reals(2, 3)).status, loads::EntryStatus::Added);
            FrmElemLoad* d = Entry(ElemLoadKind::Dist, 1);
            ASSERT_NE(d, nullptr);
            ASSERT_EQ(d->EditEntry(), 1);
            typeValues(d, r.a, r.b);
            Press(d->Command2);
            expectTold("Distributed Load on Element 2 not changed");
            EXPECT_EQ(onElement2(), std::vector<std::string>{edLine(refused ? "2,3" : r.stored)});
            // Refused, the entry stays under edit with the values typed.
            EXPECT_EQ(d->EditEntry(), refused ? 1 : 0);
            EXPECT_EQ(shown(d->txtNODCORD[6]), std::stof(r.a));
            closeWindow(d);
        }
        {
            SCOPED_TRACE("ED line");
            store.DistLoadCount = 0;
            std::string line = "ED,2,1," + std::string(r.a) + "," + r.b + ",0,0,-1000,-1000";
            try {
                EXPECT_TRUE(loads::InterpretLoadCommand(ctx, line));
                EXPECT_EQ(r.line, "");
            } catch (const loads::LoadLineRefused& e) {
                EXPECT_EQ(e.what(), r.line);
            }
            EXPECT_EQ(onElement2(), r.line.empty() ? std::vector<std::string>{edLine(r.stored)}
                                                   : std::vector<std::string>{});
        }
    }
}

// Enter on element 2, which holds a distributed load already, asks before
// adding another beside it only once the piece is judged: a piece every
// reader refuses is refused without the question; one to be stored is asked
// about first, and an end set to the member's end is told only after Yes.
TEST_F(ElemLoadWindows, APieceIsJudgedBeforeTheUserIsAskedToAddIt)
{
    OffsetElement2();
    const std::string notEntered = "Distributed Load on Element 2 not entered: ";
    const std::string asked = "asked";
    struct Row {
        const char* what;
        const char *a, *b;
        common::Answer answer;
        std::vector<std::string> shown;  // the questions and messages, in order
        const char* stored;              // the distances added; empty: none
    };
    const Row rows[] = {
        {"wholly beyond the member",
         "4.4",
         "4.5",
         common::Answer::Yes,
         {notEntered + "field 3 (start 4.4) lies beyond the element's length of 4.3 measured from -.3"},
         ""},
        {"reversed",
         "0.5",
         "0.4",
         common::Answer::Yes,
         {notEntered + "field 3 (start .5) lies after field 4 (end .4)"},
         ""},
        {"of no length",
         "1",
         "1",
         common::Answer::Yes,
         {notEntered + "its piece ends where it starts: a piece of no length loads nothing"},
         ""},
        {"on the member, Yes", "1", "2", common::Answer::Yes, {asked}, "1,2"},
        {"on the member, No", "1", "2", common::Answer::No, {asked}, ""},
        {"its end beyond the member, Yes",
         "1",
         "4.5",
         common::Answer::Yes,
         {asked,
          "Distributed Load on Element 2 set to the element's end (distance 0): field 4 (end 4.5) lies "
          "beyond the element's length of 4.3 measured from -.3"},
         "1,0"},
        {"its end beyond the member, No", "1", "4.5", common::Answer::No, {asked}, ""},
    };
    const auto edLine = [](const std::string& distances) {
        return "ED,2,1," + distances + ",0,0,-1000,-1000,0,0";
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        store.DistLoadCount = 0;
        auto ctx = Ctx();
        ASSERT_EQ(loads::AddDistLoad(
                      ctx, 2, loads::ElemLoadReals(ElemLoadKind::Dist, {0, 0, -1000, -1000, 0, 0, 2, 3}, 0))
                      .status,
                  loads::EntryStatus::Added);
        const std::size_t before = prompter.Log().size();
        FrmElemLoad* d = Entry(ElemLoadKind::Dist);
        ASSERT_NE(d, nullptr);
        Type(d->txtNODE, "2");
        Type(d->txtNODCORD[2], "-1000");
        Type(d->txtNODCORD[3], "-1000");
        Type(d->txtNODCORD[6], r.a);
        Type(d->txtNODCORD[7], r.b);
        prompter.QueueAnswer(r.answer);
        Press(d->Command2);
        prompter.Forget();
        std::vector<std::string> shown;
        for (std::size_t i = before; i < prompter.Log().size(); ++i) {
            const common::ScriptedPrompter::Shown& e = prompter.Log()[i];
            if (e.kind == "ask") {
                EXPECT_EQ(e.text.rfind("Element 2 already holds a load", 0), 0U) << e.text;
                shown.push_back(asked);
            } else if (e.kind == "message") {
                shown.push_back(e.text);
            }
        }
        EXPECT_EQ(shown, r.shown);
        std::vector<std::string> lines{edLine("2,3")};
        if (*r.stored != 0) {
            lines.push_back(edLine(r.stored));
        }
        EXPECT_EQ(loads_test::CaseFileLines(store, s.loads, {"ED,2,"}), lines);
        d->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ElemLoadWindows, Pictures)
{
    for (ElemLoadKind kind :
         {ElemLoadKind::Point, ElemLoadKind::Dist, ElemLoadKind::Uniform, ElemLoadKind::Thermal}) {
        FrmElemLoad* w = Entry(kind);
        loads_test::GrabDialog(*w, (std::string(FrmElemLoad::FormName(kind)) + ".png").c_str());
        w->close();
    }
}

}  // namespace

namespace {

// A shell or solid reads its nodes' temperatures (NT), never its own: the
// thermal window and its list edit refuse element 5 (a plate) with the
// reason every reader of a case gives, and leave its row as it was.
TEST_F(ElemLoadWindows, ATemperatureOnAShellIsRefusedWithItsReason)
{
    FrmElemLoad* t = Entry(ElemLoadKind::Thermal);
    ASSERT_NE(t, nullptr);
    Type(t->txtNODE, "5");
    Type(t->txtNODCORD[0], "40");
    Press(t->Command2);
    EXPECT_EQ(store.ElemTemp[5], 0);
    EXPECT_FALSE(loads::ElemTempGiven(store, 5));
    EXPECT_EQ(prompter.Messages().back(),
              "Element 5 is a finite element (type 50): TEPR loads line elements only. No load was entered");

    FrmElemLoad* edit = Entry(ElemLoadKind::Thermal, 5);
    ASSERT_NE(edit, nullptr);
    Type(edit->txtNODCORD[0], "40");
    Type(edit->txtNODCORD[1], "1000");
    Press(edit->Command2);
    EXPECT_EQ(store.ElemTemp[5], 0);
    EXPECT_EQ(store.ElemPressIn[5], 0);
    EXPECT_FALSE(loads::ElemTempGiven(store, 5));
    EXPECT_EQ(store.ElemTempCount, 0);
    EXPECT_EQ(
        prompter.Messages().back(),
        "Element 5 is a finite element (type 50): TEPR loads line elements only. The temperature is not "
        "entered");
}

}  // namespace
