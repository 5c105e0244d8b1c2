// The pieces the element dialogs share: named integer and real fields with
// their key filters and leave rules, named buttons, the family and type
// lists that "Browse" shows, and the plain display of numbers.
#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QString>

#include <array>
#include <string>

#include "ui/field_kit.h"

namespace inputforms {

// An integer field named `name` (the control name), with the screen readers'
// name `accessible`; `minus` lets the minus sign through the key filter.
ui::NumberBox* IntField(QWidget* parent, const QString& name, const QString& accessible, bool minus = false);
// A real field: a text that is not a number becomes 0, then the display
// pattern of the element dialogs ("####0.0###", beyond 10000 "0.000E-00").
ui::NumberBox* RealField(QWidget* parent, const QString& name, const QString& accessible);
// A push button that never acts as the dialog's default, named by its caption.
QPushButton* NamedButton(QWidget* parent, const char* caption, const char* name);
// A hidden list of type entries, shown by "Browse".
QListWidget* TypeList(QWidget* parent, const std::array<const char*, 8>& entries);
// The first two characters of the list's current entry.
std::string TypeOfEntry(const QListWidget* list);

// Numbers as the fields show them: whole numbers plainly, reals in the
// short default form without a leading blank.
std::string Whole(int v);
std::string Plain(float v);

}  // namespace inputforms
