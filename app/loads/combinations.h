// Load combinations (model path, ".C", number; index ".NSC"), processed result
// sets (".Q", number; index ".NSS") and the model's batch file of commands for
// the batch program. The current combination or set is session.CurComb,
// CurCombTitle, CombCount with the store's CombCases and CombFactors.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/session/load_session.h"

namespace loads {

// Combination file: line 1 the number of cases as a number (" 2 "), then one
// line per case (the case number from column 1, the factor in the general
// form from column 15), then the title.
//
// Mode 0 writes the current combination to its file (whole, through a
// temporary name) and then session.CurNamedSet as its ".NSC" record; mode 1
// reads the file into the current combination, leaving the index alone; mode
// 2 deletes the file and writes session.CurNamedSet as its record; any other
// mode does nothing. session.CurComb must be a whole number 0..MaxNamedSets.
// Returns false when mode 1 finds no file ("Combination DOES not Exist" is
// shown and the current combination stays as it was), and when mode 0 would
// write over a file whose read this session refused and the user keeps it
// (the question names the file and why; a file changed since is read again
// first); true otherwise. A refused read is noted in store.RefusedReads.
// Throws std::invalid_argument for a bad combination number,
// common::FormatError for a file that does not hold its count of cases or
// holds a field the field reader refuses (named with its line; the current
// combination stays), common::FileError for a file that cannot be read or
// written.
bool CombinationFile(LoadContext& ctx, std::int16_t mode);

// Why the case merged from the cases of the current combination listed in
// `entries` (indices 1..CombCount into the store's CombCases and CombFactors)
// cannot be the factored sum of the cases' own solutions
// (common::NotFactoredSumItems), the model's restraints holding their
// freedoms in every case; empty when it is. A case file that cannot be read
// is passed over: the merge itself names it.
std::vector<std::string> CombinationNotSumItems(const LoadContext& ctx, const std::vector<int>& entries);

// The message that names them after `head` ("Combination 3 was merged"), one
// item a line: the merged case is kept as the user asked for it.
std::string NotFactoredSumMessage(const std::string& head, const std::vector<std::string>& items);

// Result set file: the title, then one case number per line. Modes as
// CombinationFile, with ".Q" and ".NSS"; mode 1 skips empty fields, refuses
// a case that is no whole number naming its line and field, and
// "SET DOES not Exist" is its message. CombFactors is not used.
bool ResultSetFile(LoadContext& ctx, std::int16_t mode);

// Every combination (".C", index ".NSC") and results SET (".Q", index
// ".NSS") in use whose file lists load case `caseNo`, named as a question
// names it: "Combination 2 (Dead + wind)", "Results SET 1". An entry whose
// file cannot be read may list the case: it is named with why it was not
// read. An index that cannot be read is named by its error.
std::vector<std::string> EntriesUsingCase(const std::string& modelPath, int maxNamedSets, int caseNo);

// The pick of a combination or SET to open: `select` shows the selection
// under request code `request` (dialogMode is set to it first), which reads
// the picked entry's file. The members and title held before are let go
// first; a cancelled selection (dialogMode no longer `request`) gives them
// back, and so does a pick whose file could not be read (the selection shows
// the failure) and which leaves the number held before current: a save then
// writes the members that file holds, never fewer. True when a pick was
// confirmed.
bool PickWithoutHeldMembers(LoadSession& session, std::int16_t& dialogMode, std::int16_t request,
                            const std::function<void()>& select);

// The batch extension of the model: the first field of the first line of
// model path + ".XBT", blanks around it removed, or "BRM" when that file is
// missing or gives none. Throws common::FormatError when the field would not
// make a file name beside the model (it holds a "/").
std::string BatchExtension(const std::string& modelPath);

// Appends line to the batch file (model path, ".", batch extension), created
// when missing, after the user confirms it under "Append Command Line to Batch
// File". A line of "-" is replaced by the batch extension and nothing is
// written. `beforeAppend`, when given, runs after the OK and before the line
// is appended (it writes what the line runs on); its false appends nothing.
// Returns true when the line was appended. Throws common::FileError when the
// batch file cannot be written.
bool AppendBatchCommand(LoadContext& ctx, std::string& line,
                        const std::function<bool()>& beforeAppend = nullptr);

}  // namespace loads
