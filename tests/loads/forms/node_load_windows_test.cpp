// The nodal load entry windows offscreen: type into the fields, press the
// buttons, check the nodal lists of the store and the case written from them.
#include <gtest/gtest.h>

#include "app/loads/load_case_file.h"
#include "app/loads/load_interpreter.h"
#include "app/loads/node_load_fields.h"
#include "app/session/operations.h"
#include "common/load_case_lines.h"
#include "form_test_support.h"
#include "load_window_fixture.h"
#include "tests/ui/layout_check.h"

namespace {

using loads::NodeLoadKind;
using loadsforms::FrmNodeLoad;

class NodeLoadWindows : public loads_test::LoadWindowFixture {
protected:
    FrmNodeLoad* Node(NodeLoadKind kind, int result = 0)
    {
        s.DialogResult = std::int16_t(result);
        EXPECT_TRUE(s.ShowForm(FrmNodeLoad::FormName(kind), "entry"));
        return windows->NodeEntry(kind);
    }
    // Types the label and the first value, then presses "Enter".
    void Enter(FrmNodeLoad* w, const char* node, const char* value)
    {
        Type(w->txtNODE, node);
        Type(w->txtNODCORD[0], value);
        Press(w->Command2);
    }
    int Count(NodeLoadKind kind) const
    {
        return kind == NodeLoadKind::Force  ? store.NodeForceCount
               : kind == NodeLoadKind::Temp ? store.NodeTempCount
                                            : store.NodeDispCount;
    }
    float First(NodeLoadKind kind, int k) const { return loads::StoredNodeLoad(store, kind, k)->values[0]; }
};

// Tab goes from the label through the values to the buttons, as they stand:
// a Tab after the node is never a space away from "Enter".
TEST_F(NodeLoadWindows, TabGoesThroughTheValuesBeforeTheButtons)
{
    FrmNodeLoad* w = Node(NodeLoadKind::Force);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(layout_check::TabChain(*w),
              (std::vector<std::string>{"txtNODE(0)", "txtNODCORD(0)", "txtNODCORD(1)", "txtNODCORD(2)",
                                        "txtNODCORD(3)", "txtNODCORD(4)", "txtNODCORD(5)", "txtNODCORD(6)",
                                        "Command2", "Command3", "Command4", "Command1"}));
}

TEST_F(NodeLoadWindows, EnterAddsOrReplacesByKind)
{
    store.NodeDefined[4] = 0;
    struct Case {
        NodeLoadKind kind;
        int fields, entries;  // after two loads on node 2
        float last;           // the value of the last entry
    };
    for (const Case& c : {Case{NodeLoadKind::Force, 7, 2, -2}, Case{NodeLoadKind::Temp, 1, 1, -2},
                          Case{NodeLoadKind::Disp, 6, 1, -2}}) {
        FrmNodeLoad* w = Node(c.kind);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(int(w->txtNODCORD.size()), c.fields);
        EXPECT_EQ(Text(w->txtNODE), " 0");
        Enter(w, "2", "1.5");
        Enter(w, "2", "-2");
        EXPECT_EQ(Count(c.kind), c.entries) << FrmNodeLoad::FormName(c.kind);
        EXPECT_EQ(First(c.kind, c.entries), c.last);
        Enter(w, "0", "9");  // no label
        Enter(w, "4", "9");  // a node not defined
        EXPECT_EQ(Count(c.kind), c.entries);
    }
    EXPECT_EQ(First(NodeLoadKind::Force, 1), 1.5f);
    EXPECT_EQ(store.NodeForceNode[2], 2);
    EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(NodeLoadWindows, FieldsShownInTheirFormat)
{
    struct Case {
        NodeLoadKind kind;
        const char *typed, *shown;
    };
    for (const Case& c :
         {Case{NodeLoadKind::Force, "0", "0.000E00"}, Case{NodeLoadKind::Force, "0.0005", "5.000E-04"},
          Case{NodeLoadKind::Force, "20000", "2.000E04"}, Case{NodeLoadKind::Force, "12.5", "12.5"},
          Case{NodeLoadKind::Force, "-3", "-3.0"}, Case{NodeLoadKind::Force, "1-2", "-3.0"},
          Case{NodeLoadKind::Temp, "0.00005", "5.000E-05"}, Case{NodeLoadKind::Temp, "0.0001", "0.0001"},
          Case{NodeLoadKind::Temp, "20000", "20000.0"}, Case{NodeLoadKind::Disp, "0.0004", "0.0004"},
          Case{NodeLoadKind::Disp, "0.00002", "2.000E-05"}}) {
        FrmNodeLoad* w = Node(c.kind);
        Type(w->txtNODCORD[0], c.typed);
        EXPECT_EQ(Text(w->txtNODCORD[0]), c.shown) << FrmNodeLoad::FormName(c.kind) << " " << c.typed;
    }
    FrmNodeLoad* w = Node(NodeLoadKind::Force);
    Type(w->txtNODCORD[2], "7.25");
    EXPECT_EQ(w->Reals()[3], 7.25f);
    Type(w->txtNODE, "7");  // above NodeCount
    EXPECT_EQ(Text(w->txtNODE), "0");
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Label Out of Range"});
    Type(w->txtNODE, "5a");  // refused by the box: no label check runs
    EXPECT_EQ(Text(w->txtNODE), "0");
    EXPECT_EQ(prompter.Messages().size(), 1U);
}

// A value is stored as typed, to single precision: the box shows its
// format's text only where that keeps every digit, else the plain form.
TEST_F(NodeLoadWindows, ValuesAreStoredAsTyped)
{
    struct Case {
        NodeLoadKind kind;
        const char *typed, *shown;
        float stored;
    };
    for (const Case& c : {Case{NodeLoadKind::Force, "0.0625", "0.0625", 0.0625f},
                          Case{NodeLoadKind::Force, "-1.25E-3", "-0.00125", -1.25E-3f},
                          Case{NodeLoadKind::Force, "1234567.8", "1234567.75", 1234567.8f},
                          Case{NodeLoadKind::Force, "12.5", "12.5", 12.5f},
                          Case{NodeLoadKind::Force, "20000", "2.000E04", 20000.0f},
                          Case{NodeLoadKind::Temp, "0.12345", "0.12345", 0.12345f}}) {
        SCOPED_TRACE(c.typed);
        FrmNodeLoad* w = Node(c.kind);
        Enter(w, "2", c.typed);
        EXPECT_EQ(Text(w->txtNODCORD[0]), c.shown);
        EXPECT_EQ(First(c.kind, Count(c.kind)), c.stored);
    }
}

TEST_F(NodeLoadWindows, EditStoresTheEntryAndReturnsToNewLoads)
{
    FrmNodeLoad* w = Node(NodeLoadKind::Force);
    Enter(w, "2", "1");
    Enter(w, "3", "2");
    // As a List/Edit pick that found entry 2 shows the window.
    w = Node(NodeLoadKind::Force, 2);
    EXPECT_EQ(w->EditEntry(), 2);
    EXPECT_EQ(Text(w->txtNODE), "3");
    EXPECT_EQ(Text(w->txtNODCORD[0]), "2");  // plain number text
    Type(w->txtNODE, "5");
    Type(w->txtNODCORD[1], "-4.5");
    Press(w->Command2);
    EXPECT_EQ(store.NodeForceCount, 2);
    EXPECT_EQ(store.NodeForceNode[2], 5);
    EXPECT_EQ(store.NodeForceValue(2, 2), -4.5f);
    EXPECT_EQ(Text(w->txtNODE), "0");
    EXPECT_EQ(s.DialogResult, 0);
    EXPECT_EQ(w->EditEntry(), 0);
    Enter(w, "6", "8");  // back in new-load mode: appended
    EXPECT_EQ(store.NodeForceCount, 3);
    EXPECT_EQ(store.NodeForceNode[3], 6);

    // An edited label of a node that is not defined is refused; the entry stays.
    store.NodeDefined[4] = 0;
    FrmNodeLoad* t = Node(NodeLoadKind::Temp);
    Enter(t, "1", "20");
    t = Node(NodeLoadKind::Temp, 1);
    Type(t->txtNODE, "4");
    Type(t->txtNODCORD[0], "99");
    Press(t->Command2);
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Label Out of Range"});
    EXPECT_EQ(store.NodeTempNode[1], 1);
    EXPECT_EQ(store.NodeTempValue[1], 20);
    EXPECT_EQ(t->EditEntry(), 1);
    Type(t->txtNODE, "3");
    Press(t->Command2);
    EXPECT_EQ(store.NodeTempNode[1], 3);
    EXPECT_EQ(store.NodeTempValue[1], 99);
    EXPECT_EQ(store.NodeTempCount, 1);
}

TEST_F(NodeLoadWindows, SelectAndListEditArmTheirCodesAndCloseDisarms)
{
    struct Case {
        NodeLoadKind kind;
        std::int16_t select, list;
        const char *selectStatus, *listStatus;
    };
    for (const Case& c : {Case{NodeLoadKind::Force, 50, 52, "Nodal Load Defn - Pick Node",
                               "Nodal Load Edit/List - Pick Node"},
                          Case{NodeLoadKind::Temp, 531, 551, "Nodal Temp Defn - Pick Node",
                               "Nodal Temp Edit/List - Pick Node"},
                          Case{NodeLoadKind::Disp, 53, 55, "Presc Disp Defn - Pick Node",
                               "Prescribed Disp Edit/List - Pick Node"}}) {
        const char* form = FrmNodeLoad::FormName(c.kind);
        int applied = 0;
        s.services.Operations["ApplyNodeLoadSet"] = [&] {
            ++applied;
            EXPECT_EQ(s.GenTask, c.select) << form;
            EXPECT_EQ(s.SelectEntity, 1);
            EXPECT_EQ(s.ArmedReals[1], -7);
        };
        store.input.SelectMode = 6;  // all nodes: applied at once
        FrmNodeLoad* w = Node(c.kind);
        EXPECT_EQ(s.SelectionActive, 1);
        Type(w->txtNODE, "3");
        Type(w->txtNODCORD[0], "-7");
        Press(w->Command3);
        EXPECT_EQ(applied, 1) << form;
        EXPECT_EQ(Text(w->txtNODE), "0");

        store.input.SelectMode = 1;  // pick: armed with its prompt
        Press(w->Command3);
        EXPECT_EQ(s.GenTask, c.select);
        EXPECT_EQ(s.StatusPrompt, c.selectStatus);
        Press(w->ListEdit);
        EXPECT_EQ(s.GenTask, c.list);
        EXPECT_EQ(s.PickState[0], 10);
        EXPECT_EQ(s.StatusPrompt, c.listStatus);
        Press(w->Command1);
        EXPECT_EQ(s.GenTask, 0) << form;
        EXPECT_EQ(s.PickState[0], 0);
        EXPECT_EQ(s.StatusPrompt, "");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(windows->NodeEntry(c.kind), nullptr);

        // A load command armed since by another window (a load copy) is not
        // this window's to end.
        w = Node(c.kind);
        Press(w->ListEdit);
        s.SelectEntity = 1;
        s.GenTask = 58;
        s.SetStatus("Load Copy");
        shell::PromptSelection(s);
        Press(w->Command1);
        EXPECT_EQ(s.GenTask, 58) << form;
        EXPECT_EQ(s.PickState[0], 10);
        EXPECT_EQ(s.StatusPrompt, "Load Copy - Pick Node");
        s.GenTask = 0;
        s.PickState[0] = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Nor is a node query from the tool bar, which holds no code.
        w = Node(c.kind);
        Press(w->ListEdit);
        shell::PickNodePrompt(s);
        const std::string query = s.StatusPrompt;
        Press(w->Command1);
        EXPECT_EQ(s.PickState[0], shell::kPickNodeQuery) << form;
        EXPECT_EQ(s.StatusPrompt, query);
        s.PickState[0] = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A load of each kind typed in, the case written and read back.
TEST_F(NodeLoadWindows, TypedLoadsReachTheCaseFile)
{
    FrmNodeLoad* f = Node(NodeLoadKind::Force);
    Type(f->txtNODCORD[1], "-1000");
    Type(f->txtNODCORD[6], "2.5");
    Enter(f, "2", "12.5");
    FrmNodeLoad* t = Node(NodeLoadKind::Temp);
    Enter(t, "3", "35");
    FrmNodeLoad* d = Node(NodeLoadKind::Disp);
    Type(d->txtNODCORD[5], "0.002");
    Enter(d, "4", "-0.01");

    EXPECT_EQ(loads_test::CaseFileLines(store, s.loads, {"NF", "NT", "ND"}).size(), 3u);
    store.EraseLoadTables();
    store.AllocLoadTables();
    store.LoadCaseText = "1";
    loads::LoadContext ctx{store, s.loads, prompter};
    ASSERT_EQ(loads::OpenLoadCase(ctx, 0), loads::OpenResult::Opened);
    ASSERT_EQ(store.NodeForceCount, 1);
    EXPECT_EQ(store.NodeForceNode[1], 2);
    EXPECT_EQ(store.NodeForceValue(1, 1), 12.5f);
    EXPECT_EQ(store.NodeForceValue(2, 1), -1000);
    EXPECT_EQ(store.NodeForceValue(7, 1), 2.5f);
    ASSERT_EQ(store.NodeTempCount, 1);
    EXPECT_EQ(store.NodeTempNode[1], 3);
    EXPECT_EQ(store.NodeTempValue[1], 35);
    ASSERT_EQ(store.NodeDispCount, 1);
    EXPECT_EQ(store.NodeDispNode[1], 4);
    EXPECT_EQ(store.NodeDispValue(1, 1), -0.01f);
    EXPECT_EQ(store.NodeDispValue(6, 1), 0.002f);
}

// A prescribed displacement's box left blank leaves its freedom free; one
// given 0 holds it at 0. The window shows each so again, and the case written
// from it keeps them apart.
TEST_F(NodeLoadWindows, ABlankDisplacementBoxStaysFreeAndATypedZeroHolds)
{
    FrmNodeLoad* d = Node(NodeLoadKind::Disp);
    for (ui::NumberBox* box : d->txtNODCORD) {
        EXPECT_EQ(Text(box), "");
    }
    Type(d->txtNODCORD[1], " ");  // left blank: it stays so
    EXPECT_EQ(Text(d->txtNODCORD[1]), "");
    Type(d->txtNODCORD[2], "-0.01");
    Enter(d, "2", "0");
    ASSERT_EQ(store.NodeDispCount, 1);
    EXPECT_EQ(store.NodeDispValue(1, 1), common::kHeldAtZero);
    EXPECT_EQ(store.NodeDispValue(2, 1), 0.0f);
    EXPECT_EQ(store.NodeDispValue(3, 1), -0.01f);
    EXPECT_EQ(loads_test::CaseFileLines(store, s.loads, {"ND"}), std::vector<std::string>{"ND,2,0,,-0.01"});

    d = Node(NodeLoadKind::Disp, 1);
    EXPECT_EQ(Text(d->txtNODCORD[0]), "0");
    EXPECT_EQ(Text(d->txtNODCORD[1]), "");
    EXPECT_EQ(Text(d->txtNODCORD[3]), "");
    // Written back unchanged, the entry keeps both.
    Press(d->Command2);
    EXPECT_EQ(store.NodeDispValue(1, 1), common::kHeldAtZero);
    EXPECT_EQ(store.NodeDispValue(2, 1), 0.0f);
}

TEST_F(NodeLoadWindows, Pictures)
{
    for (NodeLoadKind kind : {NodeLoadKind::Force, NodeLoadKind::Temp, NodeLoadKind::Disp}) {
        FrmNodeLoad* w = Node(kind);
        loads_test::GrabDialog(*w, (std::string(FrmNodeLoad::FormName(kind)) + ".png").c_str());
        w->close();
    }
}

}  // namespace
