// Property table records of the model definition language: GTAB1 to GTAB5,
// PIPE, SECT, GTABP, MTAB, MTABP, MTABT, STAB, IC and RC.
#include <string>

#include "app/model/language/mdl_interpreter.h"
#include "app/model/language/mdl_records.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/text.h"

namespace model {

namespace {

// A text(n) value: cut to n characters or padded with blanks.
std::string Fixed(std::string s, std::size_t n)
{
    s.resize(n, ' ');
    return s;
}

// A kind that holds no letters counts as empty (never set, or blanks).
bool EmptyKind(const std::string& kind)
{
    return common::Trim(kind).empty();
}

// The code of field 1: merge offset in merge mode, then `next` below 1; it
// must lie in the property tables. Written back to field 1.
std::int16_t PropCode(MdlInterpreter& in, std::int16_t mergeOffset, int next, const char* what)
{
    int code = in.MergeLabel(in.Whole(1), mergeOffset);
    if (code < 1) {
        code = next;
    }
    in.NeedPropIndex(code, what);
    in.SetField(1, float(code));
    return std::int16_t(code);
}

float ValueOr0(const MdlInterpreter& in, int k)
{
    return in.Given(k) ? in.Field(k) : 0.0f;
}

float ZeroOrAbove(const MdlInterpreter& in, int k)
{
    return in.Field(k) >= 0 ? in.Field(k) : 0.0f;
}

// The pipework tables exist before a record writes them.
void NeedPipeTables(ModelStore& store)
{
    if (store.PipeTablesPresent == 0 || store.GeomExt1.Empty() || store.MatTempTab.Empty()) {
        store.AllocPipeTables(0);
    }
}

// Raise a counter to a code, never lower.
void Raise(std::int16_t& counter, std::int16_t code)
{
    if (counter < code) {
        counter = code;
    }
}

// Everything a geometric property code holds, so that a section read that
// fails can leave the code as it was.
struct GeomRow {
    std::string kind;
    std::int32_t desig = 0;
    std::int16_t type = 0;
    std::uint8_t shape = 0;
    float pair[2] = {0, 0};
    float od = 0, wall = 0, area = 0, iy = 0, iz = 0, j = 0, shearY = 0, shearZ = 0;
    float modY = 0, modZ = 0, torsionMod = 0, torsionStressMod = 0;
    float ptY[5] = {0, 0, 0, 0, 0}, ptZ[5] = {0, 0, 0, 0, 0};

    static GeomRow Take(const ModelStore& s, int g)
    {
        GeomRow r;
        r.kind = s.GeomKind[g];
        r.desig = s.GeomDesig[g];
        r.type = s.GeomType[g];
        r.shape = s.GeomShape[g];
        r.pair[0] = s.GeomSectionPair(0, g);
        r.pair[1] = s.GeomSectionPair(1, g);
        r.od = s.GeomOD[g];
        r.wall = s.GeomWall[g];
        r.area = s.GeomArea[g];
        r.iy = s.GeomIy[g];
        r.iz = s.GeomIz[g];
        r.j = s.GeomJ[g];
        r.shearY = s.GeomShearAreaY[g];
        r.shearZ = s.GeomShearAreaZ[g];
        r.modY = s.GeomStressModY[g];
        r.modZ = s.GeomStressModZ[g];
        r.torsionMod = s.GeomTorsionMod[g];
        r.torsionStressMod = s.GeomTorsionStressMod[g];
        for (int k = 0; k <= 4; ++k) {
            r.ptY[k] = s.GeomStressPtY(k, g);
            r.ptZ[k] = s.GeomStressPtZ(k, g);
        }
        return r;
    }

    void Put(ModelStore& s, int g) const
    {
        s.GeomKind[g] = kind;
        s.GeomDesig[g] = desig;
        s.GeomType[g] = type;
        s.GeomShape[g] = shape;
        s.GeomSectionPair(0, g) = pair[0];
        s.GeomSectionPair(1, g) = pair[1];
        s.GeomOD[g] = od;
        s.GeomWall[g] = wall;
        s.GeomArea[g] = area;
        s.GeomIy[g] = iy;
        s.GeomIz[g] = iz;
        s.GeomJ[g] = j;
        s.GeomShearAreaY[g] = shearY;
        s.GeomShearAreaZ[g] = shearZ;
        s.GeomStressModY[g] = modY;
        s.GeomStressModZ[g] = modZ;
        s.GeomTorsionMod[g] = torsionMod;
        s.GeomTorsionStressMod[g] = torsionStressMod;
        for (int k = 0; k <= 4; ++k) {
            s.GeomStressPtY(k, g) = ptY[k];
            s.GeomStressPtZ(k, g) = ptZ[k];
        }
    }
};

void Gtab1(MdlInterpreter& in, ModelStore& store)
{
    const std::int16_t g = PropCode(in, in.MergeGeomOffset, store.GeomCount + 1, "geometric code");
    const std::string desigText = in.FieldName(4);
    double desigValue = 0;
    std::int32_t desig = 0;
    (void)in.Field(4);  // a designation is a number
    try {
        desigValue = common::ReadNumberField(desigText).value_or(0.0);
        desig = common::CLng(desigValue);
    } catch (const common::OverflowError&) {
        in.Fail("the designation is outside the whole-number range");
    }
    const std::int16_t type = in.Given(2) ? in.Whole(2) : std::int16_t(0);
    const std::string shape = in.FieldName(5);

    store.GeomType[g] = type;
    // An empty kind stays empty (three blanks), not the not-given number.
    store.GeomKind[g] = Fixed(in.FieldName(3), 3);
    store.GeomDesig[g] = desig;
    store.GeomShape[g] = shape.empty() ? std::uint8_t('?') : std::uint8_t(shape[0]);
    store.GeomSectionPair(0, g) = ValueOr0(in, 6);
    store.GeomSectionPair(1, g) = ValueOr0(in, 7);
    Raise(store.GeomCount, g);
}

// The code of GTAB2 to GTAB5 and GTABP: these records go on with a property
// that a GTAB1 began, so a code below 1 means the highest code in use. Before
// any property exists there is none to go on with: the values would land in
// slot 0, which holds no property and is never saved.
std::int16_t LastGeomCode(MdlInterpreter& in, const ModelStore& store)
{
    int code = in.MergeLabel(in.Whole(1), in.MergeGeomOffset);
    if (code < 1) {
        code = store.GeomCount;
        if (code < 1) {
            in.Fail("no geometric property is defined yet for a record without a code");
        }
    }
    in.NeedPropIndex(code, "geometric code");
    return std::int16_t(code);
}

// A tube from its diameter and wall (values given as well replace the derived
// ones), or a general section when there is no diameter.
void Gtab2(MdlInterpreter& in, ModelStore& store)
{
    const std::int16_t g = LastGeomCode(in, store);

    const float diameter = in.Field(2);
    const float wallField = in.Field(3);
    store.GeomOD[g] = diameter > 0 ? diameter : 0.0f;
    // No wall: a solid bar.
    store.GeomWall[g] = wallField >= 0 ? wallField : store.GeomOD[g] * 0.49999f;

    if (diameter > 0 && store.GeomWall[g] != 0) {
        const double d = diameter;
        const double t = store.GeomWall[g];
        const double bore = d - 2 * t;
        const double pi = store.PiValue;
        double area = (d * d - bore * bore) * pi / 4;
        double iz = (d * d * d * d - bore * bore * bore * bore) * pi / 64;
        double iy = iz;
        double j = 2 * iy;
        const double shear = 0.5 * area;
        if (in.Field(4) > 0) {
            area = in.Field(4);
        }
        if (in.Field(5) > 0) {
            iz = in.Field(5);
        }
        if (in.Field(6) > 0) {
            iy = in.Field(6);
        }
        if (in.Field(7) > 0) {
            j = in.Field(7);
        }
        store.GeomArea[g] = float(area);
        store.GeomIz[g] = float(iz);
        store.GeomIy[g] = float(iy);
        store.GeomJ[g] = float(j);
        store.GeomShearAreaZ[g] = float(shear);
        store.GeomShearAreaY[g] = float(shear);
        store.GeomTorsionStressMod[g] = float(4 * double(store.GeomIz[g]) / d);
        for (int k = 1; k <= 4; ++k) {
            store.GeomStressPtY(k, g) = 0;
            store.GeomStressPtZ(k, g) = 0;
        }
        store.GeomStressPtY(1, g) = float(d / 2);
        store.GeomStressPtZ(2, g) = float(d / 2);
        const double modulus = t * (d * d - 2 * d * t + 4 * t * t / 3);
        store.GeomStressModY[g] = float(modulus);
        store.GeomStressModZ[g] = float(modulus);
        // The plastic torsion modulus of the tube, (pi/12)(D^3 - d^3), worked
        // as the geometric property dialog works it so that both give the
        // same single.
        store.GeomTorsionMod[g] = float((d * d * d / 8.0 - bore * bore * bore / 8.0) * (2.0 / 3.0) * pi);
        store.GeomDesig[g] = 0;
        if (common::Trim(store.GeomKind[g]) != "USD") {
            store.GeomKind[g] = "PIP";
        }
    } else if (!(diameter > 0)) {
        store.GeomArea[g] = ZeroOrAbove(in, 4);
        store.GeomIz[g] = ZeroOrAbove(in, 5);
        store.GeomIy[g] = ZeroOrAbove(in, 6);
        store.GeomJ[g] = ZeroOrAbove(in, 7);
        if (EmptyKind(store.GeomKind[g])) {
            store.GeomKind[g] = "USD";
        }
    }
    Raise(store.GeomCount, g);
}

}  // namespace

// ---- geometric properties ----------------------------------------------------------

void CmdGTAB(MdlInterpreter& in, int record)
{
    ModelStore& store = in.store;
    store.PiValue = 3.1415927f;
    switch (record) {
        case 1:
            Gtab1(in, store);
            return;
        case 2:
            Gtab2(in, store);
            return;
        case 3: {
            const std::int16_t g = LastGeomCode(in, store);
            store.GeomShearAreaY[g] = ZeroOrAbove(in, 2);
            store.GeomShearAreaZ[g] = ZeroOrAbove(in, 3);
            store.GeomStressModY[g] = ZeroOrAbove(in, 4);
            store.GeomStressModZ[g] = ZeroOrAbove(in, 5);
            store.GeomTorsionMod[g] = ZeroOrAbove(in, 6);
            Raise(store.GeomCount, g);
            return;
        }
        case 4: {
            const std::int16_t g = LastGeomCode(in, store);
            store.GeomStressPtY(1, g) = ValueOr0(in, 2);
            store.GeomStressPtZ(1, g) = ValueOr0(in, 3);
            store.GeomStressPtY(2, g) = ValueOr0(in, 4);
            store.GeomStressPtZ(2, g) = ValueOr0(in, 5);
            Raise(store.GeomCount, g);
            return;
        }
        case 5: {
            const std::int16_t g = LastGeomCode(in, store);
            store.GeomStressPtY(3, g) = ValueOr0(in, 2);
            store.GeomStressPtZ(3, g) = ValueOr0(in, 3);
            store.GeomStressPtY(4, g) = ValueOr0(in, 4);
            store.GeomStressPtZ(4, g) = ValueOr0(in, 5);
            store.GeomTorsionStressMod[g] = ValueOr0(in, 6);
            Raise(store.GeomCount, g);
            return;
        }
        default:
            in.Fail("no geometric record GTAB" + std::to_string(record));
    }
}

void CmdPIPE(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    const float diameter = in.Field(1);
    const float wall = in.Field(2);
    const std::int16_t code = in.Whole(3);
    if (!(diameter > 0)) {
        in.Skip("a pipe needs an outside diameter above 0");
    }

    int found = 0;
    for (int g = 1; g <= store.GeomCount && g <= store.MaxProps; ++g) {
        if (store.GeomOD[g] == diameter && store.GeomWall[g] == wall) {
            found = g;
            break;
        }
    }
    if (code < 1 && found != 0) {
        store.input.ActGeom = std::int16_t(found);
        return;
    }
    // The tube is made by the GTAB2 rule, fields 4 to 7 as this line left them.
    in.SetField(1, code < 1 ? float(store.GeomCount + 1) : float(code));
    in.SetField(2, diameter);
    in.SetField(3, wall);
    CmdGTAB(in, 2);
    store.input.ActGeom = code < 1 ? store.GeomCount : code;
}

void CmdSECT(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    const std::string kind = common::Trim(in.FieldName(1).substr(0, 3));
    std::int32_t section = 0;
    (void)in.Field(2);  // refuses a section number that is no number
    try {
        section = common::CLng(common::ReadNumberField(in.FieldText(2)).value_or(0.0));
    } catch (const common::OverflowError&) {
        in.Fail("the section number is outside the whole-number range");
    }
    int target = in.Whole(3);
    if (target < 1) {
        target = store.GeomCount + 1;
    }
    in.NeedPropIndex(target, "geometric code");
    if (!in.ReadLibrarySection) {
        in.Fail("section libraries cannot be read here");
    }

    // The library of the kind: the first of its files that exists.
    std::filesystem::path file;
    char letter = 0;
    if (!kind.empty()) {
        for (char l : std::string("IBCTALD")) {
            const auto found = common::FindFileNoCase(in.UserFolder / (kind + ".PR" + l));
            if (found) {
                file = *found;
                letter = l;
                break;
            }
        }
    }
    if (file.empty()) {
        in.Fail("no section library for the kind \"" + kind + "\"");
    }

    const std::int16_t g = std::int16_t(target);
    const GeomRow before = GeomRow::Take(store, g);
    store.GeomKind[g] = Fixed(kind, 3);
    store.GeomDesig[g] = 0;
    store.GeomShape[g] = std::uint8_t(letter == 'D' ? 'T' : letter);
    if (!in.ReadLibrarySection(g, file, section)) {
        before.Put(store, g);
        in.Fail("section " + std::to_string(section) + " was not read from " + file.filename().string());
    }
    if (store.GeomDesig[g] != 0) {
        Raise(store.GeomCount, g);
    }
    store.input.ActGeom = g;
}

void CmdGTABP(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    const std::int16_t code = LastGeomCode(in, store);
    NeedPipeTables(store);
    // Fields in the order of the geometric property dialog.
    store.GeomExt7[code] = ValueOr0(in, 2);  // corrosion allowance
    store.GeomExt6[code] = ValueOr0(in, 3);  // mill tolerance, per cent
    store.GeomExt1[code] = ValueOr0(in, 4);  // contents density
    store.GeomExt4[code] = ValueOr0(in, 5);  // insulation thickness
    store.GeomExt3[code] = ValueOr0(in, 6);  // insulation density
    store.GeomExt5[code] = ValueOr0(in, 7);  // lining thickness
    store.GeomExt2[code] = ValueOr0(in, 8);  // lining density
}

// ---- materials ----------------------------------------------------------------------

void CmdMTAB(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    const std::int16_t m = PropCode(in, in.MergeMatOffset, store.MatCount + 1, "material code");
    // E and Poisson's ratio first: the shear modulus default uses this record's values.
    const float e = in.Field(2) >= 0 ? in.Field(2) : 2.05E+11f;
    const float nu = in.Field(4) >= 0 ? in.Field(4) : 0.3f;
    store.MatE[m] = e;
    store.MatNu[m] = nu;
    store.MatG[m] = in.Field(3) >= 0 ? in.Field(3) : e / 2.0f / (nu + 1.0f);
    store.MatDensity[m] = in.Field(5) >= 0 ? in.Field(5) : 7850.0f;
    store.MatAlpha[m] = in.Field(6) >= 0 ? in.Field(6) : 1.1E-05f;
    store.MatYield[m] = in.Field(7) >= 0 ? in.Field(7) : 2.5E+08f;
    store.MatUltimate[m] = ZeroOrAbove(in, 9);
    // An empty name stays empty (eight blanks).
    store.MatName[m] = Fixed(in.FieldName(8), 8);
    Raise(store.MatCount, m);
}

void CmdMTABP(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    const std::int16_t m = PropCode(in, in.MergeMatOffset, store.MatCount + 1, "material code");
    NeedPipeTables(store);
    store.MatExt4[m] = ValueOr0(in, 2);  // ultimate stress
    store.MatExt1[m] = ValueOr0(in, 3);  // cold allowable stress
    store.MatExt2[m] = ValueOr0(in, 4);  // pipe quality factor
    store.MatExt3[m] = ValueOr0(in, 5);  // pressure coefficient
}

void CmdMTABT(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    const std::int16_t m = PropCode(in, in.MergeMatOffset, store.MatCount + 1, "material code");
    if (!in.Given(2)) {
        in.Fail("the temperature point is missing");
    }
    const std::int16_t point = in.Whole(2);
    if (point < 1 || point > 15) {
        in.Skip("temperature point " + std::to_string(point) + " is outside 1 to 15");
    }
    NeedPipeTables(store);
    store.MatTempTab4(point, m) = ValueOr0(in, 3);  // temperature
    store.MatTempTab3(point, m) = ValueOr0(in, 4);  // expansion coefficient
    store.MatTempTab2(point, m) = ValueOr0(in, 5);  // elastic modulus
    store.MatTempTab(point, m) = ValueOr0(in, 6);   // allowable stress
}

// ---- couple properties and constant sets ------------------------------------------

void CmdSTAB(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    const std::int16_t s =
        PropCode(in, in.MergeStabOffset, store.CouplePropCount + 1, "couple property code");
    const std::int16_t flag = in.Field(8) >= 1 ? in.Whole(8) : std::int16_t(0);
    const std::int16_t co = in.Field(9) >= 1 ? in.Whole(9) : std::int16_t(0);
    for (int j = 1; j <= 6; ++j) {
        store.StabStiff(j, s) = ValueOr0(in, j + 1);
    }
    store.StabFlag[s] = flag;
    store.StabCode[s] = co;
    Raise(store.CouplePropCount, s);
}

void CmdIC(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    const std::int16_t set = PropCode(in, in.MergeICOffset, store.IntConstCount + 1, "integer constant set");
    std::int16_t values[7];
    for (int j = 0; j <= 6; ++j) {
        values[j] = in.Field(j + 2) >= 1 ? in.Whole(j + 2) : std::int16_t(0);
    }
    for (int j = 0; j <= 6; ++j) {
        store.IntConstTab(j, set) = values[j];
    }
    Raise(store.IntConstCount, set);
}

void CmdRC(MdlInterpreter& in)
{
    ModelStore& store = in.store;
    const std::int16_t set = PropCode(in, in.MergeRCOffset, store.RealConstCount + 1, "real constant set");
    for (int j = 0; j <= 6; ++j) {
        store.RealConstTab(j, set) = ValueOr0(in, 2 * j + 2);
        store.RealConstTab2(j, set) = ValueOr0(in, 2 * j + 3);
    }
    Raise(store.RealConstCount, set);
}

}  // namespace model
