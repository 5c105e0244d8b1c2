// The design data of a model: member buckling parameters per line element
// and joint can sizes per element end, held in the model store's design
// arrays while the Design Parameters task is active, and their two files:
// the member design file <model>.ELN ("ME" records) and the joint design file
// <model>.ECI ("CN" records), each after a 17-line report header. The
// renumbering of these files (and of the joint classification file
// <model>.UJClass) after the model was renumbered lives here too.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/model/store/model_store.h"
#include "common/array2.h"
#include "common/prompter.h"

namespace results {

// ---- reading ------------------------------------------------------------------

// Fill the member design arrays (dimensioned by AllocDesignArrays) from
// <model>.ELN, or the joint can data from <model>.ECI; a missing file reads
// nothing. Records of elements above ElementCount are passed over; a later
// record of an element overwrites an earlier one; the converter's short
// joint records read as the report form does. A record that cannot be read
// (the file ends inside it, a field that is no number, a label beyond 16 bits
// or negative) refuses the whole file: "Data Error in Member Design Data File
// .ELN" / "Data Error in Joint Design Data File .ECI", then the file's path
// and the line, and nothing is read from it. Return false after that message;
// the refusal is noted in st.RefusedReads (a read whole lifts it).
bool ReadMemberDesignFile(model::ModelStore& st, common::Prompter& prompter);
bool ReadJointDesignFile(model::ModelStore& st, common::Prompter& prompter);

// ---- writing -------------------------------------------------------------------

// The record texts and the report header (lines without their ending).
std::string MemberDesignRecord(int element, float effLx, float kx, float effLy, float ky, float llb,
                               bool decimalComma);
std::string JointDesignRecord(int element, int node, float wall, float od);
enum class DesignFile { Member, Joint };
std::vector<std::string> DesignFileHeader(DesignFile kind, const std::string& modelPath, const std::tm& now);

// Writes <model>.ELN: flags of the elements with any value (never for an
// element whose two end nodes are equal), zero values completed in memory
// (factors 1, lengths the element's node distance worked in double), the old
// file copied to <model>.BAK.ELN, the records in the layout DecimalComma
// chooses. A value too wide for its fixed field widens it and keeps one blank
// before it, so the file reads back as written. The file is written through a
// temporary name. A file in place that the reader refuses is not replaced
// (the save would drop its records from the refused line on): common::FileError
// names the file and the line. A file whose read this session refused and
// that the user has mended since is read again first: each element it gives
// that the session holds nothing for keeps the file's values, so the save
// never writes less than the file holds. Throws common::FileError; the dirty
// flags are the caller's.
void WriteMemberDesignFile(model::ModelStore& st, const std::tm& now);
// Writes <model>.ECI the same way (backup <model>.BAK.ECI): one record per
// element end with a can; an end whose can equals the element's tube section
// is dropped and its two values set to 0.
void WriteJointDesignFile(model::ModelStore& st, const std::tm& now);

// ---- the setters of the design dialogs ------------------------------------------

// The hand-over values of a design operation on one element.
struct DesignInput {
    std::int16_t AcceptFlag = 1;         // 0: preview pass (the element is only highlighted)
    std::int16_t PickAction = 0;         // 0 store the values, 2 remove the element's data
    std::array<float, 6> DialogReals{};  // [1..5] Lz, Kz, Ly, Ky, Llb or Wall N1, OD N1, Wall N2, OD N2
    std::function<void(std::int16_t element)> Highlight;  // draws the element highlighted
};

// The refusal of the first member design value (reals[1..5]: Lz, Kz, Ly,
// Ky, Llb, as the member dialog hands them over) out of its range; empty
// when all lie in theirs. 0 keeps the element's value (the file's writer
// completes it); otherwise a length lies from 0.001 to 99999 m and a factor
// from 0.001 to 99, the widest the member design file's fixed columns hold
// ("####0.000" and "#0.000").
std::string MemberDesignRefusal(const std::array<float, 6>& reals);

// Store the dialog values that are not 0 on element e (PickAction 0) or clear
// its data (PickAction 2); in the preview pass only highlight it. An element
// outside the arrays is passed over. True, and `dirty` set, only when the
// element's data changed: Enter on the values it holds marks nothing.
bool SetMemberDesignParams(model::ModelStore& st, std::int16_t e, const DesignInput& in, std::int16_t& dirty);
bool SetJointCanData(model::ModelStore& st, std::int16_t e, const DesignInput& in, std::int16_t& dirty);

// ---- the design data list ---------------------------------------------------------

// Paging of the list: the first label of a page runs from Min to Max and a
// page holds Page lines (14, or every element of a model of 13 or fewer).
// A model without elements has no page (Max 0, Page 0).
struct DesignListPaging {
    int Min = 1, Max = 0, Page = 0;
};
DesignListPaging ListPaging(int elementCount);

// The list line of a label: the label padded to 5 characters, then the
// member values ("####0.000" in 9 each) or the can values (wall "###0.0000"
// in 9, diameter "####0.0000" in 10, first node then second), or the label
// alone when the element has no data.
std::string DesignListLine(const model::ModelStore& st, int label, bool member);

// ---- renumbering ---------------------------------------------------------------

// map[old] = the label now, 0 for a deleted item. Labels outside the map are
// left as they are and listed in the result.
using RenumberMap = common::Array1<std::int16_t>;

struct RenumberReport {
    std::vector<std::string> Unmapped;  // "<file>: label n" for each label beyond the map
    // "<file name>: <line>" for each record line removed because the map
    // takes one of its labels to 0: no entry of a deleted item lands on
    // label 0, nor on an item that later takes the freed label.
    std::vector<std::string> Dropped;
};

// Rewrites the element labels of <model>.ELN ("ME" lines). With `write`
// false nothing is written: the report tells what would change.
void RenumberMemberDesignFile(const std::string& modelPath, const RenumberMap& map, RenumberReport& report,
                              bool write = true);
// Mode 1: element labels of <model>.ECI; 2: its node labels; 3: node labels of
// <model>.UJClass ("JCH" and "JBC" lines); 4: its element labels.
void RenumberJointDesignFiles(const std::string& modelPath, int mode, const RenumberMap& map,
                              RenumberReport& report, bool write = true);
// The joint entries of elements divided into pieces: each line of
// <model>.ECI ("CN", element then node) and <model>.UJClass ("JBC", "JCH",
// node then elements) naming an element at a node takes the element
// heir(element, node) gives in its place, when that is not 0 (the piece
// that ends at the node); every other line keeps its bytes. A file is
// rewritten only when a line changed. Throws common::FileError.
void GiveJointEntriesToPieces(const std::string& modelPath,
                              const std::function<std::int16_t(std::int16_t, std::int16_t)>& heir);
// The whole renumbering of the design files after a model renumbering, in the
// order the save runs it: with a node map the joint design file (mode 2) and
// the classification file (mode 3); with an element map the member design
// file, then modes 1 and 4. Keys are matched without regard to case; a line
// whose labels the map leaves where they are keeps its bytes, every other
// field of a renumbered line stays as it was, and a line naming a label the
// map takes to 0 is removed (report.Dropped). A file is rewritten through a
// temporary name, only when a line changed, so a failure leaves it whole.
// Missing files are passed over. Throws common::FileError. The member
// design file and the element joint entries (modes 1 and 4) take
// `memberMap` in place of the element map when given (a replaced member's
// entries kept on a holding label for its pieces).
RenumberReport RenumberDesignFiles(const std::string& modelPath, const RenumberMap* nodeMap,
                                   const RenumberMap* elementMap, const RenumberMap* memberMap = nullptr);

}  // namespace results
