/*
 * Hands resequencing requests to two optional session services and turns their answers into text.
 * The services receive only a mode, so the callers here first place the axis, start node and file
 * switch in the session's Dialog fields. The Evaluate functions read the figures back from the
 * same fields once the call succeeds. DialogResult takes the start node in and brings the
 * bandwidth out, so the order of set, call and read matters.
 */
#include "app/run/resequencing.h"

#include "app/run/run_commands.h"
#include "app/session/session.h"
#include "common/text.h"

namespace run {

bool RunWavefrontSort(shell::Session& s, std::int16_t mode)
{
    if (!s.services.WavefrontSort) {
        s.NotAvailable("Wavefront optimiser");
        return false;
    }
    s.services.WavefrontSort(mode);
    return true;
}

bool RunBandwidthRenumber(shell::Session& s, std::int16_t mode)
{
    if (!s.services.BandwidthRenumber) {
        s.NotAvailable("Bandwidth optimiser");
        return false;
    }
    s.services.BandwidthRenumber(mode);
    // Callers here pass 0 or 1, so -1 can only come from the service changing its argument: the
    // test must follow the call.
    return mode != -1;
}

void ResequenceForSolution(shell::Session& s, const AnalysisChoices& c, std::int16_t startNode)
{
    const AnalysisTypeInfo* info = AnalysisTypeOf(c.type);
    if (info == nullptr) {
        return;
    }
    s.DialogInts[0] = -1;
    if (info->Wavefront) {
        const std::int16_t axis = SortAxis(c.directions);
        if (axis != 0) {
            s.DialogMode = axis;
            RunWavefrontSort(s, 0);
        }
    } else if (startNode != 0) {
        s.DialogResult = startNode;
        // The result is dropped, so a missing service or a refused node does not stop the caller.
        RunBandwidthRenumber(s, 0);
    }
}

std::optional<std::string> EvaluateWavefront(shell::Session& s, std::int16_t axis, bool createFile)
{
    s.DialogMode = axis;
    s.DialogInts[0] = createFile ? 1 : 0;
    if (!RunWavefrontSort(s, 0)) {
        return std::nullopt;
    }
    return "Max Wave Front =" + common::Str(std::int32_t(s.DialogResult));
}

std::optional<BandwidthLines> EvaluateBandwidth(shell::Session& s, std::int16_t startNode, bool wavefront,
                                                bool createFile)
{
    s.DialogInts[0] = createFile ? -1 : 0;
    s.DialogResult = startNode;
    if (!RunBandwidthRenumber(s, wavefront ? 1 : 0)) {
        return std::nullopt;
    }
    return BandwidthLines{"Max Original Bandwidth   =" + common::StrSingle(s.DialogReal),
                          "Max Renumbered Bandwidth =" + common::Str(std::int32_t(s.DialogResult))};
}

}  // namespace run
