/*
 * Sets the starting values of a view record from the model store. Both public functions first run
 * the same helper, which copies the store's counts into the label ranges. One then fills in the
 * display defaults and touches the record alone; the other clears filters in the record and in the
 * state that all views share.
 */
#include "app/session/view_record.h"

#include "app/model/store/model_store.h"

namespace views {

namespace {

// The counts are copied, so a range does not follow the model as it grows. With 12 elements the
// range is 1 to 12; with none it is 1 to 0, which is empty.
void WholeModelRanges(ViewRecord& v, const model::ModelStore& store)
{
    v.ElemFrom = 1;
    v.ElemTo = store.ElementCount;
    v.ElemStep = 1;
    v.NodeFrom = 1;
    v.NodeTo = store.NodeCount;
    v.NodeStep = 1;
    v.CoupleFrom = 1;
    v.CoupleTo = store.CoupleCount;
    v.CoupleStep = 1;
}

}  // namespace

void IniView(ViewRecord& v, const model::ModelStore& store)
{
    WholeModelRanges(v, store);
    v.ViewXMax = 5;
    v.ViewXMin = -1;
    v.ViewYMax = 5;
    v.ViewYMin = -1;
    v.ViewAngleH = store.view.IsoAngleH;
    v.ViewAngleV = store.view.IsoAngleV;
    v.RotMatrixOn = 0;
    // Fifty blanks, not an empty string: empty() is false on a title set here.
    v.ViewTitle.assign(50, ' ');
    v.ClipXMin = v.ClipYMin = v.ClipZMin = -1E8f;
    v.ClipXMax = v.ClipYMax = v.ClipZMax = 1E8f;
    v.ClipActive = 0;
    v.ViewNodeGroup = 0;
    v.ViewElemGroup = 0;
    v.ViewGeomFilter = 0;
    v.ViewMatFilter = 0;
    v.ViewGroupSet = -1;
    v.ElementDisplay = 1;
    v.NodeDisplay = 1;
    v.CoupleDisplay = 1;
    v.RestraintDisplay = 1;
    v.OrientTriadDisplay = 1;
    v.CsysTriadDisplay = 1;
    v.LocalRotationDisplay = 0;
    v.OffsetDisplay = 0;
    v.ReleaseDisplay = 0;
    v.PipeCoeffDisplay = 0;
    v.NodalLoadDisplay = 1;
    v.PrescDispDisplay = 1;
    v.DistLoadDisplay = 1;
    v.PointLoadDisplay = 1;
    v.ThermalLoadDisplay = 1;
    v.ViewResultCase = -1;
}

// Angles, extents, clip box and display switches are left alone. The couple filters and active
// groups are shared, so clearing them affects every view.
void ResetView0(ViewRecord& v, SharedViewState& shared, const model::ModelStore& store)
{
    WholeModelRanges(v, store);
    v.ViewGeomFilter = 0;
    v.ViewMatFilter = 0;
    v.ViewElemGroup = 0;
    v.ViewNodeGroup = 0;
    shared.CoupleStiffFilter = 0;
    shared.CoupleRefFilter = 0;
    shared.CoupleCsysFilter = 0;
    shared.ActEGroup = {0, 0};
}

}  // namespace views
