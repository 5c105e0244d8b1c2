#include "prep/case_general.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/case_model.h"
#include "common/files.h"
#include "common/load_case_lines.h"
#include "common/load_targets.h"
#include "common/prepared_loads.h"
#include "common/records.h"
#include "common/text.h"
#include "prep/case_preparation.h"
#include "prep/element_listing.h"
#include "prep/line_loads.h"
#include "prep/member_loads.h"
#include "prep/pipe_material.h"
#include "prep/prep_errors.h"
#include "prep/thermal_pressure.h"
#include "prep/wave_motion.h"

namespace prep {

namespace {

bool IsBend(std::int16_t beamType)
{
    return beamType == 2 || beamType == 3;
}

// The six values of a listing record: start x, end x, start y, end y, start
// z, end z of the current piece in member axes.
std::array<float, 6> ListedIntensities(const MemberWork& w)
{
    return {w.StartIntensity[kFx], w.EndIntensity[kFx],   w.StartIntensity[kFy],
            w.EndIntensity[kFy],   w.StartIntensity[kFz], w.EndIntensity[kFz]};
}

bool AnyIntensity(const MemberWork& w)
{
    for (int i = kFx; i <= kFz; ++i) {
        if (w.StartIntensity[std::size_t(i)] != 0.0f || w.EndIntensity[std::size_t(i)] != 0.0f) {
            return true;
        }
    }
    return false;
}

class GeneralCase {
public:
    GeneralCase(PrepState& s, PrepContext& ctx) : s_(s), c_(s.loads), m_(s.model), ctx_(ctx) {}

    void Run()
    {
        const int ne = s_.EC();
        pipe_ = PipeMaterialFile::Open(s_);
        if (pipe_) {
            s_.PipeTablesPresent = 1;
            if (!pipe_->WeightFactorsComplete(ne)) {
                Note("Pipe Weight Factors Missing from " + s_.ModelPath +
                     ".XPL: the pipe weights are taken without contents");
            }
        }
        params_ = PipeParamFile::Open(s_);
        try {
            members_ = ReadMemberRecords(s_.ModelPath, ne);
        } catch (const std::exception& e) {
            Note(e.what());
            throw;
        }
        const WaveMassTable wave = ReadWaveMass(s_);
        const auto forces = ScratchNodalForces(s_);

        std::vector<std::uint8_t> listing;
        common::RecordWriter lw(listing);
        const std::tm now = ctx_.Now();
        PutListingHeader(lw, {s_.LoadDesc, ShortDate(now), LongTime(now), s_.ElementCount, s_.NodeCount,
                              c_.NodeForceCount, c_.NodeDispCount, c_.PointLoadCount, c_.DistLoadCount});
        std::vector<std::uint8_t> massLines;
        common::RecordWriter mw(massLines);

        bodyLoads_ = BodyLoadsPresent(s_);
        ApplyPropertyDefaults(s_);

        common::PreparedLoadFile f;
        for (int e = 1; e <= ne; ++e) {
            ElementLoadBlock block;
            const float massLine = ElementSteps(e, block);

            common::EndLoadRecord r;
            r.Label = std::int16_t(e);
            r.Node1 = m_.ElemNode1[e];
            r.Load1 = w_.NodeLoad1;
            r.Node2 = m_.ElemNode2[e];
            r.Load2 = w_.NodeLoad2;
            f.EndLoads.push_back(r);
            c_.SumFx += w_.NodeLoad1[kFx] + w_.NodeLoad2[kFx];
            c_.SumFy += w_.NodeLoad1[kFy] + w_.NodeLoad2[kFy];
            c_.SumFz += w_.NodeLoad1[kFz] + w_.NodeLoad2[kFz];

            const bool rigidLink = m_.ElemGeom[e] < 0;
            if (!rigidLink && (c_.ElemPressIn[e] != 0.0f || c_.ElemPressOut[e] != 0.0f)) {
                block.HasPressure = true;
                block.Pressure = {c_.ElemPressForce[e], c_.ElemPressIn[e], c_.ElemPressOut[e]};
            }
            lw.I16(std::int16_t(e));
            PutElementLoadBlock(lw, block);
            if (rigidLink) {
                WarnRigidLinkLoads(s_, ctx_, e, forces);
            }
            for (int k = 1; k <= 3; ++k) {
                mw.F32(wave.Read ? massLine + wave.Mass(e, k) : massLine);
            }
        }

        for (int e = 1; e <= ne; ++e) {
            const float matAlpha = m_.MatAlpha[m_.ElemMat[e]];
            float alpha = matAlpha;
            if (pipe_ && IsBend(m_.BeamType[e])) {
                alpha = pipe_->MaterialAtTemp(s_, e).Alpha;
                if (alpha == 0.0f) {
                    alpha = matAlpha;
                }
            }
            common::ElementCaseTerms t;
            t.InitialStrain = c_.ElemStrain[e];
            // An element whose temperature no record gives stands at the ambient.
            t.ThermalStrain = common::TemperatureRise(c_.ElemTempGiven[e] != 0, c_.ElemTemp[e],
                                                      c_.ElemTempOpp[e], s_.AmbientTemp) *
                              alpha;
            t.PressureDifference = c_.ElemPressIn[e] - c_.ElemPressOut[e];
            t.ExternalPressure = c_.ElemPressOut[e];
            t.PressureEndForce = c_.ElemPressForce[e];
            f.CaseTerms.push_back(t);
        }
        FillCaseSections(s_, f);
        DropSlavedDisplacements(f.PrescribedDisplacements);

        // Every file of the case is built before the first is written, so a
        // case that fails leaves none of them half made.
        const std::string base = s_.ModelPath;
        common::WriteFileAtomic(base + ".2" + s_.CaseText, listing);
        common::WriteFileAtomic(base + ".4" + s_.CaseText, massLines);
        if (pipe_) {
            common::WriteFileAtomic(base + ".3" + s_.CaseText, pipe_->Records());
        }
        common::WritePreparedLoadFile(base + ".1" + s_.CaseText, f);
        // The lumped masses weigh under the acceleration of the whole case.
        const float m = c_.LumpedMassSum;
        common::WriteCaseTotals(base + ".#" + s_.CaseText, {{c_.SumFx + c_.AccelX * m + bendWeightSum_[0],
                                                             c_.SumFy + c_.AccelY * m + bendWeightSum_[1],
                                                             c_.SumFz + c_.AccelZ * m + bendWeightSum_[2]},
                                                            ShortDate(now),
                                                            LongTime(now),
                                                            {},
                                                            StrainElements(s_)});
        c_.SumFx = c_.SumFy = c_.SumFz = 0;
        c_.LumpedMassSum = 0;
        FinishScratchFiles(s_);
    }

private:
    // The element steps of label e: its end loads in w_ (NodeLoad1 and
    // NodeLoad2 at the end), its listing records in block; returns its mass
    // line.
    float ElementSteps(int e, ElementLoadBlock& block)
    {
        MemberRecord rec = members_[std::size_t(e - 1)];
        const float bendRadius = rec.Values[0];
        if (rec.OffsetCode == 0) {
            rec.Values[0] = 0.0f;  // a section value, not an offset
        }
        // Places are measured from the element's own node 1: a rigid link
        // that slaves it gives the clear start from its master instead.
        const float offsetShift = MemberLoadShift(rec, m_, e);
        w_.Member = rec;
        w_.ZeroLoads();
        float massLine = 0.0f;
        const ProjectionFactors pf = ProjectionFactorsOf(rec);

        if (m_.ElemGeom[e] < 0) {
            // A rigid link forms no member: its end nodes move as one body.
            ReportLoadsNotApplied(e, common::RigidLinkLoadText(), true);
            return massLine;
        }
        if (m_.ElemType[e] >= 30) {
            ReportLoadsNotApplied(e, "the element is not a line element");
            return massLine;
        }
        if (m_.ElemGeom[e] == 0 && m_.ElemMat[e] == 0 && m_.ElemNode1[e] == m_.ElemNode2[e]) {
            ReportLoadsNotApplied(e, "the element label is not in use");
            return massLine;
        }
        MemberTransform(w_);
        const float L = rec.Length;
        const bool hasLength = HasLength(rec);
        const int relZ = m_.ReleaseZ[e];
        const int relY = m_.ReleaseY[e];

        if (bodyLoads_) {
            if (pipe_) {
                pipeWeightFactor_ = pipe_->WeightFactor(e);
            }
            const BodyLoad body = ElementBodyLoads(s_, e, pipeWeightFactor_, pf);
            massLine = body.MassLine;
            IntensitiesToLocal(w_, body.Intensity);
            block.HasBody = true;
            block.Body = ListedIntensities(w_);
            if (!hasLength && AnyIntensity(w_)) {
                CannotApply(e, "Has No Length", "self weight and uniform loads");
            }
            PartialLoadEndForces(w_, 0.0f, L, relZ, relY);
        }

        // A temperature given (0 degrees and an opposite surface's alone
        // included) or a pressure.
        const bool hasTerms =
            c_.ElemTempGiven[e] != 0 || c_.ElemPressIn[e] != 0.0f || c_.ElemPressOut[e] != 0.0f;
        if (IsBend(m_.BeamType[e])) {
            if (pipe_) {
                pipe_->MaterialAtTemp(s_, e);  // the bend's record of .3
                pipeWeightFactor_ = pipe_->WeightFactor(e);
            }
            const bool accelerated = c_.AccelX != 0.0f || c_.AccelY != 0.0f || c_.AccelZ != 0.0f;
            if (accelerated && hasLength && !(bendRadius > 0.0f)) {
                CannotApply(e, "Has No Bend Radius", "weight");
            }
            const int g = m_.ElemGeom[e];
            const float weight =
                BendWeight(m_.GeomArea[g], m_.MatDensity[m_.ElemMat[e]], L, pipeWeightFactor_, bendRadius);
            bendWeightSum_[0] += weight * c_.AccelX;
            bendWeightSum_[1] += weight * c_.AccelY;
            bendWeightSum_[2] += weight * c_.AccelZ;
            if (hasTerms) {
                ThermalPressureLoads(s_, e, true, w_, pipe_ ? &*pipe_ : nullptr, params_);
            }
        } else if (hasTerms) {
            ThermalPressureLoads(s_, e, false, w_, pipe_ ? &*pipe_ : nullptr, params_);
        }

        const int distCount = common::CInt(c_.DistLoadCount);
        for (int k = 1; k <= distCount; ++k) {
            if (c_.DistLoadElem[k] != float(e)) {
                continue;
            }
            w_.ZeroIntensities();
            if (hasLength) {
                RefuseOffElement(e, "ED", c_.DistLoadStart[k], c_.DistLoadEnd[k], L, offsetShift,
                                 c_.DistLoadLine, k);
            }
            const common::PlacedPiece placed =
                common::PlaceMemberPiece(c_.DistLoadStart[k], c_.DistLoadEnd[k], L, offsetShift);
            c_.DistLoadStart[k] = placed.From;
            c_.DistLoadEnd[k] = placed.To;
            const float start = c_.DistLoadStart[k];
            const float end = c_.DistLoadEnd[k];
            // A piece without length loads nothing (every reader names it).
            const bool empty = hasLength && common::PieceWithoutLength(placed, L);
            const int code = c_.DistLoadCode[k];
            const bool known = code >= 1 && code <= 3;
            if (known && !hasLength) {
                CannotApply(e, "Has No Length", "distributed load " + std::to_string(k));
            }
            const std::array<float, 6> v = {c_.DistLoadV1[k], c_.DistLoadV2[k], c_.DistLoadV3[k],
                                            c_.DistLoadV4[k], c_.DistLoadV5[k], c_.DistLoadV6[k]};
            if (!known) {
                Note("Distributed Load " + std::to_string(k) + " on Element " + std::to_string(e) +
                     " Not Applied: load code " + std::to_string(code));
                ctx_.LoadNotApplied("Element " + std::to_string(e));
            } else if (empty) {
                // Listed as placed, without intensity: it loads nothing.
            } else if (code == 2) {
                AddEntryIntensities(w_, {start, end, v});
            } else {
                const GlobalPiece g = EntryIntensities(code, v, pf);
                massLine += EntryMassLine(g, start, end, L);
                IntensitiesToLocal(w_, g);
            }
            block.Dist.push_back({std::int16_t(k), start, end, ListedIntensities(w_)});
            if (known && !empty) {
                PartialLoadEndForces(w_, start, end, relZ, relY);
            }
        }

        const int pointCount = common::CInt(c_.PointLoadCount);
        for (int k = 1; k <= pointCount; ++k) {
            if (c_.PointLoadElem[k] != e) {
                continue;
            }
            if (!hasLength) {
                CannotApply(e, "Has No Length", "point load " + std::to_string(k));
            }
            RefuseOffElement(e, "EP", c_.PointLoadDist[k], 0.0f, L, offsetShift, c_.PointLoadLine, k);
            massLine += std::fabs(c_.PointLoadValue(k, 2) / L);
            Six value{};
            for (std::size_t j = 0; j < 6; ++j) {
                value[j] = c_.PointLoadValue(k, int(j) + 1);
            }
            const float a = offsetShift + c_.PointLoadDist[k];
            Six local{};
            if (const auto p = PointLoadToLocal(w_.MemberRot, c_.PointLoadCode[k], value)) {
                local = *p;
                PointLoadEndForces(w_, local, a, relZ, relY);
            } else {
                Note("Point Load " + std::to_string(k) + " on Element " + std::to_string(e) +
                     " Not Applied: load code " + std::to_string(c_.PointLoadCode[k]));
                ctx_.LoadNotApplied("Element " + std::to_string(e));
            }
            block.Points.push_back({std::int16_t(k), a, local});
        }

        EndLoadsToNodes(w_);
        return massLine;
    }

    // A line of the model's log about this case.
    void Note(const std::string& text) { ctx_.LogLine("QUENLAP  Load Case " + s_.CaseText + "  " + text); }

    // A load the element's geometry cannot carry: named in the log, and the
    // case fails rather than divide by nothing.
    [[noreturn]] void CannotApply(int e, const std::string& state, const std::string& what)
    {
        const std::string text =
            "Element " + std::to_string(e) + " " + state + ": its " + what + " cannot be applied";
        Note(text);
        throw PrepError(kErrDivision, "load case " + s_.CaseText + ": " + text);
    }

    // A member load whose place lies off its element (common::MemberLoadPlaceFault)
    // is refused naming its line and the field: the case is not prepared.
    // L is the clear length and `shift` the end-1 offset shift.
    void RefuseOffElement(int e, std::string_view keyword, float start, float end, float L, float shift,
                          const std::vector<std::string>& lines, int k)
    {
        const std::string why =
            common::MemberLoadPlaceFault(keyword, double(start), double(end), double(L), double(shift));
        if (why.empty()) {
            return;
        }
        const std::string line =
            std::size_t(k) < lines.size() && !lines[std::size_t(k)].empty()
                ? lines[std::size_t(k)]
                : std::string(keyword) + " entry " + std::to_string(k) + " on element " + std::to_string(e);
        const std::string text = line + ": " + why;
        Note(text);
        throw PrepError(kErrBadData, "load case " + s_.CaseText + ": " + text);
    }

    // A prescribed displacement at the node a rigid link slaves (its node 1,
    // which moves with the link's other end) has no freedom of its own to
    // hold: it is named not applied and left out of the case, so that no
    // reaction stands for it.
    void DropSlavedDisplacements(std::vector<common::NodalDisplacementItem>& disps)
    {
        for (int e = 1; e <= s_.EC(); ++e) {
            if (m_.ElemGeom[e] >= 0) {
                continue;
            }
            const int node = m_.ElemNode1[e];
            const auto slaved = [node](const common::NodalDisplacementItem& d) {
                return d.Node == float(node);
            };
            const auto n = std::count_if(disps.begin(), disps.end(), slaved);
            if (n == 0) {
                continue;
            }
            const std::string label = "Node " + std::to_string(node);
            Note("Displacement at " + label + " Not Applied: the node is the fore end of rigid link E" +
                 std::to_string(e) + ", which moves it with the link's other end");
            for (std::ptrdiff_t k = 0; k < n; ++k) {
                ctx_.LoadNotApplied(label);
            }
            disps.erase(std::remove_if(disps.begin(), disps.end(), slaved), disps.end());
        }
    }

    // Loads the case names for an element that takes no member loads;
    // `temperatures`: its temperature and pressure (TEPR) and its initial
    // strain (ESTR) too, which no other record of the case sets on an
    // element of this kind.
    void ReportLoadsNotApplied(int e, const char* why, bool temperatures = false)
    {
        int count = 0;
        for (int k = 1; k <= common::CInt(c_.DistLoadCount); ++k) {
            count += c_.DistLoadElem[k] == float(e) ? 1 : 0;
        }
        for (int k = 1; k <= common::CInt(c_.PointLoadCount); ++k) {
            count += c_.PointLoadElem[k] == e ? 1 : 0;
        }
        for (int k = 0; k <= 5; ++k) {
            count += c_.ElemUDL(e, k) != 0.0f ? 1 : 0;
        }
        if (temperatures &&
            (c_.ElemTempGiven[e] != 0 || c_.ElemPressIn[e] != 0.0f || c_.ElemPressOut[e] != 0.0f)) {
            ++count;
        }
        if (temperatures && c_.ElemStrain[e] != 0.0f) {
            ++count;  // an initial strain (ESTR)
        }
        if (count > 0) {
            Note("Loads on Element " + std::to_string(e) + " Not Applied: " + why);
            for (int k = 0; k < count; ++k) {
                ctx_.LoadNotApplied("Element " + std::to_string(e));
            }
        }
    }

    PrepState& s_;
    CaseTables& c_;
    const ModelTables& m_;
    PrepContext& ctx_;
    std::optional<PipeMaterialFile> pipe_;
    PipeParamFile params_;
    std::vector<MemberRecord> members_;
    MemberWork w_;
    bool bodyLoads_ = false;
    float pipeWeightFactor_ = 1.0f;
    std::array<float, 3> bendWeightSum_{};
};

bool Begins(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

void PrepareGeneralCase(PrepState& s, PrepContext& ctx)
{
    GeneralCase(s, ctx).Run();
}

void PrepareLoadCase(PrepState& s, PrepContext& ctx)
{
    s.Pi = kPrepPi;
    if (Begins(s.StdCaseRef, "MOTIO")) {
        CheckMotionCase(s, ctx);
    } else if (Begins(s.StdCaseRef, "WLOAD")) {
        PrepareWaveCase(s, ctx);
    } else {
        PrepareGeneralCase(s, ctx);
    }
}

}  // namespace prep
