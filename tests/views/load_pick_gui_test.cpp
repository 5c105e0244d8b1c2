// A nodal force deleted by a click on its node in the real view window of the
// main window, offscreen: the bundled example in the Load Definition task
// with its case 1 open, "&NL" > "&Delete", a click on node 9. The case
// selection runs without its window (the number typed is 1, no totals).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/loads/case_selection.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/load_commands.h"
#include "app/views/forms/view_window.h"
#include "app/views/pick_services.h"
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

}  // namespace
}  // namespace viewstest
