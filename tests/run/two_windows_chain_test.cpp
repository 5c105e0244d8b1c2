// Two windows on two models of one user folder, each with its analysis
// dialog, offscreen, with the real preparation program and solver: each
// solves the model it has open, whichever model another window opened since
// (MODEL.NAM), one after the other and side by side; a combination, a case
// that applies no load and loads not applied are said in the message at the
// end and in the dialog's status line; the Combination option and the box
// agree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

#include "app/run/forms/frm_anal1.h"
#include "app/session/load_session.h"
#include "app/shell/load_commands.h"
#include "common/model_names.h"
#include "tests/chain/chain_fixture.h"
#include "tests/run/analysis_window.h"
#include "tests/shell/shell_fixture.h"
#include "ui/painter_canvas.h"

namespace {

namespace fs = std::filesystem;
using chain_testing::Chain;
using chain_testing::ScopedEnv;
using chain_testing::Text;

// The cantilever's tip deflection per unit tip load, m/N (chain_fixture.h:
// EI = 2E+06 N m2, L = 4 m; PL^3/3EI).
const double kUnitTip = std::pow(4.0, 3) / (3 * 2e6);

// One main window: its model store, session and analysis dialog.
struct Window : runtest::AnalysisWindowState {
    Window(Chain& chain, const std::string& name)
    {
        OpenModel(chain, (chain.User() / name).string(), name);
        dialog = std::make_unique<runforms::FrmANAL1>(*session, ctx, nullptr);
        dialog->show();
        dialog->ChainTimer().setInterval(20);
    }

    void Solve(const std::string& caseText, int kind = 2)
    {
        dialog->optComb[std::size_t(kind)]->setChecked(true);
        dialog->txtCASE->setText(QString::fromStdString(caseText));
        QTest::mouseClick(dialog->cmdRUN[0], Qt::LeftButton);
    }
    bool Running() const { return dialog->Chain().Running(); }
    std::string Outcome() const { return dialog->lblOutcome->text().toStdString(); }

    std::unique_ptr<runforms::FrmANAL1> dialog;
};

class TwoWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui::EnsureApplication(); }

    void SetUp() override
    {
        ASSERT_EQ(chain.Define(chain_testing::CantileverDefinition()).status, 0);
        ASSERT_EQ(chain.AddCase(1, Tip(1000), "Tip").status, 0);
        ASSERT_EQ(chain.DefineModel("beam", chain_testing::CantileverDefinition()).status, 0);
        ASSERT_EQ(chain.AddCaseOf("beam", 1, Tip(500), "Tip").status, 0);
        a = std::make_unique<Window>(chain, "frame");
        b = std::make_unique<Window>(chain, "beam");
        // Window B opened its model last.
        common::WriteNameFile(chain.User() / "MODEL.NAM", {beam(), "beam", chain.User().string()});
    }

    static std::string Tip(int load)
    {
        const std::string nf = "NF,5,0,-" + std::to_string(load) + ",0,0,0,0,0";
        return Text({"LCASE,1", "LDESC,Tip", nf.c_str(), "END OF FILE"});
    }

    static void Await(std::initializer_list<Window*> windows)
    {
        for (int i = 0; i < 3000; ++i) {
            bool running = false;
            for (Window* w : windows) {
                running = running || w->Running();
            }
            if (!running) {
                return;
            }
            QTest::qWait(10);
        }
        ADD_FAILURE() << "the chains did not end";
    }

    std::string frame() const { return chain.ModelPath(); }
    std::string beam() const { return (chain.User() / "beam").string(); }
    double TipOf(const std::string& modelPath) const
    {
        return result_testing::ReadResultFile(modelPath + ".R1", 5, 4, 1, {}).Disp(5, 2);
    }

    ScopedEnv display{"DISPLAY", std::nullopt};
    Chain chain{"frame"};
    ScopedEnv config{"KESTRAV_CONFIG_HOME", chain.Config().string()};
    std::unique_ptr<Window> a, b;
};

TEST_F(TwoWindows, EachSolvesItsOwnModelOneAfterTheOtherAndSideBySide)
{
    // Source: cantilever tip deflection PL^3/3EI; tolerance 1E-4 relative.
    a->Solve("1");
    Await({a.get()});
    EXPECT_EQ(a->Outcome(), "Solution complete - Tessaly NOT found");
    EXPECT_NEAR(TipOf(frame()), -1000 * kUnitTip, 1e-4 * 1000 * kUnitTip);
    EXPECT_FALSE(fs::exists(beam() + ".R1"));
    EXPECT_FALSE(fs::exists(beam() + ".11"));
    b->Solve("1");
    Await({b.get()});
    const double frameAlone = TipOf(frame()), beamAlone = TipOf(beam());
    EXPECT_NEAR(beamAlone, -500 * kUnitTip, 1e-4 * 500 * kUnitTip);

    fs::remove(frame() + ".R1");
    fs::remove(beam() + ".R1");
    a->Solve("1");
    b->Solve("1");
    EXPECT_TRUE(a->Running());
    EXPECT_TRUE(b->Running());
    Await({a.get(), b.get()});
    EXPECT_EQ(a->Outcome(), "Solution complete - Tessaly NOT found");
    EXPECT_EQ(b->Outcome(), "Solution complete - Tessaly NOT found");
    EXPECT_EQ(TipOf(frame()), frameAlone);
    EXPECT_EQ(TipOf(beam()), beamAlone);
    EXPECT_FALSE(fs::exists(chain.User() / "ANAL.CNT"));
    // Each window's console output is its own.
    EXPECT_NE(testing_support::TempFolder::Read(frame() + ".Brevost.OUT").find("Model " + frame()),
              std::string::npos);
    EXPECT_NE(testing_support::TempFolder::Read(beam() + ".Brevost.OUT").find("Model " + beam()),
              std::string::npos);
}

TEST_F(TwoWindows, EndMessageSaysWhatWasSolvedAndWhatWasNot)
{
    ASSERT_EQ(chain.AddCase(2, Text({"LCASE,2", "NF,5,0,-10,0,0,0,0,0", "END OF FILE"}), "Other").status, 0);
    Chain::WriteText(frame() + ".C1", " 2 \r\n1             1.35 \r\n2             1.5 \r\nUltimate\r\n");
    Chain::WriteText(frame() + ".L3",
                     "LCASE,3\r\nNF,5,0,-10,0,0,0,0,0\r\nUDL,9,0,-1000,0,1\r\nEND OF FILE\r\n");
    Chain::WriteText(frame() + ".L4", "LCASE,4\r\nEND OF FILE\r\n");
    struct Case {
        const char* what;
        std::string typed;
        int kind;
        std::string outcome;  // its start
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"a combination by the option and its number",
         "1",
         0,
         "Solution complete - Tessaly NOT found - Combination C1: load cases 1 and 2 solved",
         {"The solution itself is complete.", "Combination C1: load cases 1 and 2 solved, each on its own",
          "(1.35 x case 1 + 1.5 x case 2) are formed from the processed results outside the system"}},
        {"a load not applied",
         "3",
         2,
         "Solution NOT complete - Tessaly NOT found - Load Case 3  1 Load(s) Not Applied: UDL 9",
         {"The solution itself ended, but is not complete:", "Load Case 3  1 Load(s) Not Applied: UDL 9"}},
        {"a case without load",
         "4",
         2,
         "Solution NOT complete - Tessaly NOT found - Load Case 4  Applies No Load",
         {"The solution itself ended, but is not complete:", "Load Case 4  Applies No Load"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t shown = a->prompter.Messages().size();
        a->Solve(c.typed, c.kind);
        Await({a.get()});
        EXPECT_EQ(a->Outcome().substr(0, c.outcome.size()), c.outcome) << a->Outcome();
        ASSERT_EQ(a->prompter.Messages().size(), shown + 1);
        for (const std::string& s : c.said) {
            EXPECT_NE(a->prompter.Messages().back().find(s), std::string::npos)
                << a->prompter.Messages().back();
        }
        EXPECT_EQ(a->prompter.Messages().back().find("The solution itself is complete.") == std::string::npos,
                  c.kind == 2);
    }
}

// A combination naming a case the model does not hold: the run solves the
// cases that were prepared, and its end names those alone as solved, the
// other as not solved, with no formula using it, and calls nothing complete.
TEST_F(TwoWindows, ACombinationNamesOnlyTheCasesItSolved)
{
    Chain::WriteText(frame() + ".C2", " 2 \r\n1             1 \r\n5             1 \r\nWith no case 5\r\n");
    a->prompter.QueueAnswer(common::Answer::Yes);  // "Solve the cases that were prepared?"
    a->Solve("2", 0);
    Await({a.get()});
    ASSERT_FALSE(a->prompter.Messages().empty());
    const std::string said = a->prompter.Messages().back();
    EXPECT_NE(said.find("Combination C2: load case 1 solved; load case 5 not solved"), std::string::npos)
        << said;
    EXPECT_EQ(said.find("1 and 5"), std::string::npos) << said;
    EXPECT_EQ(said.find("x case 5"), std::string::npos) << said;
    EXPECT_EQ(a->Outcome().find("Solution complete"), std::string::npos) << a->Outcome();
}

TEST_F(TwoWindows, CombinationOptionAndTheBoxAgree)
{
    struct Case {
        const char* typed;
        int kind;
        std::optional<std::string> solved;  // nullopt: refused naming both
    };
    const Case cases[] = {
        {"1", 0, "C1"},           {"c1", 0, "C1"}, {"P1", 0, std::nullopt},
        {"CP1", 0, std::nullopt}, {"1", 1, "P1"},  {"CP1", 1, "CP1"},
        {"C1", 1, std::nullopt},  {"C1", 2, "C1"}, {"1", 2, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " kind " + std::to_string(c.kind));
        const std::optional<std::string> named = run::CaseOfBox(c.typed);
        ASSERT_TRUE(named);
        EXPECT_EQ(run::CaseForKind(*named, run::CaseKind(c.kind)), c.solved);
    }
    // Through the dialog: a refusal names the box's text and the option, and
    // nothing is started.
    const std::size_t shown = a->prompter.Messages().size();
    a->Solve("P1", 0);
    EXPECT_FALSE(a->Running());
    ASSERT_EQ(a->prompter.Messages().size(), shown + 1);
    EXPECT_NE(a->prompter.Messages().back().find("\"P1\""), std::string::npos);
    EXPECT_NE(a->prompter.Messages().back().find("\"Combination\""), std::string::npos);
}

TEST_F(TwoWindows, ACaseThatAppliesNoneOfItsLoadsEndsNonZeroInEveryFormOfTheChain)
{
    // Every form that prepares and solves a case: the preparation alone (the
    // analysis dialog's command line with the model, the same through
    // MODEL.NAM, a batch line through BATCH.NAM), the bundled run script's
    // whole analysis of a case, and the window's chain. A case whose every
    // load names a label the model does not hold, or that holds none, ends
    // non-zero naming the case; one that applies some of its loads and names
    // the others as not applied ends non-zero too, naming them; one that
    // applies all of its loads ends 0.
    const fs::path script = chain.Program() / "analyse-case";
    Chain::WriteText(script, "#!/bin/bash\nset -euo pipefail\nuser=\"$1\" bin=\"$2\" tools=\"" +
                                 std::string(KESTRAV_PROGRAM_DIR) +
                                 "\"\neval \"$(sed -n '/^analyse() {/,/^}/p' '" KESTRAV_SOURCE_DIR
                                 "/scripts/run')\"\nanalyse \"$3\" \"$4\" Case\n");
    fs::permissions(script, fs::perms::owner_exec, fs::perm_options::add);
    struct CaseText {
        int number;
        const char* text;
        bool applies;       // some load of the case applies
        bool unknownLabel;  // a load names a label the model does not hold
    };
    const CaseText cases[] = {
        {1, nullptr, true, false},
        {2, "LCASE,2\r\nNF,5,0,-10,0,0,0,0,0\r\nUDL,9,0,-1000,0,1\r\nEND OF FILE\r\n", true, true},
        {3, "LCASE,3\r\nUDL,9,0,-1000,0,1\r\nUDL,8,0,-500,0,1\r\nEND OF FILE\r\n", false, true},
        {4, "LCASE,4\r\nEND OF FILE\r\n", false, false},
    };
    for (const CaseText& c : cases) {
        if (c.text != nullptr) {
            Chain::WriteText(frame() + ".L" + std::to_string(c.number), c.text);
        }
    }
    const auto nameFile = [&](const char* file) {
        common::WriteNameFile(chain.User() / file, {frame(), "frame", chain.User().string()});
    };
    // Each form runs the chain for case n and gives its status (0 or not)
    // and the text the user reads.
    struct Form {
        const char* what;
        std::function<std::pair<int, std::string>(const std::string&)> run;
        // The form merges the case text first, which refuses a load on a
        // label the model does not hold before any preparation.
        bool merges = false;
    };
    const Form forms[] = {
        {"Quenlap M<case>/0/0/ --model=",
         [&](const std::string& n) {
             const auto r =
                 chain.Run("Quenlap", {"M" + n + "/0/0/", std::string(common::kModelOption) + frame()});
             return std::pair(r.status, r.out + r.err);
         }},
        {"Quenlap M<case>/0/0/ through MODEL.NAM",
         [&](const std::string& n) {
             nameFile("MODEL.NAM");
             const auto r = chain.Prepare(n);
             return std::pair(r.status, r.out + r.err);
         }},
        {"Quenlap <case>/0/0/, a batch line through BATCH.NAM",
         [&](const std::string& n) {
             nameFile("BATCH.NAM");
             const auto r = chain.Run("Quenlap", {n + "/0/0/"});
             return std::pair(r.status, r.out + r.err);
         }},
        {"the run script's analysis of a case",
         [&](const std::string& n) {
             const auto r =
                 chain.Run("analyse-case", {chain.User().string(), chain.Program().string(), "frame", n});
             return std::pair(r.status, r.out + r.err);
         },
         true},
        {"the window's chain",
         [&](const std::string& n) {
             a->Solve(n, 2);
             Await({a.get()});
             const std::string said = a->Outcome() + "\n" + a->prompter.Messages().back();
             return std::pair(a->Outcome().rfind("Solution complete - ", 0) == 0 ? 0 : 1, said);
         }},
    };
    for (const Form& f : forms) {
        for (const CaseText& c : cases) {
            const std::string n = std::to_string(c.number);
            SCOPED_TRACE(std::string(f.what) + ", case " + n);
            if (f.merges && c.unknownLabel) {
                continue;
            }
            const auto [status, said] = f.run(n);
            EXPECT_EQ(status != 0, !c.applies || c.unknownLabel) << said;
            if (!c.applies) {
                EXPECT_NE(said.find("Load Case " + n + "  Applies No Load"), std::string::npos) << said;
            } else if (c.unknownLabel) {
                EXPECT_NE(said.find("Load Case " + n + "  1 Load(s) Not Applied: UDL 9"), std::string::npos)
                    << said;
            }
        }
    }
}

}  // namespace
