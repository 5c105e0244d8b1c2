/*
 * Collects the settings of an element or couple copy and hands them as text to the transform input
 * functions. LoadElementCopy supplies the opening values, and leaving a box checks its range. OK
 * closes the dialog only if AcceptElementCopy agrees, while Cancel and Escape both go through
 * reject. Fields is the one place where the widgets are read for either outcome.
 */
#include "app/input/forms/frm_elecopy.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/edit/edit_context.h"
#include "app/input/forms/transform_fields.h"
#include "app/model/store/model_store.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"

namespace inputforms {

using propsforms::Put;
using propsforms::Text;

FrmELECOPY::FrmELECOPY(edit::EditContext& c, QWidget* mainWindow) : ui::KitDialog(mainWindow), c_(c)
{
    setObjectName(QStringLiteral("frmELECOPY"));
    setWindowTitle(QStringLiteral("Element Copy"));
    setModal(true);
    count_ = TransformLabelBox(this, QStringLiteral("txtNODE(0)"), QStringLiteral("No of Copies"));
    start_ = TransformLabelBox(this, QStringLiteral("txtNODE(1)"), QStringLiteral("Start Label"));
    increment_ =
        TransformLabelBox(this, QStringLiteral("txtNODE(2)"), QStringLiteral("Increment for Existing Nodes"));
    newNodes_ =
        NamedBox<QRadioButton>(this, QStringLiteral("Create New Nodes"), QStringLiteral("optPRESN(1)"));
    existing_ =
        NamedBox<QRadioButton>(this, QStringLiteral("On Existing Nodes"), QStringLiteral("optPRESN(0)"));
    auto* ok = TransformButton(this, QStringLiteral("OK"), QStringLiteral("Command2(0)"));
    auto* cancel = TransformButton(this, QStringLiteral("&Cancel"), QStringLiteral("Command2(1)"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("No of Copies"), this), 0, 0);
    grid->addWidget(count_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Start Label"), this), 1, 0);
    grid->addWidget(start_, 1, 1);
    grid->addWidget(newNodes_, 2, 0, 1, 2);
    grid->addWidget(existing_, 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Increment for Existing Nodes"), this), 4, 0);
    grid->addWidget(increment_, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    // Either click can change the choice, so both buttons update the increment box, which matters
    // only for existing nodes. The clicked signal is not sent by setChecked, so the constructor
    // sets the opening state itself.
    for (QRadioButton* b : {newNodes_, existing_}) {
        connect(b, &QRadioButton::clicked, this, [this] { increment_->setEnabled(existing_->isChecked()); });
    }
    // Each field is told when it is left holding what cannot be copied.
    for (ui::NumberBox* box : {count_, start_, increment_}) {
        // This only reports: the box keeps its text and focus is not forced back. The decision to
        // go ahead lies with AcceptElementCopy.
        connect(box, &ui::NumberBox::Left, this, [this, box] {
            const model::ModelStore& st = c_.st;
            std::string refusal;
            if (box == count_) {
                refusal = input::RangeRefusal("No of Copies", Text(box), 1, 32767);
            } else if (box == start_) {
                // The upper limit is looked up when the box is left and follows the mode: couple
                // labels have a different maximum from element labels.
                refusal = input::RangeRefusal("Start Label", Text(box), 1,
                                              c_.s.CoupleMode ? st.MaxCouples : st.MaxElems);
            } else {
                // Zero is within the limits here, whereas the count and the start label begin at
                // 1.
                refusal = input::RangeRefusal("Increment for Existing Nodes", Text(box), 0, 32767);
            }
            if (!refusal.empty()) {
                c_.s.prompter.Message(refusal);
            }
        });
    }
    Connect(ok, [this] {
        // On false the dialog stays open with its entries intact, so the user can correct them.
        if (input::AcceptElementCopy(c_, Fields())) {
            accept();
        }
    });
    Connect(cancel, [this] { reject(); });

    // Loading.
    const input::ElementCopyFields f = input::LoadElementCopy(c.s);
    Put(count_, f.count);
    Put(start_, f.start);
    Put(increment_, f.increment);
    newNodes_->setChecked(true);
    increment_->setEnabled(false);
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

// The texts are passed on unconverted, so the input functions see exactly what was typed. New
// nodes is the fallback: it holds whenever the existing-nodes button is not checked.
input::ElementCopyFields FrmELECOPY::Fields() const
{
    input::ElementCopyFields f;
    f.count = Text(count_);
    f.start = Text(start_);
    f.increment = Text(increment_);
    f.newNodes = !existing_->isChecked();
    return f;
}

// The fields are handed over before the base class ends the dialog, so the cancelled state is in
// place when the caller resumes.
void FrmELECOPY::reject()
{
    input::CancelElementCopy(c_, Fields());
    ui::KitDialog::reject();
}

}  // namespace inputforms
