// The entry points of the property table dialogs. Each opens its dialog on a
// code (the menus pass the next free code, the property lists the code
// chosen), modally unless said otherwise; mainWindow places the dialog and is
// brought to the front when it closes (null in tests).
#pragma once

#include <cstdint>

class QWidget;

namespace shell {
class Session;
}

namespace propsforms {

void ShowGeomProp(shell::Session& s, QWidget* mainWindow, std::int16_t code);
// The non-linear values of geometric code s.DialogResult; s.DialogReal -85
// asks for the graphic offsets as well. The code last entered is left in
// s.DialogResult.
void ShowPlastic(shell::Session& s, QWidget* mainWindow);
void ShowMatProp(shell::Session& s, QWidget* mainWindow, std::int16_t code);
void ShowCoupleProp(shell::Session& s, QWidget* mainWindow, std::int16_t code);
void ShowIntConstProp(shell::Session& s, QWidget* mainWindow, std::int16_t code);
// The real constant table: modal in the Model Definition task, otherwise a
// modeless, read-only child window of the main window on the highest code,
// which CloseGenCurve (the main window's closing of every dialog) closes.
void ShowGenCurve(shell::Session& s, QWidget* mainWindow, std::int16_t code);
void CloseGenCurve();

// The "&Prop" menu items and the "Data" item: DialogResult set to the next
// free code (the highest code for the "Data" item), then the dialog. Opening
// marks nothing: the model is marked changed by what the dialog stores.
void MenuGeometric(shell::Session& s, QWidget* mainWindow);
void MenuMaterial(shell::Session& s, QWidget* mainWindow);
void MenuCoupleConstants(shell::Session& s, QWidget* mainWindow);
void MenuIntConstants(shell::Session& s, QWidget* mainWindow);
void MenuRealConstants(shell::Session& s, QWidget* mainWindow);
void MenuRealConstantTable(shell::Session& s, QWidget* mainWindow);

}  // namespace propsforms
