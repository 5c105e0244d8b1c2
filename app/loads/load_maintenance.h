// Keeping the load-case files in step with the rest of the model: the merge
// of a combination into one load case (the "L" command line), the carrying of
// a node or element renumbering into every load-case file. The pipe weight
// file (.XPL) that the load totals read is written with the model's derived
// files (model::WritePipeWeights).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/session/load_session.h"
#include "common/array2.h"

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
// a case cannot be read whole, or the write fails.
bool MergeCombinationCase(LoadContext& ctx, std::string_view commandLine);

// Renumbers every load-case file whose ".NSL" entry exists: mode 2 applies
// map (old label -> new label, 0 = deleted) to the node of ND, NF and NT
// records, mode 1 to the element of ED, EP, FP, UDL, TEPR, ESTR and SEFO
// records, keywords in any letter case. Every line is written trimmed; lines
// of other kinds, and labels outside the map, stay. Each file is rewritten
// whole through a temporary name. A case whose file is missing is passed
// over; one that cannot be read or written is left as it was and named in
// the texts returned. Any other mode throws std::invalid_argument.
std::vector<std::string> RenumberLoadFiles(const model::ModelStore& store, int mode,
                                           const common::Array1<std::int16_t>& map);

// After a renumbering whose load cases, groups and design data were left as
// they were (No to the update question of the save), <model>.OLDLAB lists
// those files, one path a line (CR LF). A file listed that has not been
// written since the list still names nodes and elements by the labels they
// had before the renumbering.
inline constexpr const char* kOldLabelsExt = ".OLDLAB";

// Writes the list of `files` (through a temporary name; throws
// common::FileError), or removes it when `files` is empty.
void WriteOldLabelFiles(const std::string& modelPath, const std::vector<std::string>& files);

// The files of the list that still hold the old labels (listed, present, and
// not written after the list was), in the list's order; empty without a list
// or when it cannot be read.
std::vector<std::string> FilesWithOldLabels(const std::string& modelPath);

}  // namespace loads
