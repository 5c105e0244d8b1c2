// Nodes generated from clicks in the real view window of the main window,
// offscreen: two nodes picked after "Line Gen between two Nodes" give a node
// between them joined by two elements; an element and then its end node
// picked after "On Element" give a node on the element, which is split. The
// node generation dialog is a stand-in form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cmath>
#include <string>

#include "app/draw/graphics.h"
#include "app/session/operations.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/views/forms/view_window.h"
#include "app/views/pick_services.h"
#include "tests/shell/window_fixture.h"

namespace {

using shell::Indexed;

// Nodes 1 to 3 along Y = 2 (X = 2, 4, 6) and node 4 at (2, 5); beam 1 from
// 1 to 2, beam 2 from 2 to 3.
constexpr const char* kRow =
    "REFORMAT\r\nNAME,genrow\r\nTITLE,Generation by picking\r\nUNIT,S.I. (m_kg_N_s)\r\n"
    "N,1,2,2,0\r\nN,2,4,2,0\r\nN,3,6,2,0\r\nN,4,2,5,0\r\n"
    "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,1,1E-05,1E-05,2E-05\r\n"
    "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n"
    "E,1,1,2,0,0,1,1,0,0\r\nE,2,2,3\r\nEND OF DATA\r\n";

class GenerationWindow : public shelltest::WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        WriteText(root / "genrow.mdl", kRow);
        const std::string model = BuildModel((root / "genrow.mdl").string(), "genrow");
        ASSERT_TRUE(mdi->StartUp(model + ".XYZ", Paths()));
        Trigger(Indexed("mnuTASK", 1));
        ASSERT_EQ(s().TaskMode, shell::kTaskModelDefinition);
        view = mdi->ActiveView();
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
        s().services.ViewCommand(2);
        QApplication::processEvents();
        s().UpdateGroupSets = 7;
        // "Node Generation": two nodes from the next free label; "Element
        // Generation": the elements from the next free label.
        s().services.Forms["frmNODEGEN"] = [this] {
            ++shown;
            s().DialogReal = 3;
            const auto label = std::int16_t(mdiStore.NodeCount + 1);
            s().DialogInts = {label, std::int16_t(label + 1)};
            s().DialogInts2 = 1;
        };
        s().services.Forms["frmELEGEN"] = [this] {
            ++shown;
            s().DialogInts2Start = std::int16_t(mdiStore.ElementCount + 1);
        };
    }
    shell::Session& s() { return mdi->session(); }
    void ClickAt(float x, float y)
    {
        std::int32_t px = 0, py = 0;
        ASSERT_TRUE(mdi->graphics().ProjectToPixel(x, y, 0, px, py));
        const views::PlotPoint w =
            views::WindowFromPlot(s().views.at(std::size_t(s().CurView)), float(px), float(-py));
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(std::lround(w.X)), int(std::lround(w.Y))));
        QApplication::processEvents();
    }
    void ClickNode(int n) { ClickAt(mdiStore.NodeX[n], mdiStore.NodeY[n]); }

    QWidget* view = nullptr;
    int shown = 0;
};

TEST_F(GenerationWindow, TwoNodesPickedGiveNodesBetweenAndTheirChain)
{
    Trigger(Indexed("mnuElems", 2));
    ASSERT_EQ(s().GenTask, 7);
    ClickNode(1);
    EXPECT_EQ(s().GenTask, 8);
    ClickNode(4);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(mdiStore.NodeCount, 6);
    EXPECT_FLOAT_EQ(mdiStore.NodeY[5], 3);
    EXPECT_FLOAT_EQ(mdiStore.NodeY[6], 4);
    const int chain[][3] = {{3, 1, 5}, {4, 5, 6}, {5, 6, 4}};
    for (const auto& e : chain) {
        EXPECT_EQ(mdiStore.ElemNode1[e[0]], e[1]) << e[0];
        EXPECT_EQ(mdiStore.ElemNode2[e[0]], e[2]) << e[0];
    }
    // The menu's pick makes one pair, then ends.
    EXPECT_EQ(s().GenTask, 0);
}

TEST_F(GenerationWindow, AnElementThenItsEndNodePickedSplitTheElement)
{
    Trigger(Indexed("mnuNodes", 2));
    ASSERT_EQ(s().GenTask, 17);
    ClickAt(5, 2);  // beam 2, from node 2 to node 3
    EXPECT_EQ(s().ItemNo, 2);
    ClickNode(3);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(mdiStore.NodeCount, 6);
    EXPECT_NEAR(mdiStore.NodeX[5], 4 + 2.0f / 3, 1E-5);
    const int pieces[][3] = {{3, 2, 5}, {4, 5, 6}, {2, 6, 3}};
    for (const auto& e : pieces) {
        EXPECT_EQ(mdiStore.ElemNode1[e[0]], e[1]) << e[0];
        EXPECT_EQ(mdiStore.ElemNode2[e[0]], e[2]) << e[0];
    }
    // One undo takes back the nodes and the split.
    s().RunOperation("UndoStep", "Undo");
    EXPECT_EQ(mdiStore.NodeCount, 4);
    EXPECT_EQ(mdiStore.ElemNode1[2], 2);
    EXPECT_EQ(mdiStore.ElemNode2[2], 3);
    EXPECT_EQ(mdiStore.ElementCount, 2);
}

}  // namespace
