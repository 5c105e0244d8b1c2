/*
 * Moves the settings of the active view between the session and four dialogs. The Load functions
 * build a form of plain texts and numbers from the active view record, the state shared by the
 * views and the model store. The Apply functions take the edited form back, correct what is out of
 * range, store it and finish with a view command. Some also take the form as it was opened,
 * because a box that cannot be read falls back to its opening text, so the caller has to keep that
 * copy. The display switches differ: each is stored at the click, without waiting for OK.
 */
#include "app/views/display_settings.h"

#include <algorithm>
#include <cstdlib>

#include "app/draw/graphics.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/save/model_save.h"
#include "app/model/store/model_store.h"
#include "app/session/controls.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/text.h"

namespace views {

namespace {

// A real as the text property shows it: no blank before it.
std::string RealText(float x)
{
    return common::LTrim(common::ExactStrSingle(x));
}

// The writing form makes the record when the view has none: with CurView 3 and two records the
// list grows to four. Growing may move the records, so a reference taken earlier does not survive
// a later call that grows the list.
ViewRecord& Active(shell::Session& s)
{
    if (std::size_t(s.CurView) >= s.views.size()) {
        s.views.resize(std::size_t(s.CurView) + 1);
    }
    return s.views[std::size_t(s.CurView)];
}

const ViewRecord& Active(const shell::Session& s)
{
    // A read-only session cannot grow, so a view without a record throws std::out_of_range here
    // instead of getting a default one.
    return s.views.at(std::size_t(s.CurView));
}

// A real box as the box reads it ("1,5" is 1.5); `previous` when it holds
// no number.
float BoxReal(const std::string& text, float previous)
{
    return model::ParseRealText(text).value_or(previous);
}

std::int16_t ElemCount(const shell::Session& s, std::int16_t mode)
{
    // Any mode other than 1 and 2 counts couples, the same fall-through that loading and applying
    // a range use.
    return mode == 1 ? s.store.ElementCount : mode == 2 ? s.store.NodeCount : s.store.CoupleCount;
}

// The switches of the active view in the order of the boxes chkDISPSW(0..9).
constexpr std::int16_t ViewRecord::*kSwitches[] = {
    &ViewRecord::ElementDisplay,       &ViewRecord::NodeDisplay,        &ViewRecord::CoupleDisplay,
    &ViewRecord::RestraintDisplay,     &ViewRecord::OrientTriadDisplay, &ViewRecord::CsysTriadDisplay,
    &ViewRecord::LocalRotationDisplay, &ViewRecord::OffsetDisplay,      &ViewRecord::ReleaseDisplay,
    &ViewRecord::PipeCoeffDisplay,
};

}  // namespace

std::int16_t BoxInteger(const std::string& text, std::int16_t previous)
{
    // Read whole by the reader of typed texts: a text that is no number keeps
    // the value the box had.
    const std::optional<double> v = common::ReadNumberField(text);
    // The digit test stands beside the reader's own verdict, so "-" or "." keeps the previous
    // value whatever number the reader makes of it.
    if (!v || text.find_first_of("0123456789") == std::string::npos) {
        return previous;
    }
    try {
        // The limit is that of a 16-bit integer: "40000" reads as a number but overflows here and
        // gives `previous`.
        return common::CInt(*v);
    } catch (const common::OverflowError&) {
        return previous;
    }
}

// ---- "Model Display Settings" ----------------------------------------------------------

DisplayRangeForm LoadDisplayRange(const shell::Session& s, std::int16_t mode)
{
    const ViewRecord& v = Active(s);
    DisplayRangeForm f;
    if (mode == 1) {
        f.Caption = "Element Display";
        f.Text = {std::to_string(v.ElemFrom),
                  std::to_string(v.ElemTo),
                  std::to_string(v.ElemStep),
                  std::to_string(v.ViewElemGroup),
                  std::to_string(v.ViewGeomFilter),
                  std::to_string(v.ViewMatFilter),
                  " 0"};
    } else if (mode == 2) {
        f.Caption = "Node Display";
        // Nodes have no property codes, so the frame is hidden and boxes 4 to 6 keep the form's
        // default texts.
        f.PropertyFrame = false;
        f.Text[0] = std::to_string(v.NodeFrom);
        f.Text[1] = std::to_string(v.NodeTo);
        f.Text[2] = std::to_string(v.NodeStep);
        f.Text[3] = std::to_string(v.ViewNodeGroup);
    } else {
        const views::SharedViewState& sh = s.viewShared;
        f.Caption = "Couple Display";
        f.PropertyLabel = "Stiff       RefEl    CoordSys";
        f.ThirdProperty = true;
        // Couples and elements show the same ViewElemGroup, so a group set in one mode appears in
        // the other. The three property filters come from the shared state and thus apply beyond
        // this one view.
        f.Text = {std::to_string(v.CoupleFrom),         std::to_string(v.CoupleTo),
                  std::to_string(v.CoupleStep),         std::to_string(v.ViewElemGroup),
                  std::to_string(sh.CoupleStiffFilter), std::to_string(sh.CoupleRefFilter),
                  std::to_string(sh.CoupleCsysFilter)};
    }
    return f;
}

// Changes only the texts of the boxes. The view keeps its old range until ApplyDisplayRange reads
// them, so a reset followed by a cancel has no effect.
void ResetDisplayRange(const shell::Session& s, std::int16_t mode, int button,
                       std::array<std::string, 7>& text)
{
    if (button == 0) {
        text[0] = "1";
        text[1] = std::to_string(ElemCount(s, mode));
        text[2] = "1";
    } else if (button == 1) {
        text[3] = "0";
    } else if (button == 2 && mode != 2) {
        text[4] = text[5] = text[6] = "0";
    }
}

void ApplyDisplayRange(shell::Session& s, std::int16_t mode, const std::array<std::string, 7>& text,
                       const std::array<std::string, 7>& opened)
{
    ViewRecord& v = Active(s);
    // Falls back in two steps: the text now in the box, then the text the dialog opened with, then
    // 0. A box opened with "5" and emptied still gives 5.
    auto box = [&](int i) { return BoxInteger(text[std::size_t(i)], BoxInteger(opened[std::size_t(i)], 0)); };
    const std::int16_t count = ElemCount(s, mode);
    std::int16_t from = box(0), to = box(1), step = box(2);
    // The first label is corrected before the last one is compared with it. With 100 items, 0 or
    // 150 becomes 1.
    if (from < 1 || from > count) {
        from = 1;
    }
    // Elements keep a last label below 1 (it is raised to the first below);
    // nodes and couples take the count for it.
    if (to > count || (mode != 1 && to < 1)) {
        to = count;
    }
    // With 100 items, 50 to 20 becomes 50 to 50. In an empty model the first label is 1 and the
    // last is cut to 0, so this step lifts it and the range is 1 to 1, not reversed.
    if (to < from) {
        to = from;
    }
    if (step < 1) {
        step = 1;
    }
    // Marks a range that stops short of the last item: with 100 items an end of 80 gives 1 and an
    // end of 100 gives 0.
    const std::uint8_t fixed = to < count ? 1 : 0;
    if (mode == 1) {
        v.ElemFrom = from, v.ElemTo = to, v.ElemStep = step;
        v.ViewElemGroup = box(3);
        if (v.ViewElemGroup != 0) {
            s.controls.SetCaption("labTOOL(4)", "G" + common::Str(std::int32_t(v.ViewElemGroup)));
        }
        v.ViewGeomFilter = box(4);
        v.ViewMatFilter = box(5);
        v.ElemRangeFixed = fixed;
    } else if (mode == 2) {
        v.NodeFrom = from, v.NodeTo = to, v.NodeStep = step;
        v.ViewNodeGroup = box(3);
        v.NodeRangeFixed = fixed;
    } else {
        v.CoupleFrom = from, v.CoupleTo = to, v.CoupleStep = step;
        v.ViewElemGroup = box(3);
        s.viewShared.CoupleStiffFilter = box(4);
        s.viewShared.CoupleRefFilter = box(5);
        s.viewShared.CoupleCsysFilter = box(6);
        v.CoupleRangeFixed = fixed;
    }
    // Comes after the branches on purpose: with this association on, -2 replaces even the node
    // group just read from the box in mode 2.
    if (s.NodesByElemAssoc == 1) {
        v.ViewNodeGroup = -2;
    }
    // The hook may be unset, so it is tested first. It runs once the new range and filters are in
    // place and before the view command.
    if (s.services.SetVisibility) {
        s.services.SetVisibility(0);
    }
    s.ViewCommand(0);
}

// ---- "Model Display Switches" ----------------------------------------------------------

DisplaySwitchForm LoadDisplaySwitches(const shell::Session& s, const draw::Graphics& g, std::int16_t mode)
{
    const ViewRecord& v = Active(s);
    DisplaySwitchForm f;
    for (int i = 0; i < 10; ++i) {
        f.Switch[std::size_t(i)] = v.*kSwitches[i];
    }
    f.Switch[10] = s.viewShared.LabelsOff;
    f.FocalText = RealText(s.store.view.FocalDistance);
    f.ArrowText = RealText(s.store.view.ArrowSizePct);
    f.Shrink = s.viewShared.ShrinkElements;
    f.Perspective = s.store.view.PerspectiveOn;
    // A positive origin is a node label and 0 is the model origin. A negative one, such as the -1
    // that ApplyDisplaySwitches stores, leaves the form at its default, the model centre.
    if (g.GraphicsOrigin > 0) {
        f.NodeText = std::to_string(g.GraphicsOrigin);
        f.Origin = 2;
    } else if (g.GraphicsOrigin == 0) {
        f.Origin = 1;
    }
    if (mode != 1) {
        f.ViewOptions = true;
        f.Caption = "Model View Settings";
    }
    return f;
}

// Boxes 0 to 9 write through kSwitches into the active view; box 10 belongs to the shared state.
// Other indexes are ignored.
void SetDisplaySwitch(shell::Session& s, int index, std::int16_t value)
{
    if (index >= 0 && index < 10) {
        Active(s).*kSwitches[index] = value;
    } else if (index == 10) {
        s.viewShared.LabelsOff = value;
    }
}

// The text is refreshed from the store on every call, after the hook, so it shows a distance the
// hook filled in and replaces one typed but not yet applied.
void PerspectiveClicked(shell::Session& s, DisplaySwitchForm& form, bool wasOn)
{
    if (s.store.view.FocalDistance == 0 && !wasOn && s.services.ModelExtents) {
        s.services.ModelExtents();
    }
    form.FocalText = RealText(s.store.view.FocalDistance);
}

void ApplyDisplaySwitches(shell::Session& s, draw::Graphics& g, const DisplaySwitchForm& form,
                          const DisplaySwitchForm& opened, bool save)
{
    ViewRecord& v = Active(s);
    if (save) {
        // The switches saved are those of view 0, whichever view is active. Active(s) has already
        // run, so the record exists.
        const ViewRecord& v0 = s.views.at(0);
        model::DisplaySwitches sw;
        sw.ElementDisplay = v0.ElementDisplay;
        sw.NodeDisplay = v0.NodeDisplay;
        sw.CoupleDisplay = v0.CoupleDisplay;
        sw.RestraintDisplay = v0.RestraintDisplay;
        sw.OrientTriadDisplay = v0.OrientTriadDisplay;
        sw.CsysTriadDisplay = v0.CsysTriadDisplay;
        sw.LocalRotationDisplay = v0.LocalRotationDisplay;
        sw.OffsetDisplay = v0.OffsetDisplay;
        sw.ReleaseDisplay = v0.ReleaseDisplay;
        sw.PipeCoeffDisplay = v0.PipeCoeffDisplay;
        try {
            // A failed save is reported and the function goes on: the settings still take effect
            // in this session.
            model::SaveDisplaySettings(s.store, sw, &s.settings);
        } catch (const common::FileError& e) {
            s.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        }
    }
    std::int16_t exitCommand = 2;
    if (form.Origin == 0) {
        // Keep this call ahead of the reads of the centre. The view axes differ from the model's
        // in order and sign: a centre of X 10, Y 4, Z 6 gives the origin -10, 6, -4.
        g.ModelExtents();
        v.ViewOriginP1 = -g.ModelCentreX;
        v.ViewOriginP2 = g.ModelCentreZ;
        v.ViewOriginP3 = -g.ModelCentreY;
        g.GraphicsOrigin = -1;
    } else if (form.Origin == 1) {
        v.ViewOriginP1 = v.ViewOriginP2 = v.ViewOriginP3 = 0;
        g.GraphicsOrigin = 0;
    } else {
        // The node is handed over in PickedNode together with command 18; GraphicsOrigin itself is
        // not set in this branch. An unreadable box gives the opening text, and failing that the
        // node picked before.
        s.PickedNode = BoxInteger(form.NodeText, BoxInteger(opened.NodeText, s.PickedNode));
        exitCommand = 18;
    }
    s.viewShared.ShrinkElements = form.Shrink;
    s.store.view.PerspectiveOn = form.Perspective;
    s.store.view.FocalDistance = BoxReal(form.FocalText, s.store.view.FocalDistance);
    // Compares texts, not values: "50" retyped as "50.0" counts as given by the user.
    if (form.FocalText != opened.FocalText) {
        // A fit (the exit command) goes back to the base focal distance: the
        // one the user gave is the base from now on.
        g.BaseFocalDistance = s.store.view.FocalDistance;
    }
    s.store.view.ArrowSizePct = BoxReal(form.ArrowText, s.store.view.ArrowSizePct);
    s.ViewCommand(exitCommand);
}

// ---- "Loading Display" -----------------------------------------------------------------

LoadDisplayForm LoadLoadDisplay(const shell::Session& s)
{
    const ViewRecord& v = Active(s);
    LoadDisplayForm f;
    // DistLoadDisplay holds two boxes in one number: its size is the load switch and a negative
    // sign means totals. A stored -1 fills box 2 with 1 and box 6 with 1.
    f.Box = {v.NodalLoadDisplay,
             v.PrescDispDisplay,
             std::int16_t(std::abs(v.DistLoadDisplay)),
             v.PointLoadDisplay,
             v.ThermalLoadDisplay,
             s.store.view.LoadEngUnits,
             std::int16_t(v.DistLoadDisplay < 0 ? 1 : 0)};
    return f;
}

void ApplyLoadDisplay(shell::Session& s, const LoadDisplayForm& form)
{
    ViewRecord& v = Active(s);
    v.NodalLoadDisplay = form.Box[0];
    v.PrescDispDisplay = form.Box[1];
    v.DistLoadDisplay = form.Box[2];
    v.PointLoadDisplay = form.Box[3];
    v.ThermalLoadDisplay = form.Box[4];
    s.store.view.LoadEngUnits = form.Box[5];
    // Packs the totals box back into the sign, so box 2 has to be stored first. 0 has no sign to
    // carry: with distributed loads off, the totals box loads unticked next time.
    if (form.Box[6] == 1) {
        v.DistLoadDisplay = std::int16_t(-v.DistLoadDisplay);
    }
    s.ViewCommand(0);
}

// ---- "Active Groups" -------------------------------------------------------------------

std::string ClampGroupText(const std::string& text)
{
    // Returned as typed, so that a user can begin with a sign or clear the box without the text
    // being replaced.
    if (text.find_first_of("0123456789") == std::string::npos) {
        return text;
    }
    const std::optional<double> read = common::ReadNumberField(text);
    if (!read) {
        // A run of digits beyond any number is above 1000 too.
        return text.find_first_not_of("0123456789 ") == std::string::npos ? "1000" : text;
    }
    const double v = *read;
    // The limits themselves stay: "-5" becomes "0", "1001" becomes "1000", while "0" and "1000"
    // come back unchanged.
    if (v < 0) {
        return "0";
    }
    if (v > 1000) {
        return "1000";
    }
    return text;
}

void ApplyActiveGroups(shell::Session& s, const std::string& nodeText, const std::string& elemText)
{
    auto& groups = s.viewShared.ActEGroup;
    // Mind the order: index 0 of the groups is the element group and 1 the node group, while label
    // 0 is the node one and label 1 the element one.
    groups[1] = BoxInteger(nodeText, groups[1]);
    groups[0] = BoxInteger(elemText, groups[0]);
    s.controls.SetCaption("labTOOL(1)", "E ActGr " + elemText);
    s.controls.SetCaption("labTOOL(0)", "N ActGr " + nodeText);
    s.ViewCommand(0);
}

}  // namespace views
