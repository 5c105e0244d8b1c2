// The general and pipework palettes of the main window, offscreen: their
// buttons reach the main window's commands and give the focus back to the
// active view.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QToolBar>

#include "app/session/controls.h"
#include "app/session/operations.h"
#include "app/views/forms/view_window.h"
#include "window_fixture.h"

namespace shelltest {
namespace {

class Palettes : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortal();
        QApplication::processEvents();
        shell::Session& s = mdi->session();
        auto redraw = s.services.ViewCommand;
        s.services.ViewCommand = [this, redraw](std::int16_t code) {
            commands.push_back(code);
            redraw(code);
        };
    }
    void Press(const std::string& name)
    {
        QAction* a = mdi->Action(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        QApplication::processEvents();
    }
    std::vector<std::int16_t> commands;
};

TEST_F(Palettes, TemperaturePlotTogglesAndTheViewKeepsTheFocus)
{
    shell::Session& s = mdi->session();
    Press("frmToolP.cmd(5)");
    EXPECT_EQ(s.ToolPlotTemp, 1);
    Press("frmToolP.cmd(5)");
    EXPECT_EQ(s.ToolPlotTemp, 0);
    EXPECT_EQ(commands, (std::vector<std::int16_t>{0, 0}));
    viewforms::ViewWindow* view = mdi->ActiveView();
    ASSERT_NE(view, nullptr);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == view || view->isAncestorOf(focus));

    // The node query button arms the node pick with the active system.
    Press("frmTool.cmd(0)");
    EXPECT_EQ(s.PickState[0], shell::kPickNodeQuery);
    EXPECT_EQ(s.NodePickPurpose, 0);
    EXPECT_EQ(s.StatusPrompt, "Node List - Pick Node     Coord Sys=0");
    Press("frmTool.cmd(5)");
    EXPECT_EQ(s.NodePickPurpose, 1);
    commands.clear();
    Press("frmTool.cmd(6)");
    EXPECT_EQ(commands, std::vector<std::int16_t>{0});
}

TEST_F(Palettes, ThePrimaryTaskShowsOnlyThePipeQuery)
{
    const shell::ControlModel& c = mdi->session().controls;
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(c.Visible(shell::Indexed("frmToolP.cmd", i)), i == 3) << i;
    }
    EXPECT_EQ(mdi->Action("frmTool.cmd(7)")->text().toStdString(), "ED");
    EXPECT_EQ(mdi->Action("frmTool.cmd(8)")->toolTip().toStdString(), "Spring Couple Display");
}

}  // namespace
}  // namespace shelltest
