// resplot <model path> <case> [--kind K] [--item I] [--view iso|xy|zy|xz]
//         [--size WxH] [--png FILE] [--record FILE] [--scales]
//
// Draws a result plot of a saved model offscreen as the main program draws it
// in view 1, for developers and tests. The model set is read as the main
// program opens it, the case is taken as the open-results command takes it
// (its header read, then the range scan for the automatic scales), and the
// plot kind and item are set as the plot commands set them. The view is the
// iso view or one of the three plane views; the picture (with the contour
// legend box in its corner when the plot has one) is written as a PNG, and
// with --record every drawing call goes, one line each, to a text file.
//
// Standard output: the caption line of the plot; with --scales then the
// surface width, the view scale and the six automatic scales (deflection,
// axial force, torsion, shear force, moment, stress). A model that cannot be
// read, a case without results file or a model changed since the solution
// end the program with status 1 and the reason on standard error.
#include <QImage>
#include <QPainter>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/draw/offscreen.h"
#include "app/model/store/capacities.h"
#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "common/files.h"
#include "common/model_names.h"
#include "gfx/recorder.h"
#include "tools/offscreen_model.h"
#include "ui/image_canvas.h"
#include "ui/painter_canvas.h"

namespace {

namespace fs = std::filesystem;

int Usage()
{
    std::cerr << "usage: resplot <model path> <case> [--kind K] [--item I] [--view iso|xy|zy|xz]\n"
                 "               [--size WxH] [--png FILE] [--record FILE] [--scales]\n"
                 "       kind 0..30 (1-6 diagrams, 8 deflections, 9 unity ratios, 10 modes,\n"
                 "       11 couple and 12 reaction vectors, 20-30 contours); item 0..5;\n"
                 "       size 200..8000 pixels each way (1200x800 by default)\n";
    return 2;
}

// The contour items of the FE plot menu, by plot kind 20..30.
const char* ContourCaption(int kind)
{
    static constexpr const char* kNames[] = {
        "Sx-Direct",    "Sy-Direct",    "Sz-Direct",    "Sxy-Shear",        "Syz-Shear", "Sxz-Shear",
        "S1-Principal", "S2-Principal", "S3-Principle", "Stress Intensity", "Von-Mises"};
    return kind >= 20 && kind <= 30 ? kNames[kind - 20] : "";
}

// A view host that draws the views on one surface and gives the contour
// legend box a surface of its own (1155 x 2805 twips at 96 pixels per inch).
class PlotHost : public draw::SurfaceHost {
public:
    using draw::SurfaceHost::SurfaceHost;
    gfx::Canvas* ContourLegendCanvas(int /*view*/) override
    {
        if (!legend) {
            legend = std::make_unique<ui::ImageCanvas>(77, 187, gfx::kBlack);
        }
        return legend.get();
    }
    std::unique_ptr<ui::ImageCanvas> legend;
};

// The picture with the legend box laid in at its place (0, 30 twips), written
// whole or not at all.
bool WritePng(const ui::ImageCanvas& picture, const ui::ImageCanvas* legend, const std::string& path)
{
    QImage image = picture.Image().copy();
    if (legend != nullptr) {
        QPainter painter(&image);
        painter.drawImage(0, 2, legend->Image());
    }
    const std::string partial = path + ".part";
    if (!image.save(QString::fromStdString(partial), "PNG")) {
        std::remove(partial.c_str());
        return false;
    }
    std::error_code ec;
    fs::rename(partial, path, ec);
    if (ec) {
        fs::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        return Usage();
    }
    const std::string modelPath = argv[1];
    int resultCase = 0, kind = 0, item = 0, width = 1200, height = 800;
    if (!dumptools::ParseInt(argv[2], 0, 32767, resultCase)) {
        return Usage();
    }
    std::string png, record;
    bool scales = false;
    int code = 14;
    const std::map<std::string, int> views{{"iso", 14}, {"xy", 15}, {"zy", 16}, {"xz", 17}};
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--scales") {
            scales = true;
        } else if (a == "--kind" && more) {
            if (!dumptools::ParseInt(argv[++i], 0, 30, kind)) {
                return Usage();
            }
        } else if (a == "--item" && more) {
            if (!dumptools::ParseInt(argv[++i], 0, 5, item)) {
                return Usage();
            }
        } else if (a == "--view" && more) {
            const auto it = views.find(argv[++i]);
            if (it == views.end()) {
                return Usage();
            }
            code = it->second;
        } else if (a == "--size" && more) {
            const std::string size = argv[++i];
            const std::size_t x = size.find('x');
            if (x == std::string::npos ||
                !dumptools::ParseInt(std::string_view(size).substr(0, x), 200, 8000, width) ||
                !dumptools::ParseInt(std::string_view(size).substr(x + 1), 200, 8000, height)) {
                return Usage();
            }
        } else if (a == "--png" && more) {
            png = argv[++i];
        } else if (a == "--record" && more) {
            record = argv[++i];
        } else {
            return Usage();
        }
    }

    if (dumptools::ModelLocked("resplot", modelPath)) {
        return 1;
    }
    const dumptools::ScratchGuard scratch(modelPath);

    ui::EnsureApplication();
    const common::ModelNames names = common::SplitModelPath(modelPath);
    ui::ImageCanvas image(width, height, gfx::kBlack);
    gfx::Recorder recorder({width, height}, 96);
    int status = 0;
    {
        draw::OffscreenView view(modelPath, model::ReadCapacities(fs::path(names.ModelDir) / "config.ini"),
                                 &image);
        PlotHost host(&image);
        view.graphics.host = &host;
        results::ResultsState resultsState;
        results::ResultPlot plot(view.session, view.graphics, resultsState);
        plot.Wire();
        shell::Session& s = view.session;
        if (!view.Open()) {
            std::cerr << "resplot: " << modelPath << " could not be read\n";
            status = 1;
        } else {
            // The view is set up first, so that the scan finds its scale.
            view.graphics.ViewCommand(std::int16_t(code));
            s.plot.DimensionStressDivisors(s.store.GeomCount);
            views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
            v.ViewResultCase = std::int16_t(resultCase);
            v.ViewPlotKind = 0;
            s.store.AllocResultTables();
            if (!plot.OpenCase(std::int16_t(resultCase))) {
                std::cerr << "resplot: case " << resultCase << " of " << modelPath << " could not be read\n";
                for (const std::string& m : view.prompter.Messages()) {
                    std::cerr << m << "\n";
                }
                status = 1;
            } else {
                v.ViewCaseTitle = resultsState.Active(s).CombTitle();
                v.ViewPlotKind = std::int16_t(kind);
                v.ViewPlotItem = std::int16_t(item);
                if (kind == 8 || kind == 10) {
                    s.store.view.ResultsShown = 1;
                } else if (kind == 9) {
                    s.store.view.ResultsShown = 3;
                } else if (kind != 0) {
                    s.store.view.ResultsShown = 2;
                    s.ContourOnDeformed = 0;
                }
                if (kind >= 20) {
                    s.plot.PlotCaption = ContourCaption(kind);
                    s.plot.LegendView = s.CurView;
                }
                if (!record.empty()) {
                    host.canvas = &recorder;
                    view.graphics.ViewCommand(std::int16_t(code));
                    std::ofstream out(record, std::ios::binary);
                    for (const std::string& line : recorder.Lines()) {
                        out << line << "\n";
                    }
                    if (!out) {
                        std::cerr << "resplot: the record could not be written to " << record << "\n";
                        status = 1;
                    }
                    host.canvas = &image;
                }
                view.graphics.ViewCommand(std::int16_t(code));
                std::cout << s.plot.LastPlotCaption << "\n";
                if (scales) {
                    std::cout << "Width " << view.graphics.ScaleWidth() << "\n";
                    char text[32];
                    std::snprintf(text, sizeof text, "%.9g", double(v.ViewScale));
                    std::cout << "ViewScale " << text << "\n";
                    static constexpr const char* kScales[] = {"Deflection", "AxialForce", "Torsion",
                                                              "ShearForce", "Moment",     "Stress"};
                    for (int k = 0; k < 6; ++k) {
                        std::snprintf(text, sizeof text, "%.9g", double(s.plot.PlotScales[std::size_t(k)]));
                        std::cout << kScales[k] << " " << text << "\n";
                    }
                }
                if (!png.empty() && !WritePng(image, host.legend.get(), png)) {
                    std::cerr << "resplot: the picture could not be written to " << png << "\n";
                    status = 1;
                }
            }
        }
    }
    return status;
}
