#include "prep/thermal_pressure.h"

#include "common/files.h"
#include "common/load_case_lines.h"
#include "common/load_targets.h"
#include "common/records.h"
#include "prep/prep_errors.h"

namespace prep {

namespace {

constexpr std::size_t kPipeParamRecordBytes = 24;

[[noreturn]] void NoDivisor(int e, const char* what)
{
    throw PrepError(kErrDivision,
                    "element " + std::to_string(e) + " has temperatures or pressures but " + what);
}

// The end loads of a curvature restrained at both ends by the constant moment
// mg (mg at end 1, -mg at end 2), on a member whose bending about z is
// released at `release` (0 none, 1 end 1, 2 end 2, 3 both): a released end
// turns freely, so the held one takes 1.5 mg, balanced by the shears
// 1.5 mg / L; released at both ends the member bows unrestrained.
void CurvatureEndLoads(MemberWork& w, int e, float mg, int release)
{
    if (mg == 0.0f || release == 3) {
        return;
    }
    if (release != 1 && release != 2) {
        w.EndLoad1[kMz] += mg;
        w.EndLoad2[kMz] -= mg;
        return;
    }
    if (!HasLength(w.Member)) {
        throw PrepError(kErrDivision, "element " + std::to_string(e) +
                                          " has a temperature difference and an end release but no length");
    }
    const float held = 1.5f * mg;
    const float shear = float(double(held) / w.Member.Length);
    if (release == 1) {
        w.EndLoad2[kMz] -= held;
        w.EndLoad1[kFy] -= shear;
        w.EndLoad2[kFy] += shear;
    } else {
        w.EndLoad1[kMz] += held;
        w.EndLoad1[kFy] += shear;
        w.EndLoad2[kFy] -= shear;
    }
}

}  // namespace

PipeParamFile PipeParamFile::Open(const PrepState& s)
{
    const std::string path = s.ModelPath + ".XEP";
    if (!common::FileExistsNoCase(path)) {
        return PipeParamFile();
    }
    return PipeParamFile(common::ReadAllBytes(path), path);
}

PipeParamFile::PipeParamFile(std::vector<std::uint8_t> bytes, std::string path)
    : present_(true), bytes_(std::move(bytes)), path_(std::move(path))
{
}

float PipeParamFile::Flexibility(int e) const
{
    const std::size_t pos = std::size_t(e - 1) * kPipeParamRecordBytes;
    if (!present_ || e < 1 || pos + kPipeParamRecordBytes > bytes_.size()) {
        throw PrepError(kErrBadData,
                        "element " + std::to_string(e) +
                            " has pipe parameters but the model's .XEP file holds no record of it");
    }
    common::RecordReader r(bytes_, path_);
    r.Seek(pos + 4);  // fitting type and node
    return r.F32();
}

ElementMaterialValues ThermalPressureLoads(PrepState& s, int e, bool bend, MemberWork& w,
                                           PipeMaterialFile* pipe, const PipeParamFile& params)
{
    const ModelTables& m = s.model;
    CaseTables& c = s.loads;
    const int g1 = m.ElemGeom[e];
    ElementMaterialValues v;
    if (g1 <= 0) {
        return v;  // no section: no pressure force, strain or end loads
    }
    const int g2 = m.ElemTaper[e];
    const int mat = m.ElemMat[e];

    float di, dout, wall;
    if (g2 != 0) {
        di = ((m.GeomOD[g1] - 2.0f * m.GeomWall[g1]) + (m.GeomOD[g2] - 2.0f * m.GeomWall[g2])) / 2.0f;
        dout = (m.GeomOD[g1] + m.GeomOD[g2]) / 2.0f;
        wall = (m.GeomWall[g1] + m.GeomWall[g2]) / 2.0f;
    } else {
        di = m.GeomOD[g1] - 2.0f * m.GeomWall[g1];
        dout = m.GeomOD[g1];
        wall = m.GeomWall[g1];
    }
    // A section without an outside diameter, or whose wall leaves no bore,
    // takes no pressure (common::PressureMisfit names it).
    c.ElemPressForce[e] =
        common::PressureMisfit({}, dout, wall).empty()
            ? float((double(di) * di * c.ElemPressIn[e] - double(dout) * dout * c.ElemPressOut[e]) * s.Pi /
                    4.0)
            : 0.0f;

    v.Alpha = m.MatAlpha[mat];
    if (pipe != nullptr) {
        const float a = pipe->MaterialAtTemp(s, e).Alpha;
        if (a != 0.0f) {
            v.Alpha = a;
        }
    }
    v.Modulus = m.MatE[mat];
    if (m.ElemPipeFlag[e] != 0) {
        const float k = params.Flexibility(e);
        if (!(k >= 1.0f)) {
            if (k == 0.0f) {
                NoDivisor(e, "its pipe parameters give a flexibility factor of 0");
            }
            v.Modulus = v.Modulus / k;
        }
    }

    const float nuTerm = 1.0f - 2.0f * m.MatNu[mat];
    const float rise =
        common::TemperatureRise(c.ElemTempGiven[e] != 0, c.ElemTemp[e], c.ElemTempOpp[e], s.AmbientTemp);
    const float area = m.GeomArea[g1];
    if (area != 0.0f) {
        if (v.Modulus == 0.0f) {
            NoDivisor(e, "its material has no elastic modulus");
        }
        const float strain = nuTerm * c.ElemPressForce[e] / area / v.Modulus + rise * v.Alpha;
        c.ElemStrain[e] = strain + c.ElemStrain[e];
        if (s.RunOption5 != 0 && !bend) {
            // No axial end loads below: the strain acts alone.
            c.ElemStrainUnloaded[e] = strain + c.ElemStrainUnloaded[e];
        }
    }
    if (bend) {
        // A bend takes its thermal strain and pressure in the solver, which
        // has no term for a difference across it.
        return v;
    }
    if (s.RunOption5 == 0) {
        const float f = -rise * v.Alpha * area * v.Modulus - nuTerm * c.ElemPressForce[e];
        w.EndLoad1[kFx] += f;
        w.EndLoad2[kFx] -= f;
    }
    const float depth = m.GeomDepth[g1];
    const float mg = depth != 0.0f
                         ? (c.ElemTemp[e] - c.ElemTempOpp[e]) * v.Alpha * v.Modulus * m.GeomIz[g1] / depth
                         : 0.0f;
    CurvatureEndLoads(w, e, mg, m.ReleaseZ[e]);
    return v;
}

}  // namespace prep
