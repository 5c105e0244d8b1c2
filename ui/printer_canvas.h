// The printer surface: a Canvas drawn on the pages of a QPrinter document,
// and the choice of printer. The surface is the whole sheet (the printer's
// full page) in device pixels at the printer's resolution, so a drawing laid
// out by fractions of the surface lands on the same fractions of the paper.
//
// Needs a QApplication (fonts); see EnsureApplication().
#pragma once

#include <QPageLayout>
#include <QPrinter>

#include <memory>
#include <string>

#include "gfx/canvas.h"
#include "gfx/page_job.h"
#include "ui/painter_canvas.h"

namespace ui {

// True when the system has a printer to send pages to.
bool SystemHasPrinter();

// Size of the sheet of the system's default printer, A4 when it has none,
// in twips (1/1440 inch), portrait or landscape.
gfx::Size DefaultPageTwips(bool landscape);

// A printer for the printer of this program's printouts (the system's
// default printer until one is chosen) in the orientation given.
std::unique_ptr<QPrinter> DefaultPrinter(bool landscape);
// Makes printer `name` the printer of this program's printouts for the rest
// of the run; an empty name returns to the system's default.
void SetPrinterOfPrintouts(const std::string& name);
// The name of the printer of printouts; empty when the system has none.
std::string PrinterOfPrintouts();
// A printer that writes a PDF file at path (the file system's bytes, a folder
// not named in UTF-8 included) on the sheet of the
// default printer (A4 when none) in the orientation given, at 300 dots per
// inch.
std::unique_ptr<QPrinter> PdfPrinter(const std::string& path, bool landscape);

class PrinterCanvas : public PainterCanvas {
public:
    // Begins a document on printer, which the caller has set up (output,
    // sheet, orientation) and keeps alive while the canvas lives. Active()
    // tells whether the printer could be opened.
    explicit PrinterCanvas(QPrinter& printer);
    // Ends the document when Finish() was not called.
    ~PrinterCanvas() override;

    bool Active() const { return active_; }
    // Ends the page and starts the next one; false when the printer fails.
    bool NewPage();
    // Ends the document (the file is complete, the job sent); false when the
    // document could not be completed.
    bool Finish();

private:
    QPrinter& printer_;
    bool active_ = false;
};

// ---- documents of printed graphics --------------------------------------------

// A one-page (or longer) document on the program's printer.
std::unique_ptr<gfx::PageJob> PrinterPageJob(bool landscape, std::string& error);
// A document written as a PDF file at path (the file system's bytes) at dpi
// dots per inch. The
// file is written under a temporary name beside it and takes its own name
// only when the document is complete; a dropped or failed document leaves
// nothing. Null, with `error`, when the file cannot be started.
std::unique_ptr<gfx::PageJob> PdfPageJob(const std::string& path, bool landscape, int dpi,
                                         std::string& error);

}  // namespace ui
