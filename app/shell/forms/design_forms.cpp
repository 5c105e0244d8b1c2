/*
 * Fills the session's table of named forms with functions that open the design, analysis and
 * output dialogs. Eight names go through one template that builds a new dialog at each call and
 * waits for it to close; the other three ask the design windows to show themselves.
 */
#include "app/shell/forms/design_forms.h"

#include <functional>

#include "app/results/forms/design_dialogs.h"
#include "app/run/forms/frm_anal1.h"
#include "app/run/forms/frm_post.h"
#include "app/run/forms/optimiser_dialogs.h"
#include "app/run/forms/output_dialogs.h"
#include "app/session/session.h"

namespace shellforms {

namespace {

template <class Dialog>
std::function<void()> Modal(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow)
{
    // The session and the load context are captured by reference, so both must outlive the entry
    // in the forms table.
    return [&s, &ctx, mainWindow] {
        Dialog dialog(s, ctx, mainWindow);
        // The dialog lives on the stack: it is gone once exec returns, and the next call starts
        // afresh.
        dialog.exec();
    };
}

}  // namespace

void InstallDesignForms(shell::Session& s, loads::LoadContext& ctx, resultsforms::DesignWindows& design,
                        QWidget* mainWindow)
{
    auto& forms = s.services.Forms;
    forms["frmANAL1"] = Modal<runforms::FrmANAL1>(s, ctx, mainWindow);
    forms["frmWAVEFRONT"] = Modal<runforms::FrmWAVEFRONT>(s, ctx, mainWindow);
    forms["frmBAND"] = Modal<runforms::FrmBAND>(s, ctx, mainWindow);
    forms["frmPOST"] = Modal<runforms::FrmPOST>(s, ctx, mainWindow);
    forms["frmFERRIXF"] = Modal<runforms::FrmFERRIXF>(s, ctx, mainWindow);
    forms["frmCLAVENT"] = Modal<runforms::FrmCLAVENT>(s, ctx, mainWindow);
    forms["frmINPUT"] = Modal<runforms::FrmINPUT>(s, ctx, mainWindow);
    forms["frmCODECHK"] = Modal<runforms::FrmCODECHK>(s, ctx, mainWindow);
    forms["frmDesPara"] = [&design] { design.ShowParams(resultsforms::DesignKind::Member); };
    forms["frmJTPara"] = [&design] { design.ShowParams(resultsforms::DesignKind::Joint); };
    forms["frmDesMElst"] = [&design] { design.ShowList(); };
}

}  // namespace shellforms
