/*
 * Prints a listing through Begin, SetFont, PrintLine and EndDoc calls, which are either recorded
 * as strings or painted with QPainter onto a QPrinter. In the painting form a non-null painter_
 * marks an open document: Begin creates it, EndDoc drops it, and without it SetFont and PrintLine
 * do nothing. y_ carries the position from line to line.
 */
#include "ui/line_printer.h"

#include <QFontDatabase>
#include <QPainter>

#include "common/text.h"
#include "ui/cp1252.h"
#include "ui/printer_canvas.h"
#include "ui/qt_paths.h"

namespace ui {

bool RecordingLinePrinter::Begin(bool landscape)
{
    calls.push_back(landscape ? "begin landscape" : "begin portrait");
    return true;
}

void RecordingLinePrinter::SetFont(const std::string& name, float points, bool bold)
{
    calls.push_back("font " + name + " " + common::PlainFormSingle(points) + (bold ? " bold" : ""));
}

void RecordingLinePrinter::PrintLine(const std::string& text)
{
    calls.push_back("line " + text);
}

bool RecordingLinePrinter::EndDoc()
{
    calls.push_back("end");
    return true;
}

QtLinePrinter::QtLinePrinter(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

QtLinePrinter::~QtLinePrinter()
{
    // A document left without EndDoc is closed here, while printer_ still exists.
    if (painter_) {
        painter_->end();
    }
}

bool QtLinePrinter::Begin(bool landscape)
{
    printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        return false;
    }
    y_ = 0;
    return true;
}

void QtLinePrinter::SetFont(const std::string& name, float points, bool bold)
{
    if (!painter_) {
        return;
    }
    QFont font(FromWindows1252(name));
    const QString family = font.family();
    // A family the system lacks gets the fixed-pitch face too; the TypeWriter hint guides Qt's
    // choice should that face be missing as well.
    if (name == "LinePrinter" || name == "Courier New" || !QFontDatabase::families().contains(family)) {
        font = QFont(QStringLiteral("Liberation Mono"));
    }
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(points > 0 ? points : 8);
    font.setBold(bold);
    painter_->setFont(font);
}

void QtLinePrinter::PrintLine(const std::string& text)
{
    if (!painter_) {
        return;
    }
    const QFontMetrics metrics(painter_->font(), printer_.get());
    const int pageHeight = printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
    // y_ is the top of the line to print. On a page of 100 pixels with a spacing of 30, lines
    // start at 0, 30 and 60; a fourth would end at 120, so it opens a new page.
    if (y_ + metrics.lineSpacing() > pageHeight) {
        printer_->newPage();
        y_ = 0;
    }
    // A listing's title names the model by its path's bytes.
    painter_->drawText(0, y_ + metrics.ascent(), FromShownText(text));
    y_ += metrics.lineSpacing();
}

bool QtLinePrinter::EndDoc()
{
    if (!painter_) {
        return false;
    }
    // Ending the painter finishes the job, so the printer's state is read only afterwards.
    const bool ok = painter_->end();
    painter_.reset();
    return ok && printer_->printerState() != QPrinter::Error && printer_->printerState() != QPrinter::Aborted;
}

std::unique_ptr<LinePrinter> OpenLinePrinter(QWidget* parent)
{
    if (SystemHasPrinter()) {
        return std::make_unique<QtLinePrinter>(DefaultPrinter(false));
    }
    const std::optional<std::string> path = SaveFileName(parent, QStringLiteral("Print to File"),
                                                         std::string(), QStringLiteral("PDF files (*.pdf)"));
    if (!path) {
        return nullptr;
    }
    return std::make_unique<QtLinePrinter>(PdfPrinter(*path, false));
}

bool PrintListing(LinePrinter& printer, const std::string& header, const std::vector<std::string>& lines,
                  const std::string& fontName, float fontSize)
{
    if (!printer.Begin(false)) {
        return false;
    }
    // Printed before SetFont, so its height comes from the painter's initial font, not the list
    // font.
    printer.PrintLine("");
    printer.SetFont(fontName, fontSize, false);
    std::size_t start = 0;
    for (std::size_t lf = header.find('\n'); lf != std::string::npos; lf = header.find('\n', start)) {
        printer.PrintLine(header.substr(start, lf - start));
        start = lf + 1;
    }
    // The text after the last line feed. An empty header, or one ending in a line feed, gives an
    // empty line here.
    printer.PrintLine(header.substr(start));
    for (const std::string& l : lines) {
        printer.PrintLine(l);
    }
    return printer.EndDoc();
}

}  // namespace ui
