#include "prep/model_reader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <tuple>

#include "app/model/store/element_types.h"
#include "common/errors.h"
#include "common/load_targets.h"
#include "common/model_set_records.h"
#include "common/records.h"
#include "common/text.h"
#include "prep/prep_errors.h"

namespace prep {

namespace {

constexpr std::size_t kGeomRecordBytes = 89;
constexpr std::size_t kMatRecordBytes = 36;

std::string ReadModelText(const std::string& path)
{
    RequireFile(path);
    const auto bytes = common::ReadAllBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> ReadBinary(const std::string& path)
{
    RequireFile(path);
    return common::ReadAllBytes(path);
}

// A pin-jointed run pins every member at both ends, but the solver forms a
// pipe bend from its own flexibility with stiff ends: the run would solve the
// bends as they are and call itself pin-jointed. Names every bend.
void RefuseBendsInPinJointedRun(const std::string& path, const std::vector<int>& bends)
{
    if (bends.empty()) {
        return;
    }
    constexpr std::size_t kNamed = 10;
    std::string labels;
    for (std::size_t k = 0; k < bends.size() && k < kNamed; ++k) {
        labels += (k == 0 ? "" : ", ") + std::to_string(bends[k]);
    }
    if (bends.size() > kNamed) {
        labels += " and " + std::to_string(bends.size() - kNamed) + " more";
    }
    throw common::FormatError(path + ": option 4 of the command line pins every member at both ends, but " +
                              (bends.size() == 1 ? "element " + labels + " is a pipe bend"
                                                 : "elements " + labels + " are pipe bends") +
                              " (line type 2 or 3), which the solver forms with stiff ends: run the model "
                              "without option 4");
}

// A member of no length (its two ends one node, or two nodes at one place)
// has no axis: the solver would form it over a length of 1E-10 and every
// load on it would divide by that. A rigid link joins its nodes wherever they
// stand, and a label not in use holds no member. Names the first ten.
void RefuseMembersOfNoLength(const PrepState& s, const std::string& path)
{
    const ModelTables& m = s.model;
    std::vector<std::string> named;
    std::size_t count = 0;
    for (int e = 1; e <= s.EC(); ++e) {
        const int a = m.ElemNode1[e], b = m.ElemNode2[e];
        const bool unused = m.ElemGeom[e] == 0 && m.ElemMat[e] == 0 && a == b;
        if (m.ElemType[e] >= 30 || m.ElemGeom[e] == -1 || unused || a < 1 || b < 1 || a > s.NC() ||
            b > s.NC()) {
            continue;
        }
        const bool oneNode = a == b;
        if (!oneNode && (m.NodeX[a] != m.NodeX[b] || m.NodeY[a] != m.NodeY[b] || m.NodeZ[a] != m.NodeZ[b])) {
            continue;
        }
        if (++count <= 10) {
            named.push_back(
                "element " + std::to_string(e) +
                (oneNode ? " (both its ends at node " + std::to_string(a) + ")"
                         : " (nodes " + std::to_string(a) + " and " + std::to_string(b) + " at one place)"));
        }
    }
    if (named.empty()) {
        return;
    }
    std::string text;
    for (std::size_t k = 0; k < named.size(); ++k) {
        text += (k == 0 ? "" : ", ") + named[k];
    }
    if (count > named.size()) {
        text += " and " + std::to_string(count - named.size()) + " more";
    }
    throw common::FormatError(path + ": " + text + (count == 1 ? " has" : " have") +
                              " no length, so no axis to form a member along: give each two nodes "
                              "apart (or make it a rigid link) and save the model again");
}

// A node a rigid link slaves, with the link and the node it moves with.
struct SlavedNode {
    int Node = 0;
    int Link = 0;
};

// The two ends of a couple as its record gives them (0: to the ground).
struct CoupleEnds {
    int Node1 = 0;
    int Node2 = 0;
};

// The first three node slots of an element's or couple's record as the
// solver reads them: its own nodes, each end standing as the node its
// resolved label gives (the master of a node a rigid link slaves).
using SolverSlots = std::array<int, 3>;

SolverSlots SlotsOf(int own1, int own2, int own3, int resolved1, int resolved2)
{
    return {resolved1 != 0 ? resolved1 : own1, resolved2 != 0 ? resolved2 : own2, own3};
}

// The nodes the solver's elements and couples hold (common::HeldNodes): a
// list element holds its list in place of the record's first slots, a line
// element its two ends, a couple its two.
std::vector<char> SolverHeldNodes(const PrepState& s, const std::vector<SolverSlots>& elements,
                                  const std::vector<SolverSlots>& couples)
{
    const ModelTables& m = s.model;
    common::HeldNodes held;
    for (int e = 1; e <= s.EC() && std::size_t(e) <= elements.size(); ++e) {
        const SolverSlots& slot = elements[std::size_t(e) - 1];
        if (m.ElemType[e] < 30) {
            held.LineEnds(slot[0], slot[1]);
            continue;
        }
        const int n = m.ElemNodeCount[e];
        for (int j = 1; j <= n; ++j) {
            held.ListNode(m.ElemNodes(e, j));
        }
        for (int j = n + 1; j <= 3; ++j) {
            held.ListNode(slot[std::size_t(j) - 1]);
        }
    }
    for (const SolverSlots& c : couples) {
        held.CoupleEnds(c[0], c[1]);
    }
    return held.Mask();
}

// A node a rigid link slaves has no freedoms of its own: it moves with the
// link's other end. A restraint there would hold nothing, a couple at it would
// carry nothing, and a plate, shell or solid corner there would not be joined
// to the link (only line element ends are moved to the link's other end).
// Each such use is named and the model refused.
void RefuseSlavedNodeUses(const PrepState& s, const std::vector<SlavedNode>& slaved,
                          const std::vector<CoupleEnds>& couples, const std::string& path)
{
    const ModelTables& m = s.model;
    std::vector<std::string> uses;
    for (const SlavedNode& sl : slaved) {
        const std::string head = "node " + std::to_string(sl.Node) + " is slaved by rigid link E" +
                                 std::to_string(sl.Link) + ", which gives it no freedoms of its own: ";
        for (const ModelTables::Restraint& r : m.Restraints) {
            const bool holds =
                std::any_of(r.Codes.begin(), r.Codes.end(), [](std::int16_t c) { return c != 0; });
            if (r.Node == sl.Node && holds) {
                uses.push_back(head + "its restraint (REST) would hold nothing");
                break;
            }
        }
        for (std::size_t k = 0; k < couples.size(); ++k) {
            if (couples[k].Node1 == sl.Node || couples[k].Node2 == sl.Node) {
                uses.push_back(head + "couple " + std::to_string(k + 1) + " (SC) at it would carry nothing");
            }
        }
        for (int e = 1; e <= s.EC(); ++e) {
            if (m.ElemType[e] < 30) {
                continue;
            }
            for (int j = 1; j <= m.ElemNodeCount[e]; ++j) {
                if (m.ElemNodes(e, j) == sl.Node) {
                    uses.push_back(head + "element " + std::to_string(e) + " (type " +
                                   std::to_string(m.ElemType[e]) +
                                   ") has a node there and would not be joined to the link");
                    break;
                }
            }
        }
    }
    if (uses.empty()) {
        return;
    }
    std::string text = path + ": ";
    for (std::size_t k = 0; k < uses.size(); ++k) {
        text += (k == 0 ? "" : "; ") + uses[k];
    }
    throw common::FormatError(text +
                              ": give these at a node with freedoms of its own and save the model again");
}

std::string TextItem(common::ListInput& in, const std::string& path)
{
    const auto f = in.Field();
    if (!f) {
        throw PrepError(kErrPastEnd, path + ": the model header ends early");
    }
    return *f;
}

float NumberItem(common::ListInput& in, const std::string& path)
{
    const auto v = in.Number();
    if (!v) {
        throw PrepError(kErrPastEnd, path + ": the model header ends early");
    }
    return float(*v);
}

}  // namespace

void ReadModelHeader(PrepState& s)
{
    const std::string path = s.ModelPath + ".XSZ";
    common::ListInput in(ReadModelText(path));
    TextItem(in, path);  // version tag
    const std::string name = TextItem(in, path);
    const std::string title = TextItem(in, path);
    const std::string unit = TextItem(in, path);
    TextItem(in, path);  // date
    TextItem(in, path);  // time
    s.ElementCount = NumberItem(in, path);
    s.CoupleCount = NumberItem(in, path);
    s.NodeCount = NumberItem(in, path);
    s.model.RestCount = NumberItem(in, path);
    s.GeomCount = NumberItem(in, path);
    s.MatCount = NumberItem(in, path);
    s.CouplePropCount = common::CLng(NumberItem(in, path));
    s.model.HeaderName = name;
    s.model.ModelTitle = title;
    s.model.UnitText = unit;
}

void ReadModelFiles(PrepState& s)
{
    ReadModelHeader(s);
    s.ModelName = s.model.HeaderName;
    ModelTables& m = s.model;
    const int ec = s.EC();
    std::vector<SlavedNode> slaved;
    std::vector<CoupleEnds> couples;
    std::vector<SolverSlots> elementSlots, coupleSlots;

    {
        const std::string path = s.ModelPath + ".XYZ";
        const auto bytes = ReadBinary(path);
        common::RecordReader r(bytes, path);
        for (int n = 1; n <= s.NC(); ++n) {
            m.NodeDefined[n] = r.I16();
            m.NodeX[n] = r.F32();
            m.NodeY[n] = r.F32();
            m.NodeZ[n] = r.F32();  // a record of 14 bytes
        }
        // The restraint records follow, 14 bytes each: the node, then the
        // codes of its six freedoms.
        m.Restraints.clear();
        for (std::int32_t k = 1; k <= common::CLng(m.RestCount); ++k) {
            ModelTables::Restraint rest;
            rest.Node = r.I16();
            for (std::int16_t& code : rest.Codes) {
                code = r.I16();
            }
            m.Restraints.push_back(rest);
        }
    }
    {
        const std::string path = s.ModelPath + ".XEC";
        const auto bytes = ReadBinary(path);
        common::RecordReader r(bytes, path);
        const bool pinJointed = model::PinJointedRun(s.RunOption4);
        std::vector<int> bends;
        for (int e = 1; e <= ec; ++e) {
            const std::int16_t node1 = r.I16();
            const std::int16_t own2 = r.I16();  // node 2: the resolved label stands for it
            const std::int16_t own3 = r.I16();
            const std::int16_t resolved1 = r.I16();
            const std::int16_t resolved2 = r.I16();
            elementSlots.push_back(SlotsOf(node1, own2, own3, resolved1, resolved2));
            r.F32();  // angle
            m.ElemGeom[e] = r.I16();
            m.ElemMat[e] = r.I16();
            m.ReleaseZ[e] = r.I16();
            m.ReleaseY[e] = r.I16();
            m.ElemTaper[e] = std::int16_t(std::abs(int(r.I16())));
            m.ElemPipeFlag[e] = r.I16();
            m.BeamType[e] = r.I16();
            if (!model::KnownLineType(m.BeamType[e])) {
                throw common::FormatError(path + ": element " + std::to_string(e) + " is of type " +
                                          std::to_string(m.BeamType[e]) + ", no line element type (0 to " +
                                          std::to_string(model::kLastLineType) +
                                          "): mend its E record and save the model again");
            }
            if (const char* what = model::UnmodelledLineTypeText(m.BeamType[e]);
                what && m.ElemGeom[e] != -1) {
                throw common::FormatError(path + ": element " + std::to_string(e) + " is of line type " +
                                          std::to_string(m.BeamType[e]) + ", " + what +
                                          ", which the solver would form as a plain beam (type 0) without "
                                          "what sets the type apart: give it type 0 in its E record to "
                                          "solve it as one");
            }
            m.ElemOwnNode1[e] = node1;
            const int master = resolved2 != 0 ? resolved2 : own2;
            if (m.ElemGeom[e] == -1 && node1 > 0 && master > 0 && node1 != master) {
                slaved.push_back({node1, e});
            }
            if (m.ElemGeom[e] == -1) {
                m.ElemNode1[e] = node1;
                m.ElemNode2[e] = node1;
            } else {
                m.ElemNode1[e] = resolved1;
                m.ElemNode2[e] = resolved2;
            }
            const std::int16_t bt = m.BeamType[e];
            // The end loads of a bend are prepared as those of a member pinned
            // at both ends.
            std::tie(m.ReleaseZ[e], m.ReleaseY[e]) = model::MemberReleases(
                bt, m.ReleaseZ[e], m.ReleaseY[e], pinJointed || model::IsBendLineType(bt));
            if (pinJointed && model::IsBendLineType(bt) && m.ElemGeom[e] != -1) {
                bends.push_back(e);
            }
        }
        RefuseBendsInPinJointedRun(path, bends);
        // The couples' records follow the elements', of the same length.
        constexpr std::size_t kRecordBytes = common::kConnectivityRecordBytes;
        for (int k = 1; k <= s.CC() && r.Remaining() >= kRecordBytes; ++k) {
            CoupleEnds c;
            c.Node1 = r.I16();
            c.Node2 = r.I16();
            const std::int16_t own3 = r.I16();
            const std::int16_t resolved1 = r.I16();
            const std::int16_t resolved2 = r.I16();
            r.Skip(kRecordBytes - 10);
            couples.push_back(c);
            coupleSlots.push_back(SlotsOf(c.Node1, c.Node2, own3, resolved1, resolved2));
        }
    }
    {
        const std::string path = s.ModelPath + ".XEN";
        const auto bytes = ReadBinary(path);
        common::RecordReader r(bytes, path);
        for (int e = 1; e <= ec; ++e) {
            m.ElemType[e] = r.I16();
            if (m.ElemType[e] >= 30 && !model::KnownListType(m.ElemType[e])) {
                throw common::FormatError(path + ": element " + std::to_string(e) + " is of type " +
                                          std::to_string(m.ElemType[e]) +
                                          ", not one the element library forms (" + model::kListTypesText +
                                          "): mend its S record and save the model again");
            }
            if (m.ElemType[e] >= 30) {
                const std::int16_t n = r.I16();
                if (n < 0 || n > 10) {
                    throw common::FormatError(path + ": element " + std::to_string(e) + " lists " +
                                              std::to_string(n) + " nodes");
                }
                if (!model::TakesNodeCount(m.ElemType[e], n)) {
                    throw common::FormatError(path + ": element " + std::to_string(e) + " of type " +
                                              std::to_string(m.ElemType[e]) + " lists " + std::to_string(n) +
                                              " nodes; the type takes " +
                                              model::FixedNodeCountsText(m.ElemType[e]) +
                                              ": mend its S record and save the model again");
                }
                m.ElemNodeCount[e] = n;
                for (int j = 1; j <= n; ++j) {
                    m.ElemNodes(e, j) = r.I16();
                }
            }
        }
    }
    // Release codes 0 to 3 only on a line element formed with its record's
    // codes: the end loads and the stiffness of any other code would each
    // take the member as something else. (An element with a node list keeps
    // its own option in the same field.)
    for (int e = 1; e <= ec; ++e) {
        if (m.ElemType[e] >= 30) {
            continue;
        }
        if (const std::string why =
                model::ReleaseCodeMisfit(e, m.BeamType[e], m.ElemGeom[e], m.ReleaseZ[e], m.ReleaseY[e]);
            !why.empty()) {
            throw common::FormatError(s.ModelPath + ".XEC: " + why + model::kMendReleaseCodeText);
        }
    }
    RefuseMembersOfNoLength(s, s.ModelPath + ".XEC");
    RefuseSlavedNodeUses(s, slaved, couples, s.ModelPath + ".XEC");
    m.HeldNodes = SolverHeldNodes(s, elementSlots, coupleSlots);
    {
        const std::string path = s.ModelPath + ".XEL";
        const auto bytes = ReadBinary(path);
        common::RecordReader r(bytes, path);
        for (int g = 1; g <= s.GC(); ++g) {
            r.Skip(3);  // kind
            float v[19] = {};
            for (int j = 1; j <= 18; ++j) {
                v[j] = r.F32();
            }
            m.GeomArea[g] = v[2];
            m.GeomIz[g] = v[4];
            m.GeomOD[g] = v[6];
            m.GeomWall[g] = v[7];
            m.GeomDepth[g] = common::SectionDepth(v[6], v[9], v[11]);
            r.Skip(kGeomRecordBytes - 3 - 18 * 4);  // an Integer and three values not used here
        }
        for (int mat = 1; mat <= s.MC(); ++mat) {
            float v[8] = {};
            for (int j = 1; j <= 7; ++j) {
                v[j] = r.F32();
            }
            r.Skip(kMatRecordBytes - 7 * 4);  // name
            m.MatE[mat] = v[1];
            m.MatDensity[mat] = v[3];
            m.MatNu[mat] = v[4];
            m.MatAlpha[mat] = v[5];
        }
    }
}

}  // namespace prep
