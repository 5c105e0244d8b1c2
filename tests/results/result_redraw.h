// A generated model with case 1 open as the main program opens it (header,
// then the range scan), drawn on a recorder with the legend box on one of
// its own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/draw/graphics.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/model_store.h"
#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "app/session/colour_scheme.h"
#include "app/session/session.h"
#include "common/prompter.h"
#include "gfx/recorder.h"
#include "results_fixture.h"
#include "tests/draw/draw_fixture.h"

namespace results_testing {

using results::ResultPlot;
using results::ResultsState;

// A legend box made as large as the legend asks, on a recorder of its own.
struct GrowingLegendHost : draw::SurfaceHost {
    using draw::SurfaceHost::SurfaceHost;
    gfx::Canvas* ContourLegendCanvas(int view) override { return FitContourLegend(view, {0, 0}); }
    gfx::Canvas* FitContourLegend(int, gfx::Size least) override
    {
        const gfx::Size size{std::max(least.cx, draw::kContourLegendBox.cx),
                             least.cy > 0 ? least.cy : draw::kContourLegendBox.cy};
        if (!box || box->SurfaceSize().cx != size.cx || box->SurfaceSize().cy != size.cy) {
            box = std::make_unique<gfx::Recorder>(size, 96);
        }
        return box.get();
    }
    std::unique_ptr<gfx::Recorder> box;
};

// The generated frame or plate patch with case 1 open as the main program
// opens it (header, then the scan), drawn on a recorder with the legend box
// on one of its own.
class ResultRedraw {
public:
    // viewCode: the view command that sets the view up (2 fits the model).
    explicit ResultRedraw(const char* fixture, std::int16_t viewCode = 2)
        : ResultRedraw(results_testing::Shared({{1, fixture}}), viewCode)
    {
    }
    // Of a generator run of the caller's (several cases of one model), in a
    // view of `size` pixels.
    ResultRedraw(Generated& generated, std::int16_t viewCode, gfx::Size size = {800, 600})
        : gen(generated), canvas(size, 96)
    {
        std::vector<model::MdlError> errors;
        EXPECT_EQ(model::InterpretModelFile(store, gen.ModelPath() + ".mdl", gen.folder_, prompter, &errors),
                  0);
        session.services.IniView(0);
        shell::SetColourScheme(session.colours, 1, shell::kScreenDevice, &store);
        g.host = &host;
        plot.Wire();
        session.plot.DimensionStressDivisors(store.GeomCount);
        store.AllocResultTables();
        g.ViewCommand(viewCode);
        EXPECT_TRUE(plot.OpenCase(1));
        session.views[0].ViewResultCase = 1;
    }
    // One redraw of plot kind and item, set as the plot commands set them.
    void Draw(std::int16_t kind, std::int16_t item)
    {
        views::ViewRecord& v = session.views[0];
        v.ViewPlotKind = kind;
        v.ViewPlotItem = item;
        store.view.ResultsShown = kind == 8 ? 1 : 2;
        session.ContourOnDeformed = 0;
        session.plot.PlotCaption = kind >= 20 ? "Sx-Direct" : "";
        session.plot.LegendView = 0;
        legend.Clear();
        canvas.Clear();
        g.ViewCommand(0);
    }
    // The lines drawn in the colour of one of the pens of a set (the
    // diagram's pens, the contour band pens), with the colours met among them.
    std::vector<gfx::Recorder::Entry> LinesIn(const std::vector<shell::Pen>& pens,
                                              std::set<gfx::Colour>* colours = nullptr) const
    {
        std::vector<gfx::Recorder::Entry> out;
        for (const gfx::Recorder::Entry& e : canvas.OfKind("line")) {
            for (const shell::Pen& pen : pens) {
                if (e.state.pen.colour == draw::CanvasPen(pen).colour) {
                    out.push_back(e);
                    if (colours != nullptr) {
                        colours->insert(e.state.pen.colour);
                    }
                    break;
                }
            }
        }
        return out;
    }
    // The last two lines of the legend box: the extremes the plot met.
    std::vector<std::string> LegendExtremes() const
    {
        const auto texts = legend.OfKind("text");
        std::vector<std::string> out;
        for (std::size_t i = texts.size() < 2 ? 0 : texts.size() - 2; i < texts.size(); ++i) {
            out.push_back(texts[i].text);
        }
        return out;
    }

    Generated& gen;
    model::ModelStore store{drawtest::SmallCapacities()};
    common::ScriptedPrompter prompter;
    shell::NoWindow window;
    shell::Session session{store, prompter, window};
    gfx::Recorder canvas;
    gfx::Recorder legend{{77, 187}, 96};
    struct Host : draw::SurfaceHost {
        Host(gfx::Canvas* view, gfx::Canvas* box) : draw::SurfaceHost(view), box(box) {}
        gfx::Canvas* ContourLegendCanvas(int) override { return box; }
        gfx::Canvas* box;
    } host{&canvas, &legend};
    draw::Graphics g{session};
    int wired = (draw::WireServices(session, g), 0);
    ResultsState resultsState;
    ResultPlot plot{session, g, resultsState};
};

}  // namespace results_testing
