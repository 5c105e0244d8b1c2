/*
 * Moves plots in time in three ways: a two-picture animation flipped by a window timer, a timed
 * scan through result cases or modes, and a replay of a time history file. The animation lives
 * between timer ticks, with AnimSign telling whether it runs. The scan and the replay loop inside
 * one call and wait in WaitFrame, which processes window events, so other commands can arrive
 * while they run. running_ therefore keeps a second run from starting, and cancel_, set by
 * StopAnimation, ends the current one at its next check. For a history, NodeMark maps nodes to
 * file items for as long as history_ is open.
 */
#include "app/results/plot_motion.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

#include "app/model/store/model_store.h"
#include "app/results/deflections.h"
#include "app/results/plot_commands.h"
#include "app/results/result_plot.h"
#include "app/results/results_file.h"
#include "app/session/session.h"
#include "app/session/wait_cursor.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/motion_history.h"
#include "common/prompter.h"
#include "common/text.h"

namespace results {

namespace {

// Ten passes of the replay, whatever the settings.
constexpr int kReplayPasses = 10;
constexpr const char* kAnimMenu = "mnuAnim";

// Runs for the length of a scope: the run flag set, and cleared at its end.
class RunFlag {
public:
    // The flag is cleared on every way out of the scope, early returns and exceptions included.
    // Callers test it before creating the guard, since an inner guard would clear it while the
    // outer run goes on; copying is barred for the same reason.
    explicit RunFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunFlag() { flag_ = false; }
    RunFlag(const RunFlag&) = delete;
    RunFlag& operator=(const RunFlag&) = delete;

private:
    bool& flag_;
};

// The check mark of "Animate Displacements" (a window without the menu has none).
void CheckMenu(shell::Session& s, bool on)
{
    if (s.controls.Has(kAnimMenu)) {
        s.controls.Check(kAnimMenu, on);
        s.ControlsChanged();
    }
}

// Where the conversion throws, the result is pinned to the end of the 32-bit range on the side of
// the sign, so a huge step number still gives a usable bound.
std::int32_t Rounded(double x)
{
    try {
        return common::CLng(x);
    } catch (const std::exception&) {
        return x < 0 ? -2147483647 : 2147483647;
    }
}

}  // namespace

// Milliseconds per frame, falling in a straight line with speed: 0 gives 150, 50 gives 75 and 100
// gives 0.
double FrameTime(std::int16_t speed)
{
    return 150.0 - double(speed) * 150.0 / 100.0;
}

// Settings 2 and 4 are the start and end in percent of the steps. With 200 steps, 25 and 75 give
// steps 51 to 150, and 0 and 100 give 1 to 200. A start beyond the end leaves First above Last,
// and the loops then run no step.
StepRange ReplaySteps(const std::array<std::int16_t, 5>& settings, float stepCount)
{
    StepRange r;
    r.First = Rounded(double(settings[2]) * stepCount / 100.0 + 1);
    r.Last = Rounded(double(settings[4]) * stepCount / 100.0);
    // At least 1, because the loops over the range would not advance with 0. AnimateResults reads
    // the same setting as its number of passes.
    r.Increment = std::max<std::int32_t>(1, settings[1]);
    return r;
}

PlotMotion::PlotMotion(ResultPlot& plot) : plot_(plot)
{
    // A steady clock is used so that a change of the system time cannot stretch or cut a frame.
    Clock = [] {
        using namespace std::chrono;
        return std::int64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    // Sleeps at most 10 ms at a time after processing events, so a 150 ms frame is waited out in
    // slices and a stop command gets through in between.
    Pause = [this](double ms) {
        plot_.s.window.ProcessEvents();
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::clamp<std::int64_t>(std::int64_t(ms), 0, 10)));
    };
}

PlotMotion::~PlotMotion() = default;

// The handlers hold this, so the object has to outlive them. Timer2 is the tick that flips the
// pictures, and the StopAnimation service lets the rest of the session end any motion.
void PlotMotion::Wire()
{
    shell::Session& s = plot_.s;
    auto& ops = s.services.Operations;
    ops[PlotOperation("mnuAnim")] = [this] { ToggleAnimation(); };
    ops[PlotOperation("mnuAnimRes")] = [this] { AnimateResults(); };
    ops[PlotOperation("mnuTime(0)")] = [this] { TimeHistory(0); };
    ops[PlotOperation("mnuTime(1)")] = [this] { TimeHistory(1); };
    ops[PlotOperation("Timer2")] = [this] { AnimationTick(); };
    s.services.StopAnimation = [this] { StopAnimation(); };
}

// ---- the displacement animation ----------------------------------------------------------

bool PlotMotion::AnimationRunning() const
{
    // The state is kept in the model store's view data: StopAnimation sets -1, ToggleAnimation
    // sets 1.
    return plot_.s.store.view.AnimSign >= 0;
}

// Stops a running animation, otherwise starts one. AnimView is set before DrawFrames, which
// captures that view, and the timer starts last, so that no tick comes before both pictures are
// there.
void PlotMotion::ToggleAnimation()
{
    shell::Session& s = plot_.s;
    if (AnimationRunning()) {
        StopAnimation();
        return;
    }
    // A mode shape moves without a case; anything else needs the case's
    // displacements.
    const views::ViewRecord& shown = s.views.at(std::size_t(s.CurView));
    if (shown.ViewResultCase < 0 && shown.ViewPlotKind != 10) {
        s.prompter.Message(kNoResultCase, shell::kProduct);
        return;
    }
    CheckMenu(s, true);
    s.ContourOnDeformed = 1;
    s.store.view.AnimSign = 1;
    AnimView = s.CurView;
    plot_.g.AnimatedView = AnimView;
    // A deflected shape alternates with the undeformed model or with the
    // shape on the deformed geometry, as the user answers once.
    undeformed_ = false;
    if (s.views.at(std::size_t(s.CurView)).ViewPlotKind == 8) {
        // The answer is kept in undeformed_, so that drawing the pictures again after a resize
        // does not ask again.
        undeformed_ = s.prompter.Ask("Use Undeformed Geometry", "Deflection Animation",
                                     common::Buttons::YesNo) == common::Answer::Yes;
    }
    DrawFrames();
    s.window.FocusActiveView();
    // With the flag at 0 the first tick shows picture 1, since picture 0 is what the view was just
    // drawn with.
    frameFlag_ = 0;
    s.window.SetAnimationTimer(true);
}

// Makes picture 0 from the plot as it stands and picture 1 from its counterpart. The plot kind
// comes from CurView but the capture from AnimView, so the caller has to have the animated view
// active.
void PlotMotion::DrawFrames()
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    const std::int16_t kind = s.views.at(std::size_t(s.CurView)).ViewPlotKind;
    // A plot that does not move (the plain model, diagrams, vectors, unity
    // ratios) is drawn as it stands, model and caption, for both pictures:
    // drawn as a displaced one it would lose its members and its values.
    const bool moves = kind == 8 || kind == 10 || kind >= 20;
    s.ContourOnDeformed = moves ? 1 : 0;
    s.ViewCommand(0);
    s.ContourOnDeformed = 1;
    frames_[0] = g.host != nullptr ? g.host->CaptureView(AnimView) : draw::ViewImage{};
    // Kept because both counterparts are made by changing this scale for a redraw.
    const float scale = g.results.DeflectionScale;
    g.TargetActiveView();
    if (kind == 8) {
        if (undeformed_) {
            // A scale of 0 takes all displacement out of the drawing, which gives the undeformed
            // counterpart.
            g.results.DeflectionScale = 0;
        } else {
            if (OpenResults) {
                OpenResults();
            }
            g.results.DeflectionScale = scale;
        }
        s.ContourOnDeformed = 1;
        s.ViewCommand(0);
        g.Drawing = 1;
        if (plot_.painters.DrawAnimationFrame) {
            plot_.painters.DrawAnimationFrame(1);
        }
        g.Drawing = 0;
    } else if (kind == 10) {
        // The mode with the opposite sign: its mirror image.
        g.results.DeflectionScale = -scale;
        s.ViewCommand(0);
    }
    // The user's scale is put back for all kinds. Kinds other than 8 and 10 have drawn nothing
    // since picture 0, so their second picture is taken from the same drawing.
    g.results.DeflectionScale = scale;
    frames_[1] = g.host != nullptr ? g.host->CaptureView(AnimView) : draw::ViewImage{};
}

void PlotMotion::AnimationTick()
{
    draw::Graphics& g = plot_.g;
    // Covers a tick that arrives after the animation has been stopped and its pictures dropped.
    if (!AnimationRunning()) {
        return;
    }
    // The view resized since its pictures were drawn (a view added, the
    // views tiled) has them drawn anew at the size it now has.
    const gfx::Canvas* canvas = g.host != nullptr ? g.host->ViewCanvas(AnimView) : nullptr;
    // Also checks that AnimView is still a valid index before the view is drawn again. Picture 0
    // stands for both, as the two are captured together.
    if (canvas != nullptr && std::size_t(AnimView) < plot_.s.views.size() &&
        (canvas->SurfaceSize().cx != frames_[0].Width || canvas->SurfaceSize().cy != frames_[0].Height)) {
        shell::Session& s = plot_.s;
        const std::int16_t shown = s.CurView, deformed = s.ContourOnDeformed;
        // Drawn with the animated view's own plot state (scales, caption,
        // range), whichever view is active.
        s.CurView = std::int16_t(AnimView);
        plot_.HoldViewPlot();
        DrawFrames();
        // The user's view and its contour state come back, and the second HoldViewPlot brings in
        // that view's plot state again in place of the animated view's.
        s.CurView = shown;
        s.ContourOnDeformed = deformed;
        g.TargetActiveView();
        plot_.HoldViewPlot();
    }
    const draw::ViewImage& frame = frames_[frameFlag_ != 0 ? 0 : 1];
    if (g.host != nullptr) {
        g.host->ShowFrame(AnimView, frame);
    }
    // Alternates between 0 and -1, so ticks show picture 1, picture 0, picture 1 and so on.
    frameFlag_ = frameFlag_ == 0 ? -1 : 0;
}

// Ends the timer animation and also asks a scan or replay to end. cancel_ is set ahead of the
// running test because those runs do not need an animation to be on.
void PlotMotion::StopAnimation()
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    cancel_ = true;  // a scan or replay that runs ends at its next look
    if (!AnimationRunning()) {
        return;
    }
    s.window.SetAnimationTimer(false);
    CheckMenu(s, false);
    frames_ = {};
    s.store.view.AnimSign = -1;
    s.ContourOnDeformed = 0;
    g.AnimatedView = -1;
    // The animated view becomes the active one if it still exists, so that the redraw and caption
    // below apply to it.
    if (AnimView >= 0 && std::size_t(AnimView) < s.views.size()) {
        s.CurView = std::int16_t(AnimView);
    }
    if (g.host != nullptr) {
        g.host->ShowFrame(AnimView, {});
    }
    s.window.FocusActiveView();
    // The redraw renews the view's caption: the stop's own caption follows it.
    s.ViewCommand(0);
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    // Views are numbered from 0 inside and from 1 in the caption, so view 0 reads "View 1",
    // followed by its case number and title.
    s.window.SetViewCaptionText(s.CurView, "View " + common::Str(std::int32_t(s.CurView + 1)) + " " +
                                               common::Str(std::int32_t(v.ViewResultCase)) + " " +
                                               common::RTrim(v.ViewCaseTitle));
    s.ControlsChanged();
}

// Leaves an animation in another view running. Since the two views are the same when it does stop,
// the caller's CurView does not change.
void PlotMotion::StopAnimationOfView()
{
    if (AnimationRunning() && AnimView == plot_.s.CurView) {
        StopAnimation();
    }
}

// ---- the timed runs -------------------------------------------------------------------------

bool PlotMotion::Cancelled() const
{
    // PickState[0] has to be set to 1 before a run starts waiting, or the run counts as cancelled
    // at once. The model path is compared only during a run, when modelAtStart_ belongs to it.
    const shell::Session& s = plot_.s;
    return cancel_ || s.PickState[0] == 0 || s.TaskMode != shell::kTaskOutputResults ||
           (running_ && s.store.ModelPath != modelAtStart_);
}

// Waits one frame and tells whether the run may go on. The speed is read from the session for each
// frame, so a change takes effect from the next frame on.
bool PlotMotion::WaitFrame()
{
    const double wait = FrameTime(plot_.s.plot.TimePlotSettings[3]);
    const std::int64_t start = Clock();
    for (;;) {
        const double left = double(start) + wait - double(Clock());
        if (left < 0) {
            break;
        }
        Pause(left);
        if (Cancelled()) {
            return false;
        }
    }
    // Looks once more, because at top speed the loop can end without a pause and so without a
    // check.
    return !Cancelled();
}

// Scans settings[1] passes of settings[0] frames each, with every frame one ResultScan step upward
// from the case or mode shown at the start.
void PlotMotion::AnimateResults()
{
    shell::Session& s = plot_.s;
    if (running_) {
        return;  // one scan at a time
    }
    RunFlag run(running_);
    cancel_ = false;
    modelAtStart_ = s.store.ModelPath;
    s.DialogMode = 2;
    if (!s.ShowForm("frmTimePlot", "The time plot settings dialog")) {
        return;
    }
    s.window.ProcessEvents();
    // A copy, so the number of passes and frames stays fixed even if the session's settings change
    // during the run.
    const std::array<std::int16_t, 5> settings = s.plot.TimePlotSettings;
    s.PickState[0] = 1;
    s.window.ClearActiveView();
    const int view = s.CurView;
    const std::int16_t a = s.views.at(std::size_t(view)).ViewResultCase;
    // A mode shape steps from mode to mode in its own case: the passes
    // start again at the mode shown, and the case is left as it is.
    const bool modes = s.views.at(std::size_t(view)).ViewPlotKind == 10;
    const std::int32_t firstMode = s.ModeNumber;
    // Goes back to one before the start, because ResultScan steps first and then draws. From case
    // 4 the rewind sets 3, and the next step finds 4 again if it is flagged. The index is checked
    // because the view may have been closed during a wait.
    auto rewind = [&] {
        if (modes) {
            s.ModeNumber = firstMode - 1;
        } else if (std::size_t(view) < s.views.size()) {
            s.views[std::size_t(view)].ViewResultCase = std::int16_t(a - 1);
        }
    };
    for (int pass = 1; pass <= settings[1]; ++pass) {
        rewind();
        for (int frame = 1; frame <= settings[0]; ++frame) {
            if (!WaitFrame()) {
                return;  // the view keeps the case reached
            }
            // The result is ignored: past the last case the view stays where it is and the
            // remaining frames just pass.
            plot_.Commands().ResultScan(1);
        }
    }
    // After the last pass the view is stepped back to where it began.
    rewind();
    plot_.Commands().ResultScan(1);
}

// NodeMark holds a node's item number within a step, counted from 1. A node without one gets zero
// displacement and is drawn at its original position.
std::array<float, 3> PlotMotion::StepDisplacement(std::int32_t node, std::int32_t step) const
{
    const model::ModelStore& st = plot_.s.store;
    if (history_ == nullptr || !st.NodeMark.InRange(node) || st.NodeMark[node] <= 0) {
        return {};
    }
    return history_->Item(step, st.NodeMark[node]).Displacement();
}

// Common end of a replay: drops the file, clears the overlay, redraws the plain view and empties
// the marks. From here on StepDisplacement gives zeros.
void PlotMotion::EndHistory()
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    history_.reset();
    if (g.host != nullptr) {
        g.host->ClearOverlay(s.CurView);
    }
    s.ViewCommand(0);
    s.window.FocusActiveView();
    s.store.NodeMark.Clear();
}

// Shows the message and then cleans up through EndHistory, so callers just return. An empty detail
// gives the general text alone.
void PlotMotion::Fail(const std::string& detail)
{
    plot_.s.prompter.Message(
        detail.empty() ? std::string(kTimeHistoryFailed) : std::string(kTimeHistoryFailed) + "\r\r" + detail,
        shell::kProduct);
    EndHistory();
}

// Reads and checks a whole history file, then either replays it (index 0) or draws the node paths
// once (index 1). The marks are built during the check, so nothing is drawn from a file that has
// not been read through.
void PlotMotion::TimeHistory(int index)
{
    shell::Session& s = plot_.s;
    model::ModelStore& st = s.store;
    if (running_) {
        return;  // one replay at a time
    }
    RunFlag run(running_);
    cancel_ = false;
    modelAtStart_ = st.ModelPath;
    // Paths drawn by an earlier call keep their file open; it is let go here before another is
    // chosen.
    history_.reset();
    st.NodeMark.Resize(0, st.NodeCount);
    s.DialogMode = 1;
    if (!s.ShowForm("frmTimePlot", "The time plot settings dialog")) {
        st.NodeMark.Clear();
        return;
    }
    s.window.ProcessEvents();
    // The conditions are spelled out because Cancelled would also look at PickState[0], which is
    // not set to 1 until the replay is about to start.
    if (cancel_ || s.TaskMode != shell::kTaskOutputResults || st.ModelPath != modelAtStart_) {
        st.NodeMark.Clear();
        return;  // the model or the task went while the dialog was open
    }
    std::array<std::int16_t, 5>& settings = s.plot.TimePlotSettings;
    // The file sits beside the model and is numbered by settings[0]: 2 gives the model path
    // followed by ".~HPLOT2".
    const std::string path = st.ModelPath + ".~HPLOT" + std::to_string(settings[0]);
    float stepCount = 0;
    try {
        if (!common::FileExistsNoCase(path)) {
            Fail();
            return;
        }
        shell::WaitCursor wait(s);
        history_ = std::make_unique<common::MotionHistoryFile>(path);
        const std::int32_t n = history_->ItemsPerStep();
        stepCount = history_->StepCount();
        // Item numbers are stored in NodeMark as 16-bit values, hence the limit of 32767. The step
        // count has to be finite and not negative before it is rounded.
        if (n < 1 || n > 32767 || !std::isfinite(stepCount) || stepCount < 0) {
            Fail();
            return;
        }
        const std::int32_t steps = Rounded(stepCount);
        // A file shorter than its N x S records is not replayed at all.
        if (history_->WholeSteps() < steps) {
            Fail();
            return;
        }
        HPlotItemCount = std::int16_t(n);
        // Checks the node label of every item in every step before using it as an index. A node
        // keeps one item number, that of the last step read, so the replay relies on items keeping
        // their places from step to step.
        for (std::int32_t k = 1; k <= steps; ++k) {
            for (std::int32_t i = 1; i <= n; ++i) {
                const std::int32_t label = history_->Item(k, i).Node;
                if (label < 1 || label > st.NodeCount || !st.NodeMark.InRange(label)) {
                    Fail("The time history file " + std::filesystem::path(path).filename().string() +
                         " is damaged: item " + std::to_string(i) + " of step " + std::to_string(k) +
                         " names node " + std::to_string(label) + ", outside 1.." +
                         std::to_string(st.NodeCount));
                    return;
                }
                st.NodeMark[label] = std::int16_t(i);
            }
        }
        if (index == 1) {
            DrawDisplacementVectors(stepCount);
            return;  // the file stays open and the marks stay for the paths shown
        }
    } catch (const std::exception&) {
        Fail();
        return;
    }

    if (settings[1] < 1) {
        settings[1] = 1;
    }
    // Set before the first WaitFrame, which would otherwise end the replay straight away.
    s.PickState[0] = 1;
    s.window.ClearActiveView();
    const StepRange range = ReplaySteps(settings, stepCount);
    try {
        for (int pass = 1; pass <= kReplayPasses; ++pass) {
            for (std::int32_t k = range.First; k <= range.Last; k += range.Increment) {
                DrawTimeHistory(k);
                // The pause comes after a step is drawn, so a cancelled replay has shown its
                // current step before EndHistory clears it.
                if (!WaitFrame()) {
                    EndHistory();
                    return;
                }
            }
        }
    } catch (const std::exception&) {
        Fail();
        return;
    }
    EndHistory();
}

// Draws one step on the overlay canvas, leaving the view's own picture untouched, so that the next
// step only has to clear the overlay. OnStep is told of the step even when there is no host to
// draw on.
void PlotMotion::DrawTimeHistory(std::int32_t step)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    const model::ModelStore& st = s.store;
    if (OnStep) {
        OnStep(step);
    }
    gfx::Canvas* overlay = nullptr;
    if (g.host != nullptr) {
        g.host->ClearOverlay(s.CurView);
        overlay = g.host->OverlayCanvas(s.CurView);
    }
    if (overlay == nullptr) {
        return;
    }
    g.TargetActiveView();
    // The previous target has to come back on each way out below, or later drawing would go on
    // landing on the overlay.
    gfx::Canvas* const saved = g.DrawTarget;
    g.DrawTarget = overlay;
    if (!g.BeginDraw(0)) {
        g.DrawTarget = saved;
        return;
    }
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    const std::int16_t group = s.viewShared.ActEGroup[0];
    // A step of 0 in the view record would keep the loop on one element for ever.
    const int by = std::max<int>(1, v.ElemStep);
    const StepDisplacements steps = [this](std::int32_t node, std::int32_t k) {
        return StepDisplacement(node, k);
    };
    try {
        for (int e = v.ElemFrom; e <= v.ElemTo; e += by) {
            if (!st.ElemType.InRange(e) || st.ElemVisible[e] != 1) {
                continue;
            }
            // A group below 1 means no group is chosen. Otherwise elements outside the group are
            // drawn in grey, not left out.
            g.SelectPen(group < 1 || group == st.ElemGroup[e] ? s.colours.PenFore : s.colours.PenGrey);
            if (st.ElemType[e] == 51 || st.ElemType[e] == 53) {
                plot_.Shapes().DrawSolidDeflection(std::int16_t(e), 3, step, steps);
            } else {
                DrawTimeHistoryTrace(std::int16_t(e), step);
            }
        }
    } catch (...) {
        // The pass is closed and the target restored before the exception goes on to TimeHistory,
        // whose Fail redraws the view.
        g.EndDraw();
        g.DrawTarget = saved;
        throw;
    }
    g.EndDraw();
    g.DrawTarget = saved;
    g.host->ViewDrawn(s.CurView);
}

// Draws an element as a line between its two displaced end nodes, with a box of half-width h at
// each. An end that cannot be projected stops the drawing, which can leave the first box standing
// alone.
void PlotMotion::DrawTimeHistoryTrace(std::int16_t element, std::int32_t step)
{
    draw::Graphics& g = plot_.g;
    const model::ModelStore& st = plot_.s.store;
    if (g.DrawDC == nullptr || !st.ElemNode1.InRange(element)) {
        return;
    }
    gfx::Canvas& dc = *g.DrawDC;
    const float scale = g.results.DeflectionScale;
    const std::int32_t h = g.DeflDrawFactor;
    for (int end = 1; end <= 2; ++end) {
        const int n = end == 1 ? st.ElemNode1[element] : st.ElemNode2[element];
        if (!st.NodeX.InRange(n)) {
            return;
        }
        const std::array<float, 3> d = StepDisplacement(n, step);
        gfx::Point p{};
        if (!g.ProjectToPixel(st.NodeX[n] + scale * d[0], st.NodeY[n] + scale * d[1],
                              st.NodeZ[n] + scale * d[2], p.x, p.y)) {
            return;
        }
        dc.Rectangle(p.x - h, p.y - h, p.x + h, p.y + h);
        if (end == 1) {
            dc.MoveTo(p.x, p.y);
        } else {
            dc.LineTo(p.x, p.y);
        }
    }
}

// Draws, for each chosen node, the path it follows over the replay range, as one joined line. This
// goes on the view itself and not on the overlay, and it stays until the next redraw.
void PlotMotion::DrawDisplacementVectors(float stepCount)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    const model::ModelStore& st = s.store;
    g.TargetActiveView();
    if (!g.BeginDraw(0)) {
        return;
    }
    g.SelectPen(s.colours.NegValuePen);
    gfx::Canvas& dc = *g.DrawDC;
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    const std::int16_t group = s.viewShared.ActEGroup[1];
    const StepRange range = ReplaySteps(s.plot.TimePlotSettings, stepCount);
    const float scale = g.results.DeflectionScale;
    // Gives false where the displaced point cannot be projected. Such a step is left out of the
    // path, and the line runs on to the next one that can be.
    auto point = [&](int n, std::int32_t k, gfx::Point& p) {
        const std::array<float, 3> d = StepDisplacement(n, k);
        return g.ProjectToPixel(st.NodeX[n] + scale * d[0], st.NodeY[n] + scale * d[1],
                                st.NodeZ[n] + scale * d[2], p.x, p.y);
    };
    const int by = std::max<int>(1, v.NodeStep);
    try {
        for (int n = v.NodeFrom; n <= v.NodeTo; n += by) {
            // Leaves out nodes that the file does not hold, hidden nodes and nodes outside the
            // chosen group, which are skipped here instead of greyed.
            if (!st.NodeX.InRange(n) || !st.NodeMark.InRange(n) || st.NodeMark[n] == 0 ||
                st.NodeVisible[n] != 1 || (group >= 1 && st.NodeGroup[n] != group)) {
                continue;
            }
            gfx::Point p{};
            // A path needs a starting point, so an empty range or a first step that cannot be
            // projected drops the node altogether.
            if (range.First > range.Last || !point(n, range.First, p)) {
                continue;
            }
            dc.MoveTo(p.x, p.y);
            for (std::int32_t k = range.First; k <= range.Last; k += range.Increment) {
                if (point(n, k, p)) {
                    dc.LineTo(p.x, p.y);
                }
            }
        }
    } catch (const std::exception&) {
        // The drawing pass has to end before Fail, because Fail redraws the view.
        g.EndDraw();
        Fail();
        return;
    }
    g.EndDraw();
    if (g.host != nullptr) {
        g.host->ViewDrawn(s.CurView);
    }
}

}  // namespace results
