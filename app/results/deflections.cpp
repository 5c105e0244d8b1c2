/*
 * Draws the deflected shape of the current view, either a static result or a vibration mode, and
 * writes the displaced geometry to text files. Both plots set up their case, scale and caption
 * values and then go through DrawElements, which sends each visible element to a line drawer, an
 * outline drawer or a fill. Static displacements come from a drawing hook and modal ones from the
 * file held in modal_, which has to be in place before a mode can be drawn or scaled. The drawers
 * share ScratchSingle and PlotMaxLabel as a running maximum, so the static plot clears them first
 * and the mode plot saves and restores them. The export reads its results through files of its own
 * choosing and does not depend on a plot being drawn.
 */
#include "app/results/deflections.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/draw/graphics.h"
#include "app/model/files/named_sets.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/model_store.h"
#include "app/results/modal_results.h"
#include "app/results/result_plot.h"
#include "app/results/results_file.h"
#include "app/results/results_state.h"
#include "app/session/session.h"
#include "app/session/wait_cursor.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "common/text.h"

namespace results {

namespace {

constexpr const char* kModalTitle = "Modal Displacement Plots";
constexpr const char* kModeTitle = "Modal Displacement - Mode Selection";
constexpr const char* kNoCase = "Case does not Exist";

// The edges of a solid's outline between its corner positions: a hexahedron's
// twelve, a tetrahedron's six (its corners 1 to 4 alone, also with ten nodes).
constexpr int kHexEdges[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7},
                                  {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
constexpr int kTetEdges[6][2] = {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}};

}  // namespace

std::optional<std::int32_t> ModeFromText(const std::string& text, std::int32_t modeCount)
{
    // A mode is counted: a word, a typo or a fraction names none.
    const std::optional<double> v = common::ReadNumberField(text);
    // With 12 modes, 3 is accepted while 2.5, 0 and 13 are refused. A NaN fails the first
    // comparison, as it differs from itself. The range check also guarantees that the conversion
    // to an integer below cannot overflow.
    if (!v || *v != std::floor(*v) || *v < 1 || *v > modeCount) {
        return std::nullopt;
    }
    return std::int32_t(*v);
}

DeflectedShapes::DeflectedShapes(ResultPlot& plot) : plot_(plot) {}

DeflectedShapes::~DeflectedShapes() = default;

std::unique_ptr<ModalResultsFile> DeflectedShapes::OpenModal(const std::string& caseText)
{
    // On failure the user is told here and null is returned, so callers only test the pointer and
    // add no message of their own.
    shell::Session& s = plot_.s;
    // Only a case number in digits names a file.
    const std::string digits = common::Trim(caseText);
    const bool number = loads::ItemNumberFromText(digits, 32767).has_value();
    const std::string path = ModalResultsFile::PathOf(s.store.ModelPath, digits);
    if (!number || !common::FindFileNoCase(path)) {
        s.prompter.Message(kNoCase, shell::kProduct);
        return nullptr;
    }
    try {
        auto file = std::make_unique<ModalResultsFile>(path);
        if (file->ModeCount() < 1) {
            // Thrown to share the message path of an unreadable file. A returned file therefore
            // holds at least one mode, which PlotDeflectedShape needs when it clamps the mode
            // number and indexes the eigenvalues.
            throw ResultsError("The modal results file " + path + " holds no mode");
        }
        return file;
    } catch (const ResultsError& e) {
        s.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
    }
    return nullptr;
}

std::string DeflectedShapes::ModalCaseTitle(const std::string& caseText) const
{
    const model::ModelStore& st = plot_.s.store;
    const std::optional<std::int16_t> c = loads::ItemNumberFromText(common::Trim(caseText), 32767);
    if (!c) {
        return {};
    }
    try {
        const std::vector<loads::NamedSetRecord> index =
            loads::ReadNamedSetIndex(st.ModelPath, loads::kResultsIndex, st.MaxNamedSets + 1);
        // The index is addressed by the case number itself. A case beyond its end has no title,
        // and the empty text is returned.
        if (std::size_t(*c) < index.size()) {
            return common::Trim(index[std::size_t(*c)].Description);
        }
    } catch (const std::exception&) {
        // No index: the case is named by its number alone.
    }
    return {};
}

std::array<float, 6> DeflectedShapes::ModalDisplacement(std::int32_t node) const
{
    // With no file open, or for a node the file does not cover, the displacement is zero, so such
    // a node is drawn where it stands instead of stopping the plot.
    if (modal_ == nullptr || node < 1 || node > modal_->NodeCount()) {
        return {};
    }
    try {
        // The mode is read from the session at each call, so ModeNumber has to be settled before
        // anything is drawn or scaled.
        return modal_->GetModalDisplacement(node, plot_.s.ModeNumber);
    } catch (const std::exception&) {
        return {};  // the mode or record is not in the file (or the file changed since)
    }
}

std::array<float, 6> DeflectedShapes::StaticDisplacement(std::int32_t node) const
{
    const draw::Hooks& h = plot_.g.hooks;
    // Without a hook in place the shape is drawn undeflected.
    return h.GetNodeDisplacement ? h.GetNodeDisplacement(node) : std::array<float, 6>{};
}

std::array<float, 3> DeflectedShapes::Relative(std::int32_t node, std::array<float, 3> d)
{
    // Besides subtracting the reference node, this updates the running maximum. With a reference
    // of (1, 0, 0), a displacement of (4, 4, 0) becomes (3, 4, 0) and its length, 5, competes for
    // the maximum.
    shell::Session& s = plot_.s;
    draw::ResultState& rs = plot_.g.results;
    if (s.DeflRefNode > 0) {
        for (std::size_t j = 0; j < 3; ++j) {
            d[j] -= rs.RefNodeDispl[j];
        }
    }
    const float m = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // An infinite or NaN length is kept out, since it would spoil the maximum for the rest of the
    // plot. The strict comparison leaves the label with the first node when two are equal.
    if (std::isfinite(m) && m > s.ScratchSingle) {
        s.ScratchSingle = m;
        rs.PlotMaxLabel = std::int16_t(node);
    }
    return d;
}

// ---- the mode shape ------------------------------------------------------------------------

void DeflectedShapes::PlotDeflectedShape(std::int16_t flag)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    model::ModelStore& st = s.store;
    // Flag 0 asks for the case and mode; any other value redraws the ones the session holds.
    const bool interactive = flag == 0;

    std::string caseText = s.ModalCaseText;
    std::unique_ptr<ModalResultsFile> file;
    std::int32_t mode = s.ModeNumber;
    if (interactive) {
        const auto answer = s.prompter.InputText("Enter Case Number", kModalTitle, s.ModalCaseText);
        if (!answer) {
            return;
        }
        // The file stays in a local until the mode is accepted too. A cancel or a refusal on the
        // way leaves modal_ and the view's current plot as they were.
        file = OpenModal(*answer);
        if (file == nullptr) {
            // A scale of zero would flatten later plots onto the undeformed shape, so it is raised
            // to 1 even though no case was opened.
            if (g.results.DeflectionScale == 0) {
                g.results.DeflectionScale = 1;
            }
            return;
        }
        const std::int32_t k = file->ModeCount();
        const auto modeText = s.prompter.InputText("Enter Mode Number (1-" + std::to_string(k) + ")",
                                                   kModeTitle, std::to_string(s.ModeNumber));
        if (!modeText) {
            return;
        }
        // A mode the file does not hold is refused: the view keeps its plot.
        const std::optional<std::int32_t> chosen = ModeFromText(*modeText, k);
        if (!chosen) {
            // Separates a whole number out of range from a text that is none: with 6 modes, 14 is
            // only told the range, while 2.5 is also told that the box takes whole numbers.
            const std::string typed = common::Trim(*modeText);
            // A word, a typo or a fraction is told as such, naming the box.
            const bool whole = common::FieldRefusal(1, typed, true).empty();
            s.prompter.Message(
                "Case " + common::Trim(*answer) + " holds modes 1 to " + std::to_string(k) + ": " +
                    (typed.empty() ? "enter one of them" : "mode " + typed + " is not one of them") +
                    (typed.empty() || whole ? "" : " (the Mode Number box takes a whole number)"),
                kModeTitle, common::Icon::Exclamation);
            return;
        }
        if (g.results.DeflectionScale == 0) {
            g.results.DeflectionScale = 1;
        }
        caseText = *answer;
        mode = *chosen;
    } else {
        // A redraw opens the file afresh; if that fails, the user has been told and the view's
        // record stays unchanged.
        file = OpenModal(caseText);
        if (file == nullptr) {
            return;
        }
    }

    // The case and mode are taken: the view shows them from now on, and its
    // title names the modal case, not the static case it holds.
    views::ViewRecord& v = g.View();
    // This must be worked out before the case text and plot kind are overwritten below. Stepping
    // to another mode of the same case leaves it false, which saves reading the title index and
    // setting the caption again.
    const bool newCase = s.ModalCaseText != caseText || v.ViewPlotKind != 10;
    s.ModalCaseText = caseText;
    if (newCase) {
        s.ModalCaseTitle = ModalCaseTitle(caseText);
    }
    // The file opened before, if any, is released here, and ModalDisplacement reads the new one
    // from now on. The local is empty after the move, so the code below goes through modal_.
    modal_ = std::move(file);
    v.ViewPlotKind = 10;
    if (newCase) {
        s.window.SetViewCaption(s.CurView);
    }
    ModeNodeCount = modal_->NodeCount();
    ModeCount = modal_->ModeCount();
    shell::WaitCursor wait(s);
    // On a redraw the session's mode may exceed what the file holds: mode 9 of a file with 6 modes
    // becomes 6. The lower bound keeps the index below from going under zero.
    s.ModeNumber = std::max<std::int32_t>(1, std::min(mode, ModeCount));
    // Modes count from 1 and the list from 0. The eigenvalue is the square of the circular
    // frequency, so 3947.84 has the root 62.83 and gives 10 cycles per unit of time.
    ModeEigenvalue = modal_->Eigenvalues()[std::size_t(s.ModeNumber - 1)];
    // A negative eigenvalue has no frequency: the caption shows "n/a".
    s.ScratchSingle = float(std::sqrt(ModeEigenvalue) / 2 / double(st.PiValue));
    // For a mode shape this field carries the mode number to the caption, where a static shape
    // keeps the node of the largest displacement. It is 16 bits wide, hence the cap.
    g.results.PlotMaxLabel = std::int16_t(std::min<std::int32_t>(s.ModeNumber, 32767));

    if (interactive) {
        // The automatic scale uses the drawing's width and the view's scale, so the view is made
        // the target first. Redraws skip this block and keep the scale in force.
        g.TargetActiveView();
        const double scale = AutomaticModeScale();
        // The scale is NaN when the mode moves no node; the earlier scale then stands.
        if (std::isfinite(scale) && scale != 0) {
            g.results.DeflectionScale = float(scale);
        }
        s.plot.PlotScales[0] = g.results.DeflectionScale;
        s.plot.PlotScaleFactors[0] = 1;
        if (s.store.view.ResultsShown > 0) {
            // The plot a redraw draws: the view is drawn afresh with the mode,
            // clear of the plot and labels it showed before, as the step to
            // the next mode draws it. A persistent plot (no plot redrawn)
            // draws the mode over what stands.
            s.ViewCommand(0);
            return;
        }
        if (!g.BeginDraw(0)) {
            return;
        }
    }
    // A mode drawn on the deformed geometry starts from the static displacements, so the view's
    // static case has to be readable before the elements are drawn.
    if (g.results.PlotOnDeformedGeom == 1) {
        g.ReopenCaseResults(v.ViewResultCase);
    }
    // The filled faces track the largest displacement and subtract the
    // reference node as in a static shape; a mode shape is drawn whole, and
    // its caption keeps the frequency and the mode.
    const float frequency = s.ScratchSingle;
    // DrawElements may overwrite this label and ScratchSingle with the largest displacement; both
    // are put back after it, before the caption is drawn.
    const std::int16_t modeLabel = g.results.PlotMaxLabel;
    g.results.RefNodeDispl = {};
    DrawElements(true);
    s.ScratchSingle = frequency;
    g.results.PlotMaxLabel = modeLabel;
    // Only the interactive path began a drawing of its own, so only it adds the caption and ends
    // the drawing.
    if (interactive) {
        plot_.DrawPlotCaption();
        g.EndDraw();
        if (g.host != nullptr) {
            g.host->ViewDrawn(s.CurView);
        }
    }
}

double DeflectedShapes::AutomaticModeScale()
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    // The largest translation is drawn 5 % of the drawing's width long, and
    // the shape is kept inside the window as the other plots are.
    float largest = 0;
    // The whole model counts, hidden elements included. A NaN component is passed over, because
    // std::max keeps its first argument when the comparison is false.
    for (int n = 1; n <= s.store.NodeCount; ++n) {
        const std::array<float, 6> d = ModalDisplacement(n);
        for (std::size_t j = 0; j < 3; ++j) {
            largest = std::max(largest, std::fabs(d[j]));
        }
    }
    // Without this check the division below would be by zero. The caller reads NaN as no scale
    // found.
    if (largest == 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // A width of 1000, a largest translation of 0.5 and a view scale of 2 give 1000 x 0.05 / 0.5 /
    // 2 = 50. The limit that keeps the shape inside the window wins when it is smaller.
    const double scale = std::min((double(g.ScaleWidth()) * 0.05 / largest) / g.View().ViewScale,
                                  plot_.ScaleInsideWindow(10, 0, 1));
    return std::isfinite(scale) ? scale : std::numeric_limits<double>::quiet_NaN();
}

// ---- the static shape ------------------------------------------------------------------------

void DeflectedShapes::DrawAnimationFrame(std::int32_t ownPass)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    model::ModelStore& st = s.store;
    shell::WaitCursor wait(s);
    // With 1 this call begins and ends the drawing itself; with any other value it draws into one
    // the caller has already begun.
    if (ownPass == 1) {
        g.TargetActiveView();
        if (!g.BeginDraw(0)) {
            return;
        }
    }
    const views::ViewRecord& v = g.View();
    g.ReopenCaseResults(v.ViewResultCase);
    // Relative only raises the maximum, so it has to start from zero, or a larger value from an
    // earlier plot would survive.
    s.ScratchSingle = 0;
    g.results.PlotMaxLabel = 0;
    g.results.RefNodeDispl = {};
    // The reference is read before any element is drawn, because Relative subtracts it from every
    // node it handles. The reference node itself then stays at its undeformed place.
    if (s.DeflRefNode > 0) {
        const std::array<float, 6> d = StaticDisplacement(s.DeflRefNode);
        g.results.RefNodeDispl = {d[0], d[1], d[2]};
    }
    // Format and divisor are set in both branches, so neither is left over from the plot before.
    // Engineering units take a decimal format with an in or mm suffix, other labels an exponent
    // and no suffix.
    if (st.view.ResultEngUnits == 1) {
        const bool inch = st.InchUnits != 0;
        st.view.LabelUnitDivisor = inch ? 1 : 1000;
        g.LabelFormat = std::string("0.0##") + (inch ? "in" : "mm");
    } else {
        st.view.LabelUnitDivisor = 1;
        g.LabelFormat = "0.00E-00";
    }
    DrawElements(false);
    if (ownPass == 1) {
        g.EndDraw();
        if (g.host != nullptr) {
            g.host->ViewDrawn(s.CurView);
        }
    }
}

// ---- the stations of the fit ------------------------------------------------------------------

void DeflectedShapes::ForEachShapeStation(bool modal, bool asDrawn,
                                          const std::function<void(const DiagramStation&)>& visit)
{
    // Each station splits a node's drawn place into a fixed part and a part that grows with the
    // scale: a base of 10 and 0.02 per unit of scale lie at 11 when the scale is 50. A caller can
    // thus try scales without reading the results again.
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    model::ModelStore& st = s.store;
    const views::ViewRecord& v = g.View();
    // A node beyond the file's block is drawn where it stands.
    auto fileDisplacement = [&](std::int32_t node) { return plot_.Diagrams().NodeDisplacement(node); };
    // The nodes the drivers draw, once each.
    std::vector<bool> used(std::size_t(std::max<int>(0, st.NodeCount)) + 1, false);
    // Marking nodes in a table first means that a node shared by several elements is visited once.
    // Numbers outside the table are dropped.
    auto use = [&](int n) {
        if (n >= 1 && std::size_t(n) < used.size()) {
            used[std::size_t(n)] = true;
        }
    };
    const std::int16_t active = s.viewShared.ActEGroup[0];
    // The same limit as in DrawElements. The two must change together, or the fit would measure
    // nodes other than those drawn.
    const int feFrom = modal ? 50 : 30;
    auto take = [&](int e) {
        if (!st.ElemType.InRange(e) || e < 1) {
            return;
        }
        // When only the drawn elements count, hidden ones are left out, and for a static shape
        // also those outside the active group. A group below 1 means no restriction.
        if (asDrawn && (st.ElemVisible[e] != 1 || (!modal && active >= 1 && st.ElemGroup[e] != active))) {
            return;
        }
        if (st.ElemType[e] >= feFrom) {
            // The node count is held to the rows the node table really has.
            const int count = std::min<int>(st.ElemNodeCount[e], st.ElemNodes.Hi1());
            for (int i = 1; i <= count; ++i) {
                use(st.ElemNodes(i, e));
            }
        } else {
            use(st.ElemNode1[e]);
            use(st.ElemNode2[e]);
        }
    };
    if (asDrawn) {
        // The view's range is walked without the depth order, since marking nodes gives the same
        // result in any order.
        draw::ForRange(v.ElemFrom, v.ElemTo, v.ElemStep, take);
    } else {
        for (int e = 1; e <= st.ElementCount; ++e) {
            take(e);
        }
    }
    std::array<float, 3> ref{};
    // The reference applies to static shapes alone; a mode shape is drawn without one.
    if (!modal && s.DeflRefNode > 0) {
        const std::array<float, 6> d = fileDisplacement(s.DeflRefNode);
        ref = {d[0], d[1], d[2]};
    }
    for (int n = 1; n < int(used.size()); ++n) {
        if (!used[std::size_t(n)] || !st.NodeX.InRange(n)) {
            continue;
        }
        DiagramStation station{{st.NodeX[n], st.NodeY[n], st.NodeZ[n]}, {}};
        if (modal) {
            // The static displacement belongs to the fixed part here, because the drawers add it
            // at true size and scale only the mode.
            if (g.results.PlotOnDeformedGeom == 1) {
                const std::array<float, 6> d = fileDisplacement(n);
                for (std::size_t j = 0; j < 3; ++j) {
                    station.Base[j] += d[j];
                }
            }
            const std::array<float, 6> m = ModalDisplacement(n);
            station.PerScale = {m[0], m[1], m[2]};
        } else {
            const std::array<float, 6> d = fileDisplacement(n);
            station.PerScale = {d[0] - ref[0], d[1] - ref[1], d[2] - ref[2]};
        }
        visit(station);
    }
}

// ---- the drivers ------------------------------------------------------------------------------

void DeflectedShapes::DrawElements(bool modal)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    model::ModelStore& st = s.store;
    if (g.DrawDC == nullptr) {
        return;
    }
    const views::ViewRecord& v = g.View();
    // Fills cover what was painted before them, so they need the sorted order. The loop's numbers
    // are then positions in DrawOrder and not element numbers.
    const bool depthOrder = st.view.ContourFilled == 1 || st.view.SolidFill == 1;
    const std::int16_t active = s.viewShared.ActEGroup[0];
    // The static driver keeps to the active group and draws types 30 and up
    // as finite elements; the mode driver draws every group and hands types
    // 30 to 49 to the line drawer.
    const int feFrom = modal ? 50 : 30;
    // The flag is up only while the elements are drawn. A return inside the loop body skips a
    // single element, so the flag is still lowered after the loop.
    g.results.AnimFrameFlag = 1;
    g.SelectPen(s.colours.NegValuePen);
    draw::ForRange(v.ElemFrom, v.ElemTo, v.ElemStep, [&](int label) {
        int e = label;
        if (depthOrder) {
            if (!st.DrawOrder.InRange(label)) {
                return;
            }
            e = st.DrawOrder[label];
        }
        // The check comes after the lookup so that it also covers an element number taken from
        // DrawOrder.
        if (!st.ElemType.InRange(e) || e < 1 || st.ElemVisible[e] != 1) {
            return;
        }
        if (!modal && active >= 1 && st.ElemGroup[e] != active) {
            return;
        }
        const std::int16_t element = std::int16_t(e);
        if (st.ElemType[e] >= feFrom) {
            if (st.view.SolidFill == 1) {
                g.FillPolygon(element);
            } else {
                // The two drawers number their modes differently: here 1 is the mode shape and 2
                // the static one, while DrawBeamDeflection takes 1 for static and 2 for the mode
                // shape.
                DrawSolidDeflection(element, modal ? 1 : 2, 1);
            }
        } else if (st.view.BeamSolidView == 1) {
            g.RenderBeamSection(element);
        } else {
            DrawBeamDeflection(element, modal ? 2 : 1);
        }
        // A face fill or section leaves its own pen: the next outline takes ours.
        g.SelectPen(s.colours.NegValuePen);
    });
    g.results.AnimFrameFlag = 0;
}

// ---- the element drawers ---------------------------------------------------------------------

void DeflectedShapes::DrawBeamDeflection(std::int16_t element, std::int16_t mode)
{
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    model::ModelStore& st = s.store;
    if (g.DrawDC == nullptr || !st.ElemNode1.InRange(element)) {
        return;
    }
    gfx::Canvas& dc = *g.DrawDC;
    const views::ViewRecord& v = g.View();
    const std::int32_t h = g.DeflDrawFactor;
    const float scale = g.results.DeflectionScale;
    gfx::Point end1{};
    bool end1Drawn = false;
    // Each end gets a marker, and the line is drawn at the second end only if the first was
    // placed. A member with one end that cannot be projected thus shows a single marker.
    for (int end = 1; end <= 2; ++end) {
        const int n = end == 1 ? st.ElemNode1[element] : st.ElemNode2[element];
        if (!st.NodeX.InRange(n)) {
            end1Drawn = false;
            continue;
        }
        std::array<float, 3> d{}, base{};
        if (mode == 1) {
            const std::array<float, 6> r = StaticDisplacement(n);
            // Only the static shape goes through Relative. A mode shape leaves the running maximum
            // alone here.
            d = Relative(n, {r[0], r[1], r[2]});
        } else {
            // The base is added unscaled: a node at 4 with a static displacement of 0.01 and a
            // modal one of 0.02 is drawn at 4.51 when the scale is 25.
            if (g.results.PlotOnDeformedGeom == 1) {
                const std::array<float, 6> r = StaticDisplacement(n);
                base = {r[0], r[1], r[2]};
            }
            const std::array<float, 6> m = ModalDisplacement(n);
            d = {m[0], m[1], m[2]};
        }
        gfx::Point p{};
        if (!g.ProjectToPixel(st.NodeX[n] + base[0] + scale * d[0], st.NodeY[n] + base[1] + scale * d[1],
                              st.NodeZ[n] + base[2] + scale * d[2], p.x, p.y)) {
            end1Drawn = false;
            continue;
        }
        // The marker reaches h pixels to each side: at (100, 50) with h = 2 it spans (98, 48) to
        // (102, 52).
        dc.Rectangle(p.x - h, p.y - h, p.x + h, p.y + h);
        if (end == 1) {
            end1 = p;
            end1Drawn = true;
        } else if (end1Drawn) {
            dc.MoveTo(end1.x, end1.y);
            dc.LineTo(p.x, p.y);
        }
        if (v.NodeLabelOn == 1 && s.ContourOnDeformed == 1) {
            dc.TextOut(p.x + h, p.y, "N" + std::to_string(n));
        }
    }
}

void DeflectedShapes::DrawSolidDeflection(std::int16_t element, std::int16_t mode, std::int32_t step,
                                          const StepDisplacements& steps)
{
    // Mode 1 draws the vibration mode, 2 the static shape, and 3 the displacements that the steps
    // callback returns for the given step.
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    model::ModelStore& st = s.store;
    if (g.DrawDC == nullptr || !st.ElemType.InRange(element)) {
        return;
    }
    gfx::Canvas& dc = *g.DrawDC;
    const int count = std::min<int>(st.ElemNodeCount[element], st.ElemNodes.Hi1());
    const float scale = g.results.DeflectionScale;
    auto node = [&](int i) { return int(st.ElemNodes(i, element)); };
    // All nodes are checked before anything is computed, since the centre and the projection below
    // index the coordinate tables without a check.
    for (int i = 1; i <= count; ++i) {
        if (!st.NodeX.InRange(node(i))) {
            return;  // a node beyond the tables: the element is not drawn
        }
    }
    float cx = 0, cy = 0, cz = 0;
    // The centre is that of the undeformed nodes; mode 3 shrinks the outline towards it.
    if (mode == 3 && count > 0) {
        for (int i = 1; i <= count; ++i) {
            cx += st.NodeX[node(i)];
            cy += st.NodeY[node(i)];
            cz += st.NodeZ[node(i)];
        }
        cx /= float(count);
        cy /= float(count);
        cz /= float(count);
    }
    // Pixels of the first eight nodes; further nodes count for the maximum only.
    std::array<gfx::Point, 9> p{};
    std::array<bool, 9> placed{};
    for (int i = 1; i <= count; ++i) {
        const int n = node(i);
        std::array<float, 3> d{};
        if (mode == 1) {
            const std::array<float, 6> m = ModalDisplacement(n);
            d = {m[0], m[1], m[2]};
        } else {
            if (mode == 3) {
                // Without a callback the step has zero displacements, from which the reference
                // node is still subtracted below.
                d = steps ? steps(n, step) : std::array<float, 3>{};
            } else {
                const std::array<float, 6> r = StaticDisplacement(n);
                d = {r[0], r[1], r[2]};
            }
            d = Relative(n, d);
        }
        float x = st.NodeX[n] + scale * d[0];
        float y = st.NodeY[n] + scale * d[1];
        float z = st.NodeZ[n] + scale * d[2];
        // Each point moves 3 % closer to the centre, so neighbouring elements show separate edges:
        // with the centre at 10, a point at 20 is drawn at 19.7.
        if (mode == 3) {
            x = cx + (x - cx) * 0.97f;
            y = cy + (y - cy) * 0.97f;
            z = cz + (z - cz) * 0.97f;
        }
        if (i <= 8) {
            placed[std::size_t(i)] = g.ProjectToPixel(x, y, z, p[std::size_t(i)].x, p[std::size_t(i)].y);
        }
    }
    // An edge is left out when either end could not be projected, while the others are still
    // drawn.
    auto line = [&](int a, int b) {
        if (a <= 8 && b <= 8 && placed[std::size_t(a)] && placed[std::size_t(b)]) {
            dc.MoveTo(p[std::size_t(a)].x, p[std::size_t(a)].y);
            dc.LineTo(p[std::size_t(b)].x, p[std::size_t(b)].y);
        }
    };
    // Types below 70 are drawn as a closed ring through their nodes in order, so four nodes give
    // 1-2, 2-3, 3-4 and 4-1. Higher types are solids told apart by node count: 8 is a hexahedron,
    // 4 or 10 a tetrahedron, and any other count gets no outline.
    const int type = st.ElemType[element];
    if (type < 70) {
        const int corners = std::min(count, 8);
        for (int i = 1; i < corners; ++i) {
            line(i, i + 1);
        }
        if (corners > 1) {
            line(corners, 1);
        }
    } else if (count == 8) {
        for (const auto& edge : kHexEdges) {
            line(edge[0], edge[1]);
        }
    } else if (count == 4 || count == 10) {
        for (const auto& edge : kTetEdges) {
            line(edge[0], edge[1]);
        }
    }
}

// ---- the export ------------------------------------------------------------------------------

bool DeflectedShapes::WriteDisplacedGeometry()
{
    // Both texts are completed in memory before a file is written, so a result that cannot be read
    // ends the export with the files on disk untouched.
    shell::Session& s = plot_.s;
    draw::Graphics& g = plot_.g;
    model::ModelStore& st = s.store;
    const views::ViewRecord& v = g.View();
    const bool modal = v.ViewPlotKind == 10;
    auto fail = [&](const std::string& why) {
        s.prompter.Message(why, shell::kProduct, common::Icon::Exclamation);
        return false;
    };

    std::unique_ptr<ModalResultsFile> file;
    ResultsFile* results = nullptr;
    float scale = 1;  // a static result is written at true scale
    if (modal) {
        const std::string digits = common::Trim(s.ModalCaseText);
        if (!loads::ItemNumberFromText(digits, 32767)) {
            return fail("The mode shape has no modal results file to export");
        }
        try {
            // The export opens the file for itself, so it does not rely on modal_ still holding
            // this case.
            file = std::make_unique<ModalResultsFile>(ModalResultsFile::PathOf(st.ModelPath, digits));
        } catch (const ResultsError& e) {
            return fail(e.what());
        }
        // A mode shape has no true size, so its geometry is written at the scale in which the view
        // draws it.
        scale = g.results.DeflectionScale;
    } else {
        results = &plot_.r.OfView(s.CurView);
        if (v.ViewResultCase < 0 || !results->HasHeader()) {
            return fail("The view shows no result case to export");
        }
        try {
            results->Reopen();
        } catch (const ResultsError& e) {
            return fail(e.what());
        }
    }

    std::string geometry, initial;
    model::AxisWork work;
    // Remembers the system whose axes stand in work, with -1 for none. Consecutive nodes of one
    // system then share a single calculation of the axes.
    std::int16_t axesOf = -1;
    for (int n = 1; n <= st.NodeCount; ++n) {
        if (!st.NodeDefined.InRange(n) || st.NodeDefined[n] == 0) {
            continue;
        }
        std::array<float, 6> d{};
        try {
            if (modal) {
                // A node beyond the modal file keeps zero displacements and is written at its
                // original place.
                if (n <= file->NodeCount()) {
                    d = file->GetModalDisplacement(n, s.ModeNumber);
                }
            } else {
                d = results->GetNodeDisplacement(n);
            }
        } catch (const ResultsError& e) {
            return fail(e.what());
        }
        // The displaced place, described in the node's own system: the
        // displacements are global, so a node of any other system than the
        // global one is moved globally and described again in its system.
        const std::int16_t csys = st.NodeCsys[n];
        model::CsysPoint p;
        p.X = st.NodeX[n] + scale * d[0];
        p.Y = st.NodeY[n] + scale * d[1];
        p.Z = st.NodeZ[n] + scale * d[2];
        bool converted = false;
        if (csys != 0) {
            try {
                if (axesOf != csys) {
                    model::CsysTriadAxes(st, work, csys);
                    axesOf = csys;
                }
                converted =
                    model::CoordToActive(st, work.AxisMatrix, csys, p) == model::ConvertStatus::Converted;
            } catch (const std::exception&) {
                // The axes in work may be incomplete after a failure, so they are forgotten and
                // the next node works them out again.
                axesOf = -1;
            }
        }
        // Nodes of system 0 come here, as their stored coordinates are already global and the
        // displacement can be added directly. So do nodes whose conversion did not succeed.
        if (!converted) {
            for (int c = 1; c <= 3; ++c) {
                p.Local[std::size_t(c - 1)] = st.NodeLocal(c, n) + scale * d[std::size_t(c - 1)];
            }
        }
        // A node's line holds its number, the three coordinates in its own system and the number
        // of that system, so the coordinates only make sense together with the last field.
        geometry += "N," + std::to_string(n);
        for (const float c : p.Local) {
            geometry += "," + common::ShortFormSingle(c);
        }
        geometry += "," + std::to_string(csys) + "\r\n";
        if (modal) {
            // One line for each of the six components, numbered 1 to 6. The values are those read
            // from the file, without the scale that was applied to the geometry.
            for (int c = 1; c <= 6; ++c) {
                initial += "INIDISP, " + std::to_string(n) + " ," +
                           common::ShortFormSingle(d[std::size_t(c - 1)]) + "," + std::to_string(c) + "\r\n";
            }
        }
    }

    // The geometry goes first; should the initial displacements then fail,
    // the geometry just written goes too, so that no half export is left.
    const std::string geometryPath = common::ModelFile(st.ModelPath, ".UDGEOM");
    try {
        common::WriteFileAtomic(geometryPath, geometry);
    } catch (const common::FileError& e) {
        return fail(e.what());
    }
    if (modal) {
        try {
            common::WriteFileAtomic(common::ModelFile(st.ModelPath, ".UINIDISP"), initial);
        } catch (const common::FileError& e) {
            // Taking an error code keeps the removal from throwing, so the user still hears of the
            // write that failed.
            std::error_code ec;
            std::filesystem::remove(geometryPath, ec);
            return fail(e.what());
        }
    }
    s.prompter.Message(modal ? "Displaced Node locations written to UDGEOM file\nand\nDisplacements to "
                               "UINIDISP file"
                             : "Displaced Node locations written to UDGEOM file",
                       shell::kProduct);
    return true;
}

}  // namespace results
