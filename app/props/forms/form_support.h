// Small helpers the property forms share: named boxes with their key filter
// and leave rule, and the copying of box texts to and from the core's texts.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "app/props/props_text.h"
#include "ui/field_kit.h"

namespace shell {
class Session;
}

namespace propsforms {

// A number box named name (the control name the tests find it by), with a key
// filter and an optional display rule run after the validation when it is left.
ui::NumberBox* RealBox(QWidget* parent, const QString& name, ui::KeyFilter filter,
                       props::DisplayRule rule = nullptr);
// A whole-number box (digits and Backspace only).
ui::NumberBox* WholeBox(QWidget* parent, const QString& name);
// An element label box: every key above "9" is dropped; a label above
// ElementCount is told "Label Out of Range" when the box is left, and the box
// then reads "0"; a double click writes picked() (the label picked last in a
// view) as the program writes, so the box's change handling follows.
ui::NumberBox* ElementLabelBox(QWidget* parent, const QString& name, shell::Session& s,
                               std::function<std::int16_t()> picked);
QLabel* Caption(QWidget* parent, const char* text);
// The caption of field, which also names it (its accessible name, by which a
// refused value names the box): the caption as read, one line, without a
// closing colon.
QLabel* Caption(QWidget* parent, const char* text, QWidget* field);
// A wrapped note under a list, named "lblNote", hidden until ShowNote gives
// it a text; an empty text hides it again.
QLabel* NoteLabel(QWidget* parent);
void ShowNote(QLabel* note, const std::string& text);
// A push button named name that never acts as the dialog's default button
// (Enter in a box moves on instead); its caption is its accessible name.
QPushButton* Button(QWidget* parent, const char* caption, const char* name);

// "Remove Ext Properties": asks "Are you sure"; on Yes the pipework tables of
// the whole model are erased. True when they were.
bool RemoveExtendedTables(shell::Session& s);

// The box's text as the core takes it, and the core's text into the box
// without raising its change handling.
std::string Text(const ui::NumberBox* box);
void Put(ui::NumberBox* box, const std::string& text);
// The core's text into the box as the program writes it (change handling follows).
void Write(ui::NumberBox* box, const std::string& text);

// Brings the main window to the front when a dialog closes.
void RaiseMainWindow(QWidget* mainWindow);

}  // namespace propsforms
