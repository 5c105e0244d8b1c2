// "Node List": the nodes of the model a page at a time, with their group,
// coordinate system and local coordinates; a node is handed to the node
// input dialog for editing in the Model Definition task.
#pragma once

#include <functional>

#include "app/input/forms/label_list.h"

namespace shell {
class Session;
}

namespace inputforms {

class FrmVLIST : public LabelListDialog {
    Q_OBJECT
public:
    // edit opens the node input dialog on a label.
    FrmVLIST(shell::Session& s, std::function<void(int label)> edit, QWidget* mainWindow);
};

}  // namespace inputforms
