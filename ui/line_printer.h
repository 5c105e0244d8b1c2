// The line printer: listings sent to a printer one text line at a time, in
// the list font, from the top of a portrait page, a new page when one is
// full. The Qt form prints on the system's default printer or, on a machine
// without one, into a PDF file the user names; the recording form keeps the
// calls for tests.
#pragma once

#include <QPrinter>

#include <memory>
#include <string>
#include <vector>

class QPainter;
class QWidget;

namespace ui {

class LinePrinter {
public:
    virtual ~LinePrinter() = default;
    // Starts the document: scale in twips, position 0, 0, the orientation.
    // False when the printer cannot be opened.
    virtual bool Begin(bool landscape) = 0;
    // The font of the lines that follow ("LinePrinter" and "Courier New" stand
    // for a fixed-pitch font).
    virtual void SetFont(const std::string& name, float points, bool bold) = 0;
    // One line (Windows-1252 text) at the current position; the position
    // moves down one line.
    virtual void PrintLine(const std::string& text) = 0;
    // Ends the document and sends it; false when it could not be completed.
    virtual bool EndDoc() = 0;
};

// Keeps every call as a line of text: "begin portrait", "font Name 8",
// "line <text>", "end".
class RecordingLinePrinter : public LinePrinter {
public:
    std::vector<std::string> calls;
    bool Begin(bool landscape) override;
    void SetFont(const std::string& name, float points, bool bold) override;
    void PrintLine(const std::string& text) override;
    bool EndDoc() override;
};

class QtLinePrinter : public LinePrinter {
public:
    explicit QtLinePrinter(std::unique_ptr<QPrinter> printer);
    ~QtLinePrinter() override;
    bool Begin(bool landscape) override;
    void SetFont(const std::string& name, float points, bool bold) override;
    void PrintLine(const std::string& text) override;
    bool EndDoc() override;

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    int y_ = 0;
};

// The printer of a listing: the default printer, or, without one, a PDF file
// asked for under parent; null when the user cancels.
std::unique_ptr<LinePrinter> OpenLinePrinter(QWidget* parent);

// Prints a listing as the inspection windows do: portrait, an empty line,
// the list font (not bold), the header (each line feed in it starts a new
// printed line), then each line. False when the printer failed.
bool PrintListing(LinePrinter& printer, const std::string& header, const std::vector<std::string>& lines,
                  const std::string& fontName, float fontSize);

}  // namespace ui
