/*
 * Gives element entry dialogs their common controls and label handling, while showing, entering,
 * picking, modifying and browsing are left to the pure virtual methods of the derived dialog. A
 * label comes into the Elem field by typing, from the up-down, by a double-click that fetches the
 * picked element, from "N", or as text left in the context. The first three lead to UpDate, typing
 * only when the label belongs to a defined element. AddLabelControls must run before FinishOpening
 * and before the window is first activated, because both use the up-down without a null check.
 */
#include "app/input/forms/element_entry.h"

#include <QEvent>
#include <QHBoxLayout>

#include <algorithm>

#include "app/edit/edit_context.h"
#include "app/input/element_input.h"
#include "app/input/forms/element_form_kit.h"
#include "app/model/store/model_store.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "common/text.h"

namespace inputforms {

using propsforms::Put;
using propsforms::Text;

ElementEntryDialog::ElementEntryDialog(edit::EditContext& c, QWidget* mainWindow,
                                       const std::array<const char*, 8>& types)
    : ui::KitDialog(mainWindow), c_(c), mainWindow_(mainWindow)
{
    // Browse stays disabled until the derived dialog turns it on through SetBrowseEnabled.
    browse_ = NamedButton(this, "Browse", "Command5");
    browse_->setEnabled(false);
    overwrite_ = new QCheckBox(QStringLiteral("Overwrite Check"), this);
    overwrite_->setObjectName(QStringLiteral("chkOver"));
    overwrite_->setAccessibleName(QStringLiteral("Overwrite Check"));
    overwrite_->setChecked(true);
    types_ = TypeList(this, types);
    // The dialog opens on the label its command gives: a label left before
    // it was opened is no news to it.
    lastPending_ = c_.ElemInputLabelText;
}

int ElementEntryDialog::AddLabelControls(QGridLayout* grid, ui::NumberBox* elem, int col)
{
    elem_ = elem;
    upDown_ = new ui::UpDown(this);
    upDown_->setObjectName(QStringLiteral("UpDown1"));
    upDown_->setAccessibleName(QStringLiteral("Elem"));
    upDown_->SetBuddy(elem);
    grid->addWidget(upDown_, 1, col++);
    auto* next = NamedButton(this, "N", "Command6");
    next->setMaximumWidth(next->fontMetrics().horizontalAdvance(QStringLiteral("NN")) + 16);
    grid->addWidget(next, 1, col++);
    Connect(next, [this] { Next(); });
    connect(upDown_, &ui::UpDown::ValueChanged, this, [this](int) { UpDate(); });
    connect(elem, &ui::NumberBox::DoubleClicked, this, [this] {
        Put(elem_, Whole(c_.s.PickedElem));
        UpDate();
    });
    // Typing the label of an existing element shows it at once; a label
    // that holds none (emptied, 0, a free one) leaves (or gives back) what
    // the user typed.
    connect(elem, &ui::NumberBox::KeyTyped, this, [this] {
        // Queued, so the check runs from the event loop once the current key handling has
        // returned. With this dialog as the context object, Qt drops the call if the dialog is
        // destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                typed_.Show(elem_, [this] {
                    const std::int32_t e = input::FieldInt32(Text(elem_));
                    // The range is tested before the lookup: with 12 elements, 0 and 13 stop here
                    // and only 1 to 12 reach ElementDefined.
                    if (e < 1 || e > c_.st.ElementCount || !input::ElementDefined(c_.st, e)) {
                        // From here no box counts as showing a stored value, so a later GiveBack
                        // leaves the defaults as the boxes set them.
                        shown_.Forget();
                        return false;
                    }
                    UpDate();
                    return true;
                });
            },
            Qt::QueuedConnection);
    });
    return col;
}

void ElementEntryDialog::AddButtons(QLayout* top)
{
    auto* enter = NamedButton(this, "Enter", "Command2(0)");
    auto* pick = NamedButton(this, "Pick Nodes", "Command3");
    auto* modify = NamedButton(this, "Modify ", "Command4");
    auto* close = NamedButton(this, "&Close", "Command1");
    auto* buttons = new QHBoxLayout;
    // The list type is spelled out because the pointers are of different classes, which a plain
    // braced list could not deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{enter, pick, modify, browse_, overwrite_}) {
        buttons->addWidget(w);
    }
    buttons->addStretch();
    buttons->addWidget(close);
    top->addWidget(types_);
    // QLayout has no addLayout, so `top` must be a box layout for the button row to be placed.
    if (auto* box = qobject_cast<QBoxLayout*>(top)) {
        box->addLayout(buttons);
    }
    Connect(enter, [this] { Enter(); });
    Connect(pick, [this] { PickNodes(); });
    Connect(modify, [this] { Modify(); });
    Connect(browse_, [this] { Browse(); });
    Connect(close, [this] {
        propsforms::RaiseMainWindow(mainWindow_);
        // Qualified because the local button `close` hides the member function of that name.
        QWidget::close();
    });
}

std::int16_t ElementEntryDialog::IntOf(const ui::NumberBox* box)
{
    // Text that gives no 16-bit value, 40000 for example, comes back empty and counts as 0.
    return input::FieldInt16(Text(box)).value_or(0);
}

void ElementEntryDialog::FinishOpening()
{
    SetUpDownRange();
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow_);
}

void ElementEntryDialog::Next()
{
    // With 12 elements this puts 13 into the field; UpDate is not called, so the other fields are
    // left alone.
    Put(elem_, Whole(c_.st.ElementCount + 1));
    ui::Beep();
    elem_->setFocus();
}

void ElementEntryDialog::Refuse(ui::NumberBox* box, bool label)
{
    c_.s.prompter.Message(label ? input::kLabelOutOfRange : input::kValueOutOfRange);
    Put(box, "0");
}

void ElementEntryDialog::ShowModify(std::int16_t task)
{
    // Both values are set before ShowForm because frmEMOD is registered as a modal dialog: code
    // after the call would wait until it closes.
    c_.s.GenTask = task;
    c_.s.CoupleMode = false;
    c_.s.ShowForm("frmEMOD", "Element Modification");
}

void ElementEntryDialog::ShowPropertyList(const char* form)
{
    // The view makes the comparisons below compare characters; on the bare pointer they would
    // compare addresses. A name that is neither of the two tested gets the constants title.
    const std::string_view f = form;
    c_.s.ShowForm(f, f == "frmGEOMLIST"  ? "Geom Property Table"
                     : f == "frmMATLIST" ? "Mat Property Table"
                                         : "IC  (Constants) Table");
}

void ElementEntryDialog::ShowTypeList()
{
    types_->show();
    browse_->setText(QStringLiteral("Select"));
}

std::string ElementEntryDialog::HideTypeList()
{
    browse_->setText(QStringLiteral("Browse"));
    types_->hide();
    return TypeOfEntry(types_);
}

void ElementEntryDialog::TakePendingLabel()
{
    // Each left text is taken once. If "13" was taken and the user then types 5, coming back to
    // the window finds "13" equal to lastPending_ and keeps the 5.
    if (c_.ElemInputLabelText != lastPending_) {
        TakeLeftLabel();
    }
}

// Writes the label even if it equals the last one taken, and records it so that the next
// activation does not write it again. An empty text, or a call before AddLabelControls has set
// elem_, changes nothing.
void ElementEntryDialog::TakeLeftLabel()
{
    const std::string& text = c_.ElemInputLabelText;
    if (!text.empty() && elem_ != nullptr) {
        lastPending_ = text;
        Put(elem_, common::LTrim(text));
    }
}

void ElementEntryDialog::SetUpDownRange()
{
    // With 12 elements and room for 500 the range is 1 to 13; with all 500 in use it ends at 500,
    // not 501.
    upDown_->SetRange(1, std::min<int>(c_.st.ElementCount + 1, c_.st.MaxElems));
}

void ElementEntryDialog::changeEvent(QEvent* e)
{
    ui::KitDialog::changeEvent(e);
    // Qt sends this event on losing activation too, hence the second test. The range is set again
    // because the element count may have changed while another window was in front.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        TakePendingLabel();
        SetUpDownRange();
    }
}

}  // namespace inputforms
