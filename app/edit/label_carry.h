// The loads, restraints, group members and design entries of the items an
// edit takes away: named before the edit is accepted, and carried to the
// items that take their place, or dropped and named, when the model is saved
// (shell::LabelEdits holds the edits until then).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/loads/load_maintenance.h"
#include "app/model/store/element_axes.h"
#include "app/session/label_edits.h"

namespace model {
class ModelStore;
}

namespace shell {
class Session;
}

namespace loads {
struct LabelCarry;
}

namespace edit {

class EditContext;
struct RenumberOutcome;

// The text added to "Accept Changes" for the nodes (true) and elements of
// `items` that are about to be deleted: their restraints, the loads of the
// load cases in use, the group set entries and the design entries that go
// with them, and the offsets that take their axes from them; empty when
// nothing goes.
// The loads of deleted `couples` (CDISP, CFACT) are named with them.
// `what` names the edit: "deleted", "moved" for elements moved to other
// nodes, which the save treats as new members, or "replaced" for elements
// new ones are written over; the last two also name the elements' own
// offsets.
std::string DeletionNotice(const shell::Session& s, const std::vector<std::pair<bool, std::int16_t>>& items,
                           const std::vector<std::int16_t>& couples = {},
                           const std::string& what = "deleted");

// The paragraph naming the lines of the case files the case index does not
// list that `carry` would move, divide or take away (loads::
// LoadsLeftUnlisted): no save changes those files, and the lines stay as
// written on the `what` ("merged") items; empty when none does.
std::string UnlistedNotice(const shell::Session& s, const loads::LabelCarry& carry, const std::string& what);

// The same for sub-meshed parents of these kinds: the loads that cannot go
// to the pieces (a face pressure on a split solid face, an uneven pressure
// on a plate, a member load on a surface element), the parents' group set
// entries and joint design entries, and the offsets on their axes.
// `pieceTypes` (by parent; 0 or none: the parent's) is the element type the
// pieces take: a face load their family has no face for is named.
std::string SubMeshNotice(const shell::Session& s,
                          const std::vector<std::pair<std::int16_t, shell::ReplacedKind>>& parents,
                          const std::vector<std::int16_t>& pieceTypes = {});

// The same for a bend put into the corner between two arms (`arms`: each
// arm as the bend replaces it, by itself on its shortened length and by the
// bend segments over the part it takes over; labels as the model holds
// them): the loads that cannot go to the bend, and those and the restraint
// of the `corner` node when no member end joins it any more (0: one does);
// a corner `cornerKept` as the bend elements' third node keeps its group
// entries and restraint, and only its loads are named. `spanChanges` names,
// for an arm with an offset at the corner, how the length its loads along
// its whole length act over changes (empty texts name nothing).
std::string BendNotice(const shell::Session& s, std::vector<shell::ElementReplacement> arms,
                       std::int16_t corner, bool cornerKept = false,
                       const std::vector<std::string>& spanChanges = {});

// The elements standing at `labels` (other than `except`, and each once)
// that new elements about to be written there would replace: a generator
// or divider given a start label by the user writes over them.
std::vector<std::int16_t> StandingElements(const model::ModelStore& st,
                                           const std::vector<std::int64_t>& labels, std::int16_t except = 0);
// The couples standing at the labels of `written` (label, first node,
// second node) that the couples about to be written there would replace:
// those a couple on other nodes takes, as an SC line over the label takes
// them (the same nodes again keep the couple and what names it).
struct CoupleWritten {
    std::int16_t label = 0, node1 = 0, node2 = 0;
};
std::vector<std::int16_t> StandingCouples(const model::ModelStore& st,
                                          const std::vector<CoupleWritten>& written);
// The first node standing at labels first..last (0: none). A generator
// given a start node by the user writes its new nodes there: over a
// standing node it would move it, and every element on it, so it refuses,
// as a copy refuses a node label in use.
std::int16_t StandingNode(const model::ModelStore& st, int first, int last);
// The same for new nodes labelled `labels` (a generation between two nodes,
// on an element or on an arc, whose labels the user types).
std::int16_t StandingNode(const model::ModelStore& st, const std::vector<std::int64_t>& labels);
// The refusal naming it: "Node label 7 is in use: the new nodes need free
// labels".
std::string NodeInUse(std::int16_t node);
// The text added to "Accept Changes" for them: each goes as a deletion takes
// it (its loads, group and design entries, its own offsets, and the offsets
// and couples on its axes), never left for the element written there.
// The `couples` written over go with their loads (CDISP, CFACT), group
// entries and own offsets. The nodes they held that nothing joins once they
// go, but the `joining` nodes of the items written there, are named with
// their loads as a deletion names them ("once the element is replaced").
std::string ReplacedNotice(const shell::Session& s, const std::vector<std::int16_t>& standing,
                           const std::vector<std::int16_t>& couples = {},
                           const std::vector<std::int16_t>& joining = {});
// The paragraph of DeletionNotice naming what goes at the save with the
// `elements` and `couples` taken away, `what` ("deleted", "replaced"): the
// loads of the cases in use, the group set and design entries, each as the
// save names it, and nothing of their offsets or nodes; empty when nothing
// goes. What is named is read from the files by label, so the labels may
// hold the items written there already. `nodes` taken away too name their
// loads and entries the same way (and the restraint the model holds). The
// case files beside the model the case index does not list are named with
// their lines on the items, kept, as no save changes them.
std::string EntriesGoingNotice(const shell::Session& s, const std::string& what,
                               const std::vector<std::int16_t>& elements,
                               const std::vector<std::int16_t>& couples = {},
                               const std::vector<std::int16_t>& nodes = {});
// Takes each of them away as a deletion does, journalled, before the new
// elements are written (and before their own replacement is held, so that
// the save drops what named the old element and gives the new one only its
// own). Returns the offsets and couples it put into global axes and the
// elements' and couples' own offsets, as OffsetsNotice names them.
std::vector<std::string> RemoveReplaced(EditContext& c, const std::vector<std::int16_t>& standing,
                                        const std::vector<std::int16_t>& couples = {});

// The question put before a deletion or sub-mesh acts: "Accept Changes" and
// the notice.
std::string AcceptQuestion(const std::string& notice);
// Items standing at labels an edit writes are replaced as a definition line
// over their label replaces them: when any `stands`, "Accept Changes" names
// what goes with them (`notice`, as ReplacedNotice gives it) first. False:
// declined, and nothing is to change.
bool ReplacementAccepted(EditContext& c, bool stands, const std::string& notice);
// Two paragraphs of a notice, either of which may be empty.
std::string JoinedNotices(const std::string& a, const std::string& b);
// What else joins node `n` than elements `e1` and `e2` (and couple `k`):
// each member end, finite element and couple there, named as "element 6" or
// "elements 4, 5 and couple 2"; empty when nothing does.
std::string JoinedElsewhere(const model::ModelStore& st, std::int16_t n, std::int16_t e1, std::int16_t e2,
                            std::int16_t k = 0);

// The nodes `nodes` that an edit leaves with no element or couple joining
// them once `what` ("the element is moved") stay, with their loads (the one
// rule for freed nodes): each that a load case names is named with its
// loads, which act on no member. Empty when none is.
std::string FreedNodesNotice(const shell::Session& s, const std::vector<std::int16_t>& nodes,
                             const std::string& what);
// The same for a deletion: of the nodes `held` that the elements (false) and
// couples (true) deleted held, those no element or couple joins but
// `elements` and `couples` (about to be deleted; none once they are gone),
// each named "once the element is deleted" (or the couple, or the elements
// and couple, that held it). DeletionNotice adds it to what it names. Items
// written over labels free nodes by the same rule: `verb` "replaced" names
// them so, and `joining` are the nodes the items written there will join.
std::string DeletionFreedNotice(const shell::Session& s,
                                const std::vector<std::pair<bool, std::int16_t>>& held,
                                const std::vector<std::int16_t>& elements = {},
                                const std::vector<std::int16_t>& couples = {},
                                const std::string& verb = "deleted",
                                const std::vector<std::int16_t>& joining = {});

// Where each node stands (its global co-ordinates, by label): taken before
// an edit that may move nodes, to find those it moved.
struct NodePlaces {
    std::vector<std::array<float, 3>> at;
    std::vector<char> defined;
};
NodePlaces NodePlacesOf(const model::ModelStore& st);
// The nodes standing now, and before, that stand elsewhere than `before`.
std::vector<std::int16_t> MovedNodes(const model::ModelStore& st, const NodePlaces& before);
// The message after nodes were moved (`moved`): the member loads of the load
// cases in use on the members that end at them that now lie off their
// member (the case file, the line, the element and the field, as
// loads::MemberLoadsOffTheirMembers names them). Each line is judged and
// named as the next save writes it, by the save's own carry (a renumbering
// followed, then the reversals, divisions and other edits since the last
// save), on the element that holds it then. The move stands and the loads
// stay as written, for the user to change: the analysis refuses them until
// then. Empty when none is.
std::string MovedNodesNotice(const shell::Session& s, const std::vector<std::int16_t>& moved);
// The load cases in use as the next save writes them: the element map of a
// renumbering it follows (with the parents it takes away held for their
// pieces), then the edits since the last save. Without it (the map cannot
// be read), `problem` says why.
std::optional<loads::CasesAsSaved> CasesAsNextSaved(const shell::Session& s, std::string& problem);
// The divisions the next save carries (CasesAsNextSaved), those whose
// parent a renumbering took away since among them.
std::vector<shell::ElementReplacement> DivisionsAsNextSaved(const shell::Session& s);
// The members divided since the last save and their pieces, by their labels
// now: the cases name none of them by those labels until the save.
std::vector<std::int16_t> DividedSinceSave(const shell::Session& s);
// The member loads that lie off `members` once the next save has written
// them (CasesAsNextSaved), named as loads::MemberLoadsOffTheirMembers names
// them, but those of the cases left on the labels before a renumbering.
std::vector<std::string> LoadsOffAsSaved(const shell::Session& s,
                                         const std::vector<loads::MemberOnFile>& members);
// The same told to the user at once as a message, for an edit that moved
// nodes since `before`.
void TellLoadsOffMovedMembers(shell::Session& s, const NodePlaces& before);

// The same for members about to be reversed (`reversed`: each as its loads
// would lie on it reversed, labels as the model holds them): where a
// member's axes are not found, its loads in its own axes, which cannot be
// turned with it; and for couples about to be reversed whose axes turn
// (`couples`: by the label the cases name them, with the turn), their
// displacements that no one freedom of the new axes can give. Then the
// lines on them of the case files the index does not list, which stay as
// written (UnlistedNotice).
std::string UnturnedNotice(const shell::Session& s, const std::vector<shell::ElementReplacement>& reversed,
                           const std::vector<std::pair<std::int16_t, std::array<double, 9>>>& couples = {});
// The paragraph naming the loads of plane elements about to be extruded
// into solids (`extruded`: each as its face loads would lie on its solid,
// labels as the model holds them) that no face of the solid can take (an
// edge's load); empty when none is.
std::string ExtrusionNotice(const shell::Session& s, const std::vector<shell::ElementReplacement>& extruded);
// The paragraph naming the solids a reversal leaves as they stand (`left`,
// as "Element 6: type 70 with 6 nodes"), their loads with them; empty when
// none is.
std::string NotReversedNotice(const std::vector<std::string>& left);

// The text a merge puts in "Accept Changes" after its walk, for the nodes and
// elements it joined to others (`edits`, as PendingLabelEdits holds them):
// their group set entries and the design entries of the elements, which go
// when the model is saved (a node's joint entries follow the element ends
// to the node kept), and the offsets it put into global axes (`offsets`, as
// ReleaseOffsetAxes named them); empty when nothing goes. The loads in the
// member's own axes of an element merged into one running the other way or
// on other axes go when either's axes are not found. The loads by property
// code the merged members took (`codeLoads`, as loads::CodeLoadsOfMember
// names them) lose their shares. The lines of the case files the index does
// not list on the merged items stay as written, named.
std::string MergeNotice(const shell::Session& s, const std::vector<shell::LabelEdits::Deleted>& edits,
                        const std::vector<std::string>& offsets, const std::vector<std::string>& codeLoads);

// The paragraph naming the offsets and couples (`named`, as OffsetsOnAxesOf
// names them) that take their axes from the `what` elements: each offset's
// reference goes and it is kept in global axes where it stands; each couple
// takes `coupleAxes` ("the global axes", "the axes of the element kept").
// An element's own offsets among them (model::OwnOffsetTexts) are named in a
// paragraph of their own: they go with the member written over its label.
// Empty when nothing is named.
std::string OffsetsNotice(const std::vector<std::string>& released, const std::string& what,
                          const std::string& coupleAxes);
inline constexpr const char* kGlobalAxes = "the global axes";
// What a couple on a reversed member's axes takes: those axes, turned.
inline constexpr const char* kReversedCoupleAxes = "the axes of the reversed element, which turn with it";

// The offset ends of the elements and couples that take their axes from one
// of `elements`, as "Offset of element 4, end 1: axes of element 3" texts;
// the offsets of `elements` themselves are not named. What a deletion or a
// sub-mesh names before it acts.
std::vector<std::string> OffsetsOnAxesOf(const model::ModelStore& st,
                                         const std::vector<std::int16_t>& elements);

// Element `element` is about to go: every offset end of another element or
// couple that takes its axes from it is put into global axes, journalled,
// so that no offset names the freed label (nor the element that later takes
// it). The offset keeps its place while `element` still stands; otherwise
// its components are taken as global, as the save reads a missing
// reference. Returns the ends changed, named as OffsetsOnAxesOf names them.
std::vector<std::string> ReleaseOffsetAxes(EditContext& c, std::int16_t element);

// Element `element` is about to go: every couple that takes its axes from
// it takes them from `heir` instead (a piece of a line element, which runs
// the same way), or from the global axes when `heir` is 0, journalled.
// Returns the couples changed, as "Couple 3: axes of element 3" texts.
std::vector<std::string> ReleaseCoupleAxes(EditContext& c, std::int16_t element, std::int16_t heir = 0);

// Element `element` taken away by the store's one removal
// (model::RemoveElement), the items it changes journalled; returns the
// offsets and couples it put into other axes, as the two above name them.
std::vector<std::string> RemoveElement(EditContext& c, std::int16_t element, std::int16_t heir = 0);
// The same for an element that stays on its label as another member
// (model::ReleaseElement): its fields stay.
std::vector<std::string> ReleaseElement(EditContext& c, std::int16_t element);

// The label that the load cases give to node (true) or element `label` now:
// the label itself while no renumbering map waits for the save, else the
// label the map started from; 0 when the map gives no case's label this one
// (the item was made after the renumbering) or cannot be read.
std::int16_t FileLabel(const shell::Session& s, bool nodes, std::int16_t label);

// The label the renumbering map on disc started from for node (true) or
// element `label`, as FileLabel gives it, also once a save left the map's
// renumbering out: the map then stays for the next renumbering to compose
// with, and the save that carries that one brings the files listed on the
// old labels up by it. The label itself without a map.
std::int16_t MapStartLabel(const shell::Session& s, bool nodes, std::int16_t label);

// A straight member from node `n1` to node `n2` divided into the elements
// `pieces`: `carry` takes its length and each piece spanning the part of the
// member between its own ends, measured from `n1`; a piece off the member's
// line (on an arc over it) spans the part under it, and takes a load given in
// the member's axes, or projected on it, in global axes when the member's
// `axes` (MemberAxisRows, before the division) are known, else none.
// A piece with rigid end offsets along the member spans its clear length,
// as the pieces' offsets stand when it is called.
void PlaceLinePieces(model::ModelStore& st, int n1, int n2, const std::vector<int>& pieces,
                     shell::ElementReplacement& carry,
                     const std::optional<std::array<double, 9>>& axes = std::nullopt);
// Whether one of `points` lies off the straight member from node `n1` to
// node `n2` (on an arc over it), as PlaceLinePieces tells a piece off it.
bool OffMemberLine(const model::ModelStore& st, int n1, int n2, const std::vector<model::Vec3>& points);
// The text added to "Accept Changes" before line element `member` is divided
// by new nodes at `points` (from its node 1 to its node 2) on an arc over it:
// the loads its pieces cannot take, as PlaceLinePieces measures them, and the
// offsets and couples on its axes, which the split puts into global axes.
std::string ArcSplitNotice(shell::Session& s, std::int16_t member, const std::vector<model::Vec3>& points);

// The label the load cases give to couple `couple` now: the label itself
// unless a couple compaction waits for the save, else the label it started
// from; 0 when no case's label leads to it.
std::int16_t CoupleFileLabel(const shell::Session& s, std::int16_t couple);

// The axes of line element `e` as the save finds them (the rotation that
// points local y at its third node when it has one); none when they cannot
// be found.
std::optional<model::AxisMat> MemberAxes(model::ModelStore& st, std::int16_t e);
// The same as rows (row i: local axis i in global axes), leaving the
// element's rotation as it stands.
std::optional<std::array<double, 9>> MemberAxisRows(model::ModelStore& st, std::int16_t e);

// Row i: axis i of `to` in the axes `from`, each value within rounding of a
// whole number made that number.
std::array<double, 9> TurnBetween(const model::AxisMat& from, const model::AxisMat& to);

// The axes of couple k where they depend on the order of its nodes: from
// its first node to its second (no reference element or co-ordinate system,
// the nodes apart), or those of a co-ordinate system whose directions change
// from point to point (cylindrical, spherical, conical) at its first node;
// none else, and none where that system gives no directions there (a node on
// its axis).
std::optional<model::AxisMat> CoupleNodeAxes(const model::ModelStore& st, std::int16_t k);

// Line element `e`, whose axes were `from` (MemberAxes), as member `onto`
// takes its loads: one piece spanning `onto` from end to end, running from
// onto's end 2 when `reversed`, with a load in the member's axes turned as
// onto's axes stand against `from` (none known: such a load cannot go). None
// when onto runs the same way on the same axes: its loads stand as they are.
std::optional<shell::ElementReplacement> MemberOnto(model::ModelStore& st, std::int16_t e,
                                                    const std::optional<model::AxisMat>& from,
                                                    std::int16_t onto, bool reversed);

// Before a renumbering of nodes (true) or elements: for each deletion held
// in Session::PendingLabelEdits, the label the load cases give a merged item
// of that kind (FileLabel), 0 for every other; FollowRenumbering takes it.
std::vector<std::int16_t> MergedFileLabels(const shell::Session& s, bool nodes);

// After a renumbering: the pending edits follow its labels. A merged item
// whose label the renumbering takes away, while the item it joined stands,
// keeps its loads for that item: the map sends its label in the load cases
// (`fileLabels`, as MergedFileLabels gave them before the renumbering) to a
// holding label above every item's, which the merge held then carries to
// the item kept at the save, as it would have without the renumbering.
void FollowRenumbering(shell::Session& s, bool nodes, const RenumberOutcome& outcome,
                       const std::vector<std::int16_t>& fileLabels = {});

// At the save: the deletions, merges and sub-meshes still standing carried
// into the load cases (except those still on old labels), the group sets and
// the design data (the entries of deleted and merged items removed, never
// left on label 0 or a freed label); what was dropped is named in one
// message. The pending edits are forgotten. Returns what it named: the
// loads, group set entries and design entries it took out of their files.
std::vector<shell::NamedRemoval> CarryPendingLabelEdits(shell::Session& s);

}  // namespace edit
