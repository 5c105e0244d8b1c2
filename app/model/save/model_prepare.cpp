#include "app/model/save/model_prepare.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "app/model/files/model_files.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/element_axes.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/restraints.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/old_labels.h"
#include "common/text.h"

namespace model {

namespace {

// Node marks are only set for labels inside the node arrays; a label outside
// them names no node the save could write.
void Mark(ModelStore& store, int n, std::int16_t value)
{
    if (store.NodeDefined.InRange(n)) {
        store.NodeDefined[n] = value;
    }
}

void Show(ModelStore& store, int n)
{
    if (store.NodeVisible.InRange(n)) {
        store.NodeVisible[n] = 1;
    }
}

bool IsNode(const ModelStore& store, int n)
{
    return store.NodeX.InRange(n);
}

// Squares and sum in double, as the lengths of the model are formed.
float Distance(const ModelStore& store, int a, int b)
{
    const double dx = double(store.NodeX[a]) - double(store.NodeX[b]);
    const double dy = double(store.NodeY[a]) - double(store.NodeY[b]);
    const double dz = double(store.NodeZ[a]) - double(store.NodeZ[b]);
    return float(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// Node n's co-ordinates rounded as the save writes them, and its global
// place from them (a node in a system that cannot place it keeps its own).
struct SavedPlace {
    std::array<float, 3> local{}, global{};
};
SavedPlace SavedNodePlace(const ModelStore& store, int n)
{
    SavedPlace p;
    for (int k = 1; k <= 3; ++k) {
        p.local[std::size_t(k - 1)] = RoundToFourDecimals(store.NodeLocal(k, n));
    }
    p.global = {store.NodeX[n], store.NodeY[n], store.NodeZ[n]};
    const std::int16_t s = store.NodeCsys[n];
    if (s < -kMaxCoordSys || s > kMaxCoordSys) {
        return p;
    }
    std::array<float, 3> c = p.local;
    try {
        CoordToGlobal(store, s, c[0], c[1], c[2], p.global[0], p.global[1], p.global[2]);
        p.local = c;  // a conical system rewrites its tied co-ordinate
    } catch (const std::out_of_range&) {
        // A three-node system naming a node outside the arrays: the node
        // keeps its global position.
        p.global = {store.NodeX[n], store.NodeY[n], store.NodeZ[n]};
    }
    return p;
}

void RoundAndConvertNodes(ModelStore& store)
{
    for (int n = 1; n <= store.NodeCount; ++n) {
        if (store.NodeDefined[n] > 0) {
            store.NodeDefined[n] = 0;
        }
        const SavedPlace at = SavedNodePlace(store, n);
        for (int k = 1; k <= 3; ++k) {
            store.NodeLocal(k, n) = at.local[std::size_t(k - 1)];
        }
        store.NodeX[n] = at.global[0];
        store.NodeY[n] = at.global[1];
        store.NodeZ[n] = at.global[2];
    }
}

// A line element on one node is no member: it goes by the store's one
// removal, so that what names it (loads, group and design entries) is
// dropped and named by the save, the offsets and couples on its axes keep
// their place in global axes, and the save says so.
void RemoveOneNodeMember(ModelStore& store, int e, PreparedModel& prep)
{
    const int n = store.ElemNode1[e];
    const bool offsets = store.ElemOffsetCode[e] != 0;
    const AxesReleased r = RemoveElement(store, e);
    std::string text = "Element " + std::to_string(e) + " names node " + std::to_string(n) +
                       " at both ends: it is no member and was removed" +
                       (offsets ? " with its offsets" : "");
    if (!r.released.empty()) {
        text += "; these offsets and couples took their axes from it and are kept in global axes:";
        for (const std::string& t : r.released) {
            text += "\r  " + t;
        }
    }
    prep.Problems.push_back(text);
    prep.Problems.insert(prep.Problems.end(), r.failed.begin(), r.failed.end());
}

std::int16_t FirstElementPass(ModelStore& store, PreparedModel& prep)
{
    std::int16_t lastElem = 0;
    for (int e = 1; e <= store.ElementCount; ++e) {
        if (store.ElemType[e] < 30 && store.ElemNode1[e] == store.ElemNode2[e] &&
            Stands(ElementPrint(store, e))) {
            RemoveOneNodeMember(store, e, prep);
        }
        if (store.ElemNode1[e] == store.ElemNode2[e]) {
            store.ElemNode1[e] = 0;
            store.ElemNode2[e] = 0;
            store.ElemCleared[e] = 1;
            store.ElemTaper[e] = 0;
            store.ElemOffsetCode[e] = 0;
            store.BeamType[e] = 0;
        } else {
            lastElem = std::int16_t(e);
        }
        const bool lineElem = store.ElemNode1[e] != store.ElemNode2[e];
        const bool feElem = store.ElemType[e] >= 30;
        if (feElem) {
            lastElem = std::int16_t(e);
        } else {
            for (int k = 1; k <= store.ElemNodeCount[e] && k <= store.ElemNodes.Hi1(); ++k) {
                store.ElemNodes(k, e) = 0;
            }
        }
        if (!lineElem && !feElem) {
            store.ElemGeom[e] = 0;
            store.ElemMat[e] = 0;
        }
        const int n3 = store.ElemNode3[e];
        const bool bend = store.BeamType[e] == 2 || store.BeamType[e] == 3;
        Mark(store, n3, std::int16_t(bend ? n3 : -n3));
        if (store.ElemVisible[e] == 1) {
            Show(store, store.ElemNode1[e]);
            Show(store, store.ElemNode2[e]);
            Show(store, n3);
        }
        for (int k = 1; k <= store.ElemNodeCount[e] && k <= store.ElemNodes.Hi1(); ++k) {
            const int n = store.ElemNodes(k, e);
            Mark(store, n, std::int16_t(n));
            if (store.ElemVisible[e] == 1) {
                Show(store, n);
            }
        }
    }
    return lastElem;
}

void CouplePass(ModelStore& store, PreparedModel& prep)
{
    std::int16_t lastCouple = 0;
    for (int c = 1; c <= store.CoupleCount; ++c) {
        const int n1 = store.CoupleNode1[c];
        const int n2 = store.CoupleNode2[c];
        if (n1 != 0 || n2 != 0) {
            lastCouple = std::int16_t(c);
        } else {
            // No couple stands here (each removal went through the store's
            // one removal, which named what it took): only the codes the
            // slot kept are cleared.
            store.CoupleProp[c] = 0;
            store.CoupleF1[c] = 0;
            store.CoupleF2[c] = 0;
        }
        Mark(store, n1, std::int16_t(n1));
        Mark(store, n2, std::int16_t(n2));
        if (n1 == n2 && n1 > 0) {
            prep.CoupleGroundNode[c] = std::int16_t(n1);
        }
    }
    store.CoupleCount = lastCouple;
}

void SystemNodes(ModelStore& store)
{
    for (int s = 6; s <= kMaxCoordSys; ++s) {
        if (store.CoordSysTable(s, 9) != -1.0f) {
            continue;
        }
        for (int j = 1; j <= 3; ++j) {
            const double v = common::RoundHalfEven(double(store.CoordSysTable(s, j)));
            if (!(v >= 0 && v <= store.NodeDefined.Hi())) {
                continue;
            }
            const int n = int(v);
            Mark(store, n, std::int16_t(n));
            Show(store, n);
        }
    }
}

void RemoveUnusedNodes(ModelStore& store, PreparedModel& prep)
{
    std::int16_t lastNode = 0;
    for (int n = 1; n <= store.NodeCount; ++n) {
        if (store.NodeDefined[n] != 0) {
            lastNode = std::int16_t(n);
        } else {
            store.NodeX[n] = 0;
            store.NodeY[n] = 0;
            store.NodeZ[n] = 0;
            // A node the save takes away takes its restraint with it: the
            // model text never holds a REST of a node it does not hold.
            if (store.NodeX.InRange(n) && RemoveRestraintEntry(store, std::int16_t(n)) != 0) {
                prep.Problems.push_back("Node " + std::to_string(n) +
                                        " is used by nothing since the last save and was removed with its "
                                        "restraint");
            }
        }
    }
    store.NodeCount = lastNode;
}

// Before the node marks are reset and every named label is marked as a node:
// the elements that name labels holding none.
void FindUndefinedNodeElements(const ModelStore& store, PreparedModel& prep)
{
    auto undefined = [&store](int n) {
        return n >= 1 && n <= store.NodeCount && store.NodeDefined.InRange(n) && store.NodeDefined[n] == 0;
    };
    for (int e = 1; e <= store.ElementCount; ++e) {
        std::vector<std::int16_t> missing;
        auto check = [&](std::int16_t n) {
            if (undefined(n) && std::find(missing.begin(), missing.end(), n) == missing.end()) {
                missing.push_back(n);
            }
        };
        if (store.ElemType[e] >= 30) {
            for (int k = 1; k <= store.ElemNodeCount[e] && k <= store.ElemNodes.Hi1(); ++k) {
                check(store.ElemNodes(k, e));
            }
        } else if (store.ElemNode1[e] != store.ElemNode2[e]) {
            check(store.ElemNode1[e]);
            check(store.ElemNode2[e]);
            check(store.ElemNode3[e]);
        }
        if (!missing.empty()) {
            prep.UndefinedNodes.emplace(std::int16_t(e), std::move(missing));
        }
    }
}

void ElementGeometry(ModelStore& store, PreparedModel& prep, AxisWork& work)
{
    for (int e = 1; e <= store.ElementCount; ++e) {
        int n1 = store.ElemNode1[e];
        int n2 = store.ElemNode2[e];
        if (!IsNode(store, n1) || !IsNode(store, n2)) {
            // Nodes outside the arrays: the save reports the element; it has
            // no geometry to compute.
            store.ElemLength[e] = 1E-10f;
            store.ElemCosX[e] = store.ElemCosY[e] = store.ElemCosZ[e] = 0;
            continue;
        }
        float len = Distance(store, n1, n2);
        store.ElemLength[e] = len;
        if (len == 0) {
            store.ElemLength[e] = 1E-10f;
            if (n1 != n2) {
                // Two distinct nodes at one point: kept and reported by the save
                // (as nodes not defined when a label held no node).
                if (prep.UndefinedNodes.count(std::int16_t(e)) == 0) {
                    prep.ZeroLengthElements.push_back(std::int16_t(e));
                }
            } else {
                store.ElemNode1[e] = prep.FirstConnected;
                store.ElemNode2[e] = prep.FirstConnected;
                n1 = n2 = prep.FirstConnected;
            }
            store.ElemCosX[e] = store.ElemCosY[e] = store.ElemCosZ[e] = 0;
        } else {
            const float l = store.ElemLength[e];
            float cx = (store.NodeX[n2] - store.NodeX[n1]) / l;
            const float cy = (store.NodeY[n2] - store.NodeY[n1]) / l;
            float cz = (store.NodeZ[n2] - store.NodeZ[n1]) / l;
            SnapDirCos(cx, cz);
            store.ElemCosX[e] = cx;
            store.ElemCosY[e] = cy;
            store.ElemCosZ[e] = cz;
        }
        // Only a line element takes its rotation from a third node; a
        // node-list element keeps its own in-plane rotation, whatever its
        // label held before.
        const int n3 = store.ElemNode3[e];
        if (n3 != 0 && store.ElemType[e] < 30 && IsNode(store, n3)) {
            float angle = 0;
            float rotation = 0;
            float length = 0;
            store.ElemRot[e] = 0;
            ElemEndCoordinates(store, work, std::int16_t(e), angle, rotation, length, std::int16_t(n3));
            store.ElemRot[e] = angle;
        }
    }
}

void CoupleAxes(ModelStore& store, const PreparedModel& prep, AxisWork& work)
{
    for (int c = 1; c <= store.CoupleCount; ++c) {
        if (store.CoupleNode1[c] == 0 && store.CoupleNode2[c] == 0) {
            store.CoupleNode1[c] = prep.FirstConnected;
            store.CoupleNode2[c] = prep.FirstConnected;
        }
        const int r = store.CoupleF1[c];
        const int s = store.CoupleF2[c];
        if (r == 0 && s == 0) {
            const int n1 = store.CoupleNode1[c];
            const int n2 = store.CoupleNode2[c];
            if (!IsNode(store, n1) || !IsNode(store, n2)) {
                continue;
            }
            const float lc = Distance(store, n1, n2);
            float cx = 1, cy = 0, cz = 0;
            if (!(lc < 1E-6f)) {
                cx = (store.NodeX[n2] - store.NodeX[n1]) / lc;
                cy = (store.NodeY[n2] - store.NodeY[n1]) / lc;
                cz = (store.NodeZ[n2] - store.NodeZ[n1]) / lc;
            }
            SnapDirCos(cx, cz);
            store.CoupleCosX[c] = cx;
            store.CoupleCosY[c] = cy;
            store.CoupleCosZ[c] = cz;
        } else if (s == 0 && r > 0) {
            if (!store.ElemRot.InRange(r)) {
                continue;
            }
            store.CoupleRot[c] = store.ElemRot[r];
            store.CoupleCosX[c] = store.ElemCosX[r];
            store.CoupleCosY[c] = store.ElemCosY[r];
            store.CoupleCosZ[c] = store.ElemCosZ[r];
        } else if (s != 0) {
            if (s < 1 || s > kMaxCoordSys) {
                continue;
            }
            try {
                if (store.CoordSysTable(s, 0) > 0) {
                    NodeCsysAxes(store, work, store.CoupleNode1[c], std::int16_t(s));
                } else {
                    CsysAxes(store, work, std::int16_t(s));
                }
            } catch (const std::out_of_range&) {
                continue;
            }
            const AxisMat& a = work.AxisMatrix;
            store.CoupleCosX[c] = a(1, 1);
            store.CoupleCosY[c] = a(1, 2);
            store.CoupleCosZ[c] = a(1, 3);
            // The angle that rebuilds the system's axes from the couple's
            // direction by the member rule; an arcsine would fold the angles
            // beyond +-90 degrees onto the wrong side.
            store.CoupleRot[c] = BeamAngleFromAxes(a);
        }
    }
}

void CouplePropertiesFromElements(ModelStore& store)
{
    for (int s = 1; s <= store.CouplePropCount; ++s) {
        if (store.StabFlag[s] != 8) {
            continue;
        }
        const int e = store.StabCode[s];
        if (e < 1 || e > store.ElementCount) {
            continue;
        }
        const int g = store.ElemGeom[e];
        const int m = store.ElemMat[e];
        if (store.GeomOD.InRange(g)) {
            store.StabStiff(1, s) = store.GeomOD[g];
            store.StabStiff(2, s) = store.GeomWall[g];
        }
        if (store.MatYield.InRange(m)) {
            store.StabStiff(3, s) = store.MatYield[m];
        }
        if (store.StabStiff(6, s) == 0) {
            store.StabStiff(6, s) = 1E+12f;
        }
    }
}

}  // namespace

float RoundToFourDecimals(float x)
{
    if (!std::isfinite(x)) {
        return x;
    }
    return float(common::Val(common::FormatSingle(x, "0.0###")));
}

std::vector<float> LengthsAsSaved(const ModelStore& store, const std::vector<std::int16_t>& elements)
{
    // The ends placed as the save places them, so that the lengths are those
    // every program reads from the saved model.
    std::vector<float> out;
    for (const std::int16_t e : elements) {
        const bool line = store.ElemType.InRange(e) && store.ElemType[e] < 30 && store.ElemNode1.InRange(e) &&
                          IsNode(store, store.ElemNode1[e]) && IsNode(store, store.ElemNode2[e]) &&
                          store.ElemNode1[e] != store.ElemNode2[e];
        if (!line) {
            out.push_back(0.0f);
            continue;
        }
        const std::array<float, 3> a = SavedNodePlace(store, store.ElemNode1[e]).global,
                                   b = SavedNodePlace(store, store.ElemNode2[e]).global;
        const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1], dz = double(a[2]) - b[2];
        out.push_back(float(std::sqrt(dx * dx + dy * dy + dz * dz)));
    }
    return out;
}

bool CopyMemberDesignData(ModelStore& store, const DesignDataAccess& design, std::string* problem)
{
    if (design.ElemOrigin == nullptr || !design.ReadMemberDesignFile || !design.WriteMemberDesignFile) {
        return true;
    }
    const common::Array1<std::int16_t>& origin = *design.ElemOrigin;
    bool any = false;
    for (int e = 1; e <= store.ElementCount; ++e) {
        if (origin.InRange(e) && origin[e] > 0) {
            any = true;
            break;
        }
    }
    if (!any || !common::FileExistsNoCase(ModelFilePath(store, ".ELN"))) {
        return true;
    }
    // A design file a renumbering left on the labels before it names other
    // members by these labels: it stays as it is, and listed so.
    if (common::HasOldLabels(store.ModelPath, common::ResolveNoCase(ModelFilePath(store, ".ELN")).string())) {
        return true;
    }
    store.AllocDesignArrays();
    try {
        design.ReadMemberDesignFile(store);
        for (int e = 1; e <= store.ElementCount; ++e) {
            if (!origin.InRange(e)) {
                continue;
            }
            const int o = origin[e];
            if (o < 1 || !store.MemEffLx.InRange(o) || !store.MemEffLx.InRange(e)) {
                continue;
            }
            // A parent without an entry (its entry already handed to the
            // pieces when the edit was carried) leaves the pieces' own.
            if (store.MemEffLx[o] == 0 && store.MemKx[o] == 0 && store.MemEffLy[o] == 0 &&
                store.MemKy[o] == 0 && store.MemLlb[o] == 0) {
                continue;
            }
            store.MemEffLx[e] = store.MemEffLx[o];
            store.MemKx[e] = store.MemKx[o];
            store.MemEffLy[e] = store.MemEffLy[o];
            store.MemKy[e] = store.MemKy[o];
            store.MemLlb[e] = store.MemLlb[o];
        }
        design.WriteMemberDesignFile(store);
    } catch (const std::exception& ex) {
        store.EraseDesignArrays();
        if (problem != nullptr) {
            *problem = ex.what();
        }
        return false;
    }
    store.EraseDesignArrays();
    return true;
}

PreparedModel PrepareModelForSave(ModelStore& store, const PrepareOptions& options)
{
    PreparedModel prep;
    prep.CoupleGroundNode.Resize(0, store.CoupleCount);
    store.ElemGeom[0] = 0;
    store.ElemMat[0] = 0;
    store.ElemTaper[0] = 0;
    if (options.TaskMode == 1) {
        std::string problem;
        if (!CopyMemberDesignData(store, options.design, &problem)) {
            prep.Problems.push_back("Member design data not copied to split elements: " + problem);
        }
    }

    FindUndefinedNodeElements(store, prep);
    // The nodes that stand before the save, so that those it takes away
    // (no element, couple or system uses them) are told as removed.
    std::vector<std::pair<int, ItemPrint>> standing;
    if (store.hooks.LabelRemoved) {
        for (int n = 1; n <= store.NodeCount; ++n) {
            if (ItemPrint p = NodePrint(store, n); Stands(p)) {
                standing.emplace_back(n, std::move(p));
            }
        }
    }
    RoundAndConvertNodes(store);
    const std::int16_t lastElem = FirstElementPass(store, prep);
    // End nodes are always connected; this runs after the orientation marks so
    // that it overrides them.
    for (int e = 1; e <= store.ElementCount; ++e) {
        Mark(store, store.ElemNode1[e], store.ElemNode1[e]);
        Mark(store, store.ElemNode2[e], store.ElemNode2[e]);
    }
    store.ElementCount = lastElem;
    CouplePass(store, prep);
    SystemNodes(store);
    for (const auto& [n, before] : standing) {
        if (store.NodeDefined[n] == 0) {
            NoteLabelReplaced(store, LabelKind::Node, n, before);
        }
    }
    RemoveUnusedNodes(store, prep);

    for (int n = 1; n <= store.NodeCount; ++n) {
        if (store.NodeDefined[n] > 0) {
            prep.FirstConnected = std::int16_t(n);
            break;
        }
    }

    AxisWork work;
    ElementGeometry(store, prep, work);
    CoupleAxes(store, prep, work);
    CouplePropertiesFromElements(store);
    return prep;
}

}  // namespace model
