/*
 * Adds the prepared files of one component case, times LoadFactor, into those of the combined
 * case. Both functions take the source from CaseText and the target from CombText, and both need
 * the target files to exist already. The target acts as a running sum: each call adds to what is
 * there, so merging the same component twice counts it twice. MergeComponentLoads works on whole
 * files held in memory, while MergeComponentElementLoads walks two listings side by side, element
 * by element.
 */
#include "prep/component_merge.h"

#include <algorithm>

#include "common/files.h"
#include "common/prepared_loads.h"
#include "common/records.h"
#include "prep/element_listing.h"
#include "prep/prep_errors.h"

namespace prep {

namespace {

std::string CaseFileOf(const PrepState& s, const char* ext, const std::string& caseText)
{
    return s.ModelPath + ext + caseText;
}

// Changes target in place: a target value of 10, a source value of 4 and f = 1.5 give 16.
template <std::size_t N>
void AddScaled(std::array<float, N>& target, const std::array<float, N>& source, float f)
{
    for (std::size_t i = 0; i < N; ++i) {
        target[i] = target[i] + f * source[i];
    }
}

// Takes its array by value, so the caller's source stays as read.
template <std::size_t N>
std::array<float, N> Scaled(std::array<float, N> v, float f)
{
    for (float& x : v) {
        x = f * x;
    }
    return v;
}

}  // namespace

void MergeComponentLoads(PrepState& s, const PrepContext& ctx)
{
    const float f = s.LoadFactor;
    const int ne = s.EC();
    const std::string sourcePath = CaseFileOf(s, ".1", s.CaseText);
    const std::string targetPath = CaseFileOf(s, ".1", s.CombText);
    RequireFile(sourcePath);
    RequireFile(targetPath);
    const auto source = common::ReadPreparedLoadFile(sourcePath, ne, common::PreparedSections::All);
    const auto target = common::ReadPreparedLoadFile(targetPath, ne, common::PreparedSections::All);

    // Starts as a copy of the target, so what is not touched below keeps the target's value. The
    // separate, unchanged target is still needed: the lists are cleared in merged and refilled
    // from it.
    common::PreparedLoadFile merged = target;
    for (int e = 0; e < ne; ++e) {
        AddScaled(merged.EndLoads[std::size_t(e)].Load1, source.EndLoads[std::size_t(e)].Load1, f);
        AddScaled(merged.EndLoads[std::size_t(e)].Load2, source.EndLoads[std::size_t(e)].Load2, f);
        common::ElementCaseTerms& t = merged.CaseTerms[std::size_t(e)];
        const common::ElementCaseTerms& c = source.CaseTerms[std::size_t(e)];
        t.InitialStrain = t.InitialStrain + f * c.InitialStrain;
        t.ThermalStrain = t.ThermalStrain + f * c.ThermalStrain;
        t.PressureDifference = t.PressureDifference + f * c.PressureDifference;
        t.ExternalPressure = t.ExternalPressure + f * c.ExternalPressure;
        t.PressureEndForce = t.PressureEndForce + f * c.PressureEndForce;
    }
    AddScaled(merged.Acceleration, source.Acceleration, f);

    // Items are joined, not summed: a node loaded in both cases ends up with two entries, the
    // factored source one first. The loop variable is a copy, so scaling it leaves source alone.
    // The displacement, element-force and couple lists below are built the same way.
    merged.NodalForces.clear();
    for (common::NodalForceItem n : source.NodalForces) {
        n.Load = Scaled(n.Load, f);
        n.Mass = f * n.Mass;
        merged.NodalForces.push_back(n);
    }
    merged.NodalForces.insert(merged.NodalForces.end(), target.NodalForces.begin(), target.NodalForces.end());

    merged.PrescribedDisplacements.clear();
    for (common::NodalDisplacementItem d : source.PrescribedDisplacements) {
        d.Value = Scaled(d.Value, f);
        merged.PrescribedDisplacements.push_back(d);
    }
    merged.PrescribedDisplacements.insert(merged.PrescribedDisplacements.end(),
                                          target.PrescribedDisplacements.begin(),
                                          target.PrescribedDisplacements.end());

    merged.ElementForces.clear();
    for (common::ElementForceItem e : source.ElementForces) {
        e.Value = f * e.Value;
        merged.ElementForces.push_back(e);
    }
    merged.ElementForces.insert(merged.ElementForces.end(), target.ElementForces.begin(),
                                target.ElementForces.end());

    merged.CoupleDisplacements.clear();
    for (common::CoupleDisplacementItem c : source.CoupleDisplacements) {
        c.Value = f * c.Value;
        merged.CoupleDisplacements.push_back(c);
    }
    merged.CoupleDisplacements.insert(merged.CoupleDisplacements.end(), target.CoupleDisplacements.begin(),
                                      target.CoupleDisplacements.end());

    merged.CoupleSettings = source.CoupleSettings;
    merged.CoupleSettings.insert(merged.CoupleSettings.end(), target.CoupleSettings.begin(),
                                 target.CoupleSettings.end());

    // Section 9 by element, as section 5.
    for (const common::RecordStrainItem& c : source.RecordStrains) {
        // The search covers entries added by earlier turns of this loop, so an element keeps a
        // single entry. With f = 2, a target of 0.001 on element 2 and a source of 0.002 on
        // element 2 and 0.003 on element 7 give 0.005 and 0.006.
        const auto at =
            std::find_if(merged.RecordStrains.begin(), merged.RecordStrains.end(),
                         [&](const common::RecordStrainItem& t) { return t.Element == c.Element; });
        if (at == merged.RecordStrains.end()) {
            // An element the target does not list counts as zero strain there, which leaves the
            // factored source value.
            merged.RecordStrains.push_back({c.Element, f * c.Strain});
        } else {
            at->Strain = at->Strain + f * c.Strain;
        }
    }
    // New elements were appended at the end; this puts the section back in element order.
    std::sort(merged.RecordStrains.begin(), merged.RecordStrains.end(),
              [](const common::RecordStrainItem& a, const common::RecordStrainItem& b) {
                  return a.Element < b.Element;
              });
    common::WritePreparedLoadFile(targetPath, merged);

    const std::string sourceTotals = CaseFileOf(s, ".#", s.CaseText);
    const std::string targetTotals = CaseFileOf(s, ".#", s.CombText);
    RequireFile(sourceTotals);
    RequireFile(targetTotals);
    const common::CaseTotals st = common::ReadCaseTotals(sourceTotals);
    common::CaseTotals tt = common::ReadCaseTotals(targetTotals);
    AddScaled(tt.Total, st.Total, f);
    // The combined case holds the ESTR lines of every component.
    for (int e : st.StrainElements) {
        // Joins the two lists without repeating an element already present. The factor plays no
        // part: an element is listed even if its strain is scaled to zero.
        if (std::find(tt.StrainElements.begin(), tt.StrainElements.end(), e) == tt.StrainElements.end()) {
            tt.StrainElements.push_back(e);
        }
    }
    std::sort(tt.StrainElements.begin(), tt.StrainElements.end());
    tt.Date = ctx.DateText();
    tt.Time = ctx.TimeText();
    common::WriteCaseTotals(targetTotals, tt);
}

void MergeComponentElementLoads(PrepState& s)
{
    const float f = s.LoadFactor;
    const std::string sourcePath = CaseFileOf(s, ".2", s.CaseText);
    const std::string targetPath = CaseFileOf(s, ".2", s.CombText);
    RequireFile(sourcePath);
    RequireFile(targetPath);
    const auto sourceBytes = common::ReadAllBytes(sourcePath);
    const auto targetBytes = common::ReadAllBytes(targetPath);
    common::RecordReader src(sourceBytes, sourcePath);
    common::RecordReader tgt(targetBytes, targetPath);

    const ListingHeader sh = GetListingHeader(src);
    // The target's header is the base, so only the four load counts take anything from the source.
    ListingHeader h = GetListingHeader(tgt);
    h.NodeForceCount = h.NodeForceCount + sh.NodeForceCount;
    h.NodeDispCount = h.NodeDispCount + sh.NodeDispCount;
    h.PointLoadCount = h.PointLoadCount + sh.PointLoadCount;
    h.DistLoadCount = h.DistLoadCount + sh.DistLoadCount;

    std::vector<std::uint8_t> out;
    common::RecordWriter w(out);
    PutListingHeader(w, h);
    // Each file starts with the label of element 1; a block then runs up to
    // the next label.
    if (!src.AtEnd()) {
        // Without this the first ReadElementLoadBlock would take label 1 for the end of an empty
        // block, and every load would land one element too high. A listing that ends after its
        // header has no label to skip.
        src.I16();
    }
    if (!tgt.AtEnd()) {
        tgt.I16();
    }
    for (int i = 1; i <= s.EC(); ++i) {
        ElementLoadBlock acc;
        // Both reads add to the same block, source first, which sets the order of the items. The
        // limit therefore holds for the two together: with MaxLoadEntries at 50, 30 source and 21
        // target point loads throw at the 51st.
        ReadElementLoadBlock(src, f, s.MaxLoadEntries, acc);
        ReadElementLoadBlock(tgt, 1.0f, s.MaxLoadEntries, acc);
        acc.HasBody = true;
        // Replaces whatever the reads set: the summed end force alone decides whether the pressure
        // record is written.
        acc.HasPressure = acc.Pressure[0] != 0.0f;
        // Labels are numbered afresh from i; the blocks are matched by position, so both listings
        // must run through the elements in the same order from 1.
        w.I16(std::int16_t(i));
        PutElementLoadBlock(w, acc);
    }
    // All reading is over by now, so an IndexError raised above leaves the target listing as it
    // was.
    const std::string scratch = s.ModelPath + ".tmp";
    common::WriteFileAtomic(scratch, out);
    common::RenameReplace(scratch, targetPath);
}

}  // namespace prep
