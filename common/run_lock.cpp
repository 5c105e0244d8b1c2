#include "common/run_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "common/file_hold.h"
#include "common/files.h"
#include "common/model_names.h"

namespace common {

namespace {

// An open file of this program that holds the flock of the lock file named
// `named`: one inherited from the program that started this one. -1 when
// there is none.
int HandedLock(const struct stat& named)
{
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) {
        return -1;
    }
    int found = -1;
    const int own = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == own) {
            continue;
        }
        struct stat st {};
        // Taking the lock again through a file that already holds it
        // succeeds; through any other it is refused.
        if (::fstat(int(fd), &st) == 0 && st.st_dev == named.st_dev && st.st_ino == named.st_ino &&
            ::flock(int(fd), LOCK_EX | LOCK_NB) == 0) {
            found = int(fd);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Fields 4 (the parent), 6 (the session) and 22 (the start time in clock
// ticks since boot, which tells a process from a later one given its number)
// of a process's stat line; nullopt when no such process runs.
struct ProcessFacts {
    long parent = 0;
    long session = 0;
    unsigned long long start = 0;
};
std::optional<ProcessFacts> FactsOf(long process)
{
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (process <= 0 || !std::getline(in, line)) {
        return std::nullopt;
    }
    // The command name in parentheses may hold blanks: fields count from
    // the last ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    ProcessFacts facts;
    for (int k = 3; k <= 22 && fields >> field; ++k) {
        if (k == 4) {
            facts.parent = std::stol(field);
        } else if (k == 6) {
            facts.session = std::stol(field);
        } else if (k == 22) {
            facts.start = std::stoull(field);
            return facts;
        }
    }
    return std::nullopt;
}

std::optional<unsigned long long> StartOf(long process)
{
    const std::optional<ProcessFacts> f = FactsOf(process);
    return f ? std::optional<unsigned long long>(f->start) : std::nullopt;
}

// The program a process runs, as the system names it, and the process number:
// what a user needs to find it and end it.
std::string Who(long process)
{
    std::ifstream in("/proc/" + std::to_string(process) + "/comm");
    std::string name;
    std::getline(in, name);
    return name.empty() ? "process " + std::to_string(process)
                        : name + " (process " + std::to_string(process) + ")";
}

// A process by its number and start time.
struct Process {
    long process = 0;
    unsigned long long start = 0;
};

// A process named by its number and start time, as the lock and claim files
// hold it. A claim also names, on the lines after the first, the programs
// that started its controller, nearest first, up to the session's leader (a
// terminal's shell) and without it: a script whose controller starts each
// program through a program of its own (a time limit, a sub-shell) that
// ends with it holds its chain's claim as long as the script runs.
struct Named {
    long process = 0;
    unsigned long long start = 0;
    bool solved = false;            // a claim whose chain's solver has run
    std::vector<Process> starters;  // a claim's: those who started its controller
};

// The process that holds the claim or lock: the first named that still runs
// as that very process; nullopt when none does.
std::optional<Process> Holder(const Named& n)
{
    if (StartOf(n.process) == n.start) {
        return Process{n.process, n.start};
    }
    for (const Process& p : n.starters) {
        if (StartOf(p.process) == p.start) {
            return p;
        }
    }
    return std::nullopt;
}

bool Live(const Named& n)
{
    return Holder(n).has_value();
}

std::string NamedText(const Named& n)
{
    std::string text =
        std::to_string(n.process) + " " + std::to_string(n.start) + (n.solved ? " solved" : "") + "\n";
    for (const Process& p : n.starters) {
        text += std::to_string(p.process) + " " + std::to_string(p.start) + "\n";
    }
    return text;
}

std::optional<Named> ReadNamed(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string first;
    Named n;
    if (!std::getline(in, first)) {
        return std::nullopt;
    }
    std::istringstream head(first);
    if (!(head >> n.process >> n.start)) {
        return std::nullopt;
    }
    std::string mark;
    n.solved = (head >> mark) && mark == "solved";
    Process p;
    while (in >> p.process >> p.start) {
        n.starters.push_back(p);
    }
    return n;
}

// The programs that started the process, nearest first, up to the leader of
// its session and without it.
std::vector<Process> StartersOf(long process)
{
    std::vector<Process> starters;
    std::optional<ProcessFacts> f = FactsOf(process);
    for (int depth = 0; f && f->session != process && f->parent > 1 && depth < 64; ++depth) {
        const long parent = f->parent;
        f = FactsOf(parent);
        if (!f || f->session == parent) {
            break;
        }
        starters.push_back({parent, f->start});
        process = parent;
    }
    return starters;
}

std::filesystem::path ClaimFile(const std::string& modelPath)
{
    return ModelFile(modelPath, ".~RC");
}

// True when the claim is this program's own chain's: its holder is this
// program or one that started it, directly or through others (a batch that
// runs a script of its own steps).
bool OwnChain(const Named& c)
{
    const std::optional<Process> holder = Holder(c);
    if (!holder) {
        return false;
    }
    long p = long(::getpid());
    for (int depth = 0; p > 1 && depth < 64; ++depth) {
        const std::optional<ProcessFacts> f = FactsOf(p);
        if (!f) {
            return false;
        }
        if (p == holder->process && f->start == holder->start) {
            return true;
        }
        p = f->parent;
    }
    return false;
}

// The live claim of another chain, pending or solved as asked.
std::optional<Named> OtherClaim(const std::string& modelPath, bool solved)
{
    const std::optional<Named> c = ReadNamed(ClaimFile(modelPath));
    if (!c || c->solved != solved || OwnChain(*c) || !Live(*c)) {
        return std::nullopt;
    }
    return c;
}

bool OwnClaimPending(const std::string& modelPath)
{
    const std::optional<Named> c = ReadNamed(ClaimFile(modelPath));
    return c && !c->solved && OwnChain(*c) && Live(*c);
}

// What holds the model by its run lock, as the holder noted it in the lock
// file; empty when no live holder is named.
std::string LockHolderText(const std::filesystem::path& lockFile)
{
    const std::optional<Named> n = ReadNamed(lockFile);
    if (!n || !Live(*n)) {
        return {};
    }
    return Who(n->process) + " holds it, and frees it when it ends";
}

std::string ClaimHolderText(const Named& c)
{
    const std::string who = Who(Holder(c).value_or(Process{c.process, c.start}).process);
    return who + " started that run and holds the model for it until its solver has run or " + who + " ends";
}

// How often a run that waits for its turn looks again.
constexpr auto kTurnPoll = std::chrono::milliseconds(50);

std::filesystem::path RefusalFile(const std::string& modelPath)
{
    return ModelFile(modelPath, ".~RF");
}

// A chain whose preparation was refused: its controller and starters as a
// claim names them, and why.
struct RefusedChain {
    Named chain;
    std::string why;
};

// The chains noted in the refusal file open on `fd`; a line that names no
// process is passed over.
std::vector<RefusedChain> ReadRefusals(int fd)
{
    std::string text;
    char buf[4096];
    ssize_t n;
    off_t at = 0;
    while ((n = ::pread(fd, buf, sizeof buf, at)) > 0) {
        text.append(buf, std::size_t(n));
        at += n;
    }
    std::vector<RefusedChain> chains;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t tab = line.find('\t');
        std::istringstream who(line.substr(0, tab));
        RefusedChain r;
        if (!(who >> r.chain.process >> r.chain.start)) {
            continue;
        }
        Process p;
        while (who >> p.process >> p.start) {
            r.chain.starters.push_back(p);
        }
        r.why = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        chains.push_back(std::move(r));
    }
    return chains;
}

// Rewrites the refusal file open on `fd` with the chains whose controller
// still runs, less those `drop` names; the file is removed when none is left.
// Called holding the file's own lock.
void KeepRefusals(int fd, const std::filesystem::path& file, const std::vector<RefusedChain>& chains,
                  const std::function<bool(const RefusedChain&)>& drop)
{
    std::string text;
    for (const RefusedChain& r : chains) {
        if (!Live(r.chain) || (drop && drop(r))) {
            continue;
        }
        std::string who = std::to_string(r.chain.process) + " " + std::to_string(r.chain.start);
        for (const Process& p : r.chain.starters) {
            who += " " + std::to_string(p.process) + " " + std::to_string(p.start);
        }
        text += who + "\t" + r.why + "\n";
    }
    if (text.empty()) {
        ::unlink(file.c_str());
        return;
    }
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, text.data(), text.size(), 0);
    }
}

// Runs `change` on the refusal file's chains under the file's own lock (its
// writers do not hold the run lock); nothing when there is no such file.
void ChangeRefusals(const std::string& modelPath,
                    const std::function<void(int, const std::filesystem::path&)>& change, bool create)
{
    const std::filesystem::path file = RefusalFile(modelPath);
    if (!create && !FileExistsNoCase(file)) {
        return;
    }
    const int fd = LockFileByName(ResolveNoCase(file), LOCK_EX);
    if (fd < 0) {
        return;
    }
    change(fd, ResolveNoCase(file));
    ::close(fd);
}

}  // namespace

std::string HolderSentence(const RunInProgress& busy)
{
    return busy.Holder().empty() ? std::string() : " (" + busy.Holder() + ")";
}

void ClaimForChain(const std::string& modelPath, bool joined)
{
    // This chain's files are prepared: a refusal noted for it before stands
    // no more.
    ChangeRefusals(
        modelPath,
        [](int fd, const std::filesystem::path& file) {
            KeepRefusals(fd, file, ReadRefusals(fd), [](const RefusedChain& r) { return OwnChain(r.chain); });
        },
        false);
    std::error_code ec;
    // A preparation that leads its own process group has no controller, and
    // one joined to its starter's lock needs no claim: the claim that stood
    // spoke of files prepared again, and goes.
    if (joined || ::getpgrp() == ::getpid()) {
        std::filesystem::remove(ClaimFile(modelPath), ec);
        return;
    }
    const long controller = ::getppid();
    const std::optional<unsigned long long> start = StartOf(controller);
    if (!start) {
        std::filesystem::remove(ClaimFile(modelPath), ec);
        return;
    }
    WriteFileAtomic(ClaimFile(modelPath), NamedText({controller, *start, false, StartersOf(controller)}));
}

std::optional<std::string> OtherChainClaim(const std::string& modelPath)
{
    const std::optional<Named> c = OtherClaim(modelPath, false);
    if (!c) {
        return std::nullopt;
    }
    return "The model " + modelPath + " was prepared by another batch run (started by " +
           Who(Holder(*c)->process) + ") for that run's solver, which has not run yet";
}

std::optional<std::string> SolvedForOtherChain(const std::string& modelPath)
{
    const std::optional<Named> c = OtherClaim(modelPath, true);
    if (!c) {
        return std::nullopt;
    }
    return "The files of the model " + modelPath + " were prepared for another batch run (started by " +
           Who(Holder(*c)->process) +
           "), whose solver has solved them: prepare this run's case before it is solved";
}

void EndChainClaim(const std::string& modelPath)
{
    const std::optional<Named> c = ReadNamed(ClaimFile(modelPath));
    std::error_code ec;
    if (c && !Live(*c)) {
        std::filesystem::remove(ClaimFile(modelPath), ec);
    } else if (c && !c->solved && OwnChain(*c)) {
        Named solved = *c;
        solved.solved = true;
        WriteFileAtomic(ClaimFile(modelPath), NamedText(solved));
    }
}

void NoteRefusedPreparation(const std::string& modelPath, const std::string& why)
{
    if (::getpgrp() == ::getpid()) {
        return;
    }
    const long controller = ::getppid();
    const std::optional<unsigned long long> start = StartOf(controller);
    if (!start) {
        return;
    }
    std::string said = why;
    std::replace(said.begin(), said.end(), '\n', ' ');
    std::replace(said.begin(), said.end(), '\t', ' ');
    const RefusedChain refused{{controller, *start, false, StartersOf(controller)}, said};
    ChangeRefusals(
        modelPath,
        [&refused](int fd, const std::filesystem::path& file) {
            // One note a chain: the last refusal says why.
            std::vector<RefusedChain> chains;
            for (RefusedChain& r : ReadRefusals(fd)) {
                if (r.chain.process != refused.chain.process || r.chain.start != refused.chain.start) {
                    chains.push_back(std::move(r));
                }
            }
            chains.push_back(refused);
            KeepRefusals(fd, file, chains, {});
        },
        true);
}

std::optional<std::string> RefusedPreparationOfThisChain(const std::string& modelPath)
{
    std::optional<std::string> found;
    ChangeRefusals(
        modelPath,
        [&](int fd, const std::filesystem::path& file) {
            const std::vector<RefusedChain> chains = ReadRefusals(fd);
            for (const RefusedChain& r : chains) {
                if (OwnChain(r.chain)) {
                    found = "The preparation of this batch run of the model " + modelPath + " was refused (" +
                            r.why +
                            "): the files that stand prepared are another run's; prepare this run's case "
                            "before it is solved";
                }
            }
            KeepRefusals(fd, file, chains, {});
        },
        false);
    return found;
}

ModelRunLock::ModelRunLock(const std::string& modelPath) : ModelRunLock(modelPath, Join::No) {}

ModelRunLock::ModelRunLock(const std::string& modelPath, Join join)
    : ModelRunLock(modelPath, join, Turn::Refuse)
{
}

ModelRunLock::ModelRunLock(const std::string& modelPath, Join join, Turn turn, const WaitNote& waiting)
    : file_(ResolveNoCase(ModelFile(modelPath, ".~RN")))
{
    bool told = false;
    const auto wait = [&](const std::string& why) {
        if (!told && waiting) {
            waiting(why);
        }
        told = true;
        std::this_thread::sleep_for(kTurnPoll);
    };
    for (;;) {
        // A run that waits for its turn leaves the lock alone while another
        // chain's files stand prepared: that chain's solver takes it next.
        if (turn == Turn::Wait) {
            if (const std::optional<std::string> other = OtherChainClaim(modelPath)) {
                wait(*other);
                continue;
            }
        }
        if (!TryTake(join)) {
            const std::string holder = LockHolderText(file_);
            const std::string busy = "The model " + modelPath +
                                     " is being prepared or solved by another run" +
                                     (holder.empty() ? "" : ": " + holder);
            // The holder of the lock, while this chain's claim stands, is a
            // taker that lets go at once on finding the claim: a program of
            // the chain (one that joins its starter's lock where handed)
            // waits for it. A window its controller started is no part of
            // the chain's run and is refused as before.
            if (turn == Turn::Wait || (join == Join::Starter && OwnClaimPending(modelPath))) {
                wait(busy);
                continue;
            }
            throw RunInProgress(busy + "; start this run when that one has ended", holder);
        }
        // The files prepared for another chain's solver are that chain's.
        if (const std::optional<Named> other = OtherClaim(modelPath, false)) {
            LetGo();
            const std::string why = *OtherChainClaim(modelPath);
            if (turn == Turn::Wait) {
                wait(why);
                continue;
            }
            throw ChainPending(
                why + "; start this run when that one has ended (" + ClaimHolderText(*other) + ")",
                ClaimHolderText(*other));
        }
        if (!joined_) {
            // Named in the lock file, so that a run refused can say what
            // holds the model.
            const std::string text =
                NamedText({long(::getpid()), StartOf(::getpid()).value_or(0), false, {}});
            if (::ftruncate(fd_, 0) == 0) {
                [[maybe_unused]] const ssize_t n = ::pwrite(fd_, text.data(), text.size(), 0);
            }
        }
        return;
    }
}

bool ModelRunLock::TryTake(Join join)
{
    fd_ = LockFileByName(file_, LOCK_EX | LOCK_NB);
    struct stat named {};
    if (fd_ < 0 && join == Join::Starter && ::stat(file_.c_str(), &named) == 0) {
        if (const int handed = HandedLock(named); handed >= 0) {
            ::fcntl(handed, F_SETFD, FD_CLOEXEC);
            fd_ = handed;
            joined_ = true;
        }
    }
    return fd_ >= 0;
}

void ModelRunLock::LetGo()
{
    if (!joined_) {
        ::unlink(file_.c_str());
    }
    ::close(fd_);
    fd_ = -1;
    joined_ = false;
}

ModelRunLock::~ModelRunLock()
{
    if (fd_ >= 0) {
        // Removed while still held, so that a run waiting on this file sees
        // that it is gone; a lock shared with other programs stays, for they
        // may hold it still.
        if (!joined_ && !handedOver_) {
            ::unlink(file_.c_str());
        }
        ::close(fd_);
    }
}

void ModelRunLock::PassToChildren(bool on)
{
    if (fd_ < 0) {
        return;
    }
    if (on) {
        handedOver_ = true;
    }
    ::fcntl(fd_, F_SETFD, on ? 0 : FD_CLOEXEC);
}

}  // namespace common
