#include "common/run_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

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

// Fields 4 (the parent) and 22 (the start time in clock ticks since boot,
// which tells a process from a later one given its number) of a process's
// stat line; nullopt when no such process runs.
struct ProcessFacts {
    long parent = 0;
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

struct Claim {
    long process = 0;
    unsigned long long start = 0;
};

std::filesystem::path ClaimFile(const std::string& modelPath)
{
    return ModelFile(modelPath, ".~RC");
}

std::optional<Claim> ReadClaim(const std::string& modelPath)
{
    std::ifstream in(ClaimFile(modelPath));
    Claim c;
    if (!(in >> c.process >> c.start)) {
        return std::nullopt;
    }
    return c;
}

// True when the claim is this program's own chain's: its controller is this
// program or one that started it, directly or through others (a batch that
// runs a script of its own steps).
bool OwnChain(const Claim& c)
{
    long p = long(::getpid());
    for (int depth = 0; p > 1 && depth < 64; ++depth) {
        const std::optional<ProcessFacts> f = FactsOf(p);
        if (!f) {
            return false;
        }
        if (p == c.process && f->start == c.start) {
            return true;
        }
        p = f->parent;
    }
    return false;
}

bool Live(const Claim& c)
{
    return StartOf(c.process) == c.start;
}

}  // namespace

void ClaimForChain(const std::string& modelPath)
{
    const long controller = ::getppid();
    const std::optional<unsigned long long> start = StartOf(controller);
    if (!start) {
        return;
    }
    WriteFileAtomic(ClaimFile(modelPath), std::to_string(controller) + " " + std::to_string(*start) + "\n");
}

std::optional<std::string> OtherChainClaim(const std::string& modelPath)
{
    const std::optional<Claim> c = ReadClaim(modelPath);
    if (!c || OwnChain(*c) || !Live(*c)) {
        return std::nullopt;
    }
    return "The model " + modelPath + " was prepared by another batch run (started by process " +
           std::to_string(c->process) + ") for that run's solver, which has not run yet";
}

void EndChainClaim(const std::string& modelPath)
{
    const std::optional<Claim> c = ReadClaim(modelPath);
    if (c && (OwnChain(*c) || !Live(*c))) {
        std::error_code ec;
        std::filesystem::remove(ClaimFile(modelPath), ec);
    }
}

ModelRunLock::ModelRunLock(const std::string& modelPath) : ModelRunLock(modelPath, Join::No) {}

ModelRunLock::ModelRunLock(const std::string& modelPath, Join join)
    : file_(ResolveNoCase(ModelFile(modelPath, ".~RN")))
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
    if (fd_ < 0) {
        throw RunInProgress(
            "The model " + modelPath +
            " is being prepared or solved by another run; start this run when that one has ended");
    }
    // The files prepared for another batch run's solver are that run's.
    if (const std::optional<std::string> other = OtherChainClaim(modelPath)) {
        if (!joined_) {
            ::unlink(file_.c_str());
        }
        ::close(fd_);
        fd_ = -1;
        throw ChainPending(*other + "; start this run when that one has ended");
    }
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
