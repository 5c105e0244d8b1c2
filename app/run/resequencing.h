// The model resequencing as the run dialogs use it: the wavefront sort and
// the bandwidth renumbering of the model editing, reached through the
// session's services, and the result lines the optimiser dialogs show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace shell {
class Session;
}

namespace run {

struct AnalysisChoices;

// WavefrontSort(mode) along the axis s.DialogMode (1 X, 2 Y, 3 Z) with the
// file switch s.DialogInts[0]. False, with the not-available message, when
// the routine is not in this version.
bool RunWavefrontSort(shell::Session& s, std::int16_t mode);
// BandwidthRenumber(mode) from the start node s.DialogResult. False as above,
// and when the routine refused the start node (its message shown).
bool RunBandwidthRenumber(shell::Session& s, std::int16_t mode);

// The resequencing before a solution: the file switch -1 (write the
// resequence file), then the wavefront sort along the ticked axis for the
// wavefront type, or the renumbering from a start node other than 0 for the
// others; nothing when neither applies. The start node has passed StartNodeOf.
void ResequenceForSolution(shell::Session& s, const AnalysisChoices& c, std::int16_t startNode);

// Evaluate of the wavefront dialog: the file switch 1 with "Create File", else
// 0; the sort along the axis; the line "Max Wave Front = 214". nullopt when
// the routine is not in this version.
std::optional<std::string> EvaluateWavefront(shell::Session& s, std::int16_t axis, bool createFile);

// Evaluate of the bandwidth dialog: the file switch -1 with "Create File",
// else 0; mode 1 (renumber, then evaluate the wavefront) with "Wavefront",
// else 0. The two lines "Max Original Bandwidth   = 40" and "Max Renumbered
// Bandwidth = 12"; nullopt when the routine is not in this version or
// refused the start node.
struct BandwidthLines {
    std::string original, renumbered;
};
std::optional<BandwidthLines> EvaluateBandwidth(shell::Session& s, std::int16_t startNode, bool wavefront,
                                                bool createFile);

}  // namespace run
