// Random sequences of the commands that write one model folder, which also
// holds files a user keeps beside the model (among them the names of the
// set's own files in another letter case) and another model's control
// file: the window's saves (with each answer, the purge, a moved node, a
// deleted loaded beam refused by a run or declined), load-case saves and
// deletions under a run or none, opens, batch saves of good and
// refused texts, runs that file results, purges, refused interpretations,
// group-set and load-case saves (with each answer to their question), saves
// of all three killed at a random move of their commit, the solver's
// filing of a result killed at a random move of its own, left for the next
// step to find, Save As over another set (Yes or No), Delete Model (Yes or
// No, the model then built again), a renumbering save under a run or none,
// and the joint conversion over a listing the user may have edited. After every step, from the folder alone
// (finished in a copy of it when a killed commit is still there): a step declined, refused or failed changed
// no file; every result present was made from the model set and the load case now saved; every group set and
// load case on disc is listed in its index under the title it was saved with; a killed save leaves all of its
// files as they were or none, and no staged file; no user's file nor the other model's control file changed;
// a file a command removed is named in what it showed; a listing the user edited is kept; a message that says
// "unchanged" or "in place" is true. A fixed list of seeds runs here; more are given as KESTRAV_SEEDS=7,8,9.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/edit/edit_services.h"
#include "app/loads/case_selection.h"
#include "app/loads/group_sets.h"
#include "app/loads/load_case_file.h"
#include "app/model/files/named_sets.h"
#include "app/model/save/model_prepare.h"
#include "app/model/save/model_save.h"
#include "app/model/save/save_stage.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/model_lock.h"
#include "app/session/model_commands.h"
#include "app/shell/file_commands.h"
#include "app/shell/interp_commands.h"
#include "app/shell/load_commands.h"
#include "app/shell/model_menus.h"
#include "app/shell/tasks.h"
#include "common/files.h"
#include "common/run_lock.h"
#include "common/text.h"
#include "shell_fixture.h"
#include "solver/driver/case_loop.h"
#include "solver/driver/result_file.h"
#include "solver/driver/solver_run.h"
#ifdef KESTRAV_JOINT_CONVERSION
#include "jointconv/conversion_run.h"
#endif

namespace shelltest {
namespace {

using common::Answer;

// The files an analysis reads: what a result is made from.
constexpr const char* kAnalysed[] = {".XYZ", ".XZY", ".XCT", ".XEC", ".XCO", ".XEN", ".XEL",
                                     ".XPT", ".XE1", ".XFN", ".XE2", ".XE5", ".XE4", ".XRN"};
// The results a run files, of load case 1; a save of the case removes all
// but the face loads, which the next preparation writes whole.
constexpr const char* kResults[] = {".R1", ".11", ".1F1", ".#1"};
constexpr const char* kFaceLoads = ".1F1";
// The group sets and load cases the steps save.
constexpr int kSets = 2;
// Files a user keeps beside the model, none of them of its set; and another
// model's control file in the folder.
constexpr const char* kUserFiles[] = {"m.txt",     "m.Report.txt",      "m.Sketch.pdf",
                                      "m.old.mdl", "m.Model photo.jpg", "m.R1.bak"};
constexpr const char* kOtherControl = "gA.CNT";
// The names of the set's own files in another letter case: on this system
// other files, a user's.
constexpr const char* kOtherCaseFiles[] = {"M.R1", "m.r1", "M.11", "M.L1", "M.MDL", "m.Mdl", "M.ECN"};
// The set a Save As replaces, with a load case of its own.
constexpr const char* kTarget = "t";
// A load case in use on the beam (element 2), which the steps delete: a save
// carries its deletion into this case.
constexpr const char* kBeamCase = "m.L3";

std::vector<unsigned> Seeds()
{
    std::vector<unsigned> seeds = {1, 2, 3, 4, 5};
    if (const char* more = std::getenv("KESTRAV_SEEDS")) {
        std::stringstream in(more);
        for (std::string s; std::getline(in, s, ',');) {
            if (!s.empty()) {
                seeds.push_back(unsigned(std::stoul(s)));
            }
        }
    }
    return seeds;
}

class SaveSequences : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        edit::InstallEditServices(*session);
        batch = std::make_unique<shell::Session>(batchStore, batchPrompter, batchWindow);
        shell::PrepareMainSession(*batch);
        ASSERT_EQ(shell::StartupSettings(*batch, Paths()), shell::StartupStatus::Go);
    }
    void TearDown() override { model::LockModel(store, model::kLockRelease, prompter); }

    // The model's files but the working ones (locks, scratch files, the name
    // files, the texts given to Interpret File).
    std::map<std::string, std::string> Folder() const
    {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(user)) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && name.rfind("m.", 0) == 0 && name.find(".~") == std::string::npos) {
                files[name] = testing_support::TempFolder::Read(e.path());
            }
        }
        return files;
    }
    // What the set now saved is made of; empty when a file of it is missing.
    std::string SetMark() const { return MarkOf(path); }
    static std::string MarkOf(const std::string& modelPath)
    {
        std::string bytes;
        for (const char* ext : kAnalysed) {
            const auto f = common::FindFileNoCase(modelPath + ext);
            if (!f) {
                return {};
            }
            bytes += ext + testing_support::TempFolder::Read(*f);
        }
        return std::to_string(std::hash<std::string>{}(bytes));
    }
    // What load case 1 now saved is made of.
    std::string CaseMark() const { return CaseMarkOf(path); }
    static std::string CaseMarkOf(const std::string& modelPath)
    {
        return std::to_string(std::hash<std::string>{}(testing_support::TempFolder::Read(modelPath + ".L1")));
    }
    // The model's files as the next program to open the model leaves them:
    // a commit a killed program left is finished in a copy of the folder,
    // which then gives the files and the marks of the set and case saved there.
    struct Settled {
        std::map<std::string, std::string> files;
        std::string set, loads;
    };
    Settled Finished() const
    {
        if (!model::CommitLeftOver(path)) {
            return {Folder(), SetMark(), CaseMark()};
        }
        const fs::path copy = root / "finished";
        fs::remove_all(copy);
        fs::create_directories(copy);
        for (const auto& e : fs::directory_iterator(user)) {
            if (e.is_regular_file() && e.path().filename().string().rfind("m.", 0) == 0) {
                fs::copy_file(e.path(), copy / e.path().filename());
            }
        }
        const std::string copied = (copy / "m").string();
        model::FinishUnfinishedSave(copied);
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(copy)) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && name.find(".~") == std::string::npos) {
                files[name] = testing_support::TempFolder::Read(e.path());
            }
        }
        return {files, MarkOf(copied), CaseMarkOf(copied)};
    }
    // The first line of a text file ("" when there is none), its line end
    // dropped.
    static std::string FirstLine(const std::string& text)
    {
        return text.substr(0, text.find_first_of("\r\n"));
    }
    // The value of the first "<key>," line of a text file.
    static std::string KeyValue(const std::string& text, const std::string& key)
    {
        const std::size_t at = text.find("\n" + key + ",");
        if (at == std::string::npos) {
            return {};
        }
        const std::size_t from = at + key.size() + 2;
        return text.substr(from, text.find_first_of("\r\n", from) - from);
    }
    // Every group set and load case on disc is listed in its index under the
    // title in its file; an index entry names no missing file.
    std::vector<std::string> IndexMismatches(const std::map<std::string, std::string>& files) const
    {
        std::vector<std::string> out;
        for (int n = 1; n <= kSets; ++n) {
            const std::string k = std::to_string(n);
            const auto set = files.find("m.G" + k);
            const loads::NamedSetRecord g = loads::ReadNamedSet(path, loads::kGroupSetIndex, n);
            if (set != files.end() &&
                (!g.InUse() || common::RTrim(g.Description) != FirstLine(set->second))) {
                out.push_back("group set " + k + " \"" + FirstLine(set->second) + "\" listed as \"" +
                              common::RTrim(g.Description) + "\"");
            } else if (set == files.end() && g.InUse()) {
                out.push_back("group set " + k + " listed without its file");
            }
            const auto lc = files.find("m.L" + k);
            const loads::NamedSetRecord l = loads::ReadNamedSet(path, loads::kLoadCaseIndex, n);
            if (lc != files.end() &&
                (!l.InUse() || common::RTrim(l.Description) != KeyValue(lc->second, "LDESC"))) {
                out.push_back("load case " + k + " \"" + KeyValue(lc->second, "LDESC") + "\" listed as \"" +
                              common::RTrim(l.Description) + "\"");
            } else if (lc == files.end() && l.InUse()) {
                out.push_back("load case " + k + " listed without its file");
            }
        }
        return out;
    }
    // The staged, set-aside and journal files of a commit left in the folder.
    std::string CommitLeftOvers() const
    {
        std::string out;
        for (const auto& e : fs::directory_iterator(user)) {
            const std::string name = e.path().filename().string();
            for (const char* mark : {"~SV", "~BK", "~CM"}) {
                if (name.rfind("m.", 0) == 0 && name.find(mark) != std::string::npos) {
                    out += name + " ";
                    break;
                }
            }
        }
        return out;
    }
    // The files of one commit, killed: all as they were, or all of the new
    // save (`changedFirst` changed, whatever else the save wrote).
    static std::vector<std::string> HalfCommitted(const std::map<std::string, std::string>& before,
                                                  const std::map<std::string, std::string>& after,
                                                  const std::string& changedFirst,
                                                  const std::vector<std::string>& others)
    {
        const auto same = [&](const std::string& name) {
            const auto b = before.find(name), a = after.find(name);
            return (b == before.end()) == (a == after.end()) && (b == before.end() || b->second == a->second);
        };
        std::vector<std::string> out;
        if (same(changedFirst)) {
            for (const std::string& o : others) {
                if (!same(o)) {
                    out.push_back(o + " changed without " + changedFirst);
                }
            }
        }
        return out;
    }
    // The window's model text with node 3 at x.
    void WriteText3(double x, bool refused)
    {
        std::string t = portal;
        t.replace(t.find("N,3,4,3,0"), 9, refused ? "N,3,4,3,ten" : "N,3," + std::to_string(x) + ",3,0");
        WriteText(path + ".MDL", t);
    }
    bool Shown(const common::ScriptedPrompter& p, const std::string& part) const
    {
        for (const auto& s : p.Log()) {
            if (s.text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::string path;
    std::string portal;
    model::ModelStore batchStore;
    common::ScriptedPrompter batchPrompter;
    TestWindow batchWindow;
    std::unique_ptr<shell::Session> batch;
};

TEST_F(SaveSequences, EveryStepDecidesFirstAndLeavesResultsOfTheSetSaved)
{
    portal = ReadText(fs::path(KESTRAV_SOURCE_DIR) / "tests/shell/fixtures/portal.mdl");
    for (const unsigned seed : Seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
        // A new start: nothing of the last seed's model is known.
        model::LockModel(store, model::kLockRelease, prompter);
        store.InitModelStore();
        store.SetOnDisc.clear();
        for (const auto& e : fs::directory_iterator(user)) {
            if (e.path().filename().string().rfind("m.", 0) == 0) {
                fs::remove(e.path());
            }
        }
        for (const auto& e : fs::directory_iterator(user)) {
            if (e.path().filename().string().rfind(std::string(kTarget) + ".", 0) == 0) {
                fs::remove(e.path());
            }
        }
        std::map<std::string, std::string> users;
        for (const char* u : kUserFiles) {
            users[u] = std::string("the user's own ") + u + " of seed " + std::to_string(seed);
        }
        for (const char* u : kOtherCaseFiles) {
            users[u] =
                std::string("the user's ") + u + " in its own letter case, seed " + std::to_string(seed);
        }
        users["t.txt"] = "the user's notes beside the set t";
        users["T.R1"] = "the user's T.R1 beside the set t";
        users[kOtherControl] = "the control file of another model's run\r\n";
        // The model built from its text and opened in the window, the user's
        // files beside it (the model's own names in another letter case are
        // written once the set stands, so that they are older than its text).
        auto startModel = [&] {
            prompter = common::ScriptedPrompter();
            path = BuildPortal("m");
            for (const auto& [file, bytes] : users) {
                WriteText(user / file, bytes);
            }
            WriteText(user / kBeamCase,
                      "LCASE,3\r\nUDL,2,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\nEND OF FILE\r\n");
            loads::NamedSetRecord used = loads::FreeNamedSet();
            used.Flags[1] = 1;
            loads::WriteNamedSet(path, loads::kLoadCaseIndex, 3, used);
            OpenForDefinition(path);
        };
        startModel();
        if (::testing::Test::HasFailure()) {
            for (const auto& m : prompter.Log()) {
                ADD_FAILURE() << m.text;
            }
            return;
        }
        ASSERT_EQ(store.ModelPath, path);
        // What a command showed: every question and message.
        auto named = [](const common::ScriptedPrompter& p, const std::string& file) {
            for (const auto& e : p.Log()) {
                if (e.text.find(file) != std::string::npos) {
                    return true;
                }
            }
            return false;
        };
        // The files of the folder whose names begin with `prefix`.
        auto filesOf = [this](const std::string& prefix) {
            std::map<std::string, std::string> files;
            for (const auto& e : fs::directory_iterator(user)) {
                const std::string name = e.path().filename().string();
                if (e.is_regular_file() && name.rfind(prefix, 0) == 0 &&
                    name.find(".~") == std::string::npos) {
                    files[name] = testing_support::TempFolder::Read(e.path());
                }
            }
            return files;
        };

        for (int step = 1; step <= 30; ++step) {
            auto before = Folder();
            // A killed filing of results the last steps left for this one.
            const bool filingBefore = model::CommitLeftOver(path);
            // The step finishes such a filing first: the result it files is
            // the filing's, not the step's.
            const auto settled = [filingBefore](std::map<std::string, std::string> files) {
                if (filingBefore) {
                    files.erase("m.R1");
                    files.erase("m.RAF1");
                }
                return files;
            };
            prompter = common::ScriptedPrompter();
            batchPrompter = common::ScriptedPrompter();
            // No dialog answer a step left unused reaches the next.
            window.descriptions.clear();
            window.files.clear();
            bool declined = false;  // the step must have changed nothing
            std::string what;
            std::vector<std::string> half;  // a killed commit's files of two saves
            const int kind = pick(20);
            switch (kind) {
                case 0: {                      // the window's Save
                    const int mode = pick(3);  // 0 cancel, 1 save, 2 save and purge
                    if (pick(2) == 0) {
                        const std::string x = std::to_string(3 + pick(4));
                        ASSERT_TRUE(shell::InterpretTypedLines(*session, "N,3," + x + ",3,0", false).empty());
                    }
                    const bool yes = pick(2) == 0;  // to a set saved elsewhere
                    prompter.QueueAnswer(yes ? Answer::Yes : Answer::No);
                    window.descriptions.push_back(std::int16_t(mode));
                    const shell::SaveOutcome o = shell::FileSave(*session);
                    what = "window save, mode " + std::to_string(mode) + (yes ? ", Yes" : ", No");
                    declined = o != shell::SaveOutcome::Saved;
                    break;
                }
                case 1: {  // the batch save of a text
                    const bool refused = pick(4) == 0;
                    WriteText3(3 + pick(4), refused);
                    before = Folder();
                    batchStore.InitModelStore();
                    declined = shell::RunBatchInterpretation(*batch) != 0;
                    what = std::string("batch save") + (refused ? " of a refused text" : "");
                    break;
                }
                case 2: {  // a run files its results, marked with the set it read
                    what = "run";
                    // Every program that opens the set finishes a killed commit first.
                    model::FinishUnfinishedSave(path);
                    const std::string mark = SetMark();
                    if (!mark.empty()) {
                        for (const char* ext : kResults) {
                            WriteText(path + ext, "made from " + mark + " for " + CaseMark());
                        }
                    }
                    break;
                }
                case 3: {  // File > Purge Results
                    const bool yes = pick(2) == 0;
                    prompter.QueueAnswer(yes ? Answer::Yes : Answer::No);
                    shell::PurgeResults(*session);
                    what = yes ? "purge" : "purge declined";
                    declined = !yes;
                    break;
                }
                case 4: {  // Interpret File of a refused text, initialising or not
                    WriteText(user / "refused.mdl", "N,40,0,0,0\r\nN,41,2,2,ten\r\n");
                    window.files.push_back((user / "refused.mdl").string());
                    prompter.QueueAnswer(pick(2) == 0 ? Answer::Yes : Answer::No);
                    const int nodes = store.NodeCount;
                    shell::InterpretFile(*session);
                    EXPECT_EQ(store.NodeCount, nodes) << "step " << step;
                    what = "refused interpretation";
                    declined = true;
                    break;
                }
                case 5: {  // a window save killed at a random move of its commit
                    const int killAt = 1 + pick(24);
                    what = "save killed at move " + std::to_string(killAt);
                    const pid_t pid = ::fork();
                    if (pid == 0) {
                        int moves = 0;
                        model::SaveOptions opt;
                        opt.AfterCommitMove = [&moves, killAt] {
                            if (++moves == killAt) {
                                ::_exit(0);
                            }
                        };
                        store.SetOnDisc.clear();
                        model::PreparedModel prepared = model::PrepareModelForSave(store, {});
                        model::SaveModel(store, prepared, prompter, opt);
                        ::_exit(0);
                    }
                    int status = -1;
                    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
                    const std::string done = model::FinishUnfinishedSave(path);
                    if (done.find("in place") != std::string::npos) {
                        EXPECT_FALSE(SetMark().empty()) << "step " << step << ": " << done;
                    }
                    break;
                }
                case 7:
                case 8: {  // Save Group SET or Save Load Case, over a saved one or a new one
                    const bool groups = kind == 7;
                    const int n = 1 + pick(kSets);
                    if (groups) {
                        store.NodeGroup[1 + pick(store.NodeCount)] = std::int16_t(1 + pick(3));
                    } else {
                        store.AccelY = -float(1 + pick(20));
                    }
                    const bool yes = pick(2) == 0;  // to the question of one that exists
                    prompter.QueueAnswer(yes ? Answer::Yes : Answer::No);
                    what = std::string(groups ? "group set " : "load case ") + std::to_string(n);
                    session->DialogMode = groups ? 1 : 3;
                    loads::SelectionEnv env = shell::SelectionEnvOf(*session);
                    const auto outcome =
                        loads::SelectionOk(env, std::to_string(n), what + " of step " + std::to_string(step));
                    what += std::string(" saved") + (yes ? "" : ", No if asked");
                    declined = outcome == loads::SelectionOutcome::StayOpen;
                    break;
                }
                case 9: {  // a group-set save killed at a random move of its commit
                    const int n = 1 + pick(kSets);
                    const int killAt = 1 + pick(8);
                    store.NodeGroup[1 + pick(store.NodeCount)] = std::int16_t(1 + pick(3));
                    what =
                        "group set " + std::to_string(n) + " save killed at move " + std::to_string(killAt);
                    const pid_t pid = ::fork();
                    if (pid == 0) {
                        int moves = 0;
                        session->CurGroupSet = std::int16_t(n);
                        session->CurGroupSetTitle = "Killed groups of step " + std::to_string(step);
                        loads::NamedSetRecord& r = session->loads.CurNamedSet;
                        r = loads::FreeNamedSet();
                        r.Flags[1] = 1;
                        r.Description = session->CurGroupSetTitle;
                        std::int16_t viewSet = session->views[0].ViewGroupSet;
                        loads::GroupSetContext c{store,
                                                 prompter,
                                                 session->CurGroupSet,
                                                 session->CurGroupSetTitle,
                                                 viewSet,
                                                 session->GroupsFromGeomCodes,
                                                 session->loads.CurNamedSet};
                        c.Loads = &session->loads;
                        c.AfterCommitMove = [&moves, killAt] {
                            if (++moves == killAt) {
                                ::_exit(0);
                            }
                        };
                        loads::GroupSetFile(c, 1);
                        ::_exit(0);
                    }
                    int status = -1;
                    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
                    model::FinishUnfinishedSave(path);
                    const std::string k = std::to_string(n);
                    half = HalfCommitted(settled(before), settled(Folder()), "m.G" + k,
                                         {"m.BG" + k, "m.BAK.G" + k, "m.NSG"});
                    break;
                }
                case 10: {  // a load-case save killed at a random move of its commit
                    const int n = 1 + pick(kSets);
                    const int killAt = 1 + pick(12);
                    what =
                        "load case " + std::to_string(n) + " save killed at move " + std::to_string(killAt);
                    const pid_t pid = ::fork();
                    if (pid == 0) {
                        int moves = 0;
                        store.LoadCaseText = std::to_string(n);
                        store.LoadDesc = "Killed loads of step " + std::to_string(step);
                        store.AccelY = -float(1 + pick(20));
                        session->loads.hooks.AfterCommitMove = [&moves, killAt] {
                            if (++moves == killAt) {
                                ::_exit(0);
                            }
                        };
                        try {
                            loads::WriteLoadCase(store, session->loads);
                        } catch (const loads::CaseChangedElsewhere&) {
                            // The model was saved by another program since the
                            // case was read here: refused, nothing written.
                        }
                        ::_exit(0);
                    }
                    int status = -1;
                    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
                    model::FinishUnfinishedSave(path);
                    const std::string k = std::to_string(n);
                    std::vector<std::string> others = {"m.BAK.L" + k, "m.NSL"};
                    for (const char* ext : loads::kCaseResultExts) {
                        others.push_back("m" + std::string(ext) + k);
                    }
                    half = HalfCommitted(settled(before), settled(Folder()), "m.L" + k, others);
                    break;
                }
                case 11: {  // the solver files a result, killed at a random move of the filing
                    const int killAt = 1 + pick(4);
                    what = "result filing killed at move " + std::to_string(killAt);
                    model::FinishUnfinishedSave(path);
                    const std::string mark = SetMark();
                    if (mark.empty()) {
                        break;
                    }
                    const pid_t pid = ::fork();
                    if (pid == 0) {
                        const auto run = std::make_unique<solver::SolverRun>();
                        run->MODELPATH = path;
                        WriteText(solver::ResultTempName(*run, "1"),
                                  "made from " + mark + " for " + CaseMark());
                        int moves = 0;
                        solver::CommitCaseFiles(*run, "1", false, [&moves, killAt] {
                            if (++moves == killAt) {
                                ::raise(SIGKILL);
                            }
                        });
                        ::_exit(0);
                    }
                    int status = -1;
                    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
                    break;
                }
                case 12: {  // the beam deleted, the window's Save refused, declined or done
                    if (store.ElemNode1[2] != 0) {
                        model::RemoveElement(store, 2);
                        store.ModelModified = 1;
                    }
                    const int how = pick(3);  // 0 a run holds the model, 1 No to a set saved elsewhere
                    std::optional<common::ModelRunLock> running;
                    if (how == 0) {
                        running.emplace(path);
                    } else if (how == 1) {
                        const std::string xsz = common::ResolveNoCase(path + ".XSZ").string();
                        fs::copy_file(xsz, xsz + ".new");
                        fs::rename(xsz + ".new", xsz);
                        before = Folder();
                        prompter.QueueAnswer(Answer::No);
                    } else {
                        prompter.QueueAnswer(Answer::Yes);
                    }
                    window.descriptions.push_back(1);
                    const shell::SaveOutcome o = shell::FileSave(*session);
                    what = std::string("beam deleted, save ") + (how == 0   ? "under a run"
                                                                 : how == 1 ? "No to a set saved elsewhere"
                                                                            : "");
                    declined = o != shell::SaveOutcome::Saved;
                    if (how == 0 || (how == 1 && Shown(prompter, "was saved by another session"))) {
                        EXPECT_NE(o, shell::SaveOutcome::Saved) << "step " << step;
                    }
                    break;
                }
                case 13:
                case 14: {  // Delete Load Case or Save Load Case, a run holding the model or none
                    const bool remove = kind == 13;
                    const int n = 1 + pick(kSets);
                    const bool held = pick(2) == 0;
                    std::optional<common::ModelRunLock> running;
                    if (held) {
                        running.emplace(path);
                    }
                    store.LoadCaseText = std::to_string(n);
                    store.LoadDesc = "Loads of step " + std::to_string(step);
                    session->loads.CurNamedSet = loads::FreeNamedSet();
                    if (!remove) {
                        session->loads.CurNamedSet.Flags[1] = 1;
                    }
                    what = std::string(remove ? "delete" : "save") + " load case " + std::to_string(n) +
                           (held ? " under a run" : "");
                    bool refused = false, refusedAsChanged = false;
                    try {
                        if (remove) {
                            // Every file it removed is in what it names.
                            const std::vector<fs::path> gone = loads::DeleteLoadCase(store, session->loads);
                            for (const auto& [file, bytes] : before) {
                                if (!fs::exists(user / file)) {
                                    EXPECT_TRUE(std::find(gone.begin(), gone.end(), user / file) !=
                                                gone.end())
                                        << file;
                                }
                            }
                        } else {
                            loads::WriteLoadCase(store, session->loads);
                        }
                    } catch (const common::RunInProgress&) {
                        refused = true;
                    } catch (const loads::CaseChangedElsewhere&) {
                        // A case read here before another program saved the
                        // model anew is not written back over its labels.
                        refusedAsChanged = true;
                    }
                    EXPECT_EQ(refused, held) << "step " << step;
                    declined = held || refusedAsChanged;
                    break;
                }
                case 15: {  // File > Open of the model again
                    what = "open";
                    OpenForDefinition(path);
                    declined = !filingBefore;
                    break;
                }
                case 16: {  // File > Save As over the set t, Yes or No, then Open of the model again
                    const std::string target = (user / kTarget).string();
                    if (!fs::exists(target + ".XYZ")) {
                        WriteText(target + ".MDL", portal);
                        common::WriteNameFile(user / "BATCH.NAM", {target, kTarget, user.string()});
                        // A batch program of its own: it knows no set read before.
                        batchStore.InitModelStore();
                        batchStore.SetOnDisc.clear();
                        ASSERT_EQ(shell::RunBatchInterpretation(*batch), 0)
                            << "step " << step << ": " << [this] {
                                   std::string all;
                                   for (const auto& e : batchPrompter.Log()) {
                                       all += e.text + "\n";
                                   }
                                   return all;
                               }();
                        common::WriteNameFile(user / "BATCH.NAM", {path, "m", user.string()});
                        WriteText(target + ".R1", "results of the set t");
                        WriteText(target + ".L2", "the load case of the set t");
                    }
                    const auto targetBefore = filesOf(std::string(kTarget) + ".");
                    const bool yes = pick(2) == 0;
                    prompter.QueueAnswer(yes ? Answer::Yes : Answer::No);
                    window.files.push_back(target + ".XYZ");
                    window.descriptions.push_back(1);
                    shell::FileSaveAs(*session, 1);
                    what = std::string("save as over t, ") + (yes ? "Yes" : "No");
                    const auto targetAfter = filesOf(std::string(kTarget) + ".");
                    if (!yes) {
                        EXPECT_EQ(FolderChanges(targetBefore, targetAfter), std::vector<std::string>{});
                        EXPECT_EQ(store.ModelPath, path);
                    } else {
                        EXPECT_EQ(store.ModelPath, target) << [this] {
                            std::string all;
                            for (const auto& e : prompter.Log()) {
                                all += e.kind + ": " + e.text + "\n";
                            }
                            return all;
                        }();
                        EXPECT_EQ(store.ModelModified, 0);
                        // The target's load cases that went are named.
                        for (const auto& [file, bytes] : targetBefore) {
                            if (file.rfind("t.L", 0) == 0 && targetAfter.count(file) == 0) {
                                EXPECT_TRUE(named(prompter, file)) << file;
                            }
                        }
                    }
                    // The model saved from stays as it was, and the window
                    // goes back to it.
                    OpenForDefinition(path);
                    ASSERT_EQ(store.ModelPath, path);
                    declined = !filingBefore;
                    break;
                }
                case 17: {  // File > Delete Model, Yes or No; the model built again
                    const bool yes = pick(2) == 0;
                    session->TaskMode = shell::kTaskPrimary;
                    prompter.QueueAnswer(yes ? Answer::Yes : Answer::No);
                    shell::DeleteModel(*session);
                    what = std::string("delete model, ") + (yes ? "Yes" : "No");
                    if (!yes) {
                        session->TaskMode = shell::kTaskModelDefinition;
                        declined = true;
                        break;
                    }
                    // Every file it removed is named.
                    const auto left = Folder();
                    for (const auto& [file, bytes] : before) {
                        if (left.count(file) == 0) {
                            EXPECT_TRUE(named(prompter, file)) << file;
                        }
                    }
                    for (const auto& [file, bytes] : left) {
                        EXPECT_TRUE(file == "m.MOD" || users.count(file) == 1) << file << " left";
                    }
                    for (const auto& [file, bytes] : users) {
                        EXPECT_TRUE(fs::exists(user / file)) << file;
                    }
                    // A new start on a model built again of that name.
                    model::LockModel(store, model::kLockRelease, prompter);
                    store.InitModelStore();
                    store.SetOnDisc.clear();
                    startModel();
                    ASSERT_EQ(store.ModelPath, path);
                    break;
                }
                case 18: {  // Re-Number Elements, then Save under a run or none
                    session->services.Forms["frmSELRANGE"] = [this] {
                        const std::int16_t last =
                            session->SelectEntity == 3 ? store.NodeCount : store.ElementCount;
                        shell::TakeRange(*session, 1, last, 1, 0);
                    };
                    if (store.ElemNode1[2] != 0 && pick(2) == 0) {
                        model::RemoveElement(store, 2);
                        store.ModelModified = 1;
                    }
                    prompter.QueueAnswer(Answer::Yes);
                    shell::RenumberElementsCommand(*session);
                    const bool held = pick(2) == 0;
                    std::optional<common::ModelRunLock> running;
                    if (held) {
                        running.emplace(path);
                    }
                    before = Folder();
                    prompter.QueueAnswer(Answer::Yes);
                    prompter.QueueAnswer(Answer::Yes);
                    window.descriptions.push_back(1);
                    const shell::SaveOutcome o = shell::FileSave(*session);
                    what = std::string("renumbering save") + (held ? " under a run" : "");
                    declined = o != shell::SaveOutcome::Saved;
                    if (held) {
                        EXPECT_NE(o, shell::SaveOutcome::Saved) << "step " << step;
                    }
                    // No load of the beam case lands on a label the model
                    // does not hold.
                    const auto now = Folder();
                    if (const auto l3 = now.find(kBeamCase); l3 != now.end() && !declined) {
                        std::istringstream lines(l3->second);
                        for (std::string line; std::getline(lines, line);) {
                            if (line.rfind("UDL,", 0) == 0) {
                                const int e = std::stoi(line.substr(4));
                                EXPECT_TRUE(e >= 1 && e <= store.ElementCount && store.ElemNode1[e] != 0)
                                    << line;
                            }
                        }
                    }
                    break;
                }
                case 19: {  // the joint conversion, over a listing the user may have edited
#ifdef KESTRAV_JOINT_CONVERSION
                    WriteText(path + ".ECI", "CN, 1  2  .025  .6 \r\n");
                    if (fs::exists(path + ".ECN") && pick(2) == 0) {
                        WriteText(path + ".ECN", ReadText(path + ".ECN") + "COM, checked at step " +
                                                     std::to_string(step) + "\r\n");
                    }
                    before = Folder();
                    jointconv::RunEnvironment env;
                    env.userSettingsFile = config / "user.ini";
                    env.prompter = &prompter;
                    const jointconv::RunOutcome o = jointconv::RunJointConversion(0, env);
                    what = "joint conversion";
                    declined = o != jointconv::RunOutcome::Written;
                    // A listing that stood is found again: as it stands, or kept.
                    if (const auto ecn = before.find("m.ECN"); ecn != before.end() && !declined) {
                        const auto now = Folder();
                        EXPECT_TRUE(std::any_of(now.begin(), now.end(), [&](const auto& f) {
                            return f.second == ecn->second &&
                                   (f.first == "m.ECN" ||
                                    (f.first.rfind("m.BAK", 0) == 0 && f.first.size() > 4 &&
                                     f.first.substr(f.first.size() - 4) == ".ECN"));
                        }));
                    }
#else
                    what = "no joint conversion in this build";
                    declined = true;
#endif
                    break;
                }
                default: {  // a batch save while a run holds the model
                    WriteText3(3 + pick(4), false);
                    before = Folder();
                    batchStore.InitModelStore();
                    const common::ModelRunLock running(path);
                    EXPECT_NE(shell::RunBatchInterpretation(*batch), 0);
                    what = "batch save refused by a run";
                    declined = true;
                    break;
                }
            }
            SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
            before = settled(before);
            const auto after = settled(Folder());
            if (declined) {
                EXPECT_EQ(FolderChanges(before, after), std::vector<std::string>{});
            }
            EXPECT_EQ(half, std::vector<std::string>{});
            // The user's files and another model's control file, byte for byte.
            for (const auto& [file, bytes] : users) {
                EXPECT_TRUE(fs::exists(user / file) && ReadText(user / file) == bytes) << file;
            }
            EXPECT_EQ(IndexMismatches(after), std::vector<std::string>{});
            // Only a killed filing of results is left for a later step to find.
            if (!model::CommitLeftOver(path) || (kind != 11 && !filingBefore)) {
                EXPECT_EQ(CommitLeftOvers(), "");
            }
            for (const auto* p : {&prompter, &batchPrompter}) {
                if (Shown(*p, "unchanged")) {
                    EXPECT_EQ(FolderChanges(before, after), std::vector<std::string>{});
                }
            }
            // Every result present, once a killed commit is finished, was
            // made from the set and case now saved.
            const Settled finished = Finished();
            const std::string made = "made from " + finished.set + " for ";
            for (const char* ext : kResults) {
                if (const auto it = finished.files.find(std::string("m") + ext); it != finished.files.end()) {
                    if (std::string_view(ext) == kFaceLoads) {
                        EXPECT_EQ(it->second.substr(0, made.size()), made) << ext;
                    } else {
                        EXPECT_EQ(it->second, made + finished.loads) << ext;
                    }
                }
            }
            if (::testing::Test::HasFailure()) {
                return;  // the first step that breaks the rule is the one to read
            }
        }
    }
}

}  // namespace
}  // namespace shelltest
