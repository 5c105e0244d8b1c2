// Pelgrave, the main program. The command line decides first whether a
// window is wanted at all: the batch modes "I" and "L..." run without one
// (no display needed); anything else opens the main window.
#include <QApplication>

#include <iostream>
#include <memory>

#include "app/loads/batch_merge.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/model_store.h"
#include "app/shell/batch.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/forms/splash_about.h"
#include "app/shell/startup.h"
#include "common/errors.h"
#include "ui/qt_prompter.h"

int main(int argc, char* argv[])
{
    const std::string commandLine = shell::JoinArguments(argc, argv);
    const shell::CommandLineMode mode = shell::ClassifyCommandLine(commandLine);
    // Ended by a signal, the program leaves no lock behind.
    model::ReleaseLockOnSignals();

    if (mode == shell::CommandLineMode::BatchInterpret ||
        mode == shell::CommandLineMode::BatchLoadCombination) {
        shell::SettingsPaths paths;
        try {
            paths = shell::DefaultSettingsPaths();
        } catch (const common::FileError& e) {
            std::cerr << "Set-up Error - Re-intall Kestrav\n" << e.what() << '\n';
            return 1;
        }
        // The "L" mode's merge of a load combination belongs to the load-case
        // subsystem; the shell has read and locked the model before it runs.
        const shell::LoadCombinationRunner loadCombination = [](model::ModelStore& store, common::Prompter&,
                                                                const std::string& line) {
            loads::LoadSession session;
            const loads::BatchMergeOutcome outcome = loads::RunBatchMerge(store, session, line);
            for (const std::string& m : outcome.Messages) {
                std::cerr << m << '\n';
            }
            return outcome.ExitStatus;
        };
        return shell::RunBatchProgram(mode, commandLine, paths, loadCombination);
    }

    QApplication app(argc, argv);
    // No display name: the window system would append it to every caption,
    // and the captions are the program's own ("Kestrav  Model:FRAME").
    QApplication::setApplicationName(QStringLiteral("Kestrav"));

    std::unique_ptr<shellforms::FrmSplash> splash;
    if (mode == shell::CommandLineMode::Interactive) {
        splash = std::make_unique<shellforms::FrmSplash>();
        splash->show();
        QApplication::processEvents();
    }

    shell::SettingsPaths paths;
    try {
        paths = shell::DefaultSettingsPaths();
    } catch (const common::FileError&) {
        ui::QtPrompter().Message("Set-up Error - Re-intall Kestrav", "Kestrav");
        return 1;
    }
    model::ModelStore store;
    shellforms::FrmMDI mdi(store);
    if (!mdi.StartUp(commandLine, paths)) {
        return 1;
    }
    mdi.show();
    splash.reset();
    return QApplication::exec();
}
