// The whole solution from the analysis dialog, offscreen, with the real
// preparation program and solver: the cantilever's tip deflection, the
// option file reaching the solver (P-Delta), the case chooser offering only
// the solved case to the post-processing dialog, and the reason given when
// the preparation fails.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <set>

#include "app/loads/case_selection.h"
#include "app/run/forms/frm_anal1.h"
#include "app/run/forms/frm_post.h"
#include "app/run/forms/option_dialogs.h"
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

// EI of the cantilever in the X-Y plane, N m2; its length, m.
constexpr double kEI = 2e6;
constexpr double kLength = 4;

class AnalysisChain : public ::testing::Test, protected runtest::AnalysisWindowState {
protected:
    static void SetUpTestSuite() { ui::EnsureApplication(); }

    void Open(Chain& chain)
    {
        OpenModel(chain, chain.ModelPath(), "cantilever");
        common::WriteNameFile(chain.User() / "MODEL.NAM",
                              {chain.ModelPath(), "cantilever", chain.User().string()});
    }

    // Solves the case from the dialog; the stage texts the dialog showed.
    std::set<std::string> Solve(const std::string& caseText, const char* shot = nullptr)
    {
        runforms::FrmANAL1 d(*session, ctx, nullptr);
        d.show();
        d.txtCASE->setText(QString::fromStdString(caseText));
        d.ChainTimer().setInterval(20);
        QTest::mouseClick(d.cmdRUN[0], Qt::LeftButton);
        std::set<std::string> stages;
        for (int i = 0; i < 1500 && d.Chain().Running(); ++i) {
            QTest::qWait(10);
            const std::string stage = d.lblStage->text().toStdString();
            if (!stage.empty()) {
                stages.insert(stage.substr(0, stage.find("   ")));
            }
            if (shot != nullptr && i == 20) {
                d.grab().save(QString::fromLocal8Bit(shot) + QStringLiteral("/anal1_running.png"));
            }
        }
        EXPECT_FALSE(d.Chain().Running());
        outcome = d.lblOutcome->text().toStdString();
        return stages;
    }

    std::string outcome;
};

TEST_F(AnalysisChain, CantileverTipDeflectionThroughTheDialog)
{
    // Source: Euler-Bernoulli cantilever under a tip load P, tip deflection
    // PL^3/3EI. Tolerance 1E-4 relative (single precision on file).
    Chain chain("cantilever");
    ScopedEnv config("KESTRAV_CONFIG_HOME", chain.Config().string());
    ScopedEnv display("DISPLAY", std::nullopt);
    ASSERT_EQ(chain.Define(chain_testing::CantileverDefinition()).status, 0);
    ASSERT_EQ(chain
                  .AddCase(1, Text({"LCASE,1", "LDESC,Tip load", "NF,5,0,-1000,0,0,0,0,0", "END OF FILE"}),
                           "Tip load")
                  .status,
              0);
    ASSERT_EQ(
        chain.AddCase(2, Text({"LCASE,2", "LDESC,Other", "NF,5,0,-10,0,0,0,0,0", "END OF FILE"}), "Other")
            .status,
        0);
    Open(chain);
    const char* shot = std::getenv("KESTRAV_SHOT_DIR");
    const auto stages = Solve("1", shot);
    EXPECT_EQ(stages, (std::set<std::string>{"Preparing loads - Quenlap", "Solving - Brevost"}));
    const double p = 1000;
    EXPECT_NEAR(chain.Result("1").Disp(5, 2), -p * std::pow(kLength, 3) / (3 * kEI), 1e-4 * 0.0107);
    // The post-processor is not there: it is named and the solution stands.
    EXPECT_EQ(outcome, "Solution complete - Tessaly NOT found");
    ASSERT_EQ(prompter.Messages().size(), 1u) << prompter.Messages().front();
    EXPECT_NE(prompter.Messages()[0].find("The solution itself is complete."), std::string::npos);
    EXPECT_NE(
        testing_support::TempFolder::Read(chain.ModelPath() + ".Brevost.OUT").find("WRITING RESULTS FILES"),
        std::string::npos);

    // The post-processing dialog's Browse offers the solved case alone.
    std::vector<std::int16_t> offered;
    session->services.SelectCase = [&](std::int16_t request) {
        session->DialogMode = request;
        loads::SelectionEnv env = shell::SelectionEnvOf(*session);
        const loads::SelectionListing listing = loads::ListSelection(env, "0");
        for (const std::string& line : listing.lines) {
            offered.push_back(std::int16_t(loads::SelectionLineNumber(line)));
        }
        loads::SelectionOk(env, *listing.numberText, *listing.descriptionText);
        return true;
    };
    runforms::FrmPOST post(*session, ctx, nullptr);
    post.BrowseCase();
    EXPECT_EQ(offered, (std::vector<std::int16_t>{1}));
    EXPECT_EQ(post.txtCase->text(), "1");
}

TEST_F(AnalysisChain, PDeltaOptionReachesTheSolver)
{
    // Source: a cantilever column under an axial load P and a small lateral
    // tip load H; its lateral deflection is amplified by 1/(1 - P/Pcr), Pcr =
    // pi^2 EI / (4 L^2) (the amplification factor of any stability text; exact
    // to 0.1% for this shape at P = 0.2 Pcr). Tolerance 2%.
    const double pcr = M_PI * M_PI * kEI / (4 * kLength * kLength);
    const double p = 0.2 * pcr;
    Chain chain("cantilever");
    ScopedEnv config("KESTRAV_CONFIG_HOME", chain.Config().string());
    ScopedEnv display("DISPLAY", std::nullopt);
    ASSERT_EQ(chain.Define(chain_testing::CantileverDefinition()).status, 0);
    const std::string nf = "NF,5," + std::to_string(-p) + ",-1000,0,0,0,0,0";
    ASSERT_EQ(chain.AddCase(1, Text({"LCASE,1", "LDESC,Column", nf.c_str(), "END OF FILE"}), "Column").status,
              0);
    Open(chain);
    Solve("1");
    EXPECT_EQ(outcome, "Solution complete - Tessaly NOT found");
    const double linear = chain.Result("1").Disp(5, 2);
    EXPECT_NEAR(linear, -1000 * std::pow(kLength, 3) / (3 * kEI), 1e-5);

    {
        runforms::FrmNONLIN1 options(*session, nullptr);
        options.chkPDELTA->setChecked(true);
        QTest::mouseClick(options.cmdACCEPT, Qt::LeftButton);
    }
    ASSERT_TRUE(fs::exists(chain.ModelFile(".UPT")));
    Solve("1");
    const double amplified = chain.Result("1").Disp(5, 2);
    EXPECT_NEAR(amplified / linear, 1 / (1 - p / pcr), 0.02 / (1 - p / pcr));
}

TEST_F(AnalysisChain, PDeltaRunOfABendSaysTheBendIsSolvedLinear)
{
    // A pipe bend forms no geometric stiffness: a P-delta run solves it with
    // its linear stiffness, and the window says that the solution is not
    // complete, naming the bend.
    Chain chain("bend");
    ScopedEnv config("KESTRAV_CONFIG_HOME", chain.Config().string());
    ScopedEnv display("DISPLAY", std::nullopt);
    ASSERT_EQ(
        chain
            .Define(Text({"REFORMAT", "NAME,bend", "TITLE,Quarter bend", "UNIT,S.I. (m_kg_N_s)",
                          "GTAB1,1,1,USD,-1,O, 0, 0", "GTAB2,1,.3,.01,.009,1E-04,1E-04,2E-04",
                          "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08", "N,1,0,0,0", "N,2,2,2,0",
                          "N,3,0,2,0", "REST,1,1,1,1,1,1,1", "E,1,1,2,3,0,1,1,0,0,0,3,0,2", "END OF DATA"}))
            .status,
        0);
    ASSERT_EQ(
        chain.AddCase(1, Text({"LCASE,1", "LDESC,Tip", "NF,2,-1000,10000,0,0,0,0,0", "END OF FILE"}), "Tip")
            .status,
        0);
    Chain::WriteText(chain.ModelFile(".UPT"), "1\r\n0\r\n1E-05\r\n30\r\n");
    Open(chain);
    Solve("1");
    EXPECT_EQ(outcome.rfind("Solution NOT complete - Tessaly NOT found", 0), 0u) << outcome;
    ASSERT_EQ(prompter.Messages().size(), 1u);
    const std::string message = prompter.Messages()[0];
    EXPECT_NE(message.find("The solution itself ended, but is not complete:"), std::string::npos) << message;
    EXPECT_NE(
        message.find("Load Case 1  1 Load(s) Not Applied: P-delta stiffness of type 3 bend (element 1)"),
        std::string::npos)
        << message;
    EXPECT_TRUE(fs::exists(chain.ModelFile(".R1")));
}

TEST_F(AnalysisChain, MissingCaseFileIsExplainedFromTheConsole)
{
    // A case with no case file stops the preparation before any case is
    // prepared and writes nothing to the log: the message quotes the
    // preparation's own words instead of sending the user to a log that is
    // not there.
    Chain chain("cantilever");
    ScopedEnv config("KESTRAV_CONFIG_HOME", chain.Config().string());
    ScopedEnv display("DISPLAY", std::nullopt);
    ASSERT_EQ(chain.Define(chain_testing::CantileverDefinition()).status, 0);
    Open(chain);
    Solve("7");
    EXPECT_EQ(outcome, "Stopped - Quenlap ended with status 1");
    EXPECT_FALSE(fs::exists(chain.ModelFile(".LOG")));
    ASSERT_EQ(prompter.Messages().size(), 1u);
    const std::string message = prompter.Messages()[0];
    EXPECT_EQ(message.rfind("Quenlap ended with status 1 - the loads were not prepared.\n\n", 0), 0u)
        << message;
    EXPECT_NE(message.find("Load Case  7  NOT Found"), std::string::npos) << message;
    EXPECT_EQ(message.find(".LOG"), std::string::npos) << message;
}

}  // namespace
