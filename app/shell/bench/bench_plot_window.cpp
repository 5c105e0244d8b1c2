// bench_plot_window: result plots of a large grid turned and fitted in the
// main window, as a user does it.
//
// The grid of bench_result_plots --window (15 x 15 nodes a floor, 22 floors,
// 13,965 members, the same results of case 1) is opened in Pelgrave's main
// window, which is shown (offscreen unless a display is named), in the
// Output/Results task with case 1. For the plain model view and then the
// plots chosen from the Plots menu (the moment diagram, and the bending
// stress contours after "Stress Contour Plot Switch", each without and with
// "Show Magnitudes") the view window's own
// buttons are pressed: Rotate (turned on and back by its pair) and Full,
// each `steps` times. A step is timed from the press until the view window
// has painted the new picture, by the clock and by the CPU time of the
// process (goal: every step under 0.25 s):
//   <plot>: rotate <median> / <worst> ms (CPU <median> / <worst> ms), full ...
// The model view and the moment diagram are the reference of the same run.
//
// Usage: bench_plot_window [--keep <folder>] [--image <prefix>] [--steps <n>]
//   --image writes the view window's picture after the last step of each
//   plot as <prefix>-<plot>.png.
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QToolButton>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/model/store/model_lock.h"
#include "app/model/store/model_store.h"
#include "app/results/bench/plot_models.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/startup.h"
#include "app/shell/tool_buttons.h"
#include "app/views/forms/view_window.h"
#include "common/bench_figures.h"
#include "common/prompter.h"
#include "ui/painter_canvas.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double CpuMillis()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A user folder and settings for the main window: the installation file
// and the user's settings naming it, as the registration leaves them, and a
// stand-in for the program in the program folder.
shell::SettingsPaths Install(const fs::path& folder)
{
    const fs::path program = folder / "bin", user = folder / "user", config = folder / "config";
    for (const fs::path& p : {program, user, config}) {
        fs::create_directories(p);
    }
    const std::string setup = "[Setup]\nFiles1=" + user.string() + "\nFiles2=" + program.string() + "\n";
    std::ofstream(program / "install.ini", std::ios::binary) << setup;
    std::ofstream(config / "user.ini", std::ios::binary) << setup;
    // The window looks for its own program in the program folder.
    std::ofstream(program / "Pelgrave", std::ios::binary) << "#!/bin/sh\nexit 0\n";
    fs::permissions(program / "Pelgrave", fs::perms::owner_all);
    return {program / "install.ini", config / "user.ini", program};
}

struct Step {
    std::vector<double> wall, cpu;
};

// Presses button `name` and waits until the window has painted what it drew.
void Press(shellforms::FrmMDI& mdi, const std::string& name, Step& step)
{
    auto* button = qobject_cast<QToolButton*>(mdi.Control(name));
    if (button == nullptr) {
        std::cerr << "bench_plot_window: no button " << name << "\n";
        std::exit(1);
    }
    const Clock::time_point at = Clock::now();
    const double cpu = CpuMillis();
    button->click();
    QApplication::processEvents();
    step.wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - at).count());
    step.cpu.push_back(CpuMillis() - cpu);
}

std::string Figures(const Step& s)
{
    const common::BenchFigures w = common::Summarise(s.wall), c = common::Summarise(s.cpu);
    char text[120];
    std::snprintf(text, sizeof text, "%.1f / %.1f ms (CPU %.1f / %.1f ms)", w.median, w.worst, c.median,
                  c.worst);
    return text;
}

int Run(const fs::path& folder, const std::string& image, int steps)
{
    const std::string modelPath = plotbench::WriteGrid(folder / "grid");
    if (modelPath.empty()) {
        return 1;
    }
    const shell::SettingsPaths paths = Install(folder);
    common::ScriptedPrompter prompter;
    prompter.echoToStderr = true;
    model::ModelStore store;
    int status = 0;
    {
        shellforms::FrmMDI mdi(store);
        mdi.SetPrompter(&prompter);
        if (!mdi.StartUp(modelPath + ".XYZ", paths)) {
            std::cerr << "bench_plot_window: the main window could not start on " << modelPath << "\n";
            return 1;
        }
        mdi.resize(1600, 1000);
        mdi.show();
        QApplication::processEvents();
        shell::Session& s = mdi.session();
        auto trigger = [&](const std::string& name) {
            QAction* a = mdi.Action(name);
            if (a == nullptr) {
                std::cerr << "bench_plot_window: no menu item " << name << "\n";
                std::exit(1);
            }
            a->trigger();
            QApplication::processEvents();
        };
        trigger(shell::Indexed("mnuTASK", 5));  // Output/Results
        // The case chooser answers case 1.
        s.services.SelectCase = [&s](std::int16_t) {
            s.views.at(std::size_t(s.CurView)).ViewResultCase = 1;
            return true;
        };
        const viewforms::ViewWindow* view = mdi.ActiveView();
        if (view == nullptr) {
            std::cerr << "bench_plot_window: no view window\n";
            return 1;
        }
        std::printf("grid: %d line elements, view window %d x %d, steps (median / worst of %d)\n",
                    int(store.ElementCount), view->width(), view->height(), steps);
        struct Plot {
            const char* name;
            std::vector<std::string> items;  // menu items chosen in turn
            std::int16_t magnitudes;         // "Show Magnitudes"
        };
        const Plot plots[] = {
            {"model view", {}, 0},
            {"moment diagram", {shell::Indexed("mnuPLOT", 3)}, 0},
            {"moment diagram, labelled", {shell::Indexed("mnuPLOT", 3)}, 1},
            {"bending stress contours", {shell::kStressContourSwitch, shell::Indexed("mnuPLOTS", 3)}, 0},
            {"bending stress contours, labelled", {shell::Indexed("mnuPLOTS", 3)}, 1}};
        for (const Plot& pl : plots) {
            s.plot.ShowMagnitudes = pl.magnitudes;
            for (const std::string& item : pl.items) {
                trigger(item);
            }
            Step rotate, full;
            for (int i = 0; i < steps; ++i) {
                Press(mdi, shell::ViewButtonName(i % 2 == 0 ? 6 : 9), rotate);
            }
            for (int i = 0; i < steps; ++i) {
                Press(mdi, shell::ViewButtonName(2), full);
            }
            std::printf("%s: rotate %s, full %s\n", pl.name, Figures(rotate).c_str(), Figures(full).c_str());
            if (!pl.items.empty()) {
                std::printf("(caption: %s)\n", s.plot.LastPlotCaption.c_str());
            }
            if (!image.empty()) {
                std::string file = image + "-" + pl.name + ".png";
                for (char& c : file) {
                    c = c == ' ' ? '-' : c;
                }
                if (!view->Capture().save(QString::fromStdString(file))) {
                    std::cerr << "bench_plot_window: " << file << " could not be written\n";
                    status = 1;
                }
            }
        }
    }
    model::LockModel(store, model::kLockRelease, prompter);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path keep;
    std::string image;
    int steps = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--keep" && i + 1 < argc) {
            keep = argv[++i];
        } else if (a == "--image" && i + 1 < argc) {
            image = argv[++i];
        } else if (a == "--steps" && i + 1 < argc) {
            steps = std::max(1, std::atoi(argv[++i]));
        } else {
            std::cerr << "usage: bench_plot_window [--keep <folder>] [--image <prefix>] [--steps <n>]\n";
            return 2;
        }
    }
    const fs::path folder =
        keep.empty() ? fs::temp_directory_path() / ("bench_plot_window-" + std::to_string(::getpid())) : keep;
    fs::create_directories(folder);
    ui::EnsureApplication();
    const int status = Run(folder, image, steps);
    if (keep.empty()) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    return status;
}
