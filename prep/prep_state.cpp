/*
 * Sizes the model and load case tables of the preparation state and returns the case tables to
 * zero between cases. AllocateTables takes its bounds from MaxLoadEntries and the count fields,
 * read through EC, NC, GC, MC and CC, so these must be set before it runs. ClearCaseTables resets
 * the values of one case and leaves the model tables alone. StrainElements then reads the strain
 * marks set since that reset.
 */
#include "prep/prep_state.h"

#include "common/load_case_lines.h"
#include "common/text.h"

namespace prep {

// Converted from the count field on each call, so a later change of the field shows here at once,
// while tables already allocated keep their old bounds.
int PrepState::EC() const
{
    return common::CInt(ElementCount);
}
int PrepState::NC() const
{
    return common::CInt(NodeCount);
}
int PrepState::GC() const
{
    return common::CInt(GeomCount);
}
int PrepState::MC() const
{
    return common::CInt(MatCount);
}
int PrepState::CC() const
{
    return common::CInt(CoupleCount);
}

namespace {

// Zero passes, so a model without couples, for instance, is accepted; a negative count throws
// before it can become a table bound.
int NonNegative(int count)
{
    if (count < 0) {
        throw IndexError(count, 0, 32767);
    }
    return count;
}

}  // namespace

void AllocateTables(PrepState& s)
{
    // Every count is checked ahead of the first Resize, so a negative one throws while all tables
    // are still as they were.
    const int cap = NonNegative(s.MaxLoadEntries);
    const int ec = NonNegative(s.EC());
    const int nc = NonNegative(s.NC());
    const int gc = NonNegative(s.GC());
    const int mc = NonNegative(s.MC());
    // Called for the check alone: the couple tables below are sized by the load entry cap.
    NonNegative(s.CC());

    ModelTables& m = s.model;
    m.NodeDefined.Resize(0, nc);
    for (auto* t : {&m.NodeX, &m.NodeY, &m.NodeZ}) {
        t->Resize(0, nc);
    }
    for (auto* t : {&m.ElemNode1, &m.ElemOwnNode1, &m.ElemNode2, &m.ElemGeom, &m.ElemMat, &m.ReleaseZ,
                    &m.ReleaseY, &m.ElemTaper, &m.ElemPipeFlag, &m.BeamType, &m.ElemType, &m.ElemNodeCount}) {
        t->Resize(0, ec);
    }
    m.ElemNodes.Resize(0, ec, 0, 10);
    for (auto* t : {&m.GeomArea, &m.GeomIz, &m.GeomOD, &m.GeomWall, &m.GeomDepth}) {
        t->Resize(0, gc);
    }
    for (auto* t : {&m.MatE, &m.MatDensity, &m.MatNu, &m.MatAlpha}) {
        t->Resize(0, mc);
    }

    CaseTables& c = s.loads;
    // Tables by load entry run to the cap, those by element or property to the model's counts:
    // with a cap of 100 and 8 elements, PointLoadElem ends at 100 and ElemTemp at 8.
    c.PointLoadElem.Resize(0, cap);
    c.PointLoadCode.Resize(0, cap);
    c.PointLoadDist.Resize(0, cap);
    c.PointLoadValue.Resize(0, cap, 0, 6);
    c.DistLoadElem.Resize(0, cap);
    c.DistLoadCode.Resize(0, cap);
    for (auto* t : {&c.DistLoadStart, &c.DistLoadEnd, &c.DistLoadV1, &c.DistLoadV2, &c.DistLoadV3,
                    &c.DistLoadV4, &c.DistLoadV5, &c.DistLoadV6}) {
        t->Resize(0, cap);
    }
    c.ElemUDL.Resize(0, ec, 0, 5);
    c.ElemTempGiven.Resize(0, ec);
    c.ElemStrainGiven.Resize(0, ec);
    for (auto* t : {&c.ElemTemp, &c.ElemPressIn, &c.ElemTempOpp, &c.ElemPressOut, &c.ElemStrain,
                    &c.ElemPressForce, &c.ElemStrainUnloaded}) {
        t->Resize(0, ec);
    }
    c.ElemForceElem.Resize(0, cap);
    c.ElemForceValue.Resize(0, cap);
    // Starts at 0, unlike the four property tables that follow, so the code -1 must not be used as
    // an index here.
    c.PropUDL.Resize(0, gc, 0, common::kPropUDLColumns - 1);
    // A rigid link's code (-1) looks up these tables too.
    c.PropTemp.Resize(-1, gc);
    c.PropTempGiven.Resize(-1, gc);
    c.PropPressIn.Resize(-1, gc);
    c.PropPressOut.Resize(-1, gc);
    c.NodeTempNode.Resize(0, cap);
    c.NodeTempValue.Resize(0, cap);
    c.FacePressElem.Resize(0, cap);
    c.FacePressFace.Resize(0, cap);
    c.FacePressDir.Resize(0, cap);
    c.FacePressValue.Resize(0, cap, 0, 4);
    c.CDispCouple.Resize(0, cap);
    c.CDispValue.Resize(0, cap, 0, 1);
    c.CFactValue.Resize(0, cap, 0, 1);
}

void ClearCaseTables(PrepState& s)
{
    s.CaseFiniteNodes.reset();
    CaseTables& c = s.loads;
    c.AccelX = c.AccelY = c.AccelZ = 0;
    c.SumFx = c.SumFy = c.SumFz = 0;
    c.LumpedMassSum = 0;
    c.DistLoadsPresent = 0;
    c.NodeForceCount = c.NodeDispCount = c.PointLoadCount = c.DistLoadCount = 0;
    c.NodeTempCount = c.FacePressCount = c.ElemForceCount = 0;
    c.CDispCount = c.CFactCount = 0;

    // Whole tables are cleared, not only the ranges the original loops over,
    // so that no value of an earlier entry can reach this one.
    for (auto* t :
         {&c.ElemTemp,       &c.ElemPressIn,       &c.ElemTempOpp,   &c.ElemPressOut,  &c.ElemStrain,
          &c.ElemPressForce, &c.PointLoadDist,     &c.DistLoadElem,  &c.DistLoadStart, &c.DistLoadEnd,
          &c.DistLoadV1,     &c.DistLoadV2,        &c.DistLoadV3,    &c.DistLoadV4,    &c.DistLoadV5,
          &c.DistLoadV6,     &c.ElemForceValue,    &c.NodeTempValue, &c.PropTemp,      &c.PropPressIn,
          &c.PropPressOut,   &c.ElemStrainUnloaded}) {
        t->Fill(0.0f);
    }
    for (auto* t : {&c.PointLoadElem, &c.PointLoadCode, &c.DistLoadCode, &c.ElemForceElem, &c.NodeTempNode,
                    &c.FacePressElem, &c.FacePressFace, &c.FacePressDir, &c.ElemTempGiven, &c.ElemStrainGiven,
                    &c.PropTempGiven}) {
        t->Fill(0);
    }
    c.CDispCouple.Fill(0);
    // Emptied, not zero-filled: the tables around these two keep their size.
    c.PointLoadLine.clear();
    c.DistLoadLine.clear();
    c.PointLoadValue.Fill(0.0f);
    c.FacePressValue.Fill(0.0f);
    c.CDispValue.Fill(0.0f);
    c.CFactValue.Fill(0);
    c.ElemUDL.Fill(0.0f);
    c.PropUDL.Fill(0.0f);

    s.AmbientTemp = 0;
    s.LoadDesc.clear();
    // Reset together with the text, so an empty description does not pass for one already read.
    s.LoadDescRead = false;
}

// Returns element numbers in ascending order: marks 0, 1, 0, 1 on elements 1 to 4 give 2 and 4.
std::vector<int> StrainElements(const PrepState& s)
{
    std::vector<int> elements;
    const CaseTables& c = s.loads;
    // The range test ends the loop early when the table is shorter than the element count.
    for (int e = 1; e <= s.EC() && c.ElemStrainGiven.InRange(e); ++e) {
        // Tests the mark, not the strain value, so a marked element whose strain is zero is still
        // listed.
        if (c.ElemStrainGiven[e] != 0) {
            elements.push_back(e);
        }
    }
    return elements;
}

}  // namespace prep
