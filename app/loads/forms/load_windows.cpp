/*
 * Registers with the session one callback per form name, each of which shows a load entry, list or
 * share window. The windows are kept in open_ as QPointers under the same names, so an entry goes
 * null once Qt has deleted its closed window, and the next showing builds a new one. Open entry
 * windows are reused and activated again, while a list is built anew for each showing. Requests to
 * unload a form come through Unload first and pass on to the earlier handler only when the name
 * has no entry in open_. The callbacks hold this object's address, so the destructor takes them
 * out of the session before it deletes the windows.
 */
#include "app/loads/forms/load_windows.h"

#include "app/draw/graphics.h"
#include "app/loads/display/load_symbols.h"
#include "app/loads/forms/frm_shload.h"
#include "app/session/session.h"
#include "common/prompter.h"

namespace loadsforms {

using loads::ElemLoadKind;
using loads::LoadListKind;

namespace {

constexpr const char* kShareForm = "frmSHLoad";

// The constructor registers and the destructor erases by this same table, so a kind added here is
// handled at both ends. The node kinds below work the same way.
constexpr ElemLoadKind kEntryKinds[] = {ElemLoadKind::Point, ElemLoadKind::Dist, ElemLoadKind::Uniform,
                                        ElemLoadKind::Thermal};

constexpr loads::NodeLoadKind kNodeKinds[] = {loads::NodeLoadKind::Force, loads::NodeLoadKind::Temp,
                                              loads::NodeLoadKind::Disp};

// What an entry window is called when it is not available.
std::string EntryWhat(std::string_view form)
{
    if (form == "frmNODELOAD") {
        return "Nodal Loads";
    }
    if (form == "frmNoTemp") {
        return "Nodal Temperatures";
    }
    return std::string(form);
}

}  // namespace

LoadWindows::LoadWindows(shell::Session& s, draw::Graphics* graphics, QWidget* mainWindow)
    : s_(s), g_(graphics), mainWindow_(mainWindow)
{
    for (ElemLoadKind kind : kEntryKinds) {
        s.services.Forms[FrmElemLoad::FormName(kind)] = [this, kind] { ShowEntry(kind); };
    }
    for (loads::NodeLoadKind kind : kNodeKinds) {
        s.services.Forms[FrmNodeLoad::FormName(kind)] = [this, kind] { ShowNodeEntry(kind); };
    }
    s.services.Forms[FrmFEPress::kFormName] = [this] { ShowFEPress(); };
    s.services.Forms[FrmPressDist::kFormName] = [this] { ShowPressDist(); };
    for (LoadListKind kind : loads::kLoadListKinds) {
        s.services.Forms[loads::ListFormName(kind)] = [this, kind] { ShowList(kind); };
    }
    s.services.Forms[kShareForm] = [this] { ShowShare(); };
    // The unloading of one form reaches these windows first, then whatever
    // unloaded forms before.
    previousUnload_ = s.services.UnloadForm;
    // An unload that finds the name in open_ stops here, even when its window has already closed.
    // The earlier handler may be empty, hence the test before the call.
    s.services.UnloadForm = [this](std::string_view form) {
        if (!Unload(form) && previousUnload_) {
            previousUnload_(form);
        }
    };
}

LoadWindows::~LoadWindows()
{
    for (ElemLoadKind kind : kEntryKinds) {
        s_.services.Forms.erase(FrmElemLoad::FormName(kind));
    }
    for (loads::NodeLoadKind kind : kNodeKinds) {
        s_.services.Forms.erase(FrmNodeLoad::FormName(kind));
    }
    s_.services.Forms.erase(FrmFEPress::kFormName);
    s_.services.Forms.erase(FrmPressDist::kFormName);
    for (LoadListKind kind : loads::kLoadListKinds) {
        s_.services.Forms.erase(loads::ListFormName(kind));
    }
    s_.services.Forms.erase(kShareForm);
    s_.services.UnloadForm = previousUnload_;
    // Deleted here, while the session they work on still exists.
    for (auto& [form, window] : open_) {
        // A window that was closed and deleted earlier has left a null QPointer here, and deleting
        // null does nothing.
        delete window.data();
    }
}

ElemLoadServices LoadWindows::EntryServices()
{
    ElemLoadServices services;
    // The window calls this after EntryServices has returned, so it captures the object and not
    // locals. Without graphics the drawing is skipped and the entry goes on.
    services.Draw = [this](ElemLoadKind kind, int entry) {
        if (g_ == nullptr) {
            return;
        }
        loads::LoadSymbols symbols(*g_);
        if (kind == ElemLoadKind::Point) {
            symbols.DrawPointLoad(entry, 1);
        } else if (kind == ElemLoadKind::Thermal) {
            symbols.DrawElemTemp(entry, 1);
        } else {
            // Dist and Uniform both arrive here.
            symbols.DrawDistLoad(entry, 1);
        }
    };
    // PositionQuery is looked up at the time of the call, so one assigned after the window was
    // built still takes effect. The 0.0f without a query is an answer, unlike nullopt, which means
    // the user cancelled.
    services.PositionQuery = [this](int node1, int node2) -> std::optional<float> {
        if (!PositionQuery) {
            return 0.0f;
        }
        return PositionQuery(node1, node2);
    };
    services.Unload = [this](const char* form) { Unload(form); };
    return services;
}

void LoadWindows::Track(const std::string& form, QWidget* window)
{
    // Replaces an earlier pointer under this name without closing its window. The name must be the
    // one the form is registered under, or Unload and the typed lookups will not find it.
    open_[form] = window;
}

QWidget* LoadWindows::Open(std::string_view form) const
{
    const auto it = open_.find(form);
    // Null stands both for a form never opened and for one whose window is gone; callers treat the
    // two alike and build a window.
    return it == open_.end() ? nullptr : it->second.data();
}

FrmElemLoad* LoadWindows::Entry(ElemLoadKind kind) const
{
    return qobject_cast<FrmElemLoad*>(Open(FrmElemLoad::FormName(kind)));
}

LoadListWindow* LoadWindows::List(LoadListKind kind) const
{
    return qobject_cast<LoadListWindow*>(Open(loads::ListFormName(kind)));
}

void LoadWindows::ShowEntry(ElemLoadKind kind)
{
    FrmElemLoad* w = Entry(kind);
    if (w == nullptr) {
        // Only a missing window is built; both paths end in Bring, so a new window is activated
        // with the current request just as an open one is.
        w = new FrmElemLoad(s_, kind, EntryServices(), mainWindow_);
        w->setAttribute(Qt::WA_DeleteOnClose);
        Track(FrmElemLoad::FormName(kind), w);
    }
    Bring(w);
}

FrmNodeLoad* LoadWindows::NodeEntry(loads::NodeLoadKind kind) const
{
    return qobject_cast<FrmNodeLoad*>(Open(FrmNodeLoad::FormName(kind)));
}

void LoadWindows::ShowNodeEntry(loads::NodeLoadKind kind)
{
    FrmNodeLoad* w = NodeEntry(kind);
    if (w == nullptr) {
        auto draw = [this](loads::NodeLoadKind k, int entry) {
            if (g_ == nullptr) {
                return;
            }
            loads::LoadSymbols symbols(*g_);
            if (k == loads::NodeLoadKind::Force) {
                symbols.DrawNodeForce(entry, 1);
            } else if (k == loads::NodeLoadKind::Temp) {
                symbols.DrawNodeTemp(entry, 1);
            } else {
                symbols.DrawNodeDisp(entry, 1);
            }
        };
        w = new FrmNodeLoad(s_, kind, draw, mainWindow_);
        w->setAttribute(Qt::WA_DeleteOnClose);
        Track(FrmNodeLoad::FormName(kind), w);
    }
    Bring(w);
}

void LoadWindows::Bring(LoadEntryWindow* w)
{
    // The Qt calls put the window in front; Activate comes last and makes it take up the request,
    // which activateWindow alone would not do.
    w->show();
    w->raise();
    w->activateWindow();
    w->Activate();
}

FrmFEPress* LoadWindows::FEPress() const
{
    return qobject_cast<FrmFEPress*>(Open(FrmFEPress::kFormName));
}

void LoadWindows::ShowFEPress()
{
    FrmFEPress* w = FEPress();
    if (w == nullptr) {
        auto draw = [this](int entry) {
            if (g_ != nullptr) {
                loads::LoadSymbols(*g_).DrawFacePressure(entry, 0, 1);
            }
        };
        w = new FrmFEPress(s_, draw, mainWindow_);
        w->setAttribute(Qt::WA_DeleteOnClose);
        Track(FrmFEPress::kFormName, w);
    }
    Bring(w);
}

FrmPressDist* LoadWindows::PressDist() const
{
    return qobject_cast<FrmPressDist*>(Open(FrmPressDist::kFormName));
}

void LoadWindows::ShowPressDist()
{
    FrmPressDist* w = PressDist();
    if (w == nullptr) {
        w = new FrmPressDist(s_, mainWindow_);
        w->setAttribute(Qt::WA_DeleteOnClose);
        Track(FrmPressDist::kFormName, w);
    }
    Bring(w);
}

void LoadWindows::ShowList(LoadListKind kind)
{
    // A list is not reused: the open one is closed here before Track puts the new one under its
    // name, since Track itself closes nothing.
    Unload(loads::ListFormName(kind));
    auto* w = new LoadListWindow(
        s_, kind, [this](const char* form) { s_.ShowForm(form, EntryWhat(form)); }, mainWindow_);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The count is known only once the list is constructed, so an empty one is built, reported and
    // dropped before Track; open_ never holds it.
    if (w->Count() == 0) {
        s_.prompter.Message("No Loads Exist", shell::kProduct);
        w->close();
        w->deleteLater();  // never shown, so its close may not delete it
        return;
    }
    // Tracked before exec, which returns only when the dialog has closed; meanwhile Unload and
    // CloseAll can still reach it.
    Track(loads::ListFormName(kind), w);
    if (w->SingleItem()) {
        // With WA_DeleteOnClose the dialog may be gone when exec returns, so w must not be used
        // after this.
        w->exec();
    } else {
        w->show();
    }
}

void LoadWindows::ShowShare()
{
    auto* open = qobject_cast<FrmSHLoad*>(Open(kShareForm));
    // Mode 2 shares element loads; every other value counts as nodes.
    const auto kind = s_.DialogMode == 2 ? loads::ShareKind::Elements : loads::ShareKind::Nodes;
    if (open != nullptr && open->Kind() != kind) {
        open->close();
        // Qt deletes the closed window later, so its QPointer can still be set at this point.
        // Clearing the local pointer makes the next step build a window of the right kind.
        open = nullptr;
    }
    if (open == nullptr) {
        auto draw = [this](loads::ShareKind k, int entry) {
            if (g_ == nullptr) {
                return;
            }
            loads::LoadSymbols symbols(*g_);
            if (k == loads::ShareKind::Nodes) {
                symbols.DrawNodeForce(entry, 1);
            } else {
                symbols.DrawDistLoad(entry, 1);
            }
        };
        open = new FrmSHLoad(s_, draw, mainWindow_);
        open->setAttribute(Qt::WA_DeleteOnClose);
        Track(kShareForm, open);
    }
    open->show();
    open->raise();
    open->activateWindow();
}

bool LoadWindows::Unload(std::string_view form)
{
    const auto it = open_.find(form);
    if (it == open_.end()) {
        return false;
    }
    if (QWidget* w = it->second.data()) {
        w->close();
    }
    // True means the name has an entry, not that a window was closed just now. Entries are never
    // erased, so a form opened once stays this object's for good, while one not yet opened gives
    // false.
    return true;
}

void LoadWindows::CloseAll()
{
    // Closing erases nothing from open_, so the loop's iterators stay valid.
    for (auto& [form, window] : open_) {
        if (QWidget* w = window.data()) {
            w->close();
        }
    }
}

}  // namespace loadsforms
