/*
 * Saves the active view with its dimension lines, brings it back later, and carries out the
 * commands of the dimension and model rotation dialogs. A save gathers the session's settings into
 * record_ and writes the record, its index entry and the dimension lines; a load reads them all
 * before taking them over. ApplyViewRecord then checks record_ and copies it into the active view,
 * switching task and opening cases on the way. load_ and loadView_ tie the one shared record to a
 * view number, so a numbered view must be loaded or saved before it is applied. The rotation
 * commands share ready_, lastSeen_ and two box outlines, and ignore live slider moves until
 * RotationActivate has succeeded.
 */
#include "app/views/saved_views.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "app/loads/group_set_open.h"
#include "app/loads/group_sets.h"
#include "app/loads/load_interpreter.h"
#include "app/model/files/named_sets.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/model_store.h"
#include "app/session/controls.h"
#include "app/session/session.h"
#include "app/session/wait_cursor.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/refused_files.h"
#include "common/text.h"

namespace views {

namespace {

// These numbers are stored in saved view files as the record's Task, so changing one would give
// existing files another meaning. kTaskResults is also the highest task CheckRecord accepts.
constexpr std::int16_t kTaskLoads = 2;
constexpr std::int16_t kTaskDesign = 3;
constexpr std::int16_t kTaskResults = 5;
// The one plot kind whose results are restored even when the record names no result case, since
// ApplySteps lets it through with a negative ResultCase.
constexpr std::int16_t kUnityRatioPlot = 9;
// The plot kind is a byte of the view; contour plots are 20 and above.
constexpr std::int16_t kLastPlotKind = 255;
// Contour kinds count up from here: ApplyResults passes FeContour the distance from this value, so
// plot kind 23 asks for contour 3.
constexpr std::int16_t kFirstContourKind = 20;
// A view of the largest model a file holds, fitted or zoomed out a few
// times, stays well within ten times its largest coordinate.
constexpr float kExtentLimit = 10 * model::kCoordinateLimit;

// A stored real back to an integer setting: nearest, halves to even, held
// within the target's range (the record was checked to hold finite values).
std::int32_t ToInt32(float v)
{
    // The clamp is done in double before the cast, because converting a real outside the integer
    // range is undefined. 2.5 gives 2, 3.5 gives 4, and 3e9 is held at 2147483647.
    const double r = common::RoundHalfEven(double(v));
    return std::int32_t(std::clamp(r, double(std::numeric_limits<std::int32_t>::min()),
                                   double(std::numeric_limits<std::int32_t>::max())));
}

std::int16_t ToInt16(double v)
{
    const double r = common::RoundHalfEven(v);
    // std::clamp passes a NaN through and casting it would be undefined, so a value that is not
    // finite becomes 0. CaptureViewRecord needs this, as it converts the focal distance before any
    // check has run. A finite 40000 is held at 32767.
    if (!std::isfinite(r)) {
        return 0;
    }
    return std::int16_t(std::clamp(r, -32768.0, 32767.0));
}

std::string Trimmed(std::string_view text)
{
    return common::Trim(text);
}

std::string LeftTrimmed(const std::string& text)
{
    // Only leading spaces go: "  Plan " becomes "Plan ", and a text of nothing but spaces becomes
    // empty.
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::filesystem::path ViewFile(const std::string& modelPath)
{
    return common::ModelFile(modelPath, kSavedViewFile);
}

}  // namespace

// ---- the record and the dimension file ------------------------------------------------

std::array<std::uint8_t, kSavedViewRecordLength> PackSavedView(const SavedViewRecord& r)
{
    // The record has no tags or lengths, so a field is known by its place alone. UnpackSavedView
    // must read the same fields in the same order and widths, and changing either side alone
    // shifts every field after the change.
    std::vector<std::uint8_t> out;
    out.reserve(kSavedViewRecordLength);
    common::RecordWriter w(out);
    w.Text(r.Title, kSavedViewTitleLength).I16(r.ClipActive).Bytes(r.Reserved);
    w.I16(r.PerspectiveOn).I16(r.SolidFill).I16(r.ActNodeGroup).I16(r.ActElemGroup).I16(r.BeamSolidView);
    // The zeros only hold places in the layout; UnpackSavedView skips 4 bytes before URPlotSource
    // and 2 after it. Whatever an older record held there becomes zero when the view is written
    // again.
    w.I16(0).I16(0).I16(r.URPlotSource).I16(0);
    for (float c : r.Clip) {
        w.F32(c);
    }
    w.I16(r.ViewNodeGroup).I16(r.ViewElemGroup).I16(r.GroupSet).I16(r.ViewGeomFilter).I16(r.ViewMatFilter);
    w.I16(r.CoupleStiffFilter).I16(r.CoupleRefFilter).I16(r.ElementLabelKind).I16(r.NodeLabelOn);
    for (float p : r.PlotArea) {
        w.F32(p);
    }
    for (float e : r.Extents) {
        w.F32(e);
    }
    w.F32(r.ViewAngleH).F32(r.ViewAngleV).F32(r.RotMatrixOn).F32(r.ViewScale);
    for (float o : r.Origin) {
        w.F32(o);
    }
    w.I16(r.Task);
    for (std::int16_t d : r.Display) {
        w.I16(d);
    }
    w.I16(r.FocalDistance);
    for (std::int16_t a : r.ModelRotAngles) {
        w.I16(a);
    }
    for (std::int16_t d : r.LoadDisplay) {
        w.I16(d);
    }
    w.Bytes(r.EntityLabelFlags).I16(r.LoadCase).I16(r.ResultCase);
    for (float p : r.PlotReals) {
        w.F32(p);
    }
    w.I16(r.PlotInts[0]).I16(r.PlotInts[1]).I16(r.ResultsShown).I16(r.PlotKind).I16(r.PlotItem);
    w.F32(r.URLowerLimit).F32(r.URUpperLimit).I16(r.ShowURValue).I16(r.DesignCodeType);
    // The copy has no bound of its own, so the fields written above must not add up to more than
    // kSavedViewRecordLength. Fewer bytes would leave zeros at the end.
    std::array<std::uint8_t, kSavedViewRecordLength> bytes{};
    std::copy(out.begin(), out.end(), bytes.begin());
    return bytes;
}

SavedViewRecord UnpackSavedView(std::span<const std::uint8_t> bytes)
{
    // Bytes beyond the record length are ignored. A shorter record is refused before the first
    // field is read, so no caller gets a record that is partly filled.
    common::RecordReader in(bytes.first(std::min(bytes.size(), kSavedViewRecordLength)), "the view record");
    if (bytes.size() < kSavedViewRecordLength) {
        throw common::FormatError("The view record is short");
    }
    SavedViewRecord r;
    r.Title = in.Text(kSavedViewTitleLength);
    r.ClipActive = in.I16();
    for (std::uint8_t& b : r.Reserved) {
        b = in.U8();
    }
    r.PerspectiveOn = in.I16();
    r.SolidFill = in.I16();
    r.ActNodeGroup = in.I16();
    r.ActElemGroup = in.I16();
    r.BeamSolidView = in.I16();
    in.Skip(4);
    r.URPlotSource = in.I16();
    in.Skip(2);
    for (float& c : r.Clip) {
        c = in.F32();
    }
    // The order of this list is the order in the file. Two entries exchanged would still compile,
    // but would swap the two settings in every saved view.
    for (std::int16_t* f :
         {&r.ViewNodeGroup, &r.ViewElemGroup, &r.GroupSet, &r.ViewGeomFilter, &r.ViewMatFilter,
          &r.CoupleStiffFilter, &r.CoupleRefFilter, &r.ElementLabelKind, &r.NodeLabelOn}) {
        *f = in.I16();
    }
    for (float& p : r.PlotArea) {
        p = in.F32();
    }
    for (float& e : r.Extents) {
        e = in.F32();
    }
    r.ViewAngleH = in.F32();
    r.ViewAngleV = in.F32();
    r.RotMatrixOn = in.F32();
    r.ViewScale = in.F32();
    for (float& o : r.Origin) {
        o = in.F32();
    }
    r.Task = in.I16();
    for (std::int16_t& d : r.Display) {
        d = in.I16();
    }
    r.FocalDistance = in.I16();
    for (std::int16_t& a : r.ModelRotAngles) {
        a = in.I16();
    }
    for (std::int16_t& d : r.LoadDisplay) {
        d = in.I16();
    }
    for (std::uint8_t& f : r.EntityLabelFlags) {
        f = in.U8();
    }
    r.LoadCase = in.I16();
    r.ResultCase = in.I16();
    for (float& p : r.PlotReals) {
        p = in.F32();
    }
    r.PlotInts[0] = in.I16();
    r.PlotInts[1] = in.I16();
    r.ResultsShown = in.I16();
    r.PlotKind = in.I16();
    r.PlotItem = in.I16();
    r.URLowerLimit = in.F32();
    r.URUpperLimit = in.F32();
    r.ShowURValue = in.I16();
    r.DesignCodeType = in.I16();
    return r;
}

std::vector<std::uint8_t> PackDimensions(const draw::Graphics& g)
{
    // Element 0 of DimLines is not a line; the lines run from 1 to DimCount. The clamp keeps the
    // count within the vector: with 4 elements and a DimCount of 5, 3 lines are written and the
    // file says 3.
    const int count = std::clamp<int>(g.DimCount, 0, int(g.DimLines.size()) - 1);
    std::vector<std::uint8_t> out;
    out.reserve(2 + kDimensionLineLength * std::size_t(count));
    common::RecordWriter w(out);
    w.I16(std::int16_t(count));
    for (int i = 1; i <= count; ++i) {
        const draw::Graphics::DimensionLine& d = g.DimLines[std::size_t(i)];
        w.I16(d.Node1).I16(d.Node2).I16(d.Kind).F32(d.Off[0]).F32(d.Off[1]).F32(d.Off[2]);
    }
    return out;
}

std::vector<draw::Graphics::DimensionLine> UnpackDimensions(std::span<const std::uint8_t> bytes,
                                                            const std::string& what, int maxNode)
{
    // The result keeps the unused element 0 of DimLines, so a size of 1 means no lines, and that
    // is also what an empty file gives. Damage throws, so a caller gets either the complete list
    // or nothing.
    std::vector<draw::Graphics::DimensionLine> lines(1);
    if (bytes.empty()) {
        return lines;
    }
    common::RecordReader in(bytes, what);
    const std::int16_t count = in.I16();
    // The count is compared with the bytes really present before anything is sized or read by it.
    // A file that names 5 lines and has room for 3 is refused; bytes left over after the named
    // lines are accepted.
    const std::size_t held = in.Remaining() / kDimensionLineLength;
    if (count < 0 || std::size_t(count) > held) {
        throw common::FormatError("The dimension file " + what + " is damaged: it names " +
                                  std::to_string(count) + " lines and holds " + std::to_string(held));
    }
    lines.resize(std::size_t(count) + 1);
    // This throws and does not return, so the first fault found ends the read and the message
    // names its line.
    const auto damaged = [&](int i, const std::string& detail) {
        throw common::FormatError("The dimension file " + what + " is damaged: line " + std::to_string(i) +
                                  " " + detail);
    };
    for (int i = 1; i <= count; ++i) {
        draw::Graphics::DimensionLine& d = lines[std::size_t(i)];
        d.Node1 = in.I16();
        d.Node2 = in.I16();
        d.Kind = in.I16();
        for (float& o : d.Off) {
            o = in.F32();
        }
        // Node numbers are checked against the model as it is now, not as it was when the file was
        // written. With 50 nodes left, a line to node 51 causes the whole file to be refused.
        for (const std::int16_t node : {d.Node1, d.Node2}) {
            if (node < 1 || node > maxNode) {
                damaged(i, "names node " + std::to_string(node) + ", outside 1.." + std::to_string(maxNode));
            }
        }
        if (d.Kind < 0 || d.Kind > 3) {
            damaged(i, "measures along axis " + std::to_string(d.Kind) + ", not 1, 2 or 3");
        }
        for (const float o : d.Off) {
            if (!std::isfinite(o)) {
                damaged(i, "holds the offset " + common::PlainFormSingle(o) + ", which is not a number");
            }
        }
    }
    return lines;
}

std::filesystem::path DimensionFile(const std::string& modelPath, int view)
{
    // The view number is part of the ending, so view 3 has its lines in ".dm3" and no two saved
    // views share a dimension file.
    return common::ModelFile(modelPath, ".dm" + std::to_string(view));
}

// ---- saved views ---------------------------------------------------------------------------

SavedViews::SavedViews(shell::Session& s, draw::Graphics& g) : s_(s), g_(g)
{
    record_.Title.assign(kSavedViewTitleLength, ' ');
}

ViewRecord& SavedViews::Active()
{
    // ApplySteps and ApplyResults ask again after SwitchTask instead of keeping an earlier
    // reference, so that their writes go to the view that is active by then.
    return g_.View();
}

void SavedViews::CaptureViewRecord()
{
    const ViewRecord& v = Active();
    const model::ModelStore& st = s_.store;
    SavedViewRecord& r = record_;
    r.ClipActive = v.ClipActive;
    r.PerspectiveOn = st.view.PerspectiveOn;
    r.SolidFill = std::int16_t(st.view.SolidFill);
    // Element 1 of ActEGroup is the node group and element 0 the element group; ApplySteps puts
    // them back the same way round.
    r.ActNodeGroup = s_.viewShared.ActEGroup[1];
    r.ActElemGroup = s_.viewShared.ActEGroup[0];
    r.BeamSolidView = std::int16_t(st.view.BeamSolidView);
    r.URPlotSource = s_.URPlotSource;
    r.Clip = {v.ClipXMin, v.ClipXMax, v.ClipYMin, v.ClipYMax, v.ClipZMin, v.ClipZMax};
    r.ViewNodeGroup = v.ViewNodeGroup;
    r.ViewElemGroup = v.ViewElemGroup;
    r.GroupSet = s_.CurGroupSet;
    r.ViewGeomFilter = v.ViewGeomFilter;
    r.ViewMatFilter = v.ViewMatFilter;
    r.CoupleStiffFilter = s_.viewShared.CoupleStiffFilter;
    r.CoupleRefFilter = s_.viewShared.CoupleRefFilter;
    r.ElementLabelKind = v.ElementLabelKind;
    r.NodeLabelOn = v.NodeLabelOn;
    r.PlotArea = {float(v.PlotLeft), float(v.PlotRight), float(v.PlotBottom), float(v.PlotTop)};
    r.Extents = {v.ViewXMax, v.ViewXMin, v.ViewYMax, v.ViewYMin};
    r.ViewAngleH = v.ViewAngleH;
    r.ViewAngleV = v.ViewAngleV;
    r.RotMatrixOn = float(v.RotMatrixOn);
    r.ViewScale = v.ViewScale;
    r.Origin = {v.ViewOriginP1, v.ViewOriginP2, v.ViewOriginP3};
    r.Display = {v.ElementDisplay,   v.NodeDisplay,        v.CoupleDisplay,
                 v.RestraintDisplay, v.OrientTriadDisplay, v.CsysTriadDisplay};
    r.FocalDistance = ToInt16(double(st.view.FocalDistance));
    r.ModelRotAngles = g_.ModelRotAngles;
    r.LoadDisplay = {v.NodalLoadDisplay, v.PrescDispDisplay, v.DistLoadDisplay, v.PointLoadDisplay,
                     v.ThermalLoadDisplay};
    // The store's flag array has bounds of its own. A flag outside them is saved as 0, and on the
    // way back ApplySteps skips it.
    for (int i = 0; i <= 6; ++i) {
        r.EntityLabelFlags[std::size_t(i)] =
            st.view.EntityLabelFlags.InRange(i) ? st.view.EntityLabelFlags[i] : 0;
    }
    // A text that gives no whole number within 16 bits is stored as -1, which ApplySteps takes as
    // no load case: it then leaves out the switch to the load task too.
    r.LoadCase = std::int16_t(common::ReadWholeField(st.LoadCaseText, -32768, 32767).value_or(-1));
    r.ResultCase = v.ViewResultCase;
    const results::ResultPlotState& p = s_.plot;
    // The same slots of the record have two meanings: diagram scales below the first contour kind,
    // legend limits and contour settings from it on. ApplyResults chooses by the stored PlotKind,
    // so a change to either layout has to be made in both places.
    if (v.ViewPlotKind < kFirstContourKind) {
        r.PlotReals = {g_.results.DeflectionScale, p.AxialForceScale, p.TorsionScale,
                       p.ShearForceScale,          p.MomentScale,     p.StressDiagramScale};
        r.PlotInts = {p.DiagramPoints, p.DiagramAxis};
    } else {
        // Offsets 235 and 245 keep what the record held.
        r.PlotReals[0] = p.LegendMin;
        r.PlotReals[1] = p.LegendMax;
        r.PlotReals[2] = float(s_.colours.ContourCount);
        r.PlotReals[3] = float(st.view.ContourFilled);
        r.PlotReals[5] = float(st.view.ResultEngUnits);
        r.PlotInts[0] = s_.ContourOnDeformed;
    }
    r.ResultsShown = st.view.ResultsShown;
    r.PlotKind = v.ViewPlotKind;
    r.PlotItem = v.ViewPlotItem;
    r.URLowerLimit = p.URPlotLowerLimit;
    r.URUpperLimit = p.URPlotUpperLimit;
    r.ShowURValue = p.URPlotOptions[0];
    r.DesignCodeType = p.DesignCodeType;

    // The task is asked about only when it is above 1. No stores 0, so showing the view later
    // leaves the task in force and opens no load or result case; the rest of the record is saved
    // either way.
    r.Task = s_.TaskMode;
    if (s_.TaskMode > 1 &&
        s_.prompter.Ask(kSaveTaskQuestion, shell::kProduct, common::Buttons::YesNo) == common::Answer::No) {
        r.Task = 0;
    }
    hasRecord_ = true;
}

// Decides whether record_ may be shown as view n and tells the user if not, before anything has
// been changed. A negative n means the captured record, which needs only hasRecord_. For other
// numbers the last load or save must have been of that same view, since record_ could otherwise
// hold a different one.
bool SavedViews::CheckRecord(std::int16_t n)
{
    const std::string which = n >= 0 ? "View " + std::to_string(n) : std::string("The captured view");
    const auto refuse = [&](const std::string& why) {
        s_.prompter.Message(which + " cannot be shown: " + why, shell::kProduct, common::Icon::Exclamation);
        return false;
    };
    if (n < 0) {
        if (!hasRecord_) {
            s_.prompter.Message(kNothingCaptured, shell::kProduct, common::Icon::Information);
            return false;
        }
    } else if (load_ != Load::Loaded || loadView_ != n) {
        // A load that failed has told the user already.
        if (load_ != Load::Failed || loadView_ != n) {
            s_.prompter.Message("View " + std::to_string(n) + " has not been saved", shell::kProduct,
                                common::Icon::Information);
        }
        return false;
    }
    const SavedViewRecord& r = record_;
    if (!std::isfinite(r.ViewScale) || r.ViewScale == 0) {
        return refuse("its view scale is not valid");
    }
    // The reals are collected so that one test covers them all. ApplySteps relies on it: ToInt32
    // has no guard against NaN when it converts the plot area.
    std::vector<float> reals(r.Clip.begin(), r.Clip.end());
    reals.insert(reals.end(), r.PlotArea.begin(), r.PlotArea.end());
    reals.insert(reals.end(), r.Extents.begin(), r.Extents.end());
    reals.insert(reals.end(), r.Origin.begin(), r.Origin.end());
    reals.insert(reals.end(), r.PlotReals.begin(), r.PlotReals.end());
    for (float x : {r.ViewAngleH, r.ViewAngleV, r.RotMatrixOn, r.URLowerLimit, r.URUpperLimit}) {
        reals.push_back(x);
    }
    if (!std::all_of(reals.begin(), reals.end(), [](float x) { return std::isfinite(x); })) {
        return refuse("it holds a value that is not a number");
    }
    // Extents come from a view of the model: ordered, and within what a view
    // of the largest model reaches.
    const std::string in = n >= 0 ? " in " + ViewFile(s_.store.ModelPath).filename().string() : std::string();
    const char* names[4] = {"X max", "X min", "Y max", "Y min"};
    for (std::size_t k = 0; k < 4; ++k) {
        if (std::fabs(r.Extents[k]) > kExtentLimit) {
            return refuse("its " + std::string(names[k]) + in + " is " +
                          common::PlainFormSingle(r.Extents[k]) + ", outside -" +
                          common::PlainFormSingle(kExtentLimit) + " to " +
                          common::PlainFormSingle(kExtentLimit));
        }
    }
    // The extents are stored as maximum, minimum, maximum, minimum, so steps of two compare X with
    // X and Y with Y. An X max of 4 with an X min of 6 is refused; equal values pass.
    for (std::size_t k = 0; k < 4; k += 2) {
        if (r.Extents[k] < r.Extents[k + 1]) {
            return refuse("its " + std::string(names[k]) + in + " is " +
                          common::PlainFormSingle(r.Extents[k]) + ", below its " + names[k + 1] + " " +
                          common::PlainFormSingle(r.Extents[k + 1]));
        }
    }
    // Only the upper end is checked, because ApplySteps opens no set for a number below 1.
    if (r.GroupSet > s_.store.MaxNamedSets) {
        return refuse("its group SET " + std::to_string(r.GroupSet) + " lies beyond the last, " +
                      std::to_string(s_.store.MaxNamedSets));
    }
    // ApplyResults stores the kind through a byte, where 256 would turn into 0 without notice; the
    // range test here prevents that.
    if (r.PlotKind < 0 || r.PlotKind > kLastPlotKind) {
        return refuse("its plot kind " + std::to_string(r.PlotKind) + " is not known");
    }
    if (r.Task < 0 || r.Task > kTaskResults) {
        return refuse("its task " + std::to_string(r.Task) + " is not known");
    }
    return true;
}

// The check comes before the first change, so a refused record leaves the active view as it was.
// False means that the user has been told why, here or by the load that failed.
bool SavedViews::ApplyViewRecord(std::int16_t n)
{
    if (!CheckRecord(n)) {
        return false;
    }
    shell::WaitCursor wait(s_);
    ApplySteps(n);
    return true;
}

// The order counts. The view's own settings go in first, then the group set, then the task with
// its cases, because each later step may touch what an earlier one wrote. Visibility, coefficients
// and the redraw come last so that they work from the finished settings. Call it only through
// ApplyViewRecord, since nothing is checked here.
void SavedViews::ApplySteps(std::int16_t n)
{
    const SavedViewRecord& r = record_;
    model::ModelStore& st = s_.store;
    ViewRecord& v = Active();
    shell::ControlModel& controls = s_.controls;
    if (n >= 0) {
        // View 3 titled "Plan" shows as "V3-Plan". The prefix counts towards the title length, so
        // a title that fills its field loses its last characters. The captured record has no
        // number and leaves the view's title alone.
        std::string title = "V" + std::to_string(n) + "-" + r.Title;
        title.resize(std::min(title.size(), kSavedViewTitleLength));
        v.ViewTitle = title;
    }
    v.ClipActive = std::uint8_t(r.ClipActive);
    st.view.PerspectiveOn = r.PerspectiveOn;
    v.ClipXMin = r.Clip[0], v.ClipXMax = r.Clip[1];
    v.ClipYMin = r.Clip[2], v.ClipYMax = r.Clip[3];
    v.ClipZMin = r.Clip[4], v.ClipZMax = r.Clip[5];

    v.ViewNodeGroup = r.ViewNodeGroup;
    // A stored group of -2 turns the association switch on, and a switch that is on forces -2 over
    // any stored group. A view saved with node group 4 therefore comes back with -2 while the
    // switch is on; nothing here turns it off.
    if (v.ViewNodeGroup == -2) {
        s_.NodesByElemAssoc = 1;
        controls.Check(shell::kNodesByElemAssoc, true);
    }
    if (s_.NodesByElemAssoc == 1) {
        v.ViewNodeGroup = -2;
    }
    s_.viewShared.ActEGroup[1] = r.ActNodeGroup;
    s_.viewShared.ActEGroup[0] = r.ActElemGroup;
    // The labels are numbered the other way round from ActEGroup: label 1 shows the element group,
    // which is element 0 there.
    controls.SetCaption(shell::Indexed("labTOOL", 1), "E ActGr " + std::to_string(r.ActElemGroup));
    controls.SetCaption(shell::Indexed("labTOOL", 0), "N ActGr " + std::to_string(r.ActNodeGroup));
    v.ViewElemGroup = r.ViewElemGroup;
    if (v.ViewElemGroup != 0) {
        controls.SetCaption(shell::Indexed("labTOOL", 4), "G" + common::Str(std::int32_t(v.ViewElemGroup)));
    }
    v.ViewGeomFilter = r.ViewGeomFilter;
    v.ViewMatFilter = r.ViewMatFilter;
    s_.viewShared.CoupleRefFilter = r.CoupleRefFilter;
    s_.viewShared.CoupleStiffFilter = r.CoupleStiffFilter;

    v.PlotLeft = ToInt32(r.PlotArea[0]);
    v.PlotRight = ToInt32(r.PlotArea[1]);
    v.PlotBottom = ToInt32(r.PlotArea[2]);
    v.PlotTop = ToInt32(r.PlotArea[3]);
    v.ViewXMax = r.Extents[0], v.ViewXMin = r.Extents[1];
    v.ViewYMax = r.Extents[2], v.ViewYMin = r.Extents[3];
    v.ViewAngleH = r.ViewAngleH;
    v.ViewAngleV = r.ViewAngleV;
    v.ViewScale = r.ViewScale;
    v.ViewOriginP1 = r.Origin[0], v.ViewOriginP2 = r.Origin[1], v.ViewOriginP3 = r.Origin[2];

    st.view.FocalDistance = float(r.FocalDistance);
    v.RotMatrixOn = ToInt16(double(r.RotMatrixOn));
    g_.ModelRotAngles = r.ModelRotAngles;
    if (s_.services.UnloadForm) {
        s_.services.UnloadForm("frmRotateMod");
    }
    // Has to follow the change of ModelRotAngles, as it does in RotationScroll and DrawBox, so
    // that the matrix goes with the new angles.
    g_.SetRotationMatrix();

    // With the switch at 0 the view brings back its position, clipping and groups but leaves the
    // labels, symbols and fill on screen as the user has them now.
    if (st.view.ViewUpdateSwitch != 0) {
        v.ElementLabelKind = r.ElementLabelKind;
        v.NodeLabelOn = r.NodeLabelOn;
        v.ElementDisplay = r.Display[0];
        v.NodeDisplay = r.Display[1];
        v.CoupleDisplay = r.Display[2];
        v.RestraintDisplay = r.Display[3];
        v.OrientTriadDisplay = r.Display[4];
        v.CsysTriadDisplay = r.Display[5];
        st.view.BeamSolidView = r.BeamSolidView;
        st.view.SolidFill = r.SolidFill;
        for (int i = 0; i <= 6; ++i) {
            if (st.view.EntityLabelFlags.InRange(i)) {
                st.view.EntityLabelFlags[i] = r.EntityLabelFlags[std::size_t(i)];
            }
        }
    }

    // No set, or the set already in force, needs no action. The file is looked for before the user
    // is asked, so nobody is asked to give up groups for a set that is gone; that case goes on to
    // OpenGroupSetInPlace, which reports it as missing.
    if (r.GroupSet >= 1 && r.GroupSet != s_.CurGroupSet) {
        // The view's set replaces the groups in force only when it is there to
        // be read: a set deleted since the view was saved leaves them.
        if (!s_.services.GroupSetFile) {
            s_.NotAvailable("Group SET files");
        } else if (loads::GroupSetFileExists(s_.store.ModelPath, r.GroupSet) &&
                   !loads::AgreedToReplaceGroups(s_, r.GroupSet)) {
            // Declined: the groups in force stay, as after Open's No.
        } else if (loads::OpenGroupSetInPlace(s_, r.GroupSet, s_.services.GroupSetFile) ==
                   loads::SetOpened::Missing) {
            s_.prompter.Message("Group SET " + std::to_string(r.GroupSet) +
                                    " of this view no longer exists: the groups in force are kept",
                                "Groups", common::Icon::Exclamation);
        } else {
            // Written a second time, after the set has been opened, so that the record's element
            // group stands whatever the opening did to the view.
            Active().ViewElemGroup = r.ViewElemGroup;
        }
    }

    if (r.Task == kTaskLoads && r.LoadCase >= 0) {
        if (SwitchTask) {
            SwitchTask(kTaskLoads);
        }
        st.LoadCaseText = std::to_string(r.LoadCase);
        loads::LoadContext ctx{st, s_.loads, s_.prompter};
        // A load case that cannot be opened is reported, and the rest of the view is still
        // applied.
        try {
            loads::OpenLoadCase(ctx, 0);
        } catch (const std::exception& e) {
            s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        }
        // The load switches follow the task switch and the opening of the case, so the record has
        // the last word on what is displayed.
        ViewRecord& w = Active();
        w.NodalLoadDisplay = r.LoadDisplay[0];
        w.PrescDispDisplay = r.LoadDisplay[1];
        w.DistLoadDisplay = r.LoadDisplay[2];
        w.PointLoadDisplay = r.LoadDisplay[3];
        w.ThermalLoadDisplay = r.LoadDisplay[4];
    }
    if (r.Task == kTaskDesign && SwitchTask) {
        SwitchTask(kTaskDesign);
    }
    if (r.Task == kTaskResults && (r.ResultCase >= 0 || r.PlotKind == kUnityRatioPlot)) {
        ApplyResults();
    }

    // The record holds the focal distance as a whole number, so 0.4 was saved as 0 and comes back
    // as 0. In perspective the model's extents are then worked out before the view coefficients.
    if (st.view.PerspectiveOn == 1 && st.view.FocalDistance == 0) {
        g_.ModelExtents();
    }
    s_.SetVisibility(0);
    g_.ViewCoefficients();
    s_.ViewCommand(0);
    s_.ControlsChanged();
}

// Restores the results part of a record: the task first, then the plot settings, then the result
// case that is drawn with them. The plot kind and item come last, so that they stand over anything
// the earlier steps set.
void SavedViews::ApplyResults()
{
    const SavedViewRecord& r = record_;
    model::ModelStore& st = s_.store;
    results::ResultPlotState& p = s_.plot;
    if (SwitchTask) {
        SwitchTask(kTaskResults);
    }
    ViewRecord& v = Active();
    v.ViewResultCase = r.ResultCase;
    st.AllocResultTables();
    if (r.PlotKind >= kFirstContourKind) {
        p.LegendMin = r.PlotReals[0];
        p.LegendMax = r.PlotReals[1];
        s_.colours.ContourCount = ToInt16(double(r.PlotReals[2]));
        st.view.ContourFilled = ToInt16(double(r.PlotReals[3]));
        st.view.ResultEngUnits = std::int16_t(std::clamp(ToInt32(r.PlotReals[5]), -32768, 32767));
        s_.ContourOnDeformed = r.PlotInts[0];
    } else {
        g_.results.DeflectionScale = r.PlotReals[0];
        p.AxialForceScale = r.PlotReals[1];
        p.TorsionScale = r.PlotReals[2];
        p.ShearForceScale = r.PlotReals[3];
        p.MomentScale = r.PlotReals[4];
        p.StressDiagramScale = r.PlotReals[5];
        p.DiagramPoints = r.PlotInts[0];
        p.DiagramAxis = r.PlotInts[1];
    }
    // Case 7 needs the file ending in ".F7". Without it the plot settings above are still
    // restored, but no case is opened and no message appears.
    if (r.ResultCase >= 0 &&
        common::FileExistsNoCase(common::ModelFile(st.ModelPath, ".F" + std::to_string(r.ResultCase)))) {
        if (s_.services.OpenResultCase) {
            s_.services.OpenResultCase(r.ResultCase);
        }
        // Only kinds 20 to 30 are passed on, as contours 0 to 10; a higher kind opens its case
        // without this call.
        if (r.PlotKind >= kFirstContourKind && r.PlotKind <= kFirstContourKind + 10 && FeContour) {
            FeContour(r.PlotKind - kFirstContourKind);
        }
        if (s_.controls.Has(shell::kCaseLabel)) {
            s_.controls.SetCaption(shell::kCaseLabel, std::to_string(r.ResultCase));
        }
    }
    if (r.PlotKind == kUnityRatioPlot) {
        // The limits, the design code and the source are all set before LoadUnityRatios is called,
        // and each limit goes into both its plot and its draw field so that the two agree.
        p.URPlotLowerLimit = p.URDrawLowerLimit = r.URLowerLimit;
        p.URPlotUpperLimit = p.URDrawUpperLimit = r.URUpperLimit;
        p.DesignCodeType = r.DesignCodeType;
        s_.URPlotSource = r.URPlotSource;
        p.URPlotOptions[0] = r.ShowURValue;
        p.URLabelOption = r.ShowURValue;
        p.ResultCodeText.clear();
        // A source of 1 or more is the number of a results set: 4 makes CurComb "4" and loads with
        // mode 1. Anything lower takes the ratios of the view's own result case, with mode 0.
        if (s_.URPlotSource >= 1) {
            s_.loads.CurComb = std::to_string(s_.URPlotSource);
            if (LoadUnityRatios) {
                LoadUnityRatios(1);
            }
            st.LoadDesc = "Results SET " + s_.loads.CurComb;
        } else {
            if (LoadUnityRatios) {
                LoadUnityRatios(0);
            }
            st.LoadDesc = "Result Case " + common::Str(std::int32_t(Active().ViewResultCase));
            st.SaveDate = " " + common::RTrim(Active().ViewCaseTitle);
        }
    }
    st.view.ResultsShown = r.ResultsShown;
    ViewRecord& w = Active();
    w.ViewPlotKind = std::int16_t(std::uint8_t(r.PlotKind));
    w.ViewPlotItem = std::int16_t(std::uint8_t(r.PlotItem));
}

bool SavedViews::WriteFiles(std::int16_t n)
{
    const std::string& path = s_.store.ModelPath;
    const std::filesystem::path dims = DimensionFile(path, n);
    // A dimension file whose read was refused is cut to the lines shown (or
    // removed) only when the user agrees; No writes nothing of the view.
    if (!AgreedToWriteDimensions(dims, "Save View", true)) {
        return false;
    }
    {
        // The record goes to the file before its index entry. ReadFiles reads a record only if the
        // index says it is in use, so a failure between the two writes does not leave a new entry
        // pointing at a record that was never written. Records count from 1, hence view 0 is
        // record 1.
        common::RecordFile views(ViewFile(path), kSavedViewRecordLength, common::OpenMode::ReadWrite);
        views.Write(std::int64_t(n) + 1, PackSavedView(record_));
    }
    loads::WriteNamedSet(path, loads::kSavedViewIndex, n, s_.loads.CurNamedSet);
    // With no lines to save, the file is removed, so that lines from an earlier save of this view
    // do not come back at the next load.
    if (g_.DimCount < 1) {
        common::DeleteFileExact(dims);
    } else {
        common::WriteFileAtomic(dims, PackDimensions(g_));
    }
    // The file now holds what was just written, or is gone, so an earlier refusal to read it no
    // longer applies and the next save need not ask.
    s_.store.RefusedReads.Forget(dims);
    return true;
}

std::vector<draw::Graphics::DimensionLine> SavedViews::ReadDimensions(const std::filesystem::path& file)
{
    // A file that is not there gives an empty list, not an error. A refusal is noted with its
    // reason before it is thrown on, because AgreedToWriteDimensions later looks it up to decide
    // whether the user must be asked.
    try {
        std::vector<draw::Graphics::DimensionLine> lines(1);
        if (common::FileExistsNoCase(file)) {
            lines = UnpackDimensions(common::ReadAllBytes(file), file.string(), s_.store.NodeCount);
        }
        s_.store.RefusedReads.Forget(file);
        return lines;
    } catch (const std::exception& e) {
        s_.store.RefusedReads.Note(file, e.what());
        throw;
    }
}

bool SavedViews::AgreedToWriteDimensions(const std::filesystem::path& file, const std::string& title,
                                         bool removedWhenEmpty)
{
    // Clamped as in PackDimensions, so the number in the question is the number that will be
    // written.
    const int count = std::clamp<int>(g_.DimCount, 0, int(g_.DimLines.size()) - 1);
    const auto lines = [](int k) {
        return std::to_string(k) + (k == 1 ? " dimension line" : " dimension lines");
    };
    const std::string shown =
        count == 0 ? std::string("no dimension lines") + (removedWhenEmpty ? " (the file is removed)" : "")
                   : "the " + lines(count) + " shown";
    // The last argument counts the lines the file on disk holds, by reading it again. The list
    // includes the unused element 0, hence the 1 taken off: a size of 4 is told as "3 dimension
    // lines".
    return common::AgreedToWriteOver(s_.store.RefusedReads, s_.prompter, file, shown, title, [&] {
        return lines(int(UnpackDimensions(common::ReadAllBytes(common::ResolveNoCase(file)), file.string(),
                                          s_.store.NodeCount)
                             .size()) -
                     1);
    });
}

bool SavedViews::ReadFiles(std::int16_t n)
{
    const std::string& path = s_.store.ModelPath;
    // Everything is read before anything is taken, so a failure leaves the
    // record and the dimension lines as they were.
    const loads::NamedSetRecord entry = loads::ReadNamedSet(path, loads::kSavedViewIndex, n);
    std::optional<SavedViewRecord> record;
    // A view whose index entry is not in use gives no record: record_ keeps its contents and the
    // false returned becomes Load::Missing, for which CheckRecord says that the view has not been
    // saved.
    if (entry.InUse()) {
        common::RecordFile views(ViewFile(path), kSavedViewRecordLength, common::OpenMode::Read);
        record = UnpackSavedView(views.Read(std::int64_t(n) + 1));
    }
    const std::filesystem::path dims = DimensionFile(path, n);
    std::optional<std::vector<draw::Graphics::DimensionLine>> lines;
    if (common::FileExistsNoCase(dims)) {
        lines = ReadDimensions(dims);
    } else {
        s_.store.RefusedReads.Forget(dims);
    }
    s_.loads.CurNamedSet = entry;
    if (record) {
        record_ = *record;
        hasRecord_ = true;
    }
    // Without a dimension file the lines on screen stay, so a caller who wants only the view's own
    // lines must clear the list first, as SavedView does.
    if (lines) {
        g_.DimLines = std::move(*lines);
        g_.DimCount = std::int16_t(g_.DimLines.size() - 1);
    }
    return entry.InUse();
}

// Mode 0 loads view n and mode 1 saves it; any other mode only opens the view file and closes it
// again. True means that nothing failed, not that the view exists: loading a view never saved also
// returns true, so SavedView looks at load_ instead. Errors end here as messages and do not reach
// the caller.
bool SavedViews::ViewFiles(std::int16_t mode, std::int16_t n)
{
    if (n < 0 || n > s_.store.MaxNamedSets) {
        s_.prompter.Message(
            "View " + std::to_string(n) + " lies outside 0.." + std::to_string(s_.store.MaxNamedSets),
            shell::kProduct, common::Icon::Exclamation);
        if (mode == 0) {
            load_ = Load::Failed;
            loadView_ = n;
        }
        return false;
    }
    try {
        if (mode == 1) {
            if (!WriteFiles(n)) {
                return false;
            }
            // After a save record_ equals what the file holds, so the view can be applied without
            // reading it again. A save the user declined returns before this and leaves the load
            // state alone.
            load_ = Load::Loaded;
            loadView_ = n;
            hasRecord_ = true;
        } else if (mode == 0) {
            // Marked as failed before the read, so that an exception leaves it so. CheckRecord
            // then stays silent, because the handler below has already shown the reason.
            load_ = Load::Failed;
            loadView_ = n;
            load_ = ReadFiles(n) ? Load::Loaded : Load::Missing;
        } else {
            common::RecordFile views(ViewFile(s_.store.ModelPath), kSavedViewRecordLength,
                                     common::OpenMode::ReadWrite);
        }
        return true;
    } catch (const std::exception& e) {
        s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return false;
    }
}

bool SavedViews::SavedView(std::int16_t mode, std::int16_t n, const std::string& title)
{
    // The title is kept twice, in the view record and as the description in the index, and both
    // are rewritten. This works on local copies, so the record in memory and its load state are
    // not touched.
    if (mode == 2) {
        // A new title for view n; the view stays as it was saved.
        const std::string& path = s_.store.ModelPath;
        try {
            loads::NamedSetRecord entry = loads::ReadNamedSet(path, loads::kSavedViewIndex, n);
            if (!entry.InUse()) {
                s_.prompter.Message("Saved VIEW " + std::to_string(n) + " does not exist", shell::kProduct,
                                    common::Icon::Exclamation);
                return false;
            }
            common::RecordFile views(ViewFile(path), kSavedViewRecordLength, common::OpenMode::ReadWrite);
            SavedViewRecord r = UnpackSavedView(views.Read(std::int64_t(n) + 1));
            r.Title = LeftTrimmed(title);
            r.Title.resize(kSavedViewTitleLength, ' ');
            views.Write(std::int64_t(n) + 1, PackSavedView(r));
            entry.Description = LeftTrimmed(title);
            loads::WriteNamedSet(path, loads::kSavedViewIndex, n, entry);
        } catch (const std::exception& e) {
            s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
            return false;
        }
        return true;
    }
    if (mode == 1) {
        CaptureViewRecord();
        // WriteFiles writes CurNamedSet as the index entry of the view, so its flag and
        // description must be set before ViewFiles is called.
        loads::NamedSetRecord& entry = s_.loads.CurNamedSet;
        entry.Flags[1] = 1;
        entry.Description = LeftTrimmed(title);
        record_.Title = entry.Description;
        record_.Title.resize(kSavedViewTitleLength, ' ');
        return ViewFiles(1, n);
    }
    // Cleared first because ReadFiles keeps the present lines when the view has no dimension file;
    // they would otherwise appear in a view they do not belong to.
    g_.FillDimensionList(0);
    ViewFiles(0, n);
    if (load_ != Load::Loaded) {
        ApplyViewRecord(n);  // says why nothing is shown
        return false;
    }
    if (!ApplyViewRecord(n)) {
        return false;
    }
    // Read from the view after the record was applied, so it carries the number as well, such as
    // "V3-Plan".
    s_.store.EntityLabelTitle = Trimmed(Active().ViewTitle);
    s_.controls.Check(shell::kCaptionPromptSwitch, true);
    s_.ControlsChanged();
    return true;
}

// ---- the dimension dialog's commands ------------------------------------------------------

void SavedViews::DimAxis(int i)
{
    if (i < 0 || i > 2) {
        return;
    }
    // Choosing an axis starts afresh: alignment and linking go off and a single box gets an
    // offset. An i of 1 gives direction 2 and boxes 0, 0.2, 0. EditNode[0] is cleared here and by
    // the active and link switches, but not by DimAlign.
    g_.DimDirection = std::int16_t(i + 1);
    g_.DimAlignToLast = 0;
    g_.DimLink = 0;
    s_.EditNode[0] = 0;
    g_.DimBoxes = {0, 0, 0};
    g_.DimBoxes[std::size_t(i)] = 0.2f;
}

void SavedViews::SetDimBox(int i, float value)
{
    if (i >= 0 && i < 3) {
        g_.DimBoxes[std::size_t(i)] = value;
    }
}

void SavedViews::DimAlign(bool on)
{
    g_.DimAlignToLast = on ? 1 : 0;
}

void SavedViews::DimActiveSwitch(bool on)
{
    g_.DimActive = on ? 1 : 0;
    s_.EditNode[0] = 0;
}

void SavedViews::DimLinkSwitch(bool on)
{
    g_.DimLink = on ? 1 : 0;
    s_.EditNode[0] = 0;
}

void SavedViews::DimUndo()
{
    g_.DimAlignToLast = 0;
    g_.DimLink = 0;
    g_.FillDimensionList(-1);
    s_.ViewCommand(0);
}

// Alignment and linking are off even if the user answers No, but the lines then stay and false is
// returned. Dimensioning is switched off only after agreement, and only when closing.
bool SavedViews::DimRemoveAll(bool closing)
{
    g_.DimAlignToLast = 0;
    g_.DimLink = 0;
    if (s_.prompter.Ask(kDimensionsLostQuestion, kDimensionCaption, common::Buttons::YesNo,
                        common::Icon::Question) == common::Answer::No) {
        return false;
    }
    g_.FillDimensionList(0);
    if (closing) {
        g_.DimActive = 0;
    }
    s_.ViewCommand(0);
    return true;
}

bool SavedViews::DimSaveScratch()
{
    const std::filesystem::path path = common::ModelFile(s_.store.ModelPath, kDimensionScratch);
    try {
        // Unlike a saved view's file, the scratch file is written even with no lines, holding a
        // count of 0. That is why the question must not say that the file is removed.
        if (!AgreedToWriteDimensions(path, kDimensionCaption, false)) {
            return false;
        }
        common::WriteFileAtomic(path, PackDimensions(g_));
        s_.store.RefusedReads.Forget(path);
        return true;
    } catch (const std::exception& e) {
        s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return false;
    }
}

bool SavedViews::DimRestoreScratch()
{
    // New lines take the hidden box's value, now 0: they align to the line
    // before them until an axis is chosen again.
    g_.DimBoxes = {0, 0, 0};
    const std::filesystem::path path = common::ModelFile(s_.store.ModelPath, kDimensionScratch);
    try {
        // A missing scratch file reads as no lines, so restoring from it empties the drawing's
        // list. A damaged one throws before DimLines is touched, and the present lines stay.
        std::vector<draw::Graphics::DimensionLine> lines = ReadDimensions(path);
        g_.DimLines = std::move(lines);
        g_.DimCount = std::int16_t(g_.DimLines.size() - 1);
    } catch (const std::exception& e) {
        s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return false;
    }
    s_.ViewCommand(0);
    return true;
}

// ---- the model rotation dialog ---------------------------------------------------------------
//
// One sign convention for the "H" row: its slider and label stand for minus
// the horizontal view angle in degrees, on every path (activation, the
// outline step, "RI" and the live steps), so that moving the slider to the
// right turns the view the way the outline showed.

SavedViews::RotationRows SavedViews::ViewRows()
{
    const ViewRecord& v = Active();
    const double toDeg = 180.0 / double(s_.store.PiValue);
    RotationRows rows;
    for (int i = 0; i < 3; ++i) {
        rows.Slider[std::size_t(i)] = g_.ModelRotAngles[std::size_t(i)];
        rows.Label[std::size_t(i)] = g_.ModelRotAngles[std::size_t(i)];
    }
    const double vdeg = double(v.ViewAngleV) * toDeg;
    const double hdeg = -double(v.ViewAngleH) * toDeg;
    // The label rounds down while the slider takes the nearest degree, so 29.7 shows label 29 with
    // the slider at 30. Only the slider is held within -180..180.
    rows.Label[3] = int(std::floor(vdeg));
    rows.Slider[3] = std::clamp(int(common::RoundHalfEven(vdeg)), -180, 180);
    rows.Label[4] = int(std::floor(hdeg));
    rows.Slider[4] = std::clamp(int(common::RoundHalfEven(hdeg)), -180, 180);
    // The bar counts quarters of the step: 2.5 stands at 10, and its range of 1 to 60 covers steps
    // from 0.25 to 15.
    rows.StepBar = std::clamp(int(common::RoundHalfEven(double(s_.store.view.RotateStep) * 4)), 1, 60);
    return rows;
}

SavedViews::RotationRows SavedViews::RotationLoad()
{
    g_.ModelExtents();
    Active().RotMatrixOn = 1;
    // Slider moves have no effect from here on until RotationActivate has run with a focal
    // distance other than 0.
    ready_ = false;
    return ViewRows();
}

bool SavedViews::RotationActivate(RotationRows& rows)
{
    if (s_.store.view.FocalDistance == 0) {
        ready_ = false;
        return false;
    }
    ready_ = false;
    rows = ViewRows();
    // Writes the step back as the bar shows it, so that both agree. A step of 0.1 gives 0.4,
    // rounds to 0, is raised to 1 on the bar and so becomes 0.25.
    RotationStep(rows.StepBar);
    // RotationScroll tells the direction of a move by comparing with these positions, so they must
    // match the sliders before ready_ lets moves through.
    lastSeen_ = rows.Slider;
    ready_ = true;
    if (g_.ExtentsDone == 0) {
        g_.ModelExtents();
    }
    return true;
}

void SavedViews::RotationStep(int value)
{
    s_.store.view.RotateStep = float(value) / 4;
}

void SavedViews::RotationScroll(int row, int value, bool outline)
{
    if (row < 0 || row > 4) {
        return;
    }
    if (outline) {
        DrawBox(row, value);
        return;
    }
    if (!ready_) {
        return;
    }
    // Only the direction of a live move counts, not its length: going from 20 to 35 gives one
    // command, just as going from 20 to 21 does.
    const bool greater = value > lastSeen_[std::size_t(row)];
    if (row == 3) {
        s_.ViewCommand(greater ? 7 : 8);
    } else if (row == 4) {
        // The slider is minus the horizontal angle: growing, the angle falls.
        s_.ViewCommand(greater ? 9 : 6);
    } else {
        std::int16_t& angle = g_.ModelRotAngles[std::size_t(row)];
        angle = std::int16_t(std::clamp(int(angle) + (greater ? -10 : 10), -32768, 32767));
        g_.SetRotationMatrix();
        s_.ViewCommand(0);
    }
    lastSeen_[std::size_t(row)] = value;
}

void SavedViews::ProjectOutline(Outline& points)
{
    const float xs[2] = {g_.ModelXMin, g_.ModelXMax};
    const float ys[2] = {g_.ModelYMin, g_.ModelYMax};
    const float zs[2] = {g_.ModelZMin, g_.ModelZMax};
    // Corners 0 to 3 go round the face at the lowest Z, and 4 to 7 go round the highest Z in the
    // same order, so corner 5 is X max, Y min, Z max. DrawOutLine depends on this numbering. A
    // corner that cannot be projected is put at pixel 0, 0.
    const int cx[8] = {0, 1, 1, 0, 0, 1, 1, 0};
    const int cy[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    const int cz[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    const draw::PixelProjection project = g_.Projection();
    for (std::size_t k = 0; k < 8; ++k) {
        std::int32_t x = 0, y = 0;
        if (!project(xs[cx[k]], ys[cy[k]], zs[cz[k]], x, y)) {
            x = 0, y = 0;
        }
        points[k] = {x, y};
    }
}

void SavedViews::DrawOutLine(gfx::Canvas& dc, const Outline& p)
{
    // Four edges round each face, then four that join corner k to corner k + 4.
    static const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                     {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges) {
        dc.MoveTo(p[std::size_t(e[0])][0], p[std::size_t(e[0])][1]);
        dc.LineTo(p[std::size_t(e[1])][0], p[std::size_t(e[1])][1]);
    }
}

void SavedViews::PaintOutlines()
{
    if (g_.host == nullptr) {
        return;
    }
    const int view = s_.CurView;
    // The overlay holds the starting box and the moving box alone: clearing
    // it removes the previous moving box and shows the picture beneath.
    g_.host->ClearOverlay(view);
    gfx::Canvas* overlay = g_.host->OverlayCanvas(view);
    if (overlay == nullptr) {
        return;
    }
    // From here on the drawing goes to the overlay, and the former target has to be put back
    // before returning; a new early exit below would leave later drawing on the overlay.
    gfx::Canvas* saved = g_.DrawTarget;
    g_.DrawTarget = overlay;
    if (g_.BeginDraw(0)) {
        gfx::Canvas& dc = *g_.DrawDC;
        const shell::ColourScheme& cs = s_.colours;
        g_.SelectPen(cs.PenGreyDot);
        DrawOutLine(dc, start_);
        if (g_.OutlineShown > 1) {
            g_.SelectPen(cs.PenNodeHighlight);
            DrawOutLine(dc, current_);
        }
        g_.EndDraw();
    }
    // The axes triad in its corner box, over the background colour.
    const gfx::Size size = overlay->SurfaceSize();
    const int h = std::abs(size.cy);
    // A square in the lower left corner: with a height of 600 and a symbol unit of 1 it covers x 0
    // to 40 and y 560 to 600. It is filled first so that the triad of the previous step does not
    // show through.
    const int box = 40 * g_.SymbolUnit;
    overlay->FillRect(gfx::Rect{0, h - box, box, h},
                      gfx::Brush::Solid(gfx::Colour(std::uint32_t(s_.colours.BackColour) & 0xFFFFFFu)));
    if (g_.BeginDraw(0)) {
        g_.DrawAxesTriad(CoSys ? 2 : 3, 1);
        g_.EndDraw();
    }
    g_.DrawTarget = saved;
    g_.host->ViewDrawn(view);
}

void SavedViews::DrawBox(int row, int value, int* label)
{
    if (s_.store.view.FocalDistance == 0 || !ready_ || row < 0 || row > 4) {
        return;
    }
    ViewRecord& v = Active();
    // The first call only records the starting box: it ignores the value, changes no angle and
    // leaves the label alone. Later calls turn the view to the value, so 30 on row 4 sets the
    // horizontal angle to about -0.5236 radians.
    const bool first = g_.OutlineShown == 0;
    if (!first) {
        const float pi = s_.store.PiValue;
        if (row == 3) {
            v.ViewAngleV = float(value) * pi / 180;
        } else if (row == 4) {
            v.ViewAngleH = -float(value) * pi / 180;
        } else {
            g_.ModelRotAngles[std::size_t(row)] = std::int16_t(value);
        }
        if (label != nullptr) {
            *label = value;
        }
    }
    g_.SetRotationMatrix();
    // Solid fill is set to 0 just while the coefficients are worked out and then put back, so
    // dragging the outline does not change the user's setting.
    const std::int32_t fill = s_.store.view.SolidFill;
    s_.store.view.SolidFill = 0;
    g_.ViewCoefficients();
    s_.store.view.SolidFill = fill;
    ProjectOutline(current_);
    if (first) {
        start_ = current_;
    }
    // Counted before painting, because PaintOutlines draws the moving box only from the second
    // step on; at the first, the two boxes are the same.
    ++g_.OutlineShown;
    PaintOutlines();
}

void SavedViews::RotationRefresh()
{
    if (s_.services.ViewCommand == nullptr) {
        return;
    }
    g_.ViewCoefficients();
    g_.TargetActiveView();
    // Looked at after TargetActiveView, so the test sees the target that call leaves. The scale is
    // set again only for a clipped view that has something to draw on.
    if (Active().ClipActive == 1 && g_.DrawTarget != nullptr) {
        g_.SetViewScale();
    }
    s_.ViewCommand(0);
}

void SavedViews::RotationIn()
{
    ready_ = false;
    g_.ModelRotAngles = {0, 0, 0};
    // DrawBox returns at once while ready_ is false, so it must be on again before the call. Row 0
    // with value 0 suits both cases: a first outline ignores the value, and a later one writes the
    // 0 that the angle already has.
    ready_ = true;
    DrawBox(0, 0);
    RotationRefresh();
}

void SavedViews::SetIso()
{
    const ViewRecord& v = Active();
    s_.store.view.IsoAngleH = v.ViewAngleH;
    s_.store.view.IsoAngleV = v.ViewAngleV;
}

SavedViews::RotationRows SavedViews::ResetIso()
{
    // Only the stored iso angles change. The active view is not turned, so the rows returned still
    // show its present angles.
    s_.store.view.IsoAngleV = 1.22174f;
    s_.store.view.IsoAngleH = -1.0471f;
    return ViewRows();
}

void SavedViews::RotationMatrixSwitch(bool on)
{
    Active().RotMatrixOn = on ? 1 : 0;
}

// ---- installation -----------------------------------------------------------------------------

std::shared_ptr<SavedViews> InstallSavedViews(shell::Session& s, draw::Graphics& g)
{
    auto views = std::make_shared<SavedViews>(s, g);
    const std::shared_ptr<SavedViews>& v = views;
    // Each capture of v copies the shared pointer, so the object lives as long as the session
    // holds one of these services, even if the caller drops the result. The session and the
    // graphics are held by reference and must outlive the services. The results of ViewFiles and
    // ApplyViewRecord are dropped here; the user learns of a failure from the messages.
    s.services.ViewFiles = [v](std::int16_t mode, std::int16_t n) { v->ViewFiles(mode, n); };
    s.services.ApplyViewRecord = [v](std::int16_t n) { v->ApplyViewRecord(n); };
    s.services.SavedView = [v](std::int16_t mode, std::int16_t n, const std::string& title) {
        return v->SavedView(mode, n, title);
    };
    s.services.FillDimensionList = [&g](std::int16_t mode) { g.FillDimensionList(mode); };
    s.services.Operations["CaptureViewRecord"] = [v] { v->CaptureViewRecord(); };
    return views;
}

}  // namespace views
