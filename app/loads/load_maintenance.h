// Keeping the load-case files in step with the rest of the model: the merge
// of a combination into one load case (the "L" command line), the carrying of
// a node or element renumbering into every load-case file. The pipe weight
// file (.XPL) that the load totals read is written with the model's derived
// files (model::WritePipeWeights).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/session/label_edits.h"
#include "app/session/load_session.h"
#include "common/array2.h"
#include "common/load_case_lines.h"

namespace model {
class ModelStore;
}

namespace loads {

// Fields of the merge command line "L/<combination>/<case>/<description>/":
// each field counts only when a "/" ends it; leading blanks are removed,
// trailing ones stay.
struct MergeCommand {
    std::string Combination;
    std::string TargetCase;
    std::string Description;
};
MergeCommand SplitMergeCommandLine(std::string_view commandLine);

// ElemLength of every element 1..ElementCount from its two end nodes; a
// length of 0 becomes 1E-10.
void ComputeElementLengths(model::ModelStore& store);

// Builds load case <case> from combination <combination> of the command line
// and writes it (full rewrite or amendment, as every save), with its ".NSL"
// record dated now and the description of the command line, or "Merged Load
// Case from Combination " and the number when that is empty. The load tables
// must be dimensioned. Nothing is written, and false is returned with the
// reason shown, when a number is not a whole number 0..MaxNamedSets, the
// combination is missing, unreadable or empty, a case of it has no load-case file,
// a case cannot be read whole, or the write fails. A case written that cannot
// be the factored sum of its cases' own solutions (CombinationNotSumItems) is
// kept, and a last message names the cases and the items; *notFactoredSum
// (when given) is then true.
bool MergeCombinationCase(LoadContext& ctx, std::string_view commandLine, bool* notFactoredSum = nullptr);

// Renumbers every load-case file whose ".NSL" entry exists: mode 2 applies
// map (old label -> new label, 0 = deleted) to the node of ND, NF and NT
// records, mode 1 to the element of ED, EP, FP, UDL, TEPR, ESTR and SEFO
// records, mode 3 to the geometric property code of PUDL, PTEMP and PPRESS
// records, keywords in any letter case. Every line is written trimmed; lines
// of other kinds, and labels outside the map, stay; a line whose label the
// map takes to 0 is dropped and named in `dropped` (file name and line),
// so that no load reaches an item that later takes the freed label. Each
// file is rewritten whole through a temporary name. A case whose file is
// missing is passed over; one that cannot be read or written is left as it
// was and named in the texts returned. Any other mode throws
// std::invalid_argument.
std::vector<std::string> RenumberLoadFiles(const model::ModelStore& store, int mode,
                                           const common::Array1<std::int16_t>& map,
                                           std::vector<std::string>* dropped = nullptr);

// The lines RenumberLoadFiles(store, mode, map) would drop, as it names
// them ("<file>: <line>"), and the cases that cannot be read; nothing is
// written.
std::vector<std::string> LoadsTakenAway(const model::ModelStore& store, int mode,
                                        const common::Array1<std::int16_t>& map);

// The edits that take labels away, as the load cases meet them.
struct LabelCarry {
    std::vector<std::int16_t> deletedNodes, deletedElements;
    // Items a merge joined to another: (label gone, label kept).
    std::vector<std::pair<std::int16_t, std::int16_t>> mergedNodes, mergedElements;
    // When each of mergedElements reached the member kept (the last merge of
    // its chain, shell::NextEditOrder): the lines it hands on go through the
    // edits of that member made since (reversals, divisions, deletions and
    // moves) as the member's own lines do. Empty: they stay as carried.
    std::vector<std::uint32_t> mergedElementOrders;
    std::vector<shell::ElementReplacement> replaced;
    // Of mergedElements, those whose member kept runs the other way or has
    // other axes: the element gone with the member kept as its one piece.
    std::vector<shell::ElementReplacement> mergedOnto;
    // Couples a compaction renumbered: couples[l] is the label now of the
    // couple the cases name l (0 removed); labels beyond it stay.
    std::vector<std::int16_t> couples;
    // Couples reversed whose axes turned with them, by the label the cases
    // name them: row i of the turn holds the new axis i in the old axes.
    std::vector<std::pair<std::int16_t, std::array<double, 9>>> turnedCouples;
    // Couples deleted, by the labels the cases name them.
    std::vector<std::int16_t> deletedCouples;
    // When each of deletedElements went (shell::NextEditOrder); empty: every
    // deletion counts as made after every replacement. A label deleted
    // before a replacement was made named another item than the piece that
    // took it: that piece keeps its share of its parent's loads.
    std::vector<std::uint32_t> deletedElementOrders;
    // Nodes that stay in the model on no member: their loads go, their
    // other entries stay.
    std::vector<std::int16_t> unloadedNodes;

    bool Empty() const
    {
        return deletedNodes.empty() && deletedElements.empty() && mergedNodes.empty() &&
               mergedElements.empty() && replaced.empty() && couples.empty() && deletedCouples.empty() &&
               unloadedNodes.empty() && turnedCouples.empty();
    }
};

// One record of a load case under `carry`: the lines that take its place
// (the line itself when it names nothing edited, a line per piece that
// holds the load when it names a replaced element, the line on the couple's
// new label for a CDISP or CFACT record, none when its item is deleted or
// removed or the load cannot go to the pieces). A dropped line is added to
// `dropped`.
std::vector<std::string> CarryLoadLine(const std::string& line, const LabelCarry& carry,
                                       std::vector<std::string>& dropped);

// Where position k (1-based) of the node list of a plate or solid of `type`
// with `count` nodes lies in its natural coordinates (as an ElementPiece
// holds them); none for a family whose faces the carry does not place.
std::optional<std::array<float, 3>> NodeNatural(std::int16_t type, int count, int k);

// The lines of the load cases in use that load a geometric property code
// (PUDL, PTEMP, PPRESS) and act as the case reader judges them against the
// model (common::ReadCaseLines), each with its file's name and its fields;
// a case or index that cannot be read is named in `problems`. Read once for
// a walk over many members.
struct CodeLoadLine {
    std::string file;  // the case file's name
    std::string text;  // the line as written, without the blanks around it
    common::LoadRecordFields fields;
};
struct CodeLoadLines {
    std::vector<CodeLoadLine> lines;
    std::vector<std::string> problems;
};
CodeLoadLines ReadCodeLoadLines(const model::ModelStore& store);

// Of `cases`, the loads on `code`, which member `element` of that code, taken
// out of the model, no longer takes, as "<file>: <line> (element <e>)" texts
// (after the problems of reading them); a distributed load adds the force it
// put on the member, of `length` with direction cosines `cosines` (a negative
// direction loads its projected length).
std::vector<std::string> CodeLoadsOfMember(const CodeLoadLines& cases, int element, int code, double length,
                                           const std::array<double, 3>& cosines);

// The element loads of the load cases in use on the replaced elements of
// `carry` that cannot go to their pieces (see CarryLoadLine), and every
// load on the deleted items, as "<file>: <line>" texts, without changing
// anything: what the edit names before the user accepts it.
std::vector<std::string> LoadsNotCarried(const model::ModelStore& store, const LabelCarry& carry);

// The lines of the case files the case index does not list
// (UnlistedCaseFiles) that `carry` would move, divide or take away (those on
// its deleted, merged and replaced items), which no save changes, as
// "<file>: <line>" texts.
std::vector<std::string> LoadsLeftUnlisted(const model::ModelStore& store, const LabelCarry& carry);

// The loads of the cases in use on each node of `nodes` (labels as the
// cases name them; 0 names nothing), as LoadsNotCarried names them for that
// node deleted alone: entry i for nodes[i]. Each case file is read once,
// whatever the number of nodes.
std::vector<std::vector<std::string>> NodeLoadsNotCarried(const model::ModelStore& store,
                                                          const std::vector<std::int16_t>& nodes);

// The member loads (ED, EP) of the load cases in use, and of the case files
// beside them the index does not list, on `members` (each as
// the cases name it, with the label the model holds it at now) whose places
// lie off the member as it stands, by the one rule of every reader
// (common::MemberLoadPlaceFault on the member's clear span, MemberSpanOf),
// as "<file>: <line> (element <e>: <why, naming the field>)" texts, after
// the problems of reading the cases. Nothing is changed: what an edit that
// moves a member's end names.
//
// With `save`, the lines of the cases in use are judged as that save writes
// them (its element map, then its carry, each line as CarryLoadFiles writes
// it) on the members by their labels now, and named as written then; the
// unlisted files, which no save changes, as they stand.
struct MemberOnFile {
    std::int16_t file = 0, now = 0;
};
struct CasesAsSaved {
    // The element map the save applies first (a renumbering it follows).
    std::optional<common::Array1<std::int16_t>> elementMap;
    // Then the edits since the last save.
    LabelCarry carry;
};
std::vector<std::string> MemberLoadsOffTheirMembers(const model::ModelStore& store,
                                                    const std::vector<MemberOnFile>& members,
                                                    const CasesAsSaved* save = nullptr);
// The element loads the save `save` writes on `elements` (labels now), as
// "<file>: <line>" texts as it writes them: what goes with those elements
// when they are taken away before that save.
std::vector<std::string> LoadsOnAsSaved(const model::ModelStore& store,
                                        const std::vector<std::int16_t>& elements, const CasesAsSaved& save);

// Rewrites every load case in use under `carry`, except the files of
// `leaveAlone` (those still on old labels), which are rewritten under
// `onOldLabels` instead (the edits as those files name their items) and keep
// their write time. The lines dropped are named in `dropped` ("<file>:
// <line>"); the files that could not be rewritten are returned.
std::vector<std::string> CarryLoadFiles(const model::ModelStore& store, const LabelCarry& carry,
                                        const std::vector<std::string>& leaveAlone,
                                        const LabelCarry& onOldLabels, std::vector<std::string>& dropped);

}  // namespace loads
