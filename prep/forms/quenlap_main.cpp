// Quenlap, the analysis preparation program. The main program starts it with
// "M" and the "/"-terminated fields of the case and the run options; a batch
// line starts it with the fields alone. Exit status 0 when every case of the
// run was prepared and ANAL.CNT written, 1 after a reported failure.
#include <QApplication>

#include <cstdlib>
#include <memory>
#include <string>

#include "common/prompter.h"
#include "common/text.h"
#include "prep/forms/quenlap_window.h"
#include "prep/prep_main.h"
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
    const std::string upper = common::UCase(commandLine);
    const bool interactive = !upper.empty() && upper.front() == 'M';

    prep::PrepEnvironment env;
    env.changeDirectory = true;

    if (interactive && ui::DisplayAvailable()) {
        QApplication app(argc, argv);
        QApplication::setApplicationDisplayName(QStringLiteral("Kestrav"));
        prep::QuenlapWindow window;
        window.show();
        QCoreApplication::processEvents();
        ui::QtPrompter prompter(&window);
        env.prompter = &prompter;
        env.progress = &window;
        const int status = prep::PrepMain(commandLine, env);
        // The main program's window takes the focus back by itself when this
        // one closes; there is no cross-program activation to do here.
        window.close();
        return status;
    }

    // No window: progress on standard output, messages on standard error.
    prep::ConsoleProgress progress;
    env.progress = &progress;
    return prep::PrepMain(commandLine, env);
}
