// Whether a load case merged from the cases of a combination is the factored
// sum of the cases' own solutions. The combining table (common/load_case_lines.h)
// says how each record's values add across the cases; the merged case is then
// solved as one case, which equals the factored sum of the cases solved one by
// one only where superposition holds. Two things break it:
//   - a freedom a case prescribes (ND) is held in the merged case, while a
//     case that leaves it free moves it in its own solution whatever it loads,
//     unless the model itself restrains that freedom;
//   - a lumped mass (NF field 8, not factored) of one case meets the
//     acceleration (ACCEL) of another case in the merged case, and in neither
//     case's own solution.
// Every other record is linear in its factored values: temperatures and
// pressures combine as factored rises (AcrossCases::FactoredRise), and the
// records the solver never reads (Reach: SEFO, CDISP and CFACT, whose time
// curve is not factored) move nothing. The main program's merges and the
// preparation's Pre-Combine read a combination by this one rule.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/case_model.h"

namespace common {

// One case of a combination as its file stands.
struct CombinedCase {
    std::string Name;                // the case as the notice names it: "2"
    float Factor = 0;                // its factor in the combination
    std::vector<std::string> Lines;  // the lines of its case file, as written
};

// Whether the model holds freedom `freedom` (1..6: Tx, Ty, Tz, Rx, Ry, Rz) of
// `node` in every case by a restraint of its own.
using RestrainedFreedom = std::function<bool(int node, int freedom)>;

// Why the case merged from `cases` cannot be the factored sum of their own
// solutions, one text an item, each naming the cases and the item:
//   "node 5 Ty is held by load case 1 (ND) and free in load case 2, which
//    loads the model"
//   "the lumped mass at node 5 of load case 1 (NF) meets the acceleration of
//    load case 2 (ACCEL)"
// Empty when it is the factored sum. A case of factor 0 adds nothing but its
// lumped masses, which the merge takes unfactored. A case loads the model only
// by lines that act: each case's lines are judged against `model` as every
// reader judges them (ReadCaseLines), and only a line taken (or one whose
// temperature difference alone does not act) counts; a line refused, not
// applied, passed over or not acting holds, loads and weighs nothing here. A
// wave-load or motion case (SCASE WLOAD, MOTIO) loads the model from files of
// its own and holds no freedom, mass or acceleration of its text.
std::vector<std::string> NotFactoredSumItems(std::span<const CombinedCase> cases,
                                             const RestrainedFreedom& restrained, const CaseModelView& model);

// The first `shown` items joined by `separator`, and "and N more" after
// them when there are more.
std::string NotFactoredSumList(const std::vector<std::string>& items, std::size_t shown,
                               std::string_view separator);

}  // namespace common
