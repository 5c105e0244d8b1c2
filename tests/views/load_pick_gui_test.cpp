// A nodal force deleted by a click on its node in the real view window of the
// main window, offscreen: the bundled example in the Load Definition task
// with its case 1 open, "&NL" > "&Delete", a click on node 9. The case
// selection runs without its window (the number typed is 1, no totals).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/input/forms/generation_forms.h"
#include "app/loads/case_selection.h"
#include "app/loads/forms/frm_lcomb.h"
#include "app/loads/forms/frm_shload.h"
#include "app/loads/forms/load_windows.h"
#include "app/session/operations.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/load_commands.h"
#include "app/views/forms/display_dialogs.h"
#include "app/views/forms/view_window.h"
#include "app/views/pick_services.h"
#include "tests/props/forms/forms_fixture.h"
#include "tests/shell/window_fixture.h"
#include "ui/image_canvas.h"

namespace viewstest {
namespace {

namespace fs = std::filesystem;
using shell::Indexed;

class LoadPickGui : public shelltest::WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        modelPath = BuildExample();
        fs::copy_file(fs::path(KESTRAV_SOURCE_DIR) / "examples" / "frame.L1", modelPath + ".L1",
                      fs::copy_options::overwrite_existing);
        ASSERT_TRUE(mdi->StartUp(modelPath + ".XYZ", Paths()));
        s().services.SelectCase = [this](std::int16_t request) {
            s().DialogMode = request;
            loads::SelectionEnv env = shell::SelectionEnvOf(s());
            env.ShowTotals = [] {};  // the totals dialog before a save is not wanted here
            loads::ListSelection(env, "1");
            return loads::SelectionOk(env, "1", "Self weight, pipe and floor loads") ==
                   loads::SelectionOutcome::Close;
        };
        Trigger(Indexed("mnuTASK", 2));
        ASSERT_EQ(s().TaskMode, shell::kTaskLoadDefinition) << Said();
        view = mdi->ActiveView();
        ASSERT_NE(view, nullptr);
        Trigger(shell::kOpen);
        ASSERT_EQ(mdiStore.LoadCaseText, "1");
        ASSERT_GT(mdiStore.NodeForceCount, 0);
        // Nodal loads shown (the view's load display options).
        s().views.at(std::size_t(s().CurView)).NodalLoadDisplay = 1;
        mdi->graphics().ViewCommand(2);  // the iso view: no other node lies over node 9
        QApplication::processEvents();
    }

    shell::Session& s() { return mdi->session(); }
    std::string Said() const
    {
        std::string out;
        for (const auto& e : prompter.Log()) {
            out += e.kind + " " + e.text + " | " + e.title + "\n";
        }
        return out;
    }

    // The window point of model node n.
    QPoint WindowPoint(int n)
    {
        std::int32_t px = 0, py = 0;
        EXPECT_TRUE(
            mdi->graphics().ProjectToPixel(mdiStore.NodeX[n], mdiStore.NodeY[n], mdiStore.NodeZ[n], px, py));
        const views::ViewRecord& v = s().views.at(std::size_t(s().CurView));
        const views::PlotPoint w = views::WindowFromPlot(v, float(px), float(-py));
        return {int(std::lround(w.X)), int(std::lround(w.Y))};
    }
    QImage Picture() const
    {
        EXPECT_NE(view->BufferImage(), nullptr);
        return view->BufferImage()->Image().copy();
    }
    bool HasForceOn(int node) const
    {
        for (int k = 1; k <= mdiStore.NodeForceCount; ++k) {
            if (mdiStore.NodeForceNode[k] == node) {
                return true;
            }
        }
        return false;
    }

    std::string modelPath;
    shellforms::ViewWindow* view = nullptr;
};

TEST_F(LoadPickGui, ClickedForceGoesAtTheNextRedrawAndFromTheSavedCase)
{
    ASSERT_TRUE(HasForceOn(9));
    const int forces = mdiStore.NodeForceCount;
    const QImage before = Picture();

    Trigger(Indexed("mnuNLOADSI", 1));  // "&NL" > "&Delete"
    ASSERT_EQ(s().GenTask, 51);
    const QPoint node9 = WindowPoint(9);
    QTest::mouseClick(view, Qt::LeftButton, {}, node9);
    EXPECT_FALSE(HasForceOn(9));
    EXPECT_EQ(mdiStore.NodeForceCount, forces - 1);

    // The next redraw leaves the arrow out; nothing else of the picture
    // changes.
    s().ViewCommand(0);
    QApplication::processEvents();
    const QImage after = Picture();
    ASSERT_EQ(after.size(), before.size());
    int near = 0, far = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) == before.pixel(x, y)) {
                continue;
            }
            (std::abs(x - node9.x()) < 150 && std::abs(y - node9.y()) < 150 ? near : far) += 1;
        }
    }
    EXPECT_GT(near, 0);
    EXPECT_EQ(far, 0);

    Trigger(shell::kSave);
    const std::string text = ReadText(modelPath + ".L1");
    EXPECT_EQ(text.find("NF,9,"), std::string::npos) << text;
    EXPECT_NE(text.find("NF,13,"), std::string::npos) << text;
}

// The element load windows on the same case: the point load of element 7
// edited through List/Edit and a click on the element's middle, then a
// uniform load selected onto every line element, and Close disarming.
void TypeInto(ui::NumberBox* box, const char* text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(text));
    box->Commit();
}

TEST_F(LoadPickGui, PickedPointLoadEditedAndSaved)
{
    Trigger(Indexed("mnuEPTLDI", 0));  // "&El.Pt" > "&Input/Edit"
    loadsforms::FrmElemLoad* w = mdi->loadWindows().Entry(loads::ElemLoadKind::Point);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->EditEntry(), 0);
    w->ListEdit->click();
    ASSERT_EQ(s().GenTask, 62);
    EXPECT_EQ(s().StatusPrompt, "Ele Pt Load Edit/List - Pick Ele");
    // The middle of element 7, where an element is picked.
    const int a = mdiStore.ElemNode1[7], b = mdiStore.ElemNode2[7];
    std::int32_t px = 0, py = 0;
    ASSERT_TRUE(mdi->graphics().ProjectToPixel((mdiStore.NodeX[a] + mdiStore.NodeX[b]) / 2,
                                               (mdiStore.NodeY[a] + mdiStore.NodeY[b]) / 2,
                                               (mdiStore.NodeZ[a] + mdiStore.NodeZ[b]) / 2, px, py));
    const views::PlotPoint at =
        views::WindowFromPlot(s().views.at(std::size_t(s().CurView)), float(px), float(-py));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(std::lround(at.X)), int(std::lround(at.Y))));
    ASSERT_GT(w->EditEntry(), 0) << Said();
    EXPECT_EQ(w->txtNODE->Bytes(), "7");
    EXPECT_EQ(w->txtNODCORD[1]->Bytes(), "-10000");
    TypeInto(w->txtNODCORD[1], "-12500");
    w->Command2->click();
    EXPECT_EQ(w->EditEntry(), 0);

    Trigger(shell::kSave);
    const std::string text = ReadText(modelPath + ".L1");
    EXPECT_NE(text.find("EP,7,1,2,0,-12500,"), std::string::npos) << text;
    EXPECT_EQ(text.find("-10000"), std::string::npos) << text;
}

// A point load typed at distance 0 asks "Ele Point Load - Remote Ref" for its
// position: a cancel enters nothing, a distance along X from the element's
// first node places the load there.
TEST_F(LoadPickGui, PointLoadAtZeroTakesItsPositionFromTheRemoteReference)
{
    int e = 1;
    while (e <= mdiStore.ElementCount &&
           (mdiStore.ElemType[e] >= 30 ||
            mdiStore.NodeX[mdiStore.ElemNode2[e]] <= mdiStore.NodeX[mdiStore.ElemNode1[e]])) {
        ++e;
    }
    ASSERT_LE(e, mdiStore.ElementCount) << "the example has an element running along +X";
    const int a = mdiStore.ElemNode1[e], b = mdiStore.ElemNode2[e];
    const double dx = mdiStore.NodeX[b] - mdiStore.NodeX[a], dy = mdiStore.NodeY[b] - mdiStore.NodeY[a],
                 dz = mdiStore.NodeZ[b] - mdiStore.NodeZ[a];
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);

    Trigger(Indexed("mnuEPTLDI", 0));  // "&El.Pt" > "&Input/Edit"
    loadsforms::FrmElemLoad* w = mdi->loadWindows().Entry(loads::ElemLoadKind::Point);
    ASSERT_NE(w, nullptr);
    const int before = mdiStore.PointLoadCount;
    s().PickedNode = std::int16_t(a);
    for (const char* button : {"Command2(1)", "Command2(0)"}) {
        SCOPED_TRACE(button);
        TypeInto(w->txtNODE, std::to_string(e).c_str());
        TypeInto(w->txtNODCORD[1], "-5");
        TypeInto(w->txtNODCORD[6], "0");
        bool asked = false;
        const auto answer = props_test::WhenModal<inputforms::FrmNODON>([&](inputforms::FrmNODON& d) {
            asked = true;
            EXPECT_EQ(d.windowTitle().toStdString(), "Ele Point Load - Remote Ref");
            props_test::Press(&d, "Option1(0)");
            props_test::TypeAndLeave(&d, "txtNODCORD(0)", "1");
            props_test::Press(&d, button);
        });
        w->Command2->click();
        EXPECT_TRUE(asked);
    }
    // Only the answered query entered a load, at 1 along X from the first node.
    ASSERT_EQ(mdiStore.PointLoadCount, before + 1) << Said();
    EXPECT_EQ(mdiStore.PointLoadElems[before + 1], e);
    EXPECT_NEAR(mdiStore.PointLoadDist[before + 1], length / dx, 1e-4);
}

TEST_F(LoadPickGui, SelectAllLoadsEveryLineElementAndCloseDisarms)
{
    int lineElements = 0;
    for (int e = 1; e <= mdiStore.ElementCount; ++e) {
        lineElements += mdiStore.ElemNode1[e] != mdiStore.ElemNode2[e] ? 1 : 0;
    }
    const int before = mdiStore.DistLoadCount;
    shell::SelectMethod(s(), shell::kSelectAll);
    Trigger(Indexed("mnuELDISTI", 0));  // "&Input/Edit-UDLs"
    loadsforms::FrmElemLoad* u = mdi->loadWindows().Entry(loads::ElemLoadKind::Uniform);
    ASSERT_NE(u, nullptr);
    TypeInto(u->txtNODCORD[1], "-250");
    u->Command3->click();
    ASSERT_EQ(mdiStore.DistLoadCount, before + lineElements);
    EXPECT_EQ(mdiStore.DistLoadValue(3, before + 1), -250);
    EXPECT_EQ(mdiStore.DistLoadValue(4, mdiStore.DistLoadCount), -250);

    shell::SelectMethod(s(), shell::kSelectPick);
    u->Command3->click();
    EXPECT_EQ(s().PickState[0], shell::kPickElem);
    u->Command1->click();
    EXPECT_EQ(s().GenTask, 0);
    EXPECT_EQ(s().PickState[0], 0);
    EXPECT_EQ(s().StatusPrompt, "");
}

// Each list of the example's case 1 from its "Display &List" item; a
// distributed load deleted from its list is gone from the saved case.
TEST_F(LoadPickGui, ListsOfTheExampleCase)
{
    struct Row {
        const char* item;
        loads::LoadListKind kind;
        const char* counter;  // empty: the list is empty
    };
    for (const Row& r : {Row{"mnuNLOADSI(4)", loads::LoadListKind::NodeForce, " 2 Nodal Loads"},
                         Row{"mnuEPTLDI(3)", loads::LoadListKind::PointLoad, " 1 El Point Loads"},
                         Row{"mnuELDISTI(5)", loads::LoadListKind::DistLoad, " 4 Dist Element Loads"},
                         Row{"mnuPRTI(3)", loads::LoadListKind::ElemThermal, ""},
                         Row{"mnuPRTI(7)", loads::LoadListKind::NodeTemp, ""}}) {
        Trigger(r.item);
        loadsforms::LoadListWindow* w = mdi->loadWindows().List(r.kind);
        if (*r.counter == 0) {
            EXPECT_EQ(w, nullptr) << r.item;
            EXPECT_EQ(prompter.Messages().back(), "No Loads Exist");
            continue;
        }
        ASSERT_NE(w, nullptr) << r.item;
        EXPECT_EQ(w->Label2->text().toStdString(), r.counter);
    }
    loadsforms::LoadListWindow* ed = mdi->loadWindows().List(loads::LoadListKind::DistLoad);
    const QStringList rows = ed->lstVLIST->Rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[3].startsWith("8      G      0.5      2.5")) << rows[3].toStdString();
    ed->lstVLIST->List()->setCurrentRow(3);
    ed->Command1[2]->click();
    EXPECT_EQ(mdiStore.DistLoadCount, 3);
    Trigger(shell::kSave);
    const std::string text = ReadText(modelPath + ".L1");
    EXPECT_EQ(text.find("ED,8,"), std::string::npos) << text;
    EXPECT_NE(text.find("UDL,7,"), std::string::npos) << text;
}

// "Share" of the nodal-load menu over nodes picked in the view: node 9 twice
// and node 13 once take W / 3 each at End Select, and nothing before; a
// Close while collecting leaves the views idle and the pick list empty.
TEST_F(LoadPickGui, ShareOverPickedNodesAndCloseDisarms)
{
    const int forces = mdiStore.NodeForceCount;
    shell::SelectMethod(s(), shell::kSelectPick);
    Trigger(Indexed("mnuNLOADSI", 3));
    auto* w = qobject_cast<loadsforms::FrmSHLoad*>(mdi->loadWindows().Open("frmSHLoad"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Kind(), loads::ShareKind::Nodes);
    TypeInto(w->txtNODCORD[1], "-90");
    w->Command3[0]->click();
    EXPECT_EQ(s().GenTask, 85);
    EXPECT_EQ(s().StatusPrompt, "Share Load - Pick Node");
    for (int n : {9, 13, 9}) {
        QTest::mouseClick(view, Qt::LeftButton, {}, WindowPoint(n));
    }
    ASSERT_EQ(mdiStore.PickListCount, 3) << Said();
    EXPECT_EQ(mdiStore.NodeForceCount, forces);

    w->Command3[1]->click();
    PictureWithDialog(w, "load_share_nodes.png");
    ASSERT_EQ(mdiStore.NodeForceCount, forces + 3);
    const int labels[] = {9, 13, 9};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(mdiStore.NodeForceNode[forces + 1 + k], labels[k]);
        EXPECT_FLOAT_EQ(mdiStore.NodeForceValue(2, forces + 1 + k), -30);
    }
    EXPECT_EQ(s().PickState[0], 0);
    EXPECT_EQ(s().StatusPrompt, "");
    EXPECT_EQ(mdiStore.PickListCount, 0);

    w->Command3[0]->click();
    QTest::mouseClick(view, Qt::LeftButton, {}, WindowPoint(9));
    EXPECT_EQ(mdiStore.PickListCount, 1);
    w->Command3[2]->click();
    EXPECT_EQ(s().GenTask, 0);
    EXPECT_EQ(s().PickState[0], 0);
    EXPECT_EQ(s().StatusPrompt, "");
    EXPECT_EQ(mdiStore.PickListCount, 0);
    EXPECT_EQ(mdiStore.NodeForceCount, forces + 3);

    Trigger(shell::kSave);
    const std::string text = ReadText(modelPath + ".L1");
    EXPECT_NE(text.find("NF,13,0,-30,0,"), std::string::npos) << text;
}

// "Share" of the distributed-load menu over all line elements: one intensity
// W / L on every one, L the summed length of the collection.
TEST_F(LoadPickGui, ShareOverAllLineElementsTakesOneIntensity)
{
    const int before = mdiStore.DistLoadCount;
    shell::SelectMethod(s(), shell::kSelectAll);
    Trigger(Indexed("mnuELDISTI", 4));
    auto* w = qobject_cast<loadsforms::FrmSHLoad*>(mdi->loadWindows().Open("frmSHLoad"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Kind(), loads::ShareKind::Elements);
    TypeInto(w->txtNODCORD[2], "-1000");
    w->Command3[0]->click();
    const int n = mdiStore.PickListCount;
    const double length = mdiStore.PickListLength;
    ASSERT_GT(n, 1) << Said();
    ASSERT_GT(length, 0);
    w->Command3[1]->click();
    ASSERT_EQ(mdiStore.DistLoadCount, before + n);
    for (int e = before + 1; e <= mdiStore.DistLoadCount; ++e) {
        EXPECT_EQ(mdiStore.DistLoadCode[e], 1);
        EXPECT_EQ(mdiStore.DistLoadValue(1, e), 0);
        EXPECT_EQ(mdiStore.DistLoadValue(5, e), float(-1000 / length));
        EXPECT_EQ(mdiStore.DistLoadValue(6, e), float(-1000 / length));
    }
    w->Command3[2]->click();
}

// "&NL" > "&Input/Edit": Fy -1000 selected onto a picked node draws its
// arrow at once; List/Edit and a click on node 9 open its force for edit,
// and the edited force reaches the saved case.
TEST_F(LoadPickGui, NodalLoadByPickAndEditedByPick)
{
    int n = 1;
    while (n <= mdiStore.NodeCount && (mdiStore.NodeDefined[n] == 0 || HasForceOn(n))) {
        ++n;
    }
    ASSERT_LE(n, mdiStore.NodeCount);
    const int forces = mdiStore.NodeForceCount;
    shell::SelectMethod(s(), shell::kSelectPick);
    Trigger(Indexed("mnuNLOADSI", 0));
    loadsforms::FrmNodeLoad* w = mdi->loadWindows().NodeEntry(loads::NodeLoadKind::Force);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    TypeInto(w->txtNODCORD[1], "-1000");
    w->Command3->click();
    EXPECT_EQ(s().GenTask, 50);
    EXPECT_EQ(s().StatusPrompt, "Nodal Load Defn - Pick Node");
    const QImage before = Picture();
    const QPoint at = WindowPoint(n);
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    ASSERT_EQ(mdiStore.NodeForceCount, forces + 1) << Said();
    EXPECT_EQ(mdiStore.NodeForceNode[forces + 1], n);
    EXPECT_EQ(mdiStore.NodeForceValue(2, forces + 1), -1000);
    QApplication::processEvents();
    const QImage after = Picture();
    int changed = 0;
    for (int y = std::max(0, at.y() - 150); y < std::min(after.height(), at.y() + 150); ++y) {
        for (int x = std::max(0, at.x() - 150); x < std::min(after.width(), at.x() + 150); ++x) {
            changed += after.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(changed, 0);  // the arrow
    PictureWithDialog(w, "nodal_load_pick.png");

    w->ListEdit->click();
    EXPECT_EQ(s().GenTask, 52);
    EXPECT_EQ(s().StatusPrompt, "Nodal Load Edit/List - Pick Node");
    QTest::mouseClick(view, Qt::LeftButton, {}, WindowPoint(9));
    ASSERT_GT(w->EditEntry(), 0) << Said();
    EXPECT_EQ(w->txtNODE->Bytes(), "9");
    EXPECT_EQ(w->txtNODCORD[1]->Bytes(), "-20000");
    TypeInto(w->txtNODCORD[1], "-25000");
    w->Command2->click();
    EXPECT_EQ(w->EditEntry(), 0);
    EXPECT_EQ(w->txtNODE->Bytes(), "0");
    w->Command1->click();
    EXPECT_EQ(s().GenTask, 0);
    EXPECT_EQ(s().PickState[0], 0);

    Trigger(shell::kSave);
    const std::string text = ReadText(modelPath + ".L1");
    EXPECT_NE(text.find("NF,9,0,-25000,"), std::string::npos) << text;
    EXPECT_NE(text.find("NF," + std::to_string(n) + ",0,-1000,"), std::string::npos) << text;
}

// "&NL" > "Copy by Node" with increment 2 and the "Window" selection, armed;
// before the window is dragged around node 9 another command opens and closes
// a dialog that hands its own values over. The copy still goes 2 labels on,
// to node 11, and nowhere else.
TEST_F(LoadPickGui, ArmedCopyKeepsItsIncrementThroughOtherDialogs)
{
    ASSERT_TRUE(HasForceOn(9));
    const QPoint node9 = WindowPoint(9);
    auto forcesOn = [this](int node) {
        int n = 0;
        for (int k = 1; k <= mdiStore.NodeForceCount; ++k) {
            n += mdiStore.NodeForceNode[k] == node ? 1 : 0;
        }
        return n;
    };
    const int onSource = forcesOn(9);
    struct Row {
        const char* between;
        std::function<void()> run;
    };
    const Row rows[] = {
        {"nothing", [] {}},
        {"Comb > Create Case Comb, closed",
         [this] {
             const auto closed =
                 props_test::WhenModal<loadsforms::FrmLCOMB>([](loadsforms::FrmLCOMB& d) { d.reject(); });
             Trigger(Indexed(shell::kCombItem, 0));
         }},
        {"View > View Settings, Escape",
         [this] {
             const auto closed = props_test::WhenModal<viewforms::FrmDisplayE>(
                 [](viewforms::FrmDisplayE& d) { QTest::keyClick(&d, Qt::Key_Escape); });
             Trigger(shell::kViewSettings);
         }},
        {"File > Open Loads, cancelled",
         [this] {
             const auto chooser = s().services.SelectCase;
             s().services.SelectCase = [this](std::int16_t request) {
                 s().DialogMode = request;
                 return false;
             };
             Trigger(shell::kOpen);
             s().services.SelectCase = chooser;
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.between);
        const int forces = mdiStore.NodeForceCount, onTarget = forcesOn(11);
        shell::SelectMethod(s(), shell::kSelectWindow);
        prompter.QueueText("2");
        Trigger(Indexed("mnuNLOADSI", 2));  // "&NL" > "Copy by Node"
        ASSERT_EQ(s().GenTask, 80);
        r.run();
        ASSERT_EQ(s().GenTask, 80) << Said();
        QTest::mousePress(view, Qt::LeftButton, {}, node9 - QPoint(6, 6));
        QTest::mouseRelease(view, Qt::LeftButton, {}, node9 + QPoint(6, 6));
        QApplication::processEvents();
        EXPECT_EQ(forcesOn(11), onTarget + onSource);
        EXPECT_EQ(mdiStore.NodeForceCount, forces + onSource);
        EXPECT_EQ(forcesOn(9), onSource);
    }
}

}  // namespace
}  // namespace viewstest
