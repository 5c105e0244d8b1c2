// modelview <model path> --pdf <file> [--dpi N] [--portrait] prints view 1
// (fitted) through the graphics print into a PDF file: one landscape page at
// 300 dots per inch unless told otherwise.
//
// modelview <model path> <png> [<width> <height> [<view command>]]: draws a
// saved model offscreen as the main program draws it in view 1 and writes the
// picture as a PNG file.
//
// Either form takes, after its other arguments, --case N: the picture of the
// Load Definition task with load case N opened and its loads drawn, and
// --labels: the view shows entity labels (the value labels of the loads),
// and --saved-view N: view 1 as saved view N of the model shows it (read and
// applied as "Open View from File" does, with its dimension lines) in place
// of the view command; a view number not in use is told and nothing is
// written (exit 1).
//
// The model is read as the main program reads it (capacities from the
// config.ini beside the model when there is one); view 1 gets its defaults
// and the display switches of the model's file; the visibility is computed
// and view command 2 (fit) runs, or the command given (14 iso, 15 to 17 the
// plane views, ...). The picture is 1200 x 800 pixels unless a size is given.
// The PNG is written whole or not at all; the program ends with 1 when the
// model cannot be read or the picture cannot be written.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "app/draw/offscreen.h"
#include "app/loads/display/load_symbols.h"
#include "app/loads/load_interpreter.h"
#include "app/model/store/capacities.h"
#include "app/shell/main_session.h"
#include "app/shell/tasks.h"
#include "app/views/saved_views.h"
#include "app/views/view_windows.h"
#include "common/files.h"
#include "common/model_names.h"
#include "tools/offscreen_model.h"
#include "ui/image_canvas.h"
#include "ui/painter_canvas.h"
#include "ui/printer_canvas.h"

namespace {

int Usage()
{
    std::cerr
        << "usage: modelview <model path> <png> [<width> <height> [<view command>]] [--case N] [--labels]\n"
           "                 [--saved-view N]\n"
           "       modelview <model path> --pdf <file> [--dpi N] [--portrait] [--case N] [--labels]\n"
           "                 [--saved-view N]\n"
           "       width and height 200..8000 pixels (1200 x 800 by default); view command 0..18\n"
           "       (2 fit by default, 14 iso, 15 X-Y, 16 Z-Y, 17 X-Z plane)\n";
    return 2;
}

// What the picture shows beside the model: a load case in the Load
// Definition task (0 none), entity labels.
struct Shown {
    int loadCase = 0;
    bool labels = false;
    int savedView = -1;  // -1 none
};

// Takes --case N and --labels out of the arguments. False for a case number
// that is not a whole number 1..32767.
bool TakeShown(int& argc, char** argv, Shown& shown)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--case") {
            if (i + 1 >= argc ||
                !dumptools::ArgumentInt("modelview", argv, i + 1, 1, 32767, shown.loadCase)) {
                return false;
            }
            ++i;
        } else if (a == "--labels") {
            shown.labels = true;
        } else if (a == "--saved-view") {
            if (i + 1 >= argc ||
                !dumptools::ArgumentInt("modelview", argv, i + 1, 0, 32767, shown.savedView)) {
                return false;
            }
            ++i;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return true;
}

// The opened model in the Load Definition task with its case read, as the
// main program shows it; false, told, when the case cannot be read.
bool Show(draw::OffscreenView& view, const Shown& shown)
{
    if (shown.labels) {
        view.session.views[0].ElementLabelKind = 5;
    }
    if (shown.loadCase == 0) {
        return true;
    }
    loads::WireLoadSymbols(view.graphics);
    // The task switch sets the task's entity label switches (which load
    // components are labelled), as it does under the main window.
    view.session.services.EntLabs = [&view](std::int16_t task) { views::EntLabs(view.store, task); };
    // Entering the task measures the elements and makes the load lists.
    shell::SwitchTask(view.session, shell::kTaskLoadDefinition);
    view.store.LoadCaseText = std::to_string(shown.loadCase);
    loads::LoadContext ctx{view.store, view.session.loads, view.prompter};
    if (loads::OpenLoadCase(ctx, 0) != loads::OpenResult::Opened) {
        std::cerr << "modelview: load case " << shown.loadCase << " could not be read\n";
        return false;
    }
    return true;
}

// The view command of the picture, or the saved view asked for read and
// applied (which redraws); false, told, when that view cannot be shown.
bool Arrange(draw::OffscreenView& view, const Shown& shown, std::int16_t code)
{
    if (shown.savedView < 0) {
        view.graphics.ViewCommand(code);
        return true;
    }
    const std::shared_ptr<views::SavedViews> saved = views::InstallSavedViews(view.session, view.graphics);
    saved->SwitchTask = [&view](std::int16_t task) { return shell::SwitchTask(view.session, task); };
    const std::int16_t n = std::int16_t(shown.savedView);
    view.graphics.FillDimensionList(0);
    saved->ViewFiles(0, n);
    return saved->ApplyViewRecord(n);  // says why when the view cannot be shown
}

// modelview <model path> --pdf <file> [--dpi N] [--portrait]: view 1 printed
// through the graphics print into a PDF file.
int PrintPdf(int argc, char** argv, const Shown& shown)
{
    const std::string modelPath = argv[1];
    const std::string pdf = argv[3];
    int dpi = 300;
    bool portrait = false;
    for (int i = 4; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--portrait") {
            portrait = true;
        } else if (a == "--dpi" && i + 1 < argc &&
                   dumptools::ArgumentInt("modelview", argv, i + 1, 72, 2400, dpi)) {
            ++i;
        } else {
            return Usage();
        }
    }
    namespace fs = std::filesystem;
    const fs::path scratch = common::ModelFile(modelPath, ".~OF");
    const bool scratchBefore = common::FileExistsNoCase(scratch);
    ui::EnsureApplication();
    const common::ModelNames names = common::SplitModelPath(modelPath);
    ui::ImageCanvas screen(1200, 800, gfx::kBlack);
    bool printed = false;
    {
        draw::OffscreenView view(modelPath, model::ReadCapacities(fs::path(names.ModelDir) / "config.ini"),
                                 &screen);
        shell::PrepareMainSession(view.session);
        if (!view.Open()) {
            std::cerr << "modelview: " << modelPath << " could not be read\n";
        } else if (Show(view, shown) && Arrange(view, shown, 2)) {
            view.graphics.PrinterOrientation = portrait ? 1 : 2;
            view.graphics.OpenPrinter = [&](bool landscape, std::string& error) {
                return ui::PdfPageJob(pdf, landscape, dpi, error);
            };
            view.graphics.PrintGraphics();
            printed = common::FileExistsNoCase(pdf);
        }
    }
    if (!scratchBefore) {
        std::error_code ec;
        fs::remove(scratch, ec);
    }
    return printed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    Shown shown;
    if (!TakeShown(argc, argv, shown)) {
        return Usage();
    }
    if (argc >= 4 && std::string_view(argv[2]) == "--pdf") {
        return PrintPdf(argc, argv, shown);
    }
    if (argc != 3 && argc != 5 && argc != 6) {
        return Usage();
    }
    const std::string modelPath = argv[1];
    const std::string png = argv[2];
    int width = 1200, height = 800, code = 2;
    if (argc >= 5 && (!dumptools::ArgumentInt("modelview", argv, 3, 200, 8000, width) ||
                      !dumptools::ArgumentInt("modelview", argv, 4, 200, 8000, height))) {
        return Usage();
    }
    if (argc == 6 && !dumptools::ArgumentInt("modelview", argv, 5, 0, 18, code)) {
        return Usage();
    }
    namespace fs = std::filesystem;
    if (dumptools::ModelLocked("modelview", modelPath)) {
        return 1;
    }
    const dumptools::ScratchGuard scratch(modelPath);

    ui::EnsureApplication();
    const common::ModelNames names = common::SplitModelPath(modelPath);
    ui::ImageCanvas canvas(width, height, gfx::kBlack);
    bool written = false;
    {
        draw::OffscreenView view(modelPath, model::ReadCapacities(fs::path(names.ModelDir) / "config.ini"),
                                 &canvas);
        shell::PrepareMainSession(view.session);
        if (!view.Open()) {
            std::cerr << "modelview: " << modelPath << " could not be read\n";
        } else if (Show(view, shown) && Arrange(view, shown, std::int16_t(code))) {
            written = canvas.SavePng(png);
            if (!written) {
                std::cerr << "modelview: the picture could not be written to " << png << "\n";
            }
        }
    }
    return written ? 0 : 1;
}
