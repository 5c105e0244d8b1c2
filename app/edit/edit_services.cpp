#include "app/edit/edit_services.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "app/edit/compaction.h"
#include "app/edit/couple_insertion.h"
#include "app/edit/deletion.h"
#include "app/edit/dependent_files.h"
#include "app/edit/design_operations.h"
#include "app/edit/dispatchers.h"
#include "app/edit/edit_context.h"
#include "app/edit/element_copy.h"
#include "app/edit/element_modify.h"
#include "app/edit/element_picking.h"
#include "app/edit/fittings.h"
#include "app/edit/generation.h"
#include "app/edit/intersection.h"
#include "app/edit/label_carry.h"
#include "app/edit/load_application.h"
#include "app/edit/node_merge.h"
#include "app/edit/node_tools.h"
#include "app/edit/node_transform.h"
#include "app/edit/renumber.h"
#include "app/edit/resequence.h"
#include "app/edit/section_props.h"
#include "app/edit/submesh.h"
#include "app/model/save/save_stage.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/old_labels.h"

namespace edit {

namespace {

void Show(shell::Session& s, const std::vector<std::string>& messages)
{
    for (const std::string& m : messages) {
        s.prompter.Message(m, shell::kProduct);
    }
}

// A renumbering replaces the command that was armed before it: the labels
// that command was picking have moved, so its pick and its prompt end, and
// the status line names the renumbering rather than the command it ended.
void EndRenumberCommand(shell::Session& s, const char* what)
{
    s.GenTask = 0;
    s.SelectionActive = 0;
    s.PickState[0] = 0;
    s.SetStatus(what);
}

// When the map files now on disk were started, so that the save can tell
// the group sets written since then.
struct MapTimes {
    std::optional<std::filesystem::file_time_type> nodes, elements;
};

// True while a map of the node (`nodes`) or element labels waits for the
// files: made by a renumbering since the last save, or left by a save that
// kept the files on the labels before it. A save that brings the files to
// the new labels carries every map that waits, and a save that leaves them
// lists every file such a map bears on.
bool MapWaits(const shell::Session& s, bool nodes)
{
    return (nodes ? s.NodesRenumbered : s.ElementsRenumbered) == 1 ||
           common::FileExistsNoCase(
               common::ModelFile(s.store.ModelPath, nodes ? kNodeMapExt : kElementMapExt));
}

RenumberEnv EnvOf(shell::Session& s, const std::shared_ptr<MapTimes>& times)
{
    RenumberEnv env;
    env.mergeMode = s.MergeMode;
    env.activeElemGroup = s.viewShared.ActEGroup[0];
    env.activeNodeGroup = std::max<std::int16_t>(s.viewShared.ActEGroup[1], 0);
    env.nodesRenumbered = s.NodesRenumbered;
    env.elementsRenumbered = s.ElementsRenumbered;
    env.sayNothingMoved = true;
    if (s.CurView >= 0 && std::size_t(s.CurView) < s.views.size()) {
        env.viewNodeTo = &s.views[std::size_t(s.CurView)].NodeTo;
        env.viewElemTo = &s.views[std::size_t(s.CurView)].ElemTo;
    }
    if (!s.ElemOrigin.Empty()) {
        env.elemOrigin = &s.ElemOrigin;
    }
    const model::MdlSharedParams& shared = s.Interpreter().shared;
    env.copyIncrement = {shared.CopyIncX, shared.CopyIncY, shared.CopyIncZ};
    env.journalNode = s.services.JournalNode;
    env.mapStarted = [times](const std::filesystem::path& map) {
        std::error_code ec;
        const auto t = std::filesystem::last_write_time(map, ec);
        if (ec) {
            return;
        }
        if (map.extension() == kNodeMapExt) {
            times->nodes = t;
        } else {
            times->elements = t;
        }
    };
    return env;
}

}  // namespace

void InstallEditServices(shell::Session& s)
{
    shell::Neighbours& n = s.services;
    // Axis in DialogMode, file switch in DialogInts[0]; the maximum front
    // into DialogResult when it was evaluated.
    n.WavefrontSort = [&s](std::int16_t& /*mode*/) {
        s.window.SetWaitCursor(true);
        const WavefrontResult r = WavefrontSort(s.store, s.DialogMode, s.DialogInts[0]);
        s.window.SetWaitCursor(false);
        if (r.maxFront) {
            s.DialogResult = std::int16_t(std::min<std::int32_t>(*r.maxFront, 32767));
        }
        Show(s, r.messages);
    };
    // Start node in DialogResult, file switch in DialogInts[0]; mode 1 is the
    // wavefront mode. The bandwidths (or the front) come back in DialogReal
    // and DialogResult, the file switch as the routine leaves it.
    n.BandwidthRenumber = [&s](std::int16_t& mode) {
        s.window.SetWaitCursor(true);
        const BandwidthResult r = BandwidthRenumber(s.store, s.DialogResult, s.DialogInts[0], mode == 1);
        s.window.SetWaitCursor(false);
        if (!r.refused) {
            s.DialogReal = float(r.originalBandwidth);
            s.DialogResult = std::int16_t(std::min<std::int32_t>(r.result, 32767));
            s.DialogInts[0] = r.fileSwitch;
        } else {
            mode = -1;
        }
        Show(s, r.messages);
    };

    auto times = std::make_shared<MapTimes>();
    n.RenumberNodes = [&s, times](std::int16_t mode, std::int16_t firstElem, std::int16_t lastElem,
                                  std::int16_t firstNode, std::int16_t lastNode) {
        RenumberEnv env = EnvOf(s, times);
        const std::vector<std::int16_t> merged = MergedFileLabels(s, true);
        s.window.SetWaitCursor(true);
        const RenumberOutcome r = RenumberNodes(s.store, env, mode, firstElem, lastElem, firstNode, lastNode);
        s.window.SetWaitCursor(false);
        FollowRenumbering(s, true, r, merged);
        EndRenumberCommand(s, "Node Re-Number");
        Show(s, r.messages);
        return r.changed;
    };
    n.RenumberElements = [&s, times](std::int16_t first, std::int16_t last, std::int16_t keep) {
        RenumberEnv env = EnvOf(s, times);
        const std::vector<std::int16_t> merged = MergedFileLabels(s, false);
        s.window.SetWaitCursor(true);
        const RenumberOutcome r = RenumberElements(s.store, env, first, last, keep);
        s.window.SetWaitCursor(false);
        FollowRenumbering(s, false, r, merged);
        EndRenumberCommand(s, "Element Re-Number");
        Show(s, r.messages);
        return r.changed;
    };
    n.ApplyRenumberMaps = [&s, times](model::CarriedFiles& carried, const std::function<void()>& giveBack) {
        // The maps go once applied: a save that does not go through puts
        // them back with the files.
        for (const char* ext : {kNodeMapExt, kElementMapExt, common::kOldLabelsExt}) {
            carried.Note(common::ModelFile(s.store.ModelPath, ext));
        }
        const bool nodes = MapWaits(s, true), elements = MapWaits(s, false);
        for (const std::string& f : FilesNamingLabels(s.store, nodes, elements)) {
            carried.Note(f);
        }
        MapApplication what{nodes, elements, times->nodes, times->elements, {}};
        if (what.elements) {
            what.elementLoadHolds =
                s.PendingLabelEdits.HoldRenumberedParents(int(s.store.MaxElems) + int(s.store.MaxCouples));
        }
        what.setTimes = GroupSetTimes(s.store.ModelPath);
        giveBack();
        s.window.SetWaitCursor(true);
        const DependentFilesReport report = ApplyRenumberMaps(s.store, what);
        s.window.SetWaitCursor(false);
        if (report.nodeMapApplied) {
            times->nodes.reset();
        }
        if (report.elementMapApplied) {
            times->elements.reset();
        }
        const std::string message = report.Message();
        if (!message.empty()) {
            s.prompter.Message(message, shell::kProduct, common::Icon::Exclamation);
        }
    };
    InstallLabelCarry(s);
    n.CarryGeomCodes = [&s] { CarryGeomCodes(s); };
    n.KeepOldLabelFiles = [&s] {
        const std::vector<std::string> files =
            FilesNamingLabels(s.store, MapWaits(s, true), MapWaits(s, false));
        std::string text = OldLabelsText(files);
        if (text.empty()) {
            return;
        }
        // Left by a node renumbering alone, the files name elements by
        // their labels now, unless files left before by an element
        // renumbering still wait among them.
        const bool nodesOnly =
            s.ElementsRenumbered != 1 &&
            !common::FileExistsNoCase(common::ModelFile(s.store.ModelPath, kElementMapExt)) &&
            (common::FilesWithOldLabels(s.store.ModelPath).empty() ||
             common::OldLabelsOfNodesOnly(s.store.ModelPath));
        try {
            common::WriteOldLabelFiles(s.store.ModelPath, files, nodesOnly);
        } catch (const std::exception& e) {
            text +=
                std::string("\r\rThe list of these files for the analysis could not be written: ") + e.what();
        }
        s.prompter.Message(text, shell::kProduct, common::Icon::Exclamation);
    };
}

void InstallLabelCarry(shell::Session& s)
{
    s.services.CarryLabelEdits = [&s] { CarryPendingLabelEdits(s); };
}

std::shared_ptr<EditContext> InstallEditing(shell::Session& s, draw::Graphics& g, views::PickMachine& pick)
{
    auto c = std::make_shared<EditContext>(s, g, pick);
    RegisterDeletion(*c);
    RegisterSubMesh(*c);
    RegisterDesignOperations(*c);
    RegisterElementPicking(c);
    RegisterNodeMerge(*c);
    RegisterFittings(*c);
    RegisterElementCopy(*c);
    RegisterNodeTransforms(*c);
    RegisterElementModify(*c);
    RegisterCoupleInsertion(c);
    RegisterGeneration(c);
    RegisterIntersection(c);
    RegisterNodeTools(c);
    shell::Neighbours& n = s.services;
    n.OpenUndoJournal = [c] { c->journal.Open(common::ModelFile(c->st.ModelPath, ".XLog")); };
    n.CloseUndoJournal = [c] { c->journal.Close(); };
    // The section of the triangles the current view displays.
    n.MeshSectionProps = [c] { return SectionPropsListing(c->st); };
    n.ResetUndoJournal = [c] { c->journal.Reset(); };
    n.UndoHistory = [c] { return c->journal.CanUndo() || c->journal.CanRedo(); };
    n.ForgetEntryState = [c] { c->ForgetModelLabels(); };
    n.OpenUndoStep = [c] { c->journal.OpenStep(); };
    n.JournalNode = [c](std::int16_t node) { c->journal.JournalNode(node); };
    n.WatchNodeMoves = [c]() -> std::function<void()> {
        return [c, before = NodePlacesOf(c->st)] { TellLoadsOffMovedMembers(c->s, before); };
    };
    n.JournalElement = [c](std::int16_t element) { c->journal.JournalElement(element); };
    n.JournalCouple = [c](std::int16_t couple) { c->journal.JournalCouple(couple); };
    n.JournalGroupNode = [c](std::int16_t node) { c->journal.JournalGroupNode(node); };
    n.JournalGroupElement = [c](std::int16_t element) { c->journal.JournalGroupElement(element); };
    n.JournalGroupCouple = [c](std::int16_t couple) { c->journal.JournalGroupCouple(couple); };
    n.JournalSave = [c](const std::function<void()>& save) { c->journal.JournalSave(save); };
    // The loads a save's carry names go with that save in the journal.
    n.CarryLabelEdits = [c] { c->journal.NoteNamedRemovals(CarryPendingLabelEdits(c->s)); };
    // Step 0 stands on a renumbering's new labels: its files are those the
    // maps leave, before the pending edits are carried.
    if (n.ApplyRenumberMaps) {
        n.ApplyRenumberMaps = [c, apply = n.ApplyRenumberMaps](model::CarriedFiles& carried,
                                                               const std::function<void()>& giveBack) {
            apply(carried, giveBack);
            c->journal.RenumberingApplied();
        };
    }

    n.JournalGroupExchange = [c](std::function<void()> exchange) {
        c->journal.AttachExchange(std::move(exchange), true);
    };
    n.Operations["RunNodeTask"] = [c] { RunNodeTask(*c); };
    n.Operations["RunElementTask"] = [c] { RunElementTask(*c); };
    n.Operations["RunCoupleTask"] = [c] { RunCoupleTask(*c); };
    n.Operations["RunNodeCopy"] = [c] { RunNodeCopy(*c); };
    // A journal whose file can no longer be read is emptied, with a word to
    // the user, so that nothing further is replayed from it.
    auto guarded = [c](bool undo) {
        try {
            // With nothing to take back (the history empty, ended by a task
            // change, a renumbering or a reading of the model) the status
            // line says so rather than nothing happening.
            // A step that gives groups back marks them; the journal marks
            // the model unless the step changed groups alone.
            const model::ModelStore& st = c->st;
            const auto nodes = st.NodeGroup;
            const auto elements = st.ElemGroup;
            const auto couples = st.CoupleGroup;
            const bool done = undo ? c->journal.UndoStep() : c->journal.RedoStep();
            if (done && !(nodes == st.NodeGroup && elements == st.ElemGroup && couples == st.CoupleGroup)) {
                c->st.GroupsModified = 1;
            }
            if (!done) {
                c->s.SetStatus(undo ? kNothingToUndo : kNothingToRedo);
            }
        } catch (const std::exception& e) {
            c->journal.Reset();
            c->s.prompter.Message(
                std::string("The undo journal could not be read and has been emptied: ") + e.what(),
                shell::kProduct, common::Icon::Exclamation);
        }
    };
    n.Operations["UndoStep"] = [guarded] { guarded(true); };
    n.Operations["RedoStep"] = [guarded] { guarded(false); };
    n.Operations["FindRestraint"] = [c] { FindRestraint(*c); };
    n.Operations["PickOffsetEnd"] = [c] { PickOffsetEnd(*c); };
    n.Operations["CopyElements"] = [c] { CopyElements(*c); };
    n.Operations["CopyCouples"] = [c] { CopyCouples(*c); };
    n.Operations["ExtrudeElements"] = [c] { ExtrudeElements(*c); };
    InstallLoadApplication(s, c);
    InstallCompaction(c);
    n.CoordSysTriad = [c](std::int16_t system) { CoordSysTriad(*c, system); };
    n.AttachElement = [c](std::int16_t from, std::int16_t to) {
        model::ModelStore& st = c->st;
        if (from == to || from < 1 || to < 1) {
            return;
        }
        const auto e = std::int16_t(st.ElementCount + 1);
        c->pick.NextElemLabel = e;
        c->s.CoupleMode = false;
        if (e > st.MaxElems) {
            // The creator refuses the label; nothing is written.
            PickBeamElement(*c, 1);
            return;
        }
        if (ActiveCodesRefused(*c, e)) {
            return;
        }
        c->journal.JournalElement(e);
        st.ElemNode1[e] = from;
        st.ElemNode2[e] = to;
        st.ElemCleared[e] = 0;
        c->s.PickedNode = from;
        // Completed with both ends given, whatever pick the views are in.
        const std::int16_t state = c->s.PickState[0];
        c->s.PickState[0] = 0;
        PickBeamElement(*c, 1);
        c->s.PickState[0] = state;
    };
    n.ArmModifyFlag = [c](int flag) {
        c->ModifyFlags.fill(0);
        if (flag >= 0 && flag < int(c->ModifyFlags.size())) {
            c->ModifyFlags[std::size_t(flag)] = 1;
        }
    };
    return c;
}

}  // namespace edit
