// bench_loads: the drawing of every load of a large load case in a view window.
//
// The program builds in memory a model of 15,000 elements: a plate of 5,000
// four-node shells 0.5 m square, columns 3 m high on each of its nodes and
// beams along x joining the column heads, until 15,000 elements. Its load
// case holds 5,000 entries of each kind: nodal forces (with moments and
// masses), prescribed displacements, nodal temperatures, point loads (half of
// them in local axes), distributed loads (uniform, partial, trapezoidal and
// local), face pressures on the shells and temperature and pressure rows.
//
// The model is shown in the iso view, fitted, in a 1600 x 1000 back buffer of
// the kind the view windows draw into; then a full load drawing (its own
// drawing pass, every switch on) is timed 50 times with the value labels of
// every component shown, and 50 times without labels. It prints the median
// and the worst time of each against the redraw goal of 30 ms; the last line
// reads
//   loads: median <ms> ms, worst <ms> ms (labels), median <ms> ms, worst <ms> ms (no labels)
//
// Usage: bench_loads [--plain] [--image <folder>]
//   --plain times only the drawing without labels (for a profiler); --image
//   saves one drawing of each kind on a fresh picture there as
//   loads-labels.png and loads-plain.png (to check that a change of the
//   drawing code leaves the pictures alone).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "app/draw/graphics.h"
#include "app/loads/display/load_symbols.h"
#include "app/model/store/capacities.h"
#include "app/model/store/model_store.h"
#include "app/session/colour_scheme.h"
#include "app/session/session.h"
#include "common/bench_figures.h"
#include "common/prompter.h"
#include "gfx/recorder.h"
#include "ui/cp1252.h"
#include "ui/image_canvas.h"
#include "ui/painter_canvas.h"

namespace {

constexpr int kEntries = 5000;
constexpr int kShellsX = 100, kShellsZ = 50;  // 5,000 shells
constexpr int kElements = 15000;

using Clock = std::chrono::steady_clock;

// The processor time of this thread, milliseconds: what a drawing costs
// whatever else the machine is running.
double CpuMillis()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

using Figures = common::BenchFigures;
using common::Summarise;

void Node(model::ModelStore& st, int n, float x, float y, float z)
{
    st.NodeX[n] = x;
    st.NodeY[n] = y;
    st.NodeZ[n] = z;
    st.NodeDefined[n] = 1;
    st.NodeCount = std::int16_t(std::max<int>(st.NodeCount, n));
}

void Line(model::ModelStore& st, int e, int n1, int n2)
{
    st.ElemNode1[e] = std::int16_t(n1);
    st.ElemNode2[e] = std::int16_t(n2);
    st.ElemGeom[e] = 1;
    st.ElemMat[e] = 1;
    const float dx = st.NodeX[n2] - st.NodeX[n1], dy = st.NodeY[n2] - st.NodeY[n1],
                dz = st.NodeZ[n2] - st.NodeZ[n1];
    st.ElemLength[e] = std::sqrt(dx * dx + dy * dy + dz * dz);
    st.ElementCount = std::int16_t(std::max<int>(st.ElementCount, e));
}

// The model and its load case; returns the number of elements built.
int Build(model::ModelStore& st)
{
    const int across = kShellsX + 1, plateNodes = across * (kShellsZ + 1);
    auto plate = [&](int i, int k) { return k * across + i + 1; };
    for (int k = 0; k <= kShellsZ; ++k) {
        for (int i = 0; i <= kShellsX; ++i) {
            Node(st, plate(i, k), 0.5f * float(i), 0, 0.5f * float(k));
            Node(st, plateNodes + plate(i, k), 0.5f * float(i), 3, 0.5f * float(k));
        }
    }
    int e = 0;
    for (int k = 0; k < kShellsZ; ++k) {
        for (int i = 0; i < kShellsX; ++i) {
            ++e;
            const int nodes[4] = {plate(i, k), plate(i + 1, k), plate(i + 1, k + 1), plate(i, k + 1)};
            st.ElemType[e] = 50;
            st.ElemNodeCount[e] = 4;
            for (int j = 0; j < 4; ++j) {
                st.ElemNodes(j + 1, e) = std::int16_t(nodes[j]);
            }
            st.ElemNode1[e] = st.ElemNode2[e] = std::int16_t(nodes[0]);
            st.ElemGeom[e] = 1;
            st.ElemMat[e] = 1;
            st.ElementCount = std::int16_t(e);
        }
    }
    for (int n = 1; n <= plateNodes && e < kElements; ++n) {
        Line(st, ++e, n, plateNodes + n);  // columns
    }
    for (int k = 0; k <= kShellsZ && e < kElements; ++k) {
        for (int i = 0; i < kShellsX && e < kElements; ++i) {
            Line(st, ++e, plateNodes + plate(i, k), plateNodes + plate(i + 1, k));  // beams
        }
    }
    const int firstLine = kShellsX * kShellsZ + 1;

    st.AllocLoadTables();
    for (int i = 1; i <= kEntries; ++i) {
        st.NodeForceNode[i] = std::int16_t(plateNodes + i);
        st.NodeForceValue(1, i) = float(1000 * (i % 3 - 1));
        st.NodeForceValue(2, i) = -10000;
        st.NodeForceValue(6, i) = i % 2 == 0 ? 500.0f : 0.0f;
        st.NodeForceValue(7, i) = i % 5 == 0 ? 2000.0f : 0.0f;

        st.NodeDispNode[i] = std::int16_t(i);
        st.NodeDispValue(2, i) = -0.001f;
        st.NodeDispValue(4, i) = i % 3 == 0 ? 0.002f : 0.0f;

        st.NodeTempNode[i] = std::int16_t(i);
        st.NodeTempValue[i] = float(20 + i % 10);

        const int column = firstLine + i - 1;
        st.PointLoadElems[i] = std::int16_t(column);
        st.PointLoadCode[i] = std::int16_t(i % 2 == 0 ? 2 : 1);
        st.PointLoadDist[i] = 1.5f;
        st.PointLoadComp(1, i) = 3000;
        st.PointLoadComp(3, i) = -2000;
        st.PointLoadComp(5, i) = i % 4 == 0 ? 100.0f : 0.0f;

        const int beam = kElements - kEntries + i;
        st.DistLoadElem[i] = std::int16_t(beam);
        st.DistLoadCode[i] = std::int16_t(1 + i % 3);
        const bool partial = i % 4 == 1;
        st.DistLoadStartEnd(1, i) = partial ? 0.1f : 0.0f;
        st.DistLoadStartEnd(2, i) = partial ? 0.4f : 0.0f;
        st.DistLoadValue(3, i) = -5000;
        st.DistLoadValue(4, i) = i % 2 == 0 ? -8000.0f : -5000.0f;
        st.DistLoadValue(5, i) = i % 5 == 0 ? 1000.0f : 0.0f;
        st.DistLoadValue(6, i) = i % 5 == 0 ? 1000.0f : 0.0f;

        st.FacePressElem[i] = std::int16_t(i);
        st.FacePressFace[i] = 1;
        st.FacePressDir[i] = 1;
        for (int j = 1; j <= 4; ++j) {
            st.FacePressValue(j, i) = 5000;
        }

        st.ElemTemp[column] = 50;
        st.ElemTempOpp[column] = i % 3 == 0 ? 40.0f : 50.0f;
        st.ElemPressIn[column] = i % 2 == 0 ? 1.5E6f : 0.0f;
    }
    st.NodeForceCount = st.NodeDispCount = st.NodeTempCount = kEntries;
    st.PointLoadCount = st.DistLoadCount = st.FacePressCount = st.ElemTempCount = kEntries;
    return e;
}

// The floor under the drawing: the primitives one drawing asked for
// (recorded), drawn again with bare QPainter calls into a fresh 1600 x 1000
// image, one call per primitive as the surface makes them, the pen set only
// when it changes. Median of 20 runs, milliseconds; texts: the labels too.
double BareQtMillis(const gfx::Recorder& recorder, bool texts)
{
    struct Op {
        char kind;  // 'l' line, 'e' ellipse, 'r' rectangle, 't' text
        int pen;    // index into pens (texts: the text colour's)
        QPoint a, b;
        QString text;
    };
    std::vector<QPen> pens;
    std::vector<gfx::Pen> keys;
    auto penOf = [&](const gfx::Pen& p) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == p) {
                return int(i);
            }
        }
        QPen q(ui::PainterCanvas::QtColour(p.colour));
        q.setWidth(p.width);
        q.setStyle(p.style == gfx::PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
        q.setCapStyle(Qt::FlatCap);
        q.setJoinStyle(Qt::MiterJoin);
        keys.push_back(p);
        pens.push_back(q);
        return int(pens.size() - 1);
    };
    std::vector<Op> ops;
    QFont font;
    for (const gfx::Recorder::Entry& e : recorder.Entries()) {
        if (e.kind == "line") {
            ops.push_back({'l',
                           penOf(e.state.pen),
                           {e.points[0].x, e.points[0].y},
                           {e.points[1].x, e.points[1].y},
                           {}});
        } else if (e.kind == "ellipse" || e.kind == "rectangle") {
            ops.push_back({e.kind[0],
                           penOf(e.state.pen),
                           {e.points[0].x, e.points[0].y},
                           {e.points[1].x - 1, e.points[1].y - 1},
                           {}});
        } else if (e.kind == "text" && texts) {
            font = ui::PainterCanvas::QtFont(e.state.font);
            gfx::Pen p;
            p.colour = e.state.textColour;
            ops.push_back({'t', penOf(p), {e.points[0].x, e.points[0].y}, {}, ui::FromWindows1252(e.text)});
        }
    }
    std::vector<double> ms;
    for (int run = 0; run < 20; ++run) {
        QImage image(1600, 1000, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(font);
        const int ascent = QFontMetrics(font, &image).ascent();
        const double c = CpuMillis();
        int current = -1;
        for (const Op& op : ops) {
            if (op.pen != current) {
                painter.setPen(pens[std::size_t(op.pen)]);
                current = op.pen;
            }
            switch (op.kind) {
                case 'l':
                    painter.drawLine(op.a, op.b);
                    break;
                case 'e':
                    painter.drawEllipse(QRect(op.a, op.b));
                    break;
                case 'r':
                    painter.drawRect(QRect(op.a, op.b));
                    break;
                default:
                    painter.drawText(QPoint(op.a.x(), op.a.y() + ascent), op.text);
                    break;
            }
        }
        painter.end();
        ms.push_back(CpuMillis() - c);
    }
    return Summarise(ms).median;
}

}  // namespace

int main(int argc, char** argv)
{
    bool plainOnly = false;
    std::string images;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--plain") {
            plainOnly = true;
        } else if (a == "--image" && i + 1 < argc) {
            images = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_loads [--plain] [--image <folder>]\n");
            return 2;
        }
    }
    model::Capacities caps;
    caps.MaxElems = kElements;
    caps.MaxNodes = 11000;
    caps.MaxLoadEntries = kEntries;
    model::ModelStore store(caps);
    common::ScriptedPrompter prompter;
    prompter.echoToStderr = true;
    shell::NoWindow window;
    shell::Session session(store, prompter, window);
    store.InitModelStore();
    const int built = Build(store);
    if (built != kElements) {
        std::fprintf(stderr, "bench_loads: the model holds %d elements, not %d\n", built, kElements);
        return 1;
    }

    ui::EnsureApplication();
    ui::ImageCanvas canvas(1600, 1000, gfx::kBlack);
    draw::SurfaceHost host(&canvas);
    draw::Graphics g(session, &host);
    draw::WireServices(session, g);
    loads::WireLoadSymbols(g);
    shell::SetColourScheme(session.colours, 2, shell::kScreenDevice, &store);
    session.services.IniView(0);
    session.services.ResetView0();
    g.SetVisibility(0);
    for (int k = 0; k <= 6; ++k) {
        store.view.EntityLabelFlags[k] = 1;
    }
    g.ViewCommand(14);  // the model in the iso view, fitted

    loads::LoadSymbols symbols(g);
    struct Timed {
        Figures wall, cpu;
    };
    auto time = [&](std::int16_t labelKind) {
        session.views[0].ElementLabelKind = labelKind;
        std::vector<double> wall, cpu;
        for (int i = 0; i < 50; ++i) {
            const Clock::time_point t = Clock::now();
            const double c = CpuMillis();
            symbols.DrawAllLoads(1);
            cpu.push_back(CpuMillis() - c);
            wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        }
        return Timed{Summarise(wall), Summarise(cpu)};
    };
    const Timed withLabels = plainOnly ? Timed{} : time(5);
    const Timed withoutLabels = time(0);
    const Figures labels = withLabels.wall, plain = withoutLabels.wall;
    {
        // What one drawing asks of the surface.
        gfx::Recorder recorder({1600, 1000}, 96);
        host.canvas = &recorder;
        g.DrawTarget = nullptr;
        session.views[0].ElementLabelKind = 5;
        symbols.DrawAllLoads(1);
        std::printf("primitives of one drawing with labels: %zu lines, %zu texts, %zu circles and squares\n",
                    recorder.OfKind("line").size(), recorder.OfKind("text").size(),
                    recorder.OfKind("ellipse").size() + recorder.OfKind("rectangle").size());
        std::printf(
            "the same primitives by bare QPainter calls: median %.1f ms without the texts, %.1f ms with "
            "them\n",
            BareQtMillis(recorder, false), BareQtMillis(recorder, true));
        host.canvas = &canvas;
        g.DrawTarget = nullptr;
    }
    if (!images.empty()) {
        for (const std::int16_t kind : {std::int16_t(5), std::int16_t(0)}) {
            ui::ImageCanvas picture(1600, 1000, gfx::kBlack);
            host.canvas = &picture;
            g.DrawTarget = nullptr;
            session.views[0].ElementLabelKind = kind;
            symbols.DrawAllLoads(1);
            const std::string png = images + (kind == 5 ? "/loads-labels.png" : "/loads-plain.png");
            if (!picture.SavePng(png)) {
                std::fprintf(stderr, "bench_loads: %s could not be written\n", png.c_str());
                return 1;
            }
        }
        host.canvas = &canvas;
        g.DrawTarget = nullptr;
    }
    std::printf("model: %d nodes, %d elements, %d entries of each load kind, picture 1600 x 1000\n",
                int(store.NodeCount), int(store.ElementCount), kEntries);
    std::printf(
        "all loads with labels:    median %.1f ms, worst %.1f ms (goal under 30 ms); processor time "
        "median %.1f ms, worst %.1f ms\n",
        labels.median, labels.worst, withLabels.cpu.median, withLabels.cpu.worst);
    std::printf(
        "all loads without labels: median %.1f ms, worst %.1f ms (goal under 30 ms); processor time "
        "median %.1f ms, worst %.1f ms\n",
        plain.median, plain.worst, withoutLabels.cpu.median, withoutLabels.cpu.worst);
    std::printf("loads: median %.1f ms, worst %.1f ms (labels), median %.1f ms, worst %.1f ms (no labels)\n",
                labels.median, labels.worst, plain.median, plain.worst);
    return 0;
}
