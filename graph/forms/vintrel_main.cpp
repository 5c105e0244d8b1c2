// Vintrel, the graph program. Its command line is empty (the window opens
// without a plot), a plot-file extension such as "~URCPlot", or a text ending
// in "/L/" for the stress linearisation of the current model's section
// profile. Without a display it does what the command line asks that needs no
// window: messages go to standard error, the exit status is 0 when the files
// were written and 1 otherwise.
#include <QApplication>

#include <string>

#include "common/prompter.h"
#include "graph/forms/frm_graph.h"
#include "graph/graph_program.h"
#include "graph/graph_session.h"
#include "ui/painter_canvas.h"
#include "ui/qt_prompter.h"

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }

    if (!ui::DisplayAvailable()) {
        common::ScriptedPrompter prompter;
        prompter.echoToStderr = true;
        graph::GraphSession session(prompter);
        return graph::RunWithoutWindow(session, commandLine);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrav"));
    ui::QtPrompter prompter;
    graph::GraphSession session(prompter);
    graph::FrmGraph window(session);
    window.show();
    QCoreApplication::processEvents();
    if (!window.Start(commandLine)) {
        return 1;
    }
    return QApplication::exec();
}
