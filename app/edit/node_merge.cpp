#include "app/edit/node_merge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/draw/graphics.h"
#include "app/edit/edit_context.h"
#include "app/edit/edit_labels.h"
#include "app/edit/label_carry.h"
#include "app/loads/load_maintenance.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/restraints.h"
#include "app/session/session.h"
#include "app/session/wait_cursor.h"
#include "common/text.h"

namespace edit {

namespace {

// The lowest defined node below n that lies within the tolerance of n on
// each global axis (differences in single precision), or 0 when none does.
int LowestCoincident(const model::ModelStore& st, int n, float tolerance)
{
    if (!NodeLabel(st, n) || st.NodeDefined[n] == 0) {
        return 0;
    }
    const float x = st.NodeX[n], y = st.NodeY[n], z = st.NodeZ[n];
    const int last = std::min<int>(n - 1, st.NodeCount);
    for (int j = 1; j <= last; ++j) {
        if (st.NodeDefined[j] == 0) {
            continue;
        }
        const float dx = st.NodeX[j] - x, dy = st.NodeY[j] - y, dz = st.NodeZ[j] - z;
        if (std::fabs(dx) < tolerance && std::fabs(dy) < tolerance && std::fabs(dz) < tolerance) {
            return j;
        }
    }
    return 0;
}

bool NamedByCouple(const model::ModelStore& st, int n)
{
    const int last = std::min<int>(st.CoupleCount, st.CoupleNode1.Hi());
    for (int k = 1; k <= last; ++k) {
        if (st.CoupleNode1[k] == n || st.CoupleNode2[k] == n) {
            return true;
        }
    }
    return false;
}

// A restrained node, or one of the three nodes that define a coordinate
// system: merging it away would move the support or the system.
bool AnchoredNode(const model::ModelStore& st, int n)
{
    if (model::FindRestraintEntry(st, std::int16_t(n)) != 0) {
        return true;
    }
    for (int sys = 6; sys <= model::kMaxCoordSys; ++sys) {
        if (st.CoordSysTable(sys, 9) != -1.0f) {
            continue;
        }
        for (int j = 1; j <= 3; ++j) {
            if (common::RoundHalfEven(double(st.CoordSysTable(sys, j))) == double(n)) {
                return true;
            }
        }
    }
    return false;
}

// Whether an element or a couple still names node n, as the save counts the
// nodes it keeps: the ends of a line element whose ends differ, any third
// node, every listed node of a finite element.
bool NodeInUse(const model::ModelStore& st, int n)
{
    const int lastElem = std::min<int>(st.ElementCount, st.ElemNode1.Hi());
    for (int k = 1; k <= lastElem; ++k) {
        if (st.ElemType[k] >= 30) {
            const int count = std::min<int>(st.ElemNodeCount[k], st.ElemNodes.Hi1());
            for (int p = 1; p <= count; ++p) {
                if (st.ElemNodes(p, k) == n) {
                    return true;
                }
            }
        } else if (st.ElemNode1[k] != st.ElemNode2[k] && (st.ElemNode1[k] == n || st.ElemNode2[k] == n)) {
            return true;
        }
        if (st.ElemNode3[k] == n) {
            return true;
        }
    }
    return NamedByCouple(st, n);
}

// Node n joined to node `into`: its loads go to `into` when the model is saved.
void JoinNode(EditContext& c, int n, int into)
{
    model::ModelStore& st = c.st;
    c.s.PendingLabelEdits.deleted.push_back(
        {true, std::int16_t(n), shell::NodePrint(st, n), std::int16_t(into)});
    c.DrawNode(std::int16_t(n));
    c.journal.JournalNode(std::int16_t(n));
    model::RemoveNode(st, n);
}

// Line element e, running from node n1 to node n2 before the merge, goes:
// its share of the loads by its property code goes with it, named.
void CodeLoadSharesGo(EditContext& c, int e, int n1, int n2)
{
    model::ModelStore& st = c.st;
    if (!st.NodeX.InRange(n1) || !st.NodeX.InRange(n2) || !st.ElemGeom.InRange(e)) {
        return;
    }
    const std::array<double, 3> d = {double(st.NodeX[n2]) - st.NodeX[n1], double(st.NodeY[n2]) - st.NodeY[n1],
                                     double(st.NodeZ[n2]) - st.NodeZ[n1]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(length > 0)) {
        return;
    }
    if (!c.MergeCodeCases) {
        c.MergeCodeCases = loads::ReadCodeLoadLines(st);
    }
    for (std::string& t : loads::CodeLoadsOfMember(*c.MergeCodeCases, e, st.ElemGeom[e], length,
                                                   {d[0] / length, d[1] / length, d[2] / length})) {
        c.MergeCodeLoads.push_back(std::move(t));
    }
}

// Makes line element e no element: its second end becomes its first. Its
// loads go to the duplicate `into` that stays, when the model is saved.
void RemoveLineElement(EditContext& c, int e, int into)
{
    model::ModelStore& st = c.st;
    shell::LabelEdits::Deleted merged{false, std::int16_t(e), shell::ElementPrint(st, e), std::int16_t(into)};
    // Kept running the other way or on other axes, the member takes the
    // loads mirrored along it and turned with its axes.
    merged.onto = MemberOnto(st, std::int16_t(e), MemberAxes(st, std::int16_t(e)), std::int16_t(into),
                             st.ElemNode1[e] == st.ElemNode2[into]);
    c.s.PendingLabelEdits.deleted.push_back(std::move(merged));
    CodeLoadSharesGo(c, e, st.ElemNode1[e], st.ElemNode2[e]);
    c.journal.JournalElement(std::int16_t(e));
    // The member kept runs along the one merged away: the couples on its
    // axes take the kept member's.
    for (std::string& t : RemoveElement(c, std::int16_t(e), std::int16_t(into))) {
        c.MergeOffsetsReleased.push_back(std::move(t));
    }
}

bool IsMergeLine(const model::ModelStore& st, int e)
{
    return st.ElemType[e] < 30 && st.ElemNode1[e] != st.ElemNode2[e];
}

}  // namespace

void MergeCoincidentNodes(EditContext& c)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    s.AcceptFlag = 1;
    const int e = c.GenLoopI;
    if (!ElementLabel(st, e) || st.ElemType[e] >= 30 || st.ElemNode1[e] == st.ElemNode2[e]) {
        return;
    }
    shell::WaitCursor wait(s);
    const float tolerance = s.CoincidentTolerance;
    const shell::ItemPrint before = shell::ElementPrint(st, e);
    const int was1 = st.ElemNode1[e], was2 = st.ElemNode2[e];
    bool journalled = false;
    for (int end = 1; end <= 2; ++end) {
        std::int16_t& node = end == 1 ? st.ElemNode1[e] : st.ElemNode2[e];
        const int n = node;
        const int j = LowestCoincident(st, n, tolerance);
        if (j == 0 || NamedByCouple(st, n) || AnchoredNode(st, n)) {
            continue;
        }
        if (!journalled) {
            c.journal.JournalElement(std::int16_t(e));
            journalled = true;
        }
        node = std::int16_t(j);
        st.ModelModified = 1;
        if (!NodeInUse(st, n)) {
            JoinNode(c, n, j);
        }
    }
    // Both ends on one node: the element has shrunk to nothing and goes, as
    // a removed duplicate does, with its share of the loads by its code.
    if (st.ElemNode1[e] == st.ElemNode2[e]) {
        c.s.PendingLabelEdits.deleted.push_back({false, std::int16_t(e), before, 0});
        CodeLoadSharesGo(c, e, was1, was2);
        for (std::string& t : RemoveElement(c, std::int16_t(e))) {
            c.MergeOffsetsReleased.push_back(std::move(t));
        }
        return;
    }
    if (s.MergeNodesOnly == 1) {
        return;
    }
    const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
    const int last = std::min<int>(st.ElementCount, st.ElemNode1.Hi());
    for (int h = 1; h <= last; ++h) {
        if (h == e || !IsMergeLine(st, h)) {
            continue;
        }
        const bool same = st.ElemNode1[h] == n1 && st.ElemNode2[h] == n2;
        const bool reversed = st.ElemNode1[h] == n2 && st.ElemNode2[h] == n1;
        if (!same && !reversed) {
            continue;
        }
        c.DrawElement(1, std::int16_t(e));
        st.ModelModified = 1;
        if (h > e) {
            RemoveLineElement(c, h, e);
        } else {
            RemoveLineElement(c, e, h);
            return;
        }
    }
}

void MergeSolidNodes(EditContext& c)
{
    shell::Session& s = c.s;
    model::ModelStore& st = c.st;
    s.AcceptFlag = 1;
    const int e = c.GenLoopI;
    if (!ElementLabel(st, e) || st.ElemType[e] < 30) {
        return;
    }
    shell::WaitCursor wait(s);
    const float tolerance = s.CoincidentTolerance;
    const int count = std::min<int>(st.ElemNodeCount[e], st.ElemNodes.Hi1());
    bool journalled = false;
    for (int p = 1; p <= count; ++p) {
        const int n = st.ElemNodes(p, e);
        const int j = LowestCoincident(st, n, tolerance);
        if (j == 0 || AnchoredNode(st, n)) {
            continue;
        }
        if (!journalled) {
            c.journal.JournalElement(std::int16_t(e));
            journalled = true;
        }
        st.ElemNodes(p, e) = std::int16_t(j);
        st.ModelModified = 1;
        // A couple keeps the old node: the element moves, the spring stays.
        if (!NodeInUse(st, n)) {
            JoinNode(c, n, j);
        }
    }

    // Another finite element over the same points: its node sums, in single
    // precision and list order, equal those of e.
    auto sums = [&st](int k, std::array<float, 3>& out) {
        out = {0, 0, 0};
        const int m = std::min<int>(st.ElemNodeCount[k], st.ElemNodes.Hi1());
        for (int p = 1; p <= m; ++p) {
            const int n = st.ElemNodes(p, k);
            if (!NodeLabel(st, n)) {
                return false;
            }
            out[0] += st.NodeX[n];
            out[1] += st.NodeY[n];
            out[2] += st.NodeZ[n];
        }
        return true;
    };
    std::array<float, 3> own{}, other{};
    if (!sums(e, own)) {
        return;
    }
    const int last = std::min<int>(st.ElementCount, st.ElemNode1.Hi());
    for (int d = 1; d <= last; ++d) {
        if (d == e || st.ElemType[d] <= 29 || !sums(d, other) || other != own) {
            continue;
        }
        c.DrawSolidElement(std::int16_t(d));
        c.g.DrawElementCentreLabel(std::int16_t(d), 1);
        if (s.MergeWarnings < 10) {
            s.window.SetWaitCursor(false);
            s.prompter.Message(kCoincidentWarning + std::to_string(d), kCoincidentWarningTitle);
            ++s.MergeWarnings;
            s.window.SetWaitCursor(true);
        }
    }
}

void RegisterNodeMerge(EditContext& c)
{
    c.Register(Target::Element, 74, MergeCoincidentNodes, "Merge Elements");
    c.Register(Target::Element, 174, MergeSolidNodes, "Merge FE Nodes");
}

}  // namespace edit
