// The two "Re-Number" commands on a saved model with real dependent files,
// then the save: Yes brings every file to the new numbering, No leaves them
// byte for byte, a cancelled save asks nothing and keeps the maps, and a
// split element renumbered before the save still hands its design data to
// its own pieces.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>

#include "app/edit/edit_services.h"
#include "app/edit/resequence.h"
#include "app/model/files/named_sets.h"
#include "app/model/save/save_stage.h"
#include "app/model/store/model_lock.h"
#include "app/results/design_data.h"
#include "app/results/design_session.h"
#include "app/run/resequencing.h"
#include "app/run/run_commands.h"
#include "app/session/operations.h"
#include "app/shell/model_menus.h"
#include "app/shell/tasks.h"
#include "common/process.h"
#include "common/records.h"
#include "common/run_lock.h"
#include "tests/shell/shell_fixture.h"

namespace {

using common::Answer;
using shelltest::ShellFixture;
namespace fs = std::filesystem;

// Nodes 1, 2, 4, 5, 7 (3 and 6 never defined); elements 1, 2, 4, 5 (3 never
// defined).
const char* kModel =
    "REFORMAT\r\nNAME,gaps\r\nTITLE,Gaps to close\r\nUNIT,S.I. (m_kg_N_s)\r\n"
    "N,1,0,0,0\r\nN,2,0,3,0\r\nN,4,4,3,0\r\nN,5,4,0,0\r\nN,7,8,0,0\r\n"
    "REST,1,1,1,1,1,1,1\r\n"
    "GTAB1,1,1,UB,254146,I, 0, 0\r\nGTAB2,1,0,0,.00374,5.54E-05,6.77E-06,9.6E-08\r\n"
    "GTAB3,1,.00163,.00193,.000433,.0000788,0\r\nGTAB4,1,.1274,.0516,-.1274,-.0516\r\n"
    "GTAB5,1,.1274,-.0516,-.1274,.0516,0\r\n"
    "MTAB,1,2.05E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n"
    "E,1,1,2,0,0,1,1,0,0\r\nE,2,2,4\r\nE,4,4,5\r\nE,5,5,7\r\nEND OF DATA\r\n";

// Three numbers at the starts of the print zones, as a rewritten group line.
std::string Zones(int a, int b, int c)
{
    auto field = [](int v) {
        std::string f = " " + std::to_string(v) + " ";
        f.resize(14, ' ');
        return f;
    };
    return field(a) + field(b) + " " + std::to_string(c) + " ";
}

// Each dependent file: its text before, and after the node map
// (1 2 0 3 4 0 5) and the element map (1 2 0 3 4). The design files take the
// record form their own renumbering writes.
struct Dependent {
    const char* ext;
    std::string before, after;
};

std::vector<Dependent> Dependents()
{
    return {
        {".L1", "LCASE,1\r\nND,4,0,0,1,0,0,0\r\nED,4,1\r\nEND OF FILE\r\n",
         "LCASE,1\r\nND,3,0,0,1,0,0,0\r\nED,3,1\r\nEND OF FILE\r\n"},
        {".L2", "NF,7,1,0,0\r\nUDL,5,0,-1\r\n", "NF,5,1,0,0\r\nUDL,4,0,-1\r\n"},
        {".G1", "Set one\r\n 1  4  3 \r\n 4  4  5 \r\n 2  7  3 \r\n 5  3  2 \r\n",
         "Set one\r\n" + Zones(1, 3, 3) + "\r\n" + Zones(4, 3, 5) + "\r\n" + Zones(2, 5, 3) + "\r\n" +
             Zones(5, 3, 2) + "\r\n"},
        {".ELN", "ME, 4   3 1 3 1 2.5\r\nME, 5   6 1 6 1 6\r\n",
         "ME,3   3 1 3 1 2.5\r\nME,4   6 1 6 1 6\r\n"},
        {".ECI", "CN, 4 ,     5 ,       0.03000,    0.60000\r\n", "CN,3, 4 ,       0.03000,    0.60000\r\n"},
        {".UJClass", "JCH, 5, 4, 5, 1.5\r\nJBC, 7, 5, 2\r\n", "JCH, 4, 3, 4, 1.5\r\nJBC, 5, 4, 2\r\n"},
        {".UPN", "5 0.5 0.7\r\n  4 14\r\n", "4 0.5 0.7\r\n3 14\r\n"},
        {".wav", "ECOF, 5, 2.5\r\nHEAD\r\n", "ECOF,4, 2.5\r\nHEAD\r\n"},
        {".wav2", "ECOF,4,1.0\r\n", "ECOF,3,1.0\r\n"},
        {".win", "ECOF,5,9\r\necof,5,1\r\n", "ECOF,4,9\r\necof,5,1\r\n"},
    };
}

class RenumberSave : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        WriteText(user / "gaps.mdl", kModel);
        modelPath = (user / "gaps").string();
        common::WriteNameFile(user / "BATCH.NAM", {modelPath, "gaps", user.string()});
        ASSERT_EQ(shell::RunBatchInterpretation(*session), 0);
        window.files.push_back(modelPath + ".XYZ");
        shell::FileOpen(*session);
        ASSERT_EQ(store.NodeCount, 7);
        ASSERT_TRUE(shell::SwitchTask(*session, shell::kTaskModelDefinition));
        edit::InstallEditServices(*session);
        results::InstallDesignServices(*session);
        session->services.Forms["frmSELRANGE"] = [this] {
            const std::int16_t last = session->SelectEntity == 3 ? store.NodeCount : store.ElementCount;
            shell::TakeRange(*session, 1, last, 1, 0);
        };
        loads::NamedSetRecord used = loads::FreeNamedSet();
        used.Flags[1] = 1;
        for (int c : {1, 2}) {
            loads::WriteNamedSet(modelPath, ".NSL", c, used);
        }
        loads::WriteNamedSet(modelPath, ".NSG", 1, used);
        for (const Dependent& d : Dependents()) {
            WriteText(modelPath + d.ext, d.before);
        }
    }
    void TearDown() override { model::LockModel(store, model::kLockRelease, prompter); }

    void RenumberBoth()
    {
        prompter.QueueAnswer(Answer::Yes);
        shell::RenumberNodesCommand(*session);
        prompter.QueueAnswer(Answer::Yes);
        shell::RenumberElementsCommand(*session);
        ASSERT_EQ(store.NodeCount, 5);
        ASSERT_EQ(store.ElementCount, 4);
    }
    bool Exists(const char* ext) const { return fs::exists(modelPath + ext); }

    std::string modelPath;
};

TEST_F(RenumberSave, YesBringsEveryDependentFileToTheNewNumbering)
{
    int resets = 0;
    session->services.ResetUndoJournal = [&resets] { ++resets; };
    // A user's files whose names start as a wave or wind file's are none.
    std::string photo = "\xFF\xD8 ECOF, 5 ,1 \r\n  ";
    photo += '\0';
    photo += " binary";
    const std::map<std::string, std::string> users = {
        {"gaps.window photo.jpg", photo},
        {"gaps.wave notes.txt", "ECOF, 5, 2.5   as measured\r\n"},
        {"gaps.win.bak", "ECOF,5,9\r\n"},
    };
    for (const auto& [name, bytes] : users) {
        WriteText(user / name, bytes);
    }
    RenumberBoth();
    EXPECT_EQ(resets, 2);
    EXPECT_TRUE(Asked("This will renumber all NODES in Range"));
    window.descriptions.push_back(1);
    prompter.QueueAnswer(Answer::Yes);
    EXPECT_EQ(shell::FileSave(*session), shell::SaveOutcome::Saved);
    EXPECT_TRUE(Asked("The model has been renumbered\r\rDo you wish to update all load cases, groups etc"));
    for (const Dependent& d : Dependents()) {
        EXPECT_EQ(ReadText(modelPath + d.ext), d.after) << d.ext;
    }
    for (const auto& [name, bytes] : users) {
        EXPECT_EQ(ReadText(user / name), bytes) << name;
    }
    EXPECT_FALSE(Exists(".~RENN"));
    EXPECT_FALSE(Exists(".~RENE"));
    EXPECT_FALSE(Exists(".~TMP"));
    EXPECT_EQ(session->NodesRenumbered, 0);
    EXPECT_EQ(session->ElementsRenumbered, 0);
}

// A node that stands but that nothing uses goes with the renumbering: its
// loads are named before the renumbering acts, and No there changes nothing.
TEST_F(RenumberSave, NodesItRemovesAreNamedWithTheirLoadsBeforeItActs)
{
    store.NodeDefined[6] = 1;
    store.NodeX[6] = 6;
    WriteText(modelPath + ".L2", "NF,7,1,0,0\r\nNF,6,0,-5000,0\r\nNT,6,20\r\nUDL,5,0,-1\r\n");
    const auto removalAsked = [this](std::size_t from) {
        for (std::size_t i = from; i < prompter.Log().size(); ++i) {
            const std::string& t = prompter.Log()[i].text;
            if (prompter.Log()[i].kind == "ask" && t.find("removes node 6,") != std::string::npos &&
                t.find("gaps.L2: NF,6,0,-5000,0") != std::string::npos &&
                t.find("gaps.L2: NT,6,20") != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    for (const Answer a : {Answer::No, Answer::Yes}) {
        const std::size_t from = prompter.Log().size();
        prompter.QueueAnswer(Answer::Yes);
        prompter.QueueAnswer(a);
        shell::RenumberNodesCommand(*session);
        EXPECT_TRUE(removalAsked(from));
        EXPECT_EQ(store.NodeCount, a == Answer::Yes ? 5 : 7);
        EXPECT_EQ(store.NodeDefined[6], a == Answer::Yes ? 0 : 1);
        EXPECT_EQ(session->NodesRenumbered, a == Answer::Yes ? 1 : 0);
    }
}

TEST_F(RenumberSave, NoLeavesTheFilesAndCancelAsksNothing)
{
    RenumberBoth();
    const std::size_t asked = prompter.Log().size();
    window.descriptions.push_back(0);  // cancelled description dialog
    EXPECT_EQ(shell::FileSave(*session), shell::SaveOutcome::Cancelled);
    EXPECT_EQ(prompter.Log().size(), asked);
    EXPECT_EQ(session->NodesRenumbered, 1);
    EXPECT_TRUE(Exists(".~RENN"));

    window.descriptions.push_back(1);
    prompter.QueueAnswer(Answer::No);
    EXPECT_EQ(shell::FileSave(*session), shell::SaveOutcome::Saved);
    for (const Dependent& d : Dependents()) {
        EXPECT_EQ(ReadText(modelPath + d.ext), d.before) << d.ext;
    }
    // The maps stay, for a later renumbering to compose with.
    EXPECT_TRUE(Exists(".~RENN"));
    EXPECT_TRUE(Exists(".~RENE"));
    EXPECT_EQ(session->ElementsRenumbered, 0);

    // The user is told which files still hold the old labels.
    const std::vector<std::string> messages = prompter.Messages();
    ASSERT_FALSE(messages.empty());
    for (const Dependent& d : Dependents()) {
        EXPECT_NE(messages.back().find("gaps" + std::string(d.ext) + "\r"), std::string::npos) << d.ext;
    }
    // The analysis asks before it runs such a load case, and not once the
    // case is written again.
    const std::optional<std::string> question = run::OldLabelQuestion(modelPath, "1");
    ASSERT_TRUE(question.has_value());
    EXPECT_NE(question->find("gaps.L1\r"), std::string::npos);
    EXPECT_NE(question->find("gaps.L2\r"), std::string::npos);
    EXPECT_TRUE(run::OldLabelQuestion(modelPath, "P2").has_value());
    const auto later = fs::last_write_time(modelPath + ".OLDLAB") + std::chrono::seconds(2);
    WriteText(modelPath + ".L1", Dependents()[0].after);
    fs::last_write_time(modelPath + ".L1", later);
    EXPECT_FALSE(run::OldLabelQuestion(modelPath, "1").has_value());
    EXPECT_TRUE(run::OldLabelQuestion(modelPath, "2").has_value());
    EXPECT_TRUE(run::OldLabelQuestion(modelPath, "C1").has_value());
    WriteText(modelPath + ".L2", Dependents()[1].after);
    fs::last_write_time(modelPath + ".L2", later);
    EXPECT_FALSE(run::OldLabelQuestion(modelPath, "C1").has_value());
}

// Yes brings the files up to the new labels: nothing is listed for the
// analysis, and the node question says that unused nodes go.
TEST_F(RenumberSave, YesListsNothingForTheAnalysisAndTheQuestionNamesTheRemovedNodes)
{
    RenumberBoth();
    EXPECT_TRUE(
        Asked("Nodes in the Range that no element, couple, restraint or coordinate system uses are "
              "removed"));
    window.descriptions.push_back(1);
    prompter.QueueAnswer(Answer::Yes);
    EXPECT_EQ(shell::FileSave(*session), shell::SaveOutcome::Saved);
    EXPECT_FALSE(Exists(".OLDLAB"));
    EXPECT_FALSE(run::OldLabelQuestion(modelPath, "1").has_value());
}

// Answered Yes or No, a save after a renumbering that a run refuses, that
// the user stops at the set another session saved, or that fails, changes
// no file: the load cases, groups and design data stay on the labels they
// had, no list of files on old labels is written, and the maps stay for the
// save that goes through, which then brings the files up or lists them.
TEST_F(RenumberSave, ASaveThatDoesNotGoThroughLeavesEveryFileAndMarker)
{
    RenumberBoth();
    const auto files = [this] {
        std::map<std::string, std::string> held;
        for (const auto& e : fs::directory_iterator(user)) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && name.rfind("gaps.", 0) == 0 && name != "gaps.~US" &&
                name.rfind("gaps.~OF", 0) != 0) {
                held[name] = ReadText(e.path());
            }
        }
        return held;
    };
    std::optional<common::ModelRunLock> running;
    struct Row {
        const char* name;
        std::function<void()> arrange;
        Answer renumbering;
        const char* told;
    };
    const Row rows[] = {
        {"a run holds the model, Yes", [&] { running.emplace(modelPath); }, Answer::Yes,
         "its files cannot be changed until that run has ended"},
        {"a run holds the model, No", [&] { running.emplace(modelPath); }, Answer::No,
         "its files cannot be changed until that run has ended"},
        {"No to the set saved elsewhere, after No",
         [&] {
             fs::copy_file(modelPath + ".XSZ", modelPath + ".new");
             fs::rename(modelPath + ".new", modelPath + ".XSZ");
             prompter.QueueAnswer(Answer::No);
         },
         Answer::No, "was saved by another session since it was read here"},
        {"a file of the set cannot be written, Yes",
         [&] {
             fs::remove(modelPath + ".XE2");
             fs::create_directory(modelPath + ".XE2");
         },
         Answer::Yes, "its previous files are unchanged"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto before = files();
        window.descriptions.push_back(1);
        prompter.QueueAnswer(row.renumbering);
        row.arrange();
        EXPECT_EQ(shell::FileSave(*session), shell::SaveOutcome::Failed);
        running.reset();
        fs::remove(modelPath + ".XE2");
        if (before.count("gaps.XE2") != 0) {
            WriteText(modelPath + ".XE2", before.at("gaps.XE2"));
        }
        const auto after = files();
        EXPECT_EQ(after, before);
        EXPECT_FALSE(Exists(".OLDLAB"));
        EXPECT_TRUE(Exists(".~RENN"));
        EXPECT_TRUE(Exists(".~RENE"));
        EXPECT_EQ(session->NodesRenumbered, 1);
        EXPECT_TRUE(Asked(row.told)) << row.told;
        // A save made elsewhere is the set on disc now.
        store.SetOnDisc = model::SetFingerprint(modelPath);
    }
    window.descriptions.push_back(1);
    prompter.QueueAnswer(Answer::Yes);
    EXPECT_EQ(shell::FileSave(*session), shell::SaveOutcome::Saved);
    for (const Dependent& d : Dependents()) {
        EXPECT_EQ(ReadText(modelPath + d.ext), d.after) << d.ext;
    }
    EXPECT_FALSE(Exists(".OLDLAB"));
}

// A load and a joint entry on a node that Node Re-Number removes as unused

// go with it, and the save names them rather than dropping them silently.
TEST_F(RenumberSave, RecordsOfANodeTheRenumberingRemovesAreNamed)
{
    store.ElemNode1[5] = store.ElemNode2[5] = 0;  // element 5 gone: node 7 is used no more
    prompter.QueueAnswer(Answer::Yes);
    prompter.QueueAnswer(Answer::Yes);  // the nodes it removes, named with their loads
    shell::RenumberNodesCommand(*session);
    ASSERT_EQ(store.NodeCount, 4);
    EXPECT_TRUE(Asked("gaps.L2: NF,7,1,0,0"));
    window.descriptions.push_back(1);
    prompter.QueueAnswer(Answer::Yes);
    EXPECT_EQ(shell::FileSave(*session), shell::SaveOutcome::Saved);
    EXPECT_EQ(ReadText(modelPath + ".L2"), "UDL,5,0,-1\r\n");
    EXPECT_EQ(ReadText(modelPath + ".UJClass"), "JCH,4, 4, 5, 1.5\r\n");
    std::string said;
    for (const std::string& m : prompter.Messages()) {
        said += m + "\n";
    }
    EXPECT_NE(said.find("gaps.L2: NF,7,1,0,0\r"), std::string::npos) << said;
    EXPECT_NE(said.find("gaps.UJClass: JBC, 7, 5, 2\r"), std::string::npos) << said;
}

TEST_F(RenumberSave, SplitElementKeepsItsDesignDataThroughTheRenumbering)
{
    // Element 5 is a piece split from element 4; only 4 has design data.
    WriteText(modelPath + ".ELN", "ME, 4   3 1 3 1 2.5\r\n");
    session->ElemOrigin[5] = 4;
    prompter.QueueAnswer(Answer::Yes);
    shell::RenumberElementsCommand(*session);
    EXPECT_EQ(session->ElemOrigin[4], 3);
    window.descriptions.push_back(1);
    prompter.QueueAnswer(Answer::Yes);
    EXPECT_EQ(shell::FileSave(*session), shell::SaveOutcome::Saved);
    store.AllocDesignArrays();
    common::ScriptedPrompter quiet;
    ASSERT_TRUE(results::ReadMemberDesignFile(store, quiet));
    EXPECT_EQ(store.MemberDesignFlag[3], 1);
    EXPECT_EQ(store.MemberDesignFlag[4], 1);
    EXPECT_FLOAT_EQ(store.MemEffLx[4], 3.0f);
    EXPECT_FLOAT_EQ(store.MemLlb[4], 2.5f);
    // Four elements are left: no label 5 holds design data.
    EXPECT_FALSE(store.MemberDesignFlag.InRange(5) && store.MemberDesignFlag[5] != 0);
}

// The resequence tool on the saved model: the files and the figures the
// optimiser dialogs give, and refused arguments.
TEST_F(RenumberSave, ResequenceToolRunsTheOptimisersOnASavedModel)
{
    model::LockModel(store, model::kLockRelease, prompter);
    auto run = [&](const std::string& args) {
        const fs::path out = root / "out.txt", err = root / "err.txt";
        const std::string command = "'" + (fs::path(KESTRAV_PROGRAM_DIR) / "resequence").string() + "' '" +
                                    modelPath + "' " + args + " > '" + out.string() + "' 2> '" +
                                    err.string() + "'";
        const int status = common::ChildProcess::Start("/bin/sh", {"-c", command}, root.Path()).Wait();
        return std::tuple{status, ReadText(out), ReadText(err)};
    };
    auto [status, out, err] = run("wave 1 1");
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(out, "Max Wave Front = 2\n");
    EXPECT_EQ(ReadText(modelPath + ".XRE"),
              " 1  1  1 \r\n 2  3  2 \r\n 3  2  3 \r\n 4  4  4 \r\n 5  5  5 \r\n");
    std::tie(status, out, err) = run("band 1 -1");
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(out, "Max Original Bandwidth = 2\nMax Renumbered Bandwidth = 1\n");
    EXPECT_EQ(ReadText(modelPath + ".XRN"),
              " 1  1  1 \r\n 2  2  2 \r\n 3  4  3 \r\n 4  5  4 \r\n 5  7  5 \r\n 6  0  6 \r\n 7  0  7 \r\n");
    for (const char* bad : {"wave 4 0", "wave 1 2", "band 99 0", "band 1 1", "band 1 0 x", "sort 1 0"}) {
        std::tie(status, out, err) = run(bad);
        EXPECT_EQ(status, 2) << bad;
        EXPECT_FALSE(err.empty()) << bad;
    }
    EXPECT_FALSE(Exists(".~US"));
}

// The optimisers as the run dialogs reach them: arguments and results in the
// session's hand-over values, messages shown.
TEST_F(RenumberSave, OptimisersTakeAndGiveTheHandOverValues)
{
    std::int16_t mode = 0;
    session->DialogMode = 1;
    session->DialogInts[0] = 0;
    session->services.WavefrontSort(mode);
    EXPECT_EQ(session->DialogResult, 2);
    EXPECT_FALSE(Exists(".XRE"));

    session->DialogResult = 1;
    session->DialogInts[0] = -1;
    mode = 1;  // wavefront mode
    session->services.BandwidthRenumber(mode);
    EXPECT_FLOAT_EQ(session->DialogReal, 2.0f);
    EXPECT_EQ(session->DialogResult, 2);  // the front of the derived order
    EXPECT_EQ(session->DialogInts[0], 1);
    EXPECT_TRUE(Exists(".XRE"));

    const std::size_t shown = prompter.Messages().size();
    session->DialogResult = 0;
    mode = 0;
    session->services.BandwidthRenumber(mode);
    ASSERT_EQ(prompter.Messages().size(), shown + 1);
    EXPECT_EQ(prompter.Messages().back(), "Label Out of Range");
    EXPECT_FLOAT_EQ(session->DialogReal, 2.0f);

    // A start node no element uses (label 3 is a gap) numbers nothing: the
    // dialog shows no figures and the optimised order already written stays.
    const std::string order = ReadText(modelPath + ".XRE");
    const std::optional<run::BandwidthLines> lines = run::EvaluateBandwidth(*session, 3, true, true);
    EXPECT_FALSE(lines.has_value());
    EXPECT_EQ(prompter.Messages().back(), edit::kInvalidStartMessage);
    EXPECT_EQ(ReadText(modelPath + ".XRE"), order);
    EXPECT_FLOAT_EQ(session->DialogReal, 2.0f);
    // A start node that numbers the model gives its figures again.
    EXPECT_TRUE(run::EvaluateBandwidth(*session, 1, false, false).has_value());
}

}  // namespace
