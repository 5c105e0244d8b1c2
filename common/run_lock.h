// One preparation or solution of a model at a time. The preparation and the
// solver of one model share its prepared files, its run list and the
// solver's scratch files, which are named from the model path alone: a
// second run beside the first would file one case's answers under another
// case's number. Each takes this lock before it touches a file of the model
// and holds it to its end; a second run is refused at once, naming the model.
//
// It is an exclusive flock on <model>.~RN, which the system drops with a
// program that ends in any way, and it is apart from the lock file .~US of
// the windows that have the model open.
//
// A chain of programs (the preparation, then the solver) holds the model as
// one run: the program that starts the chain takes the lock and hands its
// open lock to each program it starts (PassToChildren around the start); a
// started program that is told to join (Join::Starter) finds the handed lock
// among its open files and runs under it. Another run, a chain or a single
// program, is refused from the chain's first program to the end of its last.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/errors.h"

namespace common {

// Thrown when another run of the model holds the lock.
class RunInProgress : public FileError {
public:
    // `holder` says what holds the model and how it is freed ("Quenlap
    // (process 812) holds it; ..."), empty when that is not known.
    explicit RunInProgress(const std::string& what, std::string holder = {})
        : FileError(what), holder_(std::move(holder))
    {
    }
    const std::string& Holder() const { return holder_; }

private:
    std::string holder_;
};

// The holder of a refusal as a clause to follow a message's sentence
// (" (Quenlap (process 812) holds it; ...)"), empty when not known.
std::string HolderSentence(const RunInProgress& busy);

// A chain started from a script or a batch is a preparation and then a
// solver, each started in turn by the chain's controller (the program that
// started the preparation), so that no program holds the run lock from the one
// to the other. Such a preparation leaves a claim (<model>.~RC, naming the
// controller and the programs that started it, up to a terminal's shell)
// beside the files it prepared. The claim is held by the first of them that
// still runs: a script that starts each step through a program that ends with
// it (a time limit) holds its chain's claim as long as it runs. Until the
// chain's solver has run, or no holder is left, every other taker of the run
// lock (another chain, a window's run or save) is refused with ChainPending,
// and another batch preparation waits for its turn. Once the chain's solver
// has run, the claim stays as the mark of a run solved, so that the solver of
// another chain does not solve that run again as its own while the holder
// lives. The programs of the chain itself are those the holder started,
// directly or through others (or the holder itself, when it ran its last
// command in its own place).
//
// A preparation that leads its own process group was started on its own (a
// command typed at a terminal, whose shell starts each command as a job): its
// starter is no chain's controller, and it claims nothing, so that no claim
// outlives the run that made it.
class ChainPending : public RunInProgress {
public:
    using RunInProgress::RunInProgress;
};

// Written by a preparation under the run lock, once the files of its run are
// prepared; `joined` when it runs under its starter's lock (that starter's
// chain holds the model throughout and needs no claim). Whatever claim stood
// before is replaced or removed: the files it spoke of are prepared again.
void ClaimForChain(const std::string& modelPath, bool joined);
// The claim of another chain whose controller still runs and whose solver has
// not run, told as the reason this program waits or is refused; nullopt when
// there is none.
std::optional<std::string> OtherChainClaim(const std::string& modelPath);
// The files of the model were prepared for another chain, whose controller
// still runs, and its solver has solved them: a solver of this chain would
// solve a run it did not ask for. The reason, or nullopt.
std::optional<std::string> SolvedForOtherChain(const std::string& modelPath);
// Marks the claim of this program's own chain solved: its solver has run.
// A claim whose controller has ended is removed. Called under the run lock.
void EndChainClaim(const std::string& modelPath);

// A chain's preparation refused the run lock (another run held the model, or
// another chain's files stood prepared) has prepared nothing: the files that
// stand prepared, and stay so after the other run has ended, are another
// run's. The refusal is noted for the chain (<model>.~RF, one line a chain,
// naming its controller as a claim does, and `why`), so that the solver its
// controller starts next is refused rather than solve them as its own. A
// preparation that leads its own process group notes nothing, as it claims
// nothing. A preparation of the chain that prepares its files lifts the note
// (ClaimForChain); a note whose controller has ended is dropped.
void NoteRefusedPreparation(const std::string& modelPath, const std::string& why);
// The refusal noted for this program's own chain, told as the reason its
// solver refuses; nullopt when none stands. Called under the run lock, by a
// solver that does not run under its starter's lock (a chain that holds the
// model throughout prepared what stands).
std::optional<std::string> RefusedPreparationOfThisChain(const std::string& modelPath);

class ModelRunLock {
public:
    // Takes the lock of the model at modelPath (folder + "/" + name). Throws
    // RunInProgress when another run holds it, FileError naming the lock file
    // when it cannot be made or locked (a read-only folder, no such folder, a
    // file system without locks: see LockFileByName).
    explicit ModelRunLock(const std::string& modelPath);
    // Join::Starter: when the lock is held, run under it if this program's
    // starter handed it over (an open file of this program holds it);
    // otherwise refused as above.
    enum class Join { No, Starter };
    ModelRunLock(const std::string& modelPath, Join join);
    // Turn::Wait: where another run holds the model, or another chain's
    // claim stands, this taker waits for its turn instead of being refused;
    // `waiting` is told once, with what it waits for. Whatever the turn, a
    // program of the chain whose claim stands (Join::Starter) waits for the
    // lock as long as another holds it (only a taker that lets go at once,
    // on finding the claim, can), and so never loses its turn to a run
    // waiting for its own.
    enum class Turn { Refuse, Wait };
    using WaitNote = std::function<void(const std::string&)>;
    ModelRunLock(const std::string& modelPath, Join join, Turn turn, const WaitNote& waiting = {});
    ~ModelRunLock();

    // While on, programs started by this one inherit the lock and may join
    // it. A lock once handed over is no longer removed at its release: a
    // started program may still hold it, and a run waiting on the name must
    // find it held.
    void PassToChildren(bool on);
    // True when this program runs under its starter's lock.
    bool Joined() const { return joined_; }
    ModelRunLock(const ModelRunLock&) = delete;
    ModelRunLock& operator=(const ModelRunLock&) = delete;

private:
    // Takes the lock, or joins the starter's; false when another holds it.
    bool TryTake(Join join);
    // Gives up a lock just taken (refused for a claim).
    void LetGo();

    int fd_ = -1;
    std::filesystem::path file_;
    bool joined_ = false;
    bool handedOver_ = false;
};

}  // namespace common
