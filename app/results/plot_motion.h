// The model in motion in a view: the displacement animation (two pictures
// of the displaced model shown in turn four times a second), the result
// scan (one result case or mode after another at a set pace), and the
// replay of a dynamic time history with the paths of its nodes.
//
// The two pictures of the animation are kept in memory as images of the
// view window (draw::ViewHost::CaptureView) and shown by the main window's
// animation timer. The scan and the replay wait between frames in a loop
// that lets the window's events run, so that the right button or Esc in a
// view (pick state 0) ends them; neither starts again while one runs, and
// leaving the results task or closing the model ends them.
//
// The time-history file is model path + ".~HPLOT" + TimePlotSettings[0],
// read through common::MotionHistoryFile; NodeMark of the store holds the
// item index of each node in it (0 for a node it does not hold) while the
// command runs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/draw/graphics.h"

namespace common {
class MotionHistoryFile;
}

namespace results {

class ResultPlot;

// Frame time of the timed loops in milliseconds: 150 - speed x 150 / 100
// (300 at speed -100, 150 at 0, none at 100).
double FrameTime(std::int16_t speed);

// The time steps of a replay of S steps: first = start% x S / 100 + 1, last
// = end% x S / 100 (both rounded half to even), increment at least 1.
struct StepRange {
    std::int32_t First = 1, Last = 0, Increment = 1;
};
StepRange ReplaySteps(const std::array<std::int16_t, 5>& settings, float stepCount);

inline constexpr const char* kTimeHistoryFailed = "Time History data does not exist or is invalid";

class PlotMotion {
public:
    explicit PlotMotion(ResultPlot& plot);
    ~PlotMotion();
    PlotMotion(const PlotMotion&) = delete;
    PlotMotion& operator=(const PlotMotion&) = delete;

    // Registers "Animate Displacements", "Animate Results (Scan)", "Time
    // History", "Disp Vectors" and the animation tick as session operations,
    // and the session's StopAnimation.
    void Wire();

    // ---- the displacement animation --------------------------------------------------------
    // "Animate Displacements": starts the animation in the active view, or
    // stops the running one.
    void ToggleAnimation();
    // Stops the running animation, and ends a running scan or replay.
    void StopAnimation();
    // Stops the animation when it runs in the active view (a plot command
    // there replaces its picture).
    void StopAnimationOfView();
    // One tick of the animation timer: the next of the two pictures.
    void AnimationTick();
    bool AnimationRunning() const;
    std::int32_t AnimView = 0;
    // The two pictures of the running animation (empty while none runs).
    const std::array<draw::ViewImage, 2>& Frames() const { return frames_; }
    // The result case selection of the main window ("No" to "Use Undeformed
    // Geometry" chooses the second case with it).
    std::function<void()> OpenResults;

    // ---- the timed runs --------------------------------------------------------------------
    // "Animate Results (Scan)".
    void AnimateResults();
    // "Time History" (index 0) and "Disp Vectors" (index 1).
    void TimeHistory(int index);
    // True while a scan or replay runs.
    bool Running() const { return running_; }

    // One step of the replay on the view's overlay (cleared first): the
    // displayed elements at time step k, by the element labels in order.
    void DrawTimeHistory(std::int32_t step);
    // One line element at time step k between its displaced end nodes.
    void DrawTimeHistoryTrace(std::int16_t element, std::int32_t step);
    // The path of every displayed node of the file through the time steps.
    void DrawDisplacementVectors(float stepCount);

    // Waits one frame (FrameTime of the settings' speed), letting the
    // window's events run; false when the run is to end (pick state 0, the
    // task left, the model closed or the animation stopped).
    bool WaitFrame();
    // The millisecond clock and the pause between two looks at it (events
    // run during it); a test puts in its own.
    std::function<std::int64_t()> Clock;
    std::function<void(double ms)> Pause;
    // Called with the step before each step of the replay is drawn.
    std::function<void(std::int32_t step)> OnStep;

    std::int16_t HPlotItemCount = 0;

private:
    bool Cancelled() const;
    // The translations of node n at step k of the open file (0 for a node
    // the file does not hold).
    std::array<float, 3> StepDisplacement(std::int32_t node, std::int32_t step) const;
    // The failure path of the time-history commands.
    // Tells that the replay cannot run (with what is wrong, when known) and ends it.
    void Fail(const std::string& detail = {});
    void EndHistory();

    ResultPlot& plot_;
    // Draws the animated view's two pictures and keeps them.
    void DrawFrames();
    std::array<draw::ViewImage, 2> frames_;
    bool undeformed_ = false;  // the deflected shape alternates with the undeformed model
    std::int16_t frameFlag_ = 0;
    std::unique_ptr<common::MotionHistoryFile> history_;
    bool running_ = false;
    bool cancel_ = false;
    std::string modelAtStart_;
};

}  // namespace results
