// The case chooser of the run dialogs' Browse buttons, in its listing modes:
// 0 group SETs, 2 load cases, 5 combinations, 7 load cases that have a raw
// result file, 8 processed results, 9 results SETs and 15 processed results
// for the active view. It lists the entries of the mode's index file whose
// flag CurResults is set (flag 1 for modes 0 and 7) and, on OK, hands the
// chosen one over as the requesters expect.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shell {
class Session;
}
namespace loads {
struct LoadContext;
}

namespace run {

struct CaseEntry {
    std::int16_t number = 0;
    std::string description;  // as stored, 50 characters
};

struct CaseListing {
    std::string caption;
    std::vector<CaseEntry> entries;
};

// The listing of a request; nullopt for a request not built here (and for
// mode 2 in the Load Definition task, whose OK would read the case). Mode 0
// sets CurResults to 1 first. Throws common::FileError for an index file
// that cannot be read.
std::optional<CaseListing> ListCases(shell::Session& s, std::int16_t request);

// The list line: the number right-aligned in seven characters, then the
// description.
std::string CaseLine(const CaseEntry& e);

// OK: 0 CurGroupSet and the group SET read; 2 and 7 LoadCaseText; 5 CurComb
// and the combination read; 8 CurComb, DialogFileName and the index record;
// 9 CurComb, DialogFileName and, with CurResults 1, the results SET read; 15
// as 8, and the case and its description put into the active view.
// DialogMode keeps the request. Throws what the readers throw.
void AcceptCase(shell::Session& s, loads::LoadContext& ctx, std::int16_t request, const CaseEntry& e);

inline constexpr const char* kNoFilesExist = "No Files Exist";

}  // namespace run
