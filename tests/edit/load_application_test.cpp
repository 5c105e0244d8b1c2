// The load appliers over the chosen nodes and elements: which items each
// selection method takes, the window tests, the pick deletes that open a
// list, the messages told once per operation, and the copy increment.
#include "app/edit/load_application.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/loads/load_entries.h"
#include "app/session/operations.h"
#include "tests/edit/edit_fixture.h"

namespace {

using edittest::EditFixture;
using Labels = std::vector<int>;

// Nodes 1-4 and 6-9 on y = 1 at x = label (no node 5): 1-4 in group 1, 6-9
// in group 2, node 8 hidden. Line elements 1 (1-2), 2 (2-3), 3 (3-4) in
// group 1 and 4 (6-7) in group 2. Finite elements above them: a 3-node plane
// element 5 on 10 11 12 (centroid (2, 4)), a 4-node plane element 6 on
// 13-16 (centroid (7, 4), group 2), a shell 7 on the same nodes, and an
// 8-node solid 8 on 13-16 and 17-20 (centroid (7, 4, 1)).
class LoadApply : public EditFixture {
protected:
    LoadApply()
    {
        for (int n : {1, 2, 3, 4, 6, 7, 8, 9}) {
            Node(n, float(n), 1, 0);
            store.NodeGroup[n] = std::int16_t(n < 5 ? 1 : 2);
        }
        store.NodeVisible[8] = 0;
        Node(10, 1, 3, 0), Node(11, 3, 3, 0), Node(12, 2, 6, 0);
        Node(13, 6, 3, 0), Node(14, 8, 3, 0), Node(15, 8, 5, 0), Node(16, 6, 5, 0);
        for (int n = 17; n <= 20; ++n) {
            Node(n, store.NodeX[n - 4], store.NodeY[n - 4], 2);
        }
        Element(1, 1, 2), Element(2, 2, 3), Element(3, 3, 4), Element(4, 6, 7);
        for (int e = 1; e <= 4; ++e) {
            store.ElemGroup[e] = std::int16_t(e < 4 ? 1 : 2);
            store.ElemLength[e] = 1;
        }
        Fe(5, 30, {10, 11, 12});
        Fe(6, 30, {13, 14, 15, 16});
        store.ElemGroup[6] = 2;
        Fe(7, 50, {13, 14, 15, 16});
        Fe(8, 70, {13, 14, 15, 16, 17, 18, 19, 20});
        ShowAll();
        Plane();
        store.AllocLoadTables();
        edit::InstallLoadApplication(session, shared);
        session.services.Forms["frmNLList"] = [this] {
            shown.push_back("frmNLList " + Item(session.NodeForceListNode));
        };
        session.services.Forms["frmEDLIST"] = [this] {
            shown.push_back("frmEDLIST " + Item(session.DistLoadListElem));
        };
        session.services.Forms["frmPTLIST"] = [this] {
            shown.push_back("frmPTLIST " + Item(session.PointLoadListElem));
        };
        session.services.Forms["frmDISTLDS"] = [this] { shown.push_back("frmDISTLDS"); };
    }
    static std::string Item(int label) { return std::to_string(label); }

    void Nodes(std::int16_t code, std::int16_t method)
    {
        Arm(code, method);
        edit::ApplyNodeLoadSet(ctx);
    }
    void Elements(std::int16_t code, std::int16_t method)
    {
        Arm(code, method);
        edit::ApplyElementLoadSet(ctx);
    }
    void PickNode(std::int16_t code, int n)
    {
        session.PickedLabel = session.PickedNode = std::int16_t(n);
        Nodes(code, 1);
    }
    void PickElement(std::int16_t code, int e)
    {
        session.PickedLabel = std::int16_t(e);
        Elements(code, 1);
    }
    void Reals(std::initializer_list<float> v, int from = 1)
    {
        session.ArmedReals = {};
        for (float x : v) {
            session.ArmedReals[std::size_t(from++)] = x;
        }
    }
    Labels ForceNodes() const
    {
        Labels out;
        for (int k = 1; k <= store.NodeForceCount; ++k) {
            out.push_back(store.NodeForceNode[k]);
        }
        return out;
    }
    Labels PointElems() const
    {
        Labels out;
        for (int k = 1; k <= store.PointLoadCount; ++k) {
            out.push_back(store.PointLoadElems[k]);
        }
        return out;
    }
    Labels FaceElems() const
    {
        Labels out;
        for (int k = 1; k <= store.FacePressCount; ++k) {
            out.push_back(store.FacePressElem[k]);
        }
        return out;
    }
    int Told(const std::string& text) const
    {
        int n = 0;
        for (const std::string& m : prompter.Messages()) {
            n += m == text ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<edit::EditContext> shared{std::shared_ptr<edit::EditContext>{}, &ctx};
    std::vector<std::string> shown;
};

TEST_F(LoadApply, NodesChosenByEachMethod)
{
    struct Row {
        const char* what;
        std::int16_t method;
        std::int16_t first, last, step, group;
        float box[4];
        Labels want;
    };
    const std::vector<Row> rows = {
        {"range over the gap", 3, 1, 9, 1, 0, {}, {1, 2, 3, 4, 6, 7, 8, 9}},
        {"range by 2", 3, 1, 9, 2, 0, {}, {1, 3, 7, 9}},
        {"group 2", 4, 0, 0, 1, 2, {}, {6, 7, 8, 9}},
        {"group 0 takes none", 4, 0, 0, 1, 0, {}, {}},
        {"displayed", 5, 0, 0, 1, 0, {}, {1, 2, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        // Node 4 lies on the edge x = 4, node 8 is hidden.
        {"window", 2, 0, 0, 1, 0, {2.5f, 4, 0, 2}, {3}},
        {"window past the hidden node", 2, 0, 0, 1, 0, {5, 10, 0, 2}, {6, 7, 9}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        store.NodeForceCount = 0;
        Range(r.first, r.last, r.step);
        session.SelectGroup = r.group;
        Box(r.box[0], r.box[1], r.box[2], r.box[3]);
        Reals({0, -10});
        Nodes(50, r.method);
        EXPECT_EQ(ForceNodes(), r.want);
    }
    // The view's node group filter keeps the window to group 1.
    store.NodeForceCount = 0;
    View().ViewNodeGroup = 1;
    Box(0, 10, 0, 2);
    Nodes(50, 2);
    EXPECT_EQ(ForceNodes(), (Labels{1, 2, 3, 4}));
    // After Cancel in the range dialog nothing runs.
    store.NodeForceCount = 0;
    session.SelectionActive = 0;
    Range(1, 9, 1);
    Nodes(50, 3);
    EXPECT_EQ(store.NodeForceCount, 0);
}

TEST_F(LoadApply, ElementWindowGivesEachKindItsLoads)
{
    Box(0, 10, 0, 5);  // everything but node 12 (y = 6) lies inside
    Reals({0, -1, 0, 0, 0, 0, 0.5f, 1});
    Elements(60, 2);
    EXPECT_EQ(PointElems(), (Labels{1, 2, 3, 4}));
    // A hidden line element and one outside the view's group filter are not taken.
    store.PointLoadCount = 0;
    store.ElemVisible[2] = 0;
    View().ViewElemGroup = 1;
    Elements(60, 2);
    EXPECT_EQ(PointElems(), (Labels{1, 3}));

    // Face pressures: finite elements by their centroid, whatever their group.
    session.ArmedReals = {1, 5, 5, 5, 5, 1};
    Elements(163, 2);
    EXPECT_EQ(FaceElems(), (Labels{5, 6, 7, 8}));
    EXPECT_EQ(store.PointLoadCount, 2);  // the face code left the line elements alone
    store.FacePressCount = 0;
    store.ElemVisible[8] = 0;
    Box(0, 5, 0, 5);
    Elements(163, 2);
    EXPECT_EQ(FaceElems(), (Labels{5}));
}

TEST_F(LoadApply, DeletesByWindowAndByPick)
{
    Reals({1});
    for (int i = 0; i < 3; ++i) {
        session.ArmedReals[1] = float(i + 1);
        PickNode(50, 3);
    }
    PickNode(50, 9), PickNode(50, 9);
    // By window: only the last force on node 3.
    Box(2.5f, 3.5f, 0, 2);
    Nodes(51, 2);
    EXPECT_EQ(ForceNodes(), (Labels{3, 3, 9, 9}));
    EXPECT_EQ(store.NodeForceValue(1, 2), 2);
    // By pick on a node with two: the message, then the list; nothing deleted.
    PickNode(51, 9);
    EXPECT_EQ(prompter.Messages(),
              std::vector<std::string>{"Multiple Loads on Node  9  Scroll Display List to Select Load"});
    EXPECT_EQ(shown, std::vector<std::string>{"frmNLList 9"});
    EXPECT_EQ(store.NodeForceCount, 4);

    // Distributed loads say so too; point loads open their list without a word.
    Reals({0, 0, -1, -1, 0, 0, 0, 0, 1});
    PickElement(63, 2), PickElement(63, 2);
    Reals({0, -1, 0, 0, 0, 0, 0.5f, 1});
    PickElement(60, 3), PickElement(60, 3);
    shown.clear();
    PickElement(64, 2);
    PickElement(61, 3);
    EXPECT_EQ(prompter.Messages().back(), "Multiple Loads on Element  2  Scroll Display List to Select Load");
    EXPECT_EQ(shown, (std::vector<std::string>{"frmEDLIST 2", "frmPTLIST 3"}));
    EXPECT_EQ(store.DistLoadCount, 2);
    EXPECT_EQ(store.PointLoadCount, 2);
}

// A pick on an item that already holds a load of the kind asks, as Enter in
// the window asks, before adding another beside it: No adds nothing, Yes
// adds it. A range adds without a question.
TEST_F(LoadApply, APickOnALoadedItemAsksBeforeAddingAnother)
{
    struct Row {
        std::int16_t code;
        bool node;
        int label;
        const char* item;
        std::initializer_list<float> reals;
        std::function<int(const model::ModelStore&)> count;
        int from = 1;  // where the reals start among the armed values
    };
    const Row rows[] = {
        {50,
         true,
         3,
         "Node 3",
         {1000, 0},
         [](const model::ModelStore& st) { return int(st.NodeForceCount); }},
        {60,
         false,
         3,
         "Element 3",
         {0, -1, 0, 0, 0, 0, 0.5f, 1},
         [](const model::ModelStore& st) { return int(st.PointLoadCount); }},
        {63,
         false,
         2,
         "Element 2",
         {0, 0, -1, -1, 0, 0, 0, 0, 1},
         [](const model::ModelStore& st) { return int(st.DistLoadCount); }},
        {163,
         false,
         5,
         "Element 5",
         {1, 5, 5, 5, 5, 1},
         [](const model::ModelStore& st) { return int(st.FacePressCount); },
         0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.item);
        Reals(r.reals, r.from);
        const auto pick = [&] { r.node ? PickNode(r.code, r.label) : PickElement(r.code, r.label); };
        const auto asked = [&] {
            int n = 0;
            for (const auto& shownEntry : prompter.Log()) {
                n += shownEntry.kind == "ask" &&
                     shownEntry.text.rfind(std::string(r.item) + " already holds a load", 0) == 0;
            }
            return n;
        };
        pick();
        EXPECT_EQ(r.count(store), 1);
        EXPECT_EQ(asked(), 0) << "nothing held yet";
        prompter.QueueAnswer(common::Answer::No);
        pick();
        EXPECT_EQ(r.count(store), 1) << "No adds nothing";
        EXPECT_EQ(asked(), 1);
        prompter.QueueAnswer(common::Answer::Yes);
        pick();
        EXPECT_EQ(r.count(store), 2) << "Yes adds another beside it";
        EXPECT_EQ(asked(), 2);
        EXPECT_EQ(store.ModelModified, 1);
    }
    // A range over a node that holds loads adds without a question.
    const std::size_t before = prompter.Log().size();
    Range(3, 3, 1);
    Reals({1000, 0});
    Nodes(50, 3);
    EXPECT_EQ(store.NodeForceCount, 3);
    EXPECT_EQ(prompter.Log().size(), before);
}

// A distributed load picked onto element 2 (1 long), which holds one, is
// judged before the question: a piece every reader refuses is refused with
// its reason and asks nothing; one to be stored is asked about, as the
// window's Enter asks.
TEST_F(LoadApply, APickedPieceIsJudgedBeforeTheQuestion)
{
    struct Row {
        float a, b;
        std::vector<std::string> shown;  // "asked" for the question, else the message
        int count;                       // the element's loads after Yes
    };
    const std::string notEntered = "Distributed Load on Element 2 not entered: ";
    const Row rows[] = {
        {2, 3, {notEntered + "field 3 (start 2) lies beyond the element's length of 1"}, 1},
        {0.5f, 0.2f, {notEntered + "field 3 (start .5) lies after field 4 (end .2)"}, 1},
        {0.2f, 0.5f, {"asked"}, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.a) + ", " + std::to_string(r.b));
        store.DistLoadCount = 0;
        Reals({0, 0, -1, -1, 0, 0, 0, 0, 1});
        PickElement(63, 2);
        ASSERT_EQ(store.DistLoadCount, 1);
        const std::size_t before = prompter.Log().size();
        Reals({0, 0, -1, -1, 0, 0, r.a, r.b, 1});
        prompter.QueueAnswer(common::Answer::Yes);
        PickElement(63, 2);
        prompter.Forget();
        std::vector<std::string> shown;
        for (std::size_t i = before; i < prompter.Log().size(); ++i) {
            const auto& e = prompter.Log()[i];
            if (e.kind == "ask") {
                shown.push_back(e.text.rfind("Element 2 already holds a load", 0) == 0 ? "asked" : e.text);
            } else if (e.kind == "message") {
                shown.push_back(e.text);
            }
        }
        EXPECT_EQ(shown, r.shown);
        EXPECT_EQ(store.DistLoadCount, r.count);
    }
}

TEST_F(LoadApply, FindsLeaveTheEntryAndOpenWhatTheyMust)
{
    Reals({0, -1});
    PickNode(50, 2);
    PickNode(50, 3), PickNode(50, 3);
    session.PickedLabel = 2;
    edit::FindNodeForce(ctx);
    EXPECT_EQ(session.DialogResult, 1);
    session.PickedLabel = 3;
    edit::FindNodeForce(ctx);
    EXPECT_EQ(session.DialogResult, 3);
    EXPECT_EQ(shown, std::vector<std::string>{"frmNLList 3"});
    session.PickedLabel = 4;
    edit::FindNodeForce(ctx);
    EXPECT_EQ(session.DialogResult, 0);

    // A partial distributed load opens its own dialog; a full-span uniform one does not.
    Reals({0, 0, -1, -1, 0, 0, 0, 0, 1});
    PickElement(63, 1);
    Reals({0, 0, -1, -1, 0, 0, 0.2f, 0.5f, 1});
    PickElement(63, 2);
    shown.clear();
    session.PickedLabel = 1;
    edit::FindDistLoad(ctx);
    EXPECT_EQ(session.DialogResult, 1);
    session.PickedLabel = 2;
    edit::FindDistLoad(ctx);
    EXPECT_EQ(session.DialogResult, 2);
    EXPECT_EQ(shown, std::vector<std::string>{"frmDISTLDS"});
}

TEST_F(LoadApply, WhatCannotBeDoneIsToldOnce)
{
    // A list that fills during an operation.
    const int cap = loads::ListCapacity(store, loads::LoadList::NodeForce);
    store.NodeForceCount = std::int16_t(cap - 2);
    Reals({0, -1});
    Nodes(50, 6);
    EXPECT_EQ(store.NodeForceCount, cap);
    const std::string full =
        "The list of nodal forces is full (" + std::to_string(cap) + " entries): nothing more was added";
    EXPECT_EQ(Told(full), 1);
    EXPECT_EQ(prompter.Messages().size(), 1u);

    // A face the elements do not have.
    session.ArmedReals = {5, 1, 1, 1, 1, 1};
    Elements(163, 6);
    EXPECT_EQ(FaceElems(), (Labels{7, 8}));  // the shell's edge 3 and the solid's face 5
    EXPECT_EQ(Told("Element 5 has no face 5: no pressure was added"), 1);
    EXPECT_EQ(prompter.Messages().size(), 2u);
}

TEST_F(LoadApply, NewEntriesAreDrawnAtOnce)
{
    g.DrawTarget = &canvas;
    canvas.Clear();
    Reals({0, -10});
    PickNode(50, 2);
    EXPECT_FALSE(canvas.Entries().empty());
    canvas.Clear();
    PickNode(51, 2);  // a delete is seen at the next redraw, after the node marker
    const std::size_t afterDelete = canvas.Entries().size();
    canvas.Clear();
    PickNode(50, 2);
    EXPECT_GT(canvas.Entries().size(), afterDelete);
}

TEST_F(LoadApply, CopiesRunOverTheSelection)
{
    Reals({0, -1});
    PickNode(50, 1);
    session.LoadCopyIncrement = 1;
    Nodes(80, 6);
    // Each copy is copied again from the next label: a copy asks nothing of
    // its target, so the gap at 5 does not stop it.
    Labels every;
    for (int n = 1; n <= store.NodeCount; ++n) {
        every.push_back(n);
    }
    EXPECT_EQ(ForceNodes(), every);
    // Point loads copy to the element that follows.
    Reals({0, -1, 0, 0, 0, 0, 0.25f, 1});
    PickElement(60, 1);
    session.LoadCopyIncrement = 2;
    PickElement(83, 1);
    EXPECT_EQ(PointElems(), (Labels{1, 3}));
}

// A pick or a copy onto a rigid link stores nothing, and says so in the
// words every reader of the case uses.
TEST_F(LoadApply, APickOrCopyOntoARigidLinkIsRefused)
{
    store.ElemGeom[2] = -1;
    const std::string refused =
        "Loads on Element 2 Not Applied: the element is a rigid link, which carries no member loads";
    Reals({0, 0, -1, -1, 0, 0, 0, 0, 1});
    PickElement(63, 2);
    Reals({0, -1, 0, 0, 0, 0, 0.25f, 1});
    PickElement(60, 2);
    EXPECT_EQ(store.DistLoadCount, 0);
    EXPECT_EQ(store.PointLoadCount, 0);
    EXPECT_EQ(Told(refused), 2);
    Reals({0, 0, -1, -1, 0, 0, 0, 0, 1});
    PickElement(63, 1);
    Reals({0, -1, 0, 0, 0, 0, 0.25f, 1});
    PickElement(60, 1);
    session.LoadCopyIncrement = 1;
    PickElement(82, 1);
    PickElement(83, 1);
    EXPECT_EQ(store.DistLoadCount, 1);
    EXPECT_EQ(PointElems(), (Labels{1}));
    EXPECT_EQ(Told(refused), 4);
}

TEST_F(LoadApply, IncrementsThatArmNothing)
{
    for (const char* answer : {"0", "x", "2.5", "-0.5"}) {
        SCOPED_TRACE(answer);
        session.GenTask = 0;
        prompter.QueueText(std::string(answer));
        shell::ArmLoadCommand(session, 1, 80, "Enter Node Increment",
                              "Copy Nodal Load By Node Label Increment");
        EXPECT_EQ(session.GenTask, 0);
        EXPECT_EQ(prompter.Log().back().kind, "message");
    }
    prompter.QueueText(std::string("10"));
    store.input.SelectMode = 1;
    shell::ArmLoadCommand(session, 1, 80, "Enter Node Increment", "Copy Nodal Load By Node Label Increment");
    EXPECT_EQ(session.GenTask, 80);
    EXPECT_EQ(session.LoadCopyIncrement, 10);
}

}  // namespace
