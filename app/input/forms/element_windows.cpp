/*
 * Owns the link between the session's form names and the element dialogs. The constructor
 * registers a handler for each form and a code taker for each property list, and the destructor
 * removes them. The four modeless dialogs delete themselves on closing, and the QPointer members
 * then become null, so the next request builds a new one. Labels, chosen codes and unload requests
 * coming through the context or session are passed on to whichever dialogs exist or are visible.
 */
#include "app/input/forms/element_windows.h"

#include "app/edit/edit_context.h"
#include "app/input/element_input.h"
#include "app/input/forms/frm_emod.h"
#include "app/input/forms/frm_release.h"
#include "app/input/forms/window_handles.h"
#include "app/session/session.h"

namespace inputforms {

namespace {

// The destructor erases these names, so the list must match the forms registered in the
// constructor.
const char* const kElementForms[] = {"frmELEMIN", "frmSOLIDIN", "frmEMOD",
                                     "frmEVLIST", "frmRELEASE", "frmOFFSETS"};
const char* const kLists[] = {"frmGEOMLIST", "frmMATLIST", "frmCONSTLIST"};

}  // namespace

ElementWindows::ElementWindows(std::shared_ptr<edit::EditContext> context, QWidget* mainWindow)
    : context_(std::move(context)), c_(*context_), mainWindow_(mainWindow)
{
    shell::Neighbours& n = c_.s.services;
    n.Forms["frmELEMIN"] = [this] { ShowBeamInput(); };
    n.Forms["frmSOLIDIN"] = [this] { ShowSolidInput(); };
    n.Forms["frmEMOD"] = [this] { ShowModify(); };
    n.Forms["frmEVLIST"] = [this] { ShowList(); };
    n.Forms["frmRELEASE"] = [this] { ShowReleases(); };
    n.Forms["frmOFFSETS"] = [this] { ShowOffsets(); };
    for (const char* list : kLists) {
        const std::string form = list;
        // The container is a multimap, where others may register under the same list name. Keeping
        // the iterator lets the destructor erase exactly this entry.
        takers_.push_back(
            n.CodeTakers.emplace(form, [this, form](std::int16_t code) { CodeChosen(form, code); }));
    }
    // Picks, copies and generations show the next element label at once,
    // when they leave it, so that nothing overwrites a label typed later.
    c_.ElemInputLabelChanged = [this] {
        if (beam_ && beam_->isVisible()) {
            beam_->TakeLeftLabel();
        }
        if (solid_ && solid_->isVisible()) {
            solid_->TakeLeftLabel();
        }
    };
    // The element Move commands unload the entry dialogs by name.
    n.UnloadForm = [this, alive = std::weak_ptr<bool>(alive_), prior = n.UnloadForm](std::string_view form) {
        if (alive.lock()) {
            if (form == "frmELEMIN") {
                Drop(beam_);
            } else if (form == "frmSOLIDIN") {
                Drop(solid_);
            } else if (form == "frmEVLIST") {
                Drop(list_);
            } else if (form == "frmOFFSETS") {
                Drop(offsets_);
            }
        }
        if (prior) {
            prior(form);
        }
    };
}

ElementWindows::~ElementWindows()
{
    c_.ElemInputLabelChanged = nullptr;
    shell::Neighbours& n = c_.s.services;
    for (const char* f : kElementForms) {
        n.Forms.erase(f);
    }
    for (auto it : takers_) {
        n.CodeTakers.erase(it);
    }
    // Reset before the dialogs are dropped, so an unload request from here on passes by this
    // object's members.
    alive_.reset();
    Drop(beam_);
    Drop(solid_);
    Drop(list_);
    Drop(offsets_);
}

void ElementWindows::ShowBeamInput()
{
    // An open dialog is only brought forward; its fields are not loaded again.
    if (Raise(beam_)) {
        return;
    }
    beam_ = new FrmELEMIN(c_, mainWindow_);
    beam_->setAttribute(Qt::WA_DeleteOnClose);
    beam_->show();
}

void ElementWindows::ShowSolidInput()
{
    if (Raise(solid_)) {
        return;
    }
    solid_ = new FrmSOLIDIN(c_, mainWindow_);
    solid_->setAttribute(Qt::WA_DeleteOnClose);
    solid_->show();
}

void ElementWindows::ShowList()
{
    if (Raise(list_)) {
        return;
    }
    list_ = new FrmEVLIST(
        c_.s, [this](int label) { EditElement(label); }, mainWindow_);
    list_->setAttribute(Qt::WA_DeleteOnClose);
    list_->show();
}

void ElementWindows::ShowOffsets()
{
    if (Raise(offsets_)) {
        return;
    }
    offsets_ = new FrmOFFSETS(c_, mainWindow_);
    offsets_->setAttribute(Qt::WA_DeleteOnClose);
    offsets_->show();
}

void ElementWindows::ShowModify()
{
    // Lives on the stack, as exec returns only after the dialog has closed; no pointer to it is
    // kept.
    FrmEMOD dialog(c_, mainWindow_);
    dialog.exec();
}

void ElementWindows::ShowReleases()
{
    FrmRELEASE dialog(c_, mainWindow_);
    dialog.exec();
}

void ElementWindows::EditElement(int label)
{
    shell::Session& s = c_.s;
    if (input::IsNodeListElement(c_.st, label)) {
        // A new dialog opens on the label in DialogResult, so that is set only when one is about
        // to be built. EditElement on the dialog follows in both cases, which also covers one that
        // was already open.
        if (!solid_) {
            s.DialogResult = std::int16_t(label);
        }
        ShowSolidInput();
        solid_->EditElement(label);
    } else {
        if (!beam_) {
            s.DialogResult = std::int16_t(label);
        }
        ShowBeamInput();
        beam_->EditElement(label);
    }
}

void ElementWindows::CodeChosen(std::string_view form, std::int16_t code)
{
    const bool geom = form == "frmGEOMLIST", mat = form == "frmMATLIST";
    // The solid dialog takes geometry and material codes only; a code from the constants list goes
    // to the beam dialog alone. With both dialogs visible, a geometry or material code reaches
    // both.
    if (solid_ && solid_->isVisible() && (geom || mat)) {
        solid_->TakeCode(geom ? FrmSOLIDIN::Geom : FrmSOLIDIN::Mat, code);
    }
    if (beam_ && beam_->isVisible()) {
        beam_->TakeCode(geom ? FrmELEMIN::Geom : mat ? FrmELEMIN::Mat : FrmELEMIN::CO, code);
    }
}

// The element list stays open here, unlike in the destructor.
void ElementWindows::CloseAll()
{
    Drop(beam_);
    Drop(solid_);
    Drop(offsets_);
}

}  // namespace inputforms
