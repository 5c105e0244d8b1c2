#include "app/views/pick_services.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/views/entity_pick.h"

namespace views {

namespace {

int Arg(const std::vector<int>& a, std::size_t i)
{
    return i < a.size() ? a[i] : 0;
}

int Round(float v)
{
    return int(std::lround(v));
}

}  // namespace

PlotPoint PlotFromWindow(const ViewRecord& v, float px, float py)
{
    return {float(v.PlotLeft) + px, float(v.PlotTop) - py};
}

PlotPoint WindowFromPlot(const ViewRecord& v, float x, float y)
{
    return {x - float(v.PlotLeft), float(v.PlotTop) - y};
}

void ToggleDragMode(model::ViewState& view)
{
    std::swap(view.RotateShift, view.PanShift);
}

void ViewPickServices::Call(std::string_view name, std::initializer_list<int> list)
{
    const std::vector<int> a(list);
    if (auto it = Calls.find(name); it != Calls.end()) {
        const shell::NodeMovesTold told(s_);
        it->second(a);
        return;
    }
    auto& services = s_.services;
    if (name == "ViewCommand") {
        if (services.ViewCommand) {
            services.ViewCommand(std::int16_t(Arg(a, 0)));
        }
    } else if (name == "RubberBand") {
        g_.RubberBand(std::int16_t(Arg(a, 0)));
    } else if (name == "ZoomWindowFinish") {
        g_.ZoomWindowFinish();
    } else if (name == "ClipBoxByWindow") {
        g_.ClipBoxByWindow();
    } else if (name == "NormaliseWindowBox") {
        g_.NormaliseWindowBox();
    } else if (name == "SetViewScale") {
        g_.SetViewScale();
    } else if (name == "DrawNode") {
        g_.DrawNode(std::int16_t(Arg(a, 0)));
    } else if (name == "DrawElement") {
        g_.DrawElement(Arg(a, 0), Arg(a, 1), Arg(a, 2));
    } else if (name == "UpdateStatusBar") {
        s_.UpdateStatusBar();
    } else if (name == "DrawSolidElement") {
        g_.DrawSolidElement(std::int16_t(Arg(a, 0)));
    } else if (name.starts_with("frm")) {
        s_.ShowForm(name, std::string(name));
    } else if (services.Operations.count(name) != 0) {
        s_.RunOperation(name, std::string(name));
    } else {
        s_.NotAvailable(std::string(name));
    }
}

void ViewPickServices::PickNode()
{
    s_.PickedLabel = 0;
    if (Picker != nullptr) {
        Picker->PickNode();
    }
}

std::int16_t ViewPickServices::PickElement()
{
    s_.PickedLabel = 0;
    std::int16_t kind = 0;
    if (Picker != nullptr) {
        Picker->PickElement(kind);
    }
    return kind;
}

void ViewPickServices::PopupMenu(float x, float y)
{
    if (OnPopup) {
        const PlotPoint p = WindowFromPlot(s_.views.at(std::size_t(s_.CurView)), x, y);
        OnPopup(p.X, p.Y);
    }
}

gfx::Canvas* ViewPickServices::Overlay()
{
    return g_.host != nullptr ? g_.host->OverlayCanvas(s_.CurView) : nullptr;
}

void ViewPickServices::RubberBox(float x1, float y1, float x2, float y2)
{
    gfx::Canvas* c = Overlay();
    if (c == nullptr) {
        return;
    }
    const ViewRecord& v = s_.views.at(std::size_t(s_.CurView));
    const PlotPoint a = WindowFromPlot(v, x1, y1), b = WindowFromPlot(v, x2, y2);
    c->SetPen(gfx::Pen{gfx::PenStyle::Dot, 1, gfx::kWhite});
    c->SetBrush(gfx::Brush{});
    c->Rectangle(Round(std::min(a.X, b.X)), Round(std::min(a.Y, b.Y)), Round(std::max(a.X, b.X)) + 1,
                 Round(std::max(a.Y, b.Y)) + 1);
    g_.host->ViewDrawn(s_.CurView);
}

void ViewPickServices::RubberLine(float x1, float y1, float x2, float y2)
{
    gfx::Canvas* c = Overlay();
    if (c == nullptr) {
        return;
    }
    const ViewRecord& v = s_.views.at(std::size_t(s_.CurView));
    const PlotPoint a = WindowFromPlot(v, x1, y1), b = WindowFromPlot(v, x2, y2);
    c->SetPen(gfx::Pen{gfx::PenStyle::Solid, 1, gfx::kWhite});
    c->MoveTo(Round(a.X), Round(a.Y));
    c->LineTo(Round(b.X), Round(b.Y));
    g_.host->ViewDrawn(s_.CurView);
}

void ViewPickServices::ClearRubber()
{
    if (g_.host != nullptr) {
        g_.host->ClearOverlay(s_.CurView);
    }
}

float ViewPickServices::ScaleWidth()
{
    return float(std::abs(g_.ScaleWidth()));
}

float ViewPickServices::ScaleHeight()
{
    return float(std::abs(g_.ScaleHeight()));
}

}  // namespace views
