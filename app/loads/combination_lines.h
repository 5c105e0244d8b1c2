// The list lines of the combination and results SET dialogs, and what those
// dialogs hand over to the combination and SET files. Every line carries the
// case number and factor it was built from: the texts are laid out in fixed
// columns for the eye, and a case number of five digits or a factor with more
// than four decimals does not survive being read back from them, so the
// numbers are saved from the line's own values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/session/load_session.h"

namespace loads {

inline constexpr const char* kDoesNotExist = "Does NOT currently exist";
// Display pattern of a load factor in a combination line.
inline constexpr const char* kFactorPattern = "##0.0###";
inline constexpr const char* kCombinationTitle = "Load Case Combinations";
inline constexpr const char* kResultSetTitle = "Processed results SET";

// One list line with the numbers it stands for (factor 1 where a line has none).
struct CaseLine {
    std::string text;
    std::int16_t caseNo = 0;
    float factor = 1.0f;
    bool operator==(const CaseLine&) const = default;
};

// The text of a line from 1-based column `column` on ("" when shorter).
std::string FromColumn(const std::string& text, std::size_t column);
// text blank-padded on the right to width characters (a longer text is kept whole).
std::string PadTo(std::string text, std::size_t width);

// ---- combinations -----------------------------------------------------------

// Existing-case line: Str(n) padded to 7, then the stored description.
CaseLine ExistingCaseLine(std::int16_t n, const std::string& description);
// Combination line: caseText padded to 6, the factor in "##0.0###", both
// padded to 15, then the description from column 16.
CaseLine CombinationLine(const std::string& caseText, std::int16_t caseNo, float factor,
                         const std::string& description);
// The line of member k (1..CombCount) of the current combination: Str of its
// case as the case text, the description of its ".NSL" record or "Does NOT
// currently exist".
std::vector<CaseLine> StoredCombinationLines(const LoadContext& ctx);

// ---- results SETs -----------------------------------------------------------

// Processed-results line: the number without blanks padded to 6, then the
// stored description.
CaseLine ProcessedResultsLine(std::int16_t n, const std::string& description);
// SET line added from the list selection: caseText (Str form) padded to 12,
// then the description.
CaseLine SelectedSetLine(const std::string& caseText, std::int16_t caseNo, const std::string& description);
// The members of the current SET: the number without blanks padded to 13, then
// the ".NSP" description or "Does NOT currently exist".
std::vector<CaseLine> StoredSetLines(const LoadContext& ctx);

// ---- both -------------------------------------------------------------------

// The lines of the entries in use of an index (".NSL" existing cases, ".NSP"
// processed results), numbers 0..MaxNamedSets, in number order. Throws
// common::FileError when the index cannot be read.
std::vector<CaseLine> IndexLines(const LoadContext& ctx, std::string_view indexExt);

// A case number typed or shown in a box, read by the field reader (a blank
// box is case 0); nullopt when it is no number, holds a fraction or lies
// outside 0..maxNamedSets.
std::optional<std::int16_t> CaseFromText(std::string_view text, int maxNamedSets);

// The first number from `from` (up: to MaxNamedSets, down: to 0) whose record
// of the index is in use; nullopt when there is none or `from` lies outside
// 0..MaxNamedSets. Throws common::FileError when the index cannot be read.
std::optional<std::int16_t> NextInUse(const LoadContext& ctx, std::string_view indexExt, int from, bool up);

// Makes the lines the current combination (factors true) or SET: CombCount and
// CombCases (and CombFactors) 1..count from the lines' own numbers. Throws
// std::length_error beyond 32767 lines.
void HandOverLines(LoadContext& ctx, const std::vector<CaseLine>& lines, bool factors);

}  // namespace loads
