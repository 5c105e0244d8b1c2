/*
 * Writes the query listing of one beam element, solid or couple as fixed-column text, saves it
 * beside the model and shows it. ElementQuery asks ElementListing for the text, which writes a
 * heading line and lets a Reports object append the report for the kind asked. Reports reads the
 * model store and the session's options and task mode, and its sections all append to one Listing,
 * so the order of calls is the order of the text. Data kept in side files is read when its section
 * is reached, and a missing or unreadable file never stops the listing.
 */
#include "app/views/element_query.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <span>
#include <vector>

#include "app/loads/load_entries.h"
#include "app/loads/load_geometry.h"
#include "app/loads/load_interpreter.h"
#include "app/loads/load_totals.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/save/solver_values.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "app/model/store/pipe_params.h"
#include "app/session/session.h"
#include "app/views/entity_info.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/text.h"

namespace views {

namespace {

// A value as the listing shows it: a number that is not finite shows 0.
float Finite(double x)
{
    // The test follows the narrowing, so a double too large for a float, such as 1e39, also shows
    // 0.
    const float f = float(x);
    return std::isfinite(f) ? f : 0.0f;
}

// The listing's items: texts as they stand, numbers with the sign place and
// one trailing blank, trimmed whole numbers, values right-aligned through a
// number pattern, values through a pattern with nothing added, tabs and line
// ends.
class Listing {
public:
    // Each item returns the listing itself, so a row is written as one chain that runs from left
    // to right.
    Listing& T(std::string_view s)
    {
        line_.Text(s);
        return *this;
    }
    Listing& N(std::int32_t x)
    {
        line_.Integer(x);
        return *this;
    }
    Listing& S(float x)
    {
        line_.Single(Finite(x));
        return *this;
    }
    // Str leaves a place for the sign; trimming removes it, so labels start exactly at the column
    // of the tab before them.
    Listing& LT(std::int32_t x)
    {
        line_.Text(common::Trim(common::Str(x)));
        return *this;
    }
    // Takes the value through Finite, so a division by zero in the stored data cannot put text
    // such as "inf" into a number column.
    Listing& FR(double x, std::string_view pattern, std::int16_t width)
    {
        line_.Text(model::FormatRight(Finite(x), pattern, width));
        return *this;
    }
    Listing& P(double x, std::string_view pattern)
    {
        line_.Text(common::FormatSingle(Finite(x), pattern));
        return *this;
    }
    Listing& Tab(int column)
    {
        line_.Tab(column);
        return *this;
    }
    Listing& End()
    {
        line_.Text("\r\n");
        return *this;
    }
    const std::string& Str() const { return line_.Str(); }

private:
    common::PrintLine line_;
};

// A fixed-length name (material names take 8 characters, kinds 3).
std::string Fixed(const std::string& s, std::size_t n)
{
    // Cuts first and pads after, so the length is exact either way: with n = 8, "STEEL" gets three
    // blanks. The columns that follow rely on that.
    std::string t = s.substr(0, n);
    t.resize(n, ' ');
    return t;
}

// Single-precision values of a byte stream read from position `at`
// (0-based); values beyond the end of the stream read as 0.
std::vector<float> ReadFloats(const std::vector<std::uint8_t>& bytes, std::int64_t at, int count)
{
    std::vector<float> v(std::size_t(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        // A value counts only when all four of its bytes are there. From position 8 in a stream of
        // 14 bytes, the first value uses bytes 8 to 11; the second would need 12 to 15 and stays
        // 0.
        const std::int64_t p = at + std::int64_t(i) * 4;
        if (p >= 0 && p + 4 <= std::int64_t(bytes.size())) {
            common::RecordReader r(std::span<const std::uint8_t>(bytes).subspan(std::size_t(p), 4));
            v[std::size_t(i)] = r.F32();
        }
    }
    return v;
}

float Sum(const std::vector<float>& v)
{
    // Used as a test for data: a record of zeros, which is also what ReadFloats gives beyond the
    // end of a file, adds up to 0 and its section is left out.
    float s = 0;
    for (float x : v) {
        s = s + x;
    }
    return s;
}

// A whole file, or nothing when it is missing or cannot be read.
std::vector<std::uint8_t> ReadModelFile(const model::ModelStore& st, const char* ext)
{
    // Failures are swallowed on purpose. The caller gets an empty stream, ReadFloats turns that
    // into zeros, and the listing goes on without the section.
    try {
        const std::string path = common::ModelFile(st.ModelPath, ext);
        if (common::FileExistsNoCase(path)) {
            return common::ReadAllBytes(path);
        }
    } catch (const std::exception&) {
    }
    return {};
}

// A whole number from a stored real, halves to the even neighbour.
std::int32_t RoundEven(float x)
{
    // 2.5 gives 2 and 3.5 gives 4. The bound keeps the conversion to 32 bits defined; a NaN fails
    // the comparison as well and gives 0.
    const double r = common::RoundHalfEven(double(x));
    return std::abs(r) < 2.0e9 ? std::int32_t(r) : 0;
}

// Writes the sections of one report. It holds references only, so the session and the listing must
// outlive it. The three public reports choose the sections; the private ones add rows at the
// current end of the listing and rely on the caller for order, and some for the heading too.
class Reports {
public:
    Reports(shell::Session& s, Listing& w) : s_(s), st_(s.store), w_(w) {}

    void NodeTable(std::int32_t label, int count, int kind);
    void BeamElementReport(std::int16_t L, float length);
    void CoupleReport(std::int16_t n);
    void SolidReport(std::int16_t n);

private:
    void Material(std::int16_t m);
    void CurveRows(std::int32_t c);
    void GeneralSection(std::int16_t L, std::int16_t c, std::int16_t m, float length);
    void TubeSection(std::int16_t c);
    void Foundation(std::int16_t L);
    void Design(std::int16_t L, float length);
    // The length is passed by reference because this section may replace it; BeamElementReport
    // hands the result on to Loads.
    void Offsets(std::int16_t L, float& memberLength);
    void Pipework(std::int16_t L);
    void ExtendedPipework(std::int16_t c, std::int16_t m);
    void Derived(std::int16_t c, std::int16_t m, float length);
    void Loads(std::int16_t L, std::int16_t c, std::int16_t m, float length, float memberLength);
    // Load values as the listing shows them: per thousand in engineer's units.
    void LoadValue(float x);
    void TotalValues(float fx, float fy, float fz);

    shell::Session& s_;
    model::ModelStore& st_;
    Listing& w_;
};

// Lists up to `count` nodes of one item. `kind` tells where the labels come from: 1 the three beam
// nodes, 2 the two couple nodes, anything else the node table of a solid. This numbering is not
// that of ElementListing, where 2 is a solid and 3 a couple.
void Reports::NodeTable(std::int32_t label, int count, int kind)
{
    w_.T("Nodes                    Definition System                          Global Cartesian ").End();
    w_.T("    CSys           X            Y            Z            X            Y            Z").End();
    for (int i = 1; i <= count; ++i) {
        std::int32_t k = 0;
        if (kind == 1) {
            k = i == 1 ? st_.ElemNode1.At(label) : i == 2 ? st_.ElemNode2.At(label) : st_.ElemNode3.At(label);
        } else if (kind == 2) {
            k = i == 1 ? st_.CoupleNode1.At(label) : st_.CoupleNode2.At(label);
        } else {
            k = st_.ElemNodes.At(i, label);
        }
        // A label of 0 means that the place is unused, as with a beam that has no third node, and
        // there are no coordinates to look up.
        if (k == 0) {
            continue;
        }
        const std::int16_t system = st_.NodeCsys.At(k);
        w_.LT(k).Tab(6).N(system).Tab(10);
        for (int j = 1; j <= 3; ++j) {
            w_.FR(st_.NodeLocal.At(j, k), "#####0.0000", 13);
        }
        // The global columns are filled only for a node defined in a numbered system; for system 0
        // they stay blank.
        if (system >= 1) {
            w_.FR(st_.NodeX.At(k), "#####0.0000", 13);
            w_.FR(st_.NodeY.At(k), "#####0.0000", 13);
            w_.FR(st_.NodeZ.At(k), "#####0.0000", 13);
        }
        w_.End();
    }
}

// Writes the row alone. Both callers print the column heading just before, and the widths here
// have to match it.
void Reports::Material(std::int16_t m)
{
    w_.LT(m).Tab(6).T(Fixed(st_.MatName.At(m), 8));
    w_.FR(st_.MatE.At(m), "0.000E+00", 11).FR(st_.MatG.At(m), "0.000E+00", 11);
    w_.FR(st_.MatDensity.At(m), "0.000E+00", 11).FR(st_.MatNu.At(m), "0.000", 6);
    w_.FR(st_.MatAlpha.At(m), "0.000E+00", 11).FR(st_.MatYield.At(m), "0.000E+00", 11);
    w_.FR(st_.MatUltimate.At(m), "0.000E+00", 11).End();
}

// The two rows of load-displacement curve c (real-constant set c).
void Reports::CurveRows(std::int32_t c)
{
    // Both rows use the same set number: the seven X values come from the first table and the Y
    // values at the same places from the second.
    w_.LT(c).Tab(7).T("X ");
    for (int i = 0; i <= 6; ++i) {
        w_.FR(st_.RealConstTab.At(i, c), "0.000E+00", 11);
    }
    w_.End().Tab(7).T("Y ");
    for (int i = 0; i <= 6; ++i) {
        w_.FR(st_.RealConstTab2.At(i, c), "0.000E+00", 11);
    }
    w_.End();
}

// Describes a section without an outside diameter, and the taper section after it when the element
// has one. Each code gets two lines, in step with the two heading lines, then its stress points.
void Reports::GeneralSection(std::int16_t L, std::int16_t c, std::int16_t m, float length)
{
    w_.T("Code   Designation       Iz         Iy         J        Diam     Wall").End();
    w_.T("     Type    Area        Sz         Sy        Sx      Tot.Mass  Tot.Length").End();
    const std::int16_t taper = st_.ElemTaper.At(L);
    const float density = st_.MatDensity.At(m);
    auto lines = [&](std::int16_t k) {
        const float od = st_.GeomOD.At(k);
        const std::int32_t desig = st_.GeomDesig.At(k);
        w_.LT(k);
        // The name has three sources: a designation number prints with its kind, a code with
        // neither number nor diameter is user defined, and a diameter makes it a pipe.
        // BeamElementReport comes here only when code c has no diameter, so the pipe case can
        // arise only for the taper code.
        if (desig != 0) {
            w_.Tab(7).T(Fixed(st_.GeomKind.At(k), 3)).N(desig);
        }
        if (desig == 0 && od == 0) {
            w_.Tab(7).T("USER DEF");
        }
        if (od != 0) {
            w_.Tab(7).T("PIPE");
        }
        w_.Tab(21).FR(st_.GeomIz.At(k), "0.000E+00", 11).FR(st_.GeomIy.At(k), "0.000E+00", 11);
        w_.FR(st_.GeomJ.At(k), "0.000E+00", 11);
        if (od != 0) {
            // The line stays open: the next line's tab starts a new one.
            w_.FR(od, "#####0.0000", 11).FR(st_.GeomWall.At(k), "###0.00000", 11);
        } else {
            w_.End();
        }
        // Takes the whole element length for either code: length 2, density 7850 and area 0.01
        // give 157.
        const float mass = length * density * st_.GeomArea.At(k);
        w_.Tab(6).N(st_.GeomType.At(k)).Tab(10).FR(st_.GeomArea.At(k), "0.000E+00", 11);
        w_.FR(st_.GeomStressModY.At(k), "0.000E+00", 11).FR(st_.GeomStressModZ.At(k), "0.000E+00", 11);
        w_.FR(st_.GeomTorsionMod.At(k), "0.000E+00", 11).FR(mass, "#####0.0000", 11);
        w_.FR(length, "#####0.000", 11).End();
    };
    lines(c);
    if (taper != 0) {
        lines(taper);
    }
    w_.T("GEOMETRIC STRESS POINTS").End();
    w_.T("Code          Lz         Lz         Lz         Lz        Az         Zt").End();
    w_.T("No            Ly         Ly         Ly         Ly        Ay").End();
    auto rows = [&](std::int16_t k) {
        float sum = 0;
        for (int i = 1; i <= 4; ++i) {
            sum = sum + st_.GeomStressPtZ.At(i, k);
        }
        for (int i = 1; i <= 4; ++i) {
            sum = sum + st_.GeomStressPtY.At(i, k);
        }
        sum = sum + st_.GeomShearAreaZ.At(k) + st_.GeomShearAreaY.At(k) + st_.GeomTorsionStressMod.At(k);
        // A code whose stress point values add up to 0, as they do when none is entered, gets no
        // rows.
        if (sum == 0) {
            return;
        }
        w_.LT(k).Tab(10);
        for (int i = 1; i <= 4; ++i) {
            w_.FR(st_.GeomStressPtZ.At(i, k), "0.000E+00", 11);
        }
        w_.FR(st_.GeomShearAreaZ.At(k), "0.000E+00", 11).FR(st_.GeomTorsionStressMod.At(k), "0.000E+00", 11);
        w_.End().Tab(10);
        for (int i = 1; i <= 4; ++i) {
            w_.FR(st_.GeomStressPtY.At(i, k), "0.000E+00", 11);
        }
        w_.FR(st_.GeomShearAreaY.At(k), "0.000E+00", 11).End();
    };
    rows(c);
    if (taper != 0) {
        rows(taper);
    }
}

// Describes a section with an outside diameter. Unlike GeneralSection it takes no account of a
// taper code and prints the stress point rows even when they are all zero.
void Reports::TubeSection(std::int16_t c)
{
    w_.T("Code   Type   Area         Iy         J          S          Diam     Wall").End();
    w_.LT(c).Tab(7).T("PIPE").Tab(11).FR(st_.GeomArea.At(c), "0.000E+00", 11);
    w_.FR(st_.GeomIy.At(c), "0.000E+00", 11).FR(st_.GeomJ.At(c), "0.000E+00", 11);
    w_.FR(st_.GeomStressModY.At(c), "0.000E+00", 11).FR(st_.GeomOD.At(c), "#####0.0000", 11);
    w_.FR(st_.GeomWall.At(c), "###0.00000", 11);
    if (st_.GeomKind.At(c) == "USD") {
        w_.T("  USD");
    }
    w_.End();
    w_.T("GEOMETRIC STRESS POINTS").End();
    w_.T("Code          Lz         Lz         Lz         Lz        Az         Zt").End();
    w_.T("No            Ly         Ly         Ly         Ly        Ay").End();
    w_.LT(c).Tab(10);
    for (int i = 1; i <= 4; ++i) {
        w_.FR(st_.GeomStressPtZ.At(i, c), "0.000E+00", 11);
    }
    w_.FR(st_.GeomShearAreaZ.At(c), "0.000E+00", 11).FR(st_.GeomTorsionStressMod.At(c), "0.000E+00", 11);
    w_.End().Tab(10);
    for (int i = 1; i <= 4; ++i) {
        w_.FR(st_.GeomStressPtY.At(i, c), "0.000E+00", 11);
    }
    w_.FR(st_.GeomShearAreaY.At(c), "0.000E+00", 11).End();
}

// Handles beam types 7 and 8, the only ones BeamElementReport sends here. Both start from the
// element's integer-constant set; type 8 lists its constants 1 to 6 as they are, while type 7
// takes constant 1 as the number of a couple property and lists that.
void Reports::Foundation(std::int16_t L)
{
    const std::int16_t beam = st_.BeamType.At(L);
    const std::int16_t co = st_.ElemCon.At(L);
    w_.T("FOUNDATION PROPERTIES").End();
    w_.T("IC Constant =").N(co).T("  Coordinate Sys =").N(st_.IntConstTab.At(0, co));
    if (beam == 8) {
        w_.End().T("RC Constants ");
        for (int i = 1; i <= 6; ++i) {
            w_.N(st_.IntConstTab.At(i, co));
        }
        w_.End();
        return;
    }
    const std::int16_t j = st_.IntConstTab.At(1, co);
    // Without a couple property there is nothing to look up, so the line is closed and the section
    // ends.
    if (j == 0) {
        w_.End();
        return;
    }
    const std::int16_t flag = st_.StabFlag.At(j);
    w_.T("  Foundation Constants (Couple) ");
    if (flag == 4) {
        w_.T("Non-Linear Spring");
    } else if (flag == 10 || flag == 12) {
        w_.T("Compressive Gap");
    } else if (flag == 11) {
        w_.T("Tensile Gap");
    }
    w_.End();
    w_.T("Prop  Type    CO        K1        K2         K3         K4         K5         K6").End();
    w_.LT(j).Tab(7).N(flag).Tab(14).N(st_.StabCode.At(j)).Tab(18);
    for (int i = 1; i <= 6; ++i) {
        w_.FR(st_.StabStiff.At(i, j), "0.000E+00", 11);
    }
    w_.End();
    const float k1 = st_.StabStiff.At(1, j);
    // A negative first stiffness is a reference, not a stiffness: -3 means load-displacement curve
    // 3, whose rows follow.
    if (k1 < 0) {
        w_.T("Non-Linear Normal Stiffness").End();
        CurveRows(RoundEven(std::abs(k1)));
    }
}

// Part of the design task only. Without design data of its own the member is listed with the
// element length for all three lengths and a factor of 1 for both axes.
void Reports::Design(std::int16_t L, float length)
{
    w_.T("EFFECTIVE LENGTHS ETC  El Lenght =").S(length).End();
    w_.T("      Eff.Lx     Kx         Eff.Ly     Ky         Llb").End();
    if (st_.MemberDesignFlag.At(L) == 1) {
        w_.FR(st_.MemEffLx.At(L), "####0.000", 11).FR(st_.MemKx.At(L), "#0.000", 11);
        w_.FR(st_.MemEffLy.At(L), "####0.000", 11).FR(st_.MemKy.At(L), "#0.000", 11);
        w_.FR(st_.MemLlb.At(L), "####0.000", 11).End();
    } else {
        w_.FR(length, "####0.000", 11).FR(1.0, "#0.000", 11).FR(length, "####0.000", 11);
        w_.FR(1.0, "#0.000", 11).FR(length, "####0.000", 11).End();
    }
    if (st_.JointCanFlag.At(L) == 1) {
        w_.T("TUBULAR JOINT DESIGN - CHS Parameters").End();
        w_.T("Node      Wall        OD      Node       Wall        OD").End();
        // The joint data is ordered by quantity, not by node: 1 and 2 are the walls at nodes 1 and
        // 2, 3 and 4 the diameters. Each node therefore takes 1 and 3, or 2 and 4.
        w_.LT(st_.ElemNode1.At(L)).Tab(6).FR(st_.JointCanData.At(1, L), "###0.00000", 11);
        w_.FR(st_.JointCanData.At(3, L), "###0.00000", 11).Tab(32).N(st_.ElemNode2.At(L)).Tab(37);
        w_.FR(st_.JointCanData.At(2, L), "###0.00000", 11).FR(st_.JointCanData.At(4, L), "###0.00000", 11);
        w_.End();
    }
}

void Reports::Offsets(std::int16_t L, float& memberLength)
{
    // The caller's length is replaced only when an offset length can be worked out; otherwise the
    // element length it came in with stays and is the one listed.
    if (const std::optional<float> offsetLength = loads::OffsetElementLength(st_, L)) {
        memberLength = *offsetLength;
    }
    w_.T("OFFSET DATA   Eff. Member Length =").S(memberLength).End();
    model::ElemOffsetRecord r;
    try {
        r = model::AccessElemOffsets(st_, 0, L);
    } catch (const std::exception&) {
        // An offset record that cannot be read lists as zeros.
    }
    w_.T("           Node1 End                           Node2 End ").End();
    w_.T("RefEle   Ox      Oy      Oz          RefEle   Ox      Oy      Oz").End();
    w_.N(r.End1RefElem)
        .Tab(7)
        .FR(r.End1DX, "##0.000", 8)
        .FR(r.End1DY, "##0.000", 8)
        .FR(r.End1DZ, "##0.000", 8);
    w_.Tab(38).N(r.End2RefElem).Tab(44).FR(r.End2DX, "##0.000", 8).FR(r.End2DY, "##0.000", 8);
    w_.FR(r.End2DZ, "##0.000", 8).End();
}

// Writes its headings and one row in every case: a missing file, like a failed read, leaves the
// default record. P adds no padding, so the tabs alone set the columns.
void Reports::Pipework(std::int16_t L)
{
    w_.T("PIPEWORK COEFFICIENTS").End();
    w_.T("Type    Node  KFlex     SIFI      SIFO     BendRad    MitreAngle ").End();
    w_.T("                                          (Saddle t)  (TeeRad rx)").End();
    model::PipeParamRecord r;
    try {
        const std::string path = common::ModelFile(st_.ModelPath, model::kPipeParamExt);
        if (common::FileExistsNoCase(path)) {
            const common::RecordFile file = model::OpenPipeParamFile(path, common::OpenMode::Read);
            r = model::ReadPipeParams(file, L);
        }
    } catch (const std::exception&) {
        // A record that cannot be read lists as zeros.
    }
    w_.T(FittingText(r.Type)).Tab(10).P(r.End, "###0").Tab(14).P(r.KFlex, "##0.0###");
    w_.Tab(24).P(r.SifIn, "##0.0###").Tab(34).P(r.SifOut, "##0.0###").Tab(48).P(r.BendRadius, "#0.0###");
    w_.Tab(58).P(r.MitreAngle, "##0.0###").End();
}

void Reports::ExtendedPipework(std::int16_t c, std::int16_t m)
{
    const std::vector<std::uint8_t> xpm = ReadModelFile(st_, ".XPM");
    // Positions as 32-bit values: one that does not fit reads nothing.
    auto position = [](std::int64_t p) -> std::int64_t { return p > INT32_MAX || p < 0 ? -1 : p; };
    // The file starts with 28 bytes, seven singles, for each geometry code: code 3 begins at byte
    // 56.
    const std::vector<float> geom = ReadFloats(xpm, position((std::int64_t(c) - 1) * 28), 7);
    if (Sum(geom) != 0) {
        w_.T("GEOMETRIC RELATED PIPEWORK DATA").End();
        w_.T("Code    Name    Corr All   MillTol   ContDen   t-Insul    InsulDen   t-Lining   LiningDen")
            .End();
        w_.N(c).Tab(7).T(Fixed(st_.GeomKind.At(c), 3)).N(st_.GeomDesig.At(c));
        for (float v : geom) {
            w_.FR(v, "0.000E+00", 11);
        }
        w_.End();
    }
    // The material records follow all the geometry records. Each has 256 bytes: four singles (16
    // bytes) and 15 temperature points of four singles (240 bytes). With 10 geometry codes,
    // material 2 begins at 280 + 256 = 536, so GeomCount has to agree with the file.
    const std::int64_t record = position(std::int64_t(st_.GeomCount) * 28 + (std::int64_t(m) - 1) * 256);
    const std::vector<float> mat = ReadFloats(xpm, record, 4);
    // Leaves the whole function: temperature points are listed only for a material whose first
    // four values hold data.
    if (Sum(mat) == 0) {
        return;
    }
    w_.T("MATERIAL RELATED EXTENDED DATA").End();
    w_.T("Code    Name    PressCoef      QualFact   ColdAllowStress    UTS").End();
    w_.N(m).Tab(6).T(Fixed(st_.MatName.At(m), 8)).Tab(16);
    for (float v : mat) {
        w_.FR(v, "0.000E+00", 13);
    }
    w_.End();
    w_.T("       THERMAL DEPENDENT PROPERTIES").End();
    w_.T("       Temp Pt     Temp         CoefExp      EMod         Stress").End();
    for (int p = 1; p <= 15; ++p) {
        const std::vector<float> point = ReadFloats(xpm, record < 0 ? -1 : record + 16 + (p - 1) * 16, 4);
        // Empty points are passed over but keep their place in the numbering, so the listed
        // numbers may have gaps.
        if (Sum(point) == 0) {
            continue;
        }
        w_.Tab(8).N(p).Tab(16);
        for (float v : point) {
            w_.FR(v, "0.000E+00", 13);
        }
        w_.End();
    }
}

// Works out values that the model does not store: plastic moments as yield stress times section
// modulus, the axial and cantilever stiffness and, for a pipe, the hoop stress for a unit
// pressure.
void Reports::Derived(std::int16_t c, std::int16_t m, float length)
{
    w_.End();
    const float yield = st_.MatYield.At(m);
    w_.T("Plastic Moments  Z Axis =").FR(yield * st_.GeomStressModY.At(c), "0.000E+00", 11);
    w_.T(" Y Axis =").FR(yield * st_.GeomStressModZ.At(c), "0.000E+00", 11).End().End();
    const double e = st_.MatE.At(m), L = length;
    const bool hasLength = L != 0;
    // EA/L, and 3EI/L³ for the two bending axes. With E = 2e11, A = 0.01, I = 1e-4 and L = 2 they
    // give 1e9 and 7.5e6. An element of no length shows 0 instead of dividing by it.
    const float axial = hasLength ? Finite(e * st_.GeomArea.At(c) / L) : 0.0f;
    const float major = hasLength ? Finite(3.0 * e * st_.GeomIz.At(c) / L / L / L) : 0.0f;
    const float minor = hasLength ? Finite(3.0 * e * st_.GeomIy.At(c) / L / L / L) : 0.0f;
    w_.T("Stiffness   Axial ").P(axial, "0.000E+00").T("    Flexural Cantilever (Major Axis)  ");
    w_.P(major, "0.000E+00").End();
    w_.T("                               Flexural Cantilever (Minor Axis)  ").P(minor, "0.000E+00").End();
    const float od = st_.GeomOD.At(c), t = st_.GeomWall.At(c);
    // The hoop factors need both diameter and wall; the wall is also a divisor below.
    if (od == 0 || t == 0) {
        return;
    }
    // For diameter 100 and wall 5 the radii are 50 and 45. The thin-wall factors are 50/5 = 10 on
    // the outside diameter and 47.5/5 = 9.5 on the mean one; the Lame factors are 4525/475 = 9.526
    // inside and 4050/475 = 8.526 outside. The squares are doubles because their difference is
    // small for a thin wall.
    const float ro = od / 2.0f, ri = ro - t;
    const double ro2 = double(ro) * ro, ri2 = double(ri) * ri;
    const float f1 = ro / t, f2 = (ro - t / 2.0f) / t;
    const float f3 = Finite((ro2 + ri2) / (ro2 - ri2)), f4 = Finite(2.0 * ri2 / (ro2 - ri2));
    w_.End().T("Hoop Stress             PD/2t        PDm/2t       Lame-i        Lame-o").End();
    w_.T("(Unit P)").Tab(20);
    for (float f : {f1, f2, f3, f4}) {
        w_.FR(f, "0.000E+00", 13);
    }
    w_.End();
}

void Reports::LoadValue(float x)
{
    // In engineer's units 12500 is listed as 12.50. Only the text is scaled; the stored load is
    // left as it is.
    if (st_.view.LoadEngUnits != 0) {
        w_.FR(x / 1000.0f, "######0.00", 11);
    } else {
        w_.FR(x, "0.000E+00", 11);
    }
}

// Ends the line itself, unlike LoadValue, so callers write only the label in front of it.
void Reports::TotalValues(float fx, float fy, float fz)
{
    if (st_.view.LoadEngUnits != 0) {
        w_.T("kN   ");
        for (float f : {fx, fy, fz}) {
            w_.FR(f / 1000.0f, "#####0.000", 11);
        }
    } else {
        for (float f : {fx, fy, fz}) {
            w_.FR(f, "0.000E+00", 11);
        }
    }
    w_.End();
}

// Lists the loads on one element and their totals. `length` is the distance between the nodes and
// gives the direction; `memberLength` is the length the loads act over, which differs once Offsets
// has replaced it.
void Reports::Loads(std::int16_t L, std::int16_t c, std::int16_t m, float length, float memberLength)
{
    constexpr const char* kTotalsHeader =
        "                                              Fx         Fy         Fz";
    w_.End().T("ELEMENT LOAD DATA").End();
    const std::int16_t n1 = st_.ElemNode1.At(L), n2 = st_.ElemNode2.At(L);
    float cx = 0, cy = 0, cz = 0;
    // Direction cosines of the element. With no length they stay 0, and so do the projection
    // factors below.
    if (length != 0) {
        cx = (st_.NodeX.At(n2) - st_.NodeX.At(n1)) / length;
        cy = (st_.NodeY.At(n2) - st_.NodeY.At(n1)) / length;
        cz = (st_.NodeZ.At(n2) - st_.NodeZ.At(n1)) / length;
    }
    // The share of the length seen across each global axis. An element with cosines 0.6, 0.8, 0
    // has px = 0.8, py = 0.6 and pz = 1.
    const float px = std::sqrt(cy * cy + cz * cz), py = std::sqrt(cx * cx + cz * cz),
                pz = std::sqrt(cx * cx + cy * cy);
    const bool units = st_.view.LoadEngUnits == 1;

    bool rowWritten = false;
    bool first = true;
    for (int j = 1; j <= st_.PointLoadCount; ++j) {
        // The load tables cover the whole model, so every entry is looked at; the heading waits
        // for the first match and is left out when there is none.
        if (st_.PointLoadElems.At(j) != L) {
            continue;
        }
        if (first) {
            w_.T("POINT LOADS").End();
            w_.T("Elem    Coord   Length    Fx         Fy         Fz         Mx         My         Mz").End();
            if (units) {
                w_.T("                          kN         kN         kN         kNm        kNm        kNm")
                    .End();
            }
            first = false;
        }
        w_.LT(L)
            .Tab(12)
            .T(st_.PointLoadCode.At(j) == 1 ? "Gl" : "Lo")
            .FR(st_.PointLoadDist.At(j), "###.###", 7);
        for (int k = 1; k <= 6; ++k) {
            LoadValue(st_.PointLoadComp.At(k, j));
        }
        w_.End();
        rowWritten = true;
    }

    if (st_.DistLoadCount > 0) {
        rowWritten = false;
    }
    first = true;
    for (int j = 1; j <= st_.DistLoadCount; ++j) {
        if (st_.DistLoadElem.At(j) != L) {
            continue;
        }
        if (first) {
            w_.T("DISTRIBUTED LOADS").End();
            w_.T("Elem    Coord  SLen  FLen       Fx1        Fx2        Fy1        Fy2        Fz1        Fz2")
                .End();
            if (units) {
                w_.T("                                kN/m       kN/m       kN/m       kN/m       kN/m       "
                     "kN/m")
                    .End();
            }
            first = false;
        }
        const std::int16_t code = st_.DistLoadCode.At(j);
        // The piece as every reader places it: a distance of 0 is an end of
        // the member, so one from 2.3 with an end of 0 runs on to the end.
        const loads::DistLoadReach piece = loads::ShownDistLoad(st_, j, memberLength);
        w_.LT(L).Tab(6);
        if (code == 1) {
            w_.T("Gl");
        } else if (code == 2) {
            w_.T("Lo");
        } else if (code == 3) {
            w_.T("PG");
        } else {
            w_.LT(code);
        }
        w_.Tab(9).FR(piece.start, "##0.0##", 9);
        // A load over the whole member shows a word in place of its end distance.
        if (piece.full) {
            w_.T(" FullSpan");
        } else {
            w_.FR(piece.end, "##0.0##", 9);
        }
        w_.Tab(27);
        for (int k = 1; k <= 6; ++k) {
            LoadValue(st_.DistLoadValue.At(k, j));
        }
        w_.End();
        rowWritten = true;
        // The mean of the two end values times the loaded length: 2000 to 4000 over 3 gives 9000.
        float fx = (st_.DistLoadValue.At(1, j) + st_.DistLoadValue.At(2, j)) / 2.0f * piece.loaded;
        float fy = (st_.DistLoadValue.At(3, j) + st_.DistLoadValue.At(4, j)) / 2.0f * piece.loaded;
        float fz = (st_.DistLoadValue.At(5, j) + st_.DistLoadValue.At(6, j)) / 2.0f * piece.loaded;
        // Code 3 is given per projected length, so each total is reduced by its own factor: 9000
        // along X with px = 0.8 becomes 7200.
        if (code == 3) {
            fx = fx * px;
            fy = fy * py;
            fz = fz * pz;
        }
        w_.T(kTotalsHeader).End().T("Total Distibuted Loads (Local)      ");
        TotalValues(fx, fy, fz);
    }

    // Entries 0 to 2 of the property code act per length of the member, 3 to 5 per projected
    // length.
    const float ux = st_.PropUDL.At(0, c), uy = st_.PropUDL.At(1, c), uz = st_.PropUDL.At(2, c);
    const float vx = st_.PropUDL.At(3, c), vy = st_.PropUDL.At(4, c), vz = st_.PropUDL.At(5, c);
    if (ux != 0 || uy != 0 || uz != 0 || vx != 0 || vy != 0 || vz != 0) {
        // The loads as given act over the length, the projected ones over
        // its projection, as the load totals take them; the code's lines of
        // both kinds add.
        const float fx = ux * memberLength + vx * memberLength * px;
        const float fy = uy * memberLength + vy * memberLength * py;
        const float fz = uz * memberLength + vz * memberLength * pz;
        w_.T(kTotalsHeader).End().T("Total UDL by Prop Code Ref (Global) ");
        TotalValues(fx, fy, fz);
        w_.End();
    }

    // Collects the mass per volume in steps: the pipe factor when pipe tables are present, then
    // the density, then the extra length of a bend.
    float f = 1.0f;
    if (st_.PipeTablesPresent == 1) {
        f = model::PipeWeightFactor(st_, L);
    }
    f = f * st_.MatDensity.At(m);
    const std::int16_t beam = st_.BeamType.At(L);
    // The length of a bend element is its chord, while its weight follows the arc, hence the ratio
    // of the two.
    if (beam == 2 || beam == 3) {
        f = f * loads::BendArcOverChord(st_.ElemBendRadius.At(L), length);
    }
    const float a = f * st_.GeomArea.At(c);
    if (!rowWritten) {
        w_.T(kTotalsHeader).End();
    }
    w_.T("Total Self Generated Loads (Global) ");
    // Mass per length times acceleration times length. A straight element with density 7850, area
    // 0.01, no pipe factor, acceleration -9.81 and length 5 gives about -3850.
    TotalValues(a * st_.AccelX * memberLength, a * st_.AccelY * memberLength, a * st_.AccelZ * memberLength);

    const float temp = st_.ElemTemp.At(L), pin = st_.ElemPressIn.At(L), opp = st_.ElemTempOpp.At(L),
                pout = st_.ElemPressOut.At(L);
    // A temperature given is listed, 0 degrees included.
    if (loads::ElemTempGiven(st_, L) || temp != 0 || pin != 0 || opp != 0 || pout != 0) {
        w_.T("Thermal & Pressure   Upper Temp    Press Po        Press Pi      Lower Temp   Amb Temp =");
        w_.S(st_.AmbientTemp).End();
        // The outside pressure comes before the inside one, to match the heading above.
        w_.Tab(15).FR(temp, "#####0.00", 14).FR(pout, "0.000E+00", 16).FR(pin, "0.000E+00", 16);
        w_.FR(opp, "#####0.00", 14).End();
    }
    w_.End();
    const float propTemp = st_.PropTemp.At(c);
    if (loads::PropTempGiven(st_, c) || propTemp != 0) {
        w_.T("Temperature by Prop Code Ref ").S(propTemp).T("   Amb Temp =").S(st_.AmbientTemp).End();
    }
    const float propIn = st_.PropPressIn.At(c), propOut = st_.PropPressOut.At(c);
    if (propIn != 0 || propOut != 0) {
        w_.T("Pressure by Prop Code Ref    ").S(propIn).T("     ").S(propOut).End();
    }
    w_.End();
}

// Writes the report of a beam. Option 1 set to 1 leaves out the whole description, so that only
// the number and, in the load task, the loads remain; option 0 adds the node table.
void Reports::BeamElementReport(std::int16_t L, float length)
{
    float memberLength = length;
    const std::int16_t c = st_.ElemGeom.At(L), m = st_.ElemMat.At(L);
    w_.T("ELEMENT NUMBER ").N(L).End();
    if (s_.EQOptions[1] != 1) {
        const std::int16_t beam = st_.BeamType.At(L);
        w_.T("    Connectivity                           Length    Geom      Mat   Release  Type   CO").End();
        w_.T("Node-1     Node-2    Node-3       Rot                Codes     Code    Z  Y").End();
        w_.LT(st_.ElemNode1.At(L)).Tab(11).LT(st_.ElemNode2.At(L)).Tab(22).LT(st_.ElemNode3.At(L));
        w_.Tab(31).FR(st_.ElemRot.At(L), "###0.000", 8).Tab(40).FR(length, "###0.0000", 11).Tab(53).N(c);
        w_.Tab(57).N(st_.ElemTaper.At(L)).Tab(64).N(m).Tab(71).N(st_.ElemRelZ.At(L)).N(st_.ElemRelY.At(L));
        w_.T("  ").N(beam).T("  ").N(st_.ElemCon.At(L)).End();
        if (beam == 2 || beam == 3) {
            w_.T("Bend Radius").S(st_.ElemBendRadius.At(L)).End();
        }
        const std::int16_t type = st_.GeomType.At(c);
        if (type == 10) {
            w_.T("Compression Only").End();
        } else if (type == 11) {
            w_.T("Tension Only").End();
        }
        if (s_.EQOptions[0] == 1) {
            NodeTable(L, 3, 1);
        }
        w_.T("GEOMETRIC PROPERTIES").End();
        // The diameter decides the layout: a section that has one is listed as a tube.
        if (st_.GeomOD.At(c) == 0) {
            GeneralSection(L, c, m, length);
        } else {
            TubeSection(c);
        }
        w_.T("MATERIAL PROPERTIES").End();
        w_.T("Code    Name      E         G        Dens      Poiss   Co.Exp  Yield Stress  Ultimate").End();
        Material(m);
        if (beam == 7 || beam == 8) {
            Foundation(L);
        }
        if (s_.TaskMode == shell::kTaskDesignParameters) {
            Design(L, length);
        }
        // Has to come before Loads, which uses the member length this call may change.
        if (st_.ElemOffsetCode.At(L) > 0) {
            Offsets(L, memberLength);
        }
        if (st_.ElemHasPipeParams.At(L) > 0) {
            Pipework(L);
        }
        if (st_.PipeTablesPresent == 1) {
            ExtendedPipework(c, m);
        }
        Derived(c, m, length);
    }
    if (s_.TaskMode == shell::kTaskLoadDefinition) {
        Loads(L, c, m, length, memberLength);
    }
}

void Reports::CoupleReport(std::int16_t n)
{
    const std::int16_t p = st_.CoupleProp.At(n);
    const std::int16_t n1 = st_.CoupleNode1.At(n), n2 = st_.CoupleNode2.At(n);
    w_.T("COUPLE ELEMENT NUMBER ").N(n).T("   ").End();
    // A couple without a first node is not defined: the title stands alone and its property is not
    // looked up.
    if (n1 < 1) {
        return;
    }
    const std::int16_t flag = st_.StabFlag.At(p);
    if (flag == 4) {
        w_.T("Non-Linear Spring").End();
    } else if (flag == 10 || flag == 12) {
        w_.T("Compressive Gap").End();
    } else if (flag == 11) {
        w_.T("Tensile Gap").End();
    }
    // A couple is tied to ground by naming the same node twice.
    w_.T(n1 == n2 ? "Node to Ground" : "Node to Node").End();
    w_.T("   Connectivity                             Ref.Ele.    Coord Sys    Prop Code").End();
    w_.T("Node-1      Node-2     Rot").End();
    w_.LT(n1).Tab(11).LT(n2).Tab(20).FR(st_.CoupleRot.At(n), "###0.000", 8).Tab(46).N(st_.CoupleF1.At(n));
    w_.Tab(61).N(st_.CoupleF2.At(n)).Tab(76).N(p).End();
    if (s_.EQOptions[0] == 1) {
        NodeTable(n, 2, 2);
    }
    w_.T("COUPLE CONSTANTS").End();
    w_.T("Prop  Type    CO        K1        K2         K3         K4         K5         K6").End();
    w_.LT(p).Tab(7).N(flag).Tab(14).N(st_.StabCode.At(p)).Tab(18);
    for (int i = 1; i <= 6; ++i) {
        w_.FR(st_.StabStiff.At(i, p), "0.000E+00", 11);
    }
    w_.End();
    const float k1 = st_.StabStiff.At(1, p);
    if (k1 < 0) {
        w_.T("Non-linear Normal Stiffness").End();
        CurveRows(RoundEven(std::abs(k1)));
    }
    // For a non-linear spring the six constants are themselves curve numbers. Zeros are skipped,
    // and so is a number equal to the one listed last: 3, 3, 5, 0, 5, 3 lists curves 3, 5 and 3.
    if (flag == 4) {
        std::int32_t last = 0;
        for (int i = 1; i <= 6; ++i) {
            const std::int32_t curve = RoundEven(st_.StabStiff.At(i, p));
            if (curve != 0 && curve != last) {
                w_.T("Non-Linear Stiffness").End();
                CurveRows(curve);
                last = curve;
            }
        }
    }
}

void Reports::SolidReport(std::int16_t n)
{
    w_.T("ELEMENT NUMBER ").N(n).End();
    if (s_.EQOptions[1] != 1) {
        const std::int16_t type = st_.ElemType.At(n), g = st_.ElemGeom.At(n), m = st_.ElemMat.At(n);
        // These types keep their thickness in the area field of the geometry code, which is
        // printed after the text. A type matched by none of the three cases below gets no
        // description line.
        const char* kind = type == 40                 ? "Axysymetric Solid   Thickness = "
                           : type == 50               ? "Thin Shell  Thickness = "
                           : type == 51 || type == 53 ? "Thick Shell  Thickness = "
                           : type == 60               ? "Membrane Shell  Thickness = "
                                                      : nullptr;
        if (type < 39) {
            w_.T("2-D Solid").End();
        } else if (kind != nullptr) {
            w_.T(kind).S(st_.GeomArea.At(g)).End();
        } else if (type == 70) {
            w_.T("3-D Solid").End();
        }
        w_.T("Type   Geom Mat    Rotation          Node Connectivity").End();
        w_.LT(type).T("-").LT(st_.ElemRelZ.At(n)).Tab(8).LT(g).Tab(13).LT(m).Tab(18);
        w_.FR(st_.ElemRot.At(n), "##0.00", 7);
        const int count = st_.ElemNodeCount.At(n);
        for (int i = 1; i <= count; ++i) {
            // Nine columns to a node: the first three start at 35, 44 and 53.
            w_.Tab(35 + 9 * (i - 1)).LT(st_.ElemNodes.At(i, n));
        }
        w_.End();
        w_.T("Offset =").S(st_.ElemF14.At(n)).End();
        w_.T("CO Constant =").N(st_.ElemCon.At(n)).End();
        if (s_.EQOptions[0] == 1) {
            NodeTable(n, count, 3);
        }
        w_.T("ELEMENT MATERIAL PROPERTIES").End();
        w_.T("Code    Name      E         G        Dens      Poiss   Co.Exp  Yield Stress  Ultimate").End();
        Material(m);
    }
    // The face loads belong to the load task; in that task their heading appears even when the
    // solid has none.
    if (s_.TaskMode != shell::kTaskLoadDefinition) {
        return;
    }
    w_.T("SOLID FACE/EDGE LOADS").End();
    w_.T("Face Type               P1         P2         P3         P4").End();
    if (st_.view.ResultEngUnits == 1) {
        w_.T(st_.InchUnits != 0 ? "                       kips/      kips/      kips/      kips/"
                                : "                        kN/        kN/        kN/        kN/")
            .End();
    }
    for (int k = 1; k <= st_.FacePressCount; ++k) {
        if (st_.FacePressElem.At(k) != n) {
            continue;
        }
        // The face is listed without its sign.
        w_.LT(std::abs(st_.FacePressFace.At(k))).Tab(6).N(st_.FacePressDir.At(k)).Tab(20);
        for (int i = 1; i <= 4; ++i) {
            const float v = st_.FacePressValue.At(i, k);
            if (st_.view.ResultEngUnits != 0) {
                w_.FR(v / 1000.0f, "######0.00", 11);
            } else {
                w_.FR(v, "0.000E+00", 11);
            }
        }
        w_.End();
    }
}

}  // namespace

// Builds the text without touching a model listing file, but does set the session's picked label.
// The heading line is left open, so the report's title continues on it. A kind other than 1, 2 or
// 3 gives the heading alone.
std::string ElementListing(shell::Session& s, const QueryListingInput& in)
{
    Listing w;
    w.T("Model Name:").T(s.store.ModelName).T("  Date:").T(common::ShortDateText(in.now));
    w.T(common::LongTimeText(in.now)).T("       ");
    s.PickedLabel = in.label;
    Reports r(s, w);
    if (in.kind == 1) {
        r.BeamElementReport(in.label, in.elemQueryLength);
    } else if (in.kind == 2) {
        r.SolidReport(in.label);
    } else if (in.kind == 3) {
        r.CoupleReport(in.label);
    }
    return w.Str();
}

void ElementQuery(shell::Session& s, std::int32_t kind, std::int16_t label, float elemQueryLength)
{
    const std::string text = ElementListing(s, {kind, label, elemQueryLength, loads::LocalNow(s.loads)});
    // One listing file per model: a new query replaces the one before.
    const std::string path = s.store.ModelPath + shell::kQueryListExt;
    std::string shown;
    try {
        common::WriteFileAtomic(path, text);
        const std::vector<std::uint8_t> bytes = common::ReadAllBytes(path);
        // The box takes the file less its last character (the line feed of
        // the last line end).
        shown.assign(bytes.begin(), bytes.end() - (bytes.empty() ? 0 : 1));
    } catch (const std::exception& e) {
        s.prompter.Message(std::string("The element listing could not be written or read back: ") + e.what(),
                           shell::kProduct, common::Icon::Exclamation);
        // The user still sees the listing when the file fails: it is taken from memory with the
        // same last character removed, so both ways show the same text.
        shown = text.empty() ? text : text.substr(0, text.size() - 1);
    }
    // Without a hook the query ends with the file.
    if (s.services.ShowQueryText) {
        s.services.ShowQueryText(shown);
    }
}

}  // namespace views
