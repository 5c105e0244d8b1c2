/*
 * Carries the services the solver's steps share: console text, file names, case labels and the
 * arrays of a SolverRun. Progress and errors go to separate streams, flushed at once. The run list
 * is read whole on construction, then consumed one label per call. AllocateArrayPlan needs the
 * counts and the front width set beforehand; EnsureRestraintRows may later enlarge the restraint
 * arrays, whose row count R records.
 */
#include "solver/driver/solver_run.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "common/errors.h"
#include "common/text.h"

namespace solver {

// ---- console -----------------------------------------------------------------

void Console::Line(std::string_view text)
{
    out_ << ConsoleText(text) << '\n' << std::flush;
}

void Console::Print(std::string_view line)
{
    out_ << line << '\n' << std::flush;
}

void Console::Errors(const std::vector<std::string>& lines)
{
    // Buffered progress goes out first, so that where both streams reach one screen the report
    // follows the lines that led to it.
    out_ << std::flush;
    for (const std::string& line : lines) {
        err_ << line << '\n';
    }
    err_ << std::flush;
}

void Console::Pause(std::string_view prompt)
{
    if (!interactive_) {
        return;
    }
    out_ << ConsoleText(prompt) << '\n' << std::flush;
    std::string answer;
    std::getline(in_, answer);
}

std::string ConsoleText(std::string_view text)
{
    return common::ListDirectedOutput().Text(text).Str();
}

std::string ConsoleText(std::string_view text, std::int64_t value)
{
    return common::ListDirectedOutput().Text(text).Integer(value).Str();
}

std::vector<std::string> ErrorReport(const std::vector<std::string>& details, std::string_view sameLine)
{
    std::vector<std::string> lines{ConsoleText(" "),
                                   ConsoleText("**** ERROR *****  Soln Terminated." + std::string(sameLine))};
    // The details are copied as they stand; callers pass them through ConsoleText themselves to
    // get the leading blank.
    lines.insert(lines.end(), details.begin(), details.end());
    return lines;
}

// ---- file names --------------------------------------------------------------

std::string FILNAM(std::string_view path, std::string_view ext)
{
    // The extension field holds 20 characters; longer extensions are cut.
    return common::RTrim(path) + common::RTrim(ext.substr(0, std::min<std::size_t>(ext.size(), 20)));
}

// ---- the run list --------------------------------------------------------------

RunList::RunList(const std::filesystem::path& path) : what_(path.string())
{
    common::TextReader in(path);
    while (auto line = in.ReadLine()) {
        lines_.push_back(std::move(*line));
    }
    if (lines_.empty()) {
        throw common::FormatError(what_ + ": the run list holds no case count");
    }
    common::ListDirectedInput count(lines_.front(), what_);
    count_ = count.ReadIntegers(1).front();
    // Index 0 is the count line, so the first case is index 1. The count is not compared with the
    // lines held; a shortage shows when NextCaseLabel runs past the end.
    next_ = 1;
}

std::string RunList::NextCaseLabel()
{
    if (next_ >= lines_.size()) {
        throw common::FormatError(what_ + ": the run list holds fewer case lines than its count");
    }
    std::string label = lines_[next_++].substr(0, 4);
    label.resize(4, ' ');
    return label;
}

// ---- array plan ------------------------------------------------------------------

void AllocateArrayPlan(SolverRun& run)
{
    run.NNODE = run.NodeCount;
    run.NELEM = run.NE + run.NC;
    run.R = std::max(run.RestCount, kMinRestraintRows);
    // Widened to 64 bits before multiplying: from a width of 46341 the product would overflow 32
    // bits. The default 1500 gives 1,125,750 entries.
    const std::int64_t w = run.MAXFRONT;
    run.NFRONTA = w * (w + 1) / 2;
    run.NEQMAX = 6 * run.NodeCount;

    // A negative couple count can make NELEM negative. The array sizes are clamped to zero, while
    // run.NELEM keeps its value for the capacity check in start-up.
    const std::int32_t nelem = std::max(run.NELEM, 0);
    const std::int32_t nnode = std::max(run.NNODE, 0);
    run.MRESTND.Resize(run.R);
    run.el.ELORD.Resize(nelem, 2);
    run.RESTVL.Resize(run.R, 6);
    run.PDNODE.Resize(run.R);
    run.el.XYZ.Resize(nnode, 3);
    run.el.ELCODE.Resize(nelem);
    run.RESTND.Resize(run.R);
    run.RESTCD.Resize(run.R, 6);
    run.el.ELNODE.Resize(nelem, kMaxElementNodes);
    run.el.ELCONT.Resize(nelem);
    run.NODTEMP.Resize(nnode);
    run.el.ELCASV.Resize(nelem, 3);
    run.el.ELUNST.Resize(nelem);
    run.EQVAL.Resize(run.NEQMAX);
    run.EQCODE.Resize(run.NEQMAX);
    run.EQROW.Resize(run.MAXFRONT);
    run.FRONTRHS.Resize(run.MAXFRONT);
    run.FRONTSOL.Resize(run.MAXFRONT);
    run.FRONTEQ.Resize(run.MAXFRONT);
    // The solution vector (NNODE x NDOF <= NEQMAX entries) and, behind NEQMAX,
    // the previous displacements or the twelve end forces of every element
    // share the front store; it is made large enough for them.
    const std::int64_t work =
        std::int64_t(run.NEQMAX) + std::max<std::int64_t>(run.NEQMAX, 12 * std::int64_t(nelem));
    // With 100 nodes and 200 elements, work is 600 + max(600, 2400) = 3000. A front of width 50
    // packs into 1275 entries, so work decides the size there.
    run.FRONTA.Resize(int(std::max(run.NFRONTA, work)));

    run.el.NNODE = run.NNODE;
    run.el.NELEM = run.NELEM;
    run.el.NE = run.NE;
}

void EnsureRestraintRows(SolverRun& run, std::int32_t rows)
{
    if (rows <= run.R) {
        return;
    }
    // At least doubling keeps repeated small requests from reallocating each time: 501 rows asked
    // of 500 gives 1000. The five arrays grow together, since R stands for the length of them all.
    const std::int32_t grown = std::max(rows, 2 * run.R);
    run.MRESTND.Grow(grown);
    run.RESTVL.GrowRows(grown);
    run.PDNODE.Grow(grown);
    run.RESTND.Grow(grown);
    run.RESTCD.GrowRows(grown);
    run.R = grown;
}

}  // namespace solver
