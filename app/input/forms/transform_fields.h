// The boxes and buttons the node translation, reflection and copy dialogs and
// the element copy dialog share: named for the tests and the screen readers,
// with the key filters and leave rules of their kind.
#pragma once

#include <QAbstractButton>
#include <QPushButton>
#include <QString>

#include "ui/field_kit.h"

namespace inputforms {

// A real-number box: the real key filter; when left, a text that is not a
// number becomes "0" and, when `formatted`, the text takes the display
// pattern of the coordinate fields.
ui::NumberBox* TransformRealBox(QWidget* parent, const QString& name, const QString& accessible,
                                bool formatted = true);
// A label or count box: the whole-number key filter.
ui::NumberBox* TransformLabelBox(QWidget* parent, const QString& name, const QString& accessible);
// A push button that never acts as the default button, its caption as its
// accessible name (without the mnemonic mark).
QPushButton* TransformButton(QWidget* parent, const QString& caption, const QString& name);
// A check or option box named name with its caption as accessible name.
template <class Box>
Box* NamedBox(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new Box(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return b;
}

}  // namespace inputforms
