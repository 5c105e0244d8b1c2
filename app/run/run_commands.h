// The command lines and batch lines of a solution and of the post-processor:
// the analysis types and their solvers, the argument string of the analysis
// dialog, the post-processor case, the group of batch lines of a solution and
// the argument string of the post-processing dialog.
//
// A case text names what is solved: a load case number ("12"), "C" and a
// combination number ("C4") or "P" and a combination to be pre-combined
// ("P4"); the preparation program interprets it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shell {
class Session;
}
namespace loads {
struct LoadContext;
}

namespace run {

// AnalysisType values of the Solution menu.
inline constexpr std::int32_t kHeatTransfer = 0;
inline constexpr std::int32_t kPile2D = 2;
inline constexpr std::int32_t kNonLinear3D = 3;
inline constexpr std::int32_t kStandard3D = 5;

struct AnalysisTypeInfo {
    const char* Caption;  // the Solution menu item
    const char* Solver;   // the program run after the preparation
    const char* Keyword;  // its batch keyword, trailing blank included
    bool Wavefront;       // true: the wavefront optimiser; false: the bandwidth optimiser
};
// The type's row, or nullptr for a value that is not an analysis type.
const AnalysisTypeInfo* AnalysisTypeOf(std::int32_t type);

inline constexpr const char* kPreparationProgram = "Quenlap";
inline constexpr const char* kPostProcessor = "Tessaly";

// The argument string: the case text as typed, "/", 1 or 0 for the soft
// spring (incremental) box, "/", the matrix option, "/", and for type 3 the
// matrix option again and "/1/". "12/0/0/" for type 5, "12/0/0/0/1/" for type 3.
std::string AnalysisArgumentString(const std::string& caseText, bool soft, std::int16_t matrixOption,
                                   std::int32_t type);

// The post-processor case of a case text: a leading "P" (either case) goes;
// for types 0 and 3 a "C" then leading goes too. forBatch turns the text into
// capitals first; the started program gets the letters as typed.
std::string PostProcessorCase(const std::string& caseText, std::int32_t type, bool forBatch);

// The kind options of the analysis dialog, optComb(0) to optComb(2).
enum class CaseKind { Combination = 0, PreCombine = 1, LoadCase = 2 };

// The analysis dialog's choices as its controls hold them.
struct AnalysisChoices {
    std::int32_t type = kStandard3D;
    std::string caseText;
    CaseKind kind = CaseKind::LoadCase;
    bool soft = false;
    std::int16_t matrixOption = 0;
    std::array<bool, 3> directions{};  // X, Y, Z boxes of the wavefront optimiser
    std::string nodeText;              // start node of the bandwidth optimiser as typed
    bool postProcessing = true;
};

// The sort axis of the direction boxes read in the order X, Y, Z, the last
// ticked one winning: 1 X, 2 Y, 3 Z, 0 none.
std::int16_t SortAxis(const std::array<bool, 3>& directions);
inline char AxisLetter(std::int16_t axis)
{
    return axis >= 1 && axis <= 3 ? "XYZ"[axis - 1] : '\0';
}

// The start node of a node box: an empty box is 0; a number beyond the model's
// node labels (above nodeCount, or not a label at all) is nullopt, which the
// dialogs refuse with kLabelOutOfRange.
std::optional<std::int16_t> StartNodeOf(const std::string& text, std::int16_t nodeCount);
inline constexpr const char* kLabelOutOfRange = "Label Out of Range";

// The question Solve and Batch ask when load cases of the model at
// `modelPath` still name nodes and elements by labels the model no longer
// gives to the same items (common::CasesWithOldLabels): nullopt when none does, or when
// `caseText` is one load case (a number, "P" before it allowed) that is not
// among them; otherwise the cases by file name and whether to go on.
std::optional<std::string> OldLabelQuestion(const std::string& modelPath, const std::string& caseText);
// Solve and Batch with an empty case box refuse with this.
inline constexpr const char* kCaseNeeded =
    "Enter the load case or combination to analyse in the Load Case/Combination box, or choose it with "
    "Browse";

// The Load Case/Combination box as the preparation's command line names it:
// a case number from 1, or C, P or CP and a combination number from 1, each
// without blanks or leading zeros (" 01" -> "1", "c2" -> "C2"); nullopt for
// any other text ("2.5", "0", "C"), which the dialog refuses naming the box
// (CaseBoxRefusal).
std::optional<std::string> CaseOfBox(const std::string& text);
std::string CaseBoxRefusal(const std::string& text);

// A case as CaseOfBox gives it, read with the kind option: a bare number is
// combination n under Combination ("C" n) and pre-combination n under
// Pre-Combine ("P" n); a case with its letters stands when the option agrees
// (C under Combination, P or CP under Pre-Combine, any under Load Case, which
// only decides what Browse offers). nullopt when they disagree:
// CaseKindRefusal names both.
std::optional<std::string> CaseForKind(const std::string& caseText, CaseKind kind);
std::string CaseKindRefusal(const std::string& typed, CaseKind kind);

// The four batch lines of a solution: the resequencing line ("FALLORN " and
// the axis for the wavefront type, "KERRITH " and the node text for the
// others; empty when none applies), "QUENLAP " and the argument string, the
// solver keyword alone, and "TESSALY " with the post-processor case in
// capitals (empty without post-processing). The node text must have passed
// StartNodeOf.
std::array<std::string, 4> AnalysisBatchLines(const AnalysisChoices& c);

// Shows the lines in one box "Append Command Lines to Batch File" and, on OK,
// appends the non-empty ones (the solver line always) to the model's batch
// file. True when they were appended. Throws common::FileError when the
// batch file cannot be written, common::FormatError for a bad batch extension.
bool AppendAnalysisBatch(loads::LoadContext& ctx, const std::array<std::string, 4>& lines);

// The fields of the post-processing dialog as typed.
struct PostChoices {
    std::string caseText;
    bool combination = false;
    bool averageSolids = false;
    std::string averageGroupSet;
    std::string firstGroup = "1", lastGroup = "1";
    bool shellsToGlobal = false;
    std::string shellGroupSet;
};

// The post-processor argument string: the case trimmed (after "C" for a
// combination), then "/" and each field without leading blanks, a closing
// "/": 12/0//1/1/0//.
std::string PostArgumentString(const PostChoices& c);
// The caption of the first field holding a "/", which would shift the
// post-processor's fields; nullopt when there is none.
std::optional<std::string> PostFieldWithSlash(const PostChoices& c);

}  // namespace run
