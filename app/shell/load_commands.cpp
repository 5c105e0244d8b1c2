/*
 * Links the load commands to the session: it packs session state and optional services into the
 * environment the load selection works on, and runs the merge, totals and case step commands.
 * Merging only records its settings in the session and hands over to the case selection service,
 * while totals and load case steps run at once on a context built for that call. Exceptions from
 * those two become messages here and do not reach the caller.
 */
#include "app/shell/load_commands.h"

#include <exception>

#include "app/loads/load_interpreter.h"
#include "app/loads/load_totals.h"
#include "app/results/plot_commands.h"
#include "app/session/session.h"

namespace shell {

loads::SelectionEnv SelectionEnvOf(Session& s)
{
    // The pointers set below stay on the view current at this moment; after a change of CurView
    // the environment must be built again to follow it.
    ViewSlot& view = s.views.at(std::size_t(s.CurView));
    loads::SelectionEnv env{.ctx = loads::LoadContext{s.store, s.loads, s.prompter},
                            .DialogMode = s.DialogMode,
                            .TaskMode = s.TaskMode,
                            .CurGroupSet = s.CurGroupSet,
                            .CurGroupSetTitle = s.CurGroupSetTitle,
                            .DialogFileName = s.DialogFileName,
                            .SavedStatusText = s.SavedStatusText,
                            .ViewResultCase = &view.ViewResultCase,
                            .ViewTitle = &view.ViewTitle,
                            .ViewCaseTitle = &view.ViewCaseTitle,
                            .GroupSetFile = {},
                            .SavedView = {},
                            .ViewCommand = {},
                            .ShowTotals = {},
                            .CloseDialog = {},
                            .SetWaitCursor = {},
                            .NotAvailable = {},
                            .ProgramFolder = s.ProgramFolder};
    // Without the service the callback stays empty. With it, the status bar is refreshed even when
    // the call returns false.
    if (s.services.GroupSetFile) {
        env.GroupSetFile = [&s](std::int16_t mode) {
            const bool ok = s.services.GroupSetFile(mode);
            s.UpdateStatusBar();
            return ok;
        };
    }
    env.ViewCommand = [&s](std::int16_t code) { s.ViewCommand(code); };
    if (s.services.SavedView) {
        env.SavedView = s.services.SavedView;
    }
    if (s.services.Forms.contains("frmTEMP")) {
        // The form is looked up at each call, so frmTEMP must stay registered as long as the
        // environment is used.
        env.ShowTotals = [&s] { s.services.Forms.find("frmTEMP")->second(); };
    }
    env.SetWaitCursor = [&s](bool on) { s.window.SetWaitCursor(on); };
    env.NotAvailable = [&s](const std::string& what) { s.NotAvailable(what); };
    return env;
}

void MergeLoads(Session& s, std::int16_t method)
{
    if (method == 2 && s.store.LoadCaseNo == -1) {
        s.prompter.Message("Use Save Loads command first");
        return;
    }
    if (!s.services.SelectCase) {
        s.NotAvailable("Merge Loads");
        return;
    }
    // Written only after both checks, so a refused merge leaves the earlier settings alone. Method
    // 0 gives request 2 and merge mode 1; methods 1 and 2 both give 11 and 2, and only
    // MergeLoadsMethod still tells them apart.
    s.loads.MergeLoadsMethod = method;
    const std::int16_t request = method == 0 ? 2 : 11;
    s.loads.LoadMergeMode = method == 0 ? 1 : 2;
    s.DialogMode = request;
    if (s.services.UnloadForm) {
        s.services.UnloadForm("frmSELCASE");
    }
    s.services.SelectCase(request);
}

void SumVisible(Session& s)
{
    loads::LoadContext ctx{s.store, s.loads, s.prompter};
    try {
        loads::SumVisibleLoads(ctx, 1);
    } catch (const std::exception& e) {
        s.prompter.Message(e.what(), kProduct, common::Icon::Exclamation);
        return;
    }
    s.SetStatus(s.store.EntityLabelTitle);
    if (!s.ShowForm("frmTEMP", "The load totals dialog")) {
        return;
    }
}

void StepCase(Session& s, int direction)
{
    if (s.TaskMode == kTaskOutputResults) {
        s.RunOperation(results::ResultScanOperation(direction), "Results case scroll");
        return;
    }
    if (s.TaskMode != kTaskLoadDefinition) {
        return;  // the scroller steps in the two case tasks alone
    }
    loads::LoadContext ctx{s.store, s.loads, s.prompter};
    try {
        loads::StepLoadCase(ctx, direction);
    } catch (const std::exception& e) {
        s.prompter.Message(e.what(), kProduct, common::Icon::Exclamation);
    }
    // Reached after a failed step too, once its message has been given.
    s.UpdateStatusBar();
}

}  // namespace shell
