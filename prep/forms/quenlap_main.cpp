// Quenlap, the analysis preparation program. The main program starts it with
// "M" and the "/"-terminated fields of the case and the run options, and the
// model as an argument of its own ("--model=" and the model path); a batch
// line starts it with the fields alone, the model then named by BATCH.NAM.
// Exit status 0 when every case of the run was prepared and the run's control
// file written, 1 after a reported failure, 2 (common::kCaseWithoutLoadStatus)
// when every case was prepared but one applies none of its loads, 4
// (common::kLoadsNotAppliedStatus) when every case was prepared but one left
// a load it names not applied, or is a combined case (Pre-Combine) that is not
// the factored sum of its cases.
#include <QApplication>

#include <cstdlib>
#include <memory>
#include <string>

#include "common/model_names.h"
#include "common/prompter.h"
#include "common/text.h"
#include "prep/forms/quenlap_window.h"
#include "prep/prep_main.h"
#include "ui/painter_canvas.h"
#include "ui/qt_prompter.h"

int main(int argc, char** argv)
{
    prep::PrepEnvironment env;
    env.changeDirectory = true;
    env.joinStarterLock = true;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The model path keeps its letters: it is not part of the fields.
        if (arg.rfind(common::kModelOption, 0) == 0) {
            env.modelPath = arg.substr(common::kModelOption.size());
            continue;
        }
        if (!commandLine.empty()) {
            commandLine += ' ';
        }
        commandLine += arg;
    }
    const std::string upper = common::UCase(commandLine);
    const bool interactive = !upper.empty() && upper.front() == 'M';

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
