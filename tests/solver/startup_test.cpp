// Start-up of the solver: file names, module limits, run control, options,
// model counts and the array plan.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "solver/driver/solver_main.h"
#include "solver/elements/solver_stop.h"
#include "solver_test_model.h"

namespace {

using namespace solver_testing;

// A folder with ANAL.CNT, the run list and a model header giving the counts.
struct Header {
    SolverFolder folder;
    explicit Header(const std::string& line7 = " 4  1  6  2 ")
    {
        folder.WriteRunControl({"1"});
        // The quoted title holds a comma, so a reader that split this line at commas would lose
        // its place before the counts. No node or element files are written, because start-up
        // alone needs just the counts.
        folder.WriteText("FRAME.XSZ",
                         "V8\r\nFRAME\r\n\"Title, with comma\"\r\nSI\r\n01/02/2024\r\n10:11:12\r\n" + line7 +
                             "\r\n 1  1  0 \r\n");
    }
    // Unlike InProcessRun::Start, this hands back the outcome instead of throwing on NoCase, and
    // it stops before ReadModel. Tests can therefore assert a refused start and do without
    // geometry files.
    solver::StartOutcome Start(InProcessRun& r) const
    {
        solver::SolverEnvironment env;
        env.userFolder = folder.User().string();
        return solver::StartUp(*r.run, r.con, env);
    }
};

TEST(SolverStartUp, FileNamesIgnoreTrailingBlanks)
{
    struct Row {
        std::string path, ext, name;
    };
    // Trailing blanks go from both the path and the extension, while a blank inside the extension
    // stays, as in ".R 12". The last row shows the length limit: 27 characters are cut to 20, the
    // dot and the letters A to S.
    const Row rows[] = {
        {"C:\\W\\M      ", ".R12  ", "C:\\W\\M.R12"},
        {"C:\\W\\M", std::string(".R") + " 12 ", "C:\\W\\M.R 12"},
        {"/u/frame", ".XSZ", "/u/frame.XSZ"},
        {"/u/frame", ".ABCDEFGHIJKLMNOPQRSTUVWXYZ", "/u/frame.ABCDEFGHIJKLMNOPQRS"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(solver::FILNAM(row.path, row.ext), row.name);
    }
}

TEST(SolverStartUp, ModuleLimitsGiveTheFrontWidth)
{
    {
        Header h;
        InProcessRun r;
        ASSERT_EQ(h.Start(r), solver::StartOutcome::Ready);
        EXPECT_EQ(r.run->MAXFRONT, 1500);
        // The front is stored as a triangle of n(n + 1)/2 entries: 1500 x 1501 / 2 = 1125750. With
        // no limits file in the folder, 1500 is the default width.
        EXPECT_EQ(r.run->NFRONTA, 1125750);
        EXPECT_TRUE(Contains(r.out.str(), solver::ConsoleText("Module Limits  :Front ", 1500) + "\n"));
        EXPECT_TRUE(Contains(r.out.str(), "                    LINEAR STRUCTURAL ANALYSIS\n"));
        EXPECT_TRUE(Contains(r.out.str(), " Model " + h.folder.ModelPath() + "\n"));
    }
    {
        Header h;
        h.folder.WriteModuleLimits(2000);
        InProcessRun r;
        ASSERT_EQ(h.Start(r), solver::StartOutcome::Ready);
        EXPECT_EQ(r.run->MAXFRONT, 2000);
        EXPECT_EQ(r.run->NFRONTA, 2001000);
        EXPECT_EQ(r.run->FRONTA.Size(), 2001000);
        EXPECT_TRUE(Contains(r.out.str(), solver::ConsoleText("Module Limits  :Front ", 2000) + "\n"));
    }
    // A bad width must stop the start and not fall back on 1500. For 70000 the triangle would need
    // 2450035000 entries, more than a signed 32-bit count can hold.
    for (int bad : {1, 0, -5, 70000}) {
        Header h;
        h.folder.WriteModuleLimits(bad);
        InProcessRun r;
        EXPECT_THROW(h.Start(r), common::FormatError) << bad;
    }
}

TEST(SolverStartUp, ArrayPlanFromTheCounts)
{
    {
        Header h(" 4  1  6  10 ");
        InProcessRun r;
        ASSERT_EQ(h.Start(r), solver::StartOutcome::Ready);
        // Couples count as elements, 4 + 1 = 5, and have rows in ELNODE too. Each node brings six
        // equations, 6 x 6 = 36. Ten restraints are below the floor of 500, so the restraint
        // arrays get 500 rows.
        EXPECT_EQ(r.run->NELEM, 5);
        EXPECT_EQ(r.run->NNODE, 6);
        EXPECT_EQ(r.run->NEQMAX, 36);
        EXPECT_EQ(r.run->R, 500);
        EXPECT_EQ(r.run->RESTCD.Rows(), 500);
        EXPECT_EQ(r.run->el.ELNODE.Rows(), 5);
    }
    {
        Header h(" 4  1  6  800 ");
        InProcessRun r;
        ASSERT_EQ(h.Start(r), solver::StartOutcome::Ready);
        // Above the floor of 500 the count in the header is taken as it is.
        EXPECT_EQ(r.run->R, 800);
        EXPECT_EQ(r.run->PDNODE.Size(), 800);
    }
    {
        // Many elements and a narrow front: the store still holds the solution
        // vector and twelve end forces per element behind it.
        Header h(" 300  0  10  1 ");
        h.folder.WriteModuleLimits(20);
        InProcessRun r;
        ASSERT_EQ(h.Start(r), solver::StartOutcome::Ready);
        EXPECT_EQ(r.run->NFRONTA, 210);
        // Ten nodes give 60 equations and 300 elements need 3600 end forces, 3660 in all, while
        // the triangle for width 20 is just 210. NFRONTA keeps the size of the triangle although
        // the store behind it is larger.
        EXPECT_GE(r.run->FRONTA.Size(), 60 + 12 * 300);
    }
}

TEST(SolverStartUp, MissingRunFilesMeanNoCase)
{
    {
        // ANAL.CNT is read, the run list is missing.
        Header h;
        std::filesystem::remove(h.folder.User() / "FRAME.CR");
        InProcessRun r;
        EXPECT_EQ(h.Start(r), solver::StartOutcome::NoCase);
        EXPECT_TRUE(Contains(r.out.str(), " Model " + h.folder.ModelPath()));

        // The same folder goes through the main entry point with a fresh console, which turns
        // NoCase into exit code 1 and a message on the error stream.
        solver::SolverEnvironment env;
        env.userFolder = h.folder.User().string();
        std::ostringstream out, err;
        std::istringstream in;
        solver::Console con(out, err, in, false);
        EXPECT_EQ(solver::SOLVMAIN(env, con), 1);
        EXPECT_EQ(err.str(), " No Load Case Defined \n");
    }
    {
        Header h;
        std::filesystem::remove(h.folder.User() / "ANAL.CNT");
        InProcessRun r;
        EXPECT_EQ(h.Start(r), solver::StartOutcome::NoCase);
        // The model path comes from ANAL.CNT, so without that file there is no model to announce.
        EXPECT_FALSE(Contains(r.out.str(), " Model "));
    }
    {
        // No user folder at all.
        InProcessRun r;
        solver::SolverEnvironment env;
        env.userFolder = "";
        EXPECT_EQ(solver::StartUp(*r.run, r.con, env), solver::StartOutcome::NoCase);
        EXPECT_EQ(r.run->MAXFRONT, 1500);
    }
}

TEST(SolverStartUp, RunControlAndNonLinearOptions)
{
    {
        Header h;
        h.folder.WriteRunControl({"1"}, 1, 2);
        // The first four lines fill PDELTA, TCONLY, CONTOL and MAXIT; what follows them is
        // ignored.
        h.folder.WriteText("FRAME.UPT", "1\r\n0\r\n0.001\r\n25\r\nmore lines\r\n");
        InProcessRun r;
        ASSERT_EQ(h.Start(r), solver::StartOutcome::Ready);
        EXPECT_EQ(r.run->INCSOL, 1);
        // The incremental-solution flag of the run control is also handed to the element state as
        // SOFTSP, so the two must agree.
        EXPECT_EQ(r.run->el.SOFTSP, 1);
        EXPECT_EQ(r.run->FACMODE, 2);
        EXPECT_EQ(r.run->PDELTA, 1);
        EXPECT_EQ(r.run->TCONLY, 0);
        EXPECT_FLOAT_EQ(r.run->CONTOL, 0.001f);
        EXPECT_EQ(r.run->MAXIT, 25);
        EXPECT_EQ(r.run->runList.CaseCount(), 1);
        // The label comes back padded to four characters, whatever the width of its column in the
        // run list.
        EXPECT_EQ(r.run->runList.NextCaseLabel(), "1   ");
    }
    {
        Header h;
        InProcessRun r;
        ASSERT_EQ(h.Start(r), solver::StartOutcome::Ready);
        EXPECT_EQ(r.run->PDELTA, 0);
        EXPECT_EQ(r.run->TCONLY, 0);
        EXPECT_EQ(r.run->MAXIT, 10);
    }
    {
        Header h;
        // A missing options file means defaults, as above, but one that ends before its fourth
        // value is an error.
        h.folder.WriteText("FRAME.UPT", "1\r\n0\r\n");
        InProcessRun r;
        EXPECT_THROW(h.Start(r), common::FormatError);
    }
}

// The seventh line of the run control, written by the preparation for a
// pin-jointed run (its option 4 is 1), makes every member pinned; a file of
// six lines, or another option 4 (the 3-D non-linear type passes its matrix
// option there), leaves the members' own end conditions.
TEST(SolverStartUp, RunControlSeventhLinePinsEveryMember)
{
    const struct {
        const char* line7;  // nullptr: a file of six lines
        bool pinned;
    } rows[] = {{nullptr, false}, {" 1 ", true}, {" 0 ", false}, {" 2 ", false}, {"", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line7 ? row.line7 : "six lines");
        Header h;
        const std::string six =
            h.folder.ModelPath() + "\r\n" + h.folder.ModelPath() + ".CR\r\n 0 \r\n 0 \r\n 0 \r\n0\r\n";
        // This replaces the ANAL.CNT that Header wrote. An empty seventh line is a row of its own,
        // since it must act like a missing one and not as a format error.
        h.folder.WriteText("ANAL.CNT", six + (row.line7 ? std::string(row.line7) + "\r\n" : ""));
        InProcessRun r;
        ASSERT_EQ(h.Start(r), solver::StartOutcome::Ready);
        EXPECT_EQ(r.run->PinJointed, row.pinned);
        EXPECT_EQ(r.run->el.PinJointed, row.pinned);
        EXPECT_EQ(Contains(r.out.str(), "Pin-jointed run"), row.pinned);
    }
}

TEST(SolverStartUp, BadModelHeaders)
{
    // In turn: no counts, a count that is not a number, a node count beyond 32767, the largest
    // value of the 16-bit node numbers in the records, and a negative element count.
    for (const char* line7 : {"", " 4  x  6  2 ", " 4  1  40000  2 ", " -1  0  6  2 "}) {
        Header h(line7);
        InProcessRun r;
        EXPECT_THROW(h.Start(r), common::FormatError) << line7;
    }
    {
        Header h;
        std::filesystem::remove(h.folder.ModelFile(".XSZ"));
        InProcessRun r;
        EXPECT_THROW(h.Start(r), common::FileError);
    }
    {
        // Only a negative couple count fails the capacity check.
        Header h(" 4  -2  6  2 ");
        InProcessRun r;
        // The stop is caught by hand because its message lines are checked. They show the planned
        // sizes: 4 - 2 = 2 elements, 6 nodes and the restraint floor of 500.
        try {
            h.Start(r);
            ADD_FAILURE() << "started";
        } catch (const solver::SolverStop& stop) {
            const std::vector<std::string> expected{" " + std::string(" "),
                                                    " **** ERROR *****  Soln Terminated.",
                                                    " Model too large for this module ",
                                                    solver::ConsoleText("Max no of nodes ", 6),
                                                    solver::ConsoleText("Max no of ele ", 2),
                                                    solver::ConsoleText("Max no of restraints ", 500),
                                                    "  "};
            EXPECT_EQ(stop.Lines(), expected);
        }
    }
}

}  // namespace
