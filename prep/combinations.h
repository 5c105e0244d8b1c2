// Load combinations run by the preparation program: reading a combination
// file .C<n> (a count, that many lines of case and factor, a title), the
// expansion of a combination whose lines name further combinations, and the
// generated load case that a pre-combination (or a combination run with run
// option 5) becomes: a header-only case file .L<n> and its directory entry.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "prep/prep_context.h"
#include "prep/prep_state.h"

namespace prep {

struct CombinationLine {
    std::int16_t Case = 0;
    float Factor = 0;
};
struct CombinationList {
    std::vector<CombinationLine> Lines;
    std::string Title;  // the title as one text field (cut at a comma)
};

// Reads a combination list from its text (list input: the count, then a
// whole number and a real per line, then the title), each number by the
// field reader (common::NextListNumber). Throws PrepError(62) when the text
// ends early, common::FormatError for a negative count or a field that is no
// number (or a count or case with a fraction), naming `what`, the line and
// the field, and common::OverflowError for a case number beyond 16 bits.
CombinationList ParseCombination(const std::string& text, const std::string& what);
// Reads the file (found in any letter case); PrepError(53) when missing.
CombinationList ReadCombinationFile(const std::string& path);

// ExpandNestedCombination: the combination at `path` names further
// combinations (ModelPath & ".C" & m) with factors g; the expanded list has
// one line per case of every inner combination, in file order, with the
// factor g x h, then the outer title. Writes it to ModelPath & ".~12" (left
// for later inspection; .~1234 is its intermediate) and returns its text.
// Throws PrepError(53) for a missing outer or inner file.
std::string ExpandNestedCombination(const PrepState& s, const std::string& path);

// The lines of the generated case file of case CaseText: REFORMAT, MODEL,
// TITLE, LCASE, LDESC (RunTitle), LDATE, LTIME, SCASE "Pre-Comb" and, when
// RunOption5 is 0, LSUM with the three totals in the signed real form.
std::vector<std::string> GeneratedCaseLines(const PrepState& s, const PrepContext& ctx,
                                            const std::array<float, 3>& totals);
// WriteGeneratedCaseHeader: writes ModelPath & ".L" & CaseText whole.
void WriteGeneratedCaseHeader(const PrepState& s, const PrepContext& ctx, const std::array<float, 3>& totals);

// The directory entry of generated case n: Flags(1..3) = 1, the description
// RunTitle and the current date and time.
void WriteGeneratedCaseEntry(const PrepState& s, const PrepContext& ctx, int caseNumber);

// True when the generated case n may be written: no case file .L<n> exists,
// or the one there is itself a generated case (SCASE "Pre-Comb"). A load case
// of the user's with that number must not be overwritten.
bool GeneratedCaseNumberFree(const PrepState& s, int caseNumber);

// Why the case Pre-Combine merges from the components of the entry
// (ComponentCase and ComponentFactor 1..ComponentCount, read before any is
// merged) cannot be the factored sum of their own solutions
// (common::NotFactoredSumItems), the model's restraints holding their
// freedoms in every case; empty when it is. A component whose case file
// cannot be read is passed over: reading it stops the entry.
std::vector<std::string> PreCombinationNotSumItems(PrepState& s);

// The message of a combination that lists its own number.
inline constexpr const char* kCaseNumberClash = "Load Case No and Comb No Same - Re-Number Combination";
// The message of a combination whose number is that of a user's load case,
// which its generated case would overwrite.
std::string UserCaseClashText(int caseNumber);

}  // namespace prep
