// Small pieces shared by the modal load-command windows: their window kind,
// their buttons and the way they hand the focus back to the main window.
#pragma once

#include <QPushButton>
#include <QWidget>

#include <cmath>
#include <vector>

#include "common/errors.h"
#include "ui/field_kit.h"

namespace loadsforms {

// A fixed tool window with a close box and no minimise or maximise button.
inline constexpr Qt::WindowFlags kLoadToolFlags =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A push button that never becomes the default one: Enter in a field moves
// on instead of pressing it. Its caption is its accessible name.
inline QPushButton* PlainButton(const char* text, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setAccessibleName(b->text().remove(QLatin1Char('&')));
    b->setAutoDefault(false);
    return b;
}

// Brings the main window to the front as a window closes.
inline void BringForward(QWidget* mainWindow)
{
    if (mainWindow) {
        mainWindow->activateWindow();
    }
}

// The number in a whole-number field; a number beyond every range (pasted
// digits without end) reads as infinitely large, so that the label checks
// refuse it.
inline double FieldNumber(const ui::NumberBox* box)
{
    try {
        return box->Number();
    } catch (const common::OverflowError&) {
        return HUGE_VAL;
    }
}

// The row of `kind` in a window's table of kinds (the first row when none).
template <class Row, class Kind>
const Row& RowOfKind(const std::vector<Row>& rows, Kind kind)
{
    for (const Row& r : rows) {
        if (r.kind == kind) {
            return r;
        }
    }
    return rows.front();
}

}  // namespace loadsforms
