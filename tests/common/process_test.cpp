/*
 * Starts real programs through ChildProcess and checks what comes back: exit codes, files the
 * children write, and the text of ProcessError when a start fails. Most tests run short /bin/sh
 * scripts through Shell, while ErrorOf turns a failed start into its message. Children and tests
 * meet through files in a TempFolder, so a test waits or polls before it reads them. Two tests
 * change state of the whole test process, a signal action and the current folder, and put it back
 * before they check their result.
 */
#include "common/process.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "common/errors.h"
#include "tests/common/temp_folder.h"

namespace {

using common::ChildProcess;
using common::ProcessError;
using testing_support::TempFolder;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the script with sh -c and hands back the running child; the caller decides whether to wait,
// poll or drop it.
ChildProcess Shell(const std::string& script, const std::vector<std::string>& more = {},
                   const fs::path& workDir = {})
{
    // The word after the script becomes $0, so the entries of more start at $1 and "$@" holds
    // exactly those.
    std::vector<std::string> args{"-c", script, "sh"};
    args.insert(args.end(), more.begin(), more.end());
    return ChildProcess::Start("/bin/sh", args, workDir);
}

// Gives the message of a failed start. If the program does start, the fixed word "started" comes
// back; it contains none of the paths looked for, so the caller's find fails.
std::string ErrorOf(const fs::path& program, const std::vector<std::string>& args = {},
                    const fs::path& workDir = {})
{
    try {
        ChildProcess::Start(program, args, workDir);
    } catch (const ProcessError& e) {
        return e.what();
    }
    return "started";
}

TEST(ChildProcessTest, ExitCodesAreRead)
{
    struct Case {
        const char* script;
        int code;
    };
    // The last script signals its own shell ($$). Death by a signal is read as 128 plus its
    // number: SIGTERM is 15, so 143.
    const Case cases[] = {{"exit 0", 0}, {"exit 1", 1}, {"exit 7", 7}, {"kill -TERM $$", 128 + SIGTERM}};
    for (const auto& c : cases) {
        auto p = Shell(c.script);
        EXPECT_TRUE(p.Started());
        EXPECT_GT(p.Pid(), 0);
        EXPECT_EQ(p.Wait(), c.code) << c.script;
        // Wait has already collected the child and the system reports an exit only once, so the
        // handle must keep the code itself.
        EXPECT_EQ(p.Poll(), c.code);  // the code stays once read
    }
    EXPECT_EQ(ChildProcess::Start("/bin/true", {}).Wait(), 0);
    EXPECT_EQ(ChildProcess::Start("/bin/false", {}).Wait(), 1);
}

// A signal this program ignores must not stay ignored in the programs it
// starts (a shell cannot undo that for itself).
TEST(ChildProcessTest, ChildStartsWithDefaultSignalActions)
{
    // An ignored signal stays ignored across exec, unlike a handler, which exec resets. That makes
    // SIG_IGN the setting a child could inherit.
    const auto old = std::signal(SIGTERM, SIG_IGN);
    std::optional<int> code;
    // An exception must not skip the restoring of the old action below. Code then stays empty and
    // the check fails.
    try {
        code = Shell("kill -TERM $$; exit 0").Wait();
    } catch (...) {
    }
    std::signal(SIGTERM, old);
    // Had the child inherited the ignore, its kill would do nothing and the script would go on to
    // exit 0.
    EXPECT_EQ(code, 128 + SIGTERM);
}

TEST(ChildProcessTest, ArgumentsPassWithoutAShellAndInTheWorkingFolder)
{
    TempFolder dir;
    // printf repeats its format for each argument, so every value ends in a bar. The empty fourth
    // one shows as the second bar of "y||", proving it was not dropped, and $HOME stays literal
    // because no shell expands it.
    auto p = Shell("pwd > here.txt; printf '%s|' \"$@\" > args.txt", {"a b", "$HOME", "x;y", ""}, dir.Path());
    ASSERT_EQ(p.Wait(), 0);
    EXPECT_EQ(TempFolder::Read(dir / "args.txt"), "a b|$HOME|x;y||");
    std::string here = TempFolder::Read(dir / "here.txt");
    ASSERT_FALSE(here.empty());
    here.pop_back();  // the line end of pwd
    // Both sides are resolved because pwd and the temporary folder may name one place through
    // different links.
    EXPECT_EQ(fs::canonical(here), fs::canonical(dir.Path()));
}

TEST(ChildProcessTest, PollNeverBlocks)
{
    TempFolder dir;
    const auto go = dir / "go";
    // The child cannot end before the file go exists, so the first two polls must find it running,
    // however slow the machine is.
    auto p = Shell("while [ ! -e \"$1\" ]; do sleep 0.01; done; exit 3", {go.string()});
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(p.Poll(), std::nullopt);
    EXPECT_EQ(p.Poll(), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    dir.Write("go", "");
    std::optional<int> code;
    // Bounded at 1000 polls of 10 ms, about 10 seconds, so a child that fails to end fails the
    // test instead of hanging it.
    for (int i = 0; i < 1000 && !code; ++i) {
        code = p.Poll();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(code, 3);
}

TEST(ChildProcessTest, ProgramsThatCannotStartAreNamed)
{
    TempFolder dir;
    const auto missing = dir / "Lintrop";
    EXPECT_NE(ErrorOf(missing).find(missing.string()), std::string::npos);

    const auto plain = dir.Write("plain", "#!/bin/sh\nexit 0\n");  // not executable
    EXPECT_NE(ErrorOf(plain).find(plain.string()), std::string::npos);
    EXPECT_NE(ErrorOf(dir.Path()).find(dir.Path().string()), std::string::npos);  // a folder

    // Executable by its mode but not a program: the exec itself fails.
    const auto junk = dir.Write("junk", std::string("\x7f\x01\x02garbage", 10));
    // Replaces the mode with read, write and execute for the owner, so a check of the permissions
    // alone would let this file through.
    fs::permissions(junk, fs::perms::owner_all);
    EXPECT_NE(ErrorOf(junk).find(junk.string()), std::string::npos);

    // Here the program is fine and the folder is at fault, so the message has to name both.
    const std::string err = ErrorOf("/bin/true", {}, dir / "no-folder");
    EXPECT_NE(err.find("/bin/true"), std::string::npos) << err;
    EXPECT_NE(err.find("no-folder"), std::string::npos) << err;

    EXPECT_FALSE(common::ProgramPresent(missing));
    EXPECT_FALSE(common::ProgramPresent(plain));
    EXPECT_TRUE(common::ProgramPresent("/bin/sh"));

    // A handle without a child throws on Poll and Wait rather than giving an empty code, which
    // would read as still running.
    ChildProcess none;
    EXPECT_FALSE(none.Started());
    EXPECT_THROW(none.Poll(), ProcessError);
    EXPECT_THROW(none.Wait(), ProcessError);
}

TEST(ChildProcessTest, RelativeProgramIsTakenFromTheCallersFolder)
{
    TempFolder dir;
    const auto cwd = fs::current_path();
    // The child works in the temporary folder, which holds no "true". The start succeeds only if
    // the relative name is resolved against /bin, the caller's folder.
    fs::current_path("/bin");
    std::optional<int> code;
    try {
        code = ChildProcess::Start("true", {}, dir.Path()).Wait();
    } catch (...) {
    }
    // The current folder belongs to the whole process, so later tests would inherit /bin.
    fs::current_path(cwd);
    EXPECT_EQ(code, 0);
}

bool Gone(pid_t pid)
{
    // Signal 0 only asks whether the process exists. A zombie still does, so ESRCH means the child
    // has ended and been reaped; another error, such as EPERM, would mean it is there.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Dropping the handle neither kills the program nor leaves it as a zombie
// once it has ended.
TEST(ChildProcessTest, DroppedChildRunsOnAndIsReaped)
{
    TempFolder dir;
    const auto done = dir / "done";
    pid_t pid;
    {
        // The handle goes out of scope during the child's 0.2 second sleep, so the file done can
        // appear only if the child outlives it.
        auto p = Shell("sleep 0.2; : > \"$1\"", {done.string()});
        pid = p.Pid();
    }
    bool finished = false;
    for (int i = 0; i < 500 && !(finished = fs::exists(done) && Gone(pid)); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(fs::exists(done));
    EXPECT_TRUE(Gone(pid)) << "child " << pid << " left unreaped";

    // A handle moved over a running child hands that child to the reaper too.
    auto a = Shell("exit 0");
    // Taken before the assignment below, after which the handle no longer knows the first child.
    const pid_t first = a.Pid();
    a = Shell("exit 4");
    EXPECT_EQ(a.Wait(), 4);
    ChildProcess b(std::move(a));
    EXPECT_FALSE(a.Started());
    // The exit code already read moves along with the handle; the child itself is gone by now.
    EXPECT_EQ(b.Poll(), 4);
    for (int i = 0; i < 500 && !Gone(first); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(Gone(first));
}

// A started program reads end-of-file at once, and its console output can be
// kept in a file beside its work.
TEST(ChildProcessTest, InputIsEmptyAndOutputGoesToTheNamedFile)
{
    TempFolder dir;
    fs::create_directories(dir / "work");
    const fs::path out = dir / "run.out";
    auto p = ChildProcess::Start(
        "/bin/sh", {"-c", "read line; echo \"read=$? in $(pwd)\"; echo oops >&2; exit 3"}, dir / "work", out);
    EXPECT_EQ(p.Wait(), 3);
    // read gives 1 at end-of-file. Both output streams land in the one file, in the order written,
    // and its path is outside the child's working folder.
    EXPECT_EQ(TempFolder::Read(out), "read=1 in " + (dir / "work").string() + "\noops\n");

    // The file is emptied by the next run; one that cannot be made is named.
    EXPECT_EQ(ChildProcess::Start("/bin/true", {}, {}, out).Wait(), 0);
    EXPECT_EQ(TempFolder::Read(out), "");
    try {
        ChildProcess::Start("/bin/true", {}, {}, dir / "missing" / "run.out");
        ADD_FAILURE() << "started";
    } catch (const ProcessError& e) {
        EXPECT_NE(std::string(e.what()).find("missing/run.out"), std::string::npos) << e.what();
    }

    // One the user made read-only is neither emptied nor written: the
    // program does not start.
    std::ofstream(out, std::ios::binary) << "kept\n";
    fs::permissions(out, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
        ChildProcess::Start("/bin/sh", {"-c", "echo written"}, {}, out).Wait();
        ADD_FAILURE() << "started";
    } catch (const ProcessError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot start /bin/sh: its output file " + out.string() + " cannot be written");
    }
    // The old text survives only if the refusal comes before the file is emptied.
    EXPECT_EQ(TempFolder::Read(out), "kept\n");
}

}  // namespace
