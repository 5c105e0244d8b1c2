// resplot <model path> <case> [--kind K] [--item I] [--view iso|xy|zy|xz]
//         [--size WxH] [--png FILE] [--record FILE] [--scales]
//         [--ref-node N] [--mode M] [--buckling] [--component C] [--magnitudes]
//         [--export] [--axis both|major|minor] [--beam-contours] [--deformed]
//         [--temperatures] [--line-settings F=V,...] [--contour-settings F=V,...]
//         [--contour-kind stress|disp|force] [--surface top|bottom|mid] [--lines]
//         [--central]
//         [--step up|down [--times n]] [--anim-frames A.png B.png [--undeformed]]
//         [--time-history N [--start S --end E --inc I --speed V]] [--disp-vectors N]
//
// Draws a result plot of a saved model offscreen as the main program draws it
// in view 1, for developers and tests. The model set is read as the main
// program opens it, the case is taken as the open-results command takes it
// (its header read, then the range scan for the automatic scales), and the
// plot kind and item are set as the plot commands set them. The view is the
// iso view or one of the three plane views; the picture (with the contour
// legend box in its corner when the plot has one) is written as a PNG, and
// with --record every drawing call of that same picture goes, one line each,
// to a text file, a text's line ending with its size as drawn ("40x11").
//
// Kind 8 takes the node of relative deflections from --ref-node. Kind 10 is
// chosen as its menu command chooses it, with the case (naming the modal
// file; no results file is read) and the mode (--mode, 1 by default) as the
// answers to its two questions (a mode the file does not hold is refused:
// status 1 and the message); --buckling shows buckling modes. Kinds 11 and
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
// Kinds 20 to 30 are the contour plots of the "&FE-Plots" items, captioned
// as the menu names them, drawn after the range pass the item runs (with
// "Auto-Scale" on). --contour-kind, --surface, --lines (contour lines in place
// of filled bands) and --central set what the contour settings dialog sets,
// after --contour-settings. The record of a plot with contour lines ends with
// a line "contour lines" and the segments drawn in the contour pens.
//
// The model in motion, after the plot is drawn: --step steps the view to
// the next (up) or previous (down) case of the processed-results index, or
// mode of a mode shape, n times (1 by default), printing for each step a
// line "Case N" with the case reached and then the caption line. A step
// that cannot be made (no case or mode beyond the view's in that direction,
// or a case that cannot be read) ends the program with status 1 and what the
// status line or the messages said on standard error. A case
// without a results file may be named: its plot is the model alone, and the
// first step reaches the nearest case that has results, drawn at the scales
// of its own range scan.
// --anim-frames starts "Animate Displacements" on the plot and writes its
// two pictures as PNGs (the second frame of a deflected shape is the
// undeformed model with --undeformed, else the same case). --time-history
// replays time-history file N (start and end in per cent, 0 and 100 by
// default, increment 1, speed 100: no pause) and --disp-vectors draws the
// node paths of file N; with --record the record holds that drawing, a line
// "step k" before each step of the replay. A time history that cannot be
// read ends the program with status 1 and its message on standard error.
//
// Kind 9 with --ur 3, 5 or 6 loads the unity ratio files of that kind as the
// unity ratio dialog does ("Show UR Value" on, limits 0.001 and 10 unless
// --limits gives them): of the case (with code tag --tag), or of results SET
// --set (only the files tagged --sub when given). --bands colours every line
// element by its contour band, --labels adds element and node labels, --life
// shows 1/ratio, --geo the section in place of the element number, --group
// puts the plotted elements into that group. --tables then prints the four
// tables, one element a line: label, ratio, case, end-2 ratio, end-2 case.
// A ratio file that is missing or damaged is told on standard error and ends
// the program with status 1 (the plot is still drawn without its ratios).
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
#include "app/results/fe_contours.h"
#include "app/results/plot_commands.h"
#include "app/results/plot_motion.h"
#include "app/results/result_plot.h"
#include "app/results/results_state.h"
#include "app/results/unity_ratios.h"
#include "app/results/vectors.h"
#include "app/shell/result_menus.h"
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
    std::cerr
        << "usage: resplot <model path> <case> [--kind K] [--item I] [--view iso|xy|zy|xz]\n"
           "               [--size WxH] [--png FILE] [--record FILE] [--scales]\n"
           "               [--ref-node N] [--mode M] [--buckling] [--component 1..8] [--magnitudes]\n"
           "               [--export] [--axis both|major|minor] [--beam-contours] [--deformed]\n"
           "               [--temperatures] [--line-settings F=V,...] [--contour-settings F=V,...]\n"
           "               [--contour-kind stress|disp|force] [--surface top|bottom|mid] [--lines]\n"
           "               [--central]\n"
           "               [--ur 3|5|6 [--set N [--sub TAG]] [--tag TAG] [--limits LO HI] [--bands]\n"
           "                [--labels] [--life] [--geo] [--group N] [--tables]]\n"
           "               [--step up|down [--times n]] [--anim-frames A.png B.png [--undeformed]]\n"
           "               [--time-history N [--start S --end E --inc I --speed V]] [--disp-vectors N]\n"
           "       kind 0..30 (1-6 diagrams, 8 deflections, 9 unity ratios, 10 modes,\n"
           "       11 couple and 12 reaction vectors, 20-30 contours); item 0..5;\n"
           "       size 200..8000 pixels each way (1200x800 by default)\n";
    return 2;
}

// The caption of the "&FE-Plots" item of plot kind 20..30, from the menu.
std::string ContourCaption(int kind)
{
    const std::string name = shell::Indexed(shell::kFeContourItems, kind - results::kFirstContourKind);
    for (const shell::MenuItem& item : shell::ResultMenuItems()) {
        if (item.name == name) {
            return item.caption;
        }
    }
    return {};
}

// What the contour settings dialog would set for the contour plots, given on
// the command line (-1 where not given).
struct ContourOptions {
    int kind = -1, surface = -1;
    bool lines = false, central = false;
};

// One contour option at argv[i]: 1 taken, 0 not one of them, -1 bad.
int ParseContourOption(int argc, char** argv, int& i, ContourOptions& o)
{
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    auto choose = [&](std::initializer_list<const char*> names, int& out) {
        const std::string v = argv[++i];
        int k = 0;
        for (const char* n : names) {
            if (v == n) {
                out = k;
                return 1;
            }
            ++k;
        }
        return -1;
    };
    if (a == "--contour-kind" && more) {
        return choose({"stress", "disp", "force"}, o.kind);
    }
    if (a == "--surface" && more) {
        return choose({"top", "bottom", "mid"}, o.surface);
    }
    if (a == "--lines" || a == "--central") {
        (a == "--lines" ? o.lines : o.central) = true;
        return 1;
    }
    return 0;
}

// The fields of a settings option, "name=value,name=value"; false on a
// field without "=", told on the error stream (a decimal comma in a value
// shows this way: "points=4,5" holds the field "5").
bool SplitFields(const std::string& option, const std::string& text,
                 std::vector<std::pair<std::string, std::string>>& out)
{
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        const std::string field = text.substr(at, end - at);
        const std::size_t eq = field.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "resplot: " << option << " refused: field \"" << field
                      << "\" is not name=value (a comma separates the fields; a decimal point is a point)\n";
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
    gfx::Canvas* ContourLegendCanvas(int view) override { return FitContourLegend(view, {0, 0}); }
    gfx::Canvas* FitContourLegend(int /*view*/, gfx::Size least) override
    {
        const gfx::Size size{std::max(least.cx, draw::kContourLegendBox.cx),
                             least.cy > 0 ? least.cy : draw::kContourLegendBox.cy};
        if (!legend || legend->SurfaceSize().cx != size.cx || legend->SurfaceSize().cy != size.cy) {
            legend = std::make_unique<ui::ImageCanvas>(size.cx, size.cy, gfx::kBlack);
            legendRecord.reset();
        }
        if (recording) {
            // The box's drawing is recorded as it is drawn, as the view's is.
            if (!legendRecord) {
                legendRecord = std::make_unique<gfx::Recorder>(*legend);
            }
            return legendRecord.get();
        }
        return legend.get();
    }
    std::unique_ptr<ui::ImageCanvas> legend;
    bool recording = false;
    std::unique_ptr<gfx::Recorder> legendRecord;
    // The picture of the view as it stands, for the animation's frames.
    draw::ViewImage CaptureView(int /*view*/) override
    {
        draw::ViewImage out;
        const auto* picture = dynamic_cast<const ui::ImageCanvas*>(canvas);
        if (picture == nullptr) {
            return out;
        }
        const QImage image = picture->Image().convertToFormat(QImage::Format_ARGB32);
        out.Width = image.width();
        out.Height = image.height();
        for (int y = 0; y < out.Height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            out.Pixels.insert(out.Pixels.end(), row, row + out.Width);
        }
        return out;
    }
    // The overlay of the time-history replay: a recorder that keeps every
    // step (the record), or a transparent picture cleared for each step.
    gfx::Canvas* OverlayCanvas(int /*view*/) override { return overlay; }
    void ClearOverlay(int /*view*/) override
    {
        if (ownOverlay && overlay == ownOverlay.get()) {
            const gfx::Size size = ownOverlay->SurfaceSize();
            ownOverlay =
                std::make_unique<ui::ImageCanvas>(ui::ImageCanvas::Transparent{}, size.cx, std::abs(size.cy));
            overlay = ownOverlay.get();
        }
    }
    gfx::Canvas* overlay = nullptr;
    std::unique_ptr<ui::ImageCanvas> ownOverlay;
};

// The picture with the legend box laid in at its place (0, 30 twips), written
// whole or not at all.
bool WritePng(const ui::ImageCanvas& picture, const ui::ImageCanvas* legend, const std::string& path)
{
    QImage image = picture.Image().copy();
    if (legend != nullptr) {
        QPainter painter(&image);
        painter.drawImage(draw::kContourLegendCorner.x, draw::kContourLegendCorner.y, legend->Image());
    }
    return ui::SavePng(image, path);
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
        return dumptools::ArgumentInt("resplot", argv, ++i, 3, 6, o.kind) && o.kind != 4 ? 1 : -1;
    }
    if (a == "--set" && more) {
        return dumptools::ArgumentInt("resplot", argv, ++i, 1, 32767, o.set) ? 1 : -1;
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
        const bool lower = dumptools::ArgumentReal("resplot", argv, ++i, o.lower);
        return lower && dumptools::ArgumentReal("resplot", argv, ++i, o.upper) ? 1 : -1;
    }
    if (a == "--group" && more) {
        return dumptools::ArgumentInt("resplot", argv, ++i, 0, 32767, o.group) ? 1 : -1;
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

// The motion options (taken after the plot is drawn).
struct MotionOptions {
    int step = -1;  // 1 up, 0 down
    int times = 1;
    std::string frameA, frameB;
    bool undeformed = false;
    int history = -1, paths = -1;  // time-history file of the replay, of the paths
    int start = 0, end = 100, inc = 1, speed = 100;
};

// One motion option at argv[i]: 1 taken, 0 not one of them, -1 bad.
int ParseMotionOption(int argc, char** argv, int& i, MotionOptions& o)
{
    const std::string a = argv[i];
    const bool more = i + 1 < argc;
    const std::pair<const char*, std::pair<int*, std::pair<int, int>>> numbers[] = {
        {"--times", {&o.times, {1, 1000}}},
        {"--time-history", {&o.history, {0, 32767}}},
        {"--disp-vectors", {&o.paths, {0, 32767}}},
        {"--start", {&o.start, {0, 100}}},
        {"--end", {&o.end, {0, 100}}},
        {"--inc", {&o.inc, {1, 32767}}},
        {"--speed", {&o.speed, {-100, 100}}}};
    for (const auto& [name, target] : numbers) {
        if (a == name) {
            return more && dumptools::ArgumentInt("resplot", argv, ++i, target.second.first,
                                                  target.second.second, *target.first)
                       ? 1
                       : -1;
        }
    }
    if (a == "--step" && more) {
        const std::string d = argv[++i];
        o.step = d == "up" ? 1 : d == "down" ? 0 : -1;
        return o.step < 0 ? -1 : 1;
    }
    if (a == "--anim-frames" && i + 2 < argc) {
        o.frameA = argv[++i];
        o.frameB = argv[++i];
        return 1;
    }
    if (a == "--undeformed") {
        o.undeformed = true;
        return 1;
    }
    return 0;
}

// Writes a kept picture as a PNG, through a temporary name.
bool WriteFrame(const draw::ViewImage& frame, const std::string& path)
{
    if (frame.Empty()) {
        return false;
    }
    const QImage image(reinterpret_cast<const uchar*>(frame.Pixels.data()), frame.Width, frame.Height,
                       QImage::Format_ARGB32);
    return ui::SavePng(image, path);
}

// The motion options on the drawn plot; false, after telling why, when one failed.
bool RunMotion(shell::Session& s, results::ResultPlot& plot, PlotHost& host,
               common::ScriptedPrompter& prompter, gfx::Recorder& recorder, const MotionOptions& o,
               const std::string& record)
{
    const std::size_t told = prompter.Messages().size();
    auto fail = [&](const std::string& why) {
        // The messages given on the way are on standard error already.
        std::cerr << "resplot: " << why << "\n";
        return false;
    };
    const views::ViewRecord& v = s.views.at(std::size_t(s.CurView));
    for (int k = 0; o.step >= 0 && k < o.times; ++k) {
        if (!plot.Commands().ResultScan(o.step)) {
            const std::string& notice = plot.Commands().Notice();
            return fail(notice.empty() ? "the view could not be stepped" : notice);
        }
        std::cout << "Case " << (v.ViewPlotKind == 10 ? s.ModeNumber : v.ViewResultCase) << "\n"
                  << s.plot.LastPlotCaption << "\n";
    }
    results::PlotMotion& motion = plot.Motion();
    if (!o.frameA.empty()) {
        prompter.QueueAnswer(o.undeformed ? common::Answer::Yes : common::Answer::No);
        motion.ToggleAnimation();
        const bool written =
            WriteFrame(motion.Frames()[0], o.frameA) && WriteFrame(motion.Frames()[1], o.frameB);
        motion.StopAnimation();
        if (!written) {
            return fail("the animation frames could not be written");
        }
    }
    if (o.history < 0 && o.paths < 0) {
        return true;
    }
    // The settings the time plot dialog would hand over, and the record.
    s.TaskMode = shell::kTaskOutputResults;
    const int file = o.history >= 0 ? o.history : o.paths;
    s.services.Forms["frmTimePlot"] = [&s, &o, file] {
        s.plot.TimePlotSettings = {std::int16_t(file), std::int16_t(o.inc), std::int16_t(o.start),
                                   std::int16_t(o.speed), std::int16_t(o.end)};
    };
    std::vector<std::string> lines;
    auto flush = [&] {
        for (const std::string& line : recorder.Lines()) {
            lines.push_back(line);
        }
        recorder.Clear();
    };
    gfx::Canvas* const picture = host.canvas;
    host.ownOverlay = std::make_unique<ui::ImageCanvas>(
        ui::ImageCanvas::Transparent{}, picture->SurfaceSize().cx, std::abs(picture->SurfaceSize().cy));
    recorder.Clear();
    if (!record.empty()) {
        motion.OnStep = [&](std::int32_t k) {
            flush();
            lines.push_back("step " + std::to_string(k));
        };
    }
    host.overlay = record.empty() ? static_cast<gfx::Canvas*>(host.ownOverlay.get()) : &recorder;
    if (o.paths >= 0 && !record.empty()) {
        host.canvas = &recorder;
    }
    motion.TimeHistory(o.history >= 0 ? 0 : 1);
    flush();
    host.canvas = picture;
    host.overlay = nullptr;
    host.ownOverlay.reset();
    motion.OnStep = nullptr;
    if (prompter.Messages().size() > told) {
        return fail("the time history could not be drawn");
    }
    if (!record.empty()) {
        std::ofstream out(record, std::ios::binary);
        for (const std::string& line : lines) {
            out << line << "\n";
        }
        if (!out) {
            return fail("the record could not be written to " + record);
        }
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
    if (!dumptools::ArgumentInt("resplot", argv, 2, 0, 32767, resultCase)) {
        return Usage();
    }
    std::string png, record, modeText = "1";
    bool scales = false, buckling = false, magnitudes = false, exportGeometry = false;
    bool beamContours = false, temperatures = false;
    std::vector<std::pair<std::string, std::string>> lineFields, contourFields;
    int refNode = 0, component = 1;
    int code = 14;
    UrOptions urOptions;
    ContourOptions contourOptions;
    MotionOptions motionOptions;
    const std::map<std::string, int> views{{"iso", 14}, {"xy", 15}, {"zy", 16}, {"xz", 17}};
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--scales") {
            scales = true;
        } else if (a == "--kind" && more) {
            if (!dumptools::ArgumentInt("resplot", argv, ++i, 0, 30, kind)) {
                return Usage();
            }
        } else if (a == "--item" && more) {
            if (!dumptools::ArgumentInt("resplot", argv, ++i, 0, 5, item)) {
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
            std::string why = x == std::string::npos ? "\"" + size + "\" is not WxH" : std::string();
            auto side = [&](const char* name, std::string_view text, int& out) {
                if (why.empty() && !dumptools::WholeRefusal(text, 200, 8000, out).empty()) {
                    why = std::string("the ") + name + " \"" + std::string(text) +
                          "\" is not a whole number from 200 to 8000";
                }
            };
            if (why.empty()) {
                side("width", std::string_view(size).substr(0, x), width);
                side("height", std::string_view(size).substr(x + 1), height);
            }
            if (!why.empty()) {
                std::cerr << "resplot: --size refused: " << why << "\n";
                return Usage();
            }
        } else if (a == "--png" && more) {
            png = argv[++i];
        } else if (a == "--record" && more) {
            record = argv[++i];
        } else if (a == "--ref-node" && more) {
            if (!dumptools::ArgumentInt("resplot", argv, ++i, 0, 32767, refNode)) {
                return Usage();
            }
        } else if (a == "--mode" && more) {
            modeText = argv[++i];  // answered as typed, as the question takes it
        } else if (a == "--buckling") {
            buckling = true;
        } else if (a == "--component" && more) {
            if (!dumptools::ArgumentInt("resplot", argv, ++i, 1, 8, component)) {
                return Usage();
            }
        } else if (a == "--line-settings" && more) {
            ++i;
            if (!SplitFields(a, argv[i], lineFields)) {
                return Usage();
            }
        } else if (a == "--contour-settings" && more) {
            ++i;
            if (!SplitFields(a, argv[i], contourFields)) {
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
        } else if (const int co = ParseContourOption(argc, argv, i, contourOptions); co != 0) {
            if (co < 0) {
                return Usage();
            }
        } else if (const int mo = ParseMotionOption(argc, argv, i, motionOptions); mo != 0) {
            if (mo < 0) {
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
    // The record of the plot is taken in front of the picture, in its one
    // pass: what it holds is what the PNG shows, texts measured as drawn.
    gfx::Recorder picture(image);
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
                // Stepping goes from a case without results to the next one
                // that has them, as the results menu steps; the plot of the
                // named case is then the model without results. A file that
                // is there but cannot be read still ends the run.
                if (!opened && motionOptions.step >= 0 &&
                    !common::FileExistsNoCase(
                        results::ResultsFile::PathOf(modelPath, std::int16_t(resultCase)))) {
                    opened = true;
                }
            }
            if (!opened) {
                // A mode refused has said why (the view's messages go to
                // standard error as they are given); a case not read is named.
                if (kind != 10 || view.prompter.Messages().empty()) {
                    std::cerr << "resplot: case " << resultCase << " of " << modelPath
                              << " could not be read\n";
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
                    if (const std::string refusal = views::ApplyLineSettings(s, view.graphics.results, f);
                        !refusal.empty()) {
                        std::cerr << "resplot: " << refusal << "\n";
                        return 2;
                    }
                }
                if (!contourFields.empty()) {
                    views::ContourSettingsForm f = views::LoadContourSettings(s, view.graphics.results);
                    if (!SetContourFields(f, contourFields, bad)) {
                        std::cerr << "resplot: unknown contour setting " << bad << "\n";
                        return 2;
                    }
                    std::int16_t rescale = 0;
                    if (const std::string refusal = views::ApplyContourSettings(s, f, rescale);
                        !refusal.empty()) {
                        std::cerr << "resplot: " << refusal << "\n";
                        return 2;
                    }
                }
                if (contourOptions.kind >= 0) {
                    s.plot.ContourKind = std::int16_t(contourOptions.kind);
                }
                if (contourOptions.surface >= 0) {
                    s.plot.ShellSurface = std::int16_t(contourOptions.surface);
                }
                if (contourOptions.lines) {
                    s.store.view.ContourFilled = 0;
                }
                if (contourOptions.central) {
                    s.plot.ContourCentralInterp = 1;
                }
                view.graphics.results.BeamStressContours = beamContours ? 1 : 0;
                if (kind >= 1 && kind <= 6 && item == 2) {
                    // A stress item, headed in its legend as the Plots menu heads it.
                    s.plot.PlotCaption = results::StressItemCaption(kind);
                    s.plot.LegendView = std::int16_t(s.CurView);
                }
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
                        status = 1;  // the results side has said why
                    }
                }
                if (kind == 8 || kind == 10) {
                    s.store.view.ResultsShown = 1;
                } else if (kind == 9) {
                    s.store.view.ResultsShown = 3;
                    if (urOptions.kind != 0) {
                        // A ratio file that is missing or damaged is told, and
                        // the run fails; the plot is still drawn without it.
                        const std::size_t before = view.prompter.Messages().size();
                        LoadUnityRatioPlot(s, plot, view.graphics, resultCase, v.ViewCaseTitle, urOptions);
                        if (view.prompter.Messages().size() > before) {
                            status = 1;
                        }
                    }
                } else if (kind != 0) {
                    s.store.view.ResultsShown = 2;
                    s.ContourOnDeformed = 0;
                }
                if (kind >= results::kFirstContourKind) {
                    s.plot.PlotCaption = ContourCaption(kind);
                    s.plot.LegendView = std::int16_t(s.CurView);
                    plot.RefreshContourPlot(s.store.view.ContourAutoScale);
                }
                if (!record.empty()) {
                    // A contour plot whose range is met as it is drawn is
                    // drawn twice over, the second time at the levels of
                    // that range; once the range is met it is drawn once.
                    // The record is of that one pass, the picture's.
                    if (kind >= results::kFirstContourKind || beamContours) {
                        view.graphics.ViewCommand(std::int16_t(code));
                    }
                    host.canvas = &picture;
                    picture.Resync();
                    host.recording = true;
                    host.legendRecord.reset();
                    view.graphics.ViewCommand(std::int16_t(code));
                    host.recording = false;
                    std::ofstream out(record, std::ios::binary);
                    // A text's line ends with its size as drawn ("40x11").
                    auto write = [&](const gfx::Recorder& r) {
                        for (const gfx::Recorder::Entry& e : r.Entries()) {
                            out << e.line;
                            if (e.kind == "text") {
                                out << " " << e.extent.cx << "x" << e.extent.cy;
                            }
                            out << "\n";
                        }
                    };
                    write(picture);
                    // The contour legend box where the picture shows it, its
                    // drawing in the box's own pixels.
                    if (host.legendRecord && !host.legendRecord->Entries().empty()) {
                        const gfx::Size box = host.legend->SurfaceSize();
                        out << "legend " << draw::kContourLegendCorner.x << ","
                            << draw::kContourLegendCorner.y << " " << box.cx << "x" << box.cy << "\n";
                        write(*host.legendRecord);
                    }
                    if (kind >= results::kFirstContourKind && s.store.view.ContourFilled != 1) {
                        out << "contour lines\n";
                        for (const gfx::Recorder::Entry& e : picture.OfKind("line")) {
                            for (const shell::Pen& pen : s.colours.ContourPens) {
                                if (e.state.pen == draw::CanvasPen(pen)) {
                                    out << e.line << "\n";
                                    break;
                                }
                            }
                        }
                    }
                    if (!out) {
                        std::cerr << "resplot: the record could not be written to " << record << "\n";
                        status = 1;
                    }
                    host.canvas = &image;
                } else {
                    view.graphics.ViewCommand(std::int16_t(code));
                }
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
                if (!RunMotion(s, plot, host, view.prompter, recorder, motionOptions, record)) {
                    status = 1;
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
