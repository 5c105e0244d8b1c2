/*
 * Sets up a model store, session and graphics without a window, then loads one model into them.
 * The constructor prepares the store, names, colours and services, which Open needs before it
 * resets the session to a single view and reads the model. Only a successful read leads to the
 * visibility pass.
 */
#include "app/draw/offscreen.h"

#include "app/model/store/model_lock.h"
#include "app/session/colour_scheme.h"
#include "app/session/model_commands.h"
#include "common/model_names.h"

namespace draw {

OffscreenView::OffscreenView(const std::string& modelPath, const model::Capacities& caps,
                             gfx::Canvas* surface)
    : store(caps), session(store, prompter, window), host(surface), graphics(session, &host)
{
    prompter.echoToStderr = true;
    store.InitModelStore();
    const common::ModelNames names = common::SplitModelPath(modelPath);
    store.ModelPath = modelPath;
    store.ModelName = names.ModelName;
    store.ModelDir = names.ModelDir;
    shell::SetColourScheme(session.colours, store.view.WhiteBackground, shell::kScreenDevice, &store);
    WireServices(session, graphics);
}

OffscreenView::~OffscreenView()
{
    // The lock is released only if Open succeeded; the two files are closed either way.
    if (opened_) {
        model::LockModel(store, model::kLockRelease, prompter);
    }
    store.OffsetFile.Close();
    store.PipeParamFile.Close();
}

bool OffscreenView::Open()
{
    session.CurView = 0;
    session.views.assign(1, shell::ViewSlot{});
    session.services.IniView(0);
    opened_ = shell::ReadCurrentModel(session, model::kLockQuiet);
    if (opened_) {
        session.services.SetVisibility(0);
    }
    return opened_;
}

}  // namespace draw
