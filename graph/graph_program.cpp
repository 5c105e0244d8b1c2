/*
 * Sorts the command line into nothing, a stress linearisation or a plot file, and carries the
 * choice out on the session. StartFromCommandLine is the shared path for runs with and without a
 * window: a null surface leaves out the drawing and keeps the rest. The model named by the command
 * has to be taken before the names are read, because the flag it sets decides where they come
 * from. Printing works from the plot state and, in linearisation mode, from the report file.
 */
#include "graph/graph_program.h"

#include "common/files.h"
#include "common/text.h"
#include "graph/linearisation.h"
#include "graph/plot_engine.h"
#include "graph/plot_files.h"

namespace graph {

CommandKind ClassifyCommandLine(std::string_view commandLine)
{
    const std::string t = common::Trim(commandLine);
    if (t.empty()) {
        return CommandKind::Empty;
    }
    // Checked first because size() - 3 is unsigned and would wrap for a shorter text.
    if (t.size() >= 3) {
        const std::string tail = t.substr(t.size() - 3);
        if (tail == "/L/" || tail == "/l/") {
            return CommandKind::Linearise;
        }
    }
    return CommandKind::PlotFile;
}

namespace {

// The file a command line names whole ("/folder/portal.~URCPlot", and
// "/folder/portal.~LProf" of "/folder/portal.~LProf/L/"); empty for a bare
// extension.
std::string WholeFileOf(std::string_view commandLine)
{
    std::string t = common::Trim(commandLine);
    // The marker has to go before the search, because its closing slash would otherwise be the
    // last one, behind the dot, and the name would be refused.
    if (ClassifyCommandLine(t) == CommandKind::Linearise) {
        t.resize(t.size() - 3);
    }
    const std::size_t slash = t.find_last_of('/');
    const std::size_t dot = t.rfind('.');
    if (slash == std::string::npos || dot == std::string::npos || dot < slash) {
        return {};
    }
    return t;
}

}  // namespace

void TakeModelOfCommand(GraphSession& s, std::string_view commandLine)
{
    const std::string file = WholeFileOf(commandLine);
    if (file.empty()) {
        return;
    }
    const std::size_t slash = file.find_last_of('/'), dot = file.rfind('.');
    // For /folder/portal.~URCPlot the slash is at 7 and the dot at 14, which gives the path
    // /folder/portal and the six letters portal as the name.
    s.ModelPath = file.substr(0, dot);
    s.ModelName = file.substr(slash + 1, dot - slash - 1);
    s.ModelFromCommand = true;
}

std::string PlotFileOf(const GraphSession& s, std::string_view commandLine)
{
    if (const std::string file = WholeFileOf(commandLine); !file.empty()) {
        return file;
    }
    return s.ModelPath + "." + common::Trim(commandLine);
}

StartOutcome StartFromCommandLine(GraphSession& s, std::string_view commandLine, PlotSurface* surface)
{
    TakeModelOfCommand(s, commandLine);
    switch (ClassifyCommandLine(commandLine)) {
        case CommandKind::Empty:
            return StartOutcome::Nothing;
        case CommandKind::Linearise: {
            const bool written = WriteLinearReport(s, 1, surface);
            s.LinearisationMode = 1;
            return written ? StartOutcome::Linearised : StartOutcome::Failed;
        }
        case CommandKind::PlotFile:
            break;
    }
    try {
        ReadModelNames(s);
    } catch (const std::exception& e) {
        s.prompter.Message(ModelNameFileMessage(e.what()));
        return StartOutcome::EndProgram;
    }
    const std::string file = PlotFileOf(s, commandLine);
    if (!common::FileExistsNoCase(file)) {
        s.prompter.Message(kPlotFileMissing);
        return StartOutcome::EndProgram;
    }
    const PlotReadResult read = ReadPlotData(s, file);
    // A refused file plots nothing.
    if (surface != nullptr && !read.failed) {
        TellOfDrawing(s, PlotStartSequence(s.plot, *surface));
    }
    return read.failed ? StartOutcome::Failed : StartOutcome::Plotted;
}

void PrintPlot(GraphSession& s, PrintedDocument& doc)
{
    PlotState& st = s.plot;
    st.PrintingPlot = 1;
    {
        PlotSurface page(doc.Page());
        TellOfDrawing(s, RePlotSequence(st, page));
    }
    st.PrintingPlot = 0;
    // The first page's surface has gone out of scope by now, and a new page is asked for only in
    // linearisation mode.
    if (s.LinearisationMode == 1 && doc.NewPage()) {
        PlotSurface page(doc.Page());
        page.SetColour(gfx::kBlack);
        page.SetFontPoints(8);
        // Twenty columns of the report's font from the page's left edge.
        const double indent = 19 * page.TextWidth("0");
        // The items come from the report file on disk, not from the section in memory, and start
        // two line heights down the page.
        PrintReportItems(s.ModelPath + kReportExt, page, indent, page.TextHeight("1") * 2);
    }
}

int RunWithoutWindow(GraphSession& s, std::string_view commandLine)
{
    if (ClassifyCommandLine(commandLine) == CommandKind::Empty) {
        s.prompter.Message("Nothing to do without a display: name a plot file or a linearisation");
        return 1;
    }
    const StartOutcome outcome = StartFromCommandLine(s, commandLine, nullptr);
    return outcome == StartOutcome::Linearised || outcome == StartOutcome::Plotted ? 0 : 1;
}

}  // namespace graph
