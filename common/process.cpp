#include "common/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

#include "common/errors.h"
#include "common/file_handle.h"

extern char** environ;

namespace common {

namespace {

int ExitCodeOf(int status)
{
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return -1;
}

// Waits for pid; with noHang, 0 while it runs. The pid, or -1 with errno.
pid_t WaitFor(pid_t pid, int& status, bool noHang)
{
    pid_t r;
    do {
        r = ::waitpid(pid, &status, noHang ? WNOHANG : 0);
    } while (r < 0 && errno == EINTR);
    return r;
}

// Reaps a child that its owner no longer waits for. A waiting thread per
// abandoned child keeps it simple: the thread ends with the child, and a
// process that ends first takes the thread with it.
void Abandon(pid_t pid)
{
    try {
        std::thread([pid] {
            int status = 0;
            (void)WaitFor(pid, status, false);
        }).detach();
    } catch (...) {
        // No thread to be had: the child stays a zombie until this program
        // ends, which is harmless, whereas killing it is not.
    }
}

class SpawnActions {
public:
    SpawnActions() { ok_ = ::posix_spawn_file_actions_init(&a_) == 0; }
    ~SpawnActions()
    {
        if (ok_) {
            ::posix_spawn_file_actions_destroy(&a_);
        }
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    bool Ok() const { return ok_; }
    posix_spawn_file_actions_t* Get() { return &a_; }

private:
    posix_spawn_file_actions_t a_{};
    bool ok_ = false;
};

class SpawnAttributes {
public:
    SpawnAttributes()
    {
        inited_ = ::posix_spawnattr_init(&a_) == 0;
        if (inited_) {
            sigset_t none, all;
            sigemptyset(&none);
            sigfillset(&all);
            ok_ = ::posix_spawnattr_setsigmask(&a_, &none) == 0 &&
                  ::posix_spawnattr_setsigdefault(&a_, &all) == 0 &&
                  ::posix_spawnattr_setflags(&a_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
        }
    }
    ~SpawnAttributes()
    {
        if (inited_) {
            ::posix_spawnattr_destroy(&a_);
        }
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    bool Ok() const { return ok_; }
    posix_spawnattr_t* Get() { return &a_; }

private:
    posix_spawnattr_t a_{};
    bool inited_ = false;
    bool ok_ = false;
};

}  // namespace

bool ProgramPresent(const std::filesystem::path& program)
{
    struct stat st {};
    return !program.empty() && ::stat(program.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(program.c_str(), X_OK) == 0;
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0 && !exit_) {
        Abandon(pid_);
    }
}

ChildProcess::ChildProcess(ChildProcess&& o) noexcept : pid_(o.pid_), exit_(o.exit_)
{
    o.pid_ = -1;
    o.exit_.reset();
}

ChildProcess& ChildProcess::operator=(ChildProcess&& o) noexcept
{
    if (this != &o) {
        if (pid_ > 0 && !exit_) {
            Abandon(pid_);
        }
        pid_ = o.pid_;
        exit_ = o.exit_;
        o.pid_ = -1;
        o.exit_.reset();
    }
    return *this;
}

ChildProcess ChildProcess::Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                                 const std::filesystem::path& workDir,
                                 const std::filesystem::path& outputFile)
{
    const std::string name = program.string();
    if (program.empty()) {
        throw ProcessError("Cannot start a program: no program was named");
    }
    struct stat st {};
    if (::stat(program.c_str(), &st) != 0) {
        throw ProcessError("Cannot start " + name + ": " + ErrorText(errno));
    }
    if (!S_ISREG(st.st_mode) || ::access(program.c_str(), X_OK) != 0) {
        throw ProcessError("Cannot start " + name + ": not an executable program file");
    }
    if (!workDir.empty()) {
        if (::stat(workDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            ::access(workDir.c_str(), X_OK) != 0) {
            throw ProcessError("Cannot start " + name + ": the working folder " + workDir.string() +
                               " does not exist or cannot be entered");
        }
    }

    // The program and the output file are named from the caller's folder
    // even when the child runs in another one.
    std::error_code ec;
    const std::filesystem::path exe =
        program.is_absolute() ? program : std::filesystem::absolute(program, ec);
    if (ec) {
        throw ProcessError("Cannot start " + name + ": " + ec.message());
    }
    std::filesystem::path output;
    if (!outputFile.empty()) {
        output = std::filesystem::absolute(outputFile, ec);
        // The file is made here, so that a folder that cannot take it is
        // reported as such rather than as a program that would not start.
        bool readOnly = false;
        try {
            RefuseReadOnlyFile(output);
        } catch (const FileError&) {
            readOnly = true;
        }
        const int fd =
            ec || readOnly ? -1 : ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            throw ProcessError("Cannot start " + name + ": its output file " + outputFile.string() +
                               " cannot be written");
        }
        ::close(fd);
    }

    std::vector<std::string> argvText;
    argvText.reserve(args.size() + 1);
    argvText.push_back(exe.string());
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    SpawnActions actions;
    if (!actions.Ok()) {
        throw ProcessError("Cannot start " + name + ": out of memory");
    }
    // The standard handles are set before the folder change, while the
    // output file's name is still the caller's.
    int err = ::posix_spawn_file_actions_addopen(actions.Get(), 0, "/dev/null", O_RDONLY, 0);
    if (err == 0 && !output.empty()) {
        err = ::posix_spawn_file_actions_addopen(actions.Get(), 1, output.c_str(), O_WRONLY | O_APPEND, 0);
        if (err == 0) {
            err = ::posix_spawn_file_actions_adddup2(actions.Get(), 1, 2);
        }
    }
    if (err == 0 && !workDir.empty()) {
        err = ::posix_spawn_file_actions_addchdir_np(actions.Get(), workDir.c_str());
    }
    if (err != 0) {
        throw ProcessError("Cannot start " + name + ": " + ErrorText(err));
    }
    // The child starts with no blocked signals and every signal at its default
    // action, whatever this program has set for its own threads.
    SpawnAttributes attributes;
    if (!attributes.Ok()) {
        throw ProcessError("Cannot start " + name + ": out of memory");
    }
    // posix_spawn reports a failure of the child's folder change or of its
    // exec as its own result, so a program that never ran is an error here.
    pid_t pid = -1;
    if (const int spawnErr =
            ::posix_spawn(&pid, exe.c_str(), actions.Get(), attributes.Get(), argv.data(), environ)) {
        throw ProcessError("Cannot start " + name + ": " + ErrorText(spawnErr));
    }
    ChildProcess child;
    child.pid_ = pid;
    return child;
}

std::optional<int> ChildProcess::Poll()
{
    if (exit_) {
        return exit_;
    }
    if (pid_ <= 0) {
        throw ProcessError("No program was started");
    }
    int status = 0;
    const pid_t r = WaitFor(pid_, status, true);
    if (r == 0) {
        return std::nullopt;
    }
    exit_ = r == pid_ ? ExitCodeOf(status) : -1;
    return exit_;
}

int ChildProcess::Wait()
{
    if (exit_) {
        return *exit_;
    }
    if (pid_ <= 0) {
        throw ProcessError("No program was started");
    }
    int status = 0;
    const pid_t r = WaitFor(pid_, status, false);
    exit_ = r == pid_ ? ExitCodeOf(status) : -1;
    return *exit_;
}

}  // namespace common
