#include "solver/driver/case_steps.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/errors.h"
#include "common/prepared_loads.h"
#include "common/records.h"
#include "common/text.h"
#include "solver/driver/iteration.h"

namespace solver {

namespace {

// The texts of the title file keep this many characters.
constexpr std::size_t kTitleTextLength = 75;

// A text of the title file as the run writes it again: the blank that
// list-directed output puts before a text is not part of it, so a text read
// from a file a run wrote before loses it here, and a second run writes the
// text where the first did, its tail kept.
std::string TitleText(std::string line)
{
    line.erase(0, line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' '));
    line.resize(kTitleTextLength, ' ');
    return line;
}

}  // namespace

std::int32_t CaseMode(const SolverRun& run, std::int32_t k)
{
    if (NonLinearRun(run)) {
        return 1;
    }
    return run.FACMODE == 2 ? 2 : k;
}

void RestoreModelRestraints(SolverRun& run)
{
    run.RESTND.Fill(0);
    run.RESTCD.Fill(0);
    run.RESTVL.Fill(0.0f);
    run.PDNODE.Fill(0);
    run.NREST = run.RestCount;
    for (std::int32_t i = 1; i <= run.RestCount; ++i) {
        run.RESTND(i) = run.MRESTND(i);
        if (std::size_t(i) <= run.ModelRestraintCodes.size()) {
            for (int k = 1; k <= 6; ++k) {
                run.RESTCD(i, k) = run.ModelRestraintCodes[std::size_t(i - 1)][std::size_t(k - 1)];
            }
        }
    }
    for (std::int32_t i = run.RestCount + 1; i <= run.MRESTND.Size(); ++i) {
        run.MRESTND(i) = 0;
    }
}

void BendPass(SolverRun& run)
{
    ElementState& el = run.el;
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        const std::int32_t e = el.ELORD(p, 2);
        // Couples take their type code from the same field: only elements are bends.
        if (e > run.NE || (el.ELCODE(e) != 2 && el.ELCODE(e) != 3)) {
            continue;
        }
        el.ELEMNO = e;
        const ElementRecord xe2(run.XE2.Read(e));
        const ElementRecord xe1(run.XE1.Read(e));
        run.ACCVEC(4) = el.ELCASV(e, 1);
        run.ACCVEC(5) = el.ELCASV(e, 2);
        el.BENDRES.fill(0.0);
        run.Routines->BENDST(el, 1, p, xe1, xe2, run.ACCVEC);

        std::vector<std::uint8_t> rec = run.T7.Read(p);
        common::RecordReader in(rec, run.T7.Path().string());
        std::vector<std::uint8_t> updated;
        common::RecordWriter w(updated);
        for (std::size_t i = 0; i < 12; ++i) {
            w.F32(float(double(in.F32()) + el.BENDRES[i]));
        }
        std::copy(updated.begin(), updated.end(), rec.begin());
        run.T7.Write(p, rec);
    }
}

std::array<float, 3> LoadTotals(SolverRun& run)
{
    const ElementState& el = run.el;
    std::array<float, 3> total{};
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        const std::vector<std::uint8_t> rec = run.T7.Read(p);
        common::RecordReader in(rec, run.T7.Path().string());
        std::vector<float> v(std::size_t(el.NEVMAX));
        for (float& x : v) {
            x = in.F32();
        }
        for (std::int32_t s = 1; s <= el.MAXNN; ++s) {
            for (int k = 0; k < 3; ++k) {
                total[std::size_t(k)] += v[std::size_t(el.NDOF * (s - 1) + k)];
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        run.ACCVEC(5 + k) = total[std::size_t(k)];
    }
    return total;
}

std::vector<int> RewriteCaseTitle(const SolverRun& run, const std::string& CASELBL,
                                  const std::array<float, 3>& totals)
{
    const std::string path = FILNAM(run.MODELPATH, ".#" + CASELBL);
    common::TextReader in(path);
    std::vector<std::string> lines;
    while (lines.size() < 3) {
        auto line = in.ReadLine();
        if (!line) {
            throw common::FormatError(path + ": the case title file holds " + std::to_string(lines.size()) +
                                      " lines; 3 are needed");
        }
        lines.push_back(std::move(*line));
    }
    // The mark of the preparation (line 4) stays: the files are still the
    // ones prepared for this case. So do the ESTR elements (line 5).
    const std::optional<std::string> mark = in.ReadLine();
    const std::optional<std::string> strains = in.ReadLine();
    std::vector<int> strained;
    if (strains) {
        strained = common::ParseStrainElements(*strains).value_or(std::vector<int>{});
    }
    common::TextWriter out(in.Path());
    out.Line(common::ListDirectedOutput().Real(totals[0]).Real(totals[1]).Real(totals[2]).Str());
    out.Line(common::ListDirectedOutput().Text(TitleText(lines[1])).Str());
    out.Line(common::ListDirectedOutput().Text(TitleText(lines[2])).Str());
    const bool marked = mark && common::ParsePreparedMark(*mark);
    if (marked || !strained.empty()) {
        out.Line(marked ? *mark : std::string());
    }
    if (!strained.empty()) {
        out.Line(common::FormatStrainElements(strained));
    }
    out.Commit();
    return strained;
}

}  // namespace solver
