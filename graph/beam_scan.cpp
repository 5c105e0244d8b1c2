/*
 * Turns the twelve end forces of a beam or pipe element into one stress component, using section
 * and material tables read from the model's binary files. LoadBeamSections fills a BeamModel once;
 * LoadFittingFactors must then run for an element before ScanBeamStress, which reads the bending
 * factors left in the model and would otherwise use those of the element before. Missing section
 * values are replaced by huge divisors at load time, so the scan gives stresses near 0, and
 * UsesSubstitutes tells which results rest on them. Tables are indexed by the 1-based numbers of
 * the model, with slot 0 for "none".
 */
#include "graph/beam_scan.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/model/store/pipe_params.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text.h"

namespace graph {

namespace {

// Record sizes in bytes; record n starts at size * (n - 1). The section record is no multiple of
// four long, so its floats lie unaligned and are read through a RecordReader.
constexpr std::size_t kXecRecord = 28;
constexpr std::size_t kGeomRecord = 89;
constexpr std::size_t kMatRecord = 36;
constexpr float kLargeDivisor = 1e15f;
constexpr float kLargeYield = 1e12f;
constexpr float kTiny = 1e-10f;

std::vector<std::int32_t> LineNumbers(const std::string& line, const std::string& file, int count)
{
    common::ListInput in(line);
    std::vector<std::int32_t> out;
    for (int i = 0; i < count; ++i) {
        const std::optional<std::string> field = in.NumberField();
        const std::optional<double> v = field ? common::ParseDouble(*field) : std::nullopt;
        // NaN never equals its own floor and infinity exceeds the bound, so both are refused here
        // and the cast below stays within 32 bits.
        if (!v || *v != std::floor(*v) || std::fabs(*v) > 2147483647.0) {
            throw common::FormatError(file + ": the counts of the model are not whole numbers");
        }
        out.push_back(static_cast<std::int32_t>(*v));
    }
    return out;
}

// The bytes of a model file found in any letter case, at least `need` long.
std::vector<std::uint8_t> ModelFileBytes(const std::string& path, std::size_t need, const char* what)
{
    std::vector<std::uint8_t> bytes = common::ReadAllBytes(path);
    if (bytes.size() < need) {
        throw common::FormatError(path + " is too short for its " + what);
    }
    return bytes;
}

struct EndStresses {
    float AX = 0, SY = 0, SZ = 0, TS = 0, HS = 0;
    std::array<float, 5> BY{}, BZ{}, VM{};
    int I = 1;
};

// A zero divisor gives 0. Section code 0 relies on this, because the load leaves its table slots
// at 0 instead of putting the large divisor there.
float Divide(float a, float b)
{
    return b != 0 ? a / b : 0.0f;
}

float Tiny(float v)
{
    return v == 0 ? kTiny : v;
}

// The von Mises stress at the points of one end and its critical point.
void VonMises(EndStresses& s, bool tube, int points)
{
    // The replacement is made in the struct itself, so ScanBeamStress returns 1e-10, not 0, for an
    // unloaded axial, shear, torsion or bending component. The hoop stress is left out and can be
    // exactly 0.
    s.SY = Tiny(s.SY);
    s.SZ = Tiny(s.SZ);
    s.AX = Tiny(s.AX);
    s.TS = Tiny(s.TS);
    const float q = s.SZ * s.SZ + s.SY * s.SY + s.TS * s.TS;
    for (int i = 1; i <= points; ++i) {
        s.BZ[i] = Tiny(s.BZ[i]);
        s.BY[i] = Tiny(s.BY[i]);
    }
    if (!tube) {
        s.I = 1;
        // Each point adds its two bending stresses to the axial one with their signs: 30 + 40 + 10
        // gives 80 before shear. The comparison is strict, so of equal points the lowest number is
        // kept.
        for (int i = 1; i <= points; ++i) {
            const float b = s.BY[i] + s.BZ[i] + s.AX;
            s.VM[i] = std::sqrt(b * b + 3 * q);
            if (s.VM[i] > s.VM[s.I]) {
                s.I = i;
            }
        }
        return;
    }
    // A tube: bending about Z at stress point 1, about Y at point 2; the
    // worst of the two fibres where the bending adds to and takes from the
    // axial stress, with the hoop stress.
    const float tau = std::sqrt(s.SZ * s.SZ + s.SY * s.SY) + std::fabs(s.TS);
    const float b = std::sqrt(s.BY[2] * s.BY[2] + s.BZ[1] * s.BZ[1]);
    float worst = 0;
    // Both signs are needed because hoop stress can make the compressed fibre the worse one. With
    // axial 10, bending 50, hoop 100 and no shear, x = 60 gives the root of 7600, about 87, while
    // x = -40 gives the root of 15600, about 125.
    for (float sgn : {1.0f, -1.0f}) {
        const float x = s.AX + sgn * b;
        worst = std::max(worst, std::sqrt(x * x - x * s.HS + s.HS * s.HS + 3 * tau * tau));
    }
    s.VM[1] = worst;
    s.I = 1;
    // Point 1 now carries both bending peaks, as BZ[1] was already there. Components 5, 6 and 15
    // and their aft partners read index I, which is 1 for a tube.
    s.BY[1] = s.BY[2];
}

void CheckCode(const std::vector<float>& table, std::int32_t code, const char* what)
{
    if (code < 0 || code >= static_cast<std::int32_t>(table.size())) {
        throw std::out_of_range(std::string(what) + " code out of range");
    }
}

}  // namespace

ModelCounts ReadModelCounts(const std::string& modelPath)
{
    const std::string file = modelPath + ".XSZ";
    common::TextReader reader(common::ResolveNoCase(file));
    for (int i = 0; i < 6; ++i) {
        if (!reader.ReadLine()) {
            throw common::FormatError(file + " ends before its counts");
        }
    }
    const std::optional<std::string> line7 = reader.ReadLine();
    const std::optional<std::string> line8 = reader.ReadLine();
    if (!line7 || !line8) {
        throw common::FormatError(file + " ends before its counts");
    }
    const std::vector<std::int32_t> a = LineNumbers(*line7, file, 3);
    const std::vector<std::int32_t> b = LineNumbers(*line8, file, 2);
    ModelCounts c;
    c.ElementCount = a[0];
    c.CoupleCount = a[1];
    c.NodeCount = a[2];
    // The section and material counts are held to the 16-bit range before the narrowing below,
    // where a larger one would wrap. Zero is accepted for each count and leaves tables with slot 0
    // alone.
    if (c.ElementCount < 0 || c.CoupleCount < 0 || c.NodeCount < 0 || b[0] < 0 || b[1] < 0 || b[0] > 32767 ||
        b[1] > 32767) {
        throw common::FormatError(file + ": a count of the model is out of range");
    }
    c.GeomCount = static_cast<std::int16_t>(b[0]);
    c.MatCount = static_cast<std::int16_t>(b[1]);
    return c;
}

// Everything is read into a local model and moved into `m` as the last step, so an exception from
// a missing or short file leaves the caller's tables, pipe file and Loaded flag as they were.
void LoadBeamSections(BeamModel& m, const std::string& modelPath)
{
    BeamModel r;
    r.counts = ReadModelCounts(modelPath);
    const std::int32_t ec = r.counts.ElementCount;
    const int gc = r.counts.GeomCount;
    const int mc = r.counts.MatCount;

    const std::string xec = modelPath + ".XEC";
    const std::vector<std::uint8_t> conn =
        ModelFileBytes(xec, kXecRecord * static_cast<std::size_t>(ec), "elements");
    const std::size_t elems = static_cast<std::size_t>(ec) + 1;
    r.ElemGeom.assign(elems, 0);
    r.ElemMat.assign(elems, 0);
    r.ElemTaper.assign(elems, 0);
    r.ElemHasPipeParams.assign(elems, 0);
    r.BeamType.assign(elems, 0);
    common::RecordReader in(conn, xec);
    for (std::int32_t e = 1; e <= ec; ++e) {
        const std::size_t base = kXecRecord * static_cast<std::size_t>(e - 1);
        // Element 2 starts at byte 28, so its section code is at 42 and its material code at 44.
        // Bytes 18 to 21 of a record are passed over.
        in.Seek(base + 14);
        r.ElemGeom[e] = in.I16();
        r.ElemMat[e] = in.I16();
        in.Seek(base + 22);
        r.ElemTaper[e] = in.I16();
        r.ElemHasPipeParams[e] = in.I16();
        r.BeamType[e] = in.I16();
    }

    const std::string xel = modelPath + ".XEL";
    const std::vector<std::uint8_t> props =
        ModelFileBytes(xel, kGeomRecord * gc + kMatRecord * mc, "sections and materials");
    common::RecordReader p(props, xel);
    const std::size_t codes = static_cast<std::size_t>(gc) + 1;
    for (auto* t : {&r.GeomArea, &r.GeomIy, &r.GeomIz, &r.GeomOD, &r.GeomWall, &r.GeomShearAreaZ,
                    &r.GeomShearAreaY, &r.GeomTorsionStressMod}) {
        t->assign(codes, 0.0f);
    }
    r.GeomStressPtY.assign(codes, {});
    r.GeomStressPtZ.assign(codes, {});
    r.GeomMissing.assign(codes, false);
    r.GeomShearMissing.assign(codes, false);
    r.GeomMissing[0] = true;  // no section: every stress is near 0
    r.GeomShearMissing[0] = true;
    for (int g = 1; g <= gc; ++g) {
        const std::size_t base = kGeomRecord * static_cast<std::size_t>(g - 1);
        p.Seek(base + 7);
        float a = p.F32();
        float iy = p.F32();
        float iz = p.F32();
        p.Seek(base + 23);
        // Diameter and wall stay as read, without a substitute: a diameter of 0 marks a section
        // that is not a tube, and a wall of 0 means no hoop stress.
        r.GeomOD[g] = p.F32();
        r.GeomWall[g] = p.F32();
        for (int i = 0; i < 4; ++i) {
            r.GeomStressPtZ[g][i] = p.F32();
            r.GeomStressPtY[g][i] = p.F32();
        }
        float asz = p.F32();
        float asy = p.F32();
        float wt = p.F32();
        // A second moment of 1e-20 counts as missing just like 0, since dividing by it would blow
        // up the bending stress. The flags come from the raw values, before the substitutes enter
        // the tables.
        if (a == 0 || iy == 0 || iy == 1e-20f || iz == 0 || iz == 1e-20f) {
            r.GeomMissing[g] = true;
        }
        if (asz == 0 || asy == 0 || wt == 0) {
            r.GeomShearMissing[g] = true;
        }
        r.GeomArea[g] = a == 0 ? kLargeDivisor : a;
        r.GeomIy[g] = (iy == 0 || iy == 1e-20f) ? kLargeDivisor : iy;
        r.GeomIz[g] = (iz == 0 || iz == 1e-20f) ? kLargeDivisor : iz;
        r.GeomShearAreaZ[g] = asz == 0 ? kLargeDivisor : asz;
        r.GeomShearAreaY[g] = asy == 0 ? kLargeDivisor : asy;
        r.GeomTorsionStressMod[g] = wt == 0 ? kLargeDivisor : wt;
    }
    r.MatYield.assign(static_cast<std::size_t>(mc) + 1, 0.0f);
    r.MatMissing.assign(static_cast<std::size_t>(mc) + 1, false);
    r.MatMissing[0] = true;
    for (int k = 1; k <= mc; ++k) {
        // Materials follow directly after all the sections: with two sections, the yield stress of
        // material 1 is at 2 * 89 + 20 = 198.
        p.Seek(kGeomRecord * gc + kMatRecord * static_cast<std::size_t>(k - 1) + 20);
        const float fy = p.F32();
        r.MatMissing[k] = fy == 0;
        r.MatYield[k] = fy == 0 ? kLargeYield : fy;
    }

    if (const std::optional<std::filesystem::path> xep = common::FindFileNoCase(modelPath + ".XEP")) {
        r.PipeFile = model::OpenPipeParamFile(*xep, common::OpenMode::Read);
    }
    r.Loaded = true;
    m = std::move(r);
}

void LoadFittingFactors(BeamModel& m, std::int32_t element)
{
    // Both ends go back to 1 before any early return, so the factors of the element handled before
    // cannot carry over.
    m.SifIn = {1, 1};
    m.SifOut = {1, 1};
    if (element < 1 || element >= static_cast<std::int32_t>(m.ElemHasPipeParams.size()) ||
        m.ElemHasPipeParams[element] <= 0 || !m.PipeFile) {
        return;
    }
    const model::PipeParamRecord rec = model::ReadPipeParams(*m.PipeFile, element);
    if (rec.End == 3 || rec.End == 1) {
        m.SifIn[0] = rec.SifIn;
        m.SifOut[0] = rec.SifOut;
    }
    if (rec.End == 3 || rec.End == 2) {
        m.SifIn[1] = rec.SifIn;
        m.SifOut[1] = rec.SifOut;
    }
}

// Computes both ends in full whatever component is asked for, then picks one value. The axial
// correction is written back into `f` even when `value` is returned, so a caller that wants
// several components from one array must restore F1 and F7 between calls, or the correction adds
// up.
float ScanBeamStress(BeamModel& m, std::int32_t element, std::int32_t component, std::array<float, 14>& f,
                     float value)
{
    if (element < 0 || element >= static_cast<std::int32_t>(m.ElemGeom.size())) {
        throw std::out_of_range("element out of range");
    }
    const int g1 = m.ElemGeom[element];
    // A non-zero taper code, taken without its sign, gives end 2 a section of its own; with 0 it
    // shares the section of end 1.
    const int g2 = m.ElemTaper[element] != 0 ? std::abs(m.ElemTaper[element]) : g1;
    CheckCode(m.GeomArea, g1, "geometric");
    CheckCode(m.GeomArea, g2, "geometric");
    const float nc = f[12];
    const float p = f[13];
    // The section at end 1 decides for both ends whether the tube formula applies. A tube needs
    // just points 1 and 2, from which VonMises takes its bending.
    const bool tube = m.GeomOD[g1] != 0;
    const int points = tube ? 2 : 4;

    EndStresses e1;
    // End 1 forces change sign below so that a balanced bar shows the same stress at both ends: F1
    // = -100, F7 = 100 and a correction of 10 become -110 and 110, and both give +110 over the
    // area.
    f[0] = f[0] - nc;
    e1.AX = Divide(-f[0], m.GeomArea[g1]);
    e1.SY = Divide(-f[1], m.GeomShearAreaY[g1]);
    e1.SZ = Divide(-f[2], m.GeomShearAreaZ[g1]);
    e1.TS = Divide(-f[3], m.GeomTorsionStressMod[g1]);
    // Thin-wall hoop stress: a pressure of 1e6 with diameter 0.2 and wall 0.01 gives 0.2 * 1e6 / 2
    // / 0.01 = 1e7.
    e1.HS = m.GeomWall[g1] != 0 ? m.GeomOD[g1] * p / 2 / m.GeomWall[g1] : 0.0f;
    for (int i = 1; i <= points; ++i) {
        e1.BZ[i] = Divide(m.GeomStressPtY[g1][i - 1] * f[5] * m.SifIn[0], m.GeomIz[g1]);
        e1.BY[i] = Divide(-f[4] * m.GeomStressPtZ[g1][i - 1] * m.SifOut[0], m.GeomIy[g1]);
    }
    VonMises(e1, tube, points);

    EndStresses e2;
    f[6] = f[6] + nc;
    e2.AX = Divide(f[6], m.GeomArea[g2]);
    e2.SY = Divide(f[7], m.GeomShearAreaY[g2]);
    e2.SZ = Divide(f[8], m.GeomShearAreaZ[g2]);
    e2.TS = Divide(f[9], m.GeomTorsionStressMod[g2]);
    for (int i = 1; i <= points; ++i) {
        e2.BZ[i] = Divide(-f[11] * m.GeomStressPtY[g2][i - 1] * m.SifIn[1], m.GeomIz[g2]);
        e2.BY[i] = Divide(m.GeomStressPtZ[g2][i - 1] * f[10] * m.SifOut[1], m.GeomIy[g2]);
    }
    // The wall of the end-2 section itself guards its hoop stress.
    e2.HS = m.GeomWall[g2] != 0 ? p * m.GeomOD[g2] / 2 / m.GeomWall[g2] : 0.0f;
    VonMises(e2, tube, points);

    // Looked up on demand, so a bad material code throws just for the unity ratios 14, 20 and 24.
    const auto yield = [&]() {
        const int mat = m.ElemMat[element];
        CheckCode(m.MatYield, mat, "material");
        return m.MatYield[mat];
    };
    const auto ratio = [&](float vm) {
        const float fy = yield();
        return fy > 0 ? vm / fy : 0.0f;
    };
    const auto combined = [&](const EndStresses& s) {
        return tube ? std::sqrt(s.BY[s.I] * s.BY[s.I] + s.BZ[s.I] * s.BZ[s.I]) : 0.0f;
    };
    switch (component) {
        case 1:
            return e1.AX;
        case 2:
            return e1.SY;
        case 3:
            return e1.SZ;
        case 4:
            return e1.TS;
        case 5:
            // Bending is reported at the point with the greatest von Mises stress, which need not
            // be where this bending is greatest.
            return e1.BY[e1.I];
        case 6:
            return e1.BZ[e1.I];
        case 7:
            return e2.AX;
        case 8:
            return e2.SY;
        case 9:
            return e2.SZ;
        case 10:
            return e2.TS;
        case 11:
            return e2.BY[e2.I];
        case 12:
            return e2.BZ[e2.I];
        case 13:
            return e1.VM[e1.I];
        case 14:
            return ratio(e1.VM[e1.I]);
        case 15:
            return combined(e1);
        case 16:
            return e1.HS;
        case 19:
            return e2.VM[e2.I];
        case 20:
            return ratio(e2.VM[e2.I]);
        case 21:
            return combined(e2);
        case 22:
            return e2.HS;
        case 23:
            return std::max(e1.VM[e1.I], e2.VM[e2.I]);
        case 24:
            return std::max(ratio(e1.VM[e1.I]), ratio(e2.VM[e2.I]));
        default:
            return value;
    }
}

bool UsesSubstitutes(const BeamModel& m, std::int32_t element, std::int32_t component)
{
    if (element < 0 || element >= static_cast<std::int32_t>(m.ElemGeom.size())) {
        return false;
    }
    const int g1 = m.ElemGeom[element];
    const int g2 = m.ElemTaper[element] != 0 ? std::abs(m.ElemTaper[element]) : g1;
    const auto missing = [&](const std::vector<bool>& t, int code) {
        // A code outside the table counts as missing, so this query answers where ScanBeamStress
        // would throw.
        return code < 0 || code >= static_cast<int>(t.size()) || t[code];
    };
    // A missing area or second moment at either end flags the element for every component, even
    // one taken at the other end.
    if (missing(m.GeomMissing, g1) || missing(m.GeomMissing, g2)) {
        return true;
    }
    const int c = component;
    if ((c >= 2 && c <= 4) || (c >= 8 && c <= 10)) {
        return missing(m.GeomShearMissing, c < 7 ? g1 : g2);
    }
    if (c == 14 || c == 20 || c == 24) {
        return missing(m.MatMissing, m.ElemMat[element]);
    }
    return false;
}

std::string StressComponentTitle(std::int32_t component, std::int16_t aftEnd, const std::string& title)
{
    const char* name = nullptr;
    switch (component) {
        case 1:
        case 7:
            name = "Axial Stress";
            break;
        case 2:
        case 8:
            name = "Shear Y Stress";
            break;
        case 3:
        case 9:
            name = "Shear Z Stress";
            break;
        case 4:
        case 10:
            name = "Torsion Stress";
            break;
        case 5:
        case 11:
            name = "Bending Y Stress";
            break;
        case 6:
        case 12:
            name = "Bending Z Stress";
            break;
        case 13:
        case 19:
        case 23:
            name = "VM Stress";
            break;
        case 14:
        case 20:
        case 24:
            name = "VM Unity Ratio";
            break;
        case 15:
        case 21:
            name = "Comb Bending Stress";
            break;
        case 16:
        case 22:
            name = "Hoop Stress";
            break;
        default:
            break;
    }
    if (name == nullptr) {
        return title;
    }
    // The end named comes from `aftEnd`, not from the component number: 22 with 1 gives "Hoop
    // Stress Aft". The components 23 and 24, which take the worse of both ends, get "Fore&Aft" for
    // a non-zero value.
    if (aftEnd == 0) {
        return std::string(name) + " Fore";
    }
    return std::string(name) + (component <= 22 ? " Aft" : " Fore&Aft");
}

std::string ForceComponentTitle(std::int32_t component, const std::string& title)
{
    static const char* names[] = {"Axial", "Shear Y", "Shear Z", "Torsion", "Bending Y", "Bending Z"};
    if (component < 1 || component > 12) {
        return title;
    }
    // Components 7 to 12 repeat the six names: 10 gives (10 - 1) % 6 = 3, "Torsion", and being
    // above 6 it is "Aft".
    return std::string(names[(component - 1) % 6]) + (component < 7 ? " Fore" : " Aft");
}

}  // namespace graph
