#include "app/model/language/arc_generation.h"

#include <cmath>

#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/model_store.h"

namespace model {

namespace {

// A radius this close to half the chord (relative) still counts as a half
// circle: the text form of a radius rarely matches the computed chord exactly.
constexpr double kHalfCircleTolerance = 1E-5;

bool NodeInArrays(const ModelStore& store, int node)
{
    return store.NodeX.InRange(node) && store.NodeY.InRange(node) && store.NodeZ.InRange(node);
}

}  // namespace

ArcStatus ArcNodePoints(const ModelStore& store, AxisWork& work, const ArcRequest& r,
                        std::vector<ArcPoint>& points)
{
    points.clear();
    if (r.Step < 1 || r.First < 1 || r.Last < r.First || !NodeInArrays(store, r.Node1) ||
        !NodeInArrays(store, r.Node2) || (r.AlignNode >= 1 && !NodeInArrays(store, r.AlignNode))) {
        return ArcStatus::BadRequest;
    }
    if (!(r.Radius > 0) || !std::isfinite(r.Radius)) {
        return ArcStatus::NoRadius;
    }

    const Vec3 p1 = NodePoint(store, r.Node1);
    const Vec3 p2 = NodePoint(store, r.Node2);
    const float dx = p2.X - p1.X;
    const float dy = p2.Y - p1.Y;
    const float dz = p2.Z - p1.Z;
    const float chord = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(chord > 0)) {
        return ArcStatus::CoincidentEnds;
    }
    const double half = double(chord) / 2.0;
    const double radius = double(r.Radius);
    if (radius < half * (1.0 - kHalfCircleTolerance)) {
        return ArcStatus::RadiusTooSmall;
    }

    // The plane of the arc: the axes of a line element from node 1 to node 2.
    float cx = dx / chord;
    const float cy = dy / chord;
    float cz = dz / chord;
    SnapDirCos(cx, cz);
    float rotation = DegToRad(r.RotationDeg);
    if (r.RotationDeg == 0 && r.AlignNode >= 1) {
        float zero = 0;
        LineElementAxes(cx, cy, cz, zero, work.DirCosMatrix);
        float angle = 0, distance = 0;
        ThirdNodeAngle(work.DirCosMatrix, p1, NodePoint(store, r.AlignNode), angle, distance);
        rotation = DegToRad(angle);
    }
    LineElementAxes(cx, cy, cz, rotation, work.DirCosMatrix);
    const Vec3 ex = work.DirCosMatrix.Row(1);
    const Vec3 ey = work.DirCosMatrix.Row(2);

    // Half angle beta of the arc seen from its centre, which lies d below the
    // chord's midpoint on the local y axis.
    double d = 0;
    double beta = double(PiValue) / 2.0;
    if (half < radius) {
        d = std::sqrt(radius * radius - half * half);
        beta = std::atan(half / d);
    }
    const double divisions = double(r.Last - r.First) / double(r.Step) + 2.0;

    int m = 0;
    for (int label = r.First; label <= r.Last; label += r.Step) {
        ++m;
        const double theta = beta - 2.0 * double(m) * beta / divisions;
        const float x = float(half - radius * std::sin(theta));
        const float y = float(radius * std::cos(theta) - d);
        ArcPoint p;
        p.Label = std::int16_t(label);
        p.Position = {p1.X + x * ex.X + y * ey.X, p1.Y + x * ex.Y + y * ey.Y, p1.Z + x * ex.Z + y * ey.Z};
        points.push_back(p);
    }
    return ArcStatus::Ok;
}

const char* ArcStatusText(ArcStatus status)
{
    switch (status) {
        case ArcStatus::Ok:
            return "";
        case ArcStatus::BadRequest:
            return "the arc's node labels are not in order or lie outside the node table";
        case ArcStatus::NoRadius:
            return "the arc has no radius above 0";
        case ArcStatus::CoincidentEnds:
            return "the two end nodes of the arc lie on one point";
        case ArcStatus::RadiusTooSmall:
            return "the arc radius is smaller than half the distance between the end nodes";
    }
    return "";
}

ArcStatus GenerateArcNodes(MdlInterpreter& in)
{
    const MdlSharedParams& p = in.shared;
    ArcRequest r;
    r.Node1 = p.GenNode1;
    r.Node2 = p.GenNode2;
    r.First = p.DialogInts[0];
    r.Last = p.DialogInts[1];
    r.Step = p.DialogInts2;
    r.Radius = p.ArcRadius;
    r.AlignNode = p.GenAlignNode;
    r.RotationDeg = p.GenRotation;

    std::vector<ArcPoint> points;
    const ArcStatus status = ArcNodePoints(in.store, in.axes, r, points);
    if (status != ArcStatus::Ok) {
        return status;
    }
    for (const ArcPoint& q : points) {
        in.NeedNewNode(q.Label);
    }
    // Each node is described in the global cartesian system, whatever its
    // label held before, so that its local coordinates and its system agree.
    std::vector<MdlInterpreter::NodePlace> places;
    places.reserve(points.size());
    for (const ArcPoint& q : points) {
        places.push_back(in.PlaceNode(0, q.Position.X, q.Position.Y, q.Position.Z));
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        in.StoreNode(points[i].Label, places[i], in.ActNGroup);
        in.RedrawItem(MdlRedraw::Node, points[i].Label);
    }
    return ArcStatus::Ok;
}

}  // namespace model
