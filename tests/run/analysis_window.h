// One main window of the analysis tests: its model store, its session on the
// folders of a chain (tests/chain/chain_fixture.h) and what its dialogs use.
#pragma once

#include <memory>
#include <string>

#include "app/session/load_session.h"
#include "app/shell/load_commands.h"
#include "tests/chain/chain_fixture.h"
#include "tests/shell/shell_fixture.h"

namespace runtest {

struct AnalysisWindowState {
    // The window has the cantilever of the chain tests (five nodes) open
    // under the model path `modelPath`.
    void OpenModel(const chain_testing::Chain& chain, const std::string& modelPath, const std::string& name)
    {
        session = std::make_unique<shell::Session>(store, prompter, window);
        shell::PrepareMainSession(*session);
        session->UserFolder = chain.User().string();
        session->ProgramFolder = chain.Program().string();
        store.ModelPath = modelPath;
        store.ModelName = name;
        store.NodeCount = 5;
        store.MaxNamedSets = 20;
    }

    model::ModelStore store;
    common::ScriptedPrompter prompter;
    shelltest::TestWindow window;
    std::unique_ptr<shell::Session> session;
    loads::LoadSession loadSession;
    loads::LoadContext ctx{store, loadSession, prompter};
};

}  // namespace runtest
