// Marrowick, the tubular joint definition converter: converts the joint
// definitions of the current model (the model MODEL.NAM of the user folder
// names) between the element-based file .ECI and the node-based listing
// .ECN, one direction per run. Exit status 0 after Cancel or a run that wrote
// its file or had nothing to write, 1 after a failure message or without a
// display.
#include <QApplication>

#include <iostream>

#include "common/settings.h"
#include "common/text.h"
#include "jointconv/forms/frm_marrowick.h"
#include "ui/painter_canvas.h"

int main(int argc, char** argv)
{
    if (!ui::DisplayAvailable()) {
        std::cerr << "Marrowick: the joint converter shows a dialog and needs a display" << std::endl;
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrav"));
    jointconv::RunEnvironment env;
    try {
        env.userSettingsFile = common::UserSettingsFile();
    } catch (const std::exception& e) {
        std::cerr << "Marrowick: " << e.what() << std::endl;
        return 1;
    }
    env.decimalComma = common::UserNumbersUseDecimalComma();
    jointforms::FrmMarrowick dialog(env);
    dialog.exec();
    return dialog.ExitStatus();
}
