// Creating and moving line elements, couples and node-list elements by
// clicking nodes in the real view window of the main window, offscreen: a
// small frame in the X-Y plane open in the Model Definition task, the pick
// states armed as the input dialogs and the move commands arm them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/draw/graphics.h"
#include "app/input/forms/generation_forms.h"
#include "app/input/forms/input_windows.h"
#include "app/model/save/model_prepare.h"
#include "app/model/save/model_save.h"
#include "app/session/operations.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/views/forms/view_window.h"
#include "app/views/pick_services.h"
#include "tests/props/forms/forms_fixture.h"
#include "tests/shell/window_fixture.h"

namespace viewstest {
namespace {

using shell::Indexed;

// Eight nodes in two rows clear of the origin, a ninth beyond it so that the
// fitted view shows the origin with no node on it; three beams (element 3
// with releases) and a couple to ground at node 8.
constexpr const char* kFrame =
    "REFORMAT\r\nNAME,pickframe\r\nTITLE,Creation by picking\r\nUNIT,S.I. (m_kg_N_s)\r\n"
    "N,1,2,2,0\r\nN,2,4,2,0\r\nN,3,6,2,0\r\nN,4,8,2,0\r\n"
    "N,5,2,5,0\r\nN,6,4,5,0\r\nN,7,6,5,0\r\nN,8,8,5,0\r\nN,9,-2,-2,0\r\n"
    "REST,1,1,1,1,1,1,1\r\n"
    "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,1,1E-05,1E-05,2E-05\r\n"
    "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n"
    "STAB,1,1E+06,1E+06,1E+06,0,0,0,1,0\r\n"
    "E,1,1,2,0,0,1,1,0,0\r\nE,2,2,3\r\nE,3,5,6,0,0,1,1,3,3\r\n"
    "SC,1,8,8,0,,1,0\r\nEND OF DATA\r\n";

std::string Slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ElementPickingGui : public shelltest::WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        WriteText(root / "pickframe.mdl", kFrame);
        modelPath = BuildModel((root / "pickframe.mdl").string(), "pickframe");
        ASSERT_TRUE(mdi->StartUp(modelPath + ".XYZ", Paths()));
        QAction* task = mdi->Action(Indexed("mnuTASK", 1));
        ASSERT_NE(task, nullptr);
        task->trigger();
        ASSERT_EQ(s().TaskMode, shell::kTaskModelDefinition);
        view = mdi->ActiveView();
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
        s().views.at(std::size_t(s().CurView)).CsysTriadDisplay = 1;
        s().services.ViewCommand(2);
        QApplication::processEvents();
        ASSERT_EQ(mdiStore.ElementCount, 3);
        ASSERT_EQ(mdiStore.CoupleCount, 1);
    }

    shell::Session& s() { return mdi->session(); }
    views::PickMachine& pick() { return mdi->pickMachine(); }

    // Clicks model point (x, y, z) where the view draws it.
    void ClickAt(float x, float y, float z)
    {
        std::int32_t px = 0, py = 0;
        ASSERT_TRUE(mdi->graphics().ProjectToPixel(x, y, z, px, py));
        const views::ViewRecord& v = s().views.at(std::size_t(s().CurView));
        const views::PlotPoint w = views::WindowFromPlot(v, float(px), float(-py));
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(std::lround(w.X)), int(std::lround(w.Y))));
    }
    void ClickNode(int n) { ClickAt(mdiStore.NodeX[n], mdiStore.NodeY[n], mdiStore.NodeZ[n]); }
    // The middle of line element or couple ends a and b.
    void ClickBetween(int a, int b)
    {
        ClickAt((mdiStore.NodeX[a] + mdiStore.NodeX[b]) / 2, (mdiStore.NodeY[a] + mdiStore.NodeY[b]) / 2, 0);
    }
    void Press(const std::string& button)
    {
        auto* b = qobject_cast<QToolButton*>(mdi->Control(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    using WindowFixture::mdi;
    using WindowFixture::Trigger;
    model::ModelStore& store() { return mdiStore; }
    // Line-element creation as the element input dialog arms it.
    void ArmLine(std::int16_t label, bool couples = false)
    {
        s().CoupleMode = couples;
        s().GenTask = 0;
        pick().NextElemLabel = label;
        s().PickState = {11, 0};
    }
    // Node-list creation as the node-list element dialog arms it.
    void ArmNodeList(std::int16_t label, std::int16_t type, std::int16_t nodes)
    {
        mdiStore.input.ActFEType = type;
        mdiStore.input.ActFENodes = nodes;
        s().GenTask = 0;
        pick().NextElemLabel = label;
        pick().PickNodeIndex = 1;
        s().PickState = {15, 0};
    }
    std::vector<std::string> Shown(const std::string& kind, std::size_t from = 0) const
    {
        std::vector<std::string> out;
        const auto& log = prompter.Log();
        for (std::size_t i = from; i < log.size(); ++i) {
            if (log[i].kind == kind) {
                out.push_back(log[i].text);
            }
        }
        return out;
    }
    // The model saved with a fixed date, and its files but the journal's.
    std::map<std::string, std::string> SaveAndRead()
    {
        model::PrepareOptions prep;
        prep.TaskMode = s().TaskMode;
        prep.design.ElemOrigin = &s().ElemOrigin;
        model::PreparedModel prepared = model::PrepareModelForSave(mdiStore, prep);
        model::SaveOptions opt;
        opt.hooks.Now = [] {
            std::tm t{};
            t.tm_year = 126, t.tm_mon = 4, t.tm_mday = 7, t.tm_hour = 9, t.tm_min = 30;
            return t;
        };
        EXPECT_TRUE(model::SaveModel(mdiStore, prepared, prompter, opt).Ok);
        std::map<std::string, std::string> out;
        for (const auto& f :
             std::filesystem::directory_iterator(std::filesystem::path(modelPath).parent_path())) {
            const std::string ext = common::UCase(f.path().extension().string());
            if (f.path().stem() == "pickframe" && ext != ".MLA" && ext != ".XLOG") {
                out[f.path().filename().string()] = Slurp(f.path());
            }
        }
        return out;
    }

    // Arms picking, clicks the nodes (0: the origin of the triad) and checks.
    void Run(const struct PickCase& c);

    std::string modelPath;
    viewforms::ViewWindow* view = nullptr;
    std::size_t mark = 0;  // the prompts before the clicks of a row
};

TEST_F(ElementPickingGui, TwoNodesMakeTheElementWithTheActiveDefaultsAndOneUndoTakesItAway)
{
    model::ModelStore& st = mdiStore;
    const auto before = SaveAndRead();
    model::InputState& in = st.input;
    in.ActN3 = 5, in.ActRot = 15, in.ActGeom = 1, in.ActMat = 1, in.ActTaper = 2;
    in.ActRelZ = 3, in.ActRelY = 1, in.ActCon = 4, in.ActType = 1, in.ActF13 = 0.5f;
    s().viewShared.ActEGroup[0] = 6;
    ArmLine(20);
    const std::size_t mark = prompter.Log().size();

    ClickNode(3);
    EXPECT_EQ(s().PickState[0], 12);
    EXPECT_EQ(st.ElemNode1[20], 0) << "nothing written before its second node";
    EXPECT_EQ(st.ElementCount, 3);
    ClickNode(7);
    EXPECT_EQ(s().PickState[0], 11);
    EXPECT_EQ(st.ElemNode1[20], 3);
    EXPECT_EQ(st.ElemNode2[20], 7);
    EXPECT_EQ(st.ElemNode3[20], 5);
    EXPECT_EQ(st.ElemType[20], 0);
    EXPECT_FLOAT_EQ(st.ElemRot[20], 15);
    EXPECT_EQ(st.ElemGeom[20], 1);
    EXPECT_EQ(st.ElemMat[20], 1);
    EXPECT_EQ(st.ElemTaper[20], 2);
    EXPECT_EQ(st.ElemRelZ[20], 3);
    EXPECT_EQ(st.ElemRelY[20], 1);
    EXPECT_EQ(st.ElemCon[20], 4);
    EXPECT_EQ(st.BeamType[20], 1);
    EXPECT_FLOAT_EQ(st.ElemBendRadius[20], 0.5f);
    EXPECT_EQ(st.ElemGroup[20], 6);
    EXPECT_EQ(st.ElemVisible[20], 1);
    EXPECT_EQ(st.ElementCount, 20);
    EXPECT_GE(s().views.at(std::size_t(s().CurView)).ElemTo, 20);
    EXPECT_EQ(pick().NextElemLabel, 21);
    EXPECT_EQ(Shown("status", mark),
              (std::vector<std::string>{"Pick Second Node for Ele  20", "Pick First Node for Ele 21"}));
    EXPECT_TRUE(Shown("message", mark).empty());

    // Esc leaves the picking; one Undo takes the element away.
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(s().PickState[0], 0);
    Press(Indexed("cmdTOOLe", 1));
    EXPECT_EQ(st.ElementCount, 3);
    EXPECT_EQ(st.ElemNode1[20], 0);
    EXPECT_EQ(st.ElemNode2[20], 0);
    EXPECT_EQ(st.ElemGroup[20], 0);
    EXPECT_EQ(SaveAndRead(), before);
}

// One row: how picking is armed, the clicks, and what the model and the
// prompts must show afterwards.
struct PickCase {
    const char* what;
    std::function<void(ElementPickingGui&)> arm;
    std::vector<int> nodes;  // nodes clicked in turn (0: the origin of the triad)
    std::function<void(ElementPickingGui&, const model::ModelStore&)> check;
};

void ElementPickingGui::Run(const PickCase& c)
{
    SCOPED_TRACE(c.what);
    c.arm(*this);
    mark = prompter.Log().size();
    for (int n : c.nodes) {
        if (n == 0) {
            ClickAt(0, 0, 0);
        } else {
            ClickNode(n);
        }
    }
    c.check(*this, mdiStore);
    QTest::keyClick(view, Qt::Key_Escape);
}

TEST_F(ElementPickingGui, RefusalsNodeListsMovesAndTheOrigin)
{
    using Strings = std::vector<std::string>;
    const std::vector<PickCase> cases = {
        {"the same node twice is not an element",
         [](auto& t) { t.ArmLine(20); },
         {3, 3},
         [](auto& t, const model::ModelStore& st) {
             EXPECT_EQ(st.ElementCount, 3);
             EXPECT_EQ(st.ElemVisible[20], 0);
             EXPECT_EQ(t.s().PickState[0], 11);
             EXPECT_EQ(t.pick().NextElemLabel, 20);
             EXPECT_EQ(t.s().StatusPrompt, "Pick Second Node for Ele  20");
         }},
        {"a label above MaxElems",
         [](auto& t) { t.ArmLine(std::int16_t(t.store().MaxElems + 1)); },
         {2},
         [](auto& t, const model::ModelStore& st) {
             EXPECT_EQ(t.Shown("message", t.mark), Strings{"Label out of range"});
             EXPECT_EQ(t.s().PickState[0], 0);
             EXPECT_EQ(t.s().GenTask, 0);
             EXPECT_EQ(t.s().StatusPrompt, "");
             EXPECT_EQ(st.ElemNode1[st.MaxElems], 0);
             EXPECT_EQ(t.mdi->graphics().RubberLineOn, 0) << "no rubber line once picking ended";
         }},
        {"a couple label above MaxCouples",
         [](auto& t) { t.ArmLine(std::int16_t(t.store().MaxCouples + 1), true); },
         {2},
         [](auto& t, const model::ModelStore& st) {
             EXPECT_EQ(t.Shown("message", t.mark), Strings{"Label out of range"});
             EXPECT_EQ(t.s().PickState[0], 0);
             EXPECT_EQ(st.CoupleCount, 1);
         }},
        {"a four-node plane element, anticlockwise",
         [](auto& t) { t.ArmNodeList(30, 30, 4); },
         {1, 2, 6, 5},
         [](auto& t, const model::ModelStore& st) {
             EXPECT_EQ(t.Shown("status", t.mark),
                       (Strings{"Pick Node2 for Ele 30", "Pick Node3 for Ele 30", "Pick Node4 for Ele 30",
                                "Pick Node5 for Ele 30", "Pick Node 1 for Ele 31"}));
             EXPECT_TRUE(t.Shown("message", t.mark).empty());
             EXPECT_EQ(st.ElementCount, 30);
             EXPECT_EQ(st.ElemType[30], 30);
             EXPECT_EQ(st.ElemNodeCount[30], 4);
             const int expected[] = {1, 2, 6, 5};
             for (int j = 1; j <= 4; ++j) {
                 EXPECT_EQ(st.ElemNodes(j, 30), expected[j - 1]) << j;
             }
             EXPECT_EQ(t.s().PickState[0], 15);
             EXPECT_EQ(t.pick().PickNodeIndex, 1);
             EXPECT_EQ(t.pick().NextElemLabel, 31);
         }},
        {"a plane element numbered clockwise is told",
         [](auto& t) { t.ArmNodeList(31, 30, 4); },
         {1, 5, 6, 2},
         [](auto& t, const model::ModelStore& st) {
             EXPECT_EQ(t.Shown("message", t.mark), Strings{"Element 31 not correctly numbered"});
             EXPECT_EQ(st.ElemType[31], 30);
         }},
        {"a shell (type 41 and above) gets no axes check",
         [](auto& t) { t.ArmNodeList(32, 50, 4); },
         {1, 5, 6, 2},
         [](auto& t, const model::ModelStore& st) {
             EXPECT_TRUE(t.Shown("message", t.mark).empty());
             EXPECT_EQ(st.ElemType[32], 50);
             EXPECT_EQ(st.ElementCount, 32);
         }},
        {"a move keeps codes, releases and group",
         [](auto& t) {
             t.store().ElemGroup[3] = 4;
             t.store().ElemRot[3] = 30;
             t.store().input.ActGeom = 7;
             t.Trigger(Indexed("mnuElems", 6));
             t.ClickBetween(5, 6);
             ASSERT_EQ(t.s().PickState[0], 11);
         },
         {6, 7},
         [](auto& t, const model::ModelStore& st) {
             EXPECT_EQ(st.ElemNode1[3], 6);
             EXPECT_EQ(st.ElemNode2[3], 7);
             EXPECT_EQ(st.ElemGeom[3], 1);
             EXPECT_EQ(st.ElemMat[3], 1);
             EXPECT_EQ(st.ElemRelZ[3], 3);
             EXPECT_EQ(st.ElemRelY[3], 3);
             EXPECT_EQ(st.ElemGroup[3], 4);
             EXPECT_FLOAT_EQ(st.ElemRot[3], 30);
             EXPECT_EQ(st.ElementCount, 32);
             EXPECT_EQ(t.s().PickState[0], 14);
             EXPECT_EQ(t.s().StatusPrompt, "Element Move,  Pick Element");
             // One step: undo gives the element its ends back, and only those.
             t.Press(Indexed("cmdTOOLe", 1));
             EXPECT_EQ(st.ElemNode1[3], 5);
             EXPECT_EQ(st.ElemNode2[3], 6);
             EXPECT_EQ(st.ElementCount, 32);
             t.Press(Indexed("cmdTOOLe", 0));
             EXPECT_EQ(st.ElemNode1[3], 6);
         }},
        {"a couple to ground moves with one pick",
         [](auto& t) {
             t.Trigger(Indexed("mnuSprings", 6));
             t.ClickAt(8, 5, 0);
             ASSERT_EQ(t.s().PickState[0], 11);
         },
         {4},
         [](auto& t, const model::ModelStore& st) {
             EXPECT_EQ(st.CoupleNode1[1], 4);
             EXPECT_EQ(st.CoupleNode2[1], 4);
             EXPECT_EQ(st.CoupleCount, 1);
             EXPECT_EQ(t.s().PickState[0], 14);
             EXPECT_EQ(t.s().StatusPrompt, "Couple Move,  Pick Element");
             EXPECT_EQ(t.mdi->graphics().RubberLineOn, 0) << "one pick, no rubber line";
             t.Press(Indexed("cmdTOOLe", 1));
             EXPECT_EQ(st.CoupleNode1[1], 8);
             EXPECT_EQ(st.CoupleNode2[1], 8);
             EXPECT_EQ(st.ElemNode1[3], 6) << "the element move is an earlier step";
         }},
        {"a click on the triad's origin stores no node",
         [](auto& t) { t.ArmLine(21); },
         {3, 0},
         [](auto& t, const model::ModelStore& st) {
             EXPECT_EQ(t.s().PickedLabel, st.MaxNodes + 1);
             EXPECT_EQ(st.ElemNode1[21], 0) << "the first node is written with the second";
             EXPECT_EQ(st.ElemNode2[21], 0);
             EXPECT_EQ(st.ElementCount, 32);
             EXPECT_EQ(t.s().PickState[0], 12);
         }},
        {"nor does a couple or a node list take it",
         [](auto& t) {
             t.ArmLine(2, true);
             t.ClickAt(0, 0, 0);
             t.ArmNodeList(33, 50, 4);
         },
         {0},
         [](auto& t, const model::ModelStore& st) {
             EXPECT_EQ(st.CoupleNode1[2], 0);
             EXPECT_EQ(st.ElemNodes(1, 33), 0);
             EXPECT_EQ(t.pick().PickNodeIndex, 1);
         }},
    };
    for (const PickCase& c : cases) {
        Run(c);
    }
}

// A move given up with Escape after its first node (and a creation given up
// the same way) leaves the item as it was and adds no undo step; the same
// moves finished change the item as one step.
TEST_F(ElementPickingGui, PicksGivenUpMidwayChangeNothing)
{
    model::ModelStore& st = mdiStore;
    // A couple from node 2 to node 6 and a plane element on 3 4 8 7 to move.
    ArmLine(2, true);
    ClickNode(2);
    ClickNode(6);
    ArmNodeList(30, 30, 4);
    for (int n : {3, 4, 8, 7}) {
        ClickNode(n);
    }
    QTest::keyClick(view, Qt::Key_Escape);
    ASSERT_EQ(st.CoupleNode1[2], 2);
    ASSERT_EQ(st.CoupleNode2[2], 6);
    ASSERT_EQ(st.ElemNodes(4, 30), 7);
    auto nodesOf = [&st] {
        return std::vector<int>{st.ElemNode1[1],     st.ElemNode2[1],     st.CoupleNode1[2],
                                st.CoupleNode2[2],   st.ElemNodes(1, 30), st.ElemNodes(2, 30),
                                st.ElemNodes(3, 30), st.ElemNodes(4, 30), st.ElemNode1[20],
                                st.ElemNode2[20],    st.ElemType[31],     st.ElemNodes(1, 31)};
    };
    const std::vector<int> before = nodesOf();
    struct Row {
        const char* what;
        std::function<void()> arm;
        int picked;  // nodes picked before Escape
    };
    const Row rows[] = {
        {"Beam-Elem > Move, element 1, node 6",
         [this] {
             Trigger(Indexed("mnuElems", 6));
             ClickBetween(1, 2);
         },
         1},
        {"Springs > Move, couple 2, node 6",
         [this] {
             Trigger(Indexed("mnuSprings", 6));
             ClickBetween(2, 6);
         },
         1},
        {"FE-Solids > Move, element 30, three nodes",
         [this] {
             Trigger(Indexed("mnuSolids", 5));
             ClickAt(7, 3.5f, 0);
         },
         3},
        {"a new element, its first node", [this] { ArmLine(20); }, 1},
        {"a new plane element, three nodes", [this] { ArmNodeList(31, 30, 4); }, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.arm();
        ASSERT_NE(s().PickState[0], 0);
        for (int k = 0; k < r.picked; ++k) {
            ClickNode(std::vector<int>{6, 7, 3}[std::size_t(k)]);
        }
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_EQ(s().PickState[0], 0);
        EXPECT_EQ(nodesOf(), before);
    }
    // No step was left behind: Undo takes away the plane element made last.
    Press(Indexed("cmdTOOLe", 1));
    EXPECT_EQ(st.ElemNodes(1, 30), 0);
    EXPECT_EQ(st.CoupleNode1[2], 2);
    Press(Indexed("cmdTOOLe", 0));
    // The control: the element move finished is one step.
    Trigger(Indexed("mnuElems", 6));
    ClickBetween(1, 2);
    ClickNode(6);
    ClickNode(7);
    EXPECT_EQ(st.ElemNode1[1], 6);
    EXPECT_EQ(st.ElemNode2[1], 7);
    QTest::keyClick(view, Qt::Key_Escape);
    Press(Indexed("cmdTOOLe", 1));
    EXPECT_EQ(st.ElemNode1[1], 1);
    EXPECT_EQ(st.ElemNode2[1], 2);
}

// Beam-Elem > "Line Gen between two Nodes" chains the node made between the
// two picked nodes by two elements, also when another dialog was opened and
// closed before the picks.
TEST_F(ElementPickingGui, LineGenBetweenNodesKeepsItsElementsThroughOtherDialogs)
{
    model::ModelStore& st = mdiStore;
    struct Row {
        const char* between;
        std::function<void()> run;
        int a, b;
    };
    const Row rows[] = {
        {"nothing", [] {}, 1, 4},
        {"Nodes > Input, opened and closed",
         [this] {
             Trigger(Indexed("mnuNodes", 0));
             QWidget* input = mdi->inputs().NodeInput();
             ASSERT_NE(input, nullptr);
             input->close();
             QApplication::processEvents();
         },
         5, 8},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.between);
        const int nodes = st.NodeCount, elements = st.ElementCount;
        Trigger(Indexed("mnuElems", 2));
        ASSERT_EQ(s().GenTask, 7);
        r.run();
        const auto count = props_test::WhenModal<inputforms::FrmNODEGEN>([](inputforms::FrmNODEGEN& d) {
            props_test::TypeAndLeave(&d, "txtNODCORD(0)", "1");
            props_test::Press(&d, "Command2(0)");
        });
        const auto labels = props_test::WhenModal<inputforms::FrmELEGEN>(
            [](inputforms::FrmELEGEN& d) { props_test::Press(&d, "Command2(0)"); });
        ClickNode(r.a);
        ClickNode(r.b);
        QApplication::processEvents();
        ASSERT_EQ(st.NodeCount, nodes + 1) << "one node between";
        const int made = st.NodeCount;
        EXPECT_EQ(st.ElementCount, elements + 2);
        EXPECT_EQ(st.ElemNode1[elements + 1], r.a);
        EXPECT_EQ(st.ElemNode2[elements + 1], made);
        EXPECT_EQ(st.ElemNode1[elements + 2], made);
        EXPECT_EQ(st.ElemNode2[elements + 2], r.b);
        EXPECT_EQ(s().GenTask, 0);
    }
}

// Nodes > On Element by pick, as a user new to the program (the group set
// question still to be asked): the beam, then its first node, 0.5 from it
// in "Node Generation" and "OK  Use El Def" split the beam with the element
// defaults, on the beam's line and on an arc alike, without the element
// dialog.
// Elements > Local Rotation by a picked third node is one undo step, and
// the node the element already has changes and marks nothing.
TEST_F(ElementPickingGui, ThirdNodeByPickIsOneUndoStepAndTheSameNodeChangesNothing)
{
    model::ModelStore& st = mdiStore;
    QAction* rotation = nullptr;
    for (QAction* a : mdi->findChildren<QAction*>()) {
        if (a->text() == QStringLiteral("&Local Rotation")) {
            rotation = a;
        }
    }
    ASSERT_NE(rotation, nullptr);
    struct Row {
        const char* what;
        int node;     // picked as the third node of beam 1 (nodes 1 and 2)
        int before;   // its third node before
        bool change;  // a step to undo, and the model marked
    };
    const Row rows[] = {{"another node", 5, 0, true}, {"the node it has", 6, 6, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        st.ElemNode3[1] = std::int16_t(r.before);
        st.ModelModified = 0;
        st.input.SelectMode = shell::kSelectPick;
        rotation->trigger();
        ASSERT_EQ(s().GenTask, 26);
        const std::size_t mark = prompter.Log().size();
        ClickBetween(1, 2);
        ClickNode(r.node);
        QApplication::processEvents();
        EXPECT_EQ(st.ElemNode3[1], r.node);
        EXPECT_EQ(st.ModelModified, r.change ? 1 : 0);
        QTest::keyClick(view, Qt::Key_Escape);
        Press(Indexed("cmdTOOLe", 1));
        EXPECT_EQ(st.ElemNode3[1], r.change ? r.before : r.node);
        EXPECT_EQ(Shown("status", mark).back() == "Undo - nothing to take back", !r.change);
    }
}

TEST_F(ElementPickingGui, NodeOnElementByPickWithTheElementDefaultsSplitsTheBeam)
{
    model::ModelStore& st = mdiStore;
    struct Row {
        const char* what;
        bool arc;
        int beam, from, to;  // the beam picked and its nodes
        float x, off;        // the new node: its X, its distance from the beam's line
    };
    // The arc's radius is the one the dialog offers, half the beam: its one
    // node stands at the middle of the half circle.
    const Row rows[] = {{"on the line", false, 1, 1, 2, 2.5f, 0}, {"on an arc", true, 2, 2, 3, 5, 1}};
    const auto noElementDialog = props_test::NeverModal<inputforms::FrmELEGEN>();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        s().UpdateGroupSets = 0;
        // On an arc "Accept Changes" comes first, then the group set question.
        if (r.arc) {
            prompter.QueueAnswer(common::Answer::Ok);
        }
        prompter.QueueAnswer(common::Answer::Yes);
        const int nodes = st.NodeCount, elements = st.ElementCount;
        st.input.SelectMode = shell::kSelectPick;
        Trigger(Indexed("mnuNodes", 2));
        ASSERT_EQ(s().GenTask, 17);
        const auto generation =
            props_test::WhenModal<inputforms::FrmNODEGEN>([&r](inputforms::FrmNODEGEN& d) {
                props_test::TypeAndLeave(&d, "txtNODCORD(0)", "0.5");
                if (r.arc) {
                    auto* arc = d.findChild<QAbstractButton*>(QStringLiteral("chkARC"));
                    ASSERT_NE(arc, nullptr);
                    arc->click();
                }
                props_test::Press(&d, "Command2(2)");
            });
        ClickBetween(r.from, r.to);
        ClickNode(r.from);
        QApplication::processEvents();
        EXPECT_EQ(s().UpdateGroupSets, 6) << "the group set question was asked";
        ASSERT_EQ(st.NodeCount, nodes + 1);
        const int made = st.NodeCount;
        EXPECT_NEAR(st.NodeX[made], r.x, 1E-4);
        EXPECT_NEAR(std::hypot(st.NodeY[made] - 2, st.NodeZ[made]), r.off, 1E-4);
        ASSERT_EQ(st.ElementCount, elements + 1);
        EXPECT_EQ(st.ElemNode1[elements + 1], r.from);
        EXPECT_EQ(st.ElemNode2[elements + 1], made);
        EXPECT_EQ(st.ElemNode1[r.beam], made);
        EXPECT_EQ(st.ElemNode2[r.beam], r.to);
        s().GenTask = 0;
        s().PickState[0] = 0;
    }
}

}  // namespace
}  // namespace viewstest
