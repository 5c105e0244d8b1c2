// The generator's model set interpreted in batch, and the result programs
// run on it with their output captured.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/model/store/capacities.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/shell/batch.h"
#include "app/shell/main_session.h"
#include "common/model_names.h"
#include "common/process.h"
#include "common/prompter.h"
#include "common/records.h"
#include "tests/results/results_fixture.h"

namespace results_testing {

// What a program wrote and how it ended.
struct ProgramOutput {
    int status = -1;
    std::string out, err;

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

// Runs program `name` of the build with `args` (quoted by the caller as the
// shell needs) in `folder`; its output passes through out.txt and err.txt there.
inline ProgramOutput RunProgram(const std::string& name, const std::string& args, const fs::path& folder)
{
    const fs::path out = folder / "out.txt";
    const fs::path err = folder / "err.txt";
    const std::string command = "'" + (fs::path(KESTRAV_PROGRAM_DIR) / name).string() + "' " + args + " > '" +
                                out.string() + "' 2> '" + err.string() + "'";
    ProgramOutput o;
    o.status = common::ChildProcess::Start("/bin/sh", {"-c", command}, folder).Wait();
    auto text = [](const fs::path& p) {
        const auto bytes = common::ReadAllBytes(p);
        return std::string(bytes.begin(), bytes.end());
    };
    o.out = text(out);
    o.err = text(err);
    return o;
}

// True when `text` stands in a program's `output` exactly once.
inline bool ToldOnce(const std::string& output, const std::string& text)
{
    const std::size_t at = output.find(text);
    return at != std::string::npos && output.find(text, at + 1) == std::string::npos;
}

// The outcome of the batch interpretation: its status and the first message shown.
struct Interpretation {
    int status = -1;
    std::string message;
};

// Interprets the generated model set in batch, as the solver's front end
// would, so that the result programs find the model's files.
inline Interpretation InterpretModel(const Generated& gen)
{
    model::Capacities caps;
    caps.MaxElems = caps.MaxNodes = 20;
    model::ModelStore store(caps);
    store.InitModelStore();
    common::ScriptedPrompter prompter;
    shell::NoWindow window;
    shell::Session s(store, prompter, window);
    shell::PrepareMainSession(s);
    s.UserFolder = gen.folder_.string();
    common::WriteNameFile(gen.folder_ / "BATCH.NAM", {gen.ModelPath(), gen.name_, gen.folder_.string()});
    Interpretation r;
    r.status = shell::RunBatchInterpretation(s);
    if (!prompter.Messages().empty()) {
        r.message = prompter.Messages()[0];
    }
    return r;
}

}  // namespace results_testing
