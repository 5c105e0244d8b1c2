/*
 * Turns a request number into a pick list and, later, the picked entry into session state.
 * ListCases reads the index belonging to the request and keeps the records that pass a flag test;
 * AcceptCase switches on the same request to decide which fields to fill and which reader to call.
 * An entry's number is its position in the index, so it can be used again to look up the record or
 * set.
 */
#include "app/run/case_chooser.h"

#include "app/loads/combinations.h"
#include "app/loads/load_session.h"
#include "app/loads/named_sets.h"
#include "app/shell/session.h"
#include "common/files.h"
#include "common/model_names.h"

namespace run {

namespace {

struct ModeRow {
    std::int16_t mode;
    const char* caption;
    const char* index;
};

// Modes 2 and 7 share one index, as do 8 and 15; what sets them apart is the filter in ListCases
// and the hand-over in AcceptCase.
constexpr ModeRow kModes[] = {
    {0, "Retrieve Group SET", loads::kGroupSetIndex},
    {2, "Retrieve Load Case", loads::kLoadCaseIndex},
    {5, "Edit/Delete Load Case Combination", loads::kCombinationIndex},
    {7, "Select Load Case (Raw Data) Results", loads::kLoadCaseIndex},
    {8, "Retrieve Processed Results", loads::kResultsIndex},
    {9, "Retrieve Results SET", loads::kResultSetIndex},
    {15, "Retrieve Processed Results", loads::kResultsIndex},
};

const ModeRow* RowOf(std::int16_t mode)
{
    for (const ModeRow& r : kModes) {
        if (r.mode == mode) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<CaseListing> ListCases(shell::Session& s, std::int16_t request)
{
    const ModeRow* row = RowOf(request);
    if (row == nullptr || (request == 2 && s.TaskMode == shell::kTaskLoadDefinition)) {
        return std::nullopt;
    }
    // This must come before the flag is chosen below, so that request 0 filters on flag 1.
    if (request == 0) {
        s.store.view.CurResults = 1;
    }
    const int flag = request == 7 ? 1 : s.store.view.CurResults;
    CaseListing listing{row->caption, {}};
    // Record 0 counts too: a MaxNamedSets of 20 gives 21 records, numbered 0 to 20.
    const int count = int(s.store.MaxNamedSets) + 1;
    const auto records = loads::ReadNamedSetIndex(s.store.ModelPath, row->index, count);
    for (int n = 0; n < count; ++n) {
        const loads::NamedSetRecord& r = records[std::size_t(n)];
        // The flag's range is tested before it is used as an index, so a CurResults outside the
        // flags lists nothing.
        if (flag < 0 || flag >= int(r.Flags.size()) || r.Flags[std::size_t(flag)] != 1) {
            continue;
        }
        // A set flag is not enough for raw results: case 12 is listed only if the model's .R12
        // file exists.
        if (request == 7 &&
            !common::FileExistsNoCase(common::ModelFile(s.store.ModelPath, ".R" + std::to_string(n)))) {
            continue;
        }
        listing.entries.push_back({std::int16_t(n), r.Description});
    }
    return listing;
}

std::string CaseLine(const CaseEntry& e)
{
    std::string number = std::to_string(e.number);
    // Number 12 gets five spaces in front, which starts each description in the same column.
    if (number.size() < 7) {
        number.insert(0, 7 - number.size(), ' ');
    }
    return number + e.description;
}

void AcceptCase(shell::Session& s, loads::LoadContext& ctx, std::int16_t request, const CaseEntry& e)
{
    const std::string text = std::to_string(e.number);
    // Set before the readers run, so it already holds the request if one of them throws.
    s.DialogMode = request;
    switch (request) {
        case 0:
            s.CurGroupSet = e.number;
            if (s.services.GroupSetFile) {
                s.services.GroupSetFile(0);
            }
            break;
        case 2:
        case 7:
            s.store.LoadCaseText = text;
            break;
        case 5:
            // CombinationFile is not passed the number, so CurComb has to be set first.
            ctx.session.CurComb = text;
            loads::CombinationFile(ctx, 1);
            break;
        case 8:
        case 15:
            ctx.session.CurComb = text;
            s.DialogFileName = e.description;
            ctx.session.CurNamedSet = loads::ReadNamedSet(s.store.ModelPath, loads::kResultsIndex, e.number);
            if (request == 15) {
                shell::ViewSlot& view = s.views.at(std::size_t(s.CurView));
                view.ViewResultCase = e.number;
                view.ViewCaseTitle = ctx.session.CurNamedSet.Description;
            }
            break;
        case 9:
            ctx.session.CurComb = text;
            s.DialogFileName = e.description;
            if (s.store.view.CurResults == 1) {
                loads::ResultSetFile(ctx, 1);
            }
            break;
        default:
            break;
    }
}

}  // namespace run
