// The view and tool buttons of the main window's bars without a window: each
// button against the switch it sets, the service it calls or the status text
// it shows; the right-button cases; the bitmap of the view and the printer
// orientation.
#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <string>
#include <vector>

#include "app/shell/tool_buttons.h"
#include "shell_fixture.h"
#include "tests/draw/draw_fixture.h"

namespace shelltest {
namespace {

// The drawing and window side: its own switches, and a log of the calls.
class FakeHost : public shell::ToolHost {
public:
    explicit FakeHost(std::vector<std::string>& log) : log_(log) {}

    std::int16_t WindowClipMode = -1;
    std::int32_t ShrinkElements = 0;
    std::int16_t FreeEdgeCheck = 0;
    std::uint8_t PrinterOrientation = 2;
    float BaseFocalDistance = 0;
    std::optional<shell::ViewPicture> picture;

    void Reset()
    {
        WindowClipMode = -1;
        ShrinkElements = 0;
        FreeEdgeCheck = 0;
        PrinterOrientation = 2;
        BaseFocalDistance = 0;
    }
    shell::DrawSwitches Switches() override
    {
        return {WindowClipMode, ShrinkElements, FreeEdgeCheck, PrinterOrientation, BaseFocalDistance};
    }
    void ClipReset(std::int16_t mode) override { Log("ClipReset " + std::to_string(mode)); }
    void ToggleLabels(std::int16_t kind) override { Log("Labels " + std::to_string(kind)); }
    void ViewCoefficients() override { Log("Coefficients"); }
    void DrawSolidFreeEdges() override
    {
        Log("FreeEdges");
        FreeEdgeCheck = 1;
    }
    std::optional<shell::ViewPicture> ActiveViewPicture() override { return picture; }
    void CopyViewToClipboard() override { Log("Clipboard"); }
    void ScaleViewToPrinter() override { Log("ScaleToPrinter"); }
    void ShortCutMenu(std::int16_t n) override { Log("ShortCut " + std::to_string(n)); }
    void DisplayCommand(int index) override { Log("Display " + std::to_string(index)); }

private:
    void Log(const std::string& s) { log_.push_back(s); }
    std::vector<std::string>& log_;
};

class FocusWindow : public TestWindow {
public:
    std::vector<std::string>* log = nullptr;
    void FocusActiveView() override { log->push_back("focus"); }
};

class ToolButtons : public ::testing::Test {
public:  // the rows of the table reach the fixture
    ToolButtons() : store(drawtest::SmallCapacities()), session(store, prompter, window), host(calls)
    {
        shell::PrepareMainSession(session);
        store.InitModelStore();
        store.ModelDir = folder.Path().string();
        window.log = &calls;
        auto& sv = session.services;
        sv.ViewCommand = [this](std::int16_t code) {
            calls.push_back(
                "view " + std::to_string(code) +
                (code >= 14 && code <= 17 ? " reverse " + std::to_string(session.ReverseView) : ""));
        };
        sv.ModelExtents = [this] {
            calls.push_back("extents");
            store.view.FocalDistance = 42;
            return std::array<float, 3>{1, 2, 3};
        };
        sv.PrintGraphics = [this] { calls.push_back("print"); };
        sv.ApplyViewRecord = [this](std::int16_t n) { calls.push_back("apply " + std::to_string(n)); };
        sv.UnloadForm = [this](std::string_view form) { calls.push_back("unload " + std::string(form)); };
        sv.SelectCase = [this](std::int16_t request) {
            calls.push_back("selcase " + std::to_string(request));
            return true;
        };
        sv.Forms["frmRotateMod"] = [this] { calls.push_back("form frmRotateMod"); };
        sv.Operations["CaptureViewRecord"] = [this] { calls.push_back("op CaptureViewRecord"); };
    }
    std::string Calls()
    {
        std::string out;
        for (const std::string& c : calls) {
            out += (out.empty() ? "" : "|") + c;
        }
        calls.clear();
        return out;
    }
    void Click(int index) { shell::ToolClick(session, host, index); }

    testing_support::TempFolder folder;
    model::ModelStore store;
    common::ScriptedPrompter prompter;
    FocusWindow window;
    shell::Session session;
    std::vector<std::string> calls;
    FakeHost host;
};

TEST_F(ToolButtons, EachButtonAgainstItsSwitchServiceOrStatus)
{
    struct Row {
        int index;
        std::string calls;                           // in order, the focus last
        std::string status;                          // the status prompt afterwards ("" unchanged)
        std::function<void(ToolButtons&)> prepare;   // may be empty
        std::function<bool(ToolButtons&)> switches;  // may be empty
    };
    const std::string before = "  before";
    const std::vector<Row> rows = {
        {0, "focus", "Node List - Pick Node     Coord Sys=7",
         [](ToolButtons& t) { t.store.input.ActCsys = 7; },
         [](ToolButtons& t) {
             return t.session.PickState[0] == 3 && t.session.GenTask == 0 && t.session.NodePickPurpose == 0;
         }},
        {25, "focus", "Node List - Pick Node     Coord Sys=0", nullptr,
         [](ToolButtons& t) { return t.session.PickState[0] == 3 && t.session.NodePickPurpose == 1; }},
        {1, "focus", "Elem List - Pick Elem", nullptr,
         [](ToolButtons& t) { return t.session.PickState[0] == 4; }},
        {2, "ClipReset 0|focus", "Window Clip - Select Window", nullptr,
         [&](ToolButtons& t) { return t.host.WindowClipMode == 0 && t.session.SavedStatusText == before; }},
        {23, "ClipReset 0|focus", "Iso Window Clip - Select Window", nullptr,
         [&](ToolButtons& t) { return t.host.WindowClipMode == 5 && t.session.SavedStatusText == before; }},
        {3, "ClipReset 1|focus", "", nullptr, nullptr},
        {4, "ClipReset 2|focus", "", nullptr, nullptr},
        {5, "Labels 1|focus", "", nullptr, nullptr},
        {6, "Labels 0|focus", "", nullptr, nullptr},
        {7, "Labels 2|focus", "", nullptr, nullptr},
        {8, "Labels 3|focus", "", nullptr, nullptr},
        {11, "Labels 5|focus", "", nullptr, nullptr},
        {9, "print|focus", "", nullptr, nullptr},
        {10, "view 0|focus", "", nullptr, [](ToolButtons& t) { return t.store.view.BeamSolidView == 1; }},
        {13, "op CaptureViewRecord|focus", "", nullptr, nullptr},
        {14, "apply -1|focus", "", nullptr, nullptr},
        {15, "unload frmSELCASE|selcase 13|focus", "", nullptr,
         [](ToolButtons& t) { return t.session.DialogMode == 13; }},
        {16, "unload frmSELCASE|selcase 12|focus", "", nullptr,
         [](ToolButtons& t) { return t.session.DialogMode == 12; }},
        {17, "Coefficients|view 0|focus", "", nullptr,
         [](ToolButtons& t) { return t.store.view.SolidFill == 1; }},
        {18, "view 0|focus", "", nullptr,
         [](ToolButtons& t) {
             return t.host.ShrinkElements == 1 && t.session.viewShared.ShrinkElements == 1;
         }},
        {20, "extents|form frmRotateMod|focus", "", nullptr,
         [](ToolButtons& t) { return t.host.BaseFocalDistance == 42; }},
        {21, "FreeEdges|focus", "", nullptr, [](ToolButtons& t) { return t.host.FreeEdgeCheck == 1; }},
        {21, "view 0|focus", "", [](ToolButtons& t) { t.host.FreeEdgeCheck = 1; },
         [](ToolButtons& t) { return t.host.FreeEdgeCheck == 0; }},
        {22, "focus", "", nullptr,
         [](ToolButtons& t) { return t.store.view.RotateShift == 2 && t.store.view.PanShift == 0; }},
        {22, "focus", "", [](ToolButtons& t) { t.store.view.RotateShift = 2, t.store.view.PanShift = 0; },
         [](ToolButtons& t) { return t.store.view.RotateShift == 0 && t.store.view.PanShift == 2; }},
        {24, "focus", "", nullptr, nullptr},
        {26, "Display 0|focus", "", nullptr, nullptr},
        {27, "focus", "", nullptr,
         [](ToolButtons& t) {
             return t.session.viewShared.AppendDisplay == 1 &&
                    t.session.controls.Caption("cmdTool(27)") == "AD";
         }},
        {27, "focus", "", [](ToolButtons& t) { t.session.viewShared.AppendDisplay = 1; },
         [](ToolButtons& t) {
             return t.session.viewShared.AppendDisplay == 0 &&
                    t.session.controls.Caption("cmdTool(27)") == "SD";
         }},
    };
    for (const Row& row : rows) {
        ToolButtons& t = *this;
        store.InitModelStore();
        session.viewShared = {};
        host.Reset();
        store.input.ActCsys = 0;
        session.PickState = {};
        session.GenTask = 5;
        session.SetStatus(before);
        if (row.prepare) {
            row.prepare(t);
        }
        calls.clear();
        Click(row.index);
        EXPECT_EQ(Calls(), row.calls) << row.index;
        EXPECT_EQ(session.StatusPrompt, row.status.empty() ? before : row.status) << row.index;
        if (row.switches) {
            EXPECT_TRUE(row.switches(t)) << row.index;
        }
    }
}

TEST_F(ToolButtons, ServicesStillToComeSayTheyAreNotAvailable)
{
    session.services = {};
    for (int index : {13, 14, 15, 16, 20, 9}) {
        Click(index);
    }
    const std::vector<std::string> said = prompter.Messages();
    ASSERT_EQ(said.size(), 6u);
    EXPECT_EQ(said[0], "Capture View - not available in this version");
    EXPECT_EQ(said[4], "Dynamic Model Views - not available in this version");
}

TEST_F(ToolButtons, RightButtonReversesViewsCentresFullAndAlternatesQueries)
{
    // Iso and plane views: any button but the left one looks from the other
    // side at once; the left one sets the side back and clicks on release.
    shell::ViewButtonMouseDown(session, 14, shell::kRightButton);
    EXPECT_EQ(Calls(), "view 14 reverse 1|focus");
    shell::ViewButtonMouseDown(session, 17, shell::kMiddleButton);
    EXPECT_EQ(Calls(), "view 17 reverse 1|focus");
    shell::ViewButtonMouseDown(session, 14, shell::kLeftButton);
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(session.ReverseView, 0);
    shell::ViewButtonClick(session, 14);
    EXPECT_EQ(Calls(), "view 14 reverse 0|focus");

    // "Full " with the right button: the origin at the displayed model's
    // centre (-x, z, -y), then the fit; other buttons only click.
    shell::ViewButtonMouseDown(session, 2, shell::kRightButton);
    EXPECT_EQ(Calls(), "extents|view 2|focus");
    const shell::ViewSlot& v = session.views[0];
    EXPECT_EQ(v.ViewOriginP1, -1);
    EXPECT_EQ(v.ViewOriginP2, 3);
    EXPECT_EQ(v.ViewOriginP3, -2);
    shell::ViewButtonMouseDown(session, 2, shell::kMiddleButton);
    shell::ViewButtonMouseDown(session, 3, shell::kRightButton);
    EXPECT_EQ(Calls(), "");

    // The query buttons keep the mouse button: the right one makes node and
    // element queries alternate, and starts the query like a click.
    shell::ToolMouseUp(session, host, 0, shell::kRightButton);
    EXPECT_EQ(session.QueryListMode, 2);
    EXPECT_EQ(session.PickState[0], 3);
    EXPECT_EQ(session.StatusPrompt, "Node List - Pick Node     Coord Sys=0");
    shell::ToolMouseUp(session, host, 1, shell::kLeftButton);
    EXPECT_EQ(session.QueryListMode, 1);
    EXPECT_EQ(session.PickState[0], 4);
    session.PickState[0] = 0;
    shell::ToolMouseUp(session, host, 2, shell::kRightButton);  // others: through their click only
    EXPECT_EQ(session.PickState[0], 0);
    EXPECT_EQ(session.QueryListMode, 1);
}

TEST_F(ToolButtons, PerspectiveTwiceAndVirtualBeamOff)
{
    Click(19);
    EXPECT_EQ(Calls(), "extents|view 2|focus");
    EXPECT_EQ(store.view.PerspectiveOn, 1);
    EXPECT_EQ(host.BaseFocalDistance, 42);
    // The second click returns to parallel projection and leaves the focal distances.
    store.view.FocalDistance = 30;
    Click(19);
    EXPECT_EQ(Calls(), "view 2|focus");
    EXPECT_EQ(store.view.PerspectiveOn, 0);
    EXPECT_EQ(store.view.FocalDistance, 30);
    EXPECT_EQ(host.BaseFocalDistance, 42);
    // With a focal distance already there the extents are not taken again.
    Click(19);
    EXPECT_EQ(Calls(), "view 2|focus");

    // Solid beams off take the filled faces with them; on leaves the fill.
    store.view.BeamSolidView = 1;
    store.view.SolidFill = 1;
    Click(10);
    EXPECT_EQ(store.view.BeamSolidView, 0);
    EXPECT_EQ(store.view.SolidFill, 0);
    store.view.SolidFill = 1;
    Click(10);
    EXPECT_EQ(store.view.BeamSolidView, 1);
    EXPECT_EQ(store.view.SolidFill, 1);
}

TEST_F(ToolButtons, BitmapOfTheViewAndTheClipboard)
{
    // Three by two pixels, each its own colour.
    shell::ViewPicture p;
    p.Width = 3;
    p.Height = 2;
    for (int k = 0; k < 6; ++k) {
        p.Rgb.insert(p.Rgb.end(), {std::uint8_t(10 * k), std::uint8_t(100 + k), std::uint8_t(250 - k)});
    }
    host.picture = p;

    // Cancelled: nothing written, the picture still on the clipboard.
    prompter.QueueText(std::nullopt);
    Click(12);
    EXPECT_EQ(Calls(), "Clipboard|focus");
    ASSERT_EQ(prompter.Log().size(), 1u);
    EXPECT_EQ(prompter.Log()[0].text,
              "Enter Filename for BMP graphics file\r\rWhite background recommended (Use Displ:Menu)");
    EXPECT_TRUE(fs::is_empty(folder.Path()));

    // Written at the picture's size, pixel for pixel; no working copy left.
    const fs::path bmp = folder.Path() / "Plot1.BMP";
    prompter.QueueText(bmp.string());
    Click(12);
    EXPECT_EQ(Calls(), "Clipboard|focus");
    QImage back(QString::fromStdString(bmp.string()));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.height(), 2);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(QColor(back.pixel(k % 3, k / 3)), QColor(10 * k, 100 + k, 250 - k)) << k;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    EXPECT_EQ(fs::file_size(bmp), 54u + 2 * 12);  // rows of 9 bytes padded to 12

    // A folder that cannot take the file: said, and the clipboard still filled.
    prompter.QueueText((folder.Path() / "missing" / "Plot1.BMP").string());
    Click(12);
    EXPECT_EQ(Calls(), "Clipboard|focus");
    const std::vector<std::string> said = prompter.Messages();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("The graphics file could not be written."), std::string::npos);
    EXPECT_NE(said[0].find("missing"), std::string::npos);
}

TEST_F(ToolButtons, PrinterOrientationToggleAndScaling)
{
    // No to the scaling keeps the new orientation and leaves the window.
    prompter.QueueAnswer(common::Answer::No);
    Click(28);
    EXPECT_EQ(host.PrinterOrientation, 1);
    EXPECT_FALSE(session.controls.Checked("cmdTool(28)"));
    EXPECT_EQ(Calls(), "focus");
    EXPECT_EQ(prompter.Log().back().text, "Scale active Window to Printer");
    // Yes shapes the window to the page.
    prompter.QueueAnswer(common::Answer::Yes);
    Click(28);
    EXPECT_EQ(host.PrinterOrientation, 2);
    EXPECT_TRUE(session.controls.Checked("cmdTool(28)"));
    EXPECT_EQ(Calls(), "ScaleToPrinter|focus");
}

}  // namespace
}  // namespace shelltest
