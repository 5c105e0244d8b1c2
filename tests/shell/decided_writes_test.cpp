// Every command that removes or replaces files of a model set, its results or
// a user's text decides first and then acts in one commit: each command with
// each answer (Yes, No, Cancel, refused by a lock, failed), checked from the
// folder alone. A step declined, refused or failed leaves every file as it
// was; one that goes through removes what it names.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/loads/load_case_file.h"
#include "app/loads/load_interpreter.h"
#include "app/model/files/named_sets.h"
#include "app/model/save/model_save.h"
#include "app/model/save/save_stage.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/model_lock.h"
#include "app/session/model_commands.h"
#include "app/shell/file_commands.h"
#include "app/shell/interp_commands.h"
#include "app/shell/tasks.h"
#include "common/files.h"
#include "common/run_lock.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using common::Answer;

// The files of a folder with their bytes; the working files of open models
// and running programs (their locks and scratch files) are left out.
std::map<std::string, std::string> FolderFiles(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || name.find(".~") != std::string::npos) {
            continue;
        }
        files[name] = testing_support::TempFolder::Read(e.path());
    }
    return files;
}

// Files a user keeps beside a model, after its name: none is a file of the
// set, whatever the old wild-card patterns of the results matched.
const char* const kUserFiles[] = {".txt",     ".Report.txt",      ".Sketch.pdf",
                                  ".old.mdl", ".Model photo.jpg", ".R1.bak"};

// Files a user keeps beside a model under the names of the set's own files in
// another letter case: on this system they are other files, never the set's.
std::vector<std::string> OtherCaseFiles(const std::string& owner)
{
    std::string upper = owner;
    for (char& c : upper) {
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return {upper + ".R1", upper + ".L1", upper + ".11", owner + ".r1", owner + ".l2"};
}

// What a step leaves in the folder.
enum class Leaves {
    Unchanged,       // every file as it was
    ResultsKept,     // the model set saved anew, its results as they were
    ResultsRemoved,  // the results gone, the model set saved or kept
    ModelRemoved,    // the set gone but its archive
    CaseRemoved,     // load case 1 gone with every result and prepared file of it
    Replaced,        // the files under the new name replaced by the model saved there
};

// What stands under the name a Save As or New saves to (the model's name
// with "t" for its "m").
enum class Target {
    None,
    Set,    // a solved set with its archive and a load case
    Files,  // a definition text, a load case and a result, no model files
};

class DecidedWrites : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
    }
    void TearDown() override { model::LockModel(store, model::kLockRelease, prompter); }

    // A solved model as the analysis leaves it (its results and prepared
    // files), open in the window when `open`.
    std::string SolvedModel(const std::string& name, bool open)
    {
        const std::string path = BuildPortal(name);
        for (const char* ext : {".R1", ".11", ".1F1", ".#1", ".21", ".41"}) {
            WriteText(path + ext, std::string("results of ") + ext);
        }
        if (open) {
            OpenForDefinition(path);
            EXPECT_EQ(store.ModelPath, path);
        }
        return path;
    }
};

TEST_F(DecidedWrites, EachCommandWithEachAnswer)
{
    using Step = std::function<void(const std::string&)>;  // given the model path
    const Step nothing = [](const std::string&) {};
    std::optional<common::ModelRunLock> running;
    struct Row {
        const char* name;
        bool open;     // the model open in the window
        Step arrange;  // before the folder is looked at
        Step act;
        Leaves leaves;
        const char* told;  // a part of a message or question shown; "M" stands for the model
        Target target = Target::None;
    };
    const auto targetOf = [](const std::string& path) {
        const fs::path p(path);
        return (p.parent_path() / ("t" + p.filename().string().substr(1))).string();
    };
    auto save = [this](std::int16_t mode) {
        return [this, mode](const std::string&) {
            window.descriptions.push_back(mode);
            shell::FileSave(*session);
        };
    };
    const Step moved = [this](const std::string&) {
        ASSERT_TRUE(shell::InterpretTypedLines(*session, "N,3,5,3,0", false).empty());
    };
    auto then = [](Step a, Step b) {
        return [a, b](const std::string& p) {
            a(p);
            b(p);
        };
    };
    const Step runLock = [&running](const std::string& path) { running.emplace(path); };
    // Another session saves the set meanwhile: its header file is new.
    const Step savedElsewhere = [this](const std::string& path) {
        fs::copy_file(path + ".XSZ", path + ".new");
        fs::rename(path + ".new", path + ".XSZ");
        prompter.QueueAnswer(Answer::No);
    };
    // A target of the save that cannot be written.
    const Step failing = [](const std::string& path) {
        fs::remove(path + ".XE2");
        fs::create_directory(path + ".XE2");
    };
    const std::string portal = ReadText(fs::path(KESTRAV_SOURCE_DIR) / "tests/shell/fixtures/portal.mdl");
    auto text = [this, portal](const char* from, const char* to) {
        std::string t = portal;
        t.replace(t.find(from), std::string(from).size(), to);
        return [this, t](const std::string& path) { WriteText(path + ".MDL", t); };
    };
    const Step batch = [this](const std::string& path) {
        common::WriteNameFile(user / "BATCH.NAM", {path, fs::path(path).filename().string(), user.string()});
        store.InitModelStore();
        shell::RunBatchInterpretation(*session);
    };
    auto purge = [this](Answer a) {
        return [this, a](const std::string&) {
            prompter.QueueAnswer(a);
            shell::PurgeResults(*session);
        };
    };
    auto deleteModel = [this](Answer a) {
        return [this, a](const std::string&) {
            session->TaskMode = shell::kTaskPrimary;
            prompter.QueueAnswer(a);
            shell::DeleteModel(*session);
        };
    };
    auto interpretInitialising = [this](Answer a) {
        return [this, a](const std::string&) {
            WriteText(user / "frame.mdl", "N,40,0,0,0\r\nN,41,2,2,ten\r\n");
            window.files.push_back((user / "frame.mdl").string());
            prompter.QueueAnswer(a);
            shell::InterpretFile(*session);
            // The model in hand is the one opened, whatever the answer.
            EXPECT_EQ(store.NodeCount, 4);
            EXPECT_EQ(store.ModelTitle, "Portal frame for the main window tests");
            EXPECT_EQ(store.NodeDefined[40], 0);
        };
    };
    // File > Save As to the target, answered `a` when it asks whether the
    // files there may go, its description dialog given `mode`.
    auto saveAs = [this, targetOf](std::optional<Answer> a, std::int16_t mode) {
        return [this, targetOf, a, mode](const std::string& path) {
            window.files.push_back(targetOf(path) + ".XYZ");
            if (a) {
                prompter.QueueAnswer(*a);
            }
            window.descriptions.push_back(mode);
            shell::FileSaveAs(*session, 1);
        };
    };
    // File > New under the target's name, its description dialog given `mode`.
    auto newModel = [this, targetOf](Answer a, std::int16_t mode = 1) {
        return [this, targetOf, a, mode](const std::string& path) {
            session->TaskMode = shell::kTaskPrimary;
            window.files.push_back(targetOf(path) + ".XYZ");
            prompter.QueueAnswer(a);
            window.descriptions.push_back(mode);
            shell::FileNew(*session);
        };
    };
    // Save Load Case and Delete Load Case of case 1, as the load task's
    // commands call them; a refusal is told as they tell it.
    auto caseCommand = [this](bool remove) {
        return [this, remove](const std::string&) {
            store.LoadCaseText = "1";
            session->loads.CurNamedSet = loads::FreeNamedSet();
            try {
                if (remove) {
                    prompter.Message("removed " +
                                     model::FileNamesText(loads::DeleteLoadCase(store, session->loads)));
                } else {
                    loads::WriteLoadCase(store, session->loads);
                }
            } catch (const std::exception& e) {
                prompter.Message(e.what());
            }
        };
    };
    auto onTarget = [targetOf](Step step) {
        return [targetOf, step](const std::string& path) { step(targetOf(path)); };
    };
    // A file of the target that cannot be written.
    auto failingAt = [](const char* ext) {
        return [ext](const std::string& path) {
            fs::remove(path + ext);
            fs::create_directory(path + ext);
        };
    };
    const char* removed = "Purge Results: the results of M were removed";
    const char* replaced = "the results made for the set before it were removed";
    const char* busy = "its files cannot be changed until that run has ended";

    const Row rows[] = {
        // The window's Save with "Purge Results" ticked.
        {"save and purge: Yes", true, nothing, save(2), Leaves::ResultsRemoved, removed},
        {"save and purge: Cancel", true, nothing, save(0), Leaves::Unchanged, nullptr},
        {"save and purge: No to the set saved elsewhere", true, savedElsewhere, save(2), Leaves::Unchanged,
         "was saved by another session since it was read here"},
        {"save and purge: refused by a run's lock", true, runLock, save(2), Leaves::Unchanged, busy},
        {"save and purge: failed", true, failing, save(2), Leaves::Unchanged,
         "its previous files are unchanged"},
        // The window's Save of a model whose analysed files change, or not.
        {"save of a changed model: Yes", true, nothing, then(moved, save(1)), Leaves::ResultsRemoved,
         replaced},
        {"save of an unchanged model", true, nothing, save(1), Leaves::ResultsKept, nullptr},
        {"save of a changed model: No to the set saved elsewhere", true, savedElsewhere, then(moved, save(1)),
         Leaves::Unchanged, "was saved by another session since it was read here"},
        {"save of a changed model: refused by a run's lock", true, runLock, then(moved, save(1)),
         Leaves::Unchanged, busy},
        {"save of a changed model: failed", true, failing, then(moved, save(1)), Leaves::Unchanged,
         "its previous files are unchanged"},
        // The batch save of the definition text.
        {"batch save of a changed text", false, text("N,3,4,3,0", "N,3,5,3,0"), batch, Leaves::ResultsRemoved,
         replaced},
        {"batch save of the same text", false, text("N,3,4,3,0", "N,3,4,3,0"), batch, Leaves::ResultsKept,
         nullptr},
        {"batch save of a refused text", false, text("N,3,4,3,0", "N,3,4,3,ten"), batch, Leaves::Unchanged,
         "the model was not saved"},
        {"batch save refused by a run's lock", false, then(text("N,3,4,3,0", "N,3,5,3,0"), runLock), batch,
         Leaves::Unchanged, "being prepared, solved or saved by another run"},
        // File > Purge Results.
        {"purge: Yes", true, nothing, purge(Answer::Yes), Leaves::ResultsRemoved, removed},
        {"purge: No", true, nothing, purge(Answer::No), Leaves::Unchanged, nullptr},
        {"purge: refused by a run's lock", true, runLock, purge(Answer::Yes), Leaves::Unchanged,
         "Nothing was deleted"},
        // File > Delete Model.
        {"delete: Yes", true, nothing, deleteModel(Answer::Yes), Leaves::ModelRemoved, nullptr},
        {"delete: No", true, nothing, deleteModel(Answer::No), Leaves::Unchanged, nullptr},
        {"delete: refused by a run's lock", true, runLock, deleteModel(Answer::Yes), Leaves::Unchanged,
         "it was not deleted"},
        // Interpret File of a refused definition text, initialising or not.
        {"interpret initialising: Yes, text refused", true, nothing, interpretInitialising(Answer::Yes),
         Leaves::Unchanged, "frame.mdl not interpreted"},
        {"interpret initialising: No, text refused", true, nothing, interpretInitialising(Answer::No),
         Leaves::Unchanged, "frame.mdl not interpreted"},
        // File > Save As over a solved set, and over files of that name.
        {"save as over a set: Yes", true, nothing, saveAs(Answer::Yes, 1), Leaves::Replaced, nullptr,
         Target::Set},
        {"save as over a set: No", true, nothing, saveAs(Answer::No, 1), Leaves::Unchanged,
         "Model Already Exists", Target::Set},
        {"save as over a set: Cancel", true, nothing, saveAs(Answer::Yes, 0), Leaves::Unchanged, nullptr,
         Target::Set},
        {"save as over a set: refused by a run's lock", true, onTarget(runLock), saveAs(Answer::Yes, 1),
         Leaves::Unchanged, busy, Target::Set},
        {"save as over a set: failed", true, onTarget(failingAt(".XE2")), saveAs(Answer::Yes, 1),
         Leaves::Unchanged, "its previous files are unchanged", Target::Set},
        {"save as over files of that name: Yes", true, nothing, saveAs(Answer::Yes, 1), Leaves::Replaced,
         nullptr, Target::Files},
        {"save as over files of that name: failed", true, onTarget(failingAt(".XE2")), saveAs(Answer::Yes, 1),
         Leaves::Unchanged, "its previous files are unchanged", Target::Files},
        // File > New over files of that name.
        {"new over files of that name: Yes", true, nothing, newModel(Answer::Yes), Leaves::Replaced, nullptr,
         Target::Files},
        {"new over files of that name: No", true, nothing, newModel(Answer::No), Leaves::Unchanged, nullptr,
         Target::Files},
        {"new over files of that name: refused by a run's lock", true, onTarget(runLock),
         newModel(Answer::Yes), Leaves::Unchanged, busy, Target::Files},
        {"new over files of that name: failed", true, onTarget(failingAt(".XSZ")), newModel(Answer::Yes),
         Leaves::Unchanged, "its previous files are unchanged", Target::Files},
        {"new over files of that name: Yes, then Cancel", true, nothing, newModel(Answer::Yes, 0),
         Leaves::Unchanged, nullptr, Target::Files},
        // Save Load Case and Delete Load Case.
        {"save load case: refused by a run's lock", true, runLock, caseCommand(false), Leaves::Unchanged,
         "being prepared, solved or saved by another run"},
        {"delete load case: Yes", true, nothing, caseCommand(true), Leaves::CaseRemoved, nullptr},
        {"delete load case: refused by a run's lock", true, runLock, caseCommand(true), Leaves::Unchanged,
         "being prepared, solved or saved by another run"},
    };
    // With a result of case 41, which a deletion of case 1 leaves.
    const std::vector<std::string> results = {"#1", "11", "1F1", "21", "41", "R1", "R41"};
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string name = "m" + std::to_string(++n);
        const std::string target = "t" + std::to_string(n);
        // The target first: building a set starts from an empty model.
        if (row.target == Target::Set) {
            WriteText(SolvedModel(target, false) + ".MOD", "archive of the target");
        } else if (row.target == Target::Files) {
            WriteText(user / (target + ".MDL"), "N,1,0,0,0\r\n");
            WriteText(user / (target + ".R1"), "results of the target");
        }
        if (row.target != Target::None) {
            WriteText(user / (target + ".L1"), "the target's load case");
            WriteText(user / (target + ".L2"), "the target's second load case");
            WriteText(user / (target + ".NSS"), "the target's index of results SETs");
        }
        const std::string path = SolvedModel(name, row.open);
        WriteText(path + ".MOD", "archive");
        WriteText(path + ".L1", "the model's load case");
        for (const char* u : kUserFiles) {
            WriteText(user / (name + u), std::string("the user's ") + u + " beside " + name);
            WriteText(user / (target + u), std::string("the user's ") + u + " beside " + target);
        }
        for (const std::string& owner : {name, target}) {
            for (const std::string& other : OtherCaseFiles(owner)) {
                WriteText(user / other, "the user's " + other + " in its own letter case");
            }
        }
        WriteText(user / (name + ".R41"), "results of .R41");
        prompter = common::ScriptedPrompter();
        // No answer a row left unused reaches the next.
        window.files.clear();
        window.descriptions.clear();
        row.arrange(path);
        auto before = FolderFiles(user);
        row.act(path);
        running.reset();
        auto after = FolderFiles(user);
        for (auto* files : {&before, &after}) {
            for (const char* working : {"BATCH.NAM", "MODEL.NAM", "frame.mdl"}) {
                files->erase(working);
            }
        }
        auto resultsOf = [&](const std::map<std::string, std::string>& files) {
            std::map<std::string, std::string> held;
            for (const std::string& r : results) {
                if (const auto it = files.find(name + "." + r); it != files.end()) {
                    held.insert(*it);
                }
            }
            return held;
        };
        switch (row.leaves) {
            case Leaves::Unchanged:
                EXPECT_EQ(FolderChanges(before, after), std::vector<std::string>{});
                // A Save As that did not go through leaves the window on its model.
                if (std::string(row.name).rfind("save as", 0) == 0) {
                    EXPECT_EQ(store.ModelPath, path);
                }
                break;
            case Leaves::ResultsKept:
                EXPECT_EQ(resultsOf(after), resultsOf(before));
                EXPECT_EQ(resultsOf(after).size(), results.size());
                break;
            case Leaves::ResultsRemoved:
                EXPECT_TRUE(resultsOf(after).empty());
                EXPECT_EQ(after.count(name + ".XYZ"), 1u);
                break;
            case Leaves::Replaced: {
                // The model's own files as they were; under the new name the
                // model saved, its load case carried or none, and nothing of
                // what stood there before.
                for (const auto& [file, bytes] : before) {
                    if (file.rfind(name + ".", 0) == 0) {
                        EXPECT_EQ(after.count(file), 1u) << file;
                    }
                }
                EXPECT_EQ(after.count(target + ".XYZ"), 1u);
                for (const char* gone : {".R1", ".MOD", ".11", ".L2"}) {
                    EXPECT_EQ(after.count(target + gone), 0u) << gone;
                }
                // The index of the set replaced is not taken for the model's.
                if (const auto nss = after.find(target + ".NSS"); nss != after.end()) {
                    EXPECT_EQ(nss->second.find("results SETs"), std::string::npos);
                }
                if (const auto l1 = after.find(target + ".L1"); l1 != after.end()) {
                    EXPECT_EQ(l1->second, "the model's load case");
                }
                break;
            }
            case Leaves::ModelRemoved:
                for (const auto& [file, bytes] : after) {
                    EXPECT_TRUE(file.rfind(name + ".", 0) != 0 || file == name + ".MOD" ||
                                bytes.find("the user's") == 0)
                        << file;
                }
                EXPECT_EQ(after.count(name + ".MOD"), 1u);
                break;
            case Leaves::CaseRemoved:
                for (const std::string& r : results) {
                    EXPECT_EQ(after.count(name + "." + r), r == "R41" ? 1u : 0u) << r;
                }
                EXPECT_EQ(after.count(name + ".L1"), 0u);
                EXPECT_EQ(after.count(name + ".XYZ"), 1u);
                break;
        }
        // A user's file beside the model or the target is never removed or
        // changed, unless a question named it.
        const auto asked = [&](const std::string& file) {
            for (const auto& e : prompter.Log()) {
                if (e.kind == "ask" && e.text.find(file) != std::string::npos) {
                    return true;
                }
            }
            return false;
        };
        for (const std::string& owner : {name, target}) {
            std::vector<std::string> files;
            for (const char* u : kUserFiles) {
                files.push_back(owner + u);
            }
            for (const std::string& other : OtherCaseFiles(owner)) {
                files.push_back(other);
            }
            for (const std::string& file : files) {
                const auto it = after.find(file);
                if (!asked(file)) {
                    EXPECT_TRUE(it != after.end() && it->second == before.at(file)) << file;
                }
            }
        }
        auto shown = [&](const std::string& part) {
            for (const auto& s : prompter.Log()) {
                if (s.text.find(part) != std::string::npos) {
                    return true;
                }
            }
            return false;
        };
        if (row.told != nullptr) {
            std::string told = row.told;
            if (const auto at = told.find(" M "); at != std::string::npos) {
                told.replace(at + 1, 1, name);
            }
            EXPECT_TRUE(shown(told)) << told;
        }
        // What a step removed of the set is named: the files a user entered
        // for a set Save As replaced in its question and its closing
        // message, the files of a model or a case deleted in the closing one.
        if (row.leaves == Leaves::Replaced && row.target == Target::Set) {
            EXPECT_TRUE(asked(target + ".L2"));
            EXPECT_TRUE(shown("These files of the set replaced were removed:\n" + target + ".L2"));
            // The files of the model that Save As does not carry are named,
            // whatever of those endings stands under the new name.
            for (const char* u : kUserFiles) {
                EXPECT_TRUE(shown("\n" + name + u)) << u;
            }
        }
        if (row.leaves == Leaves::ModelRemoved) {
            for (const char* gone : {".L1", ".XYZ", ".R1"}) {
                EXPECT_TRUE(shown(name + gone)) << gone;
            }
            EXPECT_TRUE(shown("The model " + name + " was deleted"));
        }
        if (row.leaves == Leaves::CaseRemoved) {
            for (const char* gone : {".L1", ".R1", ".#1"}) {
                EXPECT_TRUE(shown(name + gone)) << gone;
            }
        }

        if (row.leaves == Leaves::ResultsRemoved) {
            // The message names each file removed.
            std::string names;
            for (std::size_t i = 0; i < results.size(); ++i) {
                names += (i == 0 ? "" : i + 1 == results.size() ? " and " : ", ") + name + "." + results[i];
            }
            EXPECT_TRUE(shown("(" + names + ")")) << names;
        }
        model::LockModel(store, model::kLockRelease, prompter);
        store.InitModelStore();
    }
}

// A Save As whose set is saved and whose name file or settings then cannot be
// written stands as saved: the window is on the new model, unmarked, with the
// load cases it carried, the set replaced is gone, and the message names what
// was not written.
// Window A holds load case 3 of the portal; its own model save that cuts
// the case down leaves its next case save unasked. Window B then deletes the
// other loaded beam, saves, and deletes case 3: A's case save writes nothing
// back, judged from the folder.
TEST_F(DecidedWrites, ACaseSaveNeverBringsBackWhatAnotherWindowTookAway)
{
    const std::string path = BuildPortal("m");
    WriteText(path + ".L3", "LCASE,3\r\nUDL,2,0,-3000,0,1\r\nUDL,3,0,-1000,0,1\r\nEND OF FILE\r\n");
    loads::NamedSetRecord used = loads::FreeNamedSet();
    used.Flags[1] = 1;
    loads::WriteNamedSet(path, loads::kLoadCaseIndex, 3, used);
    OpenForDefinition(path);
    store.LoadCaseText = "3";
    loads::LoadContext a{store, session->loads, prompter};
    ASSERT_EQ(loads::OpenLoadCase(a, 0), loads::OpenResult::Opened);
    model::RemoveElement(store, 3);
    store.ModelModified = 1;
    for (int i = 0; i < 4; ++i) {
        prompter.QueueAnswer(Answer::Yes);
    }
    window.descriptions.push_back(1);
    ASSERT_EQ(shell::FileSave(*session), shell::SaveOutcome::Saved);
    ASSERT_EQ(ReadText(path + ".L3").find("UDL,3,"), std::string::npos);
    store.LoadCaseText = "3";
    EXPECT_NO_THROW(loads::WriteLoadCase(store, session->loads));

    // Window B: the same model opened anew, beam 2 deleted, saved; case 3
    // deleted.
    model::ModelStore storeB;
    common::ScriptedPrompter prompterB;
    TestWindow windowB;
    shell::Session b(storeB, prompterB, windowB);
    shell::PrepareMainSession(b);
    ASSERT_EQ(shell::StartupSettings(b, Paths()), shell::StartupStatus::Go);
    windowB.files.push_back(path + ".XYZ");
    for (int i = 0; i < 4; ++i) {
        prompterB.QueueAnswer(Answer::Yes);
    }
    shell::FileOpen(b);
    b.TaskMode = shell::kTaskModelDefinition;
    ASSERT_EQ(storeB.ModelPath, path);
    model::RemoveElement(storeB, 2);
    storeB.ModelModified = 1;
    windowB.descriptions.push_back(1);
    ASSERT_EQ(shell::FileSave(b), shell::SaveOutcome::Saved);
    storeB.LoadCaseText = "3";
    b.loads.CurNamedSet = loads::FreeNamedSet();
    loads::DeleteLoadCase(storeB, b.loads);
    ASSERT_FALSE(fs::exists(path + ".L3"));
    model::LockModel(storeB, model::kLockRelease, prompterB);

    // A saves its case again: refused, saying why; case 3 stays deleted.
    store.LoadCaseText = "3";
    try {
        loads::WriteLoadCase(store, session->loads);
        ADD_FAILURE() << "case 3 written back";
    } catch (const loads::CaseChangedElsewhere& e) {
        EXPECT_FALSE(e.MayWriteOver);
        EXPECT_NE(std::string(e.what()).find("open the model again, then load case 3"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(fs::exists(path + ".L3"));
}

TEST_F(DecidedWrites, ASaveAsThatSavedItsSetStandsWhenItsNameFileCannotBeWritten)
{
    const std::string target = SolvedModel("t", false);
    WriteText(target + ".L1", "the target's load case");
    WriteText(target + ".L2", "the target's second load case");
    const std::string path = SolvedModel("m", true);
    WriteText(path + ".L1", "the model's load case");
    fs::remove(user / "MODEL.NAM");
    fs::create_directory(user / "MODEL.NAM");
    prompter = common::ScriptedPrompter();
    window.files.push_back(target + ".XYZ");
    prompter.QueueAnswer(Answer::Yes);
    window.descriptions.push_back(1);
    shell::FileSaveAs(*session, 1);
    EXPECT_EQ(store.ModelPath, target);
    EXPECT_EQ(store.ModelModified, 0);
    EXPECT_EQ(ReadText(target + ".L1"), "the model's load case");
    EXPECT_FALSE(fs::exists(target + ".L2"));
    EXPECT_FALSE(fs::exists(target + ".R1"));
    EXPECT_EQ(ReadText(path + ".L1"), "the model's load case");
    EXPECT_TRUE(
        Asked("The model was saved; the name of the model to offer at the next start (MODEL.NAM) was "
              "not written."));
    EXPECT_FALSE(Asked("The model has not been saved"));
    fs::remove(user / "MODEL.NAM");
}

// A Save As over a solved set, killed at each move of its save's commit: the
// next program that finishes the new model's commit leaves either the set
// that stood there, every file as it was, or the model saved there whole;
// never the files Save As carried over before its save beside the set it
// did not replace.
TEST_F(DecidedWrites, ASaveAsKilledAtAnyMoveLeavesTheSetThereOrTheNewOne)
{
    bool completed = false;
    for (int killAt = 1; killAt <= 60 && !completed; ++killAt) {
        SCOPED_TRACE("killed at move " + std::to_string(killAt));
        const std::string target = (user / ("t" + std::to_string(killAt))).string();
        WriteText(SolvedModel("t" + std::to_string(killAt), false) + ".MOD", "archive of the target");
        WriteText(target + ".L1", "the target's load case");
        WriteText(target + ".L2", "the target's second load case");
        const std::string path = SolvedModel("m" + std::to_string(killAt), true);
        WriteText(path + ".L1", "the model's load case");
        const auto targetFiles = [&target](const std::map<std::string, std::string>& files) {
            std::map<std::string, std::string> held;
            const std::string prefix = fs::path(target).filename().string() + ".";
            for (const auto& [name, bytes] : files) {
                if (name.rfind(prefix, 0) == 0) {
                    held.emplace(name, bytes);
                }
            }
            return held;
        };
        const auto before = targetFiles(FolderFiles(user));
        const pid_t pid = ::fork();
        if (pid == 0) {
            int moves = 0;
            session->SaveCommitMove = [&moves, killAt] {
                if (++moves == killAt) {
                    ::_exit(3);
                }
            };
            window.files.push_back(target + ".XYZ");
            prompter.QueueAnswer(Answer::Yes);
            window.descriptions.push_back(1);
            shell::FileSaveAs(*session, 1);
            ::_exit(0);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        completed = WEXITSTATUS(status) == 0;
        // Files carried there before the commit are put back, and the next
        // program says the save was undone.
        const bool carriedLeft = common::FileExistsNoCase(target + model::kCarryRecordExt);
        const std::string recovered = model::FinishUnfinishedSave(target);
        if (carriedLeft) {
            EXPECT_NE(recovered.find("was undone"), std::string::npos) << recovered;
        }
        const auto after = targetFiles(FolderFiles(user));
        if (after.count(fs::path(target).filename().string() + ".MOD") != 0) {
            // Not replaced: every file of the set as it stood.
            EXPECT_EQ(FolderChanges(before, after), std::vector<std::string>{});
        } else {
            const std::string t = fs::path(target).filename().string();
            EXPECT_EQ(after.count(t + ".XYZ"), 1u);
            for (const char* gone : {".R1", ".11", ".L2"}) {
                EXPECT_EQ(after.count(t + gone), 0u) << gone;
            }
            ASSERT_EQ(after.count(t + ".L1"), 1u);
            EXPECT_EQ(after.at(t + ".L1"), "the model's load case");
        }
        for (const auto& e : fs::directory_iterator(user)) {
            EXPECT_EQ(e.path().filename().string().find(".~CY"), std::string::npos) << e.path();
        }
        model::LockModel(store, model::kLockRelease, prompter);
        store.InitModelStore();
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    EXPECT_TRUE(completed) << "the save never went through";
}

// A solved model in a folder this program cannot write (a share, a disc, a
// restored backup) opens for viewing; its save, merge and purge are refused
// naming the folder, and the folder is left as it was. Root is not stopped by
// permissions, so the model is opened in a child process that gives root up.
TEST_F(DecidedWrites, AModelInAFolderThatCannotBeWrittenOpensForViewing)
{
    const fs::path share = root / "share";
    const std::string path = BuildPortal("pf", share);
    WriteText(path + ".R1", "results");
    WriteText(user / "merge.UM1", "N,20,1,1,1\r\n");
    // The user's own folders stay open to the user the child becomes.
    for (const fs::path& p : {user, config}) {
        fs::permissions(p, fs::perms::all);
        for (const auto& e : fs::directory_iterator(p)) {
            fs::permissions(e.path(), fs::perms::all);
        }
    }
    auto names = [&share] {
        std::vector<std::string> all;
        for (const auto& e : fs::directory_iterator(share)) {
            all.push_back(e.path().filename().string());
        }
        std::sort(all.begin(), all.end());
        return all;
    };
    const std::vector<std::string> namesBefore = names();
    fs::permissions(share, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto before = FolderFiles(share);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(10);
        }
        auto shown = [this](const std::string& part) {
            for (const auto& m : prompter.Log()) {
                if (m.text.find(part) != std::string::npos) {
                    return true;
                }
            }
            return false;
        };
        const std::string folder = "The folder " + share.string() + " cannot be written";
        window.files.push_back(path + ".XYZ");
        shell::FileOpen(*session);
        if (store.ModelPath != path || store.NodeCount != 4) {
            ::_exit(2);  // not opened
        }
        if (store.ReadOnlyFolder != share.string() ||
            !shown(folder + " (Permission denied): the model is open")) {
            ::_exit(3);  // not told
        }
        session->TaskMode = shell::kTaskModelDefinition;
        prompter = common::ScriptedPrompter();
        if (shell::FileSave(*session) != shell::SaveOutcome::Failed || !shown(folder) ||
            window.descriptionsShown != 0) {
            ::_exit(4);  // the save not refused before its questions
        }
        prompter = common::ScriptedPrompter();
        session->MergeMode = 1;
        window.files.push_back((user / "merge.UM1").string());
        shell::InterpretFile(*session);
        if (store.NodeDefined[20] != 0 || !shown(folder)) {
            ::_exit(5);  // the merge not refused naming the folder
        }
        prompter = common::ScriptedPrompter();
        prompter.QueueAnswer(Answer::Yes);
        shell::PurgeResults(*session);
        if (!shown(folder)) {
            ::_exit(6);  // the purge not refused naming the folder
        }
        model::LockModel(store, model::kLockRelease, prompter);
        ::_exit(0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    fs::permissions(share, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Nothing was written there, not even a lock.
    EXPECT_EQ(FolderChanges(before, FolderFiles(share)), std::vector<std::string>{});
    EXPECT_EQ(names(), namesBefore);
}

// A save killed inside its commit in a folder that then cannot be written (a
// share made read-only, a disc): the set there may be part old, part new, and
// can be neither completed nor undone. Open and the batch save refuse it
// saying so and what to do, and change no file; once the folder can be
// written the next program finishes the save.
TEST_F(DecidedWrites, AnUnfinishedSaveInAFolderThatCannotBeWrittenIsNamedAndNothingChanges)
{
    const fs::path share = root / "share";
    const std::string path = BuildPortal("pf", share);
    OpenForDefinition(path);
    ASSERT_TRUE(shell::InterpretTypedLines(*session, "N,3,5,3,0", false).empty());
    const pid_t saver = ::fork();
    if (saver == 0) {
        int moves = 0;
        session->SaveCommitMove = [&moves] {
            if (++moves == 2) {
                ::_exit(3);
            }
        };
        window.descriptions.push_back(1);
        shell::FileSave(*session);
        ::_exit(0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3);
    model::LockModel(store, model::kLockRelease, prompter);
    store.InitModelStore();
    ASSERT_TRUE(fs::exists(path + model::kCommitJournalExt));
    for (const fs::path& p : {user, config}) {
        fs::permissions(p, fs::perms::all);
        for (const auto& e : fs::directory_iterator(p)) {
            fs::permissions(e.path(), fs::perms::all);
        }
    }
    // Every file there, working files included, with its bytes.
    auto everything = [&share] {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(share)) {
            files[e.path().filename().string()] = testing_support::TempFolder::Read(e.path());
        }
        return files;
    };
    const auto before = everything();
    fs::permissions(share, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    common::WriteNameFile(user / "BATCH.NAM", {path, "pf", share.string()});
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(10);
        }
        const std::string told = "An unfinished save of the model " + path + " is recorded in pf" +
                                 model::kCommitJournalExt + ", and the folder " + share.string() +
                                 " cannot be written (Permission denied): the save can be neither completed "
                                 "nor undone there";
        auto shown = [this](const std::string& part) {
            for (const auto& m : prompter.Log()) {
                if (m.text.find(part) != std::string::npos &&
                    m.text.find("No file was changed") != std::string::npos) {
                    return true;
                }
            }
            return false;
        };
        prompter = common::ScriptedPrompter();
        session->TaskMode = shell::kTaskPrimary;
        window.files.push_back(path + ".XYZ");
        shell::FileOpen(*session);
        if (store.NodeCount != 0 || !shown(told)) {
            {
                std::ofstream said(user / "said.txt");
                said << store.NodeCount << "\n";
                for (const auto& m : prompter.Log()) {
                    said << m.text << "\n";
                }
            }
            ::_exit(2);  // read, or not told why not
        }
        prompter = common::ScriptedPrompter();
        store.InitModelStore();
        if (shell::RunBatchInterpretation(*session) == 0 || !shown(told)) {
            ::_exit(3);  // the batch save not refused saying why
        }
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    fs::permissions(share, fs::perms::owner_write, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << (fs::exists(user / "said.txt") ? ReadText(user / "said.txt") : "");
    const auto after = everything();
    EXPECT_EQ(FolderChanges(before, after), std::vector<std::string>{});
    EXPECT_EQ(before.size(), after.size());
    // Where it can be written, the save is finished.
    EXPECT_NE(model::FinishUnfinishedSave(path).find("An unfinished save of the model " + path + " was"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(path + model::kCommitJournalExt));
}

}  // namespace
}  // namespace shelltest
