// Starting other programs: by path with an argument list (no shell), in a
// working folder, with a poll that never blocks.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace common {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();  // a running child is left running, and reaped when it ends
    ChildProcess(ChildProcess&&) noexcept;
    ChildProcess& operator=(ChildProcess&&) noexcept;

    // Starts program with args in workDir (the caller's folder when empty).
    // Throws ProcessError naming the program when it is missing, not
    // executable or cannot be started.
    static ChildProcess Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                              const std::filesystem::path& workDir = {});

    // nullopt while the program runs, its exit code once it has ended (a
    // program ended by a signal gives 128 + the signal number).
    std::optional<int> Poll();
    // Blocks until the program ends; its exit code.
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
