// Runs the editing driver and the dump program on a saved model as a
// developer runs them, for the script tests of the editing routines.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "common/process.h"
#include "tests/common/temp_folder.h"

namespace edittest {

struct ProgramRun {
    int status = 0;
    std::string out, err;
};

// `program` (of the program folder) with the quoted arguments, offscreen, in
// folder `root`; its output and errors kept in files there.
inline ProgramRun RunProgram(const std::filesystem::path& root, const std::string& program,
                             const std::string& arguments)
{
    const std::filesystem::path out = root / (program + ".out"), err = root / (program + ".err");
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen '" +
                                (std::filesystem::path(KESTRAV_PROGRAM_DIR) / program).string() + "' " +
                                arguments + " > '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = common::ChildProcess::Start("/bin/sh", {"-c", command}, root).Wait();
    return {status, testing_support::TempFolder::Read(out), testing_support::TempFolder::Read(err)};
}

// The driver on `model` with `script` (written beside it); `extra` follows
// the two paths.
inline ProgramRun RunModeledit(const std::filesystem::path& root, const std::string& model,
                               const std::string& script, const std::string& extra = {})
{
    const std::filesystem::path file = root / "script.txt";
    std::ofstream(file, std::ios::binary) << script;
    return RunProgram(root, "modeledit", "'" + model + "' '" + file.string() + "' " + extra);
}

}  // namespace edittest
