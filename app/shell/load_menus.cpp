#include "app/shell/load_menus.h"

#include <cstring>
#include <optional>

#include "app/loads/combinations.h"
#include "app/model/language/numeric_fields.h"
#include "app/session/controls.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "app/shell/load_commands.h"
#include "common/text.h"

namespace shell {

namespace {

// An entry dialog of the load input: DialogResult 0 asks it for a new entry.
// The dialog marks the model modified when it stores a load, and only then.
void LoadForm(Session& s, const char* form, const char* what)
{
    s.ShowForm(form, what);
}

void Input(Session& s, const char* form, const char* what)
{
    s.DialogResult = 0;
    LoadForm(s, form, what);
}

void Share(Session& s, std::int16_t kind)
{
    s.DialogMode = kind;
    LoadForm(s, "frmSHLoad", "Load Share");
}

// The selection request of a combination to edit or delete.
constexpr std::int16_t kEditCombinationRequest = 5;
constexpr const char* kNodeIncrement = "Enter Node Increment";
constexpr const char* kElemIncrement = "Enter Elem Label Increment";

void NonLinear(Session& s, std::int16_t kind)
{
    s.DialogResult = kind;
    s.ShowForm("frmNL_LoadEFF", "Non-Linear Loading Effects");
}

// "Comb": the combination or results SET dialog; an edit request first
// chooses the entry, and the dialog opens only when the selection was not
// cancelled (the request then still stands). A combination is picked as the
// dialog's own Open picks it: one whose file cannot be read leaves the
// combination held before, with its members.
void Combination(Session& s, std::int16_t request, const char* form, const char* what)
{
    s.DialogMode = request;
    if (request >= 0) {
        if (!s.services.SelectCase) {
            s.NotAvailable("The case selection dialog");
            return;
        }
        const bool picked =
            request == kEditCombinationRequest
                ? loads::PickWithoutHeldMembers(s.loads, s.DialogMode, request,
                                                [&s, request] { s.services.SelectCase(request); })
                : s.services.SelectCase(request) && s.DialogMode == request;
        if (!picked) {
            return;
        }
    }
    s.ShowForm(form, what);
}

std::string Item(const char* menu, int k)
{
    return Indexed(std::string(menu) + "I", k);
}

std::vector<MenuItem> BuildLoadItems()
{
    const char* nl = "mnuNLOADS";
    const char* nd = "mnuNODDISP";
    const char* pt = "mnuEPTLD";
    const char* dl = "mnuELDIST";
    const char* fe = "mnuFEPressM";
    const char* tp = "mnuPRT";
    const char* pl = "mnuPLDS";
    const char* ne = "mnuNLEff";
    const char* nt = "Nodal Temp (FE)";
    const char* cb = "mnuCOMB";
    return {
        {nl, Item(nl, 0), "&Input/Edit", "", [](Session& s) { Input(s, "frmNODELOAD", "Nodal Loads"); }},
        {nl, Item(nl, 1), "&Delete", "", [](Session& s) { ArmLoadCommand(s, 1, 51); }},
        {nl, Item(nl, 2), "Copy by Node", "",
         [](Session& s) {
             ArmLoadCommand(s, 1, 80, kNodeIncrement, "Copy Nodal Load By Node Label Increment");
         }},
        {nl, Item(nl, 3), "Share", "", [](Session& s) { Share(s, 1); }},
        {nl, Item(nl, 4), "Display &List", "",
         [](Session& s) { LoadForm(s, "frmNLList", "Nodal Load List"); }},

        {nd, Item(nd, 0), "&Input/Edit", "",
         [](Session& s) { Input(s, "frmNODEPRESC", "Prescribed Displacements"); }},
        {nd, Item(nd, 1), "&Delete", "", [](Session& s) { ArmLoadCommand(s, 1, 54); }},
        {nd, Item(nd, 2), "Copy by Node", "",
         [](Session& s) {
             ArmLoadCommand(s, 1, 81, kNodeIncrement, "Copy Nodal Displ By Node Label Increment");
         }},
        {nd, Item(nd, 3), "Display &List", "",
         [](Session& s) { LoadForm(s, "frmFXList", "Prescribed Displacement List"); }},

        {pt, Item(pt, 0), "&Input/Edit", "",
         [](Session& s) { Input(s, "frmPOINTLD", "Element Point Loads"); }},
        {pt, Item(pt, 1), "&Delete", "", [](Session& s) { ArmLoadCommand(s, 2, 61); }},
        {pt, Item(pt, 2), "Copy by Elem", "",
         [](Session& s) {
             ArmLoadCommand(s, 2, 83, kElemIncrement, "Copy Ele Point Load By Elem Label Increment");
         }},
        {pt, Item(pt, 3), "Display &List", "",
         [](Session& s) { LoadForm(s, "frmPTLIST", "Point Load List"); }},

        {dl, Item(dl, 0), "&Input/Edit-UDLs", "", [](Session& s) { Input(s, "frmUDL", "Uniform Loads"); }},
        {dl, Item(dl, 1), "Input/Edit-NonUniform", "",
         [](Session& s) { Input(s, "frmDISTLDS", "Non-Uniform Loads"); }},
        {dl, Item(dl, 2), "&Delete", "", [](Session& s) { ArmLoadCommand(s, 2, 64); }},
        {dl, Item(dl, 3), "Copy by Elem", "",
         [](Session& s) {
             ArmLoadCommand(s, 2, 82, kElemIncrement, "Copy Ele Dist Load By Elem Label Increment");
         }},
        {dl, Item(dl, 4), "Share", "", [](Session& s) { Share(s, 2); }},
        {dl, Item(dl, 5), "Display &List", "",
         [](Session& s) { LoadForm(s, "frmEDLIST", "Distributed Load List"); }},

        {fe, Item(fe, 0), "&Input/Edit-FE-Pressures", "",
         [](Session& s) { Input(s, "frmFEPress", "FE Pressures"); }},
        {fe, Item(fe, 1), "Pressure Distribution", "",
         [](Session& s) { LoadForm(s, "frmPressDist", "Pressure Distribution"); }},
        {fe, Item(fe, 2), "&Delete", "", [](Session& s) { ArmLoadCommand(s, 2, 164); }},
        {fe, Item(fe, 3), "Copy by Elem", "",
         [](Session& s) {
             ArmLoadCommand(s, 2, 182, kElemIncrement, "Copy Ele E/F Press By Elem Label Increment");
         }},
        {fe, Item(fe, 4), "Display &List", "",
         [](Session& s) { LoadForm(s, "frmFEPreLst", "FE Pressure List"); }},

        {tp, Item(tp, 0), "&Input/Edit", "",
         [](Session& s) { Input(s, "frmPRESS", "Pressure and Temperature"); }},
        {tp, Item(tp, 1), "&Delete", "", [](Session& s) { ArmLoadCommand(s, 2, 67); }},
        {tp, Item(tp, 2), "Copy by Elem", "",
         [](Session& s) {
             ArmLoadCommand(s, 2, 84, kElemIncrement, "Copy Ele Pres/Temp By Elem Label Increment");
         }},
        {tp, Item(tp, 3), "Display &List", "",
         [](Session& s) { LoadForm(s, "frmPRList", "Pressure and Temperature List"); }},
        {tp, Item(tp, 4), "Input/Edit", nt, [](Session& s) { Input(s, "frmNoTemp", "Nodal Temperatures"); }},
        {tp, Item(tp, 5), "&Delete", nt, [](Session& s) { ArmLoadCommand(s, 1, 541); }},
        {tp, Item(tp, 6), "Copy by Node", nt,
         [](Session& s) {
             ArmLoadCommand(s, 1, 811, kNodeIncrement, "Copy Nodal Temp By Node Label Increment");
         }},
        {tp, Item(tp, 7), "Display &List", nt,
         [](Session& s) { LoadForm(s, "frmNTList", "Nodal Temperature List"); }},
        {tp, Item(tp, 8), "Line Temp Profile (ETPR Cmd)", "",
         [](Session& s) { s.ShowForm("frmTempProf", "Temperature Profile"); }},
        {tp, Item(tp, 9), "Ambient Temp", "", [](Session& s) { AskAmbientTemp(s); }},

        {pl, Item(pl, 0), "Input/Edit", "",
         [](Session& s) {
             s.DialogResult = 1;
             s.ShowForm("frmPROPLOADS", "Loading by Geometric Property Code");
         }},
        {pl, Item(pl, 1), "Display List", "",
         [](Session& s) { s.ShowForm("frmPRPLDSList", "Loading by Geometric Property Code List"); }},

        {ne, Item(ne, 0), "ESTR Command", "", [](Session& s) { NonLinear(s, 1); }},
        {ne, Item(ne, 1), "SEFO Command", "", [](Session& s) { NonLinear(s, 2); }},
        {ne, Item(ne, 2), "CDISP Command", "", [](Session& s) { NonLinear(s, 3); }},
        {ne, Item(ne, 3), "CFACT Command", "", [](Session& s) { NonLinear(s, 4); }},

        {"mnuGRAV", "mnuGRAV", "&Grv", "", [](Session& s) { s.ShowForm("frmGRAV", "The gravity dialog"); }},
        {"mnuLSumM", kLoadSum, "All Visible (Excl FE)", "", SumVisible},
        {kMergeLoads, Indexed(kMergeLoadsItem, 0), "By Selection", "", [](Session& s) { MergeLoads(s, 0); }},
        {kMergeLoads, Indexed(kMergeLoadsItem, 1), "By Combination", "",
         [](Session& s) { MergeLoads(s, 1); }},
        {kMergeLoads, Indexed(kMergeLoadsItem, 2), "By Combination - Save and Comment", "",
         [](Session& s) { MergeLoads(s, 2); }},
        {cb, Indexed(kCombItem, 0), "&Create Case Comb", "",
         [](Session& s) { Combination(s, -1, "frmLCOMB", "The combination dialog"); }},
        {cb, Indexed(kCombItem, 1), "&Edit/Delete Case Comb", "",
         [](Session& s) { Combination(s, kEditCombinationRequest, "frmLCOMB", "The combination dialog"); }},
        {cb, Indexed(kCombItem, 2), "Create &Results SET", "",
         [](Session& s) { Combination(s, -1, "frmRESSET", "The results SET dialog"); }},
        {cb, Indexed(kCombItem, 3), "Edit/&Delete Results SET", "",
         [](Session& s) { Combination(s, 9, "frmRESSET", "The results SET dialog"); }},
    };
}

}  // namespace

const std::vector<MenuItem>& LoadMenuItems()
{
    static const std::vector<MenuItem> items = BuildLoadItems();
    return items;
}

bool RunLoadMenuItem(Session& s, const std::string& name)
{
    return RunMenuItem(LoadMenuItems(), s, name);
}

namespace {

// A temperature other than the one held is a change of the loads.
void SetAmbientTemp(model::ModelStore& st, float value)
{
    if (std::memcmp(&st.AmbientTemp, &value, sizeof value) != 0) {
        st.AmbientTemp = value;
        st.ModelModified = 1;
    }
}

}  // namespace

void AskAmbientTemp(Session& s)
{
    std::string offered = common::LTrim(common::ExactStrSingle(s.store.AmbientTemp));
    // A refused answer is offered again as typed, for the user to mend.
    for (;;) {
        const std::optional<std::string> answer =
            s.prompter.InputText("Enter Ambient Temperature", "Ambient Temp", offered);
        if (!answer) {
            return;  // Cancel keeps the temperature
        }
        const std::string text = common::Trim(*answer);
        if (text.empty()) {
            SetAmbientTemp(s.store, 0);
            s.prompter.Message("No temperature was given: the ambient temperature is 0", "Ambient Temp");
            return;
        }
        if (const std::optional<float> value = model::ParseRealText(text)) {
            SetAmbientTemp(s.store, *value);
            return;
        }
        s.prompter.Message("The ambient temperature \"" + text + "\" is not a number", "Ambient Temp",
                           common::Icon::Exclamation);
        offered = *answer;
    }
}

}  // namespace shell
