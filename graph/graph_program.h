// What the graph program does with its command line, and the printing of a
// plot (with the linearisation report after it), apart from any window.
#pragma once

#include <string>
#include <string_view>

#include "gfx/canvas.h"
#include "graph/graph_session.h"
#include "graph/plot_surface.h"

namespace graph {

enum class CommandKind {
    Empty,      // the window opens without a plot
    Linearise,  // ends in "/L/" or "/l/": the model's section stress profile
    PlotFile,   // a plot-file extension without its dot, or the file named whole
};

// Classifies the command line after trimming its blanks.
CommandKind ClassifyCommandLine(std::string_view commandLine);

// The plot file a command line names: the file itself when it is named
// whole (a path with its folder), else the model path, "." and the trimmed
// command line.
std::string PlotFileOf(const GraphSession& s, std::string_view commandLine);
// A command line that names its file whole carries its model: the path
// before the file's extension becomes ModelPath (ModelFromCommand), and the
// plot is of that model whatever MODEL.NAM names.
void TakeModelOfCommand(GraphSession& s, std::string_view commandLine);

enum class StartOutcome {
    Nothing,     // empty command line
    Linearised,  // the report was written (and shown)
    Plotted,     // the plot file was read (and drawn)
    Failed,      // told to the user; the window stays (a refused profile, a data error)
    EndProgram,  // told to the user: MODEL.NAM or the plot file missing ends the program
};

// The start-up steps that follow the window's geometry: the linearisation
// or the plot file of the command line. With a surface the result is drawn
// on it; without one only the files are written.
StartOutcome StartFromCommandLine(GraphSession& s, std::string_view commandLine, PlotSurface* surface);

// A printed document: the page being drawn and the start of the next one.
class PrintedDocument {
public:
    virtual ~PrintedDocument() = default;
    virtual gfx::Canvas& Page() = 0;
    // Ends the page drawn and starts a new one; false when the printer fails.
    virtual bool NewPage() = 0;
};

// Prints the plot with the re-plot sequence on the page, in the orientation
// of the plot state; in linearisation mode the report items follow on a new
// page, indented 20 columns. The plot state's target flags are restored.
void PrintPlot(GraphSession& s, PrintedDocument& doc);

// The program without a window: does what the command line asks that needs
// none and returns the exit status (0 done, 1 failed or nothing to do).
int RunWithoutWindow(GraphSession& s, std::string_view commandLine);

}  // namespace graph
