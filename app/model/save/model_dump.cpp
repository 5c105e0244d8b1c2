/*
 * Builds a text listing of the model, one item per line, from the arrays of the store and from two
 * record files, the offsets and the pipe parameters. DumpModel calls one function for each section
 * in a fixed order, and each function walks its labels upwards, so equal models give listings that
 * can be compared line by line. The short-lived Line object gathers the words of an item and
 * writes them when it is destroyed. Labels are printed as stored, and gaps in the numbering show
 * where a label was skipped.
 */
#include "app/model/save/model_dump.h"

#include <set>
#include <string>
#include <string_view>

#include "app/model/files/model_files.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/pipe_params.h"
#include "common/files.h"
#include "common/text.h"

namespace model {

namespace {

// One item line: a heading followed by blank-separated values.
class Line {
public:
    Line(std::ostream& out, std::string_view head) : out_(out) { text_ = std::string(head); }
    // The line reaches the stream only here. A Line without a name is written at the end of its
    // statement, a named one at the end of its block. Copying is disabled because a copy would
    // write the same line twice.
    ~Line() { out_ << text_ << '\n'; }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    // The blank goes in front of each word, so a head needs none at its end and no line ends in
    // one. Returning the object lets the calls be chained.
    Line& Word(std::string_view w)
    {
        text_ += ' ';
        text_ += w;
        return *this;
    }
    Line& Int(long v) { return Word(std::to_string(v)); }
    Line& Real(float v) { return Word(common::PlainFormSingle(v)); }
    // A text in double quotes, so blanks and empty texts stay visible.
    Line& Quoted(std::string_view s) { return Word("\"" + std::string(s) + "\""); }
    Line& Named(std::string_view name, long v) { return Word(name).Int(v); }
    Line& NamedReal(std::string_view name, float v) { return Word(name).Real(v); }
    // The group of a node, element or couple, only when it has one.
    Line& Group(long g) { return g != 0 ? Named("group", g) : *this; }

private:
    // Held by reference, so the stream must outlive the Line: the destructor still writes to it.
    std::ostream& out_;
    std::string text_;
};

// Gives the head of a numbered item: kind "Node" and n 12 make "Node 12:".
std::string DumpLabel(std::string_view kind, int n)
{
    return std::string(kind) + " " + std::to_string(n) + ":";
}

void DumpHeader(const ModelStore& s, std::ostream& out)
{
    Line(out, "Name").Quoted(s.ModelName);
    Line(out, "Title").Quoted(s.ModelTitle);
    Line(out, "Units").Quoted(s.ModelUnits);
    Line(out, "Description").Quoted(s.ModelDesc);
    Line(out, "By").Quoted(s.ModelBy);
    Line(out, "Reference").Quoted(s.ModelRef);
    Line(out, "InchUnits").Int(s.InchUnits);
    Line(out, "KeepMdlLayout").Int(s.KeepMdlLayout);
    Line(out, "Active")
        .Named("type", s.input.ActType)
        .Named("fe-type", s.input.ActFEType)
        .Named("fe-value", s.input.ActFENodeVal)
        .Named("fe-nodes", s.input.ActFENodes);
    // For nodes, elements and couples the count is the highest label to look at, not the number of
    // items listed. With a node count of 5 and node 3 undefined, four Node lines follow.
    Line(out, "Counts")
        .Named("elements", s.ElementCount)
        .Named("couples", s.CoupleCount)
        .Named("nodes", s.NodeCount)
        .Named("restraints", s.RestCount)
        .Named("geometric", s.GeomCount)
        .Named("materials", s.MatCount)
        .Named("couple-props", s.CouplePropCount)
        .Named("int-const", s.IntConstCount)
        .Named("real-const", s.RealConstCount);
    Line(out, "PipeTablesPresent").Int(s.PipeTablesPresent);
}

void DumpNodes(const ModelStore& s, std::ostream& out)
{
    for (int n = 1; n <= s.NodeCount; ++n) {
        // Only 0 means that the label holds no node. After PrepareModelForSave the mark can be
        // negative: node 12 used only to orient a straight element shows "defined -12", while an
        // end node 12 shows "defined 12".
        if (s.NodeDefined[n] == 0) {
            continue;
        }
        // The three values after "xyz" are the global position; those after "local" are the
        // co-ordinates in the system named by "csys", from which the save works out the global
        // ones.
        Line(out, DumpLabel("Node", n))
            .Named("defined", s.NodeDefined[n])
            .Word("xyz")
            .Real(s.NodeX[n])
            .Real(s.NodeY[n])
            .Real(s.NodeZ[n])
            .Named("csys", s.NodeCsys[n])
            .Word("local")
            .Real(s.NodeLocal(1, n))
            .Real(s.NodeLocal(2, n))
            .Real(s.NodeLocal(3, n))
            .Group(s.NodeGroup[n]);
    }
    for (int r = 1; r <= s.RestCount; ++r) {
        // A named Line, because the loop adds the six codes to it; it is written when the block
        // closes.
        Line line(out, DumpLabel("Restraint", r));
        line.Named("node", s.RestNode[r]).Word("codes");
        for (int j = 1; j <= 6; ++j) {
            line.Int(s.RestCodes(j, r));
        }
    }
}

void DumpCoordSystems(const ModelStore& s, std::ostream& out)
{
    // A set, so that a system used by many nodes and couples is listed once, and in ascending
    // order.
    std::set<int> used;
    for (int n = 1; n <= s.NodeCount; ++n) {
        if (s.NodeDefined[n] != 0 && s.NodeCsys[n] != 0) {
            used.insert(s.NodeCsys[n]);
        }
    }
    for (int c = 1; c <= s.CoupleCount; ++c) {
        if (s.CoupleNode1[c] != 0 && s.CoupleF2[c] != 0) {
            used.insert(s.CoupleF2[c]);
        }
    }
    // User systems are listed by their flag in column 9 even when nothing refers to them. Systems
    // 1 and 2 appear only when a node or couple names them, and system 0 never does, since a code
    // of 0 is not collected.
    for (int n = 3; n <= s.CoordSysTable.Hi1(); ++n) {
        if (s.CoordSysTable(n, 9) != 0) {
            used.insert(n);
        }
    }
    for (int n : used) {
        // The codes come straight from nodes and couples and may be negative or beyond the table.
        // Such a code has no row to read; it is still visible on the line of the item that uses
        // it.
        if (n < 0 || n > s.CoordSysTable.Hi1()) {
            continue;
        }
        Line line(out, DumpLabel("CoordSys", n));
        // All ten columns are written as reals, labels included: in a system from 6 up with -1 in
        // column 9, columns 1 to 3 hold node labels.
        for (int j = 0; j <= 9; ++j) {
            line.Real(s.CoordSysTable(n, j));
        }
    }
}

void DumpElements(ModelStore& s, std::ostream& out)
{
    for (int e = 1; e <= s.ElementCount; ++e) {
        // Types from 30 up are node-list elements. They must be taken before the test of the end
        // nodes below, because their two end labels can both be 0 and they would then be skipped.
        if (s.ElemType[e] > 29) {
            Line line(out, DumpLabel("Element", e));
            line.Word("list").Named("type", s.ElemType[e]).Named("nodes", s.ElemNodeCount[e]).Word(":");
            // At most ten labels are written, while "nodes" gives the stored count.
            for (int j = 1; j <= s.ElemNodeCount[e] && j <= 10; ++j) {
                line.Int(s.ElemNodes(j, e));
            }
            line.Named("geom", s.ElemGeom[e])
                .Named("mat", s.ElemMat[e])
                .NamedReal("rot", s.ElemRot[e])
                .Named("value", s.ElemRelZ[e])
                .NamedReal("real", s.ElemF14[e])
                .Named("con", s.ElemCon[e])
                .Group(s.ElemGroup[e]);
            continue;
        }
        if (s.ElemNode1[e] == s.ElemNode2[e]) {
            continue;  // no element with this label
        }
        Line(out, DumpLabel("Element", e))
            .Word("line")
            .Word("nodes")
            .Int(s.ElemNode1[e])
            .Int(s.ElemNode2[e])
            .Int(s.ElemNode3[e])
            .NamedReal("rot", s.ElemRot[e])
            .Named("geom", s.ElemGeom[e])
            .Named("mat", s.ElemMat[e])
            .Named("relz", s.ElemRelZ[e])
            .Named("rely", s.ElemRelY[e])
            .Named("taper", s.ElemTaper[e])
            .Named("type", s.BeamType[e])
            .Named("con", s.ElemCon[e])
            .NamedReal("radius", s.ElemBendRadius[e])
            .NamedReal("real", s.ElemF14[e])
            .Named("pipe", s.ElemHasPipeParams[e])
            .Named("offset", s.ElemOffsetCode[e])
            .Group(s.ElemGroup[e]);
    }
    for (int c = 1; c <= s.CoupleCount; ++c) {
        // A couple is left out only when both ends are 0; with one end set it is still listed.
        if (s.CoupleNode1[c] == 0 && s.CoupleNode2[c] == 0) {
            continue;
        }
        Line(out, DumpLabel("Couple", c))
            .Word("nodes")
            .Int(s.CoupleNode1[c])
            .Int(s.CoupleNode2[c])
            .Word(s.CoupleNode1[c] == s.CoupleNode2[c] ? "ground" : "between")
            .NamedReal("rot", s.CoupleRot[c])
            .Named("ref", s.CoupleF1[c])
            .Named("prop", s.CoupleProp[c])
            .Named("csys", s.CoupleF2[c])
            .Group(s.CoupleGroup[c]);
    }
    // Offsets live in their own file. This return leaves the whole function, so anything added
    // after it would be skipped for a model whose offset file is not open.
    if (!s.OffsetFile.IsOpen()) {
        return;
    }
    for (int e = 1; e <= s.ElementCount; ++e) {
        if (s.ElemOffsetCode[e] <= 0) {
            continue;
        }
        // The code on this line comes from the file record, whereas "offset" on the element's line
        // comes from the store, so the two can be compared.
        const ElemOffsetRecord r = ReadOffsetRecord(s, e);
        Line(out, DumpLabel("Offset", e))
            .Named("code", r.Code)
            .Named("end1-ref", r.End1RefElem)
            .Real(r.End1DX)
            .Real(r.End1DY)
            .Real(r.End1DZ)
            .Named("end2-ref", r.End2RefElem)
            .Real(r.End2DX)
            .Real(r.End2DY)
            .Real(r.End2DZ);
    }
}

// Codes are listed from 1 to their counts with no test for empty ones, so each kind has as many
// lines as its count in the header.
void DumpProperties(const ModelStore& s, std::ostream& out)
{
    for (int g = 1; g <= s.GeomCount; ++g) {
        Line line(out, DumpLabel("Geom", g));
        line.Word("kind")
            .Quoted(s.GeomKind[g])
            .Named("desig", s.GeomDesig[g])
            .Named("type", s.GeomType[g])
            .Named("shape", s.GeomShape[g])
            .Word("pair")
            .Real(s.GeomSectionPair(0, g))
            .Real(s.GeomSectionPair(1, g))
            .NamedReal("od", s.GeomOD[g])
            .NamedReal("wall", s.GeomWall[g])
            .NamedReal("area", s.GeomArea[g])
            .NamedReal("iy", s.GeomIy[g])
            .NamedReal("iz", s.GeomIz[g])
            .NamedReal("j", s.GeomJ[g])
            .NamedReal("shear-y", s.GeomShearAreaY[g])
            .NamedReal("shear-z", s.GeomShearAreaZ[g])
            .NamedReal("mod-y", s.GeomStressModY[g])
            .NamedReal("mod-z", s.GeomStressModZ[g])
            .NamedReal("tors-mod", s.GeomTorsionMod[g])
            .NamedReal("tors-stress-mod", s.GeomTorsionStressMod[g])
            .Word("points");
        // Each point is written as a y and z pair: y1 z1 y2 z2 and so on, eight numbers in all.
        for (int k = 1; k <= 4; ++k) {
            line.Real(s.GeomStressPtY(k, g)).Real(s.GeomStressPtZ(k, g));
        }
    }
    for (int m = 1; m <= s.MatCount; ++m) {
        Line(out, DumpLabel("Material", m))
            .Quoted(s.MatName[m])
            .NamedReal("e", s.MatE[m])
            .NamedReal("g", s.MatG[m])
            .NamedReal("nu", s.MatNu[m])
            .NamedReal("density", s.MatDensity[m])
            .NamedReal("alpha", s.MatAlpha[m])
            .NamedReal("yield", s.MatYield[m])
            .NamedReal("ultimate", s.MatUltimate[m]);
    }
    for (int p = 1; p <= s.CouplePropCount; ++p) {
        Line line(out, DumpLabel("CoupleProp", p));
        line.Named("flag", s.StabFlag[p]).Named("code", s.StabCode[p]).Word("stiffness");
        // For a code with flag 8 these are not all stiffnesses: the save puts GeomOD, GeomWall and
        // MatYield of the element named by "code" in places 1 to 3.
        for (int j = 1; j <= 6; ++j) {
            line.Real(s.StabStiff(j, p));
        }
    }
    for (int c = 1; c <= s.IntConstCount; ++c) {
        Line line(out, DumpLabel("IntConst", c));
        for (int j = 0; j <= 6; ++j) {
            line.Int(s.IntConstTab(j, c));
        }
    }
    for (int c = 1; c <= s.RealConstCount; ++c) {
        Line line(out, DumpLabel("RealConst", c));
        for (int j = 0; j <= 6; ++j) {
            line.Real(s.RealConstTab(j, c));
        }
        // The bar separates the seven values of the first table from the seven of the second, both
        // for the same code.
        line.Word("|");
        for (int j = 0; j <= 6; ++j) {
            line.Real(s.RealConstTab2(j, c));
        }
    }
}

void DumpPipeParams(const ModelStore& s, std::ostream& out)
{
    const fs::path xep = ModelFilePath(s, kPipeParamExt);
    // A model without this file simply gets no PipeParams lines; the test comes first so that no
    // open is tried on a missing file.
    if (!common::FileExistsNoCase(xep)) {
        return;
    }
    const common::RecordFile file = OpenPipeParamFile(xep, common::OpenMode::Read);
    for (int e = 1; e <= s.ElementCount; ++e) {
        if (s.ElemHasPipeParams[e] <= 0) {
            continue;
        }
        // Records are found by element label, so no separate index is needed.
        const PipeParamRecord r = ReadPipeParams(file, e);
        Line(out, DumpLabel("PipeParams", e))
            .Named("type", r.Type)
            .Named("end", r.End)
            .NamedReal("kflex", r.KFlex)
            .NamedReal("sif-in", r.SifIn)
            .NamedReal("sif-out", r.SifOut)
            .NamedReal("radius", r.BendRadius)
            .NamedReal("mitre", r.MitreAngle);
    }
}

void DumpPipeTables(const ModelStore& s, std::ostream& out)
{
    // The tables may be undimensioned, or dimensioned for fewer codes than the model now has: with
    // 5 geometric codes and an upper bound of 4, the whole section is left out. Only these two
    // arrays are tested, so the other pipework tables must be dimensioned along with them.
    if (s.GeomExt1.Empty() || s.MatTempTab.Empty() || s.GeomExt1.Hi() < s.GeomCount ||
        s.MatTempTab.Hi2() < s.MatCount) {
        return;
    }
    for (int g = 1; g <= s.GeomCount; ++g) {
        Line(out, DumpLabel("PipeGeom", g))
            .Real(s.GeomExt1[g])
            .Real(s.GeomExt2[g])
            .Real(s.GeomExt3[g])
            .Real(s.GeomExt4[g])
            .Real(s.GeomExt5[g])
            .Real(s.GeomExt6[g])
            .Real(s.GeomExt7[g]);
    }
    for (int m = 1; m <= s.MatCount; ++m) {
        Line(out, DumpLabel("PipeMat", m))
            .Real(s.MatExt1[m])
            .Real(s.MatExt2[m])
            .Real(s.MatExt3[m])
            .Real(s.MatExt4[m]);
        for (int t = 1; t <= 15; ++t) {
            const float row[] = {s.MatTempTab(t, m), s.MatTempTab2(t, m), s.MatTempTab3(t, m),
                                 s.MatTempTab4(t, m)};
            // A row is skipped only when all four values are 0; one value is enough to keep it.
            // The row number in the head shows which rows were left out.
            if (row[0] == 0 && row[1] == 0 && row[2] == 0 && row[3] == 0) {
                continue;
            }
            Line(out, "PipeMatTemp " + std::to_string(m) + " row " + std::to_string(t) + ":")
                .Real(row[0])
                .Real(row[1])
                .Real(row[2])
                .Real(row[3]);
        }
    }
}

}  // namespace

void DumpModel(ModelStore& store, std::ostream& out)
{
    DumpHeader(store, out);
    DumpNodes(store, out);
    DumpCoordSystems(store, out);
    DumpElements(store, out);
    DumpProperties(store, out);
    DumpPipeParams(store, out);
    DumpPipeTables(store, out);
}

}  // namespace model
