/*
 * Moves elements and couples into the active element group by testing one attribute of each item.
 * AddToActiveGroup settles the attribute and the target group, then walks the element table and
 * the couple table in turn; ElementMatches and CoupleMatches judge a single item and leave the
 * store unchanged. The result counts matches, not moves, so a second identical run returns the
 * same number.
 */
#include "app/views/group_attach.h"

#include <algorithm>

#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/views/selection.h"

namespace views {

const char* GroupAttributeCaption(int attribute)
{
    // Indexed by the GroupAttribute value, so the order here must follow the enum, and the bound 9
    // below must follow the number of entries.
    static const char* const kCaptions[] = {"Element Type",
                                            "Number of Nodes",
                                            "CO - Constant",
                                            "Third Node/Cpl Ref Element",
                                            "Geometric Prop/Stiff Prop",
                                            "Material Prop",
                                            "Moment Releases",
                                            "Offsets",
                                            "Pipe Coefficients",
                                            "Rigid Links"};
    return attribute >= 0 && attribute <= 9 ? kCaptions[attribute] : "";
}

namespace {

bool ElementMatches(const model::ModelStore& st, int e, int attribute, std::int32_t v)
{
    switch (GroupAttribute(attribute)) {
        case GroupAttribute::ElementType:
            // A match in either field is enough: an element whose BeamType equals the value is
            // taken even when its ElemType differs.
            return st.ElemType[e] == v || st.BeamType[e] == v;
        case GroupAttribute::NodeCount:
            return st.ElemNodeCount[e] == v;
        case GroupAttribute::Constant:
            return st.ElemCon[e] == v;
        case GroupAttribute::ThirdNode:
            return st.ElemNode3[e] == v;
        case GroupAttribute::GeomProp:
            return st.ElemGeom[e] == v;
        case GroupAttribute::MaterialProp:
            return st.ElemMat[e] == v;
        case GroupAttribute::MomentReleases:
            return st.ElemRelY[e] + st.ElemRelZ[e] > 0;
        case GroupAttribute::Offsets:
            return st.ElemOffsetCode[e] != 0 || st.ElemF14[e] != 0.0f;
        case GroupAttribute::PipeCoefficients:
            return st.ElemHasPipeParams[e] > 0;
        case GroupAttribute::RigidLinks:
            return st.ElemGeom[e] == -1;
    }
    return false;
}

bool CoupleMatches(const model::ModelStore& st, int c, int attribute, std::int32_t v)
{
    switch (GroupAttribute(attribute)) {
        case GroupAttribute::ElementType: {
            const int prop = st.CoupleProp[c];
            // The value is compared with the flag of the couple's property, not with a field of
            // the couple; a property number outside StabFlag is no match.
            return st.StabFlag.InRange(prop) && st.StabFlag[prop] == v;
        }
        case GroupAttribute::ThirdNode:
            return st.CoupleF1[c] == v;
        case GroupAttribute::GeomProp:
            return st.CoupleProp[c] == v;
        default:
            return false;
    }
}

}  // namespace

int AddToActiveGroup(shell::Session& s, const GroupAttachRequest& r)
{
    model::ModelStore& st = s.store;
    // An attribute outside 0 to 9 falls back to 0, so the request then matches by element type
    // instead of doing nothing.
    const int attribute = r.Attribute >= 0 && r.Attribute <= 9 ? r.Attribute : 0;
    const std::int16_t group = s.viewShared.ActEGroup[0];
    GroupJournal journal(s);
    int matched = 0;
    if (r.Elements) {
        const int last = std::min<int>(st.ElementCount, st.MaxElems);
        for (int e = 1; e <= last; ++e) {
            if (!ElementMatches(st, e, attribute, r.Value)) {
                continue;
            }
            ++matched;
            // The journal entry has to come before the assignment, while the old group number
            // still stands in the store. An item already in the group gets no entry.
            if (st.ElemGroup[e] != group) {
                journal.Element(std::int16_t(e));
                st.ElemGroup[e] = group;
            }
        }
    }
    if (r.Couples) {
        const int last = std::min<int>(st.CoupleCount, st.MaxCouples);
        for (int c = 1; c <= last; ++c) {
            if (!CoupleMatches(st, c, attribute, r.Value)) {
                continue;
            }
            ++matched;
            if (st.CoupleGroup[c] != group) {
                journal.Couple(std::int16_t(c));
                st.CoupleGroup[c] = group;
            }
        }
    }
    return matched;
}

}  // namespace views
