#include "app/props/geom_props.h"
#include "app/model/language/numeric_fields.h"

#include <cctype>

#include "app/props/props_text.h"
#include "app/props/stored_change.h"
#include "common/text.h"
#include "common/value_range.h"

namespace props {

namespace {

std::string PointText(float v)
{
    return StoredValueText(v, "0.00000");
}

std::string FixedWidth(std::string s, std::size_t n)
{
    s.resize(n, ' ');
    return s;
}

}  // namespace

void InsertGeom(const model::ModelStore& st, std::int16_t code, GeomBoxes& b)
{
    b.desigEnabled = false;
    const float values[7] = {st.GeomArea[code],
                             st.GeomIz[code],
                             st.GeomIy[code],
                             st.GeomJ[code],
                             st.GeomShearAreaY[code],
                             st.GeomShearAreaZ[code],
                             st.GeomTorsionStressMod[code]};
    for (int i = 0; i < 7; ++i) {
        b.prop[i] = DisplayRuleA(values[i]);
    }
    const std::uint8_t shape = st.GeomShape[code];
    b.shape = shape == 0 ? std::string() : std::string(1, char(shape));
    b.kind = st.GeomKind[code];
    b.desig = PlainText(st.GeomDesig[code]);
    b.pipe[kOD] = PlainText(st.GeomOD[code]);
    b.pipe[kWall] = PlainText(st.GeomWall[code]);
    for (int k = 1; k <= 4; ++k) {
        b.pipe[kPoint1Y + 2 * (k - 1)] = PointText(st.GeomStressPtY(k, code));
        b.pipe[kPoint1Y + 2 * (k - 1) + 1] = PointText(st.GeomStressPtZ(k, code));
    }
    if (st.PipeTablesPresent == 1) {
        const float ext[7] = {st.GeomExt7[code], st.GeomExt6[code], st.GeomExt1[code], st.GeomExt4[code],
                              st.GeomExt3[code], st.GeomExt5[code], st.GeomExt2[code]};
        for (int i = 0; i < 7; ++i) {
            b.ext[i] = PlainText(ext[i]);
        }
    }
}

std::string GeomRefusal(const GeomBoxes& b)
{
    static constexpr const char* kFields[7] = {
        "Area (t)", "Iz", "Iy", "Ix(J)", "Shear Area Y Direct", "Shear Area Z Direct", "Torsional StressMod"};
    for (int i = 0; i < 7; ++i) {
        std::string r = common::RangeRefusal(kFields[i], BoxValue(b.prop[i]), common::AtLeast(0));
        if (!r.empty()) {
            return r;
        }
    }
    return {};
}

bool AssignGeom(model::ModelStore& st, std::int16_t code, GeomBoxes& b, common::Prompter& prompter)
{
    if (const std::string r = GeomRefusal(b); !r.empty()) {
        prompter.Message(r);
        return false;
    }
    if (common::UCase(b.shape) == "S") {
        b.kind = "PLT";
        b.desig = PlainText(1000.0f * BoxValue(b.prop[kArea]));
    }
    const std::optional<std::int32_t> desig = WholeBox(b.desig, "Desig", -2147483647, 2147483647, prompter);
    if (!desig) {
        return false;
    }
    const std::string codeText = PlainText(std::int32_t(code));
    // A section that is no tube (no outside diameter) has no wall to corrode
    // (and the saved text carries pipework values for tubes): an allowance
    // given for it is refused before anything is stored, never dropped unsaid.
    // The other pipework values (mill tolerance, contents, insulation,
    // lining) are refused the same way, naming the box.
    for (int i = 0; i < 7 && st.PipeTablesPresent == 1 && !(BoxValue(b.pipe[kOD]) > 0); ++i) {
        if (BoxValue(b.ext[std::size_t(i)]) != 0) {
            prompter.Message(
                (i == 0 ? "Corr thickness invalid in Code " : "Pipework value invalid in Code ") + codeText +
                ": " + kGeomExtCaptions[i] + " " + common::Trim(b.ext[std::size_t(i)]) +
                " is given for a section without an outside diameter; nothing was stored");
            return false;
        }
    }
    Keep(st, st.GeomArea[code], BoxValue(b.prop[kArea]));
    Keep(st, st.GeomIz[code], BoxValue(b.prop[kIz]));
    Keep(st, st.GeomIy[code], BoxValue(b.prop[kIy]));
    Keep(st, st.GeomJ[code], BoxValue(b.prop[kJ]));
    Keep(st, st.GeomShearAreaY[code], BoxValue(b.prop[kShearY]));
    Keep(st, st.GeomShearAreaZ[code], BoxValue(b.prop[kShearZ]));
    Keep(st, st.GeomTorsionStressMod[code], BoxValue(b.prop[kTorsionStressMod]));
    // A kind never given reads as blanks.
    if (FixedWidth(st.GeomKind[code], 3) != FixedWidth(b.kind, 3)) {
        Keep(st, st.GeomKind[code], FixedWidth(b.kind, 3));
    }
    Keep(st, st.GeomDesig[code], *desig);
    Keep(st, st.GeomOD[code], BoxValue(b.pipe[kOD]));
    Keep(st, st.GeomWall[code], BoxValue(b.pipe[kWall]));
    for (int k = 1; k <= 4; ++k) {
        Keep(st, st.GeomStressPtY(k, code), BoxValue(b.pipe[kPoint1Y + 2 * (k - 1)]));
        Keep(st, st.GeomStressPtZ(k, code), BoxValue(b.pipe[kPoint1Y + 2 * (k - 1) + 1]));
    }
    if (st.PipeTablesPresent == 1) {
        Keep(st, st.GeomExt7[code], BoxValue(b.ext[0]));
        if (st.GeomExt7[code] > st.GeomWall[code]) {
            prompter.Message("Corr thickness invalid in Code " + codeText);
        }
        Keep(st, st.GeomExt6[code], BoxValue(b.ext[1]));
        Keep(st, st.GeomExt1[code], BoxValue(b.ext[2]));
        Keep(st, st.GeomExt4[code], BoxValue(b.ext[3]));
        Keep(st, st.GeomExt3[code], BoxValue(b.ext[4]));
        Keep(st, st.GeomExt5[code], BoxValue(b.ext[5]));
        Keep(st, st.GeomExt2[code], BoxValue(b.ext[6]));
    }
    if (b.shape.empty()) {
        b.shape = "?";
    }
    Keep(st, st.GeomShape[code], std::uint8_t(std::toupper(static_cast<unsigned char>(b.shape[0]))));
    if (st.GeomOD[code] / 2.0f < st.GeomWall[code]) {
        prompter.Message("Wall thickness invalid in Code " + codeText);
    }
    if (st.GeomWall[code] > 1.0f) {
        prompter.Message("Are your Pipe units correct");
    }
    return true;
}

void DeriveTube(model::ModelStore& st, std::int16_t code, GeomBoxes& b)
{
    const float od = BoxValue(b.pipe[kOD]);
    if (od <= 0.0f) {
        Keep(st, st.GeomType[code], 0);
        b.pipe[kOD] = PlainText(0.0f);
        b.pipe[kWall] = PlainText(0.0f);
        b.kind = "USD";
        b.desigEnabled = true;
        return;
    }
    const float wall = BoxValue(b.pipe[kWall]);
    const float t = wall != 0.0f ? wall : od / 2.0f;
    const float id = od - 2.0f * t;
    const double pi = st.PiValue;
    const double D = od, d = id, T = t;
    // The powers in double; the section values are held as the table holds them.
    const float area = float((D * D - d * d) * pi / 4.0);
    const float inertia = float((D * D * D * D - d * d * d * d) * pi / 64.0);
    const std::string sci = "0.000E-00";
    // Every digit of the derived values: Enter stores them as derived.
    b.prop[kArea] = model::AllDigitsInPattern(area, sci);
    b.prop[kIz] = model::AllDigitsInPattern(inertia, sci);
    b.prop[kIy] = b.prop[kIz];
    b.prop[kJ] = model::AllDigitsInPattern(2.0f * inertia, sci);
    b.prop[kShearY] = model::AllDigitsInPattern(area / 2.0f, sci);
    b.prop[kShearZ] = b.prop[kShearY];
    b.prop[kTorsionStressMod] = model::AllDigitsInPattern(4.0f * inertia / od, sci);
    for (int i = kPoint1Y; i < 10; ++i) {
        b.pipe[i] = PlainText(0.0f);
    }
    b.pipe[kPoint1Y] = PlainText(od / 2.0f);      // point 1, Y
    b.pipe[kPoint1Y + 3] = PlainText(od / 2.0f);  // point 2, Z
    const float plastic = float(T * (D * D - 2.0 * D * T + 4.0 / 3.0 * T * T));
    Keep(st, st.GeomStressModY[code], plastic);
    Keep(st, st.GeomStressModZ[code], plastic);
    Keep(st, st.GeomTorsionMod[code], float((D * D * D / 8.0 - d * d * d / 8.0) * (2.0 / 3.0) * pi));
    Keep(st, st.GeomType[code], 3);
    b.kind = "PIP";
    b.desig = PlainText(std::int32_t(0));
    if (t == od / 2.0f) {
        b.kind = "RND";
        b.pipe[kWall] = PlainText(t);
    }
    b.desigEnabled = false;
}

void MarkUserDefined(GeomBoxes& b)
{
    b.kind = "USD";
    b.desigEnabled = true;
}

void AssignGeomColours(model::ModelStore& st)
{
    for (int i = 1; i <= st.GeomCount; ++i) {
        st.GeomColour[i] = std::uint8_t(3 + (i - 1) % 15);
    }
}

char ShapeOfLibraryKind(char kind)
{
    switch (kind) {
        case 'L':
            return 'A';
        case 'R':
            return 'B';
        case '2':
            return 'I';
        default:
            return kind;
    }
}

}  // namespace props
