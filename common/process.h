// Starting other programs: by path with an argument list (no shell), in a
// working folder, with a poll that never blocks.
#pragma once

#include <sys/types.h>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace common {

// One started program. Copying is not allowed; moving hands the program over.
class ChildProcess {
public:
    ChildProcess() = default;
    // A child still running is neither killed nor waited for: it is handed to
    // a background waiter that reaps it when it ends, so that no finished
    // child is left behind as a zombie while this program runs.
    ~ChildProcess();
    ChildProcess(ChildProcess&&) noexcept;
    ChildProcess& operator=(ChildProcess&&) noexcept;

    // Starts program with args in workDir (the caller's folder when empty).
    // args are the arguments after the program name, passed as they stand
    // (no shell); the program inherits the environment. Its standard input
    // is /dev/null, so that it can never wait for a key; its standard output
    // and error go into outputFile (created or emptied; relative to the
    // caller's folder) when one is named, else to this program's own. A
    // relative program path is taken from the caller's folder, not workDir.
    // Throws ProcessError naming the program when it is missing, not
    // executable or cannot be started, naming workDir when that is not a
    // folder that can be entered and naming outputFile when it cannot be
    // written; nothing is left running then.
    static ChildProcess Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                              const std::filesystem::path& workDir = {},
                              const std::filesystem::path& outputFile = {});

    // nullopt while the program runs, its exit code once it has ended (a
    // program ended by a signal gives 128 + the signal number; -1 when the
    // ending could not be read because another part of the program reaped it).
    // Never blocks. Throws ProcessError when no program was started.
    std::optional<int> Poll();
    // Blocks until the program ends; its exit code as for Poll.
    int Wait();
    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::optional<int> exit_;
};

// True when program exists as an executable file.
bool ProgramPresent(const std::filesystem::path& program);

}  // namespace common
