/*
 * Supplies the steps around the element loop of a load case: checking list sizes, filling in
 * property defaults, reading the scratch and added-mass files, and collecting the sections of the
 * prepared load file. The general case applies the defaults before its element steps, because
 * those read the resulting pressures and temperatures. It reads the nodal forces twice, once for
 * the rigid link warnings and again in FillCaseSections, so FinishScratchFiles, which deletes the
 * scratch files, has to come last.
 */
#include "prep/case_preparation.h"

#include <algorithm>

#include "common/errors.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"
#include "prep/prep_errors.h"

namespace prep {

void CheckLoadListCapacity(const PrepState& s)
{
    const CaseTables& c = s.loads;
    const double cap = s.MaxLoadEntries;
    for (double count :
         {double(c.PointLoadCount), double(c.DistLoadCount), double(c.ElemForceCount),
          double(c.NodeTempCount), double(c.FacePressCount), double(c.CDispCount), double(c.CFactCount)}) {
        // The rounded count is compared, and a full list passes: with a limit of 100, 100.5 rounds
        // to the even 100 and is accepted, while 101 throws.
        if (common::RoundHalfEven(count) > cap) {
            throw IndexError(int(common::RoundHalfEven(count)), 0, s.MaxLoadEntries);
        }
    }
}

void ApplyPropertyDefaults(PrepState& s)
{
    CaseTables& c = s.loads;
    for (int e = 1; e <= s.EC(); ++e) {
        const int g = s.model.ElemGeom[e];
        // Zero stands for no pressure given, so an element cannot override its property code's
        // pressure with an explicit 0. Temperatures have a separate given flag, so 0 degrees on an
        // element holds.
        if (c.ElemPressIn[e] == 0.0f) {
            c.ElemPressIn[e] = c.PropPressIn[g];
        }
        if (c.ElemPressOut[e] == 0.0f) {
            c.ElemPressOut[e] = c.PropPressOut[g];
        }
        // An element's own temperature holds; without one it takes its
        // property code's, when the case gives the code one.
        if (c.ElemTempGiven[e] == 0 && c.PropTempGiven[g] != 0) {
            c.ElemTemp[e] = c.PropTemp[g];
            // Both surfaces take the same value, and the flag set next makes later steps treat the
            // temperature as the element's own.
            c.ElemTempOpp[e] = c.PropTemp[g];
            c.ElemTempGiven[e] = 1;
        }
    }
}

bool BodyLoadsPresent(const PrepState& s)
{
    const CaseTables& c = s.loads;
    return c.AccelX != 0.0f || c.AccelY != 0.0f || c.AccelZ != 0.0f || c.DistLoadsPresent != 0;
}

std::vector<common::NodalForceItem> ScratchNodalForces(const PrepState& s)
{
    const std::string path = s.ScratchBase + ".~SCF";
    const auto entries = ReadScratchEntries(path, kForceEntryValues);
    // A scratch file that disagrees with the count read for the case stops the preparation, so a
    // stale or cut-off file is not taken for this case's forces.
    if (double(entries.size()) != common::RoundHalfEven(s.loads.NodeForceCount)) {
        throw common::FormatError(path + ": holds " + std::to_string(entries.size()) +
                                  " nodal forces where the case read " +
                                  common::StrSingle(s.loads.NodeForceCount));
    }
    std::vector<common::NodalForceItem> out;
    for (const ScratchEntry& e : entries) {
        common::NodalForceItem n;
        n.Node = e.Node;
        std::copy_n(e.Values.begin(), 6, n.Load.begin());
        // The seventh value of an entry is the mass, after the six load components.
        n.Mass = e.Values[6];
        out.push_back(n);
    }
    return out;
}

std::vector<common::NodalDisplacementItem> ScratchDisplacements(const PrepState& s)
{
    const std::string path = s.ScratchBase + ".~SCD";
    const auto entries = ReadScratchEntries(path, kDispEntryValues);
    if (double(entries.size()) != common::RoundHalfEven(s.loads.NodeDispCount)) {
        throw common::FormatError(path + ": holds " + std::to_string(entries.size()) +
                                  " prescribed displacements where the case read " +
                                  common::StrSingle(s.loads.NodeDispCount));
    }
    std::vector<common::NodalDisplacementItem> out;
    for (const ScratchEntry& e : entries) {
        common::NodalDisplacementItem d;
        d.Node = e.Node;
        std::copy_n(e.Values.begin(), 6, d.Value.begin());
        out.push_back(d);
    }
    return out;
}

void FillCaseSections(const PrepState& s, common::PreparedLoadFile& f)
{
    const CaseTables& c = s.loads;
    f.Acceleration = {c.AccelX, c.AccelY, c.AccelZ};
    f.NodalForces = ScratchNodalForces(s);
    f.PrescribedDisplacements = ScratchDisplacements(s);
    FillListSections(s, f);
}

void FillListSections(const PrepState& s, common::PreparedLoadFile& f)
{
    const CaseTables& c = s.loads;
    // Each list is cleared before it is filled, so a second call on the same file object does not
    // double the entries.
    f.ElementForces.clear();
    for (int i = 1; i <= c.ElemForceCount; ++i) {
        f.ElementForces.push_back({c.ElemForceElem[i], c.ElemForceValue[i]});
    }
    f.CoupleDisplacements.clear();
    for (int i = 1; i <= c.CDispCount; ++i) {
        f.CoupleDisplacements.push_back({c.CDispCouple[i], c.CDispValue(i, 0), c.CDispValue(i, 1)});
    }
    f.CoupleSettings.clear();
    for (int i = 1; i <= c.CFactCount; ++i) {
        f.CoupleSettings.push_back({c.CFactValue(i, 0), c.CFactValue(i, 1)});
    }
    f.RecordStrains.clear();
    // The range test ends the loop early when the strain array is shorter than the element count.
    // Elements with zero strain get no record.
    for (int e = 1; e <= s.EC() && c.ElemStrainUnloaded.InRange(e); ++e) {
        if (c.ElemStrainUnloaded[e] != 0.0f) {
            f.RecordStrains.push_back({e, c.ElemStrainUnloaded[e]});
        }
    }
}

WaveMassTable ReadWaveMass(const PrepState& s)
{
    WaveMassTable t;
    const std::string path = s.ModelPath + ".WMass";
    if (!common::FileExistsNoCase(path)) {
        return t;
    }
    const auto bytes = common::ReadAllBytes(path);
    common::RecordReader r(bytes, path);
    const std::int32_t n = r.I32();
    // Each entry is three 4-byte values, 12 bytes: a count of 5 needs 60 bytes, and with 59 left
    // 59 / 12 gives 4 and the file is refused. Dividing the remainder avoids an overflow in
    // multiplying the count.
    if (n < 0 || std::size_t(n) > r.Remaining() / 12) {
        throw common::FormatError(path + ": the added-mass count does not fit the file");
    }
    // Sized for the larger of the two counts, so a caller can index every element of the model
    // even when the file lists fewer.
    t.Mass.Resize(0, std::max(int(n), s.EC()), 0, 3);
    for (int i = 1; i <= n; ++i) {
        for (int k = 1; k <= 3; ++k) {
            t.Mass(i, k) = r.F32();
        }
    }
    t.Read = true;
    return t;
}

void WarnRigidLinkLoads(const PrepState& s, PrepContext& ctx, int e,
                        const std::vector<common::NodalForceItem>& forces)
{
    const float node = float(s.model.ElemNode1[e]);
    const std::string text =
        "WARNING  Nodal Force Applied to Fore end of a rigid link E" + common::Str(std::int32_t(e));
    for (const auto& f : forces) {
        // Nodes of force entries are held as floats, hence the converted label. Each matching
        // entry gives its own message, so two forces on the node warn twice.
        if (f.Node == node) {
            ctx.Message(text, "Quenlap");
        }
    }
}

void FinishScratchFiles(PrepState& s)
{
    common::DeleteFileExact(s.ScratchBase + ".~SCF");
    const std::string scd = s.ScratchBase + ".~SCD";
    if (s.RunOption5 != 0) {
        const std::string scdw = s.ScratchBase + ".~SCDW";
        // The copy must be made before the displacement file is deleted below. Without a source
        // file an empty copy is written, which also replaces one left by an earlier case.
        if (common::FileExistsNoCase(scd)) {
            common::CopyFileReplace(scd, scdw);
        } else {
            common::WriteFileAtomic(scdw, std::string_view());
        }
        s.ScdwCount = s.loads.NodeDispCount;
    }
    common::DeleteFileExact(scd);
}

}  // namespace prep
