// The one reader of a whole number in a list-directed file (the solver's
// option and data files), and of one line of an option file, for every
// program that reads or writes such a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// A whole number as every reader of a list-directed file takes one: an
// optional sign and decimal digits only, within 32 bits ("+10" is 10; "1.",
// "1E0", "&H1" and "" are none). ListDirectedInput::ReadIntegers reads by it.
std::optional<std::int32_t> ReadWholeNumber(std::string_view item);

// The whole number one line of an option file gives, read as the solver
// reads it (ListDirectedInput::ReadIntegers(1) of that line: its first item,
// the rest of the line passed over, a null first item 0); nothing when the
// line holds no whole number first, or nothing at all. The dialogs that show
// and write these files, the preparation and the solver all read them by it.
std::optional<std::int32_t> WholeNumberOfLine(std::string_view line);

// A real number as every reader of a list-directed file takes one into a
// Single: the Fortran forms ("1.5", "-2", ".5E3", "1.5D+02", "1-3" for
// 1E-3) within the range of a float; nothing for any other text or for a
// magnitude beyond it. The solver reads
// its tolerance by it.
std::optional<float> ReadSingleNumber(std::string_view item);

// The Single one line of an option file gives, read as the solver reads it
// (its first item, the rest of the line passed over, a null first item 0);
// nothing when the line holds no such number first, or nothing at all.
std::optional<float> SingleNumberOfLine(std::string_view line);

// What the solver takes from a model's non-linear option file (.UPT): the
// P-delta and tension-only switches, the convergence tolerance and the most
// passes, each read at the start of its own line. `what` names the file in
// the FormatError thrown for a value the solver cannot read.
struct SolverOptions {
    std::int32_t pDelta = 0;
    std::int32_t tensionOnly = 0;
    float tolerance = 0;
    std::int32_t maxPasses = 10;
    // A run of more than one pass: P-delta or tension-only asked for.
    bool NonLinear() const { return pDelta != 0 || tensionOnly != 0; }
    // Whether an element's initial strain (ESTR) acts: it enters only the
    // axial force of the geometric stiffness, which a P-delta run alone
    // forms (from its second pass on). A linear or tension-only run solves
    // without it.
    bool InitialStrainActs() const { return pDelta != 0; }
};
SolverOptions ReadSolverOptions(const std::string& text, const std::string& what);

// Why the initial strains of a case do not act in a run of these options, as
// the solver names them when it solves the case.
inline constexpr const char* kInitialStrainNotAppliedText =
    "an initial strain (ESTR) acts in a P-delta run only: P-delta is off in the Non-Lin Options, and the "
    "case is solved without it";
// Why the temperature and pressure strains that preparation option 5 leaves
// without end loads do not act in such a run.
inline constexpr const char* kUnloadedStrainNotAppliedText =
    "preparation option 5 leaves the temperature and pressure strains to act as initial strains, which act "
    "in a P-delta run only: P-delta is off in the Non-Lin Options, and the case is solved without them";
// Why a P-delta run names elements whose geometric stiffness it does not
// form: it solves them with their linear stiffness, and their figures are
// those of a linear run.
inline constexpr const char* kGeometricStiffnessNotFormedText =
    "a P-delta run forms the geometric stiffness of the shells of types 50 and 53 with 3 or 4 nodes and "
    "type 52 with 4 nodes and of the line elements alone, other than pipe bends: these elements are solved "
    "with their linear stiffness, without the effect of their stresses";

}  // namespace common
