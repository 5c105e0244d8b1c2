// "Couple Lists": the couples of the model a page at a time with their
// group, nodes, rotation, reference element, system and property code; a
// couple is opened in the couple definition dialog in the Model Definition
// task.
#pragma once

#include <functional>

#include "app/input/forms/label_list.h"

namespace shell {
class Session;
}

namespace inputforms {

class FrmSPRCPL : public LabelListDialog {
    Q_OBJECT
public:
    // edit reopens the couple definition dialog on a label.
    FrmSPRCPL(shell::Session& s, std::function<void(int label)> edit, QWidget* mainWindow);
};

}  // namespace inputforms
