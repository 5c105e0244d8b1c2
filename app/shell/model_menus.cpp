#include "app/shell/model_menus.h"

#include <optional>

#include "app/edit/compaction.h"
#include "app/edit/label_carry.h"
#include "app/edit/renumber.h"
#include "app/model/language/numeric_fields.h"
#include "app/session/controls.h"
#include "app/session/model_commands.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/text.h"

namespace shell {

namespace {

using common::Answer;
using common::Buttons;
using common::Icon;

// Sets the values of a pick-driven command: the pick state, the operation
// code and the status text; the view windows' pick state machine does the rest.
void ArmPick(Session& s, std::int16_t pickState, std::int16_t genTask, const std::string& status)
{
    s.NewCommand();
    s.PickState[0] = pickState;
    s.GenTask = genTask;
    s.SetStatus(status);
}

void Unload(Session& s, const char* form)
{
    if (s.services.UnloadForm) {
        s.services.UnloadForm(form);
    }
}

// A model operation armed from a menu: the entity kind and the code, then
// the range dialog, the prompt and the dispatcher.
void Arm(Session& s, std::int16_t entity, std::int16_t genTask, const char* runner, const char* what)
{
    s.SelectEntity = entity;
    s.GenTask = genTask;
    ArmModelOperation(s, runner, what);
}

// The shapes of the items: a dialog (its DialogMode set when given), a
// model operation armed over a selection, a pick armed with its prompt, or
// an operation run at once. None marks the model modified: what stores an
// item, node, element, couple or setting marks it, and a dialog closed, a
// cancel or a command that moves nothing leaves the mark as it was.
void Dialog(Session& s, const char* form, const char* what, std::optional<std::int16_t> mode = std::nullopt)
{
    if (mode) {
        s.DialogMode = *mode;
    }
    s.ShowForm(form, what);
}

void Task(Session& s, std::int16_t entity, std::int16_t genTask, const char* runner, const char* what)
{
    Arm(s, entity, genTask, runner, what);
}

void Pick(Session& s, std::int16_t pickState, std::int16_t genTask, const std::string& status)
{
    ArmPick(s, pickState, genTask, status);
}

void Operation(Session& s, const char* name, const char* what)
{
    s.RunOperation(name, what);
}

// The dialog of a new entity's input opens on the label after the last.
std::int16_t NextLabel(std::int32_t count)
{
    return std::int16_t(count + 1);
}

void CoupleInput(Session& s, std::int16_t mode)
{
    s.DialogResult = NextLabel(s.store.CoupleCount);
    Dialog(s, "frmSPRGIN", "Couple Input/Modify", mode);
}

void SubMesh(Session& s, std::int16_t mode)
{
    Unload(s, "frmMESH");
    Dialog(s, "frmMESH", "Sub Mesh", mode);
}

void NodeOnElement(Session& s)
{
    s.ScratchSingle = 0;
    s.DialogResult = 1;
    s.CoupleMode = false;
    s.GenTask = 17;
    if (s.store.input.SelectMode == kSelectLabel) {
        s.ShowForm("frmEANDN", "On Element");
        return;
    }
    SelectMethod(s, kSelectPick);
    s.SelectEntity = 2;
    s.PickState[0] = kPickElem;
    s.GenTask = 17;
    s.store.input.SelectMode = kSelectPick;
    s.SetStatus("Pick Element, then Node");
}

void NodeReflect(Session& s)
{
    // Only the dialog's OK arms the reflection: a cancel leaves a command
    // armed before it (a Delete waiting for its pick) as it was.
    const std::int16_t entity = s.SelectEntity, task = s.GenTask, selection = s.SelectionActive;
    s.SelectEntity = 1;
    s.GenTask = 5;
    s.SelectionActive = 0;
    if (!s.ShowForm("frmREFLECT", "Node Reflection") || s.SelectionActive != 1) {
        s.SelectEntity = entity;
        s.GenTask = task;
        s.SelectionActive = selection;
        return;
    }
    ArmModelOperation(s, "RunNodeTask", "Node Reflection");
}

void NodeConvert(Session& s)
{
    s.SelectEntity = 1;
    s.GenTask = 29;
    if (s.services.CoordSysTriad) {
        s.services.CoordSysTriad(s.store.input.ActCsys);
    }
    ArmModelOperation(s, "RunNodeTask", "Node Coord System");
}

void ElemBetween(Session& s)
{
    SelectMethod(s, kSelectPick);
    s.BetweenFromMenu = 1;
    s.store.input.SelectMode = kSelectPick;
    s.DialogResult = 3;
    s.DialogReal = 0;
    s.ItemNo = 0;
    ArmPick(s, kPickNode, 7, "Between Node - Pick two Nodes");
}

void PipeDelete(Session& s)
{
    s.SelectionActive = 1;
    try {
        ReopenPipeParamFile(s);
    } catch (const common::FileError& e) {
        s.prompter.Message(e.what(), kProduct, Icon::Exclamation);
        return;
    }
    s.FittingRecord.Type = 0;
    s.FittingRecord.End = 0;
    s.ArmedFitting = nullptr;
    s.SelectEntity = 2;
    s.GenTask = 8;
    const std::int16_t method = s.store.input.SelectMode;
    if ((method == kSelectLabel || method == kSelectGroup) && !ShowRangeDialog(s)) {
        return;
    }
    if (method <= kSelectWindow) {
        PromptSelection(s);
        return;
    }
    s.RunOperation("RunElementTask", "Delete Coefficients");
}

// Renumbering of nodes (entity 3) or elements (entity 4) over the range of
// the "Select By" dialog, with the selection method put aside meanwhile.
// True when the range was given.
bool RenumberRange(Session& s, std::int16_t entity)
{
    const std::int16_t savedMode = s.store.input.SelectMode;
    s.store.input.SelectMode = 0;
    s.SelectEntity = entity;
    s.GenTask = 1;
    ShowRangeDialog(s);
    s.MergeMode = 0;
    const bool go = s.GenTask != 0;
    s.store.input.SelectMode = savedMode;
    return go;
}

const std::vector<MenuItem>& BuildModelItems()
{
    static const std::vector<MenuItem> items = [] {
        std::vector<MenuItem> v;
        auto add = [&v](const char* menu, const char* base, const char* caption, const char* sub,
                        void (*run)(Session&)) {
            int index = 0;
            for (const MenuItem& m : v) {
                if (m.name.rfind(std::string(base) + "(", 0) == 0) {
                    ++index;
                }
            }
            v.push_back({menu, Indexed(base, index), caption, sub, run});
        };
        const char* n = "mnuNode";
        add(n, "mnuNodes", "&Input", "", [](Session& s) {
            s.DialogResult = NextLabel(s.store.NodeCount);
            Dialog(s, "frmNODEIN", "Node Input");
        });
        add(n, "mnuNodes", "&Generate Between", "",
            [](Session& s) { Dialog(s, "frmBETWEEN", "Generate Between"); });
        add(n, "mnuNodes", "&On Element", "", NodeOnElement);
        add(n, "mnuNodes", "Create/Move on plane", "",
            [](Session& s) { Dialog(s, "frmAlign", "Create/Move on plane", 5); });
        add(n, "mnuNodes", "&Copy", "", [](Session& s) { Dialog(s, "frmCOPY", "Node Copy", 1); });
        add(n, "mnuNodes", "&Delete - SelectBy", "",
            [](Session& s) { Task(s, 1, 6, "RunNodeTask", "Node Delete"); });
        add(n, "mnuNodes", "Re-Number", "", RenumberNodesCommand);
        add(n, "mnuNodes", "&Translate", "",
            [](Session& s) { Dialog(s, "frmTRANS", "Node Translation", 0); });
        add(n, "mnuNodes", "&Reflect", "", NodeReflect);
        add(n, "mnuNodes", "Align", "", [](Session& s) { Dialog(s, "frmAlign3", "Node Align", 0); });
        add(n, "mnuNodes", "Node to Node", "", [](Session& s) {
            s.EditNode = {0, 0};
            s.SelectEntity = 1;
            Pick(s, kPickNodeQuery, 100, "Move Node to Node - Pick Nodes");
        });
        add(n, "mnuNodes", "Move to Surface", "",
            [](Session& s) { Dialog(s, "frmAlign2", "Move to Surface", 1); });
        // Rolling leaves the model as it is until the operation runs.
        add(n, "mnuNodes", "Roll Out", "Roll Out/Up", [](Session& s) {
            s.AlignOperation = 2;
            Arm(s, 1, 16, "RunNodeTask", "Node Align");
        });
        add(n, "mnuNodes", "Roll Up", "Roll Out/Up", [](Session& s) {
            s.AlignOperation = 3;
            Arm(s, 1, 16, "RunNodeTask", "Node Align");
        });
        add(n, "mnuNodes", "Coord Systems", "",
            [](Session& s) { Dialog(s, "frmCoord", "Coord Systems", 1); });
        add(n, "mnuNodes", "Convert to Active System", "", NodeConvert);

        const char* e = "mnuElem";
        add(e, "mnuElems", "&Input/Modify", "", [](Session& s) {
            // The dialog arms its own picks ("Pick Nodes"): a command armed
            // before it keeps its operation while the dialog is open and after.
            s.DialogResult = NextLabel(s.store.ElementCount);
            Dialog(s, "frmELEMIN", "Element Input/Modify");
        });
        add(e, "mnuElems", "Line &Generate on exist. Nodes", "",
            [](Session& s) { Operation(s, "GenerateLineElements", "Line Generate on exist. Nodes"); });
        add(e, "mnuElems", "&Line Gen between two Nodes", "", ElemBetween);
        add(e, "mnuElems", "Sub Mesh", "", [](Session& s) { SubMesh(s, 2); });
        add(e, "mnuElems", "&Copy - SelectBy", "", [](Session& s) {
            s.CoupleMode = false;
            Task(s, 0, 3, "CopyElements", "Element Copy");
        });
        add(e, "mnuElems", "&Delete - SelectBy", "",
            [](Session& s) { Task(s, 0, 4, "RunElementTask", "Element Delete"); });
        add(e, "mnuElems", "Move ", "", [](Session& s) {
            Unload(s, "frmELEMIN");
            s.CoupleMode = false;
            Pick(s, kPickElem, 12, "Element Move,  Pick Element");
        });
        add(e, "mnuElems", "Merge (Nodes + Elements)- SelBy", "", [](Session& s) {
            if (AskCoincidentTolerance(s)) {
                s.MergeNodesOnly = 0;
                Arm(s, 0, 74, "RunElementTask", "Merge Elements");
            }
        });
        add(e, "mnuElems", "Merge (Nodes)- SelectBy", "", [](Session& s) {
            if (AskCoincidentTolerance(s)) {
                s.MergeNodesOnly = 1;
                Arm(s, 0, 74, "RunElementTask", "Merge Elements");
            }
        });
        add(e, "mnuElems", "Re-Number (Elems + Solids)", "", RenumberElementsCommand);
        add(e, "mnuElems", "Reverse Connectivity -SelectBy", "", [](Session& s) {
            s.ReverseKind = 1;
            Task(s, 0, 105, "RunElementTask", "Element Reverse Normal");
        });
        add(e, "mnuElems2", "Connect Intersecting", "", [](Session& s) {
            s.SelectEntity = 1;
            s.FirstPickedElem = 0;
            Pick(s, kPickElem, 78, "Intersect - Pick first Element");
        });
        add(e, "mnuElems2", "Insert Bend", "", [](Session& s) { Dialog(s, "frmInsertBend", "Insert Bend"); });
        add(e, "mnuElems2", "Insert End Spring/Couple", "",
            [](Session& s) { Pick(s, kPickElem, 215, "Pick Element, then Node End"); });
        add(e, "mnuElems", "&Moment Releases", "",
            [](Session& s) { Pick(s, kPickElem, 25, "Pick Element, then Node End"); });
        add(e, "mnuElems", "&Local Rotation", "",
            [](Session& s) { Pick(s, kPickElem, 26, "Pick Element, then Third Node"); });
        add(e, "mnuElems", "&Offsets", "", [](Session& s) { Dialog(s, "frmOFFSETS", "Offsets"); });
        add(e, "mnuElems", "Offset List", "",
            [](Session& s) { Pick(s, kPickElem, 50, "Elem Offset List - Pick Element"); });
        // The cable dialog and the fitting list leave the model unmarked.
        add(e, "mnuElems", "Cables/Catenaries", "",
            [](Session& s) { s.ShowForm("frmCables", "Cables/Catenaries"); });
        // The fitting dialogs' selections mark the model when they store.
        const char* pipes = "Pipework Coefficients";
        v.push_back(
            {e, Indexed("mnuPIPES", 0), "Bends", pipes, [](Session& s) { s.ShowForm("frmBEND", "Bends"); }});
        v.push_back({e, Indexed("mnuPIPES", 2), "Tee/Flanges/Conn's", pipes,
                     [](Session& s) { s.ShowForm("frmTee", "Tee/Flanges/Conn's"); }});
        v.push_back({e, Indexed("mnuPIPES", 3), "List Pipe Coeff", pipes,
                     [](Session& s) { ArmPick(s, kPickElem, 9, "Pipe Data List - Pick Element"); }});
        v.push_back({e, Indexed("mnuPIPES", 4), "Delete Coefficients", pipes, PipeDelete});

        const char* f = "mnuSolidM";
        add(f, "mnuSolids", "&Input/Modify", "", [](Session& s) {
            // The dialog arms its own picks ("Pick Nodes"): a command armed
            // before it keeps its operation while the dialog is open and after.
            s.DialogResult = NextLabel(s.store.ElementCount);
            Dialog(s, "frmSOLIDIN", "FE Element Input/Modify");
        });
        add(f, "mnuSolids", "Sub Mesh", "", [](Session& s) { SubMesh(s, 0); });
        add(f, "mnuSolids", "Sub Mesh - Transitions", "", [](Session& s) { SubMesh(s, 1); });
        add(f, "mnuSolids", "Copy - SelectBy", "", [](Session& s) {
            s.CoupleMode = false;
            Task(s, 0, 103, "CopyElements", "Element Copy");
        });
        add(f, "mnuSolids", "Delete - Select By", "",
            [](Session& s) { Task(s, 0, 104, "RunElementTask", "Element Delete"); });
        add(f, "mnuSolids", "Move", "", [](Session& s) {
            Unload(s, "frmSOLIDIN");
            Pick(s, kPickElem, 112, "Element Move,  Pick Element");
        });
        add(f, "mnuSolids", "Merge (Nodes)- SelectBy", "", [](Session& s) {
            s.MergeWarnings = 0;
            if (AskCoincidentTolerance(s)) {
                Arm(s, 0, 174, "RunElementTask", "Merge FE Nodes");
            }
        });
        add(f, "mnuSolids", "Re-Number (Elems + Solids)", "", RenumberElementsCommand);
        add(f, "mnuSolids", "Extrude 2-D to 3-D- SelBy", "",
            [](Session& s) { Task(s, 0, 106, "ExtrudeElements", "Extrude 2D to 3D"); });
        add(f, "mnuSolids", "Reverse Normals", "", [](Session& s) {
            s.ReverseKind = 0;
            Task(s, 0, 105, "RunElementTask", "Element Reverse Normal");
        });

        const char* c = "mnuSPRING";
        add(c, "mnuSprings", "&Input/Modify - Node to Node", "", [](Session& s) { CoupleInput(s, 0); });
        add(c, "mnuSprings", "&Input/Modify - Node to Ground", "", [](Session& s) { CoupleInput(s, 1); });
        add(c, "mnuSprings", "&Generate on Nodes", "",
            [](Session& s) { Operation(s, "GenerateCouples", "Generate on Nodes"); });
        add(c, "mnuSprings", "&Copy - SelectBy", "",
            [](Session& s) { Task(s, 0, 23, "CopyCouples", "Spring/Couple Copy"); });
        add(c, "mnuSprings", "&Delete - SelectBy", "",
            [](Session& s) { Task(s, 0, 24, "RunCoupleTask", "Spring/Couple Delete"); });
        add(c, "mnuSprings", "Re-Number", "", RenumberCouplesCommand);
        add(c, "mnuSprings", "Move", "", [](Session& s) {
            Unload(s, "frmSPRGIN");
            s.CoupleMode = true;
            Pick(s, kPickElem, 12, "Couple Move,  Pick Element");
        });
        add(c, "mnuSprings", "Connect Coincident Nodes - SelectBy", "", [](Session& s) {
            if (AskCoincidentTolerance(s)) {
                Arm(s, 1, 38, "RunNodeTask", "Couple on Coin Nodes");
            }
        });
        add(c, "mnuSprings", "Reverse Connectivity -SelectBy", "", [](Session& s) {
            s.ReverseKind = 2;
            Task(s, 0, 115, "RunCoupleTask", "Couple Reverse Conn");
        });
        add(c, "mnuSprings", "Select Reference Element", "", [](Session& s) {
            s.SelectEntity = 1;
            Pick(s, kPickElem, 718, "Pick Couple for Reference Elem");
        });

        const char* r = "mnuRESTR";
        add(r, "mnuRests", "&Define/Edit", "", [](Session& s) {
            s.DialogResult = 0;
            Dialog(s, "frmRESTRA", "Restraints");
        });
        add(r, "mnuRests", "De&lete - SelectBy", "",
            [](Session& s) { Task(s, 1, 31, "RunNodeTask", "Restraint Delete"); });

        const char* p = "mnuPROP";
        add(p, "mnuProps", "Delete Unused Properties", "", DeleteUnusedPropertiesCommand);

        v.push_back({"mnuTSK", kModelCheckItem, "Model Checking", "",
                     [](Session& s) { s.ShowForm("frmCheckMod", "Model Checking"); }});
        return v;
    }();
    return items;
}

}  // namespace

const std::vector<MenuItem>& ModelMenuItems()
{
    return BuildModelItems();
}

bool RunMenuItem(const std::vector<MenuItem>& items, Session& s, const std::string& name)
{
    for (const MenuItem& m : items) {
        if (m.name == name) {
            m.run(s);
            return true;
        }
    }
    return false;
}

bool RunModelMenuItem(Session& s, const std::string& name)
{
    return RunMenuItem(ModelMenuItems(), s, name);
}

void Elems2Click(Session& s, int index)
{
    RunModelMenuItem(s, Indexed("mnuElems2", index));
}

void PipesClick(Session& s, int index)
{
    RunModelMenuItem(s, Indexed("mnuPIPES", index));
}

bool AskCoincidentTolerance(Session& s)
{
    const std::optional<std::string> answer = s.prompter.InputText(
        "Enter Coincident Node Tolerence (Length)", kProduct, common::ExactFormSingle(s.CoincidentTolerance));
    if (!answer || common::Trim(*answer).empty()) {
        return false;
    }
    const std::optional<float> value = model::ParseRealText(*answer);
    if (!value || !(*value >= 0)) {
        s.prompter.Message("The tolerance must be a length of 0 or more", kProduct, Icon::Exclamation);
        return false;
    }
    s.CoincidentTolerance = *value;
    return true;
}

// What a command that ends the Undo history adds to its question when there
// is a history to end.
std::string EndsUndo(Session& s)
{
    const bool history = s.services.UndoHistory && s.services.UndoHistory();
    return history ? "It cannot be undone: the Undo history ends here, and the steps made before it can no "
                     "longer be undone\r\r"
                   : "";
}

void RenumberNodesCommand(Session& s)
{
    const Answer a = s.prompter.Ask(
        "This will renumber all NODES in Range (see Help for details)\r"
        "It will renumber all Model Defn TASK node defintions (only Groups in memory)\r\r"
        "An option to update secondary defintions - load case etc. will be given when the model is saved\r\r"
        "Nodes in the Range that no element, couple, restraint or coordinate system uses are removed, "
        "and the nodes above them take their labels\r\r" +
            EndsUndo(s) + "Continue ?",
        kProduct, Buttons::YesNo, Icon::Critical, Answer::No);
    s.DialogResult = std::int16_t(a == Answer::Yes ? 6 : 7);
    if (a != Answer::Yes) {
        return;
    }
    if (!RenumberRange(s, 3)) {
        return;
    }
    // The nodes the range loses go with their loads and entries: they are
    // named before anything changes.
    const std::vector<std::int16_t> removed =
        edit::NodesRenumberingRemoves(s.store, 1, s.store.ElementCount, s.DialogInts[0], s.DialogInts[1]);
    if (const std::string going = edit::EntriesGoingNotice(s, "removed", {}, {}, removed); !going.empty()) {
        std::string labels;
        for (const std::int16_t n : removed) {
            labels += (labels.empty() ? "" : ", ") + std::to_string(n);
        }
        if (s.prompter.Ask("The renumbering removes " +
                               std::string(removed.size() == 1 ? "node " : "nodes ") + labels +
                               ", which no element, couple, restraint or coordinate system uses\r\r" + going +
                               "\r\rContinue ?",
                           kProduct, Buttons::YesNo, Icon::Question, Answer::Yes) != Answer::Yes) {
            s.DialogResult = 7;
            return;
        }
    }
    if (!s.services.RenumberNodes) {
        s.NotAvailable("Node Re-Number");
        return;
    }
    // The flag is up while the routine runs, so that it composes the map;
    // a range that moved no label leaves the flag and the undo history.
    const std::int16_t before = s.NodesRenumbered;
    s.NodesRenumbered = 1;
    if (!s.services.RenumberNodes(0, 1, s.store.ElementCount, s.DialogInts[0], s.DialogInts[1])) {
        s.NodesRenumbered = before;
        return;
    }
    ResetUndoJournal(s);
}

void RenumberElementsCommand(Session& s)
{
    const Answer a = s.prompter.Ask(
        "This will renumber all ELEMENTS In Range (see Help for details)\r\r"
        "An option to update secondary defintions - Effective Lengths, Load Cases etc will be given when the "
        "model is saved\r\r" +
            EndsUndo(s) + "CONTINUE ?",
        kProduct, Buttons::YesNo, Icon::Critical, Answer::No);
    s.DialogResult = std::int16_t(a == Answer::Yes ? 6 : 7);
    if (a != Answer::Yes) {
        return;
    }
    if (!RenumberRange(s, 4)) {
        return;
    }
    if (!s.services.RenumberElements) {
        s.NotAvailable("Element Re-Number");
        return;
    }
    const std::int16_t before = s.ElementsRenumbered;
    s.ElementsRenumbered = 1;
    if (!s.services.RenumberElements(s.DialogInts[0], s.DialogInts[1], 0)) {
        s.ElementsRenumbered = before;
        return;
    }
    ResetUndoJournal(s);
}

void RenumberCouplesCommand(Session& s)
{
    const Answer a = s.prompter.Ask(
        "This will renumber all Couples (see Help for details).\r\r"
        "Couple Groups may require to be re-defined.\r\r"
        "The CFACT and CDISP Load Case commands are carried to the new couple labels when the model is "
        "saved.\r\r" +
            EndsUndo(s) + "Continue ?",
        kProduct, Buttons::YesNo, Icon::Critical, Answer::No);
    s.DialogResult = std::int16_t(a == Answer::Yes ? 6 : 7);
    if (a == Answer::Yes) {
        s.RunOperation("CompactCouples", "Couple Re-Number");
        ResetUndoJournal(s);
    }
}

void DeleteUnusedPropertiesCommand(Session& s)
{
    const std::string undo = EndsUndo(s);
    // Loads on a code that goes would act on nothing, or on the property
    // that takes the code: they are named before the user says yes.
    const std::string loads = edit::DeletedCodeLoadsNotice(s);
    if (s.prompter.Ask("This will DELETE all unused properties  - Are you SURE" +
                           (loads.empty() ? loads : "\r\r" + loads) +
                           (undo.empty() ? undo : "\r\r" + undo.substr(0, undo.size() - 2)),
                       "Delete Unused Properties", Buttons::YesNo, Icon::Question,
                       Answer::No) != Answer::Yes) {
        return;
    }
    const std::string notice = "This may change the property code based coefficient data in the \r";
    if (common::FileExistsNoCase(common::ModelFile(s.store.ModelPath, ".wav"))) {
        s.prompter.Message(notice + "Hydrodynamic Model File - Check it and update if neccessary", kProduct);
    }
    if (common::FileExistsNoCase(common::ModelFile(s.store.ModelPath, ".win"))) {
        s.prompter.Message(notice + "Aerodynamic Model File - Check it and update if neccessary", kProduct);
    }
    s.window.SetWaitCursor(true);
    s.RunOperation("DeleteUnusedProperties", "Delete Unused Properties");
    s.window.SetWaitCursor(false);
    ResetUndoJournal(s);
}

}  // namespace shell
