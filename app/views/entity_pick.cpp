#include "app/views/entity_pick.h"

#include <cmath>
#include <stdexcept>

#include "app/draw/graphics.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/element_axes.h"
#include "app/model/store/model_store.h"
#include "app/session/operations.h"
#include "app/views/view_windows.h"
#include "common/text.h"

namespace views {

namespace {

// Text padded with blanks (or cut) to exactly width characters.
std::string PickFixed(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

// Text padded with blanks on the right to at least width characters.
std::string PadTo(std::string text, std::size_t width)
{
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

std::string Pattern(int value, std::string_view pattern)
{
    return common::Format(double(value), pattern);
}

// Visits first, first + step, ... (down to last for a negative step) until
// visit returns false; a step of 0 is taken as 1.
template <class F>
void Scan(int first, int last, int step, F&& visit)
{
    if (step == 0) {
        step = 1;
    }
    for (int i = first; step > 0 ? i <= last : i >= last; i += step) {
        if (!visit(i)) {
            return;
        }
    }
}

}  // namespace

std::string NodePickLine(const model::ModelStore& store, std::int16_t node)
{
    std::string line = PadTo(std::to_string(node), 6) + "C" + std::to_string(store.NodeCsys.At(node));
    line = PadTo(line, 9);
    for (int k = 1; k <= 3; ++k) {
        const float c = store.NodeLocal.InRange(k, node) ? store.NodeLocal(k, node) : 0.0f;
        line += model::FormatRight(c, "###0.0000", 10);
    }
    return line;
}

std::string ElementPickLine(const model::ModelStore& store, std::int16_t label, std::int16_t kind)
{
    if (kind == 2) {
        return "SC" + PadTo(std::to_string(label), 8) + Pattern(store.CoupleProp.At(label), "### ") + "RefEle " +
               Pattern(store.CoupleF1.At(label), "##### ") + "CSys " +
               Pattern(store.CoupleF2.At(label), "## ");
    }
    const std::int16_t geom = store.ElemGeom.At(label);
    const std::int16_t mat = store.ElemMat.At(label);
    std::string line = "E" + PadTo(std::to_string(label), 8) + Pattern(geom, "### ") +
                       PickFixed(store.GeomKind.At(geom), 3) + "    " + Pattern(mat, "### ") +
                       PickFixed(store.MatName.At(mat), 8);
    const std::int16_t type = store.ElemType.At(label);
    if (type > 29) {
        line += "Type" + common::Str(std::int32_t(type));
    }
    return line;
}

void CloseMultiPick(shell::Session& s, std::int16_t disable)
{
    s.MultiPickOff = disable;
    if (disable == 1) {
        s.controls.Check(kMultiPick, false);
        s.ControlsChanged();
    }
}

bool EntityPick::Hit(const model::Vec3& p)
{
    g_.PointP1 = p.X;
    g_.PointP2 = -p.Z;
    g_.PointP3 = p.Y;
    // A point the view cannot draw (behind the eye) cannot be clicked.
    if (!g_.ProjectPoint()) {
        return false;
    }
    const float scale = g_.View().ViewScale;
    const float sx = g_.ScreenX * scale;
    const float sy = g_.ScreenY * scale;
    return std::fabs(sx - m_.PickPointX) < kPickTolerance && std::fabs(sy - m_.PickPointY) < kPickTolerance;
}

bool EntityPick::Add(std::int16_t label, std::int16_t kind)
{
    s_.window.Beep();
    found_.push_back({label, kind});
    return int(found_.size()) >= kMaxPickCandidates;
}

std::int16_t EntityPick::Choose(const std::vector<std::string>& lines)
{
    if (found_.empty()) {
        return 0;
    }
    if (found_.size() < 2 || s_.MultiPickOff != 0 || !ShowList) {
        return 1;
    }
    // The list hands its choice back through PickedLabel, which stays 0
    // when it is closed without one.
    s_.PickedLabel = 0;
    const std::int16_t chosen = ShowList(lines);
    s_.window.ProcessEvents();
    return chosen >= 1 && chosen <= std::int16_t(found_.size()) ? chosen : 0;
}

void EntityPick::PickNode()
{
    model::ModelStore& st = s_.store;
    const ViewRecord& v = g_.View();
    s_.PickedLabel = 0;
    found_.clear();
    if (v.NodeDisplay == 0) {
        return;
    }
    Scan(v.NodeFrom, v.NodeTo, v.NodeStep, [&](int n) {
        if (!st.NodeVisible.InRange(n) || st.NodeVisible[n] == 0 || !st.NodeX.InRange(n)) {
            return true;
        }
        // Deformed views are tested at the node's drawn, displaced position.
        if (!Hit(g_.DeformedPoint(n, 1))) {
            return true;
        }
        return !Add(std::int16_t(n), 0);
    });

    std::vector<std::string> lines;
    if (found_.size() >= 2 && s_.MultiPickOff == 0) {
        for (const PickCandidate& c : found_) {
            lines.push_back(NodePickLine(st, c.Label));
        }
    }
    const std::int16_t k = Choose(lines);
    const std::int16_t node = k > 0 ? found_[std::size_t(k - 1)].Label : std::int16_t(0);
    s_.PickedLabel = node;
    s_.PickedNode = node;
    s_.window.SetClipboardText("KestravN" + std::to_string(node));

    // The anchor of the rubber line: the node as drawn undeformed.
    g_.PointP1 = st.NodeX[node];
    g_.PointP2 = -st.NodeZ[node];
    g_.PointP3 = st.NodeY[node];
    g_.ProjectPoint();
    const float scale = v.ViewScale;
    m_.PickPixelX = draw::RoundHalfEven(double(g_.ScreenX * scale));
    m_.PickPixelY = draw::RoundHalfEven(double(g_.ScreenY * scale));

    if (s_.PickedLabel != 0 || v.CsysTriadDisplay == 0) {
        return;
    }
    // The origin of the active coordinate system, where its triad is drawn.
    float c1 = 0, c2 = 0, c3 = 0;
    model::Vec3 origin;
    try {
        model::CoordToGlobal(st, st.input.ActCsys, c1, c2, c3, origin.X, origin.Y, origin.Z);
    } catch (const std::out_of_range&) {
        return;
    }
    if (Hit(origin)) {
        s_.window.Beep();
        s_.PickedLabel = std::int16_t(st.MaxNodes + 1);
    }
}

bool EntityPick::ReferencePoint(std::int16_t label, std::int16_t kind, model::Vec3& p)
{
    const model::ModelStore& st = s_.store;
    int n1 = 0, n2 = 0;
    if (kind == 1) {
        if (st.ElemType[label] > 29) {
            // The centroid of the node list, undeformed in every view.
            const int count = st.ElemNodeCount[label];
            p = {};
            int used = 0;
            for (int j = 1; j <= count && j <= st.ElemNodes.Hi1(); ++j) {
                const int n = st.ElemNodes(j, label);
                if (n < 1 || !st.NodeX.InRange(n)) {
                    continue;
                }
                p.X += st.NodeX[n];
                p.Y += st.NodeY[n];
                p.Z += st.NodeZ[n];
                ++used;
            }
            if (used == 0) {
                return false;
            }
            p.X /= float(used);
            p.Y /= float(used);
            p.Z /= float(used);
            return true;
        }
        n1 = st.ElemNode1[label];
        n2 = st.ElemNode2[label];
        if (n1 == n2) {
            return false;  // equal end nodes: the label holds no line element
        }
    } else {
        n1 = st.CoupleNode1[label];
        n2 = st.CoupleNode2[label];
        if (n1 == 0 && n2 == 0) {
            return false;  // a deleted couple
        }
        // A couple left with no second node is tested at its first node,
        // never half way to the scratch slot 0.
        if (n2 == 0) {
            n2 = n1;
        } else if (n1 == 0) {
            n1 = n2;
        }
    }
    if (!st.NodeX.InRange(n1) || !st.NodeX.InRange(n2)) {
        return false;
    }
    // The mid-point of the chord as drawn: each end contributes half its
    // (displaced) position.
    const model::Vec3 a = g_.DeformedPoint(n1, 0.5f);
    const model::Vec3 b = g_.DeformedPoint(n2, 0.5f);
    p = {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
    return true;
}

void EntityPick::PickElement(std::int16_t& kind)
{
    const model::ModelStore& st = s_.store;
    const ViewRecord& v = g_.View();
    s_.PickedLabel = 0;
    found_.clear();
    bool full = false;
    const auto visit = [&](int label, std::int16_t k, const common::Array1<std::uint8_t>& visible,
                           const common::Array1<std::int16_t>& node1) {
        if (!visible.InRange(label) || visible[label] == 0 || !node1.InRange(label)) {
            return true;
        }
        model::Vec3 p;
        if (!ReferencePoint(std::int16_t(label), k, p) || !Hit(p)) {
            return true;
        }
        full = Add(std::int16_t(label), k);
        return !full;
    };
    if (v.ElementDisplay != 0) {
        Scan(v.ElemFrom, v.ElemTo, v.ElemStep,
             [&](int e) { return visit(e, 1, st.ElemVisible, st.ElemNode1); });
    }
    // Ten elements hit end the scan: the couples are not looked at.
    if (!full && v.CoupleDisplay != 0) {
        Scan(v.CoupleFrom, v.CoupleTo, v.CoupleStep,
             [&](int c) { return visit(c, 2, st.CoupleVisible, st.CoupleNode1); });
    }

    std::vector<std::string> lines;
    if (found_.size() >= 2 && s_.MultiPickOff == 0) {
        for (const PickCandidate& c : found_) {
            lines.push_back(ElementPickLine(st, c.Label, c.Kind));
        }
    }
    const bool listed = !lines.empty() && ShowList;
    const std::int16_t k = Choose(lines);
    if (k > 0) {
        const PickCandidate& c = found_[std::size_t(k - 1)];
        s_.PickedLabel = c.Label;
        kind = c.Kind;
    } else if (!listed) {
        kind = 0;  // nothing hit; a cancelled list leaves the kind alone
    }
    s_.PickedElem = s_.PickedLabel;
    s_.window.SetClipboardText("KestravE" + std::to_string(s_.PickedElem));
}

void EntityPick::PickNodePrompt()
{
    shell::PickNodePrompt(s_);
}

}  // namespace views
