// The six tasks of the main window (Primary, Model Definition, Load
// Definition, Design Parameters, Analysis, Output/Results): the switch of the
// TASK menu with the exit actions of the task left (whose save prompt can
// refuse the switch) and the entry actions of the task entered, the model
// menus that follow whether a model is loaded, and the closing of dialogs.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

class Session;

// The window caption of a task for the model name.
std::string TaskCaption(std::int16_t task, const std::string& modelName);

// Click of mnuTASK(index), index 0..5: exit actions of the current task (not
// when it is chosen again), then the entry actions of the new one. A refused
// exit (Cancel, or a save that did not happen) leaves the task as it was.
// Returns whether the task is now `index`.
bool SwitchTask(Session& s, std::int16_t index);

// The exit actions of the current task; DialogResult = -1 when the user
// refuses the switch or the save asked for did not happen.
void ExitTask(Session& s);

// MENABE: the model menus enabled when DialogResult is 1, else disabled.
void Menabe(Session& s);

// UNLFRMS: closes every open dialog and the Results palette.
void UnloadForms(Session& s);

}  // namespace shell
