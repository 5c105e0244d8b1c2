// "Define Between Nodes" in the running main window, offscreen: opened from
// the Nodes menu, two nodes picked by clicks in the view, three nodes made
// through the real node generation dialog, then saved and read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cmath>
#include <string>

#include "app/draw/graphics.h"
#include "app/input/forms/frm_desc.h"
#include "app/input/forms/generation_windows.h"
#include "app/session/operations.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/views/forms/view_window.h"
#include "tests/props/forms/forms_fixture.h"
#include "tests/shell/window_fixture.h"

namespace {

using shell::Indexed;

// Nodes 1 and 2 along Y = 2 (X = 2 and 10), node 3 at (2, 5).
constexpr const char* kPair =
    "REFORMAT\r\nNAME,genpair\r\nTITLE,Nodes between picked nodes\r\nUNIT,S.I. (m_kg_N_s)\r\n"
    "N,1,2,2,0\r\nN,2,10,2,0\r\nN,3,2,5,0\r\n"
    "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,1,1E-05,1E-05,2E-05\r\n"
    "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n"
    "E,1,1,2,0,0,1,1,0,0\r\nEND OF DATA\r\n";

class BetweenDialogWindow : public shelltest::WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        WriteText(root / "genpair.mdl", kPair);
        const std::string model = BuildModel((root / "genpair.mdl").string(), "genpair");
        ASSERT_TRUE(mdi->StartUp(model + ".XYZ", Paths()));
        Trigger(Indexed("mnuTASK", 1));
        view = mdi->ActiveView();
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
        mdi->session().services.ViewCommand(2);
        QApplication::processEvents();
        mdi->session().UpdateGroupSets = 7;
    }
    void ClickNode(int n)
    {
        std::int32_t px = 0, py = 0;
        ASSERT_TRUE(mdi->graphics().ProjectToPixel(mdiStore.NodeX[n], mdiStore.NodeY[n], 0, px, py));
        const views::PlotPoint w = views::WindowFromPlot(
            mdi->session().views.at(std::size_t(mdi->session().CurView)), float(px), float(-py));
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(std::lround(w.X)), int(std::lround(w.Y))));
        QApplication::processEvents();
    }
    QWidget* view = nullptr;
};

TEST_F(BetweenDialogWindow, TwoPickedNodesGiveThreeNodesBetween)
{
    Trigger(Indexed("mnuNodes", 1));
    inputforms::FrmBETWEEN* between = mdi->generations().Between();
    ASSERT_NE(between, nullptr);
    EXPECT_TRUE(between->isVisible());
    EXPECT_EQ(mdi->session().GenTask, 7);
    PictureWithDialog(between, "between_nodes.png");
    ClickNode(1);
    EXPECT_EQ(mdi->session().GenTask, 8);
    const auto answer = props_test::WhenModal<inputforms::FrmNODEGEN>([this](inputforms::FrmNODEGEN& d) {
        EXPECT_EQ(props_test::TextOf(&d, "txtRANGE(0)"), " 4");
        props_test::TypeAndLeave(&d, "txtRANGE(1)", "3");
        PictureWithDialog(&d, "node_generation.png");
        props_test::Press(&d, "Command2(0)");
    });
    prompter.QueueAnswer(common::Answer::Ok);
    ClickNode(2);
    EXPECT_EQ(mdiStore.NodeCount, 6);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(mdiStore.NodeX[4 + k], 4 + 2 * k, 1E-5) << k;
    }
    // The pick is armed again for the next pair, the dialog still open.
    EXPECT_EQ(mdi->session().GenTask, 7);
    EXPECT_NE(mdi->generations().Between(), nullptr);

    // The fixture answers the save's description dialog.
    Trigger(shell::kSave);
    const std::string dump = DumpSavedModel();
    EXPECT_NE(dump.find("Node 5: defined -1 xyz 6 2 0 csys 0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Node 6: defined -1 xyz 8 2 0 csys 0"), std::string::npos) << dump;
}

}  // namespace
