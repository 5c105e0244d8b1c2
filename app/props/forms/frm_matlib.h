// "Material Library": the libraries of the user folder, the lines of the one
// chosen, a line taken into the material dialog, a line deleted.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ui/field_kit.h"

class QComboBox;
class QLabel;
class QListWidget;

namespace shell {
class Session;
}

namespace propsforms {

class FrmMATPROP;

class FrmMatLib : public ui::KitDialog {
    Q_OBJECT
public:
    FrmMatLib(shell::Session& s, FrmMATPROP& material, QWidget* mainWindow);
    // The lines of the library MatLibName.
    void ListLib();
    // The library names of the user folder into the drop-down.
    void ListNames();
    // The library whose lines are listed.
    const std::filesystem::path& ListedFile() const { return listed_; }

private:
    void Select();
    void DeleteEntry();

    shell::Session& s_;
    FrmMATPROP& material_;
    QWidget* mainWindow_;
    QComboBox* combo_;
    QListWidget* list_;
    QLabel* where_;  // where libraries are looked for, while the list is empty
    std::filesystem::path listed_;
    std::vector<std::string> lines_;
};

// "Add to Library" and "Get Library" of the material dialog.
void AddMaterialToLibrary(shell::Session& s, FrmMATPROP& material);
void ShowMaterialLibrary(shell::Session& s, FrmMATPROP& material, QWidget* mainWindow);

}  // namespace propsforms
