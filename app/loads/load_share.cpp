/*
 * Turns a total load into equal list entries: StartShare empties the pick list, and EndShare
 * divides the total by the collected node count or length and appends one entry per label.
 */
#include "app/loads/load_share.h"

#include "app/loads/load_entries.h"
#include "app/model/store/model_store.h"

namespace loads {

using model::ModelStore;

void StartShare(ModelStore& s)
{
    s.PickListCount = 0;
    s.PickListLength = 0;
}

ShareOutcome EndShare(ModelStore& s, ShareKind kind, double wx, double wy, double wz)
{
    ShareOutcome out;
    const int n = s.PickListCount;
    const double length = s.PickListLength;
    // Count and length are copied first because this zeroes both; the labels stay readable for the
    // loop, and every return leaves the collection empty.
    StartShare(s);
    if (n <= 0) {
        return out;
    }
    const bool nodes = kind == ShareKind::Nodes;
    const LoadList list = nodes ? LoadList::NodeForce : LoadList::DistLoad;
    std::int16_t& count = nodes ? s.NodeForceCount : s.DistLoadCount;
    // The negated test also refuses a NaN length.
    if (!nodes && !(length > 0)) {
        out.refusal = "The selected elements have no length - the load was not shared";
        return out;
    }
    if (count < 0 || n > ListCapacity(s, list) - count) {
        out.refusal = "Not enough room in the load list for " + std::to_string(n) +
                      " entries - the load was not shared";
        return out;
    }
    const double divisor = nodes ? double(n) : length;
    const float w[3] = {float(wx / divisor), float(wy / divisor), float(wz / divisor)};
    for (int idx = 1; idx <= n; ++idx) {
        const int e = count + idx;
        const std::int16_t label = s.PickList[idx];
        if (nodes) {
            s.NodeForceNode[e] = label;
            for (int j = 1; j <= 7; ++j) {
                s.NodeForceValue(j, e) = j <= 3 ? w[j - 1] : 0.0f;
            }
        } else {
            s.DistLoadElem[e] = label;
            s.DistLoadCode[e] = 1;
            for (int j = 1; j <= 6; ++j) {
                // Integer division pairs the columns: j = 3 and 4 both take w[1], so start and end
                // intensities match and the load is uniform.
                s.DistLoadValue(j, e) = w[(j - 1) / 2];
            }
            s.DistLoadStartEnd(1, e) = 0;
            s.DistLoadStartEnd(2, e) = 0;
        }
        out.entries.push_back(e);
    }
    // Raised only after the loop, since e = count + idx needs the old count.
    count = std::int16_t(count + n);
    return out;
}

}  // namespace loads
