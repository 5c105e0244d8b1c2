#include "prep/model_reader.h"

#include <algorithm>
#include <cstdlib>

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
        for (int e = 1; e <= ec; ++e) {
            const std::int16_t node1 = r.I16();
            const std::int16_t own2 = r.I16();  // node 2: the resolved label stands for it
            r.I16();                            // node 3
            const std::int16_t resolved1 = r.I16();
            const std::int16_t resolved2 = r.I16();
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
            if (bt == 2 || bt == 3 || model::PinJointedLineType(bt)) {
                m.ReleaseZ[e] = 3;
                m.ReleaseY[e] = 3;
            }
            if (s.RunOption4 == 1) {
                m.ReleaseZ[e] = 3;
                m.ReleaseY[e] = 3;
            }
        }
        // The couples' records follow the elements', of the same length.
        constexpr std::size_t kRecordBytes = common::kConnectivityRecordBytes;
        for (int k = 1; k <= s.CC() && r.Remaining() >= kRecordBytes; ++k) {
            CoupleEnds c;
            c.Node1 = r.I16();
            c.Node2 = r.I16();
            r.Skip(kRecordBytes - 4);
            couples.push_back(c);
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
    RefuseSlavedNodeUses(s, slaved, couples, s.ModelPath + ".XEC");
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
