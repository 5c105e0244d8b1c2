/*
 * Turns the model in the store into definition text, one record per line, for the full save, the
 * model clipboard and the regions file of one element. Record functions build single lines through
 * the number styles, and the writers choose the items and append their lines to one MdlOutput. The
 * mark arrays tie the passes together: a non-zero entry means that the item is already written or
 * is to be left out. They must therefore be dimensioned before the systems are written and keep
 * their values until the standard order has run. A save also changes the store, since the
 * user-section rule, the signs of RestNode and the direction cosines are set on the way.
 */
#include "app/model/language/mdl_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "app/model/files/model_files.h"
#include "app/model/language/mdl_rewrite.h"
#include "app/model/save/model_save.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"

namespace model {

namespace {

// x with n significant digits in the short-form layout: no zero before the
// point, no trailing zeros, exponent form (E, sign, two or more digits) when
// the decimal exponent is below -4 or 7 and above, as for seven digits.
std::string DigitsForm(float x, int n)
{
    char buf[64];
    // The precision counts the digits after the point, so n - 1 gives n significant digits: .0125
    // with n = 8 prints as 1.2500000E-02. Taking the exponent from this text means it already
    // includes any carry from rounding. x must be finite, since the code below relies on finding
    // an E.
    std::snprintf(buf, sizeof buf, "%.*E", n - 1, double(x));
    std::string s = buf;
    std::string sign;
    if (!s.empty() && s[0] == '-') {
        sign = "-";
        s.erase(0, 1);
    }
    const std::size_t ePos = s.find('E');
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i) {
        if (s[i] != '.') {
            digits += s[i];
        }
    }
    const int exp = std::atoi(s.c_str() + ePos + 1);
    // Trailing zeros carry no value here because the exponent is held apart; 1.2500000E-02 leaves
    // the digits 125. One digit is kept, so zero ends as a single 0.
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    // Zero returns without its sign, so negative zero is written as 0 too.
    if (digits == "0") {
        return "0";
    }
    if (exp < -4 || exp >= 7) {
        std::string out = sign + digits.substr(0, 1);
        if (digits.size() > 1) {
            out += "." + digits.substr(1);
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        return out + e;
    }
    // With exponent -2 and digits 125, one zero goes between the point and the digits, giving
    // .0125.
    if (exp < 0) {
        return sign + "." + std::string(std::size_t(-exp - 1), '0') + digits;
    }
    // An exponent of 3 means four digits before the point. The digits 15 are then filled up to
    // 1500, while 125 with exponent 1 is split into 12.5.
    const std::size_t intLen = std::size_t(exp) + 1;
    if (digits.size() <= intLen) {
        return sign + digits + std::string(intLen - digits.size(), '0');
    }
    return sign + digits.substr(0, intLen) + "." + digits.substr(intLen);
}

// The text(n) value as the binary files hold it: cut or padded with blanks.
std::string WriterFixed(std::string s, std::size_t n)
{
    s.resize(n, ' ');
    return s;
}

// Entries run from 0 to the capacity so that labels index them directly. This has to come before
// anything is marked, since it starts a new round in which no item counts as written.
void ResizeMarks(ModelStore& s)
{
    s.NodeMark.Resize(0, s.MaxNodes);
    s.ElemMark.Resize(0, s.MaxElems);
    s.OffsetMark.Resize(0, s.MaxElems);
    s.PipeParamMark.Resize(0, s.MaxElems);
    s.CoupleMark.Resize(0, s.MaxCouples);
    s.CouplePropMark.Resize(0, s.MaxCouples);
    s.GeomMark.Resize(0, s.MaxProps);
    s.MatMark.Resize(0, s.MaxProps);
    s.IntConstMark.Resize(0, s.MaxProps);
    s.RealConstMark.Resize(0, s.MaxProps);
}

// Shrinks the arrays to the entries 0 and 1 once the writing is over. After this the marks say
// nothing about which items were written.
void ReleaseMarks(ModelStore& s)
{
    for (common::Array1<std::int16_t>* a :
         {&s.NodeMark, &s.ElemMark, &s.OffsetMark, &s.PipeParamMark, &s.CoupleMark, &s.CouplePropMark,
          &s.GeomMark, &s.MatMark, &s.IntConstMark, &s.RealConstMark}) {
        a->Resize(0, 1);
    }
}

// A label outside the array counts as unmarked, so such an item is written rather than silently
// dropped.
bool Unmarked(const common::Array1<std::int16_t>& marks, int i)
{
    return !marks.InRange(i) || marks[i] == 0;
}

// The user-section rule of the standard order: a code without designation
// and diameter is the user's own section, kind "USD", designation -g.
void UserSection(ModelStore& s, int g)
{
    // A designation below 0 qualifies as well, so applying the rule twice gives the same result:
    // code 4 becomes -4 and stays -4.
    if (s.GeomDesig[g] <= 0 && s.GeomOD[g] == 0) {
        s.GeomKind[g] = "USD";
        s.GeomDesig[g] = -g;
    }
}

}  // namespace

// ---- number styles ---------------------------------------------------------------

std::string MdlFloat(float x)
{
    const std::string seven = common::ShortFormSingle(x);
    // Infinities and NaN leave here because DigitsForm needs an exponent to parse, and a NaN would
    // fail the read-back test at any number of digits as it never equals itself.
    if (!std::isfinite(x)) {
        return seven;
    }
    // Seven digits are the form of the language; a float that they would not
    // give back takes the fewest further digits that do (nine always do).
    auto readsBack = [x](const std::string& s) {
        const std::optional<float> back = common::ParseSingle(s);
        return back && *back == x;
    };
    // For example, 16777216 in seven digits is 1.677722E+07, which reads back as 16777220. The
    // eight-digit form 1.6777216E+07 gives the same float and is used instead.
    if (readsBack(seven)) {
        return seven;
    }
    const std::string eight = DigitsForm(x, 8);
    return readsBack(eight) ? eight : DigitsForm(x, 9);
}

// The alternative held by each value picks its style, so callers must pass a real quantity as
// float and a label or code as a whole number. An empty list gives an empty text.
std::string MdlList(const std::vector<MdlValue>& values)
{
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += ",";
        }
        if (const auto* v = std::get_if<std::int32_t>(&values[i])) {
            out += std::to_string(*v);
        } else {
            out += MdlFloat(std::get<float>(values[i]));
        }
    }
    return out;
}

// The sign is looked up in the finished text, not in x, so the leading blank always agrees with
// what is printed.
std::string MdlSigned(float x)
{
    const std::string s = MdlFloat(x);
    return (s.empty() || s[0] != '-') ? " " + s : s;
}

std::string MdlSigned(std::int32_t x)
{
    return x < 0 ? std::to_string(x) : " " + std::to_string(x);
}

std::string MdlPrinted(std::int32_t x)
{
    return MdlSigned(x) + " ";
}

// The width is set first and commas are then swapped one for one, so the field keeps its length:
// "A,B" in width 8 becomes "A;B" and five blanks.
std::string MdlNameField(std::string name, std::size_t width)
{
    name.resize(width, ' ');
    std::replace(name.begin(), name.end(), ',', ';');
    return name;
}

// ---- record texts -------------------------------------------------------------------

std::string MdlVersionLine()
{
    // Each number brings its own leading blank, so 3, 1 and 0 would read "Rev  3 - 1 - 0" with two
    // blanks after Rev. The line holds no comma, so SplitMdlKeyAndLabel finds no keyword in it.
    return "Kestrav VERSION Rev " + MdlSigned(std::int32_t(kVersionMajor)) + " -" +
           MdlSigned(std::int32_t(kVersionMinor)) + " -" + MdlSigned(std::int32_t(kVersionRevision));
}

// Writes columns 0 to 9 of the system's row. WriteMdlCoordSystemsAndNodes tests column 9 to see
// whether the system is defined and whether it rests on three nodes, whose labels are then in
// columns 1 to 3.
std::string MdlCsysRecord(const ModelStore& store, int s)
{
    std::string out = "CSYS," + std::to_string(s);
    for (int j = 0; j <= 9; ++j) {
        out += "," + MdlFloat(store.CoordSysTable(s, j));
    }
    return out;
}

// The coordinates are local to the system named in the last field, so the two belong together.
// WriteMdlCoordSystemsAndNodes builds its own N records in global axes and does not use this
// function.
std::string MdlNodeRecord(const ModelStore& s, int n)
{
    return "N," +
           MdlList({n, s.NodeLocal(1, n), s.NodeLocal(2, n), s.NodeLocal(3, n), std::int32_t(s.NodeCsys[n])});
}

std::string MdlElementRecord(const ModelStore& s, int e)
{
    return "E," + MdlList({e, std::int32_t(s.ElemNode1[e]), std::int32_t(s.ElemNode2[e]),
                           std::int32_t(s.ElemNode3[e]), s.ElemRot[e], std::int32_t(s.ElemGeom[e]),
                           std::int32_t(s.ElemMat[e]), std::int32_t(s.ElemRelZ[e]),
                           std::int32_t(s.ElemRelY[e]), std::int32_t(s.ElemTaper[e]),
                           std::int32_t(s.BeamType[e]), std::int32_t(s.ElemCon[e]), s.ElemBendRadius[e]});
}

// The node labels vary in number, so their count is written ahead of them and the fields after
// them have no fixed position. The label is in the printed style: element 12 starts the line as
// "S, 12 ,".
std::string MdlListElementRecord(const ModelStore& s, int e, bool full)
{
    std::string out =
        "S," + MdlPrinted(e) + "," + std::to_string(s.ElemType[e]) + "," + std::to_string(s.ElemNodeCount[e]);
    for (int k = 1; k <= s.ElemNodeCount[e] && k <= s.ElemNodes.Hi1(); ++k) {
        out += "," + std::to_string(s.ElemNodes(k, e));
    }
    out += "," + std::to_string(s.ElemGeom[e]) + "," + std::to_string(s.ElemMat[e]) + "," +
           MdlFloat(s.ElemRot[e]) + "," + std::to_string(s.ElemRelZ[e]);
    if (full) {
        out += "," + MdlFloat(s.ElemF14[e]) + "," + std::to_string(s.ElemCon[e]);
    }
    return out;
}

std::string MdlCoupleRecord(const ModelStore& s, int c)
{
    return "SC," +
           MdlList({c, std::int32_t(s.CoupleNode1[c]), std::int32_t(s.CoupleNode2[c]), s.CoupleRot[c],
                    std::int32_t(s.CoupleF1[c]), std::int32_t(s.CoupleProp[c]), std::int32_t(s.CoupleF2[c])});
}

// The values come in as a record because they are read from the offset file, not from arrays of
// the store; WriteMdlOffsets joins the two steps.
std::string MdlOffsetRecord(int e, const ElemOffsetRecord& r)
{
    return "EOF," + MdlList({e, std::int32_t(r.Code), std::int32_t(r.End1RefElem), r.End1DX, r.End1DY,
                             r.End1DZ, std::int32_t(r.End2RefElem), r.End2DX, r.End2DY, r.End2DZ});
}

// The type comes from the store while the other values come from the parameter record, so the
// caller has to supply both for the same element.
std::string MdlPipeParamRecord(int e, std::int16_t type, const PipeParamRecord& r)
{
    return "PPARAM," + MdlList({e, std::int32_t(type), std::int32_t(r.End), r.KFlex, r.SifIn, r.SifOut,
                                r.BendRadius, r.MitreAngle});
}

// The first field is the node label, not the entry number i. RestNode is written with its sign, so
// callers must pass only entries that are still positive, that is, not yet written.
std::string MdlRestraintRecord(const ModelStore& s, int i)
{
    std::vector<MdlValue> v{std::int32_t(s.RestNode[i])};
    for (int j = 1; j <= 6; ++j) {
        v.push_back(std::int32_t(s.RestCodes(j, i)));
    }
    return "REST," + MdlList(v);
}

std::string MdlCouplePropRecord(const ModelStore& s, int p)
{
    std::vector<MdlValue> v{p};
    for (int j = 1; j <= 6; ++j) {
        v.push_back(s.StabStiff(j, p));
    }
    v.push_back(std::int32_t(s.StabFlag[p]));
    v.push_back(std::int32_t(s.StabCode[p]));
    return "STAB," + MdlList(v);
}

std::string MdlIntConstRecord(const ModelStore& s, int k)
{
    std::vector<MdlValue> v{k};
    for (int j = 0; j <= 6; ++j) {
        v.push_back(std::int32_t(s.IntConstTab(j, k)));
    }
    return "IC," + MdlList(v);
}

// The two tables alternate, giving fourteen values after the label: column 0 of RealConstTab,
// column 0 of RealConstTab2, then column 1 of each, and so on to column 6.
std::string MdlRealConstRecord(const ModelStore& s, int k)
{
    std::vector<MdlValue> v{k};
    for (int j = 0; j <= 6; ++j) {
        v.push_back(s.RealConstTab(j, k));
        v.push_back(s.RealConstTab2(j, k));
    }
    return "RC," + MdlList(v);
}

// Writes the code as it stands in the store. Where the user-section rule is wanted it must be
// applied beforehand, as WriteMdlStandardOrder does.
void WriteMdlGeomCode(MdlOutput& out, int g, bool anyDiameter)
{
    const ModelStore& s = out.store;
    // The shape is stored as a character code and goes out as that one character, not as a number.
    const char shape = char(s.GeomShape[g]);
    out.Line("GTAB1," + std::to_string(g) + "," + std::to_string(s.GeomType[g]) + "," +
             WriterFixed(s.GeomKind[g], 3) + "," + MdlSigned(s.GeomDesig[g]) + "," + std::string(1, shape) +
             "," + MdlSigned(s.GeomSectionPair(0, g)) + "," + MdlSigned(s.GeomSectionPair(1, g)));
    out.Line("GTAB2," +
             MdlList({g, s.GeomOD[g], s.GeomWall[g], s.GeomArea[g], s.GeomIz[g], s.GeomIy[g], s.GeomJ[g]}));
    out.Line("GTAB3," + MdlList({g, s.GeomShearAreaY[g], s.GeomShearAreaZ[g], s.GeomStressModY[g],
                                 s.GeomStressModZ[g], s.GeomTorsionMod[g]}));
    out.Line("GTAB4," + MdlList({g, s.GeomStressPtY(1, g), s.GeomStressPtZ(1, g), s.GeomStressPtY(2, g),
                                 s.GeomStressPtZ(2, g)}));
    out.Line("GTAB5," + MdlList({g, s.GeomStressPtY(3, g), s.GeomStressPtZ(3, g), s.GeomStressPtY(4, g),
                                 s.GeomStressPtZ(4, g), s.GeomTorsionStressMod[g]}));
    if ((anyDiameter || s.GeomOD[g] != 0) && s.PipeTablesPresent == 1) {
        // This is the field order of the GTABP record and does not follow the numbers in the array
        // names, so it must not be sorted.
        const float v[7] = {s.GeomExt7.At(g), s.GeomExt6.At(g), s.GeomExt1.At(g), s.GeomExt4.At(g),
                            s.GeomExt3.At(g), s.GeomExt5.At(g), s.GeomExt2.At(g)};
        const float sum = v[0] + v[1] + v[2] + v[3] + v[4] + v[5] + v[6];
        if (sum != 0) {
            out.Line("GTABP," + MdlList({g, v[0], v[1], v[2], v[3], v[4], v[5], v[6]}));
        }
    }
}

void WriteMdlMaterial(MdlOutput& out, int m)
{
    const ModelStore& s = out.store;
    out.Line("MTAB," + MdlSigned(std::int32_t(m)) + "," + MdlSigned(s.MatE[m]) + "," + MdlSigned(s.MatG[m]) +
             "," + MdlSigned(s.MatNu[m]) + "," + MdlSigned(s.MatDensity[m]) + "," + MdlSigned(s.MatAlpha[m]) +
             "," + MdlSigned(s.MatYield[m]) + "," + MdlNameField(s.MatName[m], 8) + "," +
             MdlSigned(s.MatUltimate[m]));
    // The records below belong to the pipework tables; without them a material is the single MTAB
    // line.
    if (s.PipeTablesPresent != 1) {
        return;
    }
    const float p[4] = {s.MatExt4.At(m), s.MatExt1.At(m), s.MatExt2.At(m), s.MatExt3.At(m)};
    if (p[0] + p[1] + p[2] + p[3] != 0) {
        out.Line("MTABP," + MdlList({m, p[0], p[1], p[2], p[3]}));
    }
    // At most fifteen points are written, fewer when the table is dimensioned for fewer.
    for (int i = 1; i <= 15; ++i) {
        if (!s.MatTempTab.InRange(i, m)) {
            break;
        }
        const float t = s.MatTempTab4(i, m);
        const float alpha = s.MatTempTab3(i, m);
        const float e = s.MatTempTab2(i, m);
        const float allow = s.MatTempTab(i, m);
        // The value t takes no part in the test, so a point with nothing but t is left out. The
        // point number goes into the record, so if points 1 and 3 are filled they are written as 1
        // and 3, not renumbered.
        if (alpha + e + allow != 0) {
            out.Line("MTABT," + MdlList({m, i, t, alpha, e, allow}));
        }
    }
}

void WriteMdlOffsets(MdlOutput& out, int e)
{
    out.Line(MdlOffsetRecord(e, ReadOffsetRecord(out.store, e)));
}

void WriteMdlPipeParams(MdlOutput& out, int e)
{
    // Calling an empty std::function would throw, so without a source the record is written from a
    // default PipeParamRecord.
    const PipeParamRecord rec = out.PipeParams ? out.PipeParams(e) : PipeParamRecord{};
    out.Line(MdlPipeParamRecord(e, out.store.ElemHasPipeParams[e], rec));
}

// The two modes differ for negative designations. Code 4 with designation -2 and no diameter
// becomes USD with -4 in the standard order, but keeps its kind and its -2 otherwise.
void ApplyUserSectionRule(ModelStore& store, bool standardOrder)
{
    for (int g = 1; g <= store.GeomCount && g <= store.GeomDesig.Hi(); ++g) {
        if (standardOrder) {
            UserSection(store, g);
        } else if (store.GeomDesig[g] == 0 && store.GeomOD[g] == 0) {
            store.GeomKind[g] = "USD";
            store.GeomDesig[g] = -g;
        }
    }
}

// ---- the writers ------------------------------------------------------------------------

void ClearMdlMarks(ModelStore& store)
{
    ResizeMarks(store);
}

void ReleaseMdlMarks(ModelStore& store)
{
    ReleaseMarks(store);
}

void WriteMdlCoordSystemsAndNodes(MdlOutput& out)
{
    ModelStore& s = out.store;
    // All CSYS records go out before the first node, so every N record that names a user system
    // follows the record defining it.
    for (int c = 6; c <= kMaxCoordSys; ++c) {
        if (s.CoordSysTable(c, 9) != 0) {
            out.Line(MdlCsysRecord(s, c));
        }
    }
    for (int c = 6; c <= kMaxCoordSys; ++c) {
        // Exactly -1 in column 9 marks a system placed by three nodes; only then are columns 1 to
        // 3 read as node labels.
        if (s.CoordSysTable(c, 9) != -1.0f) {
            continue;
        }
        for (int j = 1; j <= 3; ++j) {
            const float held = s.CoordSysTable(c, j);
            // The labels are held as floats and are rounded to a whole number before use as an
            // index. The range is tested while the value is still a double, and the negated form
            // of the test also rejects a NaN, so the conversion to int below only sees labels
            // within the array.
            const double v = common::RoundHalfEven(double(held));
            // Label 0 would read back as "the next free node" and add a node
            // at every save; it names no node to write.
            if (!(v >= 1 && v <= s.NodeX.Hi())) {
                continue;
            }
            const int n = int(v);
            // Given in global axes and system 0 whatever system the node was
            // entered in, since the system may be placed by this very node.
            out.Line("N," + MdlList({held, s.NodeX[n], s.NodeY[n], s.NodeZ[n], std::int32_t(0)}));
            // The mark keeps the standard order from writing the node a second time in its own
            // system, which would follow and replace this global definition.
            if (s.NodeMark.InRange(n)) {
                s.NodeMark[n] = 1;
            }
        }
    }
}

// Reads the marks but sets none, so a second call would repeat the marked kinds of item. Each kind
// has its own pass, which puts all nodes before the elements, and all elements before their pipe
// parameters and offsets.
void WriteMdlStandardOrder(MdlOutput& out)
{
    ModelStore& s = out.store;
    for (int n = 1; n <= s.NodeCount; ++n) {
        if (s.NodeDefined[n] != 0 && Unmarked(s.NodeMark, n)) {
            out.Line(MdlNodeRecord(s, n));
        }
    }
    for (int e = 1; e <= s.ElementCount; ++e) {
        if (!Unmarked(s.ElemMark, e)) {
            continue;
        }
        // Two different end nodes make a line element and a type of 30 or above a node-list
        // element. The tests are independent: an element that meets both gets both records, one
        // that meets neither gets none.
        if (s.ElemNode1[e] != s.ElemNode2[e]) {
            out.Line(MdlElementRecord(s, e));
        }
        if (s.ElemType[e] >= 30) {
            out.Line(MdlListElementRecord(s, e, true));
        }
    }
    for (int e = 1; e <= s.ElementCount; ++e) {
        if (s.ElemNode1[e] != s.ElemNode2[e] && Unmarked(s.PipeParamMark, e) && s.ElemHasPipeParams[e] > 0) {
            WriteMdlPipeParams(out, e);
        }
    }
    for (int e = 1; e <= s.ElementCount; ++e) {
        if (s.ElemOffsetCode[e] > 0 && Unmarked(s.OffsetMark, e)) {
            WriteMdlOffsets(out, e);
        }
    }
    for (int c = 1; c <= s.CoupleCount; ++c) {
        if (s.CoupleNode1[c] > 0 && Unmarked(s.CoupleMark, c)) {
            out.Line(MdlCoupleRecord(s, c));
        }
    }
    for (int g = 1; g <= s.GeomCount; ++g) {
        if (Unmarked(s.GeomMark, g)) {
            // The rule changes the store just before the code is written, so the store and the
            // text hold the same kind and designation. Marked codes are not touched here.
            UserSection(s, g);
            WriteMdlGeomCode(out, g);
        }
    }
    for (int m = 1; m <= s.MatCount; ++m) {
        if (Unmarked(s.MatMark, m)) {
            WriteMdlMaterial(out, m);
        }
    }
    for (int p = 1; p <= s.CouplePropCount; ++p) {
        if (Unmarked(s.CouplePropMark, p)) {
            out.Line(MdlCouplePropRecord(s, p));
        }
    }
    for (int k = 1; k <= s.IntConstCount; ++k) {
        if (Unmarked(s.IntConstMark, k)) {
            out.Line(MdlIntConstRecord(s, k));
        }
    }
    for (int k = 1; k <= s.RealConstCount; ++k) {
        if (Unmarked(s.RealConstMark, k)) {
            out.Line(MdlRealConstRecord(s, k));
        }
    }
    for (int i = 1; i <= s.RestCount; ++i) {
        if (s.RestNode[i] > 0) {
            out.Line(MdlRestraintRecord(s, i));
        }
        // Restraints have no mark array; a negative RestNode plays that part. An entry of -12 is
        // skipped above and turned back into 12 here, whether or not it was written in this pass.
        s.RestNode[i] = std::int16_t(std::abs(int(s.RestNode[i])));
    }
}

// The order of the steps matters: the marks are dimensioned, the defining nodes written, the old
// lines rewritten, and only then the remaining items added. A KeepMdlLayout other than 0 or 1 gets
// neither REFORMAT nor the rewrite.
std::string WriteModelDefinition(ModelStore& store, const std::vector<std::string>& oldText,
                                 const std::tm& now, const PipeParamSource& pipeParams)
{
    MdlOutput out(store);
    out.PipeParams = pipeParams;
    if (store.KeepMdlLayout == 0) {
        out.Line("REFORMAT");
    }
    out.Line(MdlVersionLine());
    out.Line("NAME," + store.ModelName);
    out.Line("TITLE," + store.ModelTitle);
    out.Line("UNIT," + store.ModelUnits);
    if (store.InchUnits == 1) {
        out.Line("UDEF," + MdlPrinted(1));
    }
    out.Line("DATE," + store.SaveDate);
    out.Line("TIME," + store.SaveTime);
    out.Line("BY," + store.ModelBy);
    out.Line("REF," + store.ModelRef);
    out.Line("DESC," + store.ModelDesc);

    ResizeMarks(store);
    // The destructor also runs when an offset record cannot be read and the writing throws.
    // Without it the marks would stay allocated and restraints already written would keep a
    // negative node label in the store.
    struct Release {
        ModelStore& s;
        ~Release()
        {
            ReleaseMarks(s);
            for (int i = 1; i <= s.RestCount && s.RestNode.InRange(i); ++i) {
                s.RestNode[i] = std::int16_t(std::abs(int(s.RestNode[i])));
            }
        }
    } release{store};

    // This has to precede the rewrite, since the nodes that place the systems are marked here.
    WriteMdlCoordSystemsAndNodes(out);
    if (store.KeepMdlLayout == 1) {
        for (const std::string& line : oldText) {
            // RewriteMdlLine changes the line it is given, and oldText belongs to the caller, so
            // it works on a copy.
            std::string copy = line;
            RewriteMdlLine(out, copy);
        }
        out.Line("COM, -------------------------  Model Amendments  " + common::ShortDateText(now) + "  " +
                 common::LongTimeText(now));
    }
    WriteMdlStandardOrder(out);
    out.Line("END OF DATA");

    // Reached only when the whole text was built; after an exception the direction cosines keep
    // their values.
    store.ElemCosX.Resize(0, store.MaxElems);
    store.ElemCosY.Resize(0, store.MaxElems);
    store.ElemCosZ.Resize(0, store.MaxElems);
    return out.text;
}

void WriteRegionsFile(const ModelStore& store, std::int16_t element)
{
    const int e = element;
    // The label is checked before the file is opened, so a wrong one leaves the regions file
    // untouched.
    if (e < 0 || e > store.ElemType.Hi()) {
        throw std::out_of_range("Element label out of range: " + std::to_string(e));
    }
    common::TextWriter w(ModelFilePath(store, ".UMRegions"), common::TextWriter::Mode::Append);
    // The nodes are written ahead of the S record that refers to them. Labels outside the node
    // arrays get no N record.
    for (int k = 1; k <= store.ElemNodeCount[e] && k <= store.ElemNodes.Hi1(); ++k) {
        const int n = store.ElemNodes(k, e);
        if (store.NodeX.InRange(n)) {
            w.Line(MdlNodeRecord(store, n));
        }
    }
    w.Line(MdlListElementRecord(store, e, false));
    w.Commit();
}

std::filesystem::path ClipboardFile(const std::string& userFolder)
{
    return common::ResolveNoCase(std::filesystem::path(userFolder) / "Buffer.mdl");
}

void WriteMdlClipboardItems(MdlOutput& out, bool properties)
{
    ModelStore& st = out.store;
    // A mark of 0 lets WriteMdlStandardOrder write the item and 1 holds it back. Every entry is
    // overwritten below, so earlier marks on property records do not survive; those on nodes,
    // elements and couples do.
    const std::int16_t mark = properties ? 0 : 1;
    for (int g = st.GeomMark.Lo(); g <= st.GeomMark.Hi(); ++g) {
        st.GeomMark[g] = mark;
    }
    for (int m = st.MatMark.Lo(); m <= st.MatMark.Hi(); ++m) {
        st.MatMark[m] = mark;
    }
    for (int p = st.CouplePropMark.Lo(); p <= st.CouplePropMark.Hi(); ++p) {
        st.CouplePropMark[p] = mark;
    }
    for (int k = st.IntConstMark.Lo(); k <= st.IntConstMark.Hi(); ++k) {
        st.IntConstMark[k] = 0;
    }
    for (int k = st.RealConstMark.Lo(); k <= st.RealConstMark.Hi(); ++k) {
        st.RealConstMark[k] = 0;
    }
    // Restraints are never copied.
    const std::int16_t rests = st.RestCount;
    // With a count of 0 the restraint pass does not run at all, so the signs of RestNode stay as
    // they were too. The real count must come back on both ways out, or the model would lose its
    // restraints.
    st.RestCount = 0;
    try {
        WriteMdlStandardOrder(out);
    } catch (...) {
        st.RestCount = rests;
        throw;
    }
    st.RestCount = rests;
}

namespace {

// True when a node, element or couple is left unmarked for the clipboard,
// by the tests the standard order writes them with (the systems' defining
// nodes are marked already).
bool ClipboardHoldsItems(const ModelStore& s)
{
    for (int n = 1; n <= s.NodeCount; ++n) {
        if (s.NodeDefined[n] != 0 && Unmarked(s.NodeMark, n)) {
            return true;
        }
    }
    for (int e = 1; e <= s.ElementCount; ++e) {
        // This joins the two tests that WriteMdlStandardOrder makes for E and S records. If those
        // change, this must change with them, or a copy could be refused or come out empty.
        if (Unmarked(s.ElemMark, e) && (s.ElemNode1[e] != s.ElemNode2[e] || s.ElemType[e] >= 30)) {
            return true;
        }
    }
    for (int c = 1; c <= s.CoupleCount; ++c) {
        if (s.CoupleNode1[c] > 0 && Unmarked(s.CoupleMark, c)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Failures are reported through the returned text: a std::exception raised while marking, asking,
// building or writing becomes a message, and the marks are released afterwards as on success.
std::string WriteMdlClipboard(ModelStore& store, const std::filesystem::path& file,
                              const ClipboardChoice& choice)
{
    std::string failure;
    try {
        MdlOutput out(store);
        ClearMdlMarks(store);
        // The systems go first so that their nodes are already marked when MarkItems runs. A
        // system alone therefore does not count as something to copy in the test below.
        WriteMdlCoordSystemsAndNodes(out);
        if (choice.MarkItems) {
            choice.MarkItems();
        }
        // A copy of groups that hold nothing would replace the clipboard
        // with an empty one: the clipboard the user has is kept, and nothing
        // more is asked.
        if (!ClipboardHoldsItems(store)) {
            failure = kClipboardNothingToCopy;
        } else {
            // A missing question counts as yes. It is asked only once there is something to copy.
            const bool properties = !choice.ChooseProperties || choice.ChooseProperties();
            out.PipeParams = choice.PipeParams;
            WriteMdlClipboardItems(out, properties);
            // The text is complete in memory before the file is touched, so an error while
            // building it leaves the previous clipboard in place.
            common::WriteFileAtomic(file, out.text);
        }
    } catch (const std::exception& e) {
        failure = std::string("The clipboard file could not be written: ") + e.what();
    }
    ReleaseMdlMarks(store);
    return failure;
}

}  // namespace model
