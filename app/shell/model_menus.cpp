#include "app/shell/model_menus.h"

#include <optional>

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

void Modified(Session& s)
{
    s.store.ModelModified = 1;
}

// Sets the values of a pick-driven command: the pick state, the operation
// code and the status text; the view windows' pick state machine does the rest.
void ArmPick(Session& s, std::int16_t pickState, std::int16_t genTask, const std::string& status)
{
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

// A model operation armed from a menu: ModelModified, the entity kind and
// the code, then the range dialog, the prompt and the dispatcher.
void Arm(Session& s, std::int16_t entity, std::int16_t genTask, const char* runner, const char* what)
{
    s.SelectEntity = entity;
    s.GenTask = genTask;
    ArmModelOperation(s, runner, what);
}

// ---- Nodes ----------------------------------------------------------------------

void NodeInput(Session& s)
{
    Modified(s);
    s.DialogResult = std::int16_t(s.store.NodeCount + 1);
    s.ShowForm("frmNODEIN", "Node Input");
}

void NodeBetween(Session& s)
{
    Modified(s);
    s.ShowForm("frmBETWEEN", "Generate Between");
}

void NodeOnElement(Session& s)
{
    Modified(s);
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

void NodePlane(Session& s)
{
    Modified(s);
    s.DialogMode = 5;
    s.ShowForm("frmAlign", "Create/Move on plane");
}

void NodeCopy(Session& s)
{
    Modified(s);
    s.DialogMode = 1;
    s.ShowForm("frmCOPY", "Node Copy");
}

void NodeDelete(Session& s)
{
    Modified(s);
    Arm(s, 1, 6, "RunNodeTask", "Node Delete");
}

void NodeTranslate(Session& s)
{
    Modified(s);
    s.DialogMode = 0;
    s.ShowForm("frmTRANS", "Node Translation");
}

void NodeReflect(Session& s)
{
    Modified(s);
    s.SelectEntity = 1;
    s.GenTask = 5;
    // Only the dialog's OK arms the reflection.
    s.SelectionActive = 0;
    if (!s.ShowForm("frmREFLECT", "Node Reflection") || s.SelectionActive != 1) {
        return;
    }
    ArmModelOperation(s, "RunNodeTask", "Node Reflection");
}

void NodeAlign(Session& s)
{
    Modified(s);
    s.DialogMode = 0;
    s.ShowForm("frmAlign3", "Node Align");
}

void NodeToNode(Session& s)
{
    Modified(s);
    s.EditNode = {0, 0};
    s.SelectEntity = 1;
    ArmPick(s, kPickNodeQuery, 100, "Move Node to Node - Pick Nodes");
}

void NodeSurface(Session& s)
{
    Modified(s);
    s.DialogMode = 1;
    s.ShowForm("frmAlign2", "Move to Surface");
}

void NodeRoll(Session& s, std::int16_t operation)
{
    s.AlignOperation = operation;
    Arm(s, 1, 16, "RunNodeTask", "Node Align");
}

void NodeCoordSystems(Session& s)
{
    Modified(s);
    s.DialogMode = 1;
    s.ShowForm("frmCoord", "Coord Systems");
}

void NodeConvert(Session& s)
{
    Modified(s);
    s.SelectEntity = 1;
    s.GenTask = 29;
    if (s.services.CoordSysTriad) {
        s.services.CoordSysTriad(s.store.input.ActCsys);
    }
    ArmModelOperation(s, "RunNodeTask", "Node Coord System");
}

// ---- Beam elements ------------------------------------------------------------------

void ElemInput(Session& s)
{
    Modified(s);
    s.DialogResult = std::int16_t(s.store.ElementCount + 1);
    s.GenTask = 1;
    s.ShowForm("frmELEMIN", "Element Input/Modify");
}

void ElemGenerate(Session& s)
{
    Modified(s);
    s.RunOperation("GenerateLineElements", "Line Generate on exist. Nodes");
}

void ElemBetween(Session& s)
{
    Modified(s);
    SelectMethod(s, kSelectPick);
    s.BetweenFromMenu = 1;
    s.store.input.SelectMode = kSelectPick;
    s.DialogResult = 3;
    s.DialogReal = 0;
    s.ItemNo = 0;
    ArmPick(s, kPickNode, 7, "Between Node - Pick two Nodes");
}

void SubMesh(Session& s, std::int16_t mode)
{
    Modified(s);
    Unload(s, "frmMESH");
    s.DialogMode = mode;
    s.ShowForm("frmMESH", "Sub Mesh");
}

void ElemCopy(Session& s)
{
    Modified(s);
    s.CoupleMode = false;
    Arm(s, 0, 3, "CopyElements", "Element Copy");
}

void ElemDelete(Session& s)
{
    Modified(s);
    Arm(s, 0, 4, "RunElementTask", "Element Delete");
}

void ElemMove(Session& s)
{
    Modified(s);
    Unload(s, "frmELEMIN");
    s.CoupleMode = false;
    ArmPick(s, kPickElem, 12, "Element Move,  Pick Element");
}

void ElemMerge(Session& s, std::int16_t nodesOnly)
{
    Modified(s);
    if (!AskCoincidentTolerance(s)) {
        return;
    }
    s.MergeNodesOnly = nodesOnly;
    Arm(s, 0, 74, "RunElementTask", "Merge Elements");
}

void ElemReverse(Session& s)
{
    Modified(s);
    s.ReverseKind = 1;
    Arm(s, 0, 105, "RunElementTask", "Element Reverse Normal");
}

void ElemIntersect(Session& s)
{
    Modified(s);
    s.SelectEntity = 1;
    s.FirstPickedElem = 0;
    ArmPick(s, kPickElem, 78, "Intersect - Pick first Element");
}

void ElemInsertBend(Session& s)
{
    Modified(s);
    s.ShowForm("frmInsertBend", "Insert Bend");
}

void ElemEndSpring(Session& s)
{
    Modified(s);
    ArmPick(s, kPickElem, 215, "Pick Element, then Node End");
}

void ElemReleases(Session& s)
{
    Modified(s);
    ArmPick(s, kPickElem, 25, "Pick Element, then Node End");
}

void ElemRotation(Session& s)
{
    Modified(s);
    ArmPick(s, kPickElem, 26, "Pick Element, then Third Node");
}

void ElemOffsets(Session& s)
{
    Modified(s);
    s.ShowForm("frmOFFSETS", "Offsets");
}

void ElemOffsetList(Session& s)
{
    Modified(s);
    ArmPick(s, kPickElem, 50, "Elem Offset List - Pick Element");
}

void ElemCables(Session& s)
{
    s.ShowForm("frmCables", "Cables/Catenaries");
}

void PipeBends(Session& s)
{
    s.ShowForm("frmBEND", "Bends");
    Modified(s);
}

void PipeTees(Session& s)
{
    s.ShowForm("frmTee", "Tee/Flanges/Conn's");
    Modified(s);
}

void PipeList(Session& s)
{
    ArmPick(s, kPickElem, 9, "Pipe Data List - Pick Element");
}

void PipeDelete(Session& s)
{
    Modified(s);
    s.SelectionActive = 1;
    try {
        ReopenPipeParamFile(s);
    } catch (const common::FileError& e) {
        s.prompter.Message(e.what(), kProduct, Icon::Exclamation);
        return;
    }
    s.FittingRecord.Type = 0;
    s.FittingRecord.End = 0;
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

// ---- FE solids -----------------------------------------------------------------------

void SolidInput(Session& s)
{
    Modified(s);
    s.DialogResult = std::int16_t(s.store.ElementCount + 1);
    s.GenTask = 1;
    s.ShowForm("frmSOLIDIN", "FE Element Input/Modify");
}

void SolidCopy(Session& s)
{
    Modified(s);
    s.CoupleMode = false;
    Arm(s, 0, 103, "CopyElements", "Element Copy");
}

void SolidDelete(Session& s)
{
    Modified(s);
    Arm(s, 0, 104, "RunElementTask", "Element Delete");
}

void SolidMove(Session& s)
{
    Modified(s);
    Unload(s, "frmSOLIDIN");
    ArmPick(s, kPickElem, 112, "Element Move,  Pick Element");
}

void SolidMerge(Session& s)
{
    Modified(s);
    s.MergeWarnings = 0;
    if (!AskCoincidentTolerance(s)) {
        return;
    }
    Arm(s, 0, 174, "RunElementTask", "Merge FE Nodes");
}

void SolidExtrude(Session& s)
{
    Modified(s);
    Arm(s, 0, 106, "ExtrudeElements", "Extrude 2D to 3D");
}

void SolidReverse(Session& s)
{
    Modified(s);
    s.ReverseKind = 0;
    Arm(s, 0, 105, "RunElementTask", "Element Reverse Normal");
}

// ---- Couples -----------------------------------------------------------------------------

void CoupleInput(Session& s, std::int16_t mode)
{
    Modified(s);
    s.DialogResult = std::int16_t(s.store.CoupleCount + 1);
    s.DialogMode = mode;
    s.ShowForm("frmSPRGIN", "Couple Input/Modify");
}

void CoupleGenerate(Session& s)
{
    Modified(s);
    s.RunOperation("GenerateCouples", "Generate on Nodes");
}

void CoupleCopy(Session& s)
{
    Modified(s);
    Arm(s, 0, 23, "CopyCouples", "Spring/Couple Copy");
}

void CoupleDelete(Session& s)
{
    Modified(s);
    Arm(s, 0, 24, "RunCoupleTask", "Spring/Couple Delete");
}

void CoupleMove(Session& s)
{
    Modified(s);
    Unload(s, "frmSPRGIN");
    s.CoupleMode = true;
    ArmPick(s, kPickElem, 12, "Couple Move,  Pick Element");
}

void CoupleCoincident(Session& s)
{
    Modified(s);
    if (!AskCoincidentTolerance(s)) {
        return;
    }
    Arm(s, 1, 38, "RunNodeTask", "Couple on Coin Nodes");
}

void CoupleReverse(Session& s)
{
    Modified(s);
    s.ReverseKind = 2;
    Arm(s, 0, 115, "RunCoupleTask", "Couple Reverse Conn");
}

void CoupleReference(Session& s)
{
    Modified(s);
    s.SelectEntity = 1;
    ArmPick(s, kPickElem, 718, "Pick Couple for Reference Elem");
}

// ---- Restraints and properties ----------------------------------------------------------

void RestDefine(Session& s)
{
    Modified(s);
    s.DialogResult = 0;
    s.ShowForm("frmRESTRA", "Restraints");
}

void RestDelete(Session& s)
{
    Modified(s);
    Arm(s, 1, 31, "RunNodeTask", "Restraint Delete");
}

void ModelCheck(Session& s)
{
    s.ShowForm("frmCheckMod", "Model Checking");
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

const std::vector<MenuItem>& BuildItems()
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
        add(n, "mnuNodes", "&Input", "", NodeInput);
        add(n, "mnuNodes", "&Generate Between", "", NodeBetween);
        add(n, "mnuNodes", "&On Element", "", NodeOnElement);
        add(n, "mnuNodes", "Create/Move on plane", "", NodePlane);
        add(n, "mnuNodes", "&Copy", "", NodeCopy);
        add(n, "mnuNodes", "&Delete - SelectBy", "", NodeDelete);
        add(n, "mnuNodes", "Re-Number", "", RenumberNodesCommand);
        add(n, "mnuNodes", "&Translate", "", NodeTranslate);
        add(n, "mnuNodes", "&Reflect", "", NodeReflect);
        add(n, "mnuNodes", "Align", "", NodeAlign);
        add(n, "mnuNodes", "Node to Node", "", NodeToNode);
        add(n, "mnuNodes", "Move to Surface", "", NodeSurface);
        add(n, "mnuNodes", "Roll Out", "Roll Out/Up", [](Session& s) { NodeRoll(s, 2); });
        add(n, "mnuNodes", "Roll Up", "Roll Out/Up", [](Session& s) { NodeRoll(s, 3); });
        add(n, "mnuNodes", "Coord Systems", "", NodeCoordSystems);
        add(n, "mnuNodes", "Convert to Active System", "", NodeConvert);

        const char* e = "mnuElem";
        add(e, "mnuElems", "&Input/Modify", "", ElemInput);
        add(e, "mnuElems", "Line &Generate on exist. Nodes", "", ElemGenerate);
        add(e, "mnuElems", "&Line Gen between two Nodes", "", ElemBetween);
        add(e, "mnuElems", "Sub Mesh", "", [](Session& s) { SubMesh(s, 2); });
        add(e, "mnuElems", "&Copy - SelectBy", "", ElemCopy);
        add(e, "mnuElems", "&Delete - SelectBy", "", ElemDelete);
        add(e, "mnuElems", "Move ", "", ElemMove);
        add(e, "mnuElems", "Merge (Nodes + Elements)- SelBy", "", [](Session& s) { ElemMerge(s, 0); });
        add(e, "mnuElems", "Merge (Nodes)- SelectBy", "", [](Session& s) { ElemMerge(s, 1); });
        add(e, "mnuElems", "Re-Number (Elems + Solids)", "", RenumberElementsCommand);
        add(e, "mnuElems", "Reverse Connectivity -SelectBy", "", ElemReverse);
        add(e, "mnuElems2", "Connect Intersecting", "", ElemIntersect);
        add(e, "mnuElems2", "Insert Bend", "", ElemInsertBend);
        add(e, "mnuElems2", "Insert End Spring/Couple", "", ElemEndSpring);
        add(e, "mnuElems", "&Moment Releases", "", ElemReleases);
        add(e, "mnuElems", "&Local Rotation", "", ElemRotation);
        add(e, "mnuElems", "&Offsets", "", ElemOffsets);
        add(e, "mnuElems", "Offset List", "", ElemOffsetList);
        add(e, "mnuElems", "Cables/Catenaries", "", ElemCables);
        v.push_back({e, Indexed("mnuPIPES", 0), "Bends", "Pipework Coefficients", PipeBends});
        v.push_back({e, Indexed("mnuPIPES", 2), "Tee/Flanges/Conn's", "Pipework Coefficients", PipeTees});
        v.push_back({e, Indexed("mnuPIPES", 3), "List Pipe Coeff", "Pipework Coefficients", PipeList});
        v.push_back({e, Indexed("mnuPIPES", 4), "Delete Coefficients", "Pipework Coefficients", PipeDelete});

        const char* f = "mnuSolidM";
        add(f, "mnuSolids", "&Input/Modify", "", SolidInput);
        add(f, "mnuSolids", "Sub Mesh", "", [](Session& s) { SubMesh(s, 0); });
        add(f, "mnuSolids", "Sub Mesh - Transitions", "", [](Session& s) { SubMesh(s, 1); });
        add(f, "mnuSolids", "Copy - SelectBy", "", SolidCopy);
        add(f, "mnuSolids", "Delete - Select By", "", SolidDelete);
        add(f, "mnuSolids", "Move", "", SolidMove);
        add(f, "mnuSolids", "Merge (Nodes)- SelectBy", "", SolidMerge);
        add(f, "mnuSolids", "Re-Number (Elems + Solids)", "", RenumberElementsCommand);
        add(f, "mnuSolids", "Extrude 2-D to 3-D- SelBy", "", SolidExtrude);
        add(f, "mnuSolids", "Reverse Normals", "", SolidReverse);

        const char* c = "mnuSPRING";
        add(c, "mnuSprings", "&Input/Modify - Node to Node", "", [](Session& s) { CoupleInput(s, 0); });
        add(c, "mnuSprings", "&Input/Modify - Node to Ground", "", [](Session& s) { CoupleInput(s, 1); });
        add(c, "mnuSprings", "&Generate on Nodes", "", CoupleGenerate);
        add(c, "mnuSprings", "&Copy - SelectBy", "", CoupleCopy);
        add(c, "mnuSprings", "&Delete - SelectBy", "", CoupleDelete);
        add(c, "mnuSprings", "Re-Number", "", RenumberCouplesCommand);
        add(c, "mnuSprings", "Move", "", CoupleMove);
        add(c, "mnuSprings", "Connect Coincident Nodes - SelectBy", "", CoupleCoincident);
        add(c, "mnuSprings", "Reverse Connectivity -SelectBy", "", CoupleReverse);
        add(c, "mnuSprings", "Select Reference Element", "", CoupleReference);

        const char* r = "mnuRESTR";
        add(r, "mnuRests", "&Define/Edit", "", RestDefine);
        add(r, "mnuRests", "De&lete - SelectBy", "", RestDelete);

        const char* p = "mnuPROP";
        add(p, "mnuProps", "Delete Unused Properties", "", DeleteUnusedPropertiesCommand);

        v.push_back({"mnuTSK", kModelCheckItem, "Model Checking", "", ModelCheck});
        return v;
    }();
    return items;
}

}  // namespace

const std::vector<MenuItem>& ModelMenuItems()
{
    return BuildItems();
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
        "Enter Coincident Node Tolerence (Length)", kProduct, common::ShortFormSingle(s.CoincidentTolerance));
    if (!answer || common::Trim(*answer).empty()) {
        return false;
    }
    const std::optional<float> value = common::ParseSingle(common::Trim(*answer));
    if (!value || !(*value >= 0)) {
        s.prompter.Message("The tolerance must be a length of 0 or more", kProduct, Icon::Exclamation);
        return false;
    }
    s.CoincidentTolerance = *value;
    return true;
}

void RenumberNodesCommand(Session& s)
{
    Modified(s);
    const Answer a = s.prompter.Ask(
        "This will renumber all NODES in Range (see Help for details)\r"
        "It will renumber all Model Defn TASK node defintions (only Groups in memory)\r\r"
        "An option to update secondary defintions - load case etc. will be given when the model is saved\r\r"
        "Continue ?",
        kProduct, Buttons::YesNo, Icon::Critical, Answer::No);
    s.DialogResult = std::int16_t(a == Answer::Yes ? 6 : 7);
    if (a != Answer::Yes) {
        return;
    }
    if (!RenumberRange(s, 3)) {
        return;
    }
    if (!s.services.RenumberNodes) {
        s.NotAvailable("Node Re-Number");
        return;
    }
    s.NodesRenumbered = 1;
    s.services.RenumberNodes(0, 1, s.store.ElementCount, s.DialogInts[0], s.DialogInts[1]);
    ResetUndoJournal(s);
}

void RenumberElementsCommand(Session& s)
{
    Modified(s);
    const Answer a = s.prompter.Ask(
        "This will renumber all ELEMENTS In Range (see Help for details)\r\r"
        "An option to update secondary defintions - Effective Lengths, Load Cases etc will be given when the "
        "model is saved\r\r"
        "CONTINUE ?",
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
    s.ElementsRenumbered = 1;
    s.services.RenumberElements(s.DialogInts[0], s.DialogInts[1], 0);
    ResetUndoJournal(s);
}

void RenumberCouplesCommand(Session& s)
{
    Modified(s);
    const Answer a = s.prompter.Ask(
        "This will renumber all Couples (see Help for details).\r\r"
        "Couple Groups may require to be re-defined.\r\r"
        "Any CFACT or CDISP Load Case commands may require to be re-defined.\r\r"
        "Continue ?",
        kProduct, Buttons::YesNo, Icon::Critical, Answer::No);
    s.DialogResult = std::int16_t(a == Answer::Yes ? 6 : 7);
    if (a == Answer::Yes) {
        s.RunOperation("CompactCouples", "Couple Re-Number");
        ResetUndoJournal(s);
    }
}

void DeleteUnusedPropertiesCommand(Session& s)
{
    if (s.prompter.Ask("This will DELETE all unused properties  - Are you SURE", "Delete Unused Properties",
                       Buttons::YesNo, Icon::Question, Answer::No) != Answer::Yes) {
        return;
    }
    const std::string notice = "This may change the property code based coefficient data in the \r";
    if (common::FileExistsNoCase(common::ModelFile(s.store.ModelPath, ".wav"))) {
        s.prompter.Message(notice + "Hydrodynamic Model File - Check it and update if neccessary", kProduct);
    }
    if (common::FileExistsNoCase(common::ModelFile(s.store.ModelPath, ".win"))) {
        s.prompter.Message(notice + "Aerodynamic Model File - Check it and update if neccessary", kProduct);
    }
    Modified(s);
    s.window.SetWaitCursor(true);
    s.RunOperation("DeleteUnusedProperties", "Delete Unused Properties");
    s.window.SetWaitCursor(false);
    ResetUndoJournal(s);
}

}  // namespace shell
