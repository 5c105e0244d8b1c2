// Entity labels: node, element and couple numbers, property and material
// codes, groups, section and material descriptions, pipework coefficients and
// member design values, written beside the entities after the model is drawn;
// and the unit-bearing number format of result value labels.
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/model/store/pipe_params.h"
#include "app/session/session.h"
#include "common/model_names.h"
#include "common/text.h"

namespace draw {

namespace {

// Leading blanks of a stored text dropped.
std::string LeftTrimmed(const std::string& s)
{
    // Only the blank character counts, so a leading tab stays. A text made wholly of blanks comes
    // back empty rather than passing npos to substr.
    const std::size_t i = s.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : s.substr(i);
}

}  // namespace

// A name without a positive size leaves the height at the font's default, and a size without a
// name still asks FaceFor for a face. The negated test also takes a NaN size as no size.
void Graphics::SelectLabelFont(const std::string& name, float points)
{
    if (DrawDC == nullptr || (name.empty() && !(points > 0))) {
        return;  // the surface's own font
    }
    gfx::Font font;
    font.face = gfx::FaceFor(name);
    if (points > 0) {
        // Points become device units through the vertical resolution of the current surface, so
        // the surface has to be chosen before the font.
        font.height = gfx::FontHeightForPoints(points, DrawDC->DpiY());
    }
    DrawDC->SetFont(font);
}

// Mode 1 is a pass of its own that targets the active view and begins a draw; any other mode joins
// a draw in progress and just needs a surface. On false the callers return at once without
// CloseLabelPass, so nothing may be left open here.
bool Graphics::OpenLabelPass(std::int32_t mode)
{
    if (mode == 1) {
        TargetActiveView();
        return BeginDraw(0);
    }
    return DrawDC != nullptr;
}

// Must get the same mode as OpenLabelPass, since only mode 1 began a draw that has to be ended.
// The host is told after EndDraw, when the view's drawing is finished.
void Graphics::CloseLabelPass(std::int32_t mode)
{
    if (mode == 1) {
        EndDraw();
        if (host != nullptr) {
            host->ViewDrawn(s.CurView);
        }
    }
}

// Empty text is dropped here, so callers pass on whatever they built without testing it. The text
// starts one SymbolUnit right of the point; an upper line is raised by one CharHeight, which lets
// two lines share the same anchor.
void Graphics::LabelText(const model::Vec3& at, const std::string& text, bool upper)
{
    std::int32_t px = 0, py = 0;
    if (DrawDC == nullptr || text.empty() || !ProjectToPixel(at.X, at.Y, at.Z, px, py)) {
        return;
    }
    DrawDC->TextOut(px + SymbolUnit, upper ? py - CharHeight : py, text);
}

// Returns the node's position times share, with the scaled displacement added while the deformed
// shape is shown. Two calls with share 0.5 add up to a midpoint: nodes at X 2 and 6 give 1 + 3 =
// 4. The node number is not checked here, so callers test its range first.
model::Vec3 Graphics::DeformedPoint(int node, float share)
{
    model::Vec3 p{st.NodeX[node] * share, st.NodeY[node] * share, st.NodeZ[node] * share};
    if (s.DeformedGeomActive == 1 && hooks.GetNodeDisplacement) {
        const std::array<float, 6> d = hooks.GetNodeDisplacement(node);
        // The displacement takes the same share as the coordinates, otherwise the sum of two
        // halves would carry twice the mean movement. The first three of the six components are
        // used.
        const float k = results.DeflectionScale * share;
        p.X += k * d[0];
        p.Y += k * d[1];
        p.Z += k * d[2];
    }
    return p;
}

void Graphics::DrawNodeLabels(std::int16_t from, std::int16_t to, std::int16_t step, std::int32_t mode)
{
    if (!OpenLabelPass(mode)) {
        return;
    }
    const shell::ColourScheme& cs = s.colours;
    // A range of one node gets the label colour, a longer range the node colour.
    DrawDC->SetTextColour(DeviceColour(from == to ? cs.NodeLabelColour : cs.NodeColour));
    // A value below 1 means no group filter. Nodes filter on entry 1 of ActEGroup, elements and
    // couples on entry 0.
    const std::int16_t active = s.viewShared.ActEGroup[1];
    ForRange(from, to, step, [&](int n) {
        if (!st.NodeVisible.InRange(n) || st.NodeVisible[n] == 0 ||
            !(active < 1 || st.NodeGroup[n] == active)) {
            return;
        }
        LabelText(DeformedPoint(n, 1), "N" + std::to_string(n), false);
    });
    CloseLabelPass(mode);
}

// Kind 1 labels elements, any other kind couples, through one loop that first copies ends,
// visibility and group from the matching arrays. DontLabel is tested before the pass opens, so
// that return leaves nothing to close.
void Graphics::DrawElementLabels(std::int16_t kind, std::int16_t from, std::int16_t to, std::int16_t step,
                                 std::int32_t mode)
{
    if (DontLabel == 1 || !OpenLabelPass(mode)) {
        return;
    }
    const shell::ColourScheme& cs = s.colours;
    DrawDC->SetTextColour(DeviceColour(kind == 1 ? cs.TextColour : cs.LabelColour));
    if (mode == 1) {
        DrawDC->SetTextColour(DeviceColour(cs.HighlightColour));
    }
    const std::int16_t active = s.viewShared.ActEGroup[0];
    const std::int16_t labelKind = View().ElementLabelKind;
    ForRange(from, to, step, [&](int e) {
        int n1 = 0, n2 = 0, visible = 0, group = 0;
        if (kind == 1) {
            if (!st.ElemNode1.InRange(e)) {
                return;
            }
            n1 = st.ElemNode1[e];
            n2 = st.ElemNode2[e];
            visible = st.ElemVisible[e];
            group = st.ElemGroup[e];
        } else {
            if (!st.CoupleNode1.InRange(e)) {
                return;
            }
            n1 = st.CoupleNode1[e];
            n2 = st.CoupleNode2[e] == 0 ? n1 : st.CoupleNode2[e];  // a couple to ground: at its node
            visible = st.CoupleVisible[e];
            group = st.CoupleGroup[e];
        }
        if ((active >= 1 && group != active) || visible == 0) {
            return;
        }
        // Types above 29 are labelled at the centroid of all their nodes instead of between two
        // ends. Mode 0 is passed because this pass is already open; mode 1 would begin a second
        // draw inside it.
        if (kind == 1 && st.ElemType[e] > 29) {
            DrawElementCentreLabel(std::int16_t(e), 0);
            return;
        }
        if (!st.NodeX.InRange(n1) || !st.NodeX.InRange(n2)) {
            return;
        }
        // Half shares of both ends are summed into the midpoint, which follows the deformed shape.
        // A couple to ground has n1 equal to n2, so its two halves give the node itself.
        const model::Vec3 a = DeformedPoint(n2, 0.5f), b = DeformedPoint(n1, 0.5f);
        const model::Vec3 at{a.X + b.X, a.Y + b.Y, a.Z + b.Z};
        std::string text;
        // Kinds 1 and 4 both show the number. A kind not listed, or kind 5 for a couple, leaves
        // the text empty and LabelText then draws nothing.
        switch (labelKind) {
            case 1:
            case 4:
                text = (kind == 1 ? "E" : "S") + std::to_string(e);
                break;
            case 2:
                text = "P" + std::to_string(kind == 1 ? st.ElemGeom[e] : st.CoupleProp[e]);
                break;
            case 3:
                text = kind == 1 ? "M" + std::to_string(st.ElemMat[e]) : "R" + std::to_string(st.CoupleF1[e]);
                break;
            case 5:
                if (kind == 1) {
                    text = EntityLabel(std::int16_t(e), at);
                }
                break;
            default:
                break;
        }
        LabelText(at, text, false);
    });
    CloseLabelPass(mode);
}

// Draws the upper line itself, where there is one, and returns the lower line for the caller to
// draw at the same point. It needs an open surface, an element number in range and valid end
// nodes, all of which DrawElementLabels has checked. The text colour it sets stays in force after
// it returns.
std::string Graphics::EntityLabel(std::int16_t e, const model::Vec3& at)
{
    const shell::ColourScheme& cs = s.colours;
    DrawDC->SetTextColour(DeviceColour(cs.LabelTextColour));
    // The same flags mean different things by task: flag 0 asks for Ly in the design task but for
    // the group number in the general case further down.
    const auto flag = [&](int i) { return st.view.EntityLabelFlags[i] == 1; };
    std::string upper, lower;
    const int g = st.ElemGeom[e];
    if (s.TaskMode == shell::kTaskDesignParameters && s.CanDesignActive == 0) {
        const int n1 = st.ElemNode1[e], n2 = st.ElemNode2[e];
        const float dx = st.NodeX[n2] - st.NodeX[n1], dy = st.NodeY[n2] - st.NodeY[n1],
                    dz = st.NodeZ[n2] - st.NodeZ[n1];
        // The length comes from the undeformed coordinates and stands in for the effective length
        // of a member that is not designed.
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The design values exist while the design task holds them.
        auto value = [e](const common::Array1<float>& a) { return a.InRange(e) ? a[e] : 0.0f; };
        const bool designed = st.MemberDesignFlag.InRange(e) && st.MemberDesignFlag[e] > 0;
        if (designed) {
            if (flag(0)) {
                upper = "Ly" + common::ShortFormSingle(value(st.MemEffLy));
            }
            if (flag(1)) {
                upper += " Ky" + common::PlainFormSingle(value(st.MemKy));
            }
            LabelText(at, upper, true);
            if (flag(2)) {
                // The values shown as z are read from the arrays with x in their names, here, for
                // Kz and again in KL/rz.
                lower = "Lz" + common::ShortFormSingle(value(st.MemEffLx));
            }
            if (flag(3)) {
                lower += " Kz" + common::PlainFormSingle(value(st.MemKx));
            }
            if (flag(4)) {
                lower += " Lb" + common::PlainFormSingle(value(st.MemLlb));
            }
        }
        // A section without area or second moment has no radius: the prefix stands alone.
        auto slenderness = [&](float second, float effective, float factor) {
            const float area = st.GeomArea.InRange(g) ? st.GeomArea[g] : 0.0f;
            if (!(area > 0) || !(second > 0)) {
                return std::string();
            }
            // The radius of gyration is the root of second moment over area: 0.0004 over 0.04
            // gives 0.1. A designed member with effective length 6 and factor 0.5 then shows 30,
            // while an undesigned one of length 6 shows 60.
            const float r = std::sqrt(second / area);
            const float ratio = designed ? effective * factor / r : length / r;
            return std::isfinite(ratio) ? common::FormatSingle(ratio, "###") : std::string();
        };
        if (flag(5)) {
            upper = "KL/ry" + slenderness(st.GeomIy.InRange(g) ? st.GeomIy[g] : 0.0f, value(st.MemEffLy),
                                          value(st.MemKy));
            LabelText(at, upper, true);
        }
        if (flag(6)) {
            lower = "KL/rz" + slenderness(st.GeomIz.InRange(g) ? st.GeomIz[g] : 0.0f, value(st.MemEffLx),
                                          value(st.MemKx));
        }
        return lower;
    }
    if (s.TaskMode == shell::kTaskDesignParameters) {
        // An index outside the can table reads as 0, and values that are not positive are left
        // out. Entries 3 and 1 make the upper line, 4 and 2 the lower.
        auto can = [&](int k) { return st.JointCanData.InRange(k, e) ? st.JointCanData(k, e) : 0.0f; };
        if (can(3) > 0) {
            upper = "D" + common::ShortFormSingle(can(3));
        }
        if (can(1) > 0) {
            upper += " t" + common::PlainFormSingle(can(1));
        }
        LabelText(at, upper, true);
        if (can(4) > 0) {
            lower = "D" + common::ShortFormSingle(can(4));
        }
        if (can(2) > 0) {
            lower += " t" + common::PlainFormSingle(can(2));
        }
        return lower;
    }
    if (s.TaskMode == shell::kTaskLoadDefinition) {
        return {};
    }
    // From here the first matching flag decides and the later ones are not looked at, so an
    // element without a group shows nothing even if flag 1 is also set. Flag 3 is no label of its
    // own: it puts the number before the section or material text.
    if (flag(0)) {
        return st.ElemGroup[e] >= 1 ? "G" + std::to_string(st.ElemGroup[e]) : std::string();
    }
    if (flag(1)) {
        if (!st.GeomKind.InRange(g)) {
            return {};
        }
        std::string text = st.GeomKind[g];
        // A pipe is described by diameter and wall, and the blank at the end of the first pattern
        // keeps them apart. With 0.2 and 0.01, section 7 reads "7-PIP0.2 0.01" under flag 3. Other
        // kinds show their designation number.
        if (text == "PIP") {
            text += common::FormatSingle(st.GeomOD[g], "#0.0### ") +
                    common::FormatSingle(st.GeomWall[g], "0.####");
        } else {
            text += std::to_string(st.GeomDesig[g]);
        }
        return flag(3) ? std::to_string(g) + "-" + text : text;
    }
    if (flag(2)) {
        const int m = st.ElemMat[e];
        if (!st.MatName.InRange(m)) {
            return {};
        }
        const std::string name = LeftTrimmed(st.MatName[m]);
        return flag(3) ? std::to_string(m) + "-" + name : name;
    }
    if (flag(4)) {
        // This test spares opening the parameter file for elements that have no pipe data; for the
        // others the file is opened anew for each label.
        if (st.ElemHasPipeParams[e] == 0) {
            return {};
        }
        std::optional<model::PipeParamRecord> rec;
        try {
            const common::RecordFile file = model::OpenPipeParamFile(
                common::ModelFile(st.ModelPath, model::kPipeParamExt), common::OpenMode::Read);
            rec = model::ReadPipeParams(file, e);
        } catch (const std::exception&) {
            return {};  // no record: no coefficients to show
        }
        LabelText(at,
                  "Si" + common::FormatSingle(rec->SifIn, "0.0##") + " So" +
                      common::FormatSingle(rec->SifOut, "0.0##"),
                  true);
        return "Flex" + common::FormatSingle(rec->KFlex, "0.0##");
    }
    if (flag(5) && st.ElemCon[e] > 0) {
        return "C" + std::to_string(st.ElemCon[e]);
    }
    return {};
}

// Gives the same texts for kinds 1 to 4 as DrawElementLabels does for couples, but places them on
// the undeformed geometry, does not look at DontLabel, and can show the group under kind 5.
void Graphics::DrawCoupleLabels(std::int16_t from, std::int16_t to, std::int16_t step, std::int32_t mode)
{
    if (!OpenLabelPass(mode)) {
        return;
    }
    const shell::ColourScheme& cs = s.colours;
    DrawDC->SetTextColour(DeviceColour(mode == 1 ? cs.HighlightColour : cs.LabelColour));
    const std::int16_t active = s.viewShared.ActEGroup[0];
    const std::int16_t labelKind = View().ElementLabelKind;
    ForRange(from, to, step, [&](int c) {
        if (!st.CoupleVisible.InRange(c) || st.CoupleVisible[c] == 0 ||
            !(active <= 0 || st.CoupleGroup[c] == active)) {
            return;
        }
        const int n1 = st.CoupleNode1[c];
        const int n2 = st.CoupleNode2[c] == 0 ? n1 : st.CoupleNode2[c];  // a couple to ground: at its node
        if (!st.NodeX.InRange(n1) || !st.NodeX.InRange(n2)) {
            return;
        }
        const model::Vec3 at{(st.NodeX[n1] + st.NodeX[n2]) / 2, (st.NodeY[n1] + st.NodeY[n2]) / 2,
                             (st.NodeZ[n1] + st.NodeZ[n2]) / 2};
        std::string text;
        switch (labelKind) {
            case 1:
            case 4:
                text = "S" + std::to_string(c);
                break;
            case 2:
                text = "P" + std::to_string(st.CoupleProp[c]);
                break;
            case 3:
                text = "R" + std::to_string(st.CoupleF1[c]);
                break;
            case 5:
                // The two tasks are excluded because EntityLabel reads flag 0 differently in
                // design and shows no text during load definition.
                if (s.TaskMode != shell::kTaskLoadDefinition && s.TaskMode != shell::kTaskDesignParameters &&
                    st.view.EntityLabelFlags[0] == 1 && st.CoupleGroup[c] > 0) {
                    text = "G" + std::to_string(st.CoupleGroup[c]);
                }
                break;
            default:
                break;
        }
        LabelText(at, text, false);
    });
    CloseLabelPass(mode);
}

// Kind 5 is turned away before a pass is opened, so elements labelled at their centroid carry no
// property descriptions. The remaining kinds other than 2 and 3 show the element number.
void Graphics::DrawElementCentreLabel(std::int16_t e, std::int16_t mode)
{
    const std::int16_t labelKind = View().ElementLabelKind;
    if (DontLabel == 1 || !st.ElemVisible.InRange(e) || st.ElemVisible[e] == 0 || labelKind == 5) {
        return;
    }
    if (!OpenLabelPass(mode)) {
        return;
    }
    // At the centroid of the nodes, never on the deformed geometry.
    const int count = std::min<int>(st.ElemNodeCount[e], st.ElemNodes.Hi1());
    model::Vec3 at;
    bool valid = count > 0;
    // Each node adds its coordinate divided by the count: X values 0, 2, 2, 0 give 0 + 0.5 + 0.5 +
    // 0 = 1. One node out of range drops the whole label, since a partial sum would put it in the
    // wrong place.
    for (int k = 1; k <= count && valid; ++k) {
        const int n = st.ElemNodes(k, e);
        valid = st.NodeX.InRange(n);
        if (valid) {
            at.X += st.NodeX[n] / float(count);
            at.Y += st.NodeY[n] / float(count);
            at.Z += st.NodeZ[n] / float(count);
        }
    }
    if (valid) {
        const std::string text = labelKind == 2   ? "P" + std::to_string(st.ElemGeom[e])
                                 : labelKind == 3 ? "M" + std::to_string(st.ElemMat[e])
                                                  : "E" + std::to_string(e);
        LabelText(at, text, false);
    }
    CloseLabelPass(mode);
}

// Element labels share one kind, so choosing another replaces the current one and choosing the
// same again turns it off; node labels switch independently. Codes and kinds differ at the start:
// code 0 sets kind 1, while code 1 is the node switch.
void Graphics::ToggleLabels(std::int16_t code)
{
    views::ViewRecord& v = View();
    s.window.SetWaitCursor(true);
    switch (code) {
        case 0:
            v.ElementLabelKind = v.ElementLabelKind == 1 ? 0 : 1;
            break;
        case 1:
            v.NodeLabelOn = v.NodeLabelOn == 0 ? 1 : 0;
            break;
        case 2:
        case 3:
            v.ElementLabelKind = v.ElementLabelKind == code ? 0 : code;
            break;
        case 5:
            if (v.ElementLabelKind == 5) {
                v.ElementLabelKind = 0;
            } else {
                v.ElementLabelKind = 5;
                if (s.TaskMode == shell::kTaskLoadDefinition) {
                    s.controls.Check(shell::kCaptionPromptSwitch, true);
                }
            }
            break;
        default:
            break;
    }
    // Runs for every code, even one that changed nothing, and after the view record is updated so
    // that it works with the new settings.
    ViewCommand(0);
    s.window.SetWaitCursor(false);
}

// Formats by the pattern, then adds decimals until two significant digits show, and falls back to
// the exponent form if that fails. With "0.00 MPa", 0.004 goes through "0.00" and "0.004" to
// "0.0040 MPa".
std::string CaptionNumber(float value, std::string_view pattern)
{
    // The digits of the number from its first one that is not 0, up to its
    // exponent: "0.015" has two, "0.02" one, "3.00" three.
    auto significant = [](const std::string& text) {
        // Digits of an exponent say nothing about precision, so counting stops before it. Without
        // an E the search gives npos, and the minimum turns that into the text's length.
        const std::size_t end = std::min(text.find_first_of("Ee"), text.size());
        const std::size_t first = text.find_first_of("123456789");
        if (first == std::string::npos || first >= end) {
            return 0;
        }
        return int(std::count_if(text.begin() + std::ptrdiff_t(first), text.begin() + std::ptrdiff_t(end),
                                 [](char c) { return c >= '0' && c <= '9'; }));
    };
    // The single's own value is rounded once, to the places shown: taken
    // first to seven digits and then to the places, 1074.4347 would read
    // 1074.44.
    const auto format = [value](const std::string& shape) { return common::Format(double(value), shape); };
    std::string shape(pattern);
    std::string text = format(shape);
    // More decimals can never give zero or a non-finite value a second digit, so the first result
    // stands.
    if (value == 0 || !std::isfinite(value)) {
        return text;
    }
    const std::size_t point = shape.find('.');
    // Two digits at least: 0.015 MPa is "0.015 MPa", never "0.02 MPa".
    for (int extra = 0; point != std::string::npos && significant(text) < 2 && extra < 6; ++extra) {
        shape.insert(point + 1, "0");
        text = format(shape);
    }
    // A pattern without a decimal point cannot be widened, so one significant digit is enough for
    // it.
    if (significant(text) >= (point == std::string::npos ? 1 : 2)) {
        return text;
    }
    // Too small for the decimals: the exponent form, before the pattern's unit.
    const std::size_t last = pattern.find_last_of("0#");
    const std::string unit =
        last == std::string_view::npos ? std::string() : std::string(pattern.substr(last + 1));
    return common::FormatSingle(value, "0.00E-00") + unit;
}

// Chooses pattern and divisor together: the pattern is returned and the divisor is left in the
// view settings, so both must be taken from the same call. The returned reference is to a member
// that the next call overwrites.
const std::string& Graphics::EngUnitFormat(std::int16_t plotKind, std::int16_t plotItem)
{
    float divisor = 1;
    // The X displacements (kind 5, item 1) are lengths: millimetres from the
    // model's metres, or the model's inches; a user's element table (item 5)
    // has no known unit and shows its values as they are.
    const bool displacement = plotKind == 5 && plotItem == 1;
    if (st.view.ResultEngUnits != 1 || (plotKind == 5 && plotItem == 5)) {
        LabelFormat = "0.00E-00";
    } else if (displacement) {
        const bool inch = st.InchUnits != 0;
        // A displacement of 0.0125 metres divided by 0.001 reads 12.50 mm.
        divisor = inch ? 1.0f : 0.001f;
        LabelFormat = inch ? "0.00 in" : "0.00 mm";
    } else {
        std::string unit;
        if (st.InchUnits == 0) {
            if (plotItem == 1) {
                unit = plotKind <= 2 ? "kN" : "kNm";
                divisor = 1000;
            } else {
                unit = plotItem == 4 ? "PSt" : "MPa";
                divisor = 1000000;
            }
        } else if (plotItem == 1) {
            unit = plotKind <= 2 ? "kips" : "kip-ft";
            // Moments go from pound-inches to kip-feet, 1000 pounds times 12 inches: 24000 becomes
            // 2.00 kip-ft.
            divisor = plotKind <= 2 ? 1000 : 12000;
        } else {
            unit = plotItem == 4 ? "PSt" : "ksi";
            divisor = 1000;
        }
        LabelFormat = "0.00 " + unit;
    }
    // Stored on every path, so the exponent form resets a divisor left by an earlier call to 1.
    st.view.LabelUnitDivisor = divisor;
    return LabelFormat;
}

}  // namespace draw
