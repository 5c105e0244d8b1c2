/*
 * Builds the rows shown by the combination and SET dialogs and hands the final rows back to the
 * model store. Rows come either from an index file, one per entry in use, or from elements
 * 1..CombCount of CombCases and CombFactors, with each description looked up in the index. A row
 * carries its case number and factor beside its text, so HandOverLines copies numbers and parses
 * no text. Members are counted from 1 in the store but from 0 in the row vectors.
 */
#include "app/loads/combination_lines.h"

#include <cmath>
#include <stdexcept>

#include "app/loads/case_selection.h"
#include "app/model/files/named_sets.h"
#include "app/model/store/model_store.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/text.h"

namespace loads {

namespace {

// The description of index entry n, or "Does NOT currently exist" when the
// entry is free or the number cannot name one.
std::string MemberDescription(const LoadContext& ctx, std::string_view indexExt, int n)
{
    // Member numbers can come straight from a file, so one may be negative or above MaxNamedSets;
    // it is answered here before a record is asked for.
    if (n < 0 || n > ctx.store.MaxNamedSets) {
        return kDoesNotExist;
    }
    const NamedSetRecord r = ReadNamedSet(ctx.store.ModelPath, indexExt, n);
    return r.InUse() ? r.Description : std::string(kDoesNotExist);
}

// The members 1..CombCount of the current combination or SET, checked against
// the case list (and the factor list when factors).
int MemberCount(const LoadContext& ctx, bool factors)
{
    const int count = ctx.session.CombCount;
    const model::ModelStore& s = ctx.store;
    if (count <= 0) {
        return 0;
    }
    // Testing the highest index is enough, because HandOverLines sizes both lists from 0.
    if (!s.CombCases.InRange(count) || (factors && !s.CombFactors.InRange(count))) {
        throw std::out_of_range("Combination count " + std::to_string(count) + " exceeds its case list");
    }
    return count;
}

}  // namespace

std::string FromColumn(const std::string& text, std::size_t column)
{
    // Column 0 would wrap round in column - 1, so it gives an empty text. Column 7 of "12    Dead"
    // gives "Dead".
    return column >= 1 && text.size() >= column ? text.substr(column - 1) : std::string();
}

std::string PadTo(std::string text, std::size_t width)
{
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

CaseLine ExistingCaseLine(std::int16_t n, const std::string& description)
{
    return CaseLine{PadTo(common::Str(std::int32_t(n)), 7) + description, n, 1.0f};
}

CaseLine CombinationLine(const std::string& caseText, std::int16_t caseNo, float factor,
                         const std::string& description)
{
    // With caseText " 12" and factor 1.5 the head is six characters plus "1.5", filled to 15. A
    // head longer than 15 is not cut; it pushes the description to the right.
    std::string head = PadTo(caseText, 6) + common::FormatSingle(factor, kFactorPattern);
    return CaseLine{PadTo(std::move(head), 15) + description, caseNo, factor};
}

std::vector<CaseLine> StoredCombinationLines(const LoadContext& ctx)
{
    std::vector<CaseLine> lines;
    const int count = MemberCount(ctx, true);
    for (int k = 1; k <= count; ++k) {
        const std::int16_t c = ctx.store.CombCases[k];
        lines.push_back(CombinationLine(common::Str(std::int32_t(c)), c, ctx.store.CombFactors[k],
                                        MemberDescription(ctx, kLoadCaseIndex, c)));
    }
    return lines;
}

CaseLine ProcessedResultsLine(std::int16_t n, const std::string& description)
{
    return CaseLine{SelectionLine(n, description), n, 1.0f};
}

CaseLine SelectedSetLine(const std::string& caseText, std::int16_t caseNo, const std::string& description)
{
    return CaseLine{PadTo(caseText, 12) + description, caseNo, 1.0f};
}

std::vector<CaseLine> StoredSetLines(const LoadContext& ctx)
{
    std::vector<CaseLine> lines;
    // A SET has no factors, so CombFactors is not checked and may have any size here.
    const int count = MemberCount(ctx, false);
    for (int k = 1; k <= count; ++k) {
        const std::int16_t c = ctx.store.CombCases[k];
        // The width is 13 here but 12 in SelectedSetLine. CaseLine equality compares the text too,
        // so two rows of the same case built by these two functions can differ.
        lines.push_back(
            CaseLine{PadTo(std::to_string(c), 13) + MemberDescription(ctx, kResultsIndex, c), c, 1.0f});
    }
    return lines;
}

std::vector<CaseLine> IndexLines(const LoadContext& ctx, std::string_view indexExt)
{
    // Numbers start at 0, so a MaxNamedSets of 100 means 101 records.
    const int count = int(ctx.store.MaxNamedSets) + 1;
    const auto recs = ReadNamedSetIndex(ctx.store.ModelPath, indexExt, count);
    const bool results = indexExt == kResultsIndex;
    std::vector<CaseLine> lines;
    for (int n = 0; n < count; ++n) {
        const NamedSetRecord& r = recs[std::size_t(n)];
        if (r.InUse()) {
            lines.push_back(results ? ProcessedResultsLine(std::int16_t(n), r.Description)
                                    : ExistingCaseLine(std::int16_t(n), r.Description));
        }
    }
    return lines;
}

std::optional<std::int16_t> CaseFromText(std::string_view text, int maxNamedSets)
{
    if (common::Trim(text).empty()) {
        return std::int16_t(0);  // a blank box names case 0
    }
    const std::optional<double> v = common::ReadNumberField(text);
    // The value is tested as a double before the cast: 12.5 differs from its floor 12 and is
    // refused, and NaN and infinity fail these tests too. The cast therefore cannot overflow while
    // maxNamedSets fits 16 bits.
    if (!v || *v != std::floor(*v) || !(*v >= 0 && *v <= maxNamedSets)) {
        return std::nullopt;
    }
    return std::int16_t(*v);
}

std::optional<std::int16_t> NextInUse(const LoadContext& ctx, std::string_view indexExt, int from, bool up)
{
    const int max = ctx.store.MaxNamedSets;
    if (from < 0 || from > max) {
        return std::nullopt;
    }
    const auto recs = ReadNamedSetIndex(ctx.store.ModelPath, indexExt, max + 1);
    // The search includes `from` itself. With entries 3 and 7 in use, 4 upwards gives 7, 4
    // downwards gives 3 and 8 upwards gives nothing.
    for (int n = from; up ? n <= max : n >= 0; n += up ? 1 : -1) {
        if (recs[std::size_t(n)].InUse()) {
            return std::int16_t(n);
        }
    }
    return std::nullopt;
}

void HandOverLines(LoadContext& ctx, const std::vector<CaseLine>& lines, bool factors)
{
    // CombCount is a 16-bit number. The check comes before the first change, so a refusal leaves
    // the current combination whole.
    if (lines.size() > 32767) {
        throw std::length_error("A combination holds at most 32767 cases");
    }
    const int count = int(lines.size());
    model::ModelStore& s = ctx.store;
    s.CombCases.Resize(0, count);
    if (factors) {
        s.CombFactors.Resize(0, count);
    }
    for (int i = 1; i <= count; ++i) {
        s.CombCases[i] = lines[std::size_t(i - 1)].caseNo;
        if (factors) {
            s.CombFactors[i] = lines[std::size_t(i - 1)].factor;
        }
    }
    // The count is set last, once elements 1..count are filled.
    ctx.session.CombCount = std::int16_t(count);
}

}  // namespace loads
