// modelview <model path> --pdf <file> [--dpi N] [--portrait] prints view 1
// (fitted) through the graphics print into a PDF file: one landscape page at
// 300 dots per inch unless told otherwise.
//
// modelview <model path> <png> [<width> <height> [<view command>]]: draws a
// saved model offscreen as the main program draws it in view 1 and writes the
// picture as a PNG file.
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
#include "app/model/capacities.h"
#include "common/files.h"
#include "common/model_names.h"
#include "tools/offscreen_model.h"
#include "ui/image_canvas.h"
#include "ui/painter_canvas.h"
#include "ui/printer_canvas.h"

namespace {

int Usage()
{
    std::cerr << "usage: modelview <model path> <png> [<width> <height> [<view command>]]\n"
                 "       modelview <model path> --pdf <file> [--dpi N] [--portrait]\n"
                 "       width and height 200..8000 pixels (1200 x 800 by default); view command 0..18\n"
                 "       (2 fit by default, 14 iso, 15 X-Y, 16 Z-Y, 17 X-Z plane)\n";
    return 2;
}

// modelview <model path> --pdf <file> [--dpi N] [--portrait]: view 1 printed
// through the graphics print into a PDF file.
int PrintPdf(int argc, char** argv)
{
    const std::string modelPath = argv[1];
    const std::string pdf = argv[3];
    int dpi = 300;
    bool portrait = false;
    for (int i = 4; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--portrait") {
            portrait = true;
        } else if (a == "--dpi" && i + 1 < argc && dumptools::ParseInt(argv[i + 1], 72, 2400, dpi)) {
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
        if (!view.Open()) {
            std::cerr << "modelview: " << modelPath << " could not be read\n";
        } else {
            view.graphics.ViewCommand(2);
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
    if (argc >= 4 && std::string_view(argv[2]) == "--pdf") {
        return PrintPdf(argc, argv);
    }
    if (argc != 3 && argc != 5 && argc != 6) {
        return Usage();
    }
    const std::string modelPath = argv[1];
    const std::string png = argv[2];
    int width = 1200, height = 800, code = 2;
    if (argc >= 5 && (!dumptools::ParseInt(argv[3], 200, 8000, width) ||
                      !dumptools::ParseInt(argv[4], 200, 8000, height))) {
        return Usage();
    }
    if (argc == 6 && !dumptools::ParseInt(argv[5], 0, 18, code)) {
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
        if (!view.Open()) {
            std::cerr << "modelview: " << modelPath << " could not be read\n";
        } else {
            view.graphics.ViewCommand(std::int16_t(code));
            written = canvas.SavePng(png);
            if (!written) {
                std::cerr << "modelview: the picture could not be written to " << png << "\n";
            }
        }
    }
    return written ? 0 : 1;
}
