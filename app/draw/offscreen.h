// A model drawn without a window (pictures for files, benchmarks): a store,
// a session that asks nothing (its messages go to standard error) and the
// graphics module drawing every view on one surface. The session holds the
// controls the subsystems set; a program that runs the main window's commands
// on it first makes it the main program's (shell::PrepareMainSession).
#pragma once

#include <string>

#include "app/draw/graphics.h"
#include "app/model/store/capacities.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "common/prompter.h"

namespace draw {

class OffscreenView {
public:
    // modelPath: folder and model name without extension; caps: the store's
    // capacities; surface: what the views draw on (may be set later through
    // host.canvas). The screen colour scheme of the store's background is built.
    OffscreenView(const std::string& modelPath, const model::Capacities& caps, gfx::Canvas* surface);
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;
    ~OffscreenView();

    // Reads the model as the main program opens one (view 1 at its defaults
    // with the display switches of the model's file, the model locked) and
    // computes the visibility. False when it cannot be read.
    bool Open();

    model::ModelStore store;
    common::ScriptedPrompter prompter;
    shell::NoWindow window;
    shell::Session session;
    SurfaceHost host;
    Graphics graphics;

private:
    bool opened_ = false;
};

}  // namespace draw
