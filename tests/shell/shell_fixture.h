// A registered installation in a temporary folder for the tests of the main
// window's core: a program folder (with this program's own file and any
// stand-in companion programs a test writes), a user folder with small
// capacities, the per-user settings, and a session with a scripted prompter
// and a window that answers the file and description dialogs from a queue.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/shell/batch.h"
#include "app/shell/file_commands.h"
#include "app/shell/main_session.h"
#include "app/shell/startup.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "tests/common/temp_folder.h"

namespace shelltest {

namespace fs = std::filesystem;

// The names of the files added (+), removed (-) or changed (~) from `before`
// to `after` (file name -> bytes).
inline std::vector<std::string> FolderChanges(const std::map<std::string, std::string>& before,
                                              const std::map<std::string, std::string>& after)
{
    std::vector<std::string> changed;
    for (const auto& [file, bytes] : before) {
        const auto it = after.find(file);
        if (it == after.end() || it->second != bytes) {
            changed.push_back((it == after.end() ? "-" : "~") + file);
        }
    }
    for (const auto& [file, bytes] : after) {
        if (before.count(file) == 0) {
            changed.push_back("+" + file);
        }
    }
    return changed;
}

// The window of the core tests: file dialogs and the description dialog
// answer from queues; everything else is counted.
class TestWindow : public shell::ShellWindow {
public:
    std::deque<std::optional<std::string>> files;  // answers of the file dialogs, in order
    std::vector<std::string> dialogs;              // "save|folder|name|filter" of every file dialog
    // The description dialog: DialogMode to give (0 cancels) and the group-set box.
    std::deque<std::int16_t> descriptions;
    int descriptionsShown = 0;
    bool archiveTimer = false;
    int resets = 0;
    int screenWidth = 1024;  // pixels

    std::optional<std::string> SaveFileDialog(const std::string& folder, const std::string& name,
                                              const std::string& filter) override
    {
        return Next("save|" + folder + "|" + name + "|" + filter);
    }
    std::optional<std::string> OpenFileDialog(const std::string& folder, const std::string& name,
                                              const std::string& filter) override
    {
        return Next("open|" + folder + "|" + name + "|" + filter);
    }
    void ShowDescription(shell::Session& s) override
    {
        ++descriptionsShown;
        s.DialogMode = 1;
        if (!descriptions.empty()) {
            s.DialogMode = descriptions.front();
            descriptions.pop_front();
        }
        s.DialogResult = 0;
        if (s.DialogMode != 0 && s.store.InchUnits == -1) {
            s.store.InchUnits = 0;
        }
    }
    void SetArchiveTimer(bool on) override { archiveTimer = on; }
    void ResetViewWindows() override { ++resets; }
    int ScreenWidth() const override { return screenWidth; }

private:
    std::optional<std::string> Next(const std::string& what)
    {
        dialogs.push_back(what);
        if (files.empty()) {
            return std::nullopt;
        }
        auto f = files.front();
        files.pop_front();
        return f;
    }
};

// Small capacities keep the scratch files and the arrays small.
inline const char* kSmallConfig =
    "MaxLoadEntries,500\r\nMaxElems,400\r\nMaxNodes,400\r\nMaxProps,40\r\nMaxCouples,50\r\nMaxNamedSets,"
    "20\r\n";

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = root / "bin";
        user = root / "user";
        config = root / "config";
        for (const fs::path& p : {program, user, config}) {
            fs::create_directories(p);
        }
        WriteProgram("Pelgrave", "#!/bin/sh\nexit 0\n");
        WriteText(program / "install.ini",
                  "[Setup]\nFiles1=" + user.string() + "\nFiles2=" + program.string() + "\n");
        WriteText(config / "user.ini",
                  "[Setup]\nFiles1=" + user.string() + "\nFiles2=" + program.string() + "\n");
        WriteText(user / "config.ini", kSmallConfig);
        session = std::make_unique<shell::Session>(store, prompter, window);
        shell::PrepareMainSession(*session);
    }

    shell::SettingsPaths Paths() const { return {program / "install.ini", config / "user.ini", program}; }

    // The start-up steps up to the batch modes.
    void Start() { ASSERT_EQ(shell::StartupSettings(*session, Paths()), shell::StartupStatus::Go); }

    static void WriteText(const fs::path& p, const std::string& text)
    {
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::string ReadText(const fs::path& p) { return testing_support::TempFolder::Read(p); }

    // An executable file in the program folder (a stand-in companion program).
    void WriteProgram(const std::string& name, const std::string& script)
    {
        WriteText(program / name, script);
        ::chmod((program / name).c_str(), 0755);
    }

    // A definition text built into a saved model set through the batch mode,
    // as <name>.MDL in `folder` (the user folder when empty); returns the
    // model path. The source is a file of tests/shell/fixtures or, with an
    // "examples/" prefix, of the examples.
    std::string BuildModel(const std::string& source, const std::string& name, fs::path folder = {})
    {
        return BuildModel(std::vector<std::string>{source}, name, std::move(folder));
    }
    // The same from several texts read one after the other (the bundled
    // example keeps its members in examples/frame_elements.mdl).
    std::string BuildModel(const std::vector<std::string>& sources, const std::string& name,
                           fs::path folder = {})
    {
        if (folder.empty()) {
            folder = user;
        }
        fs::create_directories(folder);
        {
            std::ofstream text(folder / (name + ".MDL"), std::ios::binary);
            for (const std::string& source : sources) {
                const fs::path from =
                    source.rfind("examples/", 0) == 0
                        ? fs::path(KESTRAV_SOURCE_DIR) / source
                        : fs::path(KESTRAV_SOURCE_DIR) / "tests" / "shell" / "fixtures" / source;
                std::ifstream in(from, std::ios::binary);
                EXPECT_TRUE(in.is_open()) << from;
                text << in.rdbuf();
            }
        }
        const std::string modelPath = (folder / name).string();
        common::WriteNameFile(user / "BATCH.NAM", {modelPath, name, folder.string()});
        // The batch mode runs in a program of its own: it starts from an
        // empty model, never from the one built before.
        if (!store.ModelPath.empty()) {
            store.InitModelStore();
        }
        EXPECT_EQ(shell::RunBatchInterpretation(*session), 0);
        return modelPath;
    }
    // The bundled example as the main job builds it: examples/frame.mdl, then
    // the texts read after it.
    std::string BuildExample(const std::string& name = "frame")
    {
        return BuildModel(std::vector<std::string>{"examples/frame.mdl", "examples/frame_elements.mdl"},
                          name);
    }
    // File > Open of the model at `path` (its .XYZ chosen), then on in Model
    // Definition.
    void OpenForDefinition(const std::string& path)
    {
        session->TaskMode = shell::kTaskPrimary;
        window.files.clear();
        window.files.push_back(path + ".XYZ");
        shell::FileOpen(*session);
        session->TaskMode = shell::kTaskModelDefinition;
    }
    // The portal frame of the fixtures (four nodes, three elements).
    std::string BuildPortal(const std::string& name = "portal", fs::path folder = {})
    {
        return BuildModel("portal.mdl", name, folder);
    }

    // Runs Timer1 ticks until the archive wait ends (at most about 10 s).
    void WaitForArchive()
    {
        for (int i = 0; i < 1000 && window.archiveTimer; ++i) {
            shell::ArchiveTimerTick(*session);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(window.archiveTimer);
    }

    bool Asked(const std::string& text) const
    {
        for (const auto& shown : prompter.Log()) {
            if (shown.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    testing_support::TempFolder root;
    fs::path program, user, config;
    model::ModelStore store;
    common::ScriptedPrompter prompter;
    TestWindow window;
    std::unique_ptr<shell::Session> session;
};

}  // namespace shelltest
