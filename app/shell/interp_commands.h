// The File menu's text commands: "Copy Sub Model", "Copy Model Entities" and
// "Paste", which carry part of a model to another model (or into the same
// one) through the model clipboard file Buffer.mdl of the user folder;
// "Interpret File", which feeds a command file to the definition language or
// the load command language of the task; the lines of the command window; and
// the rebuild of the store from a definition text that the batch mode and the
// archive unpack share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/model/language/mdl_interpreter.h"

namespace shell {

class Session;

// The model clipboard file: UserFolder/Buffer.mdl, found in any letter case.
std::filesystem::path ClipboardFile(const Session& s);

// File dialog filters of "Interpret File".
inline constexpr const char* kInterpretModelFilter =
    "Command Files  *.UM* |*.UM*|Model Defn File *.MDL|*.MDL";
inline constexpr const char* kInterpretLoadFilter = "Load Files  *.L* |*.L*|Command Files  *.UM* |*.UM*";

// "Copy Sub Model": the active groups cut out, renumbered and written to the
// clipboard file, then the model read back from its files. With unsaved
// changes the model is saved first; when that does not happen nothing changes.
void CopySubModel(Session& s);

// "Copy Model Entities": the active groups written to the clipboard file
// under their own labels.
void CopyModelEntities(Session& s);

// "Paste": the clipboard file interpreted with the labels shifted past the
// model's (and, when asked, the property codes past its tables); without a
// clipboard file, or when its recovery is declined, "Interpret File". The
// text is held to the checks of typed lines (a node or code it names must
// exist once it has been read, a label not be below 0): a line refused
// refuses the text whole, named with its file, line and cause, and nothing
// of the text is kept.
void Paste(Session& s);

// "Interpret File" of the current task. A command file read into the model
// in hand is held to the checks of Paste; a definition text (.MDL) that
// initialises the model is read as a whole definition text, the lines that
// fail reported. A load file's lines not applied (on an item the model does
// not hold, of a code their record does not take, ...) are named and kept in
// the case in hand as written; a line refused, or a full list, refuses the
// file whole, the case in hand left as it was.
void InterpretFile(Session& s);

// "Interp Command": opens the command window.
void InterpretCommandWindow(Session& s);

// What the user is told when lines taken by the command window end the
// Undo history of the Model Definition task.
inline constexpr const char* kInterpretEndsUndo =
    "The interpreted lines cannot be undone: the Undo history ends here, and the steps made "
    "before them can no longer be undone";

// The lines of the command window's text at an Enter: split at CR LF, every
// non-empty piece trimmed and interpreted in the task's language (Model
// Definition or Load Definition; other tasks discard them), the failed ones
// reported; a load line not applied is kept in the case in hand and named,
// as a case file's is. `redraw`: fit the view afterwards ("Auto re-draw"). Returns the
// lines refused, in order, so that the window keeps them to be mended. A
// line taken marks the model modified; in Model Definition lines taken end
// the Undo history, and when there was one the user is told
// (kInterpretEndsUndo).
std::vector<std::string> InterpretTypedLines(Session& s, const std::string& text, bool redraw);

// Rebuilds the store from the model's definition text `mdl`, with the model's
// pipe parameter file .XEP reopened for the text's pipe records. The model
// keeps the path, name and folder it had before: a NAME record of the text
// never sends a later save onto another model. Returns the lines that could
// not be interpreted; throws when a file cannot be opened. `records`, when
// given, receives the number of header and record lines taken.
std::vector<model::MdlError> InterpretDefinitionText(Session& s, const std::filesystem::path& mdl,
                                                     int* records = nullptr);

}  // namespace shell
