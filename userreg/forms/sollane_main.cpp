// Sollane, the user-folder registration utility. Without a command line it
// shows its window; with "0" (register) or "1" (register and copy the
// template files) it registers unattended and never shows the window. The
// installation settings are install.ini of its own program folder; the user's
// settings are the per-user settings file. Messages go to message boxes when
// a display is present, to standard error otherwise. Exit status 0 after a
// registration (or Cancel), 1 after a failure message.
#include <QApplication>
#include <QCursor>

#include <iostream>
#include <memory>
#include <string>

#include "common/prompter.h"
#include "common/settings.h"
#include "ui/painter_canvas.h"
#include "ui/qt_prompter.h"
#include "userreg/forms/form2.h"
#include "userreg/registration.h"

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    }
    userreg::RegistrationEnv env;
    try {
        env.installFile = common::InstallSettingsFile(common::ProgramFolderOfSelf());
        env.userFile = common::UserSettingsFile();
    } catch (const std::exception& e) {
        std::cerr << "Sollane: " << e.what() << std::endl;
        return 1;
    }

    const bool display = ui::DisplayAvailable();
    if (!commandLine.empty()) {
        if (!display) {
            common::ScriptedPrompter prompter;
            prompter.echoToStderr = true;
            env.prompter = &prompter;
            return userreg::RunUnattended(commandLine, env);
        }
        QApplication app(argc, argv);
        QApplication::setApplicationDisplayName(QStringLiteral("Kestrav"));
        ui::QtPrompter prompter;
        env.prompter = &prompter;
        env.busy = [](bool on) {
            if (on) {
                QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            } else {
                QApplication::restoreOverrideCursor();
            }
        };
        return userreg::RunUnattended(commandLine, env);
    }

    if (!display) {
        std::cerr << "Sollane: the registration window needs a display; run \"Sollane 0\" or \"Sollane 1\" "
                     "to register without it"
                  << std::endl;
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrav"));
    userforms::Form2 window(env);
    if (!window.Load()) {
        return 1;
    }
    window.exec();
    return window.ExitStatus();
}
