/*
 * Sets up QPrinter objects, for the printer in use or for a PDF file, and runs one document at a
 * time on them. The page job functions build a printer, then a QtPageJob whose PrinterCanvas
 * begins painting at once; the caller draws on Page() and ends with Finish or Abort. Sheet,
 * orientation and resolution must be set before the canvas is made, since it reads its size from
 * the printer then. A PDF grows under a temporary name, and only a successful Finish renames it to
 * the target.
 */
#include "ui/printer_canvas.h"

#include <QPageSize>

#include <QPrinterInfo>
#include <filesystem>

#include <unistd.h>

#include "common/errors.h"
#include "common/file_handle.h"
#include "ui/cp1252.h"
#include "ui/qt_paths.h"

namespace ui {

namespace {

constexpr int kPdfResolution = 300;

// The printer chosen in the print settings, empty for the system's default.
QString& ChosenPrinter()
{
    static QString name;
    return name;
}

// The name is looked up afresh on each call. A chosen printer that is no longer found gives way to
// the system's default, while the stored name stays and applies again once that printer is back.
QPrinterInfo CurrentPrinter()
{
    if (!ChosenPrinter().isEmpty()) {
        const QPrinterInfo chosen = QPrinterInfo::printerInfo(ChosenPrinter());
        if (!chosen.isNull()) {
            return chosen;
        }
    }
    return QPrinterInfo::defaultPrinter();
}

QPageSize DefaultSheet()
{
    const QPrinterInfo info = CurrentPrinter();
    if (!info.isNull()) {
        const QPageSize size = info.defaultPageSize();
        if (size.isValid()) {
            return size;
        }
    }
    return QPageSize(QPageSize::A4);
}

void SetUp(QPrinter& printer, bool landscape)
{
    // Full page puts the origin at the paper's corner, not at the printable area's, which matches
    // the full rectangle that SheetPixels measures.
    printer.setFullPage(true);
    printer.setPageSize(DefaultSheet());
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// A printer writing a file at a path's bytes: a folder Qt cannot name is
// reached through a link that lives as long as the printer.
class FilePrinter : public QPrinter {
public:
    explicit FilePrinter(const std::string& path) : QPrinter(QPrinter::HighResolution), path_(path)
    {
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(path_.Name());
    }

private:
    QtPath path_;
};

gfx::Size SheetPixels(const QPrinter& printer)
{
    const QRect r = printer.pageLayout().fullRectPixels(printer.resolution());
    return {r.width(), r.height()};
}

}  // namespace

bool SystemHasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

gfx::Size DefaultPageTwips(bool landscape)
{
    const QSize points = DefaultSheet().sizePoints();
    // 20 twips a point.
    const gfx::Size portrait{points.width() * 20, points.height() * 20};
    // The sheet's own shape decides, as a default sheet may already be wider than tall. A4 is 595
    // x 842 points, so 11900 x 16840 twips: wide is false, and a landscape request gets the sides
    // swapped to 16840 x 11900.
    const bool wide = portrait.cx > portrait.cy;
    return wide == landscape ? portrait : gfx::Size{portrait.cy, portrait.cx};
}

std::unique_ptr<QPrinter> DefaultPrinter(bool landscape)
{
    const QPrinterInfo info = CurrentPrinter();
    auto printer = info.isNull() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                 : std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    SetUp(*printer, landscape);
    return printer;
}

void SetPrinterOfPrintouts(const std::string& name)
{
    ChosenPrinter() = QString::fromStdString(name);
}

std::string PrinterOfPrintouts()
{
    return CurrentPrinter().printerName().toStdString();
}

std::unique_ptr<QPrinter> PdfPrinter(const std::string& path, bool landscape)
{
    auto printer = std::make_unique<FilePrinter>(path);
    printer->setResolution(kPdfResolution);
    SetUp(*printer, landscape);
    return printer;
}

PrinterCanvas::PrinterCanvas(QPrinter& printer)
    : PainterCanvas(SheetPixels(printer), printer.resolution()), printer_(printer)
{
    // From here the surface size and dots per inch are fixed; a later change to the printer's
    // resolution would not reach them.
    active_ = Begin(&printer_);
}

PrinterCanvas::~PrinterCanvas()
{
    Finish();
}

bool PrinterCanvas::NewPage()
{
    return active_ && printer_.newPage();
}

bool PrinterCanvas::Finish()
{
    if (!active_) {
        return false;
    }
    // Cleared before End so that a second call, such as the destructor's after an explicit Finish,
    // returns false without ending the painter twice. The printer's state is read after End, so an
    // error while closing the document counts too.
    active_ = false;
    End();
    return printer_.printerState() != QPrinter::Error && printer_.printerState() != QPrinter::Aborted;
}

// ---- documents of printed graphics --------------------------------------------

namespace {

class QtPageJob : public gfx::PageJob {
public:
    // target: the file the document becomes, empty for a printer.
    QtPageJob(std::unique_ptr<QPrinter> printer, std::string target, std::string temp)
        : printer_(std::move(printer)), target_(std::move(target)), temp_(std::move(temp))
    {
        canvas_ = std::make_unique<PrinterCanvas>(*printer_);
    }
    ~QtPageJob() override
    {
        // A canvas still held means neither Finish nor Abort has run, so a job that is simply
        // dropped is aborted. Both reset it, and Page() and Finish() must not be called after
        // either.
        if (canvas_) {
            Abort();
        }
    }
    bool Active() const { return canvas_ && canvas_->Active(); }
    gfx::Canvas& Page() override { return *canvas_; }
    bool Finish(std::string& error) override
    {
        const bool ok = canvas_->Finish();
        canvas_.reset();
        if (!ok) {
            RemoveTemp();
            error = "the document could not be completed";
            return false;
        }
        if (!temp_.empty()) {
            std::error_code ec;
            // The temporary file lies in the target's folder, so the rename stays within one file
            // system and replaces an existing target in one step. Until then an older file of that
            // name is untouched.
            std::filesystem::rename(temp_, target_, ec);
            if (ec) {
                RemoveTemp();
                error = target_ + " could not be written: " + ec.message();
                return false;
            }
        }
        return true;
    }
    void Abort() override
    {
        if (canvas_) {
            // The abort comes before the canvas ends its painting, so that Finish closes a
            // document already given up. The temporary file is removed last, once nothing writes
            // to it.
            printer_->abort();
            canvas_->Finish();
            canvas_.reset();
        }
        RemoveTemp();
    }

private:
    void RemoveTemp()
    {
        if (!temp_.empty()) {
            std::error_code ec;
            std::filesystem::remove(temp_, ec);
        }
    }
    // Declared before the canvas, which holds a reference to it: members are destroyed in reverse
    // order, so the printer outlives the canvas.
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PrinterCanvas> canvas_;
    std::string target_, temp_;
};

}  // namespace

std::unique_ptr<gfx::PageJob> PrinterPageJob(bool landscape, std::string& error)
{
    auto job = std::make_unique<QtPageJob>(DefaultPrinter(landscape), std::string(), std::string());
    if (!job->Active()) {
        error = "the printer could not be opened";
        return nullptr;
    }
    return job;
}

std::unique_ptr<gfx::PageJob> PdfPageJob(const std::string& path, bool landscape, int dpi, std::string& error)
{
    try {
        // Checked before any file is created. The later rename needs write permission on the
        // folder only, so it would replace a read-only file without complaint.
        common::RefuseReadOnlyFile(path);
    } catch (const common::FileError& e) {
        error = e.what();
        return nullptr;
    }
    // A file name Qt cannot write (one not in UTF-8) is written under one
    // it can and renamed with its own bytes.
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // For example "/out/a.pdf" is written as "/out/a.pdf.part"; with a name Qt cannot use, process
    // 4711 writes "/out/.print-4711.pdf.part". Only the file name is tested here, because
    // FilePrinter's QtPath takes care of the folder.
    const std::string temp = PathNameableByQt(name)
                                 ? path + ".part"
                                 : path.substr(0, slash == std::string::npos ? 0 : slash + 1) + ".print-" +
                                       std::to_string(::getpid()) + ".pdf.part";
    auto printer = PdfPrinter(temp, landscape);
    // Zero or less keeps the resolution PdfPrinter set. This must precede the job, whose canvas
    // takes its size in pixels from it.
    if (dpi > 0) {
        printer->setResolution(dpi);
    }
    auto job = std::make_unique<QtPageJob>(std::move(printer), path, temp);
    // Returning null destroys the job, and its destructor removes whatever was begun under the
    // temporary name.
    if (!job->Active()) {
        error = path + " could not be written";
        return nullptr;
    }
    return job;
}

}  // namespace ui
