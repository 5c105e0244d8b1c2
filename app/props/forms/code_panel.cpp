/*
 * Binds a table dialog's code box, arrows, next button and count box to the paging rules in entry.
 * Each change of the code box lands in CodeChanged, which asks entry for a code to show and has
 * the dialog fill its boxes through Show; the count box gets there through CountChanged and
 * SetCode. shown_ is a snapshot of the dialog's values; comparing it with the present ones tells
 * whether the user typed something. A dialog must create its boxes and set Show before it calls
 * Open, which fills them and takes the first snapshot.
 */
#include "app/props/forms/code_panel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/model/language/numeric_fields.h"
#include "ui/cp1252.h"
#include "ui/field_kit.h"

namespace propsforms {

CodePanel::CodePanel(ui::KitDialog* dialog, std::int16_t& count, std::int16_t maxProps,
                     common::Prompter& prompter, const char* codeName, const char* countName)
    : QObject(dialog), entry(count, maxProps, prompter), typed_(dialog)
{
    code = new ui::NumberBox(ui::BoxKind::Whole, dialog);
    code->setObjectName(QString::fromLatin1(codeName));
    code->SetKeyFilter(model::KeyFilterInteger);
    code->setMaximumWidth(70);
    code->setAccessibleName(QStringLiteral("Code"));
    upDown = new ui::UpDown(dialog);
    upDown->setObjectName(QStringLiteral("UpDown2"));
    upDown->SetRange(-32768, 32767);
    next = new QPushButton(QStringLiteral("N"), dialog);
    next->setObjectName(QStringLiteral("cmdNext"));
    next->setAutoDefault(false);
    next->setFixedWidth(28);
    next->setAccessibleName(QStringLiteral("Next free code"));
    this->count = new ui::NumberBox(ui::BoxKind::Whole, dialog);
    this->count->setObjectName(QString::fromLatin1(countName));
    this->count->SetKeyFilter(model::KeyFilterInteger);
    this->count->setMaximumWidth(60);

    connect(code, &ui::NumberBox::Changed, this, &CodePanel::CodeChanged);
    connect(code, &ui::NumberBox::Left, this, [this] {
        const int limit = LeaveLimit ? LeaveLimit() : entry.MaxProps();
        if (auto text = entry.CodeLeft(code->Bytes(), limit)) {
            code->SetProgramText(ui::FromWindows1252(*text));
        }
    });
    connect(upDown, &ui::UpDown::Up, this, [this] {
        if (auto c = entry.Step(code->Bytes(), true, stopAtCount)) {
            SetCode(*c);
        }
    });
    connect(upDown, &ui::UpDown::Down, this, [this] {
        if (auto c = entry.Step(code->Bytes(), false, stopAtCount)) {
            SetCode(*c);
        }
    });
    dialog->Connect(next, [this] {
        if (auto c = entry.NextFree()) {
            SetCode(*c);
            ui::Beep();
            code->setFocus();
        }
    });
    connect(this->count, &ui::NumberBox::Changed, this, &CodePanel::CountChanged);
    // The count is marked changed once the box is left, and only where it
    // ends as another count than the model held: a count retyped as it
    // stood changes nothing.
    connect(this->count, &ui::NumberBox::Left, this, [this] {
        if (modelModified != nullptr && entry.Count() != countHeld_) {
            *modelModified = 1;
        }
        // Held even when nothing was marked, so the next leave compares with this count: held 5
        // and typed 7 marks the model once, and leaving again finds 7 against 7.
        countHeld_ = entry.Count();
    });
}

void CodePanel::Open(std::int16_t c)
{
    countHeld_ = entry.Count();
    ShowCount();
    // setText does not raise Changed, so the entry is shown by the direct call below, even for a
    // code past the count.
    code->setText(QString::number(c));
    ShowEntry(c);
}

// Each value carries its box's name, and the code and count boxes are left out, or merely moving
// to another code would count as typing.
QStringList CodePanel::Values() const
{
    QStringList values;
    const QWidget* dialog = static_cast<const QWidget*>(parent());
    for (const QLineEdit* box : dialog->findChildren<QLineEdit*>()) {
        if (box != code && box != count) {
            values << box->objectName() + '=' + box->QLineEdit::text();
        }
    }
    for (const QComboBox* list : dialog->findChildren<QComboBox*>()) {
        values << list->objectName() + '=' + list->currentText();
    }
    for (const QAbstractButton* option : dialog->findChildren<QAbstractButton*>()) {
        if (option->isCheckable()) {
            values << option->objectName() + (option->isChecked() ? "=1" : "=0");
        }
    }
    return values;
}

void CodePanel::ShowEntry(std::int16_t c)
{
    if (Show) {
        Show(c);
    }
    // Taken after Show, so the texts as Show formatted them are the ones compared later.
    shown_ = Values();
}

std::optional<std::int16_t> CodePanel::EntryCode() const
{
    return entry.EntryCode(code->Bytes(), Values() != shown_);
}

QLayout* CodePanel::Row(QWidget* parent, QWidget* countCaption)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Code"), parent));
    row->addWidget(code);
    row->addWidget(upDown);
    row->addWidget(next);
    row->addStretch();
    row->addWidget(countCaption);
    row->addWidget(count);
    return row;
}

void CodePanel::SetCode(int c)
{
    // CodeChanged runs inside SetProgramText and reads this flag to tell the program's writing
    // from the user's.
    stepping_ = true;
    code->SetProgramText(QString::number(c));
    stepping_ = false;
}

std::optional<std::int16_t> CodePanel::StoreCode() const
{
    return entry.StoreCode(code->Bytes());
}

void CodePanel::Stored(std::int16_t c)
{
    const std::int16_t before = entry.Count();
    const std::int16_t nextCode = entry.Stored(c);
    if (modelModified != nullptr && entry.Count() != before) {
        *modelModified = 1;
    }
    countHeld_ = entry.Count();
    ShowCount();
    SetCode(nextCode);
    // The values now in the boxes become the snapshot, whether SetCode showed another entry or
    // left them alone, so a second Enter with nothing typed is seen as such.
    shown_ = Values();
}

void CodePanel::ShowCount()
{
    count->setText(QString::number(entry.Count()));
}

void CodePanel::CodeChanged()
{
    if (stepping_) {
        // The arrows, "N", the count and a store move to a code: its entry
        // shows where it has one, and the boxes stay otherwise.
        showing_ = false;
        if (auto c = entry.CodeToShow(code->Bytes())) {
            ShowEntry(*c);
        }
        return;
    }
    // Nothing typed since a code's values were shown.
    const bool untyped = Values() == shown_;
    const bool wasShowing = showing_;
    showing_ = false;
    typed_.Show(code, [this] {
        if (auto c = entry.CodeToShow(code->Bytes())) {
            ShowEntry(*c);
            showing_ = true;
        }
        return showing_;
    });
    // Say the user types values, then a code that has an entry: wasShowing and untyped are false,
    // so keptShown_ becomes false. Changing the code to one without an entry gives the values back
    // and empties shown_, which matches no dialog that has boxes, so EntryCode reports them as
    // typed.
    if (showing_ && (!wasShowing || !untyped)) {
        // The boxes kept aside: a code's values as shown, or the user's.
        keptShown_ = untyped;
    } else if (!showing_ && wasShowing && untyped) {
        // The boxes were given back: what they held is what Enter takes
        // as typed unless it was a code's values as shown.
        shown_ = keptShown_ ? Values() : QStringList();
    }
}

void CodePanel::CountChanged()
{
    switch (entry.CountChanged(count->Bytes())) {
        case props::CodeEntry::CountResult::Taken:
            SetCode(entry.Count());
            if (entry.Count() == 0) {
                ShowEntry(0);
            }
            break;
        // The box gets the model's count back by setText, which does not lead back into this
        // method.
        case props::CodeEntry::CountResult::Refused:
            ShowCount();
            break;
        case props::CodeEntry::CountResult::Ignored:
            break;
    }
}

}  // namespace propsforms
