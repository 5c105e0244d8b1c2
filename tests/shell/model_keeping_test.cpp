// What a save, Save As and Delete Model keep: the definition text the user
// wrote beside a model (kept as the bytes that were read, never removed
// unkept), a model another session holds, a set deleted since it was read,
// the user's entries of a model saved under a new name, and the run lock
// that keeps a save from a model being prepared or solved.
#include <gtest/gtest.h>

#include "app/model/files/named_sets.h"
#include "app/model/store/model_lock.h"
#include "app/session/model_commands.h"
#include "app/shell/file_commands.h"
#include "app/shell/tasks.h"
#include "common/files.h"
#include "common/run_lock.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using common::Answer;
using namespace shell;

class ModelKeeping : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
    }
    void TearDown() override { model::LockModel(store, model::kLockRelease, prompter); }

    void Open(const std::string& modelPath)
    {
        window.files.push_back(modelPath + ".XYZ");
        FileOpen(*session);
        ASSERT_EQ(store.ModelPath, modelPath);
        ASSERT_TRUE(SwitchTask(*session, kTaskModelDefinition));
    }
    // File > Save of the model in the window after one change.
    SaveOutcome SaveChanged()
    {
        store.NodeX[2] = 0.5f;
        store.ModelModified = 1;
        return FileSave(*session);
    }
    // The batch save of the model at modelPath, as its program runs it.
    int Batch(const std::string& modelPath)
    {
        const fs::path p(modelPath);
        common::WriteNameFile(user / "BATCH.NAM",
                              {modelPath, p.filename().string(), p.parent_path().string()});
        model::ModelStore batchStore;
        common::ScriptedPrompter batchPrompter;
        Session batch(batchStore, batchPrompter, window);
        PrepareMainSession(batch);
        EXPECT_EQ(StartupSettings(batch, Paths()), StartupStatus::Go);
        const int status = RunBatchInterpretation(batch);
        told = batchPrompter.Messages();
        return status;
    }
    bool Told(const std::string& part) const
    {
        for (const std::string& m : told) {
            if (m.find(part) != std::string::npos) {
                return true;
            }
        }
        return Asked(part);
    }
    std::string Said() const
    {
        std::string all;
        for (const std::string& m : told) {
            all += m + "\n";
        }
        for (const auto& shown : prompter.Log()) {
            all += shown.kind + ": " + shown.text + "\n";
        }
        return all;
    }
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(user)) {
            const std::string name = e.path().filename().string();
            if (name.find(".~") == std::string::npos && name != "MODEL.NAM" && name != "BATCH.NAM") {
                out[name] = ReadText(e.path());
            }
        }
        return out;
    }

    std::vector<std::string> told;
};

// A hand-written pf.mdl beside the saved pf.MDL, older, of the same second or
// newer; or pf.MDL itself changed after the model was read. The save replaces
// pf.MDL alone and leaves the hand-written text as it stands. The batch save
// reads the newer text and keeps what it read as .MLA; two it cannot tell
// apart, or an older hand-written text that no save read, are refused naming
// both. The window reads the set, not a text; a text
// changed since it read the model is replaced only after a Yes, and then
// kept as .MLA.
TEST_F(ModelKeeping, TheUsersTextIsKeptAsReadOrTheSaveRefused)
{
    enum Text { Older, SameSecond, Newer, ChangedAfterRead };
    enum Outcome { Refused, SavedKeepingIt, SavedLeavingIt, AskedAndLeft };
    struct Case {
        const char* place;
        Text text;
        Outcome outcome;
    };
    const Case cases[] = {
        {"batch", Older, Refused},
        {"batch", SameSecond, Refused},
        {"batch", Newer, SavedKeepingIt},
        {"window", Older, SavedLeavingIt},
        {"window", SameSecond, SavedLeavingIt},
        {"window", Newer, SavedLeavingIt},
        {"window", ChangedAfterRead, AskedAndLeft},
    };
    const std::string portal = ReadText(fs::path(KESTRAV_SOURCE_DIR) / "tests/shell/fixtures/portal.mdl");
    std::string users = portal;
    users.replace(users.find("N,3,4,3,0"), 9, "N,3,9,3,0");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " " + std::to_string(int(c.text)));
        const std::string name = "pf" + std::to_string(n++);
        const std::string m = BuildPortal(name);
        const fs::path saved = m + ".MDL";
        const fs::path hand = m + ".mdl";
        const bool window = std::string(c.place) == "window";
        if (window) {
            Open(m);
        }
        if (c.text == ChangedAfterRead) {
            WriteText(saved, users);
        } else {
            WriteText(hand, users);
            const int seconds = c.text == Older ? -5 : c.text == Newer ? 5 : 0;
            fs::last_write_time(hand, fs::last_write_time(saved) + std::chrono::seconds(seconds));
        }
        const auto before = Files();
        const std::size_t asked = prompter.Log().size();
        bool ok = false;
        if (window) {
            if (c.outcome == AskedAndLeft) {
                prompter.QueueAnswer(Answer::No);
            }
            ok = SaveChanged() == SaveOutcome::Saved;
            told = prompter.Messages();
        } else {
            ok = Batch(m) == 0;
        }
        switch (c.outcome) {
            case Refused:
                EXPECT_FALSE(ok);
                EXPECT_TRUE(Told(name + ".MDL and " + name + ".mdl")) << Said();
                EXPECT_EQ(Files(), before);
                if (window) {
                    EXPECT_EQ(store.ModelModified, 1);
                }
                break;
            case SavedKeepingIt:
                EXPECT_TRUE(ok);
                EXPECT_EQ(ReadText(m + ".MLA"), users);
                EXPECT_NE(ReadText(saved).find("N,3,9,3,0"), std::string::npos);
                EXPECT_EQ(ReadText(hand), users);
                break;
            case SavedLeavingIt:
                // The text under another spelling is the user's: not read
                // for the model, never removed or replaced.
                EXPECT_TRUE(ok) << Said();
                EXPECT_EQ(ReadText(saved).find("N,3,9,3,0"), std::string::npos);
                EXPECT_EQ(ReadText(hand), users);
                break;
            case AskedAndLeft:
                EXPECT_FALSE(ok);
                EXPECT_GT(prompter.Log().size(), asked);
                EXPECT_TRUE(Asked(name + ".MDL was written or changed since the model was read here"));
                EXPECT_EQ(Files(), before);
                // With a Yes the changed text is kept as .MLA.
                prompter.QueueAnswer(Answer::Yes);
                EXPECT_EQ(SaveChanged(), SaveOutcome::Saved);
                EXPECT_EQ(ReadText(m + ".MLA"), users);
                EXPECT_EQ(ReadText(saved).find("N,3,9,3,0"), std::string::npos);
                break;
        }
        if (window) {
            model::LockModel(store, model::kLockRelease, prompter);
        }
    }
}

// Delete Model, Save As over a model and New over the files of a set refuse
// a model another live session holds, naming it; with nobody else holding it
// Delete Model goes on.
// The text a user wrote (with comments the model does not keep), kept as
// .MLA by the batch save of the model made from it, stays there through the
// window's saves of the set, changed or not, and a batch save of the text the
// set's save wrote; a Save As over another set gives the new model none of
// that set's text.
TEST_F(ModelKeeping, TheTextTheModelWasMadeFromStaysThroughItsSaves)
{
    const std::string users = "COM, the portal as drawn by the client\r\n" +
                              ReadText(fs::path(KESTRAV_SOURCE_DIR) / "tests/shell/fixtures/portal.mdl");
    const std::string m = (user / "pf").string();
    WriteText(m + ".mdl", users);
    ASSERT_EQ(Batch(m), 0) << Said();
    const auto kept = [](const std::string& modelPath) {
        const auto f = common::FindFileNoCase(modelPath + ".MLA");
        return f ? ReadText(*f) : std::string("(none)");
    };
    ASSERT_EQ(kept(m), users);
    Open(m);
    EXPECT_EQ(FileSave(*session), SaveOutcome::Saved) << Said();
    EXPECT_EQ(kept(m), users);
    EXPECT_EQ(SaveChanged(), SaveOutcome::Saved) << Said();
    EXPECT_EQ(kept(m), users);
    model::LockModel(store, model::kLockRelease, prompter);
    EXPECT_EQ(Batch(m), 0) << Said();
    EXPECT_EQ(kept(m), users);

    const std::string ox = BuildPortal("ox");
    const std::string oxText = kept(ox);
    ASSERT_NE(oxText, "(none)");
    store.InitModelStore();
    session->TaskMode = kTaskPrimary;
    Open(m);
    window.files.push_back(ox + ".XYZ");
    prompter.QueueAnswer(Answer::Yes);
    window.descriptions.push_back(1);
    FileSaveAs(*session, 1);
    EXPECT_EQ(store.ModelPath, ox) << Said();
    EXPECT_NE(kept(ox), oxText);
    EXPECT_EQ(kept(ox), users);
}

TEST_F(ModelKeeping, AModelAnotherSessionHoldsIsNotRemoved)
{
    const std::string held = BuildPortal("held");
    const std::string mine = BuildPortal("mine");
    model::ModelStore other;
    common::ScriptedPrompter otherPrompter;
    other.ModelPath = held;
    ASSERT_TRUE(model::LockModel(other, model::kLockQuiet, otherPrompter));

    struct Case {
        const char* place;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Delete Model",
         [&] {
             ASSERT_TRUE(SwitchTask(*session, kTaskPrimary));
             DeleteModel(*session);
         }},
        {"Save As",
         [&] {
             Open(mine);
             window.files.push_back(held + ".XYZ");
             FileSaveAs(*session, 1);
         }},
        {"New",
         [&] {
             ASSERT_TRUE(SwitchTask(*session, kTaskPrimary));
             window.files.push_back(held + ".XYZ");
             FileNew(*session);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        if (std::string(c.place) == "Delete Model") {
            Open(held);
        }
        if (std::string(c.place) == "New") {
            // The model files gone, the rest of its set stays.
            fs::remove(held + ".XYZ");
        }
        const auto before = Files();
        c.act();
        EXPECT_NE(prompter.Messages().back().find("The model held is open in another Kestrav session"),
                  std::string::npos)
            << prompter.Messages().back();
        EXPECT_EQ(Files(), before);
        EXPECT_TRUE(fs::exists(held + ".~US"));
        model::LockModel(store, model::kLockRelease, prompter);
    }

    // Nobody else holds mine: it goes.
    Open(mine);
    ASSERT_TRUE(SwitchTask(*session, kTaskPrimary));
    prompter.QueueAnswer(Answer::Yes);
    DeleteModel(*session);
    EXPECT_FALSE(fs::exists(mine + ".XYZ"));
    model::LockModel(other, model::kLockRelease, otherPrompter);
}

// A save whose set was deleted since it was read says so and asks: No writes
// nothing, Yes saves the set again with its text kept.
TEST_F(ModelKeeping, ASetDeletedSinceItWasReadIsSavedOnlyAfterAYes)
{
    const std::string m = BuildPortal("gone");
    const std::string text = ReadText(m + ".MDL");
    Open(m);
    for (const auto& f : Files()) {
        if (f.first.rfind("gone.", 0) == 0) {
            fs::remove(user / f.first);
        }
    }
    prompter.QueueAnswer(Answer::No);
    EXPECT_EQ(SaveChanged(), SaveOutcome::Failed);
    EXPECT_TRUE(Asked("The model gone (" + m + ") was deleted since it was read here"));
    EXPECT_FALSE(fs::exists(m + ".XYZ"));
    EXPECT_FALSE(fs::exists(m + ".MDL"));
    prompter.QueueAnswer(Answer::Yes);
    EXPECT_EQ(SaveChanged(), SaveOutcome::Saved);
    EXPECT_TRUE(fs::exists(m + ".XYZ"));
    EXPECT_EQ(ReadText(m + ".MLA"), text);
}

// Save As without the copy program carries the user's entries to the new
// name, and names the files it leaves behind, the user's own first.
TEST_F(ModelKeeping, SaveAsCarriesTheUsersEntries)
{
    const std::string a = BuildPortal("portal");
    Open(a);
    loads::NamedSetRecord used = loads::FreeNamedSet();
    used.Flags[1] = 1;
    used.Description = "Dead load";
    std::string index(loads::kNamedSetRecordLength, '\0');
    for (const std::uint8_t b : loads::PackNamedSet(used)) {
        index.push_back(char(b));
    }
    const std::vector<std::string> entries = {".L1",  ".L2",  ".C1",  ".NSC",    ".Q1",
                                              ".G1",  ".BG1", ".NSG", ".ECI",    ".ELN",
                                              ".BVU", ".NSV", ".dm1", ".BAK.G1", ".wav1"};
    for (const std::string& ext : entries) {
        WriteText(a + ext, "entry " + ext + "\r\n");
    }
    WriteText(a + ".NSL", index);
    const std::vector<std::string> left = {".R1", ".#1", ".11", ".Report.txt"};
    for (const std::string& ext : left) {
        WriteText(a + ext, "left " + ext + "\r\n");
    }

    const std::string b = (user / "portal2").string();
    window.files.push_back(b + ".XYZ");
    FileSaveAs(*session, 1);
    ASSERT_EQ(store.ModelPath, b);
    for (const std::string& ext : entries) {
        EXPECT_EQ(ReadText(b + ext), "entry " + ext + "\r\n") << ext;
    }
    EXPECT_TRUE(loads::ReadNamedSet(b, loads::kLoadCaseIndex, 1).InUse());
    const std::string said = prompter.Messages().back();
    EXPECT_EQ(said.rfind("The model is saved as portal2 with the load cases", 0), 0u) << said;
    EXPECT_EQ(said.find("portal.L1"), std::string::npos) << said;
    const std::size_t own = said.find("\nportal.Report.txt");
    ASSERT_NE(own, std::string::npos) << said;
    EXPECT_FALSE(fs::exists(b + ".Report.txt"));
    for (const std::string ext : {".R1", ".#1", ".11"}) {
        EXPECT_GT(said.find("\nportal" + ext), own) << said;
        EXPECT_FALSE(fs::exists(b + ext)) << ext;
    }
}

// The run lock of a model, held by a preparation, a solution or another
// batch save, keeps the batch save and the window's save out, naming the
// model; once it is given up both save.
TEST_F(ModelKeeping, NoSaveWhileARunHoldsTheModel)
{
    const std::string m = BuildPortal("run");
    struct Case {
        const char* place;
        std::function<bool()> save;
    };
    const Case cases[] = {
        {"batch", [&] { return Batch(m) == 0; }},
        {"window",
         [&] {
             if (session->TaskMode != kTaskModelDefinition) {
                 Open(m);
             }
             const bool ok = SaveChanged() == SaveOutcome::Saved;
             told = prompter.Messages();
             return ok;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        {
            const common::ModelRunLock running(m);
            const auto before = Files();
            EXPECT_FALSE(c.save());
            EXPECT_TRUE(Told("The model " + m + " is being prepared, solved or saved by another run"))
                << Said();
            EXPECT_EQ(Files(), before);
        }
        EXPECT_TRUE(c.save()) << Said();
    }
}

}  // namespace
}  // namespace shelltest
