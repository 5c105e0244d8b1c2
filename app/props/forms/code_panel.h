// The code box, its up-down arrows, "N" and the count box of a property table
// dialog, with the paging rules of props::CodeEntry wired to them once for
// every dialog.
#pragma once

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

#include "app/props/code_entry.h"
#include "common/prompter.h"
#include "ui/field_kit.h"

class QLabel;
class QLayout;
class QPushButton;

namespace propsforms {

class CodePanel : public QObject {
    Q_OBJECT
public:
    // count: the table's count; the widgets are children of dialog, named
    // codeName, "UpDown2", "cmdNext" and countName.
    CodePanel(ui::KitDialog* dialog, std::int16_t& count, std::int16_t maxProps, common::Prompter& prompter,
              const char* codeName, const char* countName);

    ui::NumberBox* code;
    ui::UpDown* upDown;
    QPushButton* next;  // "N"
    ui::NumberBox* count;

    // Shows the entry of a code in the dialog's boxes (its INSERT).
    std::function<void(std::int16_t)> Show;
    // The limit of the code box when it is left (MaxProps when unset).
    std::function<int()> LeaveLimit;
    // The up arrow stops at the count (a table that is browsed, not edited).
    bool stopAtCount = false;
    // The model's changed mark, set when the count box or a store changes the count.
    std::int16_t* modelModified = nullptr;

    props::CodeEntry entry;

    // Opening: the count box shows the count, the code box the code, and the
    // code's entry is shown.
    void Open(std::int16_t code);
    // The row of the code box, its arrows and "N", then the count box after
    // its caption.
    QLayout* Row(QWidget* parent, QWidget* countCaption);

    // Writes a code into the code box as the program does (the box's change
    // handling follows).
    void SetCode(int code);
    // The code of a store action, checked (message and nullopt when refused).
    std::optional<std::int16_t> StoreCode() const;
    // The code of "Enter/Add to Table", checked as StoreCode does; a new code
    // is refused while the boxes hold what the window showed (nothing typed or
    // chosen since the entry was shown or stored).
    std::optional<std::int16_t> EntryCode() const;
    // After a store under code: the count raised and shown, the next code proposed.
    void Stored(std::int16_t code);
    // The count box shows the table's count.
    void ShowCount();

private:
    // The values the dialog's boxes, lists and switches show.
    QStringList Values() const;
    // Shows a code's entry and notes the values shown.
    void ShowEntry(std::int16_t code);
    void CodeChanged();
    void CountChanged();

    QStringList shown_;           // the values as the window last showed or stored them
    ui::TypedLabelValues typed_;  // what the user typed, while codes are shown
    bool stepping_ = false;       // the program writes the code box
    bool showing_ = false;        // the boxes show a code typed in the code box
    bool keptShown_ = false;      // what typed_ kept was a code's values as shown
    std::int16_t countHeld_ = 0;  // the count as the model was last marked for
};

}  // namespace propsforms
