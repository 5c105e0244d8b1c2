// The dialogs that the design, analysis and output menus reach through the
// session's forms: the analysis, optimiser, post-processing, output control
// and code check dialogs, and the design parameter windows.
#pragma once

class QWidget;

namespace shell {
class Session;
}
namespace loads {
struct LoadContext;
}
namespace resultsforms {
class DesignWindows;
}

namespace shellforms {

// Registers the dialogs as the session's forms "frmANAL1", "frmWAVEFRONT",
// "frmBAND", "frmPOST", "frmFERRIXF", "frmCLAVENT", "frmINPUT",
// "frmCODECHK" (modal, over mainWindow), "frmDesPara", "frmJTPara" and
// "frmDesMElst" (not modal, kept by design).
void InstallDesignForms(shell::Session& s, loads::LoadContext& ctx, resultsforms::DesignWindows& design,
                        QWidget* mainWindow);

}  // namespace shellforms
