// The editing context: the values the operation dispatchers and the
// operation routines hand to each other, beside the session. Each value has
// one home: the selection method is the store's (input.SelectMode), the
// armed command's values are the session's (GenTask, SelectEntity,
// SelectionActive, PickState, AcceptFlag, DialogInts, DialogInts2,
// SelectGroup, DialogResult, DialogReals, ItemNo, PickedLabel, PickedNode),
// the pick machine keeps its own (PickBusy, PickedKind, GenNode1, GenNode2,
// NextElemLabel) and the window box and highlight drawing are the
// graphics module's. What is left lives here, under the names the
// operations use.
//
// Operation routines are found by operation code in a registry, so that an
// operation built later adds its routine there (Register) and the
// dispatchers reach it without change.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/edit/undo_journal.h"
#include "app/loads/load_maintenance.h"
#include "app/session/label_edits.h"

namespace shell {
class Session;
}
namespace draw {
class Graphics;
}
namespace views {
class PickMachine;
}
namespace model {
class ModelStore;
}

namespace edit {

// What an operation code acts on; the same code may mean different
// operations on nodes, elements and couples (3 copies each of them).
enum class Target { Node, Element, Couple };

// What keeps a node in the model although it is to be deleted: the first
// element, couple or node-defined coordinate system that names it. The save
// marks such a node as defined again, so deletion leaves it.
struct NodeUser {
    enum class Kind : std::uint8_t { None, Element, Couple, CoordSys };
    Kind kind = Kind::None;
    std::int16_t label = 0;
};

// The state of a sub-mesh walk over a selection (element task 117): the
// counts the commits will leave, so that each parent's labels are checked
// before its preview, and the parents refused with their reasons, told once
// after the preview pass.
struct SubMeshWalk {
    bool active = false;
    std::int32_t previewed = 0;  // parents previewed so far
    std::int32_t nodeCount = 0, elemCount = 0;
    bool refused = false;  // the last parent was refused
    std::vector<std::pair<std::string, std::int16_t>> refusals;
    // Restrained nodes of the previewed parents that no piece keeps.
    std::vector<std::int16_t> unkept;
    // Standing elements whose labels the previewed pieces take.
    std::vector<std::int16_t> replaced;
};

class EditContext;
// An operation routine: works on the item GenLoopI; AcceptFlag (CopyAcceptFlag
// for copies) 0 only highlights it, 1 journals and changes it.
using Routine = std::function<void(EditContext&)>;

class EditContext {
public:
    EditContext(shell::Session& session, draw::Graphics& graphics, views::PickMachine& pick);
    EditContext(const EditContext&) = delete;
    EditContext& operator=(const EditContext&) = delete;

    shell::Session& s;
    model::ModelStore& st;
    draw::Graphics& g;
    views::PickMachine& pick;
    UndoJournal journal;

    // ---- hand-over values of the operations ---------------------------------------

    std::int16_t GenLoopI = 0;  // label of the item being worked on
    std::int16_t GenLoopJ = 0, GenLoopK = 0;
    std::int16_t GenLoopL = 0;        // copy number 1..CopyCount of a node copy
    std::int16_t CopyAcceptFlag = 0;  // pass flag of the copy routines (as AcceptFlag)
    std::int16_t CopyPreviewCount = 0;
    std::int16_t FirstAttachElem = 0;  // first label of the elements attaching copies
    // Node copy settings: copies, running start label (the last label used),
    // 0 / 1 attach elements / 2 attach couples, the label offset of a
    // preserved sequence (0 not yet known).
    std::int16_t CopyCount = 1, CopyStartLabel = 0, CopyAttach = 0, CopyLabelOffset = 0;
    // Element and couple copy settings: the node label increment per copy
    // number, 1 new nodes / 0 on existing nodes, and 1 when new nodes keep
    // their provisional labels (label + k x CopyNodeInc) / 0 when they are
    // labelled one after another from CopyStartLabel.
    std::int16_t CopyNodeInc = 1, CopyNewNodes = 1, PreserveSequence = 0;
    // Copy work values: elements copied for the current copy number, 1 once a
    // copy label or node label lies beyond a capacity, and the copies the
    // preview pass has counted so far.
    std::int16_t CopyNumberCount = 0, LabelLimitFlag = 0;
    std::int32_t CopyPlanned = 0;
    // The plane elements an extrusion's preview chose, each as its face
    // loads would lie on its solid: "Accept Changes" names those that no
    // face of the solid takes.
    std::vector<shell::ElementReplacement> PreviewExtruded;
    // LabelLimitFlag 2: a copy would overwrite an item in use; the message.
    std::string CopyRefusal;
    // The label boxes the node copy driver's finish step fills: the node
    // input dialog's next label and the copy dialog's start label, as text
    // (a leading blank for a positive number).
    std::string NodeInputLabelText, CopyStartLabelText;
    // Told once the node copy driver's finish step has written
    // CopyStartLabelText, so that an open copy dialog shows it at once.
    std::function<void()> CopyStartLabelChanged;
    // The next label that creation by picking leaves in the label boxes of
    // the element and node-list element input dialogs, and of the couple
    // input dialog (the same form of text).
    std::string ElemInputLabelText, CoupleInputLabelText;
    // Told when CoupleInputLabelText changes, so that an open couple dialog
    // shows the label at once (empty: nobody listens).
    std::function<void()> CoupleInputLabelChanged;
    // Told when ElemInputLabelText changes, so that the open element input
    // dialogs show the label at once (empty: nobody listens).
    std::function<void()> ElemInputLabelChanged;
    // Leaves `next` in ElemInputLabelText and tells ElemInputLabelChanged.
    void LeaveElemInputLabel(std::int32_t next);
    // The item a creation or move by picking is making (pick.NextElemLabel
    // when its first node was picked) and the nodes picked for it so far, in
    // order. Nothing is written before its last node is picked, so that an
    // operation given up midway (Escape, another command) leaves the item as
    // it was.
    std::int16_t PickedItem = 0;
    std::vector<std::int16_t> PickedItemNodes;
    // The attribute groups a modification assigns (the modify dialog's
    // boxes); for couples group 0 the rotation and reference element, 1 the
    // property code, 2 the coordinate system.
    std::array<std::int16_t, 7> ModifyFlags{};
    // Couple defaults of the couple definition dialog that the store does not
    // hold (its property code is the store's input.ActCoupleCsys).
    float ActCoupleRot = 0;
    std::int16_t ActCoupleRefElem = 0, ActCoupleProp = 0;
    // Node deletion over a walk: the user of every node label, found once
    // before the walk (empty: each node is looked up alone), and the nodes
    // kept because of their users, told once when the command ends.
    std::vector<NodeUser> NodeUsers;
    std::vector<std::pair<std::int16_t, NodeUser>> NodesKept;
    // The nodes kept were told before "Accept Changes": not again after.
    bool NodesKeptTold = false;
    // The nodes (true) and elements a deletion's preview chose, so that
    // "Accept Changes" names the loads and restraints that go with them.
    std::vector<std::pair<bool, std::int16_t>> PreviewDeleted;
    // The couples a deletion's preview chose, named with their loads.
    std::vector<std::int16_t> PreviewDeletedCouples;
    // The members, plates and solids a reversal's preview chose, each as its
    // loads would lie on it reversed: "Accept Changes" names the loads in a
    // member's own axes where its axes are not found (they cannot be
    // turned), and the lines the case files the index does not list hold on
    // each.
    std::vector<shell::ElementReplacement> PreviewReversedLines;
    // The couples a reversal's preview chose whose axes turn with them (by
    // the label the cases name them, with the turn).
    std::vector<std::pair<std::int16_t, std::array<double, 9>>> PreviewTurnedCouples;
    // The solids a reversal's preview chose whose node count their type
    // does not take, as "Element 6: type 70 with 6 nodes": they stay as
    // they stand, and "Accept Changes" names them.
    std::vector<std::string> PreviewNotReversed;
    // The members a reversal's preview chose: the offsets of other items
    // that take their axes from them go to global axes where they stand,
    // and the couples on their axes turn with them; "Accept Changes" names
    // the offsets and the couples that do not act as before.
    std::vector<std::int16_t> PreviewReversed;
    // Of the couples on their axes, those that act as before on the turned
    // axes (as model::CoupleAxesText names them): not named.
    std::vector<std::string> PreviewCouplesInPlace;
    // The offsets a merge walk put into global axes because the element they
    // took their axes from was merged away, named in its question.
    std::vector<std::string> MergeOffsetsReleased;
    // The loads by property code the members a merge walk took away no
    // longer take (their shares go), named in its question.
    std::vector<std::string> MergeCodeLoads;
    // The cases' loads by property code, read once for the merge walk at its
    // first merged member.
    std::optional<loads::CodeLoadLines> MergeCodeCases;
    // Springs on nodes: the common first node of the couples made (0 makes
    // couples to ground), and where a refused couple label was last told, so
    // that a walk over many nodes tells it once.
    std::int16_t NextCoupleNode2 = 0;
    // The first node the couple definition dialog proposes for its next
    // couple (the chain of "Enter"s; the second is NextCoupleNode2).
    std::int16_t NextCoupleNode1 = 0;
    std::tuple<int, int, std::size_t, std::int16_t> SpringRefusal{-1, -1, 0, 0};
    // Labels of a node walk that a routine passed over because no node bears
    // them (counted from the start of each node dispatch, told on the status
    // line at its end), and the step (current, top) in which the full couple
    // table was last told, so that a run tells it once.
    std::int32_t SkippedLabels = 0;
    std::pair<int, int> CoupleLimitTold{-1, -1};
    // Items the selection walks have chosen, counted on and never reset (a
    // pass compares the count before and after), so that "Accept Changes" is
    // not asked when a preview chose nothing; the depth of nested dispatcher
    // calls of the running command and whether it was told that its label
    // increment of 0 selects nothing (told once a command).
    std::int32_t WalkChosen = 0;
    int CommandDepth = 0;
    // The journal's change count when the outermost command began: a command
    // that changed the model redraws the view when it ends.
    std::size_t ChangesAtCommand = 0;
    bool ZeroIncrementTold = false;
    // The journal step (current, top) in which a fault of the pipe parameter
    // file was last told by the fitting operations: told once a step.
    std::pair<int, int> PipeFileFault{-1, -1};
    // The same for an element that the armed fitting selection refused.
    std::pair<int, int> FittingRefusal{-1, -1};
    // Sub-meshing: the bias values EndForces[1..6] (X first, X last, Y first,
    // Y last, Z first, Z last; 0 acts as 1), 1 in TransitionMesh while a
    // transition pattern is asked for, and the walk over a selection.
    std::array<float, 7> EndForces{};
    std::int16_t TransitionMesh = 0;
    // The sub-mesh dialog's values as its "Select" handed them over, kept
    // with the command rather than in the session's dialog values, which
    // every other window writes while the sub-mesh waits for its pick:
    // SubMeshReals[1..6] X divisions, Y divisions, element type, nodes per
    // element, start node, start element (the start labels move on after
    // each commit); with TransitionMesh 1, [0] and [1] the pattern and
    // orientation. SubMeshDivZ: the Z divisions.
    std::array<float, 7> SubMeshReals{};
    std::int16_t SubMeshDivZ = 0;
    SubMeshWalk subMesh;
    // Told the next free node and element labels after a committed sub-mesh,
    // for the start label boxes of the sub-mesh dialog; the node and element
    // input dialogs take theirs from NodeInputLabelText and ElemInputLabelText.
    std::function<void(std::int16_t nextNode, std::int16_t nextElem)> NextLabelsChanged;

    // Node reflection: 1 "Use Global Axis", and the label offset of a
    // preserved sequence (0 not yet known; the dialog clears it). Node
    // alignment: 1 "Convert to Act CSys".
    std::int16_t ReflectGlobalAxes = 0, ReflectLabelOffset = 0, AlignToActCsys = 0;
    // The plane dialog: 1 in AlignMode while it is open (the views keep their
    // origin offsets at 0), 1 in GridOn while its grid is to be drawn.
    std::int16_t AlignMode = 0, GridOn = 0;
    // The element whose end offsets a modification copies (0 removes them);
    // written by the element modification dialog.
    std::int16_t ModifyOffsetSource = 0;
    // The node chain of the beam element dialog: node 2 of the last element
    // its "Enter" made, and that node + 1 (0 until the first); they outlive
    // the dialog, so a reopened dialog continues the chain.
    std::int16_t NextElemNode1 = 0, NextElemNode2 = 0;
    // The labels a node copy or reflection would use, followed through the
    // preview pass (or ahead of a single pick) so that a command passing the
    // node capacity or placing a node beyond the coordinates a model holds
    // is refused whole: the running label and offset, and 1 once refused.
    std::int16_t NodePlanLabel = 0, NodePlanOffset = 0, NodePlanRefused = 0;
    // The rotation origin of a node translation, taken before the walk moves
    // any node: global X, Y, Z, the three local values and the system; empty
    // when there is none.
    std::vector<float> TranslateOrigin;
    // Generation: DialogInts3 (1) the label step of the elements or couples
    // made and (0) the highest label made; 1 in ArcGeneration places new
    // nodes on an arc; GenDistance the distance of a single new node from
    // the first node along the line; UseElemDefaults makes the line elements
    // that follow a node generation with the element defaults, without the
    // element generation dialog (cleared by every node generation).
    std::array<std::int16_t, 2> DialogInts3{0, 1};
    std::int16_t ArcGeneration = 0;
    float GenDistance = 0;
    bool UseElemDefaults = false;
    // The bend insertion's choices, kept by the session where its dialog
    // writes them: 1 = the new elements receive the active bend coefficients;
    // the number of elements on the arc.
    std::int16_t& ApplyBendCoeffs;
    std::int16_t& StressElem;

    // Forgets what the entry dialogs and picks took from the model in memory:
    // the next labels left for the dialogs, the node chains of the beam and
    // couple dialogs, the couples' reference element, the offset source, the
    // label offsets of preserved sequences and the generation picks' nodes.
    // Called when the model is read again or another one is read, so that no
    // dialog proposes a label or node of a model that is gone.
    void ForgetModelLabels();

    // ---- the operation registry ------------------------------------------------------

    void Register(Target target, std::int16_t code, Routine routine, std::string name = {});
    // The routine of a code, or nullptr when none is registered.
    const Routine* Find(Target target, std::int16_t code) const;
    // The user's name of an operation code for the "not available" message.
    std::string OperationName(Target target, std::int16_t code) const;

    // ---- steps shared by the dispatchers and the operations ----------------------------

    // Highlights in a drawing pass of their own on the active view.
    void DrawNode(std::int16_t node);
    void DrawElement(std::int32_t kind, std::int16_t label);
    void DrawSolidElement(std::int16_t element);
    // Whether model point (x, y, z) projects strictly inside the window box.
    bool InsideWindow(float x, float y, float z);

private:
    std::map<std::pair<int, int>, std::pair<Routine, std::string>> routines_;
};

}  // namespace edit
