/*
 * Derives from a model store the element values that follow from other data: end offsets caused by
 * rigid links, stiffnesses of plain and tapered sections, a point on an element's local y axis,
 * and a pipe's weight factor. The rigid-link functions share one walk that takes chains of links
 * to their final master. The section and axis functions stand apart from it. Some calls also write
 * to the store: slaved nodes get their master in NodeDefined, a taper may change sign, and a
 * rotation may be replaced.
 */
#include "app/model/save/solver_values.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"

namespace model {

namespace {

// Equal end nodes are refused, so no link can slave a node to itself.
bool IsLineElement(const ModelStore& store, int e)
{
    return store.ElemType[e] < 30 && store.ElemNode1[e] != store.ElemNode2[e];
}

// Raises an offset code for one end: 0 -> 1 or 2, the other end -> 3.
std::int16_t RaiseCode(std::int16_t code, int end)
{
    // The code acts as two flags, 1 for end 1 and 2 for end 2. A code that already has the end's
    // flag comes back unchanged.
    if (end == 1) {
        return code == 0 ? 1 : (code == 2 ? 3 : code);
    }
    return code == 0 ? 2 : (code == 1 ? 3 : code);
}

double Root(double x, int order)
{
    // Written as a negated test so that NaN gives 0 too, as do zero and negative products.
    if (!(x > 0)) {
        return 0;
    }
    return order == 2 ? std::sqrt(x) : std::sqrt(std::sqrt(x));
}

float SqrtMean(float a, float b)
{
    // This is the square of the mean of the two square roots, multiplied out. For 4 and 16: (4 +
    // 16 + 2 * 8) / 4 = 9, which is 3 squared.
    return float((double(a) + double(b) + 2 * Root(double(a) * double(b), 2)) / 4);
}

float FourthRootMean(float a, float b)
{
    // Products of four floats can leave the float range, so they are formed in double. The result
    // is the fourth power of the mean fourth root: for 1 and 16, (1 + 16 + 4 * 2 + 6 * 4 + 4 * 8)
    // / 16 = 5.0625, or 1.5 to the fourth.
    const double da = a, db = b;
    return float(
        (da + db + 4 * Root(da * da * da * db, 4) + 6 * Root(da * db, 2) + 4 * Root(db * db * db * da, 4)) /
        16);
}

// One slaved node: its final master and the rigid link that slaves it.
struct Slave {
    int master = 0;
    int link = 0;
    Vec3 v;  // node minus final master, global
};

}  // namespace

float CubeRootMean(float a, float b)
{
    // The cube of the mean cube root, multiplied out: for 1 and 8, (1 + 8 + 3 * 2 + 3 * 4) / 8 =
    // 3.375, or 1.5 cubed.
    const double da = a, db = b;
    return float((da + db + 3 * std::cbrt(da * da * db) + 3 * std::cbrt(db * db * da)) / 8);
}

namespace {

// The rigid links of the model followed to their final masters: each node a
// link slaves, with its master and the link (the lowest label of the links
// that slave it), and the loops of links that close on themselves.
struct FollowedLinks {
    bool Found = false;
    std::map<int, std::pair<int, int>> Slaves;  // slaved node -> (final master, link)
    std::set<std::vector<int>> Loops;
};

FollowedLinks FollowRigidLinks(const ModelStore& store)
{
    FollowedLinks out;
    std::map<int, std::pair<int, int>> direct;  // slaved node -> (master, link)
    for (int r = 1; r <= store.ElementCount; ++r) {
        // A geometry of -1 marks a line element as a rigid link; its first node is the slave, its
        // second the master.
        if (store.ElemGeom[r] != -1 || !IsLineElement(store, r)) {
            continue;
        }
        out.Found = true;
        // emplace keeps the first entry for a node, and labels are visited in ascending order, so
        // the lowest link wins.
        direct.emplace(store.ElemNode1[r], std::make_pair(int(store.ElemNode2[r]), r));
    }
    for (const auto& [a, first] : direct) {
        std::vector<int> path{a};
        int cur = first.first;
        bool loop = false;
        while (true) {
            const auto at = std::find(path.begin(), path.end(), cur);
            if (at != path.end()) {
                // The ring starts at the repeated node, which leaves out a tail leading into it: 1
                // to 2 to 3 to 2 gives {2, 3}. Sorting makes the same loop, met from different
                // starts, one entry in the set.
                std::vector<int> ring(at, path.end());
                std::sort(ring.begin(), ring.end());
                out.Loops.insert(ring);
                loop = true;
                break;
            }
            const auto next = direct.find(cur);
            if (next == direct.end()) {
                break;
            }
            path.push_back(cur);
            cur = next->second.first;
        }
        // Nodes in a loop or leading into one have no final master and stay unslaved.
        if (loop || !store.NodeX.InRange(a) || !store.NodeX.InRange(cur)) {
            continue;
        }
        // The link kept is the node's own, not the last of the chain: with 5 to 7 to 9, node 5
        // gets master 9 and the link from 5 to 7.
        out.Slaves.emplace(a, std::make_pair(cur, first.second));
    }
    return out;
}

}  // namespace

std::map<int, int> RigidLinkMasters(const ModelStore& store)
{
    std::map<int, int> masters;
    for (const auto& [node, slave] : FollowRigidLinks(store).Slaves) {
        masters.emplace(node, slave.first);
    }
    return masters;
}

RigidLinks RigidLinkOffsets(ModelStore& store, AxisWork& work)
{
    RigidLinks out;
    const FollowedLinks followed = FollowRigidLinks(store);
    out.Found = followed.Found;
    if (!out.Found) {
        return out;
    }

    std::map<int, Slave> slaves;
    for (const auto& [a, masterLink] : followed.Slaves) {
        const int cur = masterLink.first;
        Slave s;
        s.master = cur;
        s.link = masterLink.second;
        s.v = {store.NodeX[a] - store.NodeX[cur], store.NodeY[a] - store.NodeY[cur],
               store.NodeZ[a] - store.NodeZ[cur]};
        slaves.emplace(a, s);
    }
    const std::set<std::vector<int>>& loops = followed.Loops;
    for (const std::vector<int>& ring : loops) {
        std::string text = "Rigid links form a closed loop through nodes";
        for (std::size_t i = 0; i < ring.size(); ++i) {
            text += (i == 0 ? " " : ", ") + std::to_string(ring[i]);
        }
        out.Problems.push_back(text + ": these links are not applied");
    }
    for (const auto& [a, s] : slaves) {
        if (store.NodeDefined.InRange(a)) {
            // The minus sign marks the entry as a master's label.
            store.NodeDefined[a] = std::int16_t(-s.master);
        }
    }

    auto slaveOf = [&](int n) -> const Slave* {
        const auto it = slaves.find(n);
        return it == slaves.end() ? nullptr : &it->second;
    };

    for (int j = 1; j <= store.ElementCount; ++j) {
        // Rigid links pass this test as well, so an applied link gets an offset record of its own.
        if (!IsLineElement(store, j)) {
            continue;
        }
        const Slave* s1 = slaveOf(store.ElemNode1[j]);
        const Slave* s2 = slaveOf(store.ElemNode2[j]);
        if (s1 == nullptr && s2 == nullptr) {
            continue;
        }
        ElemOffsetRecord rec;
        if (store.ElemOffsetCode[j] > 0) {
            rec = ReadOffsetRecord(store, j);
        }
        // The geometry call works on a copy, so an end that is not slaved keeps its stored offset
        // in rec.
        ElemOffsetRecord global = rec;
        ElemOffsetGeometry(store, work, 1, j, global);
        int link = 0;
        if (s1 != nullptr) {
            rec.End1RefElem = 0;
            // The end is now measured from the master, so the link vector is added to the
            // element's own offset: 0.5 with a link vector of 2 gives 2.5.
            rec.End1DX = global.End1DX + s1->v.X;
            rec.End1DY = global.End1DY + s1->v.Y;
            rec.End1DZ = global.End1DZ + s1->v.Z;
            rec.Code = RaiseCode(rec.Code, 1);
            link = s1->link;
        }
        if (s2 != nullptr) {
            rec.End2RefElem = 0;
            rec.End2DX = global.End2DX + s2->v.X;
            rec.End2DY = global.End2DY + s2->v.Y;
            rec.End2DZ = global.End2DZ + s2->v.Z;
            rec.Code = RaiseCode(rec.Code, 2);
            // With both ends slaved, one label must stand for two links, and the higher is taken:
            // links 12 and 15 are stored as -15.
            link = std::max(link, s2->link);
        }
        out.Offsets[j] = {std::int16_t(-link), rec};
    }

    for (int c = 1; c <= store.CoupleCount; ++c) {
        const Slave* s1 = slaveOf(store.CoupleNode1[c]);
        const Slave* s2 = slaveOf(store.CoupleNode2[c]);
        if (s1 == nullptr && s2 == nullptr) {
            continue;
        }
        // Couples are numbered on after the elements: with 100 elements, couple 3 has key 103.
        const std::int32_t item = std::int32_t(store.ElementCount) + c;
        ElemOffsetRecord rec;
        if (store.ElemOffsetCode.InRange(item) && store.ElemOffsetCode[item] > 0) {
            rec = ReadOffsetRecord(store, item);
        }
        int link = 0;
        if (s1 != nullptr) {
            rec.End1RefElem = 0;
            rec.End1DX = s1->v.X;
            rec.End1DY = s1->v.Y;
            rec.End1DZ = s1->v.Z;
            rec.Code = RaiseCode(rec.Code, 1);
            link = s1->link;
        }
        if (s2 != nullptr) {
            rec.End2RefElem = 0;
            rec.End2DX = s2->v.X;
            rec.End2DY = s2->v.Y;
            rec.End2DZ = s2->v.Z;
            rec.Code = RaiseCode(rec.Code, 2);
            link = std::max(link, s2->link);
        }
        out.Offsets[item] = {std::int16_t(-link), rec};
    }
    return out;
}

std::int16_t NormaliseTaper(ModelStore& store, std::int16_t geom, std::int16_t element)
{
    const int g = geom < 0 ? 0 : geom;
    if (!store.ElemTaper.InRange(element)) {
        return 0;
    }
    std::int16_t& t = store.ElemTaper[element];
    // Equal inertias turn a positive taper negative, in the store itself, which selects the other
    // set of means in SectionStiffness. The magnitude still names the second geometry, and a
    // repeated call changes nothing more.
    if (t > 0 && store.GeomIy.At(g) == store.GeomIz.At(g)) {
        t = std::int16_t(-t);
    }
    return t;
}

std::array<float, 10> SectionStiffness(ModelStore& store, std::int16_t geom, std::int16_t element)
{
    std::array<float, 10> out{};
    const int g = geom < 0 ? 0 : geom;
    const int e = element;
    if (!store.ElemTaper.InRange(e)) {
        return out;
    }
    // Must come before the means below, since the sign it settles chooses between them.
    const int t = NormaliseTaper(store, std::int16_t(g), element);

    float a = store.GeomArea.At(g), iy = store.GeomIy.At(g), iz = store.GeomIz.At(g);
    float j = store.GeomJ.At(g), asy = store.GeomShearAreaY.At(g), asz = store.GeomShearAreaZ.At(g);
    if (t > 0) {
        // These means suit a section with one varying dimension: area and Iy are linear in it, Iz
        // goes with its cube.
        a = (a + store.GeomArea.At(t)) / 2;
        iy = (iy + store.GeomIy.At(t)) / 2;
        asy = (asy + store.GeomShearAreaY.At(t)) / 2;
        iz = CubeRootMean(iz, store.GeomIz.At(t));
        j = CubeRootMean(j, store.GeomJ.At(t));
    } else if (t < 0) {
        const int b = -t;
        // Here both dimensions vary together, so areas go with the square of the size and inertias
        // with its fourth power.
        a = SqrtMean(a, store.GeomArea.At(b));
        asy = SqrtMean(asy, store.GeomShearAreaY.At(b));
        asz = SqrtMean(asz, store.GeomShearAreaZ.At(b));
        iy = FourthRootMean(iy, store.GeomIy.At(b));
        iz = FourthRootMean(iz, store.GeomIz.At(b));
        j = FourthRootMean(j, store.GeomJ.At(b));
    }

    const int m = store.ElemMat[e];
    const float E = store.MatE.At(m);
    const float G = store.MatG.At(m);
    const float fy = store.MatYield.At(m);
    out[0] = E * a;
    out[1] = E * iy;
    out[2] = E * iz;
    out[3] = G * j;
    out[4] = G * asy;
    out[5] = G * asz;

    const int type = store.GeomType.InRange(g) ? store.GeomType[g] : 0;
    // The meaning of the last four values depends on the geometry type, so a reader must know the
    // type. In the default case they use the first geometry alone, without the taper mean.
    switch (type) {
        case 6:
        case 7:
        case 11:
            // Strain-based types carry no seventh value; 0 says so plainly.
            out[6] = 0;
            out[7] = store.GeomOD.At(g);
            out[8] = store.GeomWall.At(g);
            out[9] = float(m);
            break;
        case 8:
        case 9:
        case 10:
            out[6] = store.GeomStressModZ.At(g);
            out[7] = store.GeomOD.At(g);
            out[8] = store.GeomWall.At(g);
            out[9] = store.GeomStressModY.At(g);
            break;
        default:
            out[6] = fy * store.GeomArea.At(g);
            out[7] = fy * store.GeomStressModY.At(g);
            out[8] = fy * store.GeomStressModZ.At(g);
            out[9] = fy * store.GeomTorsionMod.At(g);
            break;
    }
    return out;
}

Vec3 YAxisPoint(ModelStore& store, AxisWork& work, std::int16_t element)
{
    const std::int16_t n3 = store.ElemNode3[element];
    if (n3 != 0) {
        float angle = 0;
        float rotation = 0;
        float length = 0;
        // The stored rotation is cleared before the angle is worked out from the third node. The
        // result then replaces it for good and is read as degrees below.
        store.ElemRot[element] = 0;
        ElemEndCoordinates(store, work, element, angle, rotation, length, n3);
        store.ElemRot[element] = angle;
    }
    float angle = kAxesOnly;
    float rotation = DegToRad(store.ElemRot[element]);
    float length = 0;
    ElemEndCoordinates(store, work, element, angle, rotation, length, 1);
    const Vec3 p = NodePoint(store, store.ElemNode1[element]);
    const AxisMat& d = work.DirCosMatrix;
    // Needs the matrix and length left by the call just above. The second row is the y axis, so
    // the point lies one element length from the first node.
    return {p.X + d(2, 1) * length, p.Y + d(2, 2) * length, p.Z + d(2, 3) * length};
}

float PipeWeightFactor(const ModelStore& store, std::int16_t element)
{
    const int e = element;
    if (store.ElemHasPipeParams.InRange(e) && store.ElemHasPipeParams[e] == 19) {
        return 0.0f;
    }
    int d = store.ElemGeom[e];
    if (d < 0) {
        d = 0;
    }
    const float od = store.GeomOD.At(d);
    if (od == 0) {
        return 1.0f;
    }
    const float bore = od - 2 * store.GeomWall.At(d);
    const float lining = bore - 2 * store.GeomExt5.At(d);
    const float outer = od + 2 * store.GeomExt4.At(d);
    // Areas are left as squared diameters, because the common factor cancels in the ratio. With
    // diameter 10, wall 1, no lining or outer layer, contents density 1 and pipe density 8: added
    // is 64, pipe is 36 * 8 = 288, and the factor is about 1.22.
    const float added = lining * lining * store.GeomExt1.At(d) +
                        (bore * bore - lining * lining) * store.GeomExt2.At(d) +
                        (outer * outer - od * od) * store.GeomExt3.At(d);
    const float pipe = (od * od - bore * bore) * store.MatDensity.At(store.ElemMat[e]);
    // A pipe without weight of its own would divide by zero; it gets the neutral factor 1.
    if (pipe > 0 && added > 0) {
        return (pipe + added) / pipe;
    }
    return 1.0f;
}

}  // namespace model
