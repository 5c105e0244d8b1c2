// The state of one run of the solver Brevost: the run control values, the
// model counts, every array of the array plan, the element state shared with
// the element library, and the files that stay open across the steps of a
// case. One SolverRun lives for the whole run and is handed by reference to
// every step; the console is handed alongside.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/records.h"
#include "common/run_lock.h"
#include "solver/elements/element_frame.h"
#include "solver/elements/element_state.h"
#include "solver/elements/sequential_file.h"

namespace solver {

// ---- console -----------------------------------------------------------------

// Progress lines go to `out`, error reports to `err`. A pause shows its prompt
// and waits for Enter only when a person can answer (`interactive`, standard
// input a terminal); otherwise it neither prints nor waits.
class Console {
public:
    Console(std::ostream& out, std::ostream& err, std::istream& in, bool interactive)
        : out_(out), err_(err), in_(in), interactive_(interactive)
    {
    }
    // A list-directed write of one text: one leading blank, then the text.
    void Line(std::string_view text);
    // A line exactly as given.
    void Print(std::string_view line);
    // Lines exactly as given, on the error stream.
    void Errors(const std::vector<std::string>& lines);
    // When interactive: the prompt, then one line read from the keyboard.
    void Pause(std::string_view prompt);
    bool Interactive() const { return interactive_; }

private:
    std::ostream& out_;
    std::ostream& err_;
    std::istream& in_;
    bool interactive_;
};

// The console form of a list-directed write of a text (" " + text), and of a
// text followed by a whole number in the free format's field.
std::string ConsoleText(std::string_view text);
std::string ConsoleText(std::string_view text, std::int64_t value);

// The report of a fatal condition: a blank line, "**** ERROR *****  Soln
// Terminated." (followed on the same line by `sameLine` when given), then the
// detail lines; every line a list-directed write.
std::vector<std::string> ErrorReport(const std::vector<std::string>& details, std::string_view sameLine = {});

// The line a singular equation's report adds in a pin-jointed run, where the
// model does not show why a freedom has no stiffness.
inline constexpr const char* kPinJointedSingularText =
    "Every member is pinned at both ends in this pin-jointed run (preparation option 4): restrain the "
    "rotations of a node that members alone join, and brace a frame that would sway as a mechanism";

// ---- file names --------------------------------------------------------------

// FILNAM: the model path without its trailing blanks followed by the first 20
// characters of ext, the blanks that end ext ignored (".R" + " 12 " gives
// path + ".R 12").
std::string FILNAM(std::string_view path, std::string_view ext);

// ---- the run list --------------------------------------------------------------

// The run list (<model>.CR or a combination file): its case count, then one
// line per case whose first four characters are the case label. It stays open
// for the whole run.
class RunList {
public:
    RunList() = default;
    // Reads the case count, list-directed, from the start of the file. Throws
    // common::FileError when the file cannot be read and common::FormatError
    // when it holds no whole number first.
    explicit RunList(const std::filesystem::path& path);
    std::int32_t CaseCount() const { return count_; }
    // The next case line's first four characters, blank-padded. Throws
    // common::FormatError when the list holds no further line.
    std::string NextCaseLabel();

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::int32_t count_ = 0;
    std::string what_;
};

// ---- the run -------------------------------------------------------------------

inline constexpr std::int32_t kDefaultMaxFront = 1500;
inline constexpr std::int32_t kMinRestraintRows = 500;

struct SolverRun {
    SolverRun() = default;
    // The element state points at files of the run: a run stays where it was made.
    SolverRun(const SolverRun&) = delete;
    SolverRun& operator=(const SolverRun&) = delete;

    // ---- run control (start-up) ----
    std::string UserFolder;   // per-user setting Files1
    std::string MODELPATH;    // line 1 of ANAL.CNT, trailing blanks removed
    std::string RunListPath;  // line 2 of ANAL.CNT
    // Held from before start-up reads a file of the run to the end: no
    // other preparation or solution of the model meanwhile (they share its
    // control file, its prepared cases and its scratch files).
    std::optional<common::ModelRunLock> runLock;
    std::int32_t MAXFRONT = kDefaultMaxFront;  // front width W (module-limits file)
    std::int16_t INCSOL = 0;   // incremental-solution flag (ANAL.CNT line 3): the soft springs
    std::int32_t FACMODE = 0;  // factorisation mode (ANAL.CNT line 4)
    bool PinJointed = false;   // every member pinned at both ends (ANAL.CNT line 7)
    std::int32_t PDELTA = 0;   // non-linear options of .UPT
    std::int32_t TCONLY = 0;
    float CONTOL = 0;         // convergence tolerance (only with an option on)
    std::int32_t MAXIT = 10;  // iteration limit

    // ---- model counts (.XSZ line 7) and derived counts ----
    std::int32_t NE = 0;  // elements, couples not included
    std::int32_t NC = 0;  // couples
    std::int32_t NodeCount = 0;
    std::int32_t RestCount = 0;
    std::int32_t NNODE = 0;
    std::int32_t NELEM = 0;            // NE + NC
    std::int32_t R = 0;                // rows of the restraint arrays: max(RestCount, 500), grown when needed
    std::int64_t NFRONTA = 0;          // W (W + 1) / 2 entries of the packed front
    std::int32_t NEQMAX = 0;           // 6 x node count
    std::int32_t NREST = 0;            // restraint entries in use
    std::int32_t UnheldLoadNodes = 0;  // loaded nodes of the current case that no element holds (RDLOAD)
    // The restraint codes of the model's own entries 1..RestCount, as read;
    // every case starts again from them (a case's prescribed displacements
    // restrain freedoms for that case only).
    std::vector<std::array<std::int16_t, 6>> ModelRestraintCodes;
    // The nodes the model's rigid links slave, each with the node it moves
    // with: the connectivity names the master in the slaved node's place, so
    // the slaved node has no freedom of its own (ReadConnectivity).
    struct SlavedNode {
        std::int32_t Node = 0;
        std::int32_t Master = 0;
    };
    std::vector<SlavedNode> SlavedNodes;

    // ---- array plan ----
    Table1<std::int16_t> MRESTND;  // (R) the model's own restraint nodes
    Table2<float> RESTVL;          // (R, 6) prescribed values
    Table1<std::int16_t> PDNODE;   // (R) nodes of the case's prescribed displacements
    Table1<std::int16_t> RESTND;   // (R) node of each restraint entry
    Table2<std::int16_t> RESTCD;   // (R, 6) restraint codes
    Table1<float> NODTEMP;         // (NNODE) nodal temperatures of the case
    Table1<float> EQVAL;           // (NEQMAX) prescribed value, then reaction, per equation
    Table1<std::int32_t> EQCODE;   // (NEQMAX) restraint code per equation
    Table1<double> EQROW;          // (W) front vectors
    Table1<double> FRONTRHS;
    Table1<double> FRONTSOL;
    Table1<std::int32_t> FRONTEQ;  // (W) equation held by each slot, 0 free
    // The packed front, then the work space of the solution vector (entries
    // 1..NNODE x NDOF), of the previous displacements and of the member forces
    // (from NEQMAX + 1). Sized for the larger of the two uses, so neither can
    // run past the other.
    Table1<double> FRONTA;

    // ---- shared with the element library ----
    ElementState el;  // ELORD, ELNODE, ELCODE, ELCONT, ELCASV, XYZ, NDOF, MAXNN (NELNOD), NEVMAX (NELDOF)
    const ElementRoutines* Routines = &StandardRoutines();
    CaseVector ACCVEC;

    // ---- files ----
    RunList runList;
    common::RecordFile XE1, XE2;  // 48-byte element records by element number
    common::RecordFile T7;        // element load file, 4 x NELDOF bytes by processing position
    common::RecordFile XDAT10;    // previous-pass displacements, 8 x NDOF bytes by node
    common::RecordFile RAF;       // member-force file of a P-delta case
    SequentialFile XF2;           // reduced equations
    SequentialFile T3;            // reactions
    SequentialFile T4;            // right-hand sides of a re-solution
    SequentialFile T9;            // condensation records of the continuum routines
    SequentialFile TT;            // initial-stress records of the case
};

// Allocates every array of the plan from the counts (NE, NC, NodeCount,
// RestCount, MAXFRONT), filled with zeros, after deriving NNODE, NELEM, R,
// NFRONTA and NEQMAX. Throws std::bad_alloc when memory is short.
void AllocateArrayPlan(SolverRun& run);

// Grows the restraint arrays (RESTND, RESTCD, RESTVL, MRESTND, PDNODE) to at
// least `rows` rows, keeping their contents.
void EnsureRestraintRows(SolverRun& run, std::int32_t rows);

}  // namespace solver
