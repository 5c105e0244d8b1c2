/*
 * Opens the files the matrix solution works on, runs the frontal solver over them one pass at a
 * time, and closes or removes them at the end of a case, at the end of a run or after a stop. All
 * of it works on the file members of the one SolverRun, and a file that is already open is left as
 * it is, so a pass can be repeated without reopening. EndRunFiles comes after the last case, and
 * the clean-up after a stop ends with it too.
 */
#include <filesystem>

#include "common/errors.h"
#include "solver/driver/frontal.h"
#include "solver/driver/reduced_equations.h"

namespace solver {

namespace {

void OpenRecords(common::RecordFile& file, const SolverRun& run, const char* ext)
{
    if (file.IsOpen()) {
        return;
    }
    file = common::RecordFile(FILNAM(run.MODELPATH, ext), kElementRecordBytes, common::OpenMode::Read);
    // Only a shortfall is refused; surplus records pass. NELEM counts couples as well as elements.
    if (file.RecordCount() < run.NELEM) {
        const std::string path = file.Path().string();
        const std::int64_t held = file.RecordCount();
        // Closed before the throw, since an open file would make a later call return early and
        // skip this check.
        file.Close();
        throw common::FormatError(path + ": holds " + std::to_string(held) + " element records; " +
                                  std::to_string(run.NELEM) + " elements and couples are counted");
    }
}

void OpenSequential(SequentialFile& file, const SolverRun& run, const char* ext)
{
    if (!file.IsOpen()) {
        file.OpenFile(FILNAM(run.MODELPATH, ext), SequentialFile::Open::Keep);
    }
}

void CloseAndDeleteSolution(common::RecordFile& file)
{
    if (!file.IsOpen()) {
        return;
    }
    const std::filesystem::path path = file.Path();
    file.Close();
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

}  // namespace

void OpenElementRecords(SolverRun& run)
{
    OpenRecords(run.XE1, run, ".XE1");
    OpenRecords(run.XE2, run, ".XE2");
}

void OpenMatrixStage(SolverRun& run)
{
    OpenSequential(run.XF2, run, ".XF2");
    OpenSequential(run.T3, run, ".~T3");
    OpenSequential(run.T4, run, ".~T4");
    // One record per element position, four bytes for each of NEVMAX values: with NEVMAX 48 a
    // record is 192 bytes.
    if (!run.T7.IsOpen()) {
        run.T7 = common::RecordFile(FILNAM(run.MODELPATH, ".~T7"), 4 * std::size_t(run.el.NEVMAX),
                                    common::OpenMode::ReadWrite);
    }
    OpenSequential(run.T9, run, ".~T9");
    if (!run.XDAT10.IsOpen()) {
        run.XDAT10 = common::RecordFile(FILNAM(run.MODELPATH, ".XDAT10"), 8 * std::size_t(run.el.NDOF),
                                        common::OpenMode::ReadWrite);
    }
    // The element routines borrow these files through plain pointers; the run owns them, and
    // EndRunFiles clears the pointers.
    run.el.XDAT10 = &run.XDAT10;
    run.el.T9 = &run.T9;
    OpenElementRecords(run);
}

FrontOutcome SolvePass(SolverRun& run, Console& con, std::int32_t MODE, std::int32_t ITER)
{
    OpenMatrixStage(run);
    FrontOutcome outcome = FRONT(run, con, MODE, ITER, run.TCONLY, run.PDELTA);
    // The files stay open between passes and opening them again does not move their position, so
    // without these rewinds the next pass would start where this one ended.
    run.XF2.Rewind();
    run.T3.Rewind();
    run.T4.Rewind();
    run.T9.Rewind();
    return outcome;
}

CaseSolution SolveCase(SolverRun& run, Console& con, std::int32_t MODE, std::int32_t ITER)
{
    FrontOutcome outcome = SolvePass(run, con, MODE, ITER);

    const std::int32_t ndof = run.el.NDOF;
    CaseSolution solution;
    solution.MaxFrontWidth = outcome.NFMAX;
    solution.Eliminated = outcome.NELIM;
    solution.Refactored = outcome.Refactored;
    solution.Displacements.assign(run.FRONTA.Data(), run.FRONTA.Data() + std::size_t(run.NNODE) * ndof);
    for (std::int32_t n = 1; n <= run.NNODE; ++n) {
        // Equations are numbered node by node: with 6 freedoms, node 3 has base 12, so EQCODE is
        // read at 13 to 18 and the zero-based Reactions at 12 to 17.
        const std::int32_t base = (n - 1) * ndof;
        bool restrained = false;
        for (int k = 1; k <= ndof; ++k) {
            // One positive code is enough: the node is then reported with all its ndof components,
            // the free ones included.
            restrained = restrained || run.EQCODE(base + k) > 0;
        }
        if (!restrained) {
            continue;
        }
        NodeReactions node;
        node.Node = n;
        for (int k = 1; k <= ndof; ++k) {
            node.Value[std::size_t(k - 1)] = outcome.Reactions[std::size_t(base + k - 1)];
        }
        solution.Reactions.push_back(node);
    }
    return solution;
}

void EndCaseScratch(SolverRun& run)
{
    CloseAndDeleteSolution(run.T7);
    run.T4.Close(true);
    run.T3.Close(true);
}

void EndRunFiles(SolverRun& run)
{
    run.XF2.Close(run.FACMODE < 1);
    run.XE1.Close();
    run.XE2.Close();
    run.RAF.Close();
    // .~T9 and .XDAT10 stay on disk, where a later run re-solving with the
    // kept reduced equations reads them; an empty .~T9, or one beside no
    // kept equations, serves no run and goes, as does an .XDAT10 that no
    // iteration wrote.
    auto removeUnneeded = [](const std::filesystem::path& file, bool always) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        // A size that cannot be read leaves the file in place unless `always` is set.
        if (always || (!ec && size == 0)) {
            std::filesystem::remove(file, ec);
        }
    };
    const std::filesystem::path t9 = run.T9.Path();
    // Noted before the close, so that a run which never opened the file does not remove one left
    // on disk.
    const bool t9Open = run.T9.IsOpen();
    run.T9.Close();
    if (t9Open) {
        removeUnneeded(t9, run.FACMODE < 1);
    }
    const bool xdatOpen = run.XDAT10.IsOpen();
    const std::filesystem::path xdat = xdatOpen ? run.XDAT10.Path() : std::filesystem::path();
    run.XDAT10.Close();
    if (xdatOpen) {
        removeUnneeded(xdat, false);
    }
    run.el.XDAT10 = nullptr;
    run.el.T9 = nullptr;
}

void RemoveScratchAfterStop(SolverRun& run) noexcept
{
    auto quietly = [](auto&& step) {
        try {
            step();
        } catch (...) {
            // The run has stopped already; what cannot be tidied stays.
        }
    };
    if (!run.MODELPATH.empty()) {
        quietly([&] {
            if (run.XF2.IsOpen()) {
                const std::optional<ReducedHeader> h = ReadReducedHeader(run.XF2);
                // A complete header with FACMODE 1 keeps the equations; an incomplete one, or
                // FACMODE 0, does not.
                run.XF2.Close(!(h && h->Complete && run.FACMODE >= 1));
            }
        });
        // Catches the case where reading the header threw and left the file open.
        quietly([&] { run.XF2.Close(true); });
        for (SequentialFile* f : {&run.T3, &run.T4, &run.TT}) {
            quietly([&] { f->Close(true); });
        }
        quietly([&] { CloseAndDeleteSolution(run.T7); });
        // Removal by name also reaches scratch files that were not open when the run stopped.
        for (const char* ext : {".~T3", ".~T4", ".~T7", ".~TT"}) {
            std::error_code ec;
            std::filesystem::remove(FILNAM(run.MODELPATH, ext), ec);
        }
    }
    quietly([&] { EndRunFiles(run); });
}

}  // namespace solver
