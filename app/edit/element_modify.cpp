/*
 * Writes the current element defaults held in the store's input state over one existing element
 * per call, the one numbered by GenLoopI. Each handler filters out elements it does not apply to,
 * only draws while AcceptFlag is 0, and otherwise journals the element, assigns the flagged
 * groups, marks the model modified and redraws. The line-element handler passes node-list elements
 * on to the other one. Changing the node count may also add nodes to the model.
 */
#include "app/edit/element_modify.h"

#include <array>
#include <exception>
#include <string>
#include <utility>

#include "app/edit/edit_context.h"
#include "app/edit/edit_labels.h"
#include "app/edit/element_copy.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/line_release_codes.h"
#include "app/session/session.h"

namespace edit {

namespace {

// Only the value 1 selects a group; any other value leaves that group of the element as it is.
bool Flag(const EditContext& c, int i)
{
    return c.ModifyFlags[std::size_t(i)] == 1;
}

// Makes mid-side nodes between the corner pairs of element e (positions in
// its node list) with the next labels, and returns their labels; empty,
// with nothing made, when they would pass the node capacity.
std::vector<std::int16_t> MidSideNodes(EditContext& c, int e, const std::vector<std::pair<int, int>>& edges)
{
    model::ModelStore& st = c.st;
    // Tested for all edges before the first node is made, so the result is all or nothing: with
    // NodeCount 98, MaxNodes 100 and four edges, 102 > 100 returns empty.
    if (int(st.NodeCount) + int(edges.size()) > st.MaxNodes) {
        return {};
    }
    const std::int16_t active = c.s.viewShared.ActEGroup[1];
    // With no active group (0), the new nodes join the group of the element's first corner.
    const std::int16_t group = active != 0 ? active : st.NodeGroup[st.ElemNodes(1, e)];
    std::vector<std::int16_t> made;
    for (const auto& [i, j] : edges) {
        const int a = st.ElemNodes(i, e), b = st.ElemNodes(j, e);
        const auto m = std::int16_t(st.NodeCount + 1);
        // Journalled before NodeCount and the node's fields change, so the record precedes the new
        // values.
        c.journal.JournalNode(m);
        st.NodeCount = m;
        st.NodeDefined[m] = -1;
        st.NodeGroup[m] = group;
        st.NodeVisible[m] = 1;
        st.NodeX[m] = (st.NodeX[a] + st.NodeX[b]) / 2.0f;
        st.NodeY[m] = (st.NodeY[a] + st.NodeY[b]) / 2.0f;
        st.NodeZ[m] = (st.NodeZ[a] + st.NodeZ[b]) / 2.0f;
        st.NodeLocal(1, m) = st.NodeX[m];
        st.NodeLocal(2, m) = st.NodeY[m];
        st.NodeLocal(3, m) = st.NodeZ[m];
        st.NodeCsys[m] = 0;
        made.push_back(m);
    }
    ActiveView(c).NodeTo = st.NodeCount;
    return made;
}

// The node list of element e rewritten from positions of the old list
// (0 < p) and new nodes (p <= 0: new node -p).
void Relist(model::ModelStore& st, int e, const std::vector<int>& order,
            const std::vector<std::int16_t>& made)
{
    // The list is rewritten in place, so the old labels are copied first. With order {1, 0, 2,
    // ...}, position 2 is overwritten before old position 2 is needed for position 3. Slot 0 stays
    // unused to keep positions 1-based.
    std::array<std::int16_t, 11> old{};
    for (int k = 1; k <= 10 && k <= st.ElemNodes.Hi1(); ++k) {
        old[std::size_t(k)] = st.ElemNodes(k, e);
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int p = order[k];
        // Zero counts as a new node: 0 takes made[0] and -3 takes made[3]. An empty `made` is
        // therefore allowed only when every entry of `order` is positive.
        st.ElemNodes(int(k) + 1, e) = p > 0 ? old[std::size_t(p)] : made[std::size_t(-p)];
    }
    st.ElemNodeCount[e] = std::int16_t(order.size());
}

void ChangeNodeCount(EditContext& c, int e)
{
    model::ModelStore& st = c.st;
    const int t = st.input.ActFENodes;
    int count = st.ElemNodeCount[e];
    // When the type group is flagged too, this is already the new type. Types of 70 and above
    // other than 71 keep their node count, as does any pair of counts not listed here.
    if (st.ElemType[e] < 70) {
        if (count == 4 && t == 8) {
            const auto made = MidSideNodes(c, e, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
            if (made.empty()) {
                return;
            }
            // C1, M12, C2, M23, C3, M34, C4, M41.
            Relist(st, e, {1, 0, 2, -1, 3, -2, 4, -3}, made);
            count = 8;
        }
        if (count == 3 && t == 6) {
            const auto made = MidSideNodes(c, e, {{1, 2}, {2, 3}, {1, 3}});
            if (made.empty()) {
                return;
            }
            // C1, M12, C2, M23, C3, M31.
            Relist(st, e, {1, 0, 2, -1, 3, -2}, made);
            count = 6;
        }
        if (count == 8 && t == 4) {
            // Corners sit at the odd positions of the eight-node list. The mid-side nodes only
            // leave the list; they remain in the model.
            Relist(st, e, {1, 3, 5, 7}, {});
            count = 4;
        }
        if (count == 6 && t == 3) {
            Relist(st, e, {1, 3, 5}, {});
        }
    } else if (st.ElemType[e] == 71) {
        if (count == 4 && t == 10) {
            const auto made = MidSideNodes(c, e, {{1, 2}, {2, 3}, {1, 3}, {1, 4}, {2, 4}, {3, 4}});
            if (made.empty()) {
                return;
            }
            Relist(st, e, {1, 2, 3, 4, 0, -1, -2, -3, -4, -5}, made);
        } else if (count == 10 && t == 4) {
            // The corners already hold positions 1 to 4, so lowering the count is enough.
            st.ElemNodeCount[e] = 4;
        }
    }
}

}  // namespace

void ModifySolidElement(EditContext& c)
{
    model::ModelStore& st = c.st;
    const int e = c.GenLoopI;
    if (!ElementLabel(st, e) || st.ElemType[e] < 30) {
        return;
    }
    if (c.s.AcceptFlag == 0) {
        c.DrawSolidElement(std::int16_t(e));
        return;
    }
    const model::InputState& in = st.input;
    c.journal.JournalElement(std::int16_t(e));
    if (Flag(c, 0)) {
        st.ElemRot[e] = in.ActRot;
    }
    if (Flag(c, 1)) {
        st.ElemGeom[e] = in.ActGeom;
    }
    if (Flag(c, 2)) {
        st.ElemMat[e] = in.ActMat;
    }
    if (Flag(c, 3)) {
        st.ElemType[e] = in.ActFEType;
        st.ElemRelZ[e] = in.ActFENodeVal;
    }
    if (Flag(c, 6)) {
        st.ElemF14[e] = in.ActFEVal2;
    }
    if (Flag(c, 5)) {
        st.ElemCon[e] = in.ActCon;
    }
    // Done last because it reads the type assigned above. If it gives up for lack of node
    // capacity, the element is still marked modified and redrawn.
    if (Flag(c, 4)) {
        ChangeNodeCount(c, e);
    }
    st.ModelModified = 1;
    c.DrawSolidElement(std::int16_t(e));
}

void ModifyBeamElement(EditContext& c)
{
    model::ModelStore& st = c.st;
    const int e = c.GenLoopI;
    if (!ElementLabel(st, e)) {
        return;
    }
    // Must come before the equal-ends test: picked node-list elements store 0 for both ends and
    // would be taken for removed ones.
    if (st.ElemType[e] >= 30) {
        ModifySolidElement(c);
        return;
    }
    // A removed element (both ends equal) takes no attributes.
    if (st.ElemNode1[e] == st.ElemNode2[e]) {
        return;
    }
    if (c.s.AcceptFlag == 0) {
        c.DrawElement(1, std::int16_t(e));
        return;
    }
    const model::InputState& in = st.input;
    // The element keeps all it holds where the geometric code, releases or
    // type given would leave release codes its member cannot be formed with.
    model::LineCodes codes = model::StoredLineCodes(st, e);
    // Builds the codes the element would end up with: given values for flagged groups, stored
    // values for the rest. With only flag 3 set, the new releases are tested against the stored
    // geometric code and type.
    codes.geom = Flag(c, 1) ? in.ActGeom : codes.geom;
    codes.type = Flag(c, 6) ? in.ActType : codes.type;
    if (Flag(c, 3)) {
        codes.relZ = in.ActRelZ, codes.relY = in.ActRelY;
    }
    // Runs before journalling, so a refused element gets neither a record nor a partial change.
    if (const std::string why = model::LineElementReleaseMisfit(st, e, codes); !why.empty()) {
        c.s.prompter.Message(why);
        return;
    }
    c.journal.JournalElement(std::int16_t(e));
    if (Flag(c, 0)) {
        st.ElemNode3[e] = in.ActN3;
        st.ElemRot[e] = in.ActRot;
    }
    if (Flag(c, 1)) {
        st.ElemGeom[e] = in.ActGeom;
        st.ElemTaper[e] = in.ActTaper;
    }
    if (Flag(c, 2)) {
        st.ElemMat[e] = in.ActMat;
    }
    if (Flag(c, 3)) {
        st.ElemRelZ[e] = in.ActRelZ;
        st.ElemRelY[e] = in.ActRelY;
    }
    if (Flag(c, 4)) {
        const std::int16_t source = c.ModifyOffsetSource;
        // A source that is the element itself, or a positive label that fails the check, matches
        // neither branch, and the offsets stay unchanged.
        if (source > 0 && source != e && ElementLabel(st, source)) {
            CopyElementOffsets(c, source, std::int16_t(e));
        } else if (source <= 0) {
            st.ElemOffsetCode[e] = 0;
            try {
                model::AccessElemOffsets(st, 5, e);
            } catch (const std::exception&) {
                // Without the offset file there is no record to empty.
            }
        }
    }
    if (Flag(c, 5)) {
        st.ElemCon[e] = in.ActCon;
    }
    if (Flag(c, 6)) {
        st.BeamType[e] = in.ActType;
        // Other types keep the stored bend radius.
        if (in.ActType == 2 || in.ActType == 3) {
            st.ElemBendRadius[e] = in.ActF13;
        }
    }
    st.ModelModified = 1;
    c.DrawElement(1, std::int16_t(e));
}

void RegisterElementModify(EditContext& c)
{
    // Code 1 can serve a mixed selection, since its handler passes on node-list elements; code 100
    // skips types below 30.
    c.Register(Target::Element, 1, ModifyBeamElement, "Element Modify");
    c.Register(Target::Element, 100, ModifySolidElement, "Solid Element Modify");
}

}  // namespace edit
