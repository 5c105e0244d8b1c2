// The owner of the load entry and load list windows of the main window. It
// registers each as a session form ("frmPOINTLD", "frmDISTLDS", "frmUDL",
// "frmPRESS", "frmNODELOAD", "frmNoTemp", "frmNODEPRESC", "frmFEPress", "frmPressDist", "frmNLList",
// "frmNTList", "frmPTLIST", "frmEDLIST", "frmPRList", "frmFEPreLst",
// "frmFXList"), so that the menus,
// the picks and the lists reach the one instance of each; a second showing
// of an open entry window activates it with the DialogResult of the request.
// It unloads a form on request (the session's UnloadForm) and closes every
// one when the forms are unloaded.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/loads/forms/frm_elem_loads.h"
#include "app/loads/forms/frm_fe_press.h"
#include "app/loads/forms/frm_node_loads.h"
#include "app/loads/forms/frm_press_dist.h"
#include "app/loads/forms/load_list_window.h"
#include "app/loads/load_lists.h"

namespace shell {
class Session;
}
namespace draw {
class Graphics;
}

namespace loadsforms {

class LoadWindows {
public:
    // graphics may be null (nothing is drawn).
    LoadWindows(shell::Session& s, draw::Graphics* graphics, QWidget* mainWindow);
    ~LoadWindows();
    LoadWindows(const LoadWindows&) = delete;
    LoadWindows& operator=(const LoadWindows&) = delete;

    // The entry window of the kind, opened or brought up, then activated.
    void ShowEntry(loads::ElemLoadKind kind);
    // The nodal entry window of the kind, the same way.
    void ShowNodeEntry(loads::NodeLoadKind kind);
    // "Face & Edge Loads (Solids)", the same way.
    void ShowFEPress();
    // "Distributed - Face & Edge Loads (Solids)", the same way.
    void ShowPressDist();
    // A list: "No Loads Exist" for an empty one (which does not stay open);
    // modal when its item label is set (single-item mode).
    void ShowList(loads::LoadListKind kind);
    // "Load Share" over the kind of DialogMode; an open one of the other kind
    // is closed first, so that its collection ends.
    void ShowShare();

    FrmElemLoad* Entry(loads::ElemLoadKind kind) const;
    FrmNodeLoad* NodeEntry(loads::NodeLoadKind kind) const;
    FrmFEPress* FEPress() const;
    FrmPressDist* PressDist() const;
    LoadListWindow* List(loads::LoadListKind kind) const;

    // Keeps `window` as the open instance of form `form`, for the unloading
    // and the closing of all (the entry windows of other kinds join here).
    void Track(const std::string& form, QWidget* window);
    QWidget* Open(std::string_view form) const;
    // Closes form `form` when it is open; false when it is not one of these.
    bool Unload(std::string_view form);
    // Closes every window (the unloading of the forms).
    void CloseAll();

    // The position of a point load typed as 0, asked along the element from
    // node1 to node2; nullopt when the user cancelled. Without it the
    // distance 0 is entered as it stands.
    std::function<std::optional<float>(int node1, int node2)> PositionQuery;

private:
    ElemLoadServices EntryServices();
    // An entry window brought up and activated with the DialogResult of the request.
    static void Bring(LoadEntryWindow* w);

    shell::Session& s_;
    draw::Graphics* g_;
    QWidget* mainWindow_;
    std::map<std::string, QPointer<QWidget>, std::less<>> open_;
    std::function<void(std::string_view form)> previousUnload_;
};

}  // namespace loadsforms
