// Pipework marks: a bend drawn as an arc of six chords between its end nodes
// (each chord rendered as a piece of tube in the section view), the stubs of
// pipe connections, and the fitting symbols along a member's projected line:
// heavier strokes at fitted ends, flange crosses and the valve's bow tie.
#include <cmath>
#include <exception>
#include <optional>

#include "app/draw/graphics.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/model_store.h"
#include "app/model/store/pipe_params.h"
#include "app/session/session.h"
#include "common/model_names.h"

namespace draw {

namespace {

// Record e of the model's pipe parameter file; none when it cannot be read
// (the fitting is then left unmarked).
std::optional<model::PipeParamRecord> FittingRecord(const model::ModelStore& st, int e)
{
    // A parameter file that is already open is reused; otherwise it is opened read-only for this
    // one record. A standard exception from opening or reading ends as an empty result, so callers
    // must test it.
    try {
        if (st.PipeParamFile.IsOpen()) {
            return model::ReadPipeParams(st.PipeParamFile, e);
        }
        const common::RecordFile file = model::OpenPipeParamFile(
            common::ModelFile(st.ModelPath, model::kPipeParamExt), common::OpenMode::Read);
        return model::ReadPipeParams(file, e);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// Computes the arc in the plane of the chord's axes and walks it in six steps. Element 0 and the
// node slots 0 and NodeCount + 1 serve as scratch space and are left overwritten, so no caller may
// keep data there.
void Graphics::DrawBendArcs(std::int16_t e, const shell::Pen& pen)
{
    const views::ViewRecord& v = View();
    if (DrawDC == nullptr || v.ViewPlotKind == 8 || v.ViewPlotKind == 10 || !st.ElemNode1.InRange(e)) {
        return;
    }
    gfx::Canvas& dc = *DrawDC;
    const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
    const int top = st.NodeCount + 1;
    if (!st.NodeX.InRange(n1) || !st.NodeX.InRange(n2) || !st.NodeX.InRange(top)) {
        return;
    }
    // The first node goes to the second pixel pair and the second node to the first. Each depth is
    // read before the next projection, so that it belongs to its own node.
    if (!NodePixel(n1, PixelX2, PixelY2)) {
        return;
    }
    const float d1 = LastDepth();
    if (!NodePixel(n2, PixelX1, PixelY1)) {
        return;
    }
    const float d2 = LastDepth();
    SelectPen(s.colours.PenBackgroundDot);
    dc.MoveTo(PixelX1, PixelY1);
    dc.LineTo(PixelX2, PixelY2);

    // The arc starts at the end farther from the viewer.
    const bool fromFirst = d1 > d2;
    // Starting from the first node, offsets are added to it; starting from the second, they are
    // subtracted from that node, and o = 0 leaves out the half turn given to the other case.
    const float t = fromFirst ? 1.0f : -1.0f;
    const float o = fromFirst ? 1.0f : 0.0f;
    const int base = fromFirst ? n1 : n2;
    // Element 0 stands for the whole straight chord here, so that the calls below yield the
    // chord's length and axes.
    st.ElemNode1[0] = std::int16_t(n1);
    st.ElemNode2[0] = std::int16_t(n2);
    st.ElemNode3[0] = 0;
    st.ElemType[0] = 0;
    st.ElemTaper[0] = 0;
    ArcRadius = st.ElemBendRadius[e];
    GenAlignNode = st.ElemNode3[e];
    const float r = ArcRadius;
    const float pi = st.PiValue;
    float chord = 0;
    float a = 0;
    try {
        float q = 0;
        float rotation = 0;
        model::ElemEndCoordinates(st, axes, 0, q, rotation, chord, GenAlignNode);
        // Here q is in degrees and a in radians. The second call then builds the axes with this
        // roll, and beam type 2 adds a half turn, which puts the bend on the opposite side.
        a = pi * q / 180 + pi * o;
        if (st.BeamType[e] == 2) {
            a += pi;
        }
        float flag = model::kAxesOnly;
        rotation = a;
        model::ElemEndCoordinates(st, axes, 0, flag, rotation, chord, 1);
    } catch (const std::exception&) {
        return;
    }
    const float half = chord / 2;
    // The negated comparison also rejects a chord that is not a number.
    if (!(chord > 1E-8f) || !std::isfinite(chord) || !std::isfinite(r)) {
        return;  // no chord, or no radius to bend it by
    }
    // These defaults serve a half chord equal to the radius, a half circle whose centre lies on
    // the chord.
    float theta = pi / 2, d = 0;
    if (half < r) {
        d = std::sqrt(r * r - half * half);
        if (!(d > 0)) {
            return;
        }
        // Radius 5 and chord 6 give half = 3, d = 4 and theta = atan(0.75), about 36.9 degrees, so
        // each of the six steps turns about 12.3 degrees.
        theta = std::atan(half / d);
    }
    const float step = 2 * theta / 6;
    const model::AxisMat chordAxes = axes.DirCosMatrix;

    // The moving point starts on the base node; each pass copies it to slot 0 before advancing it.
    st.NodeX[top] = st.NodeX[base];
    st.NodeY[top] = st.NodeY[base];
    st.NodeZ[top] = st.NodeZ[base];
    for (int i = 1; i <= 6; ++i) {
        // Element 0 is the chord piece from the previous point to the next.
        st.ElemNode1[0] = 0;
        st.ElemNode2[0] = std::int16_t(top);
        st.ElemNode3[0] = 0;
        st.ElemGeom[0] = st.ElemGeom[e];
        st.ElemGroup[0] = st.ElemGroup[e];
        st.ElemColour[0] = st.ElemColour[e];
        st.ElemHasPipeParams[0] = 0;
        const float phi = theta - float(i) * step;
        // With radius 5 and chord 6, step 3 has phi = 0 and gives (3, 1), the crown of the arc;
        // step 6 gives (6, 0), the far end of the chord.
        const model::Vec3 w{half - r * std::sin(phi), r * std::cos(phi) - d, 0};
        const model::Vec3 g = CarryToGlobal(chordAxes, w);
        st.NodeX[0] = st.NodeX[top];
        st.NodeY[0] = st.NodeY[top];
        st.NodeZ[0] = st.NodeZ[top];
        // Measured from the base node and not from the previous point, so rounding errors do not
        // add up along the arc.
        st.NodeX[top] = st.NodeX[base] + t * g.X;
        st.NodeY[top] = st.NodeY[base] + t * g.Y;
        st.NodeZ[top] = st.NodeZ[base] + t * g.Z;
        SelectPen(pen);
        if (NodePixel(0, PixelX2, PixelY2) && NodePixel(top, PixelX1, PixelY1)) {
            dc.MoveTo(PixelX1, PixelY1);
            dc.LineTo(PixelX2, PixelY2);
        }
        if (st.view.BeamSolidView == 1) {
            // The roll goes back from radians to degrees for the element's rotation.
            st.ElemRot[0] = a * 180 / pi;
            RenderBeamSection(0);
        }
    }
    // The chord's own axes for whoever reads them after the arc.
    axes.DirCosMatrix = chordAxes;
    SectionLength = chord;
}

// Draws short pieces of tube at the connected ends by lending the member's properties to element 0
// and placing nodes 0 and NodeCount + 1 along its axis. Those slots stay overwritten, and
// SectionLength is left at the member's length.
void Graphics::DrawConnectionStubs(std::int16_t e)
{
    if (!st.ElemNode1.InRange(e)) {
        return;
    }
    const std::optional<model::PipeParamRecord> rec = FittingRecord(st, e);
    const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
    const int top = st.NodeCount + 1;
    if (!rec || !st.NodeX.InRange(n1) || !st.NodeX.InRange(n2) || !st.NodeX.InRange(top) ||
        !st.GeomOD.InRange(st.ElemGeom[e])) {
        return;
    }
    const float dx = st.NodeX[n2] - st.NodeX[n1];
    const float dy = st.NodeY[n2] - st.NodeY[n1];
    const float dz = st.NodeZ[n2] - st.NodeZ[n1];
    const float l = std::sqrt(dx * dx + dy * dy + dz * dz);
    SectionLength = l;
    if (!(l > 0)) {
        return;  // a member of no length has no stubs
    }
    st.ElemNode1[0] = 0;
    st.ElemNode2[0] = std::int16_t(top);
    st.ElemNode3[0] = 0;
    st.ElemType[0] = 0;
    st.ElemTaper[0] = 0;
    st.ElemRot[0] = st.ElemRot[e];
    st.ElemGeom[0] = st.ElemGeom[e];
    st.ElemGroup[0] = st.ElemGroup[e];
    st.ElemColour[0] = st.ElemColour[e];
    st.ElemHasPipeParams[0] = st.ElemHasPipeParams[e];
    const float k = st.GeomOD[st.ElemGeom[e]];
    // Half the outside diameter as a fraction of the length: diameter 0.2 on length 2 gives 0.05,
    // so the stubs cover 0 to 0.05 and 0.95 to 1.
    const float m = k / l / 2;
    auto stub = [&](float from, float to) {
        st.NodeX[0] = st.NodeX[n1] + from * dx;
        st.NodeY[0] = st.NodeY[n1] + from * dy;
        st.NodeZ[0] = st.NodeZ[n1] + from * dz;
        st.NodeX[top] = st.NodeX[n1] + to * dx;
        st.NodeY[top] = st.NodeY[n1] + to * dy;
        st.NodeZ[top] = st.NodeZ[n1] + to * dz;
        RenderBeamSection(0);
    };
    // End is 1 for the first node, 2 for the second and 3 for both.
    if (rec->End == 1 || rec->End == 3) {
        stub(0, m);
    }
    if (rec->End == 2 || rec->End == 3) {
        stub(1 - m, 1);
    }
}

// Works from the pixel ends and SectionLength left by the member set up before, so that setup must
// come first. An end other than 1 counts as the second.
void Graphics::DrawFittingStroke(std::int16_t end, float size)
{
    if (DrawDC == nullptr || !(SectionLength > 0)) {
        return;
    }
    float f = 1.5f * size / SectionLength;
    // Size 0.2 on length 3 gives 0.1 of the line. The cap of 0.45 keeps strokes from both ends
    // from meeting, and the negated test sends a value that is not a number to the cap as well.
    if (!(f <= 0.45f)) {
        f = 0.45f;
    }
    const double fx = end == 1 ? PixelX1 : PixelX2, fy = end == 1 ? PixelY1 : PixelY2;
    const double tx = end == 1 ? PixelX2 : PixelX1, ty = end == 1 ? PixelY2 : PixelY1;
    DrawDC->MoveTo(std::int32_t(fx), std::int32_t(fy));
    DrawDC->LineTo(RoundHalfEven(fx + f * (tx - fx)), RoundHalfEven(fy + f * (ty - fy)));
}

// MemberAxes must succeed first, because the strokes and the plain line use the length and pixel
// ends it leaves in the members. The fitting code then chooses the symbol.
void Graphics::DrawPipeFittings(std::int16_t e, std::int16_t nodeA, std::int16_t nodeB)
{
    if (DrawDC == nullptr || !st.ElemNode1.InRange(e) || !MemberAxes(e)) {
        return;
    }
    const float l = SectionLength;
    if (!(l > 1E-8f)) {
        return;  // a member of no length carries no symbol
    }
    const std::int16_t code = st.ElemHasPipeParams[e];
    const int geom = st.ElemGeom[e];
    // A property outside the table gives diameter 0, so strokes sized by it shrink to nothing.
    const float k = st.GeomOD.InRange(geom) ? st.GeomOD[geom] : 0.0f;
    const std::int32_t x1 = PixelX1, y1 = PixelY1, x2 = PixelX2, y2 = PixelY2;
    auto strokes = [&](int fittedEnd, float size) {
        if (fittedEnd == 1 || fittedEnd == 3) {
            DrawFittingStroke(1, size);
        }
        if (fittedEnd == 2 || fittedEnd == 3) {
            DrawFittingStroke(2, size);
        }
    };
    if (code == 19) {
        // The percentage is a divisor below, so it must be positive. Length 10 at 30 percent gives
        // size 15, and 30 percent of that is 4.5, or 0.45 of the length.
        const float pct = st.view.ArrowSizePct;
        if (!(pct > 0) || !st.NodeX.InRange(nodeA) || !st.NodeX.InRange(nodeB)) {
            return;
        }
        // Two heads tip to tip at the mid-point, 0.45 L each, whatever the arrow size.
        const float size = (l / 2) * 100 / pct * 0.9f;
        const float mx = (st.NodeX[nodeA] + st.NodeX[nodeB]) / 2;
        const float my = (st.NodeY[nodeA] + st.NodeY[nodeB]) / 2;
        const float mz = (st.NodeZ[nodeA] + st.NodeZ[nodeB]) / 2;
        DrawArrow(0, 1, 1, size, mx, my, mz, 1);
        DrawArrow(0, 1, 1, -size, mx, my, mz, 1);
    } else if (code >= 12 && code <= 17) {
        const std::optional<model::PipeParamRecord> rec = FittingRecord(st, e);
        if (!rec) {
            return;
        }
        strokes(rec->End, k);
        // The flange crosses, K / 5 inside the member from each fitted end.
        const float x = k / 5;
        // Two strokes along local axes 2 and 3 make the cross. Offsets run along the member, hence
        // positive from its first node and negative from its second.
        auto cross = [&](int node, float offset) {
            if (st.NodeX.InRange(node)) {
                DrawAxisStroke(2, k, st.NodeX[node], st.NodeY[node], st.NodeZ[node], offset);
                DrawAxisStroke(3, k, st.NodeX[node], st.NodeY[node], st.NodeZ[node], offset);
            }
        };
        if (rec->End == 1) {
            cross(st.ElemNode1[e], x);
        } else if (rec->End == 2) {
            cross(st.ElemNode2[e], -x);
        } else if (rec->End == 3) {
            cross(st.ElemNode2[e], -x);
            cross(st.ElemNode1[e], x);
        }
    } else if ((code >= 6 && code <= 11) || code == 18) {
        const std::optional<model::PipeParamRecord> rec = FittingRecord(st, e);
        if (!rec) {
            return;
        }
        // Code 18 keeps the pen that the caller selected.
        if (code != 18) {
            SelectPen(s.colours.PenPipeFitting);
        }
        // For code 18 the stroke is 1.5 / 5 = 0.3 of the line, whatever the member's length.
        strokes(rec->End, code == 18 ? l / 5 : k);
    } else {
        // Codes outside the ranges above get a plain line from end to end.
        DrawDC->MoveTo(x1, y1);
        DrawDC->LineTo(x2, y2);
    }
}

}  // namespace draw
