// Sub-meshing in the main window: the preview drawn over the view of two
// quadrilaterals, the commit drawn after the redraw.
#include <QApplication>
#include <QImage>

#include <string>

#include "app/session/colour_scheme.h"
#include "app/views/forms/view_window.h"
#include "tests/shell/window_fixture.h"

namespace {

using shelltest::PixelsOf;

class SubMeshWindow : public shelltest::WindowFixture {};

TEST_F(SubMeshWindow, PreviewOverTheViewThenTheCommittedMesh)
{
    WriteText(root / "quads.mdl",
              "REFORMAT\r\nNAME,quads\r\nTITLE,Two plates\r\nUNIT,S.I. (m_kg_N_s)\r\n"
              "N,1,0,0,0\r\nN,2,2,0,0\r\nN,3,4,0,0\r\nN,4,0,2,0\r\nN,5,2,2,0\r\nN,6,4,2,0\r\n"
              "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,1,1E-05,1E-05,2E-05\r\n"
              "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n"
              "S,1,50,4,1,2,5,4,1,1\r\nS,2,50,4,2,3,6,5,1,1\r\nEND OF DATA\r\n");
    const std::string model = BuildModel((root / "quads.mdl").string(), "quads");
    ASSERT_TRUE(mdi->StartUp(model + ".XYZ", Paths()));
    Trigger(shell::Indexed("mnuTASK", 1));
    mdi->resize(900, 700);
    mdi->show();
    QApplication::processEvents();
    shellforms::ViewWindow* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    shell::Session& s = mdi->session();
    const shell::Colour highlight = s.colours.PenHighlight.Value;
    const QRgb pen = qRgb(highlight & 0xFF, (highlight >> 8) & 0xFF, (highlight >> 16) & 0xFF);
    const int before = PixelsOf(view->grab().toImage(), pen);

    // Solids > Sub Mesh: 3 x 2 eight-node elements on every displayed
    // element, the start labels the next free ones as the dialog opens.
    auto run = [&](common::Answer answer) {
        QWidget* d = OpenSubMesh(shell::Indexed("mnuSolids", 1), {"3", "2", "50", "8"});
        ASSERT_NE(d, nullptr);
        mdiStore.input.SelectMode = 5;
        prompter.QueueAnswer(answer);
        Press(d, "Command3");
    };
    run(common::Answer::Cancel);
    const QImage preview = view->grab().toImage();
    EXPECT_GT(PixelsOf(preview, pen), before + 100) << "the outlines of the preview";
    EXPECT_EQ(mdiStore.ElementCount, 2);

    run(common::Answer::Ok);
    EXPECT_EQ(mdiStore.ElementCount, 2 + 12);
    // 29 points each, on the parents' own corners and 25 new nodes.
    EXPECT_EQ(mdiStore.NodeCount, 6 + 2 * 25);
    mdi->graphics().ViewCommand(0);
    QApplication::processEvents();
    const QImage committed = view->grab().toImage();
    EXPECT_LT(PixelsOf(committed, pen), PixelsOf(preview, pen)) << "the redraw erases the preview";
    if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        preview.save(QString::fromLocal8Bit(out) + QStringLiteral("/submesh_preview.png"));
        committed.save(QString::fromLocal8Bit(out) + QStringLiteral("/submesh_committed.png"));
    }
}

}  // namespace
