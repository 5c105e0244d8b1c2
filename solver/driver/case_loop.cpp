#include "solver/driver/case_loop.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "app/model/save/save_stage.h"
#include "app/model/store/model_lock.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/prepared_loads.h"
#include "common/text.h"
#include "common/whole_number.h"
#include "solver/driver/case_loads.h"
#include "solver/driver/case_steps.h"
#include "solver/driver/continuum_loads.h"
#include "solver/driver/frontal.h"
#include "solver/driver/iteration.h"
#include "solver/driver/result_file.h"
#include "solver/elements/element_frame.h"
#include "solver/elements/member_forces.h"
#include "solver/elements/solver_stop.h"

namespace solver {

namespace {

// Bytes of one record of the member-force file: three doubles.
constexpr std::size_t kMemberForceRecordBytes = 24;

// The member-force file of a P-delta case, written under a temporary name:
// open from before MEMFOR until the result file is complete. A case that
// stops on the way leaves neither name behind.
class MemberForceFile {
public:
    MemberForceFile(SolverRun& run, const std::string& CASELBL)
        : run_(run), temp_(MemberForceTempName(run, CASELBL))
    {
    }
    ~MemberForceFile()
    {
        if (open_) {
            run_.el.IFORCE = 0;
            run_.el.RAF = nullptr;
            try {
                run_.RAF.Close();
            } catch (...) {
                // The file of a stopped case is removed whole below.
            }
            std::error_code ec;
            std::filesystem::remove(temp_, ec);
        }
    }
    MemberForceFile(const MemberForceFile&) = delete;
    MemberForceFile& operator=(const MemberForceFile&) = delete;

    // Opens an empty file with a zero record for every element number, so
    // that the record of each element is there to read whether or not its
    // routine writes one; IFORCE 1 lets the routines write.
    void Open()
    {
        run_.RAF = common::RecordFile(temp_, kMemberForceRecordBytes, common::OpenMode::Truncate);
        open_ = true;
        if (run_.NELEM > 0) {
            run_.RAF.Write(run_.NELEM, std::vector<std::uint8_t>(kMemberForceRecordBytes, 0));
        }
        run_.el.RAF = &run_.RAF;
        run_.el.IFORCE = 1;
    }
    // IFORCE back to 0, so that no later pass writes into this case's file;
    // the file stays whole under its temporary name for CommitCaseFiles.
    void Close()
    {
        if (!open_) {
            return;
        }
        run_.el.IFORCE = 0;
        run_.el.RAF = nullptr;
        run_.RAF.Close();
        open_ = false;
    }

private:
    SolverRun& run_;
    std::filesystem::path temp_;
    bool open_ = false;
};

void CloseAndDelete(common::RecordFile& file)
{
    if (!file.IsOpen()) {
        return;
    }
    const std::filesystem::path path = file.Path();
    file.Close();
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// True when the case's loads reach no element: a load was dropped for want of
// an element to hold it and nothing else loads the model (every element load
// record is zero, no displacement is prescribed, no element has a case value).
// Solving such a case would report an unloaded model as its result.
bool ElementLoadsAllZero(SolverRun& run)
{
    for (std::int32_t p = 1; p <= run.NELEM; ++p) {
        for (std::uint8_t b : run.T7.Read(p)) {
            if (b != 0) {
                return false;
            }
        }
    }
    for (std::int32_t e = 1; e <= run.NELEM; ++e) {
        for (int k = 1; k <= 3; ++k) {
            if (run.el.ELCASV(e, k) != 0.0f) {
                return false;
            }
        }
    }
    return true;
}

bool LoadsReachNoElement(SolverRun& run, std::int32_t npresc)
{
    return run.UnheldLoadNodes != 0 && npresc == 0 && ElementLoadsAllZero(run);
}

// One line naming `count` loads the run leaves out by their items (the
// first five), and why.
void NameNotApplied(Console& con, const std::string& label, std::size_t count,
                    const std::vector<std::string>& items, const char* why)
{
    constexpr std::size_t kShown = 5;
    std::string t = "** Load Case " + common::Trim(label) + "  " + std::to_string(count) +
                    std::string(common::kLoadsNotAppliedText);
    for (std::size_t i = 0; i < items.size() && i < kShown; ++i) {
        t += (i == 0 ? "" : ", ") + items[i];
    }
    if (items.size() > kShown) {
        t += ", ...";
    }
    con.Line(t + " - " + why);
}

// One line naming the elements (the first five) whose loads of `what` the
// run leaves out, and why.
void NameElementsNotApplied(Console& con, const std::string& label, const std::vector<int>& elements,
                            const char* what, const char* why)
{
    std::vector<std::string> items;
    for (const int e : elements) {
        items.push_back(std::string(what) + std::to_string(e));
    }
    NameNotApplied(con, label, elements.size(), items, why);
}

// A P-delta run solves the elements whose geometric stiffness the library
// does not form (solids, plane and axisymmetric elements, pipe bends, the
// shells of other types and node counts) with their linear stiffness: the case
// names them by element type, each with its count and first element, so that
// the run is not called complete. Returns whether it named any.
bool NameGeometricStiffnessNotFormed(const SolverRun& run, Console& con, const std::string& label)
{
    if (run.PDELTA == 0) {
        return false;
    }
    struct Group {
        int type, nodes, first;
        std::size_t count;
    };
    std::vector<Group> groups;
    std::size_t total = 0;
    for (std::int32_t e = 1; e <= run.NE; ++e) {
        const ElementRecord xe2(run.XE2.Read(e));
        const int type = xe2.Integer(0);
        const int nodes = type < 30 ? 0 : xe2.Integer(2);
        if (FormsGeometricStiffness(type, nodes)) {
            continue;
        }
        ++total;
        const auto g = std::find_if(groups.begin(), groups.end(),
                                    [&](const Group& x) { return x.type == type && x.nodes == nodes; });
        if (g == groups.end()) {
            groups.push_back({type, nodes, int(e), 1});
        } else {
            ++g->count;
        }
    }
    if (groups.empty()) {
        return false;
    }
    std::vector<std::string> items;
    for (const Group& g : groups) {
        const bool bend = g.type == 2 || g.type == 3;
        std::string t =
            "P-delta stiffness of type " + std::to_string(g.type) +
            (g.type >= 30 ? " of " + std::to_string(g.nodes) + " nodes" : std::string(bend ? " bend" : ""));
        t += g.count == 1
                 ? " (element " + std::to_string(g.first) + ")"
                 : " (" + std::to_string(g.count) + " elements, the first " + std::to_string(g.first) + ")";
        items.push_back(t);
    }
    NameNotApplied(con, label, total, items, common::kGeometricStiffnessNotFormedText);
    return true;
}

// The ESTR lines of a case are judged by the options the case is solved
// with: an initial strain acts in a P-delta run only, and a run without
// P-delta names each element whose ESTR it leaves out, as the preparation
// names a record it cannot apply, so that the run is not called complete.
// The temperature and pressure strains of preparation option 5, which no end
// load carries either, are named alike, by their elements. Returns whether it
// named any.
bool NameInitialStrainsNotApplied(const SolverRun& run, Console& con, const std::string& label,
                                  const std::vector<int>& strained)
{
    if (common::SolverOptions{run.PDELTA, run.TCONLY}.InitialStrainActs()) {
        return false;
    }
    std::vector<int> unloaded;
    for (std::int32_t e = 1; e <= run.NE; ++e) {
        if (run.el.ELUNST(e) != 0.0f && std::find(strained.begin(), strained.end(), e) == strained.end()) {
            unloaded.push_back(int(e));
        }
    }
    if (!strained.empty()) {
        NameElementsNotApplied(con, label, strained, "ESTR ", common::kInitialStrainNotAppliedText);
    }
    if (!unloaded.empty()) {
        NameElementsNotApplied(con, label, unloaded, "strain of element ",
                               common::kUnloadedStrainNotAppliedText);
    }
    return !strained.empty() || !unloaded.empty();
}

// A pipe bend forms its stiffness from its own flexibility, and an element
// with a node list (a shell, a plate, a solid) from its material, taking
// tension and compression alike: a tension-only run names each of them whose
// section is of the tension-only (11) or compression-only (10) kind, which
// acts on straight members alone, so that the run is not called complete.
// Returns whether it named any.
bool NameOneWaySections(SolverRun& run, Console& con, const std::string& label)
{
    if (run.TCONLY == 0) {
        return false;
    }
    const auto oneWay = [](std::int16_t kind) { return kind == 10 || kind == 11; };
    std::vector<int> bends, listed;
    for (std::int32_t e = 1; e <= run.NE; ++e) {
        const ElementRecord xe2(run.XE2.Read(e));
        const int type = xe2.Integer(0);
        if ((type == 2 || type == 3) && oneWay(xe2.Integer(2))) {
            bends.push_back(int(e));
        } else if (type >= 30 && oneWay(xe2.Integer(22))) {
            listed.push_back(int(e));
        }
    }
    if (!bends.empty()) {
        NameElementsNotApplied(con, label, bends, "one-way section of bend ",
                               "a pipe bend takes tension and compression alike: a tension-only or "
                               "compression-only section acts on straight members only");
    }
    if (!listed.empty()) {
        NameElementsNotApplied(con, label, listed, "one-way section of element ",
                               "an element with a node list takes tension and compression alike: a "
                               "tension-only or compression-only section acts on straight members only");
    }
    return !bends.empty() || !listed.empty();
}

struct CaseLoads {
    bool NoLoad = false;      // no load on an element or a node, no prescribed displacement
    bool NotApplied = false;  // a load of the case was named as not applied
};

// Steps 2 to 8: the case's element load file .~T7 with every load of the
// case, and the totals in the case title file.
CaseLoads BuildCaseLoads(SolverRun& run, Console& con, const std::string& label)
{
    RestoreModelRestraints(run);
    std::int32_t nloads = 0;
    std::int32_t npresc = 0;
    RDLOAD(run, nloads, npresc, label, con);
    OpenElementRecords(run);
    if (std::fabs(run.ACCVEC(1)) + std::fabs(run.ACCVEC(2)) + std::fabs(run.ACCVEC(3)) != 0.0f) {
        ELLOAD(run);
    }
    {
        common::ByteFile faceLoads(FILNAM(run.MODELPATH, ".1F" + label), common::OpenMode::Read);
        RDELOAD(run, faceLoads);
        run.TT.OpenFile(FILNAM(run.MODELPATH, ".~TT"), SequentialFile::Open::Truncate);
        TTLOAD(run, faceLoads, run.TT);
        run.TT.Close();
    }
    BendPass(run);
    if (LoadsReachNoElement(run, npresc)) {
        const std::string what = "No load of case " + common::Trim(label) + " reaches an element";
        throw SolverStop(
            ErrorReport({ConsoleText(what + ": no element holds its loaded nodes"), ConsoleText(" ")}), what);
    }
    const bool noLoad = run.UnheldLoadNodes == 0 && npresc == 0 && ElementLoadsAllZero(run);
    const std::vector<int> strained = RewriteCaseTitle(run, label, LoadTotals(run));
    run.T7.Close();
    // A load on a node no element holds was named as not applied when it was read.
    const bool oneWaySections = NameOneWaySections(run, con, label);
    const bool strainsNotApplied = NameInitialStrainsNotApplied(run, con, label, strained);
    const bool stiffnessNotFormed = NameGeometricStiffnessNotFormed(run, con, label);
    const bool notApplied =
        strainsNotApplied || stiffnessNotFormed || oneWaySections || run.UnheldLoadNodes != 0;
    return {noLoad, notApplied};
}

}  // namespace

namespace {

// One commit of the model's staged commit over the result files of a case,
// with its journal, under the model's write lock: killed at any point, the
// next program that opens the model or its results puts the earlier files
// back or the new state in place, and says which; a save of the model is
// kept out meanwhile.
void CommitResults(const SolverRun& run, const std::function<void(model::SaveStage&)>& fill)
{
    const model::ModelWriteLock writing(run.MODELPATH);
    model::SaveStage stage;
    stage.SetJournal(common::ModelFile(run.MODELPATH, model::kCommitJournalExt),
                     model::SaveStage::Files::Results);
    fill(stage);
    stage.Commit();
}

}  // namespace

void CommitCaseFiles(const SolverRun& run, const std::string& CASELBL, bool withMemberForces,
                     const std::function<void()>& afterMove)
{
    CommitResults(run, [&](model::SaveStage& stage) {
        stage.AfterMove = afterMove;
        const std::string forces = MemberForceFileName(run, CASELBL);
        if (withMemberForces) {
            stage.Adopt(forces, MemberForceTempName(run, CASELBL));
        } else {
            // Member forces of an earlier run would not belong to these results.
            stage.Delete(forces);
        }
        stage.Adopt(ResultFileName(run, CASELBL), ResultTempName(run, CASELBL));
    });
}

void RemoveCaseFiles(const SolverRun& run, const std::string& CASELBL)
{
    CommitResults(run, [&](model::SaveStage& stage) {
        stage.Delete(MemberForceFileName(run, CASELBL));
        stage.Delete(ResultFileName(run, CASELBL));
    });
}

std::string MemberForceFileName(const SolverRun& run, const std::string& CASELBL)
{
    return FILNAM(run.MODELPATH, ".RAF" + CASELBL);
}

std::string MemberForceTempName(const SolverRun& run, const std::string& CASELBL)
{
    return FILNAM(run.MODELPATH, ".~RAF" + CASELBL);
}

CaseEnd RunCase(SolverRun& run, Console& con, std::int32_t k, std::vector<std::string>& notConverged)
{
    const std::int32_t mode = CaseMode(run, k);
    const std::string label = run.runList.NextCaseLabel();
    con.Line("READING LOAD CASE " + label);
    // The results of an earlier run stay until this case's are whole: both
    // files are written under temporary names and renamed over them at the end.
    const CaseLoads loads = BuildCaseLoads(run, con, label);
    const bool noLoad = loads.NoLoad;
    con.Line("START OF MATRIX SOLUTION");
    con.Line("");
    IterationOutcome passes;
    try {
        passes = IterateCase(run, con, mode);
    } catch (const CaseWithoutSolution& e) {
        // Each case of a non-linear run is a solution of its own (a full
        // one, from its first pass): the case is named and the run goes on.
        // The results an earlier run left under its name are not this case's:
        // they go, so that no reader takes them for its solution.
        con.Errors(
            {ConsoleText(" "),
             ConsoleText("** Load case " + common::Trim(label) + e.Said() + " (" + e.what() + ")"),
             ConsoleText("   No results of the case are written; those of an earlier run are removed")});
        run.T3.Rewind();
        run.T9.Rewind();
        CloseAndDelete(run.T7);
        run.T4.Close(true);
        RemoveCaseFiles(run, label);
        return {common::Trim(label), e.Short(), loads.NotApplied};
    }
    if (passes.LimitReached) {
        notConverged.push_back(common::Trim(label));
    }
    if (!passes.HeldByAxialForces.empty()) {
        con.Line("** Warning Load case " + common::Trim(label) + ": " + passes.HeldByAxialForces);
    }
    const std::size_t unknowns = std::size_t(run.NNODE) * std::size_t(run.el.NDOF);
    if (noLoad &&
        std::all_of(run.FRONTA.Data(), run.FRONTA.Data() + unknowns, [](double v) { return v == 0; })) {
        // Solved as any case, but a user who forgot the loads is told.
        con.Line("** Warning Load case " + common::Trim(label) + " holds no load: its results are all zero");
    }
    run.T3.Rewind();
    run.T9.Rewind();
    CloseAndDelete(run.T7);
    run.T4.Close(true);

    // The member forces and the stress recovery read the case's solution.
    run.el.SOLN =
        std::span<const double>(run.FRONTA.Data(), std::size_t(run.NNODE) * std::size_t(run.el.NDOF));
    MemberForceFile raf(run, label);
    if (run.PDELTA != 0) {
        raf.Open();
    }
    MEMFOR(run.el, *run.Routines, run.XE1, run.XE2, std::span<double>(run.FRONTA.Data(), run.FRONTA.Size()),
           run.NE, passes.ITER, run.TCONLY, run.PDELTA, run.ACCVEC, run.NEQMAX);
    con.Line("WRITING RESULTS FILES");
    try {
        WriteResultFile(run, label, !passes.LimitReached);
        raf.Close();
        CommitCaseFiles(run, label, run.PDELTA != 0);
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(ResultTempName(run, label), ec);
        std::filesystem::remove(MemberForceTempName(run, label), ec);
        throw;
    }
    return {common::Trim(label), {}, loads.NotApplied};
}

CaseLoopOutcome RunCaseLoop(SolverRun& run, Console& con)
{
    if (run.NELEM == 0) {
        // Nodes, supports and loads alone have no stiffness to solve.
        throw SolverStop(
            ErrorReport({ConsoleText("Model has no elements: nothing holds its nodes"), ConsoleText(" ")}),
            "Model has no elements");
    }
    CaseLoopOutcome outcome;
    std::vector<std::string> notConverged;
    std::vector<std::string> solved;
    const std::int32_t cases = run.runList.CaseCount();
    for (std::int32_t k = 1; k <= cases; ++k) {
        CaseEnd end = RunCase(run, con, k, notConverged);
        if (end.LoadsNotApplied) {
            outcome.NotApplied.push_back(end.Label);
        }
        if (!end.NotSolved.empty()) {
            outcome.NotSolved.emplace_back(end.Label, std::move(end.NotSolved));
        } else {
            solved.push_back(end.Label);
        }
    }
    EndRunFiles(run);
    outcome.NotConverged = !notConverged.empty();
    if (!notConverged.empty()) {
        con.Line("** Warning Soln not converged within MAXno of Iterations");
        std::string named = "   Load cases not converged:";
        for (const std::string& c : notConverged) {
            named += " " + c;
        }
        con.Line(named);
        con.Pause("Hit Return");
    }
    if (!outcome.NotSolved.empty()) {
        // The run's last line names what it solved and what it did not.
        con.Errors({ConsoleText(" "), ConsoleText(common::CasesSolvedText(solved, outcome.NotSolved))});
    } else if (!outcome.NotApplied.empty() && !outcome.NotConverged) {
        // Every case solved, but not with every load it names: the last line
        // says so, as the status does.
        con.Errors(
            {ConsoleText(" "), ConsoleText("The solution is not complete: loads of " +
                                           common::CaseListText(outcome.NotApplied) + " were not applied")});
    }
    return outcome;
}

}  // namespace solver
