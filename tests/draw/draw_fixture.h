// A small model in a store of small capacities, a session without a window,
// and the graphics module drawing on a recorder, so that a test can build a
// few nodes and elements, run a view command and read back the primitives.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/draw/graphics.h"
#include "app/model/store/model_store.h"
#include "app/session/colour_scheme.h"
#include "app/session/session.h"
#include "app/shell/batch.h"
#include "common/model_names.h"
#include "common/prompter.h"
#include "gfx/page_job.h"
#include "gfx/recorder.h"

namespace drawtest {

// Pi in single precision, as the drawing code takes it.
constexpr float kPi = 3.1415927f;

// A printed page on a recorder; each finished document is counted.
class RecorderJob : public gfx::PageJob {
public:
    explicit RecorderJob(gfx::Recorder& page, int* finished = nullptr) : page_(page), finished_(finished) {}
    gfx::Canvas& Page() override { return page_; }
    bool Finish(std::string&) override
    {
        if (finished_ != nullptr) {
            ++*finished_;
        }
        return true;
    }
    void Abort() override {}

private:
    gfx::Recorder& page_;
    int* finished_;
};

// The printer of a test: each print on a fresh A4 sheet at 600 dots per
// inch, kept in `page`.
inline std::function<std::unique_ptr<gfx::PageJob>(bool, std::string&)> RecorderPrinter(
    std::unique_ptr<gfx::Recorder>& page, int* finished = nullptr)
{
    return [&page, finished](bool landscape, std::string&) {
        page =
            std::make_unique<gfx::Recorder>(landscape ? gfx::Size{7016, 4960} : gfx::Size{4960, 7016}, 600);
        return std::make_unique<RecorderJob>(*page, finished);
    };
}

// The header file of a model with the date and time of its last save, which
// the printed page's title block names.
inline void WriteSaveStamp(const std::string& modelPath)
{
    std::ofstream(common::ModelFile(modelPath, ".XSZ"), std::ios::binary)
        << "1\r\n2\r\n3\r\n4\r\n12/12/2026\r\n10:20:30\r\n";
}

// The texts written on a recorder, in their order.
inline std::vector<std::string> RecordedTexts(const gfx::Recorder& r)
{
    std::vector<std::string> out;
    for (const gfx::Recorder::Entry& e : r.OfKind("text")) {
        out.push_back(e.text);
    }
    return out;
}

inline model::Capacities SmallCapacities()
{
    model::Capacities c;
    c.MaxElems = 40;
    c.MaxNodes = 40;
    c.MaxProps = 10;
    c.MaxCouples = 10;
    return c;
}

class DrawFixture : public ::testing::Test {
protected:
    DrawFixture() : store(SmallCapacities()), session(store, prompter, window)
    {
        store.InitModelStore();
        shell::SetColourScheme(session.colours, 1, shell::kScreenDevice, &store);
        session.services.IniView(0);
    }

    // Node n at (x, y, z), defined and displayed.
    void Node(int n, float x, float y, float z)
    {
        store.NodeX[n] = x;
        store.NodeY[n] = y;
        store.NodeZ[n] = z;
        store.NodeDefined[n] = 1;
        store.NodeVisible[n] = 1;
        store.NodeCount = std::max<std::int16_t>(store.NodeCount, std::int16_t(n));
    }
    // Line element e from n1 to n2, property codes 1, displayed.
    void Element(int e, int n1, int n2)
    {
        store.ElemNode1[e] = std::int16_t(n1);
        store.ElemNode2[e] = std::int16_t(n2);
        store.ElemGeom[e] = 1;
        store.ElemMat[e] = 1;
        store.ElemVisible[e] = 1;
        store.ElementCount = std::max<std::int16_t>(store.ElementCount, std::int16_t(e));
    }
    void Couple(int c, int n1, int n2)
    {
        store.CoupleNode1[c] = std::int16_t(n1);
        store.CoupleNode2[c] = std::int16_t(n2);
        store.CoupleProp[c] = 1;
        store.CoupleVisible[c] = 1;
        store.CoupleCount = std::max<std::int16_t>(store.CoupleCount, std::int16_t(c));
    }
    // The whole model's ranges in view 0, as a model read leaves them.
    void ShowAll()
    {
        session.services.ResetView0();
        View().ViewScale = 1;
    }
    views::ViewRecord& View() { return session.views[0]; }
    // Finite element e of a type over the given nodes, property 1, displayed.
    void Fe(int e, int type, const std::vector<int>& nodes)
    {
        store.ElemType[e] = std::int16_t(type);
        store.ElemNodeCount[e] = std::int16_t(nodes.size());
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            store.ElemNodes(int(k) + 1, e) = std::int16_t(nodes[k]);
        }
        store.ElemNode1[e] = store.ElemNode2[e] = std::int16_t(nodes[0]);
        store.ElemGeom[e] = 1;
        store.ElemVisible[e] = 1;
        store.ElementCount = std::max<std::int16_t>(store.ElementCount, std::int16_t(e));
    }

    // The X-Y plane view (pixel = (x, -y) x scale about the model origin), or
    // the iso view, at `scale` pixels a unit, drawing on the recorder.
    void PlaneXY(float scale) { SetView(-kHalfPi, kHalfPi, scale); }
    void Iso(float scale) { SetView(-1.0471f, 1.22174f, scale); }
    void SetView(float h, float v, float scale)
    {
        View().ViewAngleH = h;
        View().ViewAngleV = v;
        g.ViewCoefficients();
        View().ViewScale = scale;
        g.DrawTarget = &canvas;
    }
    // A screen pass on a cleared recorder.
    void Open()
    {
        canvas.Clear();
        ASSERT_TRUE(g.BeginDraw(0));
    }
    // The pixel of a model point in the open pass.
    gfx::Point Px(float x, float y, float z)
    {
        gfx::Point p;
        EXPECT_TRUE(g.ProjectToPixel(x, y, z, p.x, p.y));
        return p;
    }
    static constexpr float kHalfPi = 3.1415927f / 2;

    // The pens of the scheme as the recorder prints them.
    // (the canvas draws width 0 as its thinnest line, 1).
    std::string PenLine(const shell::Pen& p) const
    {
        gfx::Pen pen = draw::CanvasPen(p);
        pen.width = std::max(pen.width, 1);
        return "pen " + gfx::PenText(pen);
    }

    // Recorded lines of a kind, as text.
    std::vector<std::string> Lines(const std::string& kind) const
    {
        std::vector<std::string> out;
        for (const gfx::Recorder::Entry& e : canvas.OfKind(kind)) {
            out.push_back(e.line);
        }
        return out;
    }

    model::ModelStore store;
    common::ScriptedPrompter prompter;
    shell::NoWindow window;
    shell::Session session;
    gfx::Recorder canvas{{640, 480}, 96};
    draw::SurfaceHost host{&canvas};
    draw::Graphics g{session, &host};
    int wired = (draw::WireServices(session, g), 0);
};

}  // namespace drawtest
