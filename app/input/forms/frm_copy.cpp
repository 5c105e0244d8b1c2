/*
 * Serves two uses with one set of boxes, told apart by definition_: a modal node definition that
 * is accepted or rejected, and a tool window that arms a node copy and stays open. Boxes are
 * handed over through SetDef() when left, and the go button reads them all again. The input layer
 * may decide the preserve flag differently, so the check box is set from the struct after each
 * such call. The tool window also follows start label changes through a callback in the edit
 * context.
 */
#include "app/input/forms/frm_copy.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/edit/edit_context.h"
#include "app/input/forms/transform_fields.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/model_store.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "common/text.h"

namespace inputforms {

using propsforms::Put;
using propsforms::Text;

FrmCOPY::FrmCOPY(edit::EditContext& c, bool definitionMode, QWidget* mainWindow)
    : ui::KitDialog(mainWindow), c_(c), definition_(definitionMode), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("frmCOPY"));
    setWindowTitle(definitionMode ? QStringLiteral("Node Definition") : QStringLiteral("Node Copy"));
    const QString axis[3] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    count_ = TransformLabelBox(this, QStringLiteral("txtNODE(0)"), QStringLiteral("No of Copies"));
    start_ = TransformLabelBox(this, QStringLiteral("txtNODE(1)"), QStringLiteral("Start Label"));
    countCaption_ = new QLabel(QStringLiteral("No of Copies"), this);
    auto* next = TransformButton(this, QStringLiteral("N"), QStringLiteral("Command3"));
    for (int k = 0; k < 3; ++k) {
        inc_[std::size_t(k)] = TransformRealBox(this, QStringLiteral("txtNODCORD(%1)").arg(k),
                                                axis[k] + QStringLiteral(" Spatial Incremt"));
    }
    attachElement_ = NamedBox<QCheckBox>(this, QStringLiteral("Attach Element"), QStringLiteral("Check1(0)"));
    attachCouple_ = NamedBox<QCheckBox>(this, QStringLiteral("Attach Couple"), QStringLiteral("Check1(1)"));
    preserve_ = NamedBox<QCheckBox>(this, QStringLiteral("Preserve Sequence"), QStringLiteral("Check2"));
    auto* go = TransformButton(this, definitionMode ? QStringLiteral("OK") : QStringLiteral("Select"),
                               QStringLiteral("Command2"));
    auto* close = TransformButton(this, definitionMode ? QStringLiteral("Cancel") : QStringLiteral("Close"),
                                  QStringLiteral("Command1"));

    auto* grid = new QGridLayout;
    grid->addWidget(countCaption_, 0, 0);
    grid->addWidget(count_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Start Label"), this), 1, 0);
    grid->addWidget(start_, 1, 1);
    grid->addWidget(next, 1, 2, Qt::AlignLeft);
    for (int k = 0; k < 3; ++k) {
        grid->addWidget(new QLabel(axis[k], this), 2, 1 + k, Qt::AlignHCenter);
        grid->addWidget(inc_[std::size_t(k)], 3, 1 + k);
    }
    grid->addWidget(new QLabel(QStringLiteral("Spatial Incremt"), this), 3, 0);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(attachElement_);
    boxes->addWidget(attachCouple_);
    boxes->addWidget(preserve_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(go);
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(boxes);
    top->addLayout(buttons);

    for (ui::NumberBox* box : inc_) {
        connect(box, &ui::NumberBox::Left, this, [this] { SetDef(); });
        // A double click in any increment box fills all three with the interpreter's current
        // translation, so they form one vector.
        connect(box, &ui::NumberBox::DoubleClicked, this, [this] {
            const model::MdlSharedParams& sh = c_.s.Interpreter().shared;
            const float t[3] = {sh.TranslateX, sh.TranslateY, sh.TranslateZ};
            for (std::size_t k = 0; k < 3; ++k) {
                Put(inc_[k], input::LeaveRealText(common::ExactPlainFormSingle(t[k])));
            }
        });
    }
    for (ui::NumberBox* box : {count_, start_}) {
        connect(box, &ui::NumberBox::Left, this, [this, box] {
            // One handler serves both boxes, and the captured pointer picks the limits: up to
            // 32767, the largest signed 16-bit number, for the copies, and up to the model's node
            // capacity for the start label.
            const std::string refusal =
                box == count_ ? input::RangeRefusal("No of Copies", Text(count_), 1, 32767)
                              : input::RangeRefusal("Start Label", Text(start_), 1, c_.st.MaxNodes);
            if (!refusal.empty()) {
                c_.s.prompter.Message(refusal);
            }
            SetDef();
        });
        connect(box, &ui::NumberBox::DoubleClicked, this,
                [this] { Put(start_, std::to_string(c_.s.PickedNode)); });
    }
    for (QCheckBox* b : {attachElement_, attachCouple_}) {
        // Fields() is read after the click has changed the box, so the struct already holds the
        // new tick.
        connect(b, &QCheckBox::clicked, this, [this] { input::AttachClicked(c_, Fields()); });
    }
    // Offers the number after the last node: with 120 nodes the box gets 121.
    connect(next, &QPushButton::clicked, this, [this] { Put(start_, std::to_string(c_.st.NodeCount + 1)); });
    Connect(go, [this] {
        // Not const, because the calls below can change f.preserve.
        input::NodeCopyFields f = Fields();
        if (definition_) {
            const bool taken = input::AcceptNodeDefinition(c_, f);
            // Shown before the dialog closes and also after a refusal, when the dialog stays open
            // with the flag as decided.
            preserve_->setChecked(f.preserve);
            if (taken) {
                accept();
            }
            return;
        }
        // Only a successful selection is recorded; otherwise armed_ still names the earlier
        // command for the close.
        if (input::SelectNodeCopy(c_, f)) {
            armed_.Took(c_.s);
        }
        preserve_->setChecked(f.preserve);
    });
    // Goes through reject(), which QDialog also calls for Escape, so both ways out share one
    // clean-up.
    Connect(close, [this] { reject(); });

    // Loading.
    const input::NodeCopyFields f = input::LoadNodeCopy(c, definitionMode);
    Put(count_, f.count);
    Put(start_, f.start);
    for (std::size_t k = 0; k < 3; ++k) {
        Put(inc_[k], f.increments[k]);
    }
    if (definitionMode) {
        // Modality has to be set before the window is shown to take effect.
        setModal(true);
        count_->setEnabled(false);
        // An FE element copy or an extrusion places its nodes only.
        if (c.s.GenTask > 100) {
            for (QWidget* w : std::initializer_list<QWidget*>{attachElement_, attachCouple_, preserve_,
                                                              count_, countCaption_}) {
                w->hide();
            }
        }
        adjustSize();
        ui::PlaceModalDialog(this, mainWindow);
    } else {
        // The lambda keeps this window's pointer in the context, so the destructor has to remove
        // it.
        c.CopyStartLabelChanged = [this] { ShowStartLabel(); };
        adjustSize();
        ui::PlaceToolWindow(this, mainWindow);
    }
}

FrmCOPY::~FrmCOPY()
{
    // The definition dialog never set the callback. Clearing it regardless would cut off a tool
    // window that is open at the same time.
    if (!definition_) {
        c_.CopyStartLabelChanged = nullptr;
    }
}

input::NodeCopyFields FrmCOPY::Fields() const
{
    input::NodeCopyFields f;
    f.count = Text(count_);
    f.start = Text(start_);
    for (std::size_t k = 0; k < 3; ++k) {
        f.increments[k] = Text(inc_[k]);
    }
    f.attachElement = attachElement_->isChecked();
    f.attachCouple = attachCouple_->isChecked();
    f.preserve = preserve_->isChecked();
    return f;
}

// Hands the boxes over and shows the resulting preserve flag. No handler here is tied to that
// check box, so setting it does not lead back into this method.
void FrmCOPY::SetDef()
{
    input::NodeCopyFields f = Fields();
    input::SetNodeCopy(c_, f);
    preserve_->setChecked(f.preserve);
}

void FrmCOPY::reject()
{
    if (definition_) {
        // The node definition belongs to the element copy that asked for
        // it: a cancel ends that copy's selection.
        c_.s.SelectionActive = 0;
        c_.s.SetStatus("");
    } else {
        // armed_ tells the input layer which command this window started, so the close can be
        // limited to that one.
        input::CloseNodeTool(c_.s, armed_);
    }
    if (!definition_) {
        propsforms::RaiseMainWindow(mainWindow_);
    }
    // Last, because the base call hides the dialog and ends a modal run; the session is already
    // tidy when the caller continues.
    ui::KitDialog::reject();
}

void FrmCOPY::ShowStartLabel()
{
    // Leading blanks are removed, so the box holds the bare number as if it had been typed.
    Put(start_, common::LTrim(c_.CopyStartLabelText));
}

}  // namespace inputforms
