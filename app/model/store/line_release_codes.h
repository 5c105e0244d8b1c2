// The release codes of the line elements a model holds: the rule of
// ReleaseCodeMisfit applied to an element of the store as it stands or as a
// change would leave it, so that every place that changes a code, a type or
// a geometric code refuses what the preparation would refuse.
#pragma once

#include <string>

#include "app/model/store/element_types.h"
#include "app/model/store/model_store.h"

namespace model {

// What decides whether a line element's release codes can be formed.
struct LineCodes {
    int type = 0, geom = 0, relZ = 0, relY = 0;
};

// Those of element `e` as the store holds them.
inline LineCodes StoredLineCodes(const ModelStore& st, int e)
{
    return {st.BeamType[e], st.ElemGeom[e], st.ElemRelZ[e], st.ElemRelY[e]};
}

// Why the release codes of element `e`, with `codes` in place of its own,
// could not be formed (ReleaseCodeMisfit). Empty when they can, and for a
// label that holds no line element: none, a removed one (both ends equal) or
// one with a node list, which keeps its own option in the same field.
inline std::string LineElementReleaseMisfit(const ModelStore& st, int e, const LineCodes& codes)
{
    if (e < 1 || !st.ElemType.InRange(e) || st.ElemType[e] != 0 || st.ElemNode1[e] == st.ElemNode2[e]) {
        return {};
    }
    return ReleaseCodeMisfit(e, codes.type, codes.geom, codes.relZ, codes.relY);
}

}  // namespace model
