// The edits of the Model Definition task that take labels away from the items
// the load cases, groups and design data name, held until the model is saved:
// deleted nodes and elements, and elements a sub-mesh replaced by pieces.
// Each keeps the item as it stood before the edit, so that the save can tell
// an item Undo brought back (the same again) from one that took the freed
// label (another), and the labels follow every renumbering made meanwhile.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/model/store/label_removal.h"

namespace shell {

// A number that orders the edits held: each deletion and replacement takes
// the next one when it is made, and keeps it through Undo, Re-do and
// renumbering.
std::uint32_t NextEditOrder();

// A piece of a replaced element: its label, and for the pieces of a line
// element the part of the parent's length it spans, from its end 1 (length
// units). A piece of a surface or solid keeps its type and where each of its
// nodes lies in the parent, in the parent's natural coordinates (xi, eta of
// a quadrilateral, the area coordinates L2, L3 of a triangle, xi, eta, zeta
// of a hexahedron); a piece without them stands for the whole parent.
struct ElementPiece {
    std::int16_t label = 0;
    float from = 0, to = 0;
    std::int16_t type = 0;
    std::vector<std::array<float, 3>> natural;
    // A piece of a line element that is not a straight part of it (a bend
    // segment in place of the part of an arm it rounds): the span from..to
    // lies on the piece from `at` over `length` (0: the span's own length),
    // running from its end 2 when `reversed`; its axes are not the parent's
    // (`turned`), and only with `uniform` does it take the parent's
    // temperatures, initial strains and forces, group and design entries (a
    // segment two arms share takes those of one).
    float at = 0, length = 0;
    bool reversed = false, turned = false, uniform = true;
    // A piece along the parent's own line whose axes are turned against the
    // parent's (the member reversed, or the member a duplicate merged into):
    // row i holds the piece's local axis i in the parent's local axes, by
    // which a load given in the member's axes is turned onto the piece. A
    // turned piece without it takes no such load.
    std::optional<std::array<double, 9>> turn;
    // A piece off the parent's line (on an arc over it), with the parent's
    // axes: row i holds the parent's local axis i in global axes. A load
    // given in the member's axes (code 2), or a distributed one projected on
    // it (code 3), goes onto the piece in global axes (code 1) with the force
    // it had on the part of the member the piece takes over. A turned piece
    // with neither this nor `turn` takes no such load.
    std::optional<std::array<double, 9>> parentAxes;
    // The piece's length in the saved model over its length as the edit
    // measured it (the save rounds the co-ordinates of the nodes): set by
    // the save's carry, so that a place on the piece lies on it as the
    // files hold it and a value times its span keeps its total.
    double saved = 1;
    // A piece divided again whose label a renumbering took away, with the
    // parent's label of the replacement that divided it: that replacement's
    // order (0: none). The save gives the piece and that parent one holding
    // label, so that the piece's share goes on to its own pieces.
    std::uint32_t dividedBy = 0;
};

// How a replaced element's loads can go to its pieces.
enum class ReplacedKind : std::uint8_t {
    Line,     // distributed, partial and point loads each to the pieces that hold them
    Surface,  // a temperature to every piece, a face pressure to the pieces on its surface or edge
    Solid,    // a temperature to every piece, a face pressure to the pieces on that face
};

struct ElementReplacement {
    std::int16_t parent = 0;
    ReplacedKind kind = ReplacedKind::Line;
    float length = 0;  // the parent's length (line elements)
    // The parent's type and node count (surfaces and solids).
    std::int16_t parentType = 0, parentNodes = 0;
    // A surface parent's corner points (model units), by which its own
    // coordinates measure area; none: area in proportion to them.
    std::vector<std::array<float, 3>> corners;
    std::vector<ElementPiece> pieces;
    // A node the replacement leaves on no member that stays in the model (a
    // bend's corner kept as its elements' third node), by the label the load
    // cases name it: its loads act on nothing and go with the replacement.
    std::int16_t unloadedNode = 0;
    std::uint32_t order = NextEditOrder();  // when the replacement was made
    // The element's own direction reversed: its one piece is the element,
    // running from its old end 2.
    bool reversal = false;
};

// An item as it stood: what makes it that item.
using model::ElementPrint;
using model::ItemPrint;
using model::NodePrint;

// The print of an item taken to a holding label, where no item stands.
inline const ItemPrint kHeldPrint = {-1, -1};

struct LabelEdits {
    // A deleted item, or one a merge joined to another (`into`, whose loads
    // it then adds to); a couple is deleted, never merged.
    struct Deleted {
        bool node = false;
        std::int16_t label = 0;
        ItemPrint before;
        std::int16_t into = 0;
        bool couple = false;
        std::uint32_t order = NextEditOrder();  // when the item was taken away
        // A line element merged into a member that runs the other way or
        // has other axes: how its loads lie on that member (one piece).
        std::optional<ElementReplacement> onto = std::nullopt;
    };
    struct Replaced {
        ElementReplacement carry;
        ItemPrint before;  // the parent
        // The parent's label as the load cases name it while a renumbering
        // map waits for the save, or for a later renumbering to compose
        // with once a save left it out (its label when none does; 0 when no
        // case can name it). A renumbering that takes the parent's label away
        // leaves carry.parent 0, and the save's map then hands the loads of
        // this label to the pieces (HoldRenumberedParents).
        std::int16_t fileParent = 0;
        // A reversal of a plate or solid: the element as it stands reversed
        // (a member's is its print with the ends swapped).
        ItemPrint after = {};
        // Carried by a save into the files on the current labels, and held
        // for those it left on the labels before a renumbering: carried
        // again only by the save that brings those up to the map.
        bool onOldLabelsOnly = false;
    };
    // A generated node or element that takes the group of another item of
    // its kind in every saved set (a member split with "Update Group SETs"
    // answered Yes): the save appends the entries, so that Undo takes them
    // back with the item and Re-do gives them again.
    struct GroupTaken {
        bool node = false;
        std::int16_t from = 0, label = 0;
        std::uint32_t order = NextEditOrder();  // when the item was made
    };
    // A couple whose nodes a reversal swapped while its axes run from its
    // first node to its second, or that takes its axes from a member a
    // reversal turned: a load given in its axes (CDISP) turns as they turn
    // (row i: the new axis i in the old axes).
    struct CoupleTurned {
        std::int16_t label = 0;      // the couple as it stands
        std::int16_t fileLabel = 0;  // as the load cases name it (0: none can)
        ItemPrint before, after;
        std::array<double, 9> turn{};
        // The member reversed (0: the couple itself was), and its print
        // reversed: the turn holds while the member stands so.
        std::int16_t member = 0;
        ItemPrint memberAfter;
        std::uint32_t order = NextEditOrder();
    };
    std::vector<Deleted> deleted;
    std::vector<Replaced> replaced;
    std::vector<GroupTaken> taken;
    std::vector<CoupleTurned> turnedCouples;
    // The couple compactions: couples[l] is the label now of the couple the
    // load cases name l (0 when it was removed); empty when none was made.
    std::vector<std::int16_t> couples;

    // Adds the edits of `later`, made after these: an edit held already (the
    // same item taken away the same way) is not added twice; a couple map of
    // `later` is the one composed since, and replaces this one's.
    void Join(const LabelEdits& later);

    bool Empty() const
    {
        return deleted.empty() && replaced.empty() && taken.empty() && turnedCouples.empty() &&
               couples.empty();
    }
    void Clear()
    {
        deleted.clear();
        replaced.clear();
        taken.clear();
        turnedCouples.clear();
        couples.clear();
    }
    // The couple reversals still standing: the first held for a couple, while
    // the couple stands reversed against it and the member whose axes it
    // takes stands reversed, or was divided as it stood so.
    std::vector<CoupleTurned> StillTurnedCouples(const model::ModelStore& st) const;
    // After a couple compaction: `step[l]` is the new label of couple l (0
    // removed), composed with those made since the save.
    void CouplesCompacted(const std::vector<std::int16_t>& step);
    // After a renumbering: `step[l]` is the new label of label l (0 gone);
    // labels beyond it stay. An item whose label went was taken out by the
    // renumbering, whose map now carries it; a replaced parent is kept by
    // its label before the renumbering only while its pieces are in range.
    // A parent that was a piece of an earlier replacement (divided again)
    // stays linked to that piece (ElementPiece::dividedBy) rather than to a
    // label in the load cases, none of which names it.
    // After a node renumbering the prints held of elements and couples name
    // their nodes by the new labels.
    void Renumbered(bool nodes, const std::vector<std::int16_t>& step);
    // True when a deletion held here took away the member at the label of
    // `r`'s parent (deleted, or written over by a line) before the element
    // then standing there was divided: what the files hold on that label is
    // the deleted member's, and nothing of it goes to the pieces.
    bool ParentDeletedBefore(const Replaced& r) const;
    // True when `r` reversed a member that a deletion held here took away
    // after it: the deletion carries what the files hold on the label.
    bool ReversedThenDeleted(const Replaced& r) const;
    // The deletions still standing at the save: the item at the label is
    // not the one deleted (still gone, or another took the label).
    std::vector<std::int16_t> StillDeleted(const model::ModelStore& st, bool nodes) const;
    // When each label StillDeleted gives went (the latest, when it went more
    // than once), in its order.
    std::vector<std::uint32_t> DeletionOrders(const std::vector<std::int16_t>& labels, bool nodes) const;
    // The group takes of nodes (or elements) still standing at the save, in
    // the order made: the item is there and was not deleted since.
    std::vector<GroupTaken> StillTaken(const model::ModelStore& st, bool nodes) const;
    // The same for the couples, by their labels now.
    std::vector<std::int16_t> StillDeletedCouples(const model::ModelStore& st) const;
    // Records the removal the store tells of (model::StoreHooks::LabelRemoved).
    void Removed(model::LabelKind kind, std::int16_t label, const ItemPrint& before);
    // The merges still standing, each as (label gone, label kept); the
    // label kept is the one the item ends on through the later merges.
    std::vector<std::pair<std::int16_t, std::int16_t>> StillMerged(const model::ModelStore& st,
                                                                   bool nodes) const;
    // For each merge StillMerged gives, in its order, when the item reached
    // the label kept (the last merge of its chain).
    std::vector<std::uint32_t> StillMergedOrders(const model::ModelStore& st, bool nodes) const;
    // The merges of nodes (or elements) still standing: the item at the
    // label is not the one merged.
    std::vector<const Deleted*> StandingMerges(const model::ModelStore& st, bool nodes) const;
    // The later merges among `standing` that took the item merged by `d` on,
    // in order: each of the label the one before kept.
    std::vector<const Deleted*> LaterMerges(const Deleted& d,
                                            const std::vector<const Deleted*>& standing) const;
    // The label the item merged by `d` ends on through the later merges
    // among `standing`.
    std::int16_t ChainedInto(const Deleted& d, const std::vector<const Deleted*>& standing) const;
    // The replacements still standing: the parent is not back at its label.
    // Those whose parent a renumbering took away are passed over until the
    // save's map gives them a holding label.
    // A reversal counts from the element as the load cases know it: the
    // first held for a label with those made of the element since as each
    // left it (an extrusion among them), in order, while the element stands
    // as the last left it (its nodes merged into others since or not); none
    // once they bring it back as it was.
    std::vector<ElementReplacement> StillReplaced(const model::ModelStore& st) const;
    // The merges still standing whose member kept runs the other way or has
    // other axes, each as the element gone replaced by the member kept.
    std::vector<ElementReplacement> StillMergedOnto(const model::ModelStore& st) const;
    // Of those, the merges made before edit `from` whose items a merge made
    // since takes on to a member their loads in member axes cannot be
    // turned onto (the axes of a member on the way not found); none whose
    // own merge could not turn them either (that merge named them).
    std::vector<ElementReplacement> MergedOntoAxesLostSince(const model::ModelStore& st,
                                                            std::uint32_t from) const;
    // The save is about to apply the element map: each replacement whose
    // parent a renumbering took away gets a holding label from 32767 down,
    // above `highest` (every label an element or couple can hold) and none
    // that a replacement held here holds already (given by an earlier save
    // that an Undo went back across), returned
    // as (file label, holding label) for the map to send the parent's loads
    // to, so that the carry hands them to the pieces. A parent linked to
    // the piece of an earlier replacement gives its holding label to that
    // piece instead, and nothing to the map. Every replacement held for the
    // files on the labels before a renumbering is carried by this save.
    std::vector<std::pair<std::int16_t, std::int16_t>> HoldRenumberedParents(int highest);
    // The holding labels that `held` (a later state of these edits, after
    // HoldRenumberedParents) gave to replacements held here too, taken over,
    // so that files already carrying a holding label find its pieces. When
    // that save applied the element map (`elementMapApplied`), every
    // replacement held in both also names its parent as those files do
    // now: by its label at the save, or the holding label.
    void TakeHolds(const LabelEdits& held, bool elementMapApplied);
};

// An entry a save took out of a file of the set and named: the file's name,
// the line as the file held it, the entry as named ("UDL,3,..." or "element
// 3 in group 4") and the heading it is named under.
struct NamedRemoval {
    std::string file, line, text;
    const char* heading = nullptr;
};

// A file of the model set (load case, group set, design data, the list of
// files on old labels) that a save changed and an Undo across that save
// gives back when the model is next saved: the bytes wanted (none: no file)
// and the bytes the save left, which the file must still hold to be given
// back.
struct FileRestore {
    std::optional<std::string> wanted, left;
    // Entries that a save on the way to the place given back named as it
    // removed them from this file: those the give-back takes out again are
    // named again, as that save named them.
    std::vector<NamedRemoval> named = {};
};
using FileRestores = std::map<std::string, FileRestore>;

// Gives back every file of `restores` that still holds what its save left,
// to the set of the model at `modelPath` (the file of the same extension
// when the model was saved under another name since), and empties the list.
// Returns the names of those that could not be given back (changed or
// removed since, not readable, or not writable), each with the reason; a
// file changed or removed since also names the lines the give-back would
// have restored that it does not hold. The entries of `named` a give-back
// took out are added to `removed` (when given), named after the file given
// back.
std::vector<std::string> ApplyFileRestores(FileRestores& restores, const std::string& modelPath = {},
                                           std::vector<NamedRemoval>* removed = nullptr);

// The headings of the lists of entries a save removed because they named
// deleted or replaced items: loads, group set entries, design entries.
inline constexpr const char* kLoadsRemovedHeading =
    "These loads named deleted or replaced items and were removed from their load cases:";
inline constexpr const char* kGroupEntriesRemovedHeading =
    "These group set entries named deleted or replaced items and were removed:";
inline constexpr const char* kDesignEntriesRemovedHeading =
    "These design entries named deleted, merged or replaced items and were removed:";

// The removals of `removed` under their headings (loads, then group set
// entries, then design entries), each "<file>: <entry>" on its own line;
// "" when there are none.
std::string RemovalsText(const std::vector<NamedRemoval>& removed);

// The files of the model set at `modelPath` whose entries name labels of
// the model (load cases, group sets, design data, the list of files on old
// labels), each with its bytes.
std::map<std::string, std::string> DependentFileBytes(const std::string& modelPath);

}  // namespace shell
