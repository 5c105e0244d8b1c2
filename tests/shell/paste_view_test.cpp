// What a paste, an interpreted file or a typed line makes is drawn at once:
// the active view's label ranges take the new items and the closing fit
// includes them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <cmath>
#include <cstdlib>

#include "app/session/colour_scheme.h"
#include "app/shell/forms/frm_interp.h"
#include "app/shell/interp_commands.h"
#include "window_fixture.h"

namespace shelltest {
namespace {

class PasteView : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalDefining();
        // The active group question of a paste is answered as it stands.
        mdi->session().services.Forms["frmGROUPACT"] = [] {};
    }

    // Node n where view 1 draws it, in pixels of the window; false when it
    // lies outside what the view shows.
    bool Shown(int n, QPoint& at)
    {
        std::int32_t px = 0, py = 0;
        if (!mdi->graphics().NodePixel(n, px, py)) {
            return false;
        }
        const views::ViewRecord& v = mdi->session().views.at(0);
        const views::PlotPoint w = views::WindowFromPlot(v, float(px), float(-py));
        at = QPoint(int(std::lround(w.X)), int(std::lround(w.Y)));
        return mdi->ActiveView()->rect().contains(at);
    }

    // How many of the points along the line a to b (ends left out) have a
    // drawn pixel within one pixel of them.
    int DrawnAlong(const QImage& picture, QPoint a, QPoint b)
    {
        const shell::Colour back = mdi->session().colours.BackColour;
        const QColor background(shell::RedOf(back), shell::GreenOf(back), shell::BlueOf(back));
        int drawn = 0;
        for (int k = 2; k <= 8; ++k) {
            const QPoint p = a + (b - a) * k / 10;
            bool found = false;
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                for (int dy = -1; dy <= 1 && !found; ++dy) {
                    found = picture.pixelColor(p + QPoint(dx, dy)) != background;
                }
            }
            drawn += found ? 1 : 0;
        }
        return drawn;
    }

    void ExpectColumnDrawn(int n1, int n2)
    {
        QApplication::processEvents();
        QPoint a, b;
        ASSERT_TRUE(Shown(n1, a)) << "node " << n1;
        ASSERT_TRUE(Shown(n2, b)) << "node " << n2;
        const QImage picture = mdi->ActiveView()->Capture();
        EXPECT_EQ(DrawnAlong(picture, a, b), 7);
    }
};

TEST_F(PasteView, APastedElementBesideTheModelIsDrawn)
{
    const shell::Session& s = mdi->session();
    // A column to the right of the frame, well outside its extents.
    WriteText(user / "Buffer.mdl", "N,1,12,0,0\r\nN,2,12,3,0\r\nE,1,1,2,0,0,1,1\r\n");
    prompter.QueueAnswer(common::Answer::Yes);  // Model Exists in Clipboard - Recover
    prompter.QueueAnswer(common::Answer::No);   // Assign Property Codes in paste buffer
    Trigger(shell::Indexed("mnuCUT", 2));
    ASSERT_EQ(mdiStore.NodeCount, 6);
    ASSERT_EQ(mdiStore.ElementCount, 4);
    EXPECT_EQ(s.views[0].NodeTo, 6);
    EXPECT_EQ(s.views[0].ElemTo, 4);
    ExpectColumnDrawn(5, 6);
    if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        mdi->ActiveView()->Capture().save(QString::fromLocal8Bit(out) + QStringLiteral("/paste_beside.png"));
    }
}

TEST_F(PasteView, ATypedLineIsDrawn)
{
    shell::InterpretTypedLines(mdi->session(), "N,7,-9,0,0\r\nN,8,-9,3,0\r\nE,5,7,8,0,0,1,1", true);
    ASSERT_EQ(mdiStore.ElementCount, 5);
    EXPECT_EQ(mdi->session().views[0].ElemTo, 5);
    ExpectColumnDrawn(7, 8);
}

}  // namespace
}  // namespace shelltest
