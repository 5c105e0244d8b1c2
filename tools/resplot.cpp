// resplot <model path> <case> [--kind K] [--item I] [--view iso|xy|zy|xz]
//         [--size WxH] [--png FILE] [--record FILE] [--scales]
//         [--ref-node N] [--mode M] [--buckling] [--component C] [--magnitudes]
//         [--export] [--axis both|major|minor] [--beam-contours] [--deformed]
//         [--temperatures] [--line-settings F=V,...] [--contour-settings F=V,...]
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
// Kind 8 takes the node of relative deflections from --ref-node. Kind 10 is
// chosen as its menu command chooses it, with the case (naming the modal
// file; no results file is read) and the mode (--mode, 1 by default) as the
// answers to its two questions; --buckling shows buckling modes. Kinds 11 and
// 12 draw component C (1..8) as the vector commands set it up, with value
// labels when --magnitudes is given. --export then writes the displaced
// geometry of the plot beside the model and prints its closing message;
// when nothing is written the program ends with status 1.
//
// Diagrams take the axis (--axis), the colours of the contour bands
// (--beam-contours), the deformed geometry (--deformed) and the element
// temperatures (--temperatures) as the menus and palettes set them.
// --line-settings and --contour-settings set the boxes of "Line Plot
// Settings" and "Contour Settings" and apply them as the dialogs do, after
// the case is opened: line fields displacement, axial, torsion, shear,
// moment, stress (the scale factors), points, node, etable, true, geom,
// dispgeom, shearaxial, torsionmoment, engineers, magnitudes, autoscale,
// axis (0 both, 1 major, 2 minor); contour fields max, min, count, autoscale,
// offset, engineers, filled, central, deformed, deflection, shellforce,
// surface (0 top, 1 bottom, 2 mid). Check boxes take 0 or 1.
//
// Kind 9 with --ur 3, 5 or 6 loads the unity ratio files of that kind as the
// unity ratio dialog does ("Show UR Value" on, limits 0.001 and 10 unless
// --limits gives them): of the case (with code tag --tag), or of results SET
// --set (only the files tagged --sub when given). --bands colours every line
// element by its contour band, --labels adds element and node labels, --life
// shows 1/ratio, --geo the section in place of the element number, --group
// puts the plotted elements into that group. --tables then prints the four
// tables, one element a line: label, ratio, case, end-2 ratio, end-2 case.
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
#include <vector>

#include "app/draw/offscreen.h"
#include "app/model/files/named_sets.h"
#include "app/model/store/capacities.h"
#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "app/results/unity_ratios.h"
#include "app/results/vectors.h"
#include "app/views/plot_settings.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/text.h"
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
                 "               [--ref-node N] [--mode M] [--buckling] [--component 1..8] [--magnitudes]\n"
                 "               [--export] [--axis both|major|minor] [--beam-contours] [--deformed]\n"
                 "               [--temperatures] [--line-settings F=V,...] [--contour-settings F=V,...]\n"
                 "               [--ur 3|5|6 [--set N [--sub TAG]] [--tag TAG] [--limits LO HI] [--bands]\n"
                 "                [--labels] [--life] [--geo] [--group N] [--tables]]\n"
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

// The fields of a settings option, "name=value,name=value"; false on a
// field without "=".
bool SplitFields(const std::string& text, std::vector<std::pair<std::string, std::string>>& out)
{
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        const std::string field = text.substr(at, end - at);
        const std::size_t eq = field.find('=');
        if (eq == std::string::npos || eq == 0) {
            return false;
        }
        out.emplace_back(field.substr(0, eq), field.substr(eq + 1));
        at = end + 1;
    }
    return true;
}

bool On(const std::string& v)
{
    return v == "1";
}

// The line plot settings boxes from the fields; false naming an unknown field.
bool SetLineFields(views::LineSettingsForm& f, const std::vector<std::pair<std::string, std::string>>& fields,
                   std::string& bad)
{
    static const std::map<std::string, int> kScale = {{"displacement", 0}, {"axial", 1},  {"torsion", 2},
                                                      {"shear", 3},        {"moment", 4}, {"stress", 5}};
    for (const auto& [name, value] : fields) {
        if (const auto it = kScale.find(name); it != kScale.end()) {
            f.scale[std::size_t(it->second)] = value;
        } else if (name == "points") {
            f.points = value;
        } else if (name == "node") {
            f.node = value;
        } else if (name == "etable") {
            f.eTable = value;
        } else if (name == "true") {
            f.trueScale = On(value);
        } else if (name == "geom") {
            f.geom = On(value);
        } else if (name == "dispgeom") {
            f.dispGeomOnly = On(value);
        } else if (name == "shearaxial") {
            f.shearAsAxial = On(value);
        } else if (name == "torsionmoment") {
            f.torsionAsMoment = On(value);
        } else if (name == "engineers") {
            f.engineers = On(value);
        } else if (name == "magnitudes") {
            f.magnitudes = On(value);
        } else if (name == "autoscale") {
            f.autoScale = On(value);
        } else if (name == "axis") {
            f.axis = std::int16_t(value == "1" ? 1 : value == "2" ? 2 : 0);
        } else {
            bad = name;
            return false;
        }
    }
    return true;
}

bool SetContourFields(views::ContourSettingsForm& f,
                      const std::vector<std::pair<std::string, std::string>>& fields, std::string& bad)
{
    for (const auto& [name, value] : fields) {
        if (name == "max") {
            f.upper = value;
        } else if (name == "min") {
            f.lower = value;
        } else if (name == "count") {
            f.count = value;
        } else if (name == "autoscale") {
            f.autoScale = On(value);
        } else if (name == "offset") {
            f.offsetLimits = On(value);
        } else if (name == "engineers") {
            f.engineers = On(value);
        } else if (name == "filled") {
            f.filled = On(value);
        } else if (name == "central") {
            f.central = On(value);
        } else if (name == "deformed") {
            f.onDeformed = On(value);
        } else if (name == "deflection") {
            f.deflection = On(value);
            views::ContourBoxClicked(f, 1);
        } else if (name == "shellforce") {
            f.shellForce = On(value);
            views::ContourBoxClicked(f, 7);
        } else if (name == "surface") {
            f.surface = std::int16_t(value == "1" ? 1 : value == "2" ? 2 : 0);
        } else {
            bad = name;
            return false;
        }
    }
    return true;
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

// Unity ratio plots (kind 9): what the unity ratio dialog is given.
struct UrOptions {
    int kind = 0;  // 3, 5 or 6; 0 without --ur
    int set = 0;   // results SET, 0 for the case
    std::string sub, tag;
    float lower = 0.001f, upper = 10;
    bool bands = false, labels = false, life = false, geo = false, tables = false;
    int group = 0;
};

// One unity ratio option at argv[i] (its values taken): 1 taken, 0 not one
// of them, -1 bad.
int ParseUrOption(int argc, char** argv, int& i, UrOptions& o)
{
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    if (a == "--ur" && more) {
        return dumptools::ParseInt(argv[++i], 3, 6, o.kind) && o.kind != 4 ? 1 : -1;
    }
    if (a == "--set" && more) {
        return dumptools::ParseInt(argv[++i], 1, 32767, o.set) ? 1 : -1;
    }
    if ((a == "--sub" || a == "--tag") && more) {
        const std::string t = argv[++i];
        if (!results::SubCaseTagValid(t)) {
            return -1;
        }
        (a == "--sub" ? o.sub : o.tag) = t;
        return 1;
    }
    if (a == "--limits" && i + 2 < argc) {
        o.lower = float(common::Val(argv[++i]));
        o.upper = float(common::Val(argv[++i]));
        return 1;
    }
    if (a == "--group" && more) {
        return dumptools::ParseInt(argv[++i], 0, 32767, o.group) ? 1 : -1;
    }
    for (const auto& [name, flag] : {std::pair<const char*, bool*>{"--bands", &o.bands},
                                     {"--labels", &o.labels},
                                     {"--life", &o.life},
                                     {"--geo", &o.geo},
                                     {"--tables", &o.tables}}) {
        if (a == name) {
            *flag = true;
            return 1;
        }
    }
    return 0;
}

// Sets what the unity ratio dialog sets as it starts and loads the ratios.
void LoadUnityRatioPlot(shell::Session& s, results::ResultPlot& plot, draw::Graphics& g, int resultCase,
                        const std::string& caseTitle, const UrOptions& o)
{
    results::ResultPlotState& p = s.plot;
    p.DesignCodeType = std::int16_t(o.kind);
    p.URPlotOptions = {1, std::int16_t(o.geo ? 1 : 0)};
    p.URLabelOption = 1;
    p.URElemLabelOption = std::int16_t(o.labels ? 1 : 0);
    p.URLifeOption = std::int16_t(o.life ? 1 : 0);
    p.URGroupNumber = std::int16_t(o.group);
    p.URPlotLowerLimit = p.URDrawLowerLimit = o.lower;
    p.URPlotUpperLimit = p.URDrawUpperLimit = o.upper;
    p.URSubCase = o.sub;
    g.results.URContours = std::int16_t(o.bands ? 1 : 0);
    p.LegendView = s.CurView;
    if (o.set > 0) {
        s.loads.CurComb = std::to_string(o.set);
        p.URCaseText = "Results SET " + std::to_string(o.set);
        p.URCaseDescription =
            common::Trim(loads::ReadNamedSet(s.store.ModelPath, loads::kResultSetIndex, o.set).Description);
        plot.Ratios().LoadUnityRatios(o.sub.empty() ? 1 : 2);
    } else {
        p.URCaseText = "Result Case " + common::Str(std::int32_t(resultCase));
        p.URCaseDescription = common::Trim(caseTitle);
        if (!o.tag.empty()) {
            p.URFileName = s.store.ModelName + "." + o.tag + results::UnityRatioExtension(o.kind) +
                           std::to_string(resultCase);
        }
        plot.Ratios().LoadUnityRatios(0);
    }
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
    std::string png, record, modeText = "1";
    bool scales = false, buckling = false, magnitudes = false, exportGeometry = false;
    bool beamContours = false, temperatures = false;
    std::vector<std::pair<std::string, std::string>> lineFields, contourFields;
    int refNode = 0, component = 1;
    int code = 14;
    UrOptions urOptions;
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
        } else if (a == "--ref-node" && more) {
            if (!dumptools::ParseInt(argv[++i], 0, 32767, refNode)) {
                return Usage();
            }
        } else if (a == "--mode" && more) {
            modeText = argv[++i];  // answered as typed, as the question takes it
        } else if (a == "--buckling") {
            buckling = true;
        } else if (a == "--component" && more) {
            if (!dumptools::ParseInt(argv[++i], 1, 8, component)) {
                return Usage();
            }
        } else if (a == "--line-settings" && more) {
            if (!SplitFields(argv[++i], lineFields)) {
                return Usage();
            }
        } else if (a == "--contour-settings" && more) {
            if (!SplitFields(argv[++i], contourFields)) {
                return Usage();
            }
        } else if (a == "--axis" && more) {
            const std::string axis = argv[++i];
            if (axis != "both" && axis != "major" && axis != "minor") {
                return Usage();
            }
            lineFields.emplace_back("axis", axis == "major" ? "1" : axis == "minor" ? "2" : "0");
        } else if (a == "--deformed") {
            lineFields.emplace_back("geom", "1");
        } else if (a == "--beam-contours") {
            beamContours = true;
        } else if (a == "--temperatures") {
            temperatures = true;
        } else if (const int ur = ParseUrOption(argc, argv, i, urOptions); ur != 0) {
            if (ur < 0) {
                return Usage();
            }
        } else if (a == "--magnitudes") {
            magnitudes = true;
        } else if (a == "--export") {
            exportGeometry = true;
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
            bool opened = false;
            if (kind == 10) {
                // A mode shape reads the modal file alone, chosen as the menu
                // command chooses it.
                v.ViewResultCase = -1;
                s.plot.ModePlotKind = buckling ? 1 : 0;
                view.prompter.QueueText(std::string(argv[2]));
                view.prompter.QueueText(modeText);
                plot.painters.PlotDeflectedShape(0);
                opened = v.ViewPlotKind == 10;
            } else {
                opened = plot.OpenCase(std::int16_t(resultCase));
            }
            if (!opened) {
                std::cerr << "resplot: case " << resultCase << " of " << modelPath << " could not be read\n";
                for (const std::string& m : view.prompter.Messages()) {
                    std::cerr << m << "\n";
                }
                status = 1;
            } else {
                if (kind != 10) {
                    v.ViewCaseTitle = resultsState.Active(s).CombTitle();
                    // The vector plots are set up by their command below.
                    v.ViewPlotKind = std::int16_t(kind == 11 || kind == 12 ? 0 : kind);
                    v.ViewPlotItem = std::int16_t(item);
                }
                s.DeflRefNode = std::int16_t(refNode);
                s.plot.ShowMagnitudes = magnitudes ? 1 : 0;
                // The settings dialogs' boxes, applied as the dialogs apply them.
                std::string bad;
                if (!lineFields.empty()) {
                    views::LineSettingsForm f = views::LoadLineSettings(s, view.graphics.results);
                    f.magnitudes = magnitudes;
                    if (!SetLineFields(f, lineFields, bad)) {
                        std::cerr << "resplot: unknown line setting " << bad << "\n";
                        return 2;
                    }
                    views::ApplyLineSettings(s, view.graphics.results, f);
                }
                if (!contourFields.empty()) {
                    views::ContourSettingsForm f = views::LoadContourSettings(s, view.graphics.results);
                    if (!SetContourFields(f, contourFields, bad)) {
                        std::cerr << "resplot: unknown contour setting " << bad << "\n";
                        return 2;
                    }
                    std::int16_t rescale = 0;
                    views::ApplyContourSettings(s, f, rescale);
                }
                view.graphics.results.BeamStressContours = beamContours ? 1 : 0;
                if (temperatures) {
                    s.ToolPlotTemp = 1;
                    if (s.services.ScaleForceVectors) {
                        s.services.ScaleForceVectors();
                    }
                }
                if (kind == 11 || kind == 12) {
                    // The set-up reopens the case's file: one it cannot read is
                    // reported, and the plot is not drawn.
                    s.RunOperation(results::VectorPlotOperation(std::int16_t(kind), component - 1),
                                   "Vector plots");
                    if (v.ViewPlotKind != kind) {
                        for (const std::string& m : view.prompter.Messages()) {
                            std::cerr << m << "\n";
                        }
                        status = 1;
                    }
                }
                if (kind == 8 || kind == 10) {
                    s.store.view.ResultsShown = 1;
                } else if (kind == 9) {
                    s.store.view.ResultsShown = 3;
                    if (urOptions.kind != 0) {
                        LoadUnityRatioPlot(s, plot, view.graphics, resultCase, v.ViewCaseTitle, urOptions);
                        for (const std::string& m : view.prompter.Messages()) {
                            std::cerr << m << "\n";
                        }
                    }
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
                if (kind == 9 && urOptions.tables) {
                    results::UnityRatios& ur = plot.Ratios();
                    for (int e = 1; e <= s.store.ElementCount; ++e) {
                        std::cout << e << " " << common::ShortFormSingle(ur.Ratio(e)) << " " << ur.Case(e)
                                  << " " << common::ShortFormSingle(ur.RatioEnd2(e)) << " " << ur.CaseEnd2(e)
                                  << "\n";
                    }
                }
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
                    std::snprintf(text, sizeof text, "%.9g", double(view.graphics.results.DeflectionScale));
                    std::cout << "DeflectionScale " << text << "\n";
                    std::cout << "DiagramPoints " << s.plot.DiagramPoints << "\n";
                    std::cout << "DiagramAxis " << s.plot.DiagramAxis << "\n";
                    std::cout << "ContourCount " << s.colours.ContourCount << "\n";
                    std::snprintf(text, sizeof text, "%.9g %.9g", double(s.plot.LegendMin),
                                  double(s.plot.LegendMax));
                    std::cout << "Legend " << text << "\n";
                }
                if (!png.empty() && !WritePng(image, host.legend.get(), png)) {
                    std::cerr << "resplot: the picture could not be written to " << png << "\n";
                    status = 1;
                }
                if (exportGeometry) {
                    const std::size_t before = view.prompter.Messages().size();
                    const bool written =
                        s.services.WriteDisplacedGeometry && s.services.WriteDisplacedGeometry();
                    const std::vector<std::string> messages = view.prompter.Messages();
                    for (std::size_t k = before; k < messages.size(); ++k) {
                        (written ? std::cout : std::cerr) << messages[k] << "\n";
                    }
                    if (!written) {
                        status = 1;
                    }
                }
            }
        }
    }
    return status;
}
