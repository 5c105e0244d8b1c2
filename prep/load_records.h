// The record handlers: each stores one load record of a case file, whose
// fields ParseLoadRecord has put in RecordFields (field n at index n, -10101
// when not given), into the case load tables, multiplied by LoadFactor.
// Records of several components add up in the same tables.
#pragma once

#include <string_view>
#include <vector>

#include "prep/prep_state.h"

namespace prep {

enum class RecordOutcome {
    Stored,      // the record went into the tables
    OutOfRange,  // its label (or direction) lies outside its range: nothing stored
    CannotAct,   // read (and kept as before), but no load of it reaches the solve:
                 // PrepState::Misfit says why
};

// A handler checks every field it converts before it stores anything, so that
// a record it cannot take leaves no part of itself behind. A full list throws
// IndexError after its count has been advanced (the preparation then reports
// the load size limit); a field too large for its type throws
// common::OverflowError.
// The nodes of the model's shells and solids (common::FiniteElementNodes),
// found once for the case being read and kept in s.CaseFiniteNodes: the case's
// verdicts and the NT handler judge a node temperature by the one mask.
const std::vector<char>& FiniteNodeMask(PrepState& s);

RecordOutcome LoadRecACCEL(PrepState& s);
RecordOutcome LoadRecNF(PrepState& s);
RecordOutcome LoadRecEP(PrepState& s);
RecordOutcome LoadRecED(PrepState& s);
RecordOutcome LoadRecTEPR(PrepState& s);
RecordOutcome LoadRecND(PrepState& s);
RecordOutcome LoadRecFP(PrepState& s);
RecordOutcome LoadRecNT(PrepState& s);
RecordOutcome LoadRecESTR(PrepState& s);
RecordOutcome LoadRecSEFO(PrepState& s);
RecordOutcome LoadRecPUDL(PrepState& s);
RecordOutcome LoadRecPTEMP(PrepState& s);
RecordOutcome LoadRecPPRESS(PrepState& s);
RecordOutcome LoadRecCDISP(PrepState& s);
RecordOutcome LoadRecCFACT(PrepState& s);
RecordOutcome LoadRecUDL(PrepState& s);
RecordOutcome LoadRecETPR(PrepState& s);

using RecordHandler = RecordOutcome (*)(PrepState&);
// The handler of a keyword (compared exactly, upper case), in the order the
// parser tries them; null for any other keyword.
RecordHandler HandlerFor(std::string_view keyword);

}  // namespace prep
