/*
 * Turns a wave-load case's own files into its prepared load file and totals file. PrepareWaveCase
 * runs one WaveCase: it clears the case's pressures and temperatures, lets ReadWaveNodeFile refill
 * the pressures, and checks the element count before writing anything. It then walks the .W file
 * in ascending label order, passing each loaded member's segments through one shared MemberWork
 * and writing an end-load record per element. Nodal forces, held displacements and the per-element
 * terms follow, the terms last because the element walk may set strains they report.
 * CheckMotionCase shares just the element count check.
 */
#include "prep/wave_motion.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/errors.h"
#include "common/files.h"
#include "common/load_case_lines.h"
#include "common/records.h"
#include "common/text.h"
#include "prep/case_preparation.h"
#include "prep/member_loads.h"
#include "prep/prep_errors.h"
#include "prep/scratch_files.h"

namespace prep {

namespace {

// A nodal force takes 14 bytes (a 2-byte node and three 4-byte floats), an element entry 12.
// ReadWaveNodeFile uses these sizes to test a count against the bytes left before it loops.
constexpr std::size_t kWaveForceBytes = 2 + 3 * 4;
constexpr std::size_t kWaveEntryBytes = 3 * 4;
// The value a prescribed freedom of the last general case takes in a wave
// case: restrained, but not moved.
constexpr float kHeldDisplacement = 1.0e-12f;

// The case text follows the extension directly: ".W" and case "3" give <model>.W3.
std::string CaseFile(const PrepState& s, const char* ext)
{
    return s.ModelPath + ext + s.CaseText;
}

// The element count a wave or motion case was made for: the first value of
// its .W file, 0 when that file or the case's listing is missing.
float CountMadeFor(const PrepState& s, const std::vector<std::uint8_t>& wave)
{
    // The size test keeps F32 from reading past a short or empty file. The 0 returned here differs
    // from the count of any model with elements, so the callers report it as changed data.
    if (!common::FileExistsNoCase(CaseFile(s, ".2")) || wave.size() < 4) {
        return 0.0f;
    }
    common::RecordReader r(wave);
    return r.F32();
}

// A missing file gives an empty vector, which CountMadeFor turns into a count of 0, so absence and
// mismatch end the same way.
std::vector<std::uint8_t> ReadWaveIfPresent(const std::string& path)
{
    return common::FileExistsNoCase(path) ? common::ReadAllBytes(path) : std::vector<std::uint8_t>();
}

[[noreturn]] void DataChanged(const PrepState& s, PrepContext& ctx)
{
    ctx.Message("Data has changed - Regenerate Load Case " + s.CaseText,
                "Load Case Preperation " + s.ModelPath);
    throw PrepAbort("load case " + s.CaseText + ": the model has changed since the case was made");
}

// One load segment of an element as the file gives it: distances may carry
// the sign that drops the segment.
struct Segment {
    float Start = 0, End = 0;
    float StartI[3] = {}, EndI[3] = {};
};

// Serves a single Run: the work area and the force sums build up over the elements of one case.
class WaveCase {
public:
    WaveCase(PrepState& s, PrepContext& ctx) : s_(s), c_(s.loads), m_(s.model), ctx_(ctx) {}

    void Run()
    {
        const int ne = s_.EC();
        // Must come before ReadWaveNodeFile, which writes this case's pressures into the same
        // tables; clearing afterwards would wipe them.
        ClearTextTemperaturesAndPressures();
        const std::vector<WaveNodeForce> nodeForces = ReadWaveNodeFile(s_);
        const std::string wavePath = CaseFile(s_, ".W");
        const std::vector<std::uint8_t> wave = ReadWaveIfPresent(wavePath);
        if (CountMadeFor(s_, wave) != s_.ElementCount) {
            DataChanged(s_, ctx_);
        }
        std::vector<MemberRecord> members;
        try {
            members = ReadMemberRecords(s_.ModelPath, ne);
        } catch (const std::exception& e) {
            ctx_.LogLine("QUENLAP  Load Case " + s_.CaseText + "  " + e.what());
            throw;
        }
        common::RecordReader r(wave, wavePath);
        // Steps over the element count, which CountMadeFor has already compared.
        r.F32();
        const int segments = r.I16();
        if (segments > kMaxWaveSegments) {
            throw IndexError(segments, 1, kMaxWaveSegments);
        }
        if (segments < 1) {
            throw common::FormatError(wavePath + ": the number of load segments is " +
                                      std::to_string(segments));
        }

        sums_ = {};
        common::PreparedLoadFile f;
        int e = 1;
        // Each pass reads the label of the next loaded element and writes zero records for those
        // before it. With ne = 5 and labels 2, 4, 6: element 1 is zero, 2 loaded, 3 zero, 4
        // loaded, 5 zero, and 6 ends the walk. When element ne itself is loaded, e becomes ne + 1
        // and the loop ends without reading an end label.
        while (e <= ne) {
            const int next = r.I16();
            if (next < e) {
                throw common::FormatError(wavePath + ": element " + std::to_string(next) +
                                          " follows element " + std::to_string(e - 1) +
                                          "; the labels must ascend");
            }
            // ne + 1 is allowed: it is the end label after the last loaded element.
            if (next > ne + 1) {
                throw IndexError(next, 1, ne + 1);
            }
            // The work area still holds the previous loaded element. Without this the zero records
            // would repeat its loads, and the next element would add to them.
            w_.ZeroLoads();
            for (int l = e; l < next; ++l) {
                f.EndLoads.push_back(Record(l));
            }
            if (next > ne) {
                break;
            }
            e = next;
            w_.Member = members[std::size_t(e - 1)];
            MemberTransform(w_);
            Segment seg;
            // The first segment holds eight floats, a distance and three intensities for each end;
            // later ones add just the four of their far end. Three segments thus take 8 + 4 + 4 =
            // 16 floats.
            seg.Start = r.F32();
            for (float& v : seg.StartI) {
                v = r.F32();
            }
            seg.End = r.F32();
            for (float& v : seg.EndI) {
                v = r.F32();
            }
            Apply(e, seg);
            // The shared distance keeps its sign. A negative one drops the segment before it on a
            // member pointing down, and the one after it on a member pointing up.
            for (int k = 2; k <= segments; ++k) {
                // Each segment starts where the one before it ends.
                seg.Start = seg.End;
                std::copy(std::begin(seg.EndI), std::end(seg.EndI), std::begin(seg.StartI));
                seg.End = r.F32();
                for (float& v : seg.EndI) {
                    v = r.F32();
                }
                Apply(e, seg);
            }
            // Has to precede EndLoadsToNodes: the axial pair is added to the member-axis end
            // loads, while Record and the sums read the nodal loads made from them.
            PressureEndForce(e);
            EndLoadsToNodes(w_);
            f.EndLoads.push_back(Record(e));
            for (std::size_t k = 0; k < 3; ++k) {
                sums_[k] += w_.NodeLoad1[k] + w_.NodeLoad2[k];
            }
            ++e;
        }

        f.Acceleration = {0, 0, 0};
        for (const WaveNodeForce& n : nodeForces) {
            common::NodalForceItem item;
            item.Node = n.Node;
            for (std::size_t k = 0; k < 3; ++k) {
                item.Load[k] = n.F[k];
                sums_[k] += n.F[k];
            }
            f.NodalForces.push_back(item);
        }
        f.PrescribedDisplacements = HeldDisplacements();
        // One entry per element in label order, loaded or not. The strain includes what
        // PressureEndForce set during the walk.
        for (int l = 1; l <= ne; ++l) {
            const float alpha = m_.MatAlpha[m_.ElemMat[l]];
            common::ElementCaseTerms t;
            t.InitialStrain = c_.ElemStrain[l];
            t.ThermalStrain = common::TemperatureRise(c_.ElemTempGiven[l] != 0, c_.ElemTemp[l],
                                                      c_.ElemTempOpp[l], s_.AmbientTemp) *
                              alpha;
            t.PressureDifference = c_.ElemPressIn[l] - c_.ElemPressOut[l];
            t.ExternalPressure = c_.ElemPressOut[l];
            t.PressureEndForce = c_.ElemPressForce[l];
            f.CaseTerms.push_back(t);
        }
        FillListSections(s_, f);

        // Taken once, so that the date and the time in the totals file belong to the same moment.
        const std::tm now = ctx_.Now();
        common::WritePreparedLoadFile(CaseFile(s_, ".1"), f);
        common::WriteCaseTotals(CaseFile(s_, ".#"),
                                {sums_, ShortDate(now), LongTime(now), {}, StrainElements(s_)});
        c_.SumFx = c_.SumFy = c_.SumFz = 0;
        c_.LumpedMassSum = 0;
        common::DeleteFileExact(s_.ScratchBase + ".~SCF");
        common::DeleteFileExact(s_.ScratchBase + ".~SCD");
    }

private:
    // The temperatures and pressures of the case's text are no loads of a
    // wave-load case (the case reader names their lines as not applied):
    // its pressures are those of its own nodal file, and no element of it
    // takes a temperature, a bend no more than a straight member.
    void ClearTextTemperaturesAndPressures()
    {
        // The end force is cleared too: elements beyond the nodal file's entry count then keep 0,
        // and PressureEndForce leaves them alone.
        for (int e = 0; e <= s_.EC(); ++e) {
            for (auto* t :
                 {&c_.ElemTemp, &c_.ElemTempOpp, &c_.ElemPressIn, &c_.ElemPressOut, &c_.ElemPressForce}) {
                if (t->InRange(e)) {
                    (*t)[e] = 0.0f;
                }
            }
            if (c_.ElemTempGiven.InRange(e)) {
                c_.ElemTempGiven[e] = 0;
            }
        }
    }

    // Takes its loads from the work area, so e must be the element just worked out, or the area
    // must have been zeroed.
    common::EndLoadRecord Record(int e) const
    {
        common::EndLoadRecord r;
        r.Label = std::int16_t(e);
        r.Node1 = m_.ElemNode1[e];
        r.Load1 = w_.NodeLoad1;
        r.Node2 = m_.ElemNode2[e];
        r.Load2 = w_.NodeLoad2;
        return r;
    }

    // One segment through the member end-load steps, unless its sign drops
    // it: a negative end on a member pointing down, a negative start on one
    // pointing up, or a member whose two nodes are one (a rigid link).
    void Apply(int e, const Segment& seg)
    {
        const float cy = w_.Member.Cy;
        // With Start -2, End 5 and Cy 0.7 the segment is dropped; with Cy -0.7 it is kept and
        // applied from 2 to 5. On a level member (Cy 0) the signs drop nothing.
        const bool skip = (seg.End < 0.0f && cy < 0.0f) || (seg.Start < 0.0f && cy > 0.0f) ||
                          m_.ElemNode1[e] == m_.ElemNode2[e];
        if (skip) {
            return;
        }
        LoadPiece p;
        p.Start = std::fabs(seg.Start);
        p.End = std::fabs(seg.End);
        p.V = {seg.StartI[0], seg.EndI[0], seg.StartI[1], seg.EndI[1], seg.StartI[2], seg.EndI[2]};
        // Intensities belong to one segment and start from zero here, while the end loads keep
        // adding up until Run zeroes them for the next element.
        w_.ZeroIntensities();
        AddEntryIntensities(w_, p);
        bool loaded = false;
        for (float v : p.V) {
            loaded = loaded || v != 0.0f;
        }
        // A member without length is an error just when there is something to apply; a segment of
        // zero intensities or zero extent goes through.
        if (loaded && p.Start != p.End && !HasLength(w_.Member)) {
            const std::string text =
                "Element " + std::to_string(e) + " Has No Length: its wave load cannot be applied";
            ctx_.LogLine("QUENLAP  Load Case " + s_.CaseText + "  " + text);
            throw PrepError(kErrDivision, "load case " + s_.CaseText + ": " + text);
        }
        PartialLoadEndForces(w_, p.Start, p.End, m_.ReleaseZ[e], m_.ReleaseY[e]);
    }

    void PressureEndForce(int e)
    {
        const float force = c_.ElemPressForce[e];
        if (force == 0.0f) {
            return;
        }
        const int mat = m_.ElemMat[e];
        // Poisson's ratio reduces the axial effect of the pressure: with a ratio of 0.3 a force of
        // 1000 leaves 400, applied as -400 at end 1 and +400 at end 2.
        const float part = (1.0f - 2.0f * m_.MatNu[mat]) * force;
        if (s_.RunOption5 == 0) {
            w_.EndLoad2[kFx] += part;
            w_.EndLoad1[kFx] -= part;
            return;
        }
        // The end force becomes an initial strain of an element with a section.
        const int g = m_.ElemGeom[e];
        const float area = g > 0 ? m_.GeomArea[g] : 0.0f;
        if (area != 0.0f) {
            const float modulus = m_.MatE[mat];
            if (modulus == 0.0f) {
                throw PrepError(kErrDivision, "load case " + s_.CaseText + ": element " + std::to_string(e) +
                                                  " has a pressure end force but its material no modulus");
            }
            // For the 400 above, an area of 2000 and a modulus of 200000 the strain is 1E-6. Both
            // tables take the same value, since no axial pair is applied on this path.
            c_.ElemStrain[e] = part / area / modulus;
            c_.ElemStrainUnloaded[e] = c_.ElemStrain[e];
        }
    }

    // Section 4: with RunOption5 outside a pre-combination, the freedoms the
    // last general case prescribed stay restrained.
    std::vector<common::NodalDisplacementItem> HeldDisplacements() const
    {
        std::vector<common::NodalDisplacementItem> out;
        const std::string path = s_.ScratchBase + ".~SCDW";
        if (s_.RunOption5 == 0 || s_.PreCombMode == 1 || !common::FileExistsNoCase(path)) {
            return out;
        }
        const auto entries = ReadScratchEntries(path, kDispEntryValues);
        // The count comes from the run's state, not from the file: the file may hold more entries,
        // of which the first count are used, but not fewer.
        const int count = common::CInt(s_.ScdwCount);
        if (count < 0 || std::size_t(count) > entries.size()) {
            throw common::FormatError(path + ": holds " + std::to_string(entries.size()) +
                                      " prescribed displacements where the last case had " +
                                      std::to_string(count));
        }
        for (int i = 0; i < count; ++i) {
            common::NodalDisplacementItem d;
            d.Node = entries[std::size_t(i)].Node;
            for (std::size_t k = 0; k < 6; ++k) {
                // Values {0, 5, 0, ...} become {0, 1E-12, 0, ...}: the tiny value keeps a
                // prescribed freedom distinct from a 0, which stays 0.
                d.Value[k] = entries[std::size_t(i)].Values[k] != 0.0f ? kHeldDisplacement : 0.0f;
            }
            out.push_back(d);
        }
        return out;
    }

    PrepState& s_;
    // An alias of s_.loads, so pressures that ReadWaveNodeFile stores through s_ are seen here at
    // once.
    CaseTables& c_;
    const ModelTables& m_;
    PrepContext& ctx_;
    MemberWork w_;
    // Global Fx, Fy and Fz of the case, from member end loads and nodal forces; moments are not
    // summed.
    std::array<float, 3> sums_{};
};

}  // namespace

void CheckMotionCase(PrepState& s, PrepContext& ctx)
{
    const std::vector<std::uint8_t> wave = ReadWaveIfPresent(CaseFile(s, ".W"));
    if (CountMadeFor(s, wave) != s.ElementCount) {
        DataChanged(s, ctx);
    }
}

std::vector<WaveNodeForce> ReadWaveNodeFile(PrepState& s)
{
    std::vector<WaveNodeForce> forces;
    const std::string path = CaseFile(s, ".WN");
    if (!common::FileExistsNoCase(path)) {
        return forces;
    }
    const std::vector<std::uint8_t> bytes = common::ReadAllBytes(path);
    common::RecordReader r(bytes, path);
    const int count = r.I16();
    // Dividing the bytes left avoids multiplying an unchecked count: 30 bytes hold two forces of
    // 14, so a count of 3 is refused.
    if (count < 0 || std::size_t(count) > r.Remaining() / kWaveForceBytes) {
        throw common::FormatError(path + ": the nodal force count does not fit the file");
    }
    for (int i = 0; i < count; ++i) {
        WaveNodeForce n;
        n.Node = float(r.I16());
        for (float& v : n.F) {
            v = r.F32();
        }
        forces.push_back(n);
    }
    const int entries = r.I16();
    // Checked before the tables are written, as the count sets the highest element index used
    // below.
    if (entries > s.EC()) {
        throw IndexError(entries, 0, s.EC());
    }
    if (entries < 0 || std::size_t(entries) > r.Remaining() / kWaveEntryBytes) {
        throw common::FormatError(path + ": the element entry count does not fit the file");
    }
    CaseTables& c = s.loads;
    // Entries carry no label: the position in the file is the element number, so an element can be
    // passed over only by an entry of zeros.
    for (int e = 1; e <= entries; ++e) {
        c.ElemPressIn[e] = r.F32();
        c.ElemPressOut[e] = r.F32();
        c.ElemPressForce[e] = r.F32();
    }
    return forces;
}

void PrepareWaveCase(PrepState& s, PrepContext& ctx)
{
    WaveCase(s, ctx).Run();
}

}  // namespace prep
