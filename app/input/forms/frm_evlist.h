// "Element Lists": the element table a page at a time, line elements with
// their nodes and attributes, node-list elements with their family and node
// count; in the Model Definition task an element is handed to its entry
// dialog for editing.
#pragma once

#include <functional>

#include "app/input/forms/label_list.h"

namespace shell {
class Session;
}

namespace inputforms {

class FrmEVLIST : public LabelListDialog {
    Q_OBJECT
public:
    // edit hands a label to the beam or solid element dialog. An empty model
    // lists its label 1 while ElementCount stays 0, so that no element that
    // does not exist is ever saved.
    FrmEVLIST(shell::Session& s, std::function<void(int label)> edit, QWidget* mainWindow);
};

}  // namespace inputforms
