// The table of the main window's dialogs: which form name opens which dialog
// of which subsystem, and the closing of them all. The window itself (menus,
// bars, view windows) is in frm_mdi.cpp.
#include <memory>
#include <optional>
#include <string>

#include "app/edit/edit_context.h"
#include "app/edit/forms/frm_checkmod.h"
#include "app/input/forms/element_windows.h"
#include "app/input/forms/generation_windows.h"
#include "app/input/forms/input_windows.h"
#include "app/input/forms/model_tool_windows.h"
#include "app/input/forms/support_windows.h"
#include "app/input/forms/transform_windows.h"
#include "app/loads/forms/frm_lcomb.h"
#include "app/loads/forms/frm_nl_loadeff.h"
#include "app/loads/forms/frm_proploads.h"
#include "app/loads/forms/frm_resset.h"
#include "app/loads/forms/frm_tempprof.h"
#include "app/loads/forms/frm_totals.h"
#include "app/loads/forms/load_windows.h"
#include "app/props/forms/frm_bend.h"
#include "app/props/forms/frm_insert_bend.h"
#include "app/props/forms/frm_proplist.h"
#include "app/props/forms/frm_tee.h"
#include "app/props/forms/prop_dialogs.h"
#include "app/results/forms/design_dialogs.h"
#include "app/results/forms/inspection_windows.h"
#include "app/results/forms/report_windows.h"
#include "app/results/forms/result_plot_dialogs.h"
#include "app/results/unity_ratios.h"
#include "app/session/operations.h"
#include "app/shell/file_commands.h"
#include "app/shell/forms/design_forms.h"
#include "app/shell/forms/frm_interp.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/group_commands.h"
#include "app/views/forms/frm_selrange.h"
#include "app/views/forms/group_forms.h"
#include "app/views/forms/plot_settings_forms.h"
#include "app/views/forms/saved_view_forms.h"
#include "app/views/select_by.h"

namespace shellforms {

// Fills the session's table of forms with functions keyed by name, so that the core can open a
// dialog without knowing its widget class, and makes the longer-lived window objects that the main
// window owns. Short dialogs are built and run inside their table entry, while the owned objects
// stay until the main window goes and are closed together by UnloadForms. Dialogs and core
// exchange values through shared session fields such as DialogMode, DialogInts and PickedNode. The
// pick services and the saved views must exist before this runs, because both are dereferenced
// here.
void FrmMDI::InstallForms(const std::weak_ptr<edit::EditContext>& editing)
{
    // An entry only stores the function; nothing opens until the form is asked for by this name,
    // so the key must match the caller's spelling exactly.
    session_.services.Forms["frmBEND"] = [this] { propsforms::ShowBend(session_, this); };
    session_.services.Forms["frmTee"] = [this] { propsforms::ShowTee(session_, this); };
    session_.services.Forms["frmInsertBend"] = [this] { propsforms::ShowInsertBend(session_, this); };
    propLists_ = std::make_unique<propsforms::PropListWindows>(session_, this);
    loadWindows_ = std::make_unique<loadsforms::LoadWindows>(session_, &graphics_, this);
    // The settings windows and the result plot call each other: a change of settings redraws the
    // contours through this callback, and the two painters hooks below bring the open dialogs up
    // to date from the plot. Those hooks look up plotSettings_ when called, so it has to stay set
    // as long as plots can be drawn.
    plotSettings_ = std::make_unique<viewforms::PlotSettingsWindows>(
        session_, graphics_, [this](std::int16_t rescale) { resultPlot_.RefreshContourPlot(rescale); }, this);
    resultPlot_.painters.UpdateContourDialog = [this] { plotSettings_->UpdateContourScale(); };
    resultPlot_.painters.UpdateLineDialog = [this] { plotSettings_->UpdateLineScales(); };
    session_.services.Forms["frmTEMP"] = [this] {
        // Built afresh at every opening and destroyed on return; exec() holds the caller until the
        // user closes the dialog, so the core can go on with the outcome straight after.
        loadsforms::FrmTEMP dialog(store_, session_.loads, this);
        dialog.exec();
    };
    session_.services.Forms["frmGRAV"] = [this] {
        loadsforms::FrmGRAV dialog(store_, this);
        dialog.exec();
    };
    // The combination and results SET dialogs; the Comb menu has set DialogMode.
    session_.services.Forms["frmLCOMB"] = [this] {
        loadsforms::FrmLCOMB dialog({loadContext_, session_.DialogMode, session_.services.SelectCase}, this);
        dialog.exec();
    };
    session_.services.Forms["frmRESSET"] = [this] {
        loadsforms::FrmRESSET dialog({loadContext_, session_.DialogMode, session_.services.SelectCase}, this);
        dialog.exec();
    };
    // The range dialog of the label and group selections.
    session_.services.Forms["frmSELRANGE"] = [this] {
        shell::Session& s = session_;
        // Put together at each opening, so the counts are those of the model as it stands now, not
        // as it was when the forms were installed.
        const viewforms::RangeRequest request{s.store.input.SelectMode, s.SelectEntity,
                                              s.store.NodeCount,        s.store.ElementCount,
                                              views::RangeOnCouples(s), s.store.CoupleCount};
        // The forwarding prompter is passed rather than the Qt one, so a prompter set by a test
        // also receives what this dialog asks.
        const viewforms::RangeAnswer a = viewforms::AskRange(request, prompter_, this);
        if (a.Ok) {
            shell::TakeRange(s, a.First, a.Last, a.Increment, a.Group);
        } else {
            // A cancel is reported to the core as well; neither outcome ends in the dialog alone.
            shell::CancelRange(s);
        }
    };
    // The command window: one at a time, brought forward when open.
    session_.services.Forms["frmINTERP"] = [this] {
        if (interp_ == nullptr) {
            interp_ = new FrmInterp(session_, this);
            // Interpreted commands can change the session without passing through a menu handler,
            // so the widgets are copied from the control model again here.
            interp_->AfterInterpretation = [this] { SyncControls(); };
            // Clears the pointer when the window is destroyed. Without it the test above would
            // find a stale address, and the next opening would call show() on a deleted object.
            connect(interp_, &QObject::destroyed, this, [this] { interp_ = nullptr; });
        }
        interp_->show();
        interp_->raise();
        interp_->activateWindow();
    };
    // Loads by geometric property code, the line temperature profile and the
    // non-linear loading effects of the load case in memory.
    session_.services.Forms["frmPROPLOADS"] = [this] {
        loadsforms::FrmPROPLOADS dialog(loadContext_, session_.DialogResult, this);
        dialog.exec();
    };
    session_.services.Forms["frmPRPLDSList"] = [this] {
        loadsforms::FrmPRPLDSList dialog(loadContext_, this);
        dialog.exec();
    };
    session_.services.Forms["frmTempProf"] = [this] {
        // The picked node is handed over as a function, not a number, so the dialog reads the
        // session's value at the moment it asks. The element pick of frmNL_LoadEFF works the same
        // way.
        loadsforms::FrmTempProf dialog(
            loadContext_, session_.viewShared.ActEGroup[0], [this] { return session_.PickedNode; }, this);
        dialog.exec();
    };
    session_.services.Forms["frmNL_LoadEFF"] = [this] {
        loadsforms::FrmNL_LoadEFF dialog(
            loadContext_, session_.DialogResult, [this] { return session_.PickedElem; }, this);
        dialog.exec();
    };
    inspection_ = std::make_unique<resultsforms::InspectionWindows>(session_, results_, this);
    reports_ = std::make_unique<resultsforms::ReportWindows>(session_, this, graphics_.PrinterOrientation);
    // Goes through reports_ at call time, so the report windows must be made before any query text
    // is shown.
    session_.services.ShowQueryText = [this](const std::string& text) { reports_->SetQueryText(text); };
    // The node input dialog shows the next label a node copy leaves it.
    inputs_ = std::make_unique<inputforms::InputWindows>(
        session_, &graphics_,
        [editing] {
            std::string text;
            if (auto c = editing.lock()) {
                // The swap hands over the label and leaves the context's copy empty, so a label is
                // delivered once: after "N12" is taken, the next call returns an empty text.
                text.swap(c->NodeInputLabelText);
            }
            return text;
        },
        this);
    transforms_ = std::make_unique<inputforms::TransformWindows>(session_, editing, this);
    // These windows are made only while the editing context is alive; otherwise their pointers
    // stay null. The support windows get a plain reference, which does not itself keep the context
    // alive.
    if (auto c = editing.lock()) {
        supports_ = std::make_unique<inputforms::SupportWindows>(*c, this);
    }
    if (auto c = editing.lock()) {
        elements_ = std::make_unique<inputforms::ElementWindows>(c, this);
    }
    if (auto c = editing.lock()) {
        generations_ = std::make_unique<inputforms::GenerationWindows>(c, this);
    }
    // A point load typed at distance 0 takes its position along the
    // element from the remote reference dialog; a cancel enters nothing.
    loadWindows_->PositionQuery = [this, editing](int node1, int node2) -> std::optional<float> {
        // Held as a shared pointer through the whole dialog, so the context is still there when
        // GenDistance is read at the end.
        const std::shared_ptr<edit::EditContext> c = editing.lock();
        if (!c) {
            return 0.0f;
        }
        c->pick.GenNode1 = std::int16_t(node1);
        c->pick.GenNode2 = std::int16_t(node2);
        session_.DialogReal = float(session_.PickedNode);
        session_.ItemNo = 0;
        // Preset to a non-zero value before the dialog opens, because 0 is read afterwards as a
        // cancel. With -1 left in place the distance is taken; with 0, or when ShowForm fails, the
        // result is nullopt, which differs from a valid distance of 0.0.
        session_.DialogInts[0] = -1;
        if (!session_.ShowForm("frmNODON", "Remote Reference") || session_.DialogInts[0] == 0) {
            return std::nullopt;
        }
        return c->GenDistance;
    };
    modelTools_ = std::make_unique<inputforms::ModelToolWindows>(session_, editing, this);
    groupForms_ = std::make_unique<viewforms::GroupForms>(session_, *pickServices_, this);
    savedViewForms_ = std::make_unique<viewforms::SavedViewForms>(session_, *savedViews_, this);
    editforms::InstallCheckForm(session_, graphics_, this);
    // Must come before the next call, which dereferences the pointer to register the design forms.
    designWindows_ = std::make_unique<resultsforms::DesignWindows>(session_, this);
    InstallDesignForms(session_, loadContext_, *designWindows_, this);
    // The unity ratio plot dialog and the time plot settings.
    session_.services.Forms["frmURPLOT"] = [this] {
        resultsforms::URPlotHooks hooks;
        hooks.OpenResults = [this] { shell::FileOpen(session_); };
        hooks.LoadUnityRatios = [this](std::int16_t mode) { resultPlot_.Ratios().LoadUnityRatios(mode); };
        hooks.PromptGroupPick = [this] { shell::PromptGroupPick(session_); };
        // The address of the drawing's own field, so the dialog works on the live value and not on
        // a copy.
        hooks.URContours = &graphics_.results.URContours;
        resultsforms::ShowURPlot(session_, hooks, this);
    };
    session_.services.Forms["frmTimePlot"] = [this] { resultsforms::ShowTimePlot(session_, this); };
}

// Closes the windows but keeps the objects that manage them, so the entries in the form table
// still work afterwards. Dialogs run with exec() inside their entry need no closing here, since
// they end with that call.
void FrmMDI::UnloadForms()
{
    propsforms::CloseGenCurve();
    propsforms::CloseBend();
    propsforms::CloseTee();
    // Each owned object is tested first, as it is null until InstallForms has made it; the
    // support, element and generation windows also stay null if the editing context was already
    // gone then.
    if (inspection_) {
        inspection_->CloseAll();
    }
    if (reports_) {
        reports_->CloseAll();
    }
    if (inputs_) {
        inputs_->CloseAll();
    }
    if (generations_) {
        generations_->CloseAll();
    }
    if (modelTools_) {
        modelTools_->CloseAll();
    }
    if (elements_) {
        elements_->CloseAll();
    }
    if (transforms_) {
        transforms_->CloseAll();
    }
    if (supports_) {
        supports_->CloseAll();
    }
    if (propLists_) {
        propLists_->CloseAll();
    }
    if (loadWindows_) {
        loadWindows_->CloseAll();
    }
    if (plotSettings_) {
        plotSettings_->CloseAll();
    }
    if (groupForms_) {
        groupForms_->CloseAll();
    }
    if (savedViewForms_) {
        savedViewForms_->CloseAll();
    }
    editforms::CloseCheckForm();
}
}  // namespace shellforms
