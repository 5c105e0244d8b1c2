#include "app/input/forms/frm_reflect.h"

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

FrmREFLECT::FrmREFLECT(edit::EditContext& c, QWidget* mainWindow) : ui::KitDialog(mainWindow), c_(c)
{
    setObjectName(QStringLiteral("frmREFLECT"));
    setWindowTitle(QStringLiteral("Node Reflect"));
    setModal(true);
    const QString axis[3] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    const QString checks[3] = {QStringLiteral("Create New Nodes"), QStringLiteral("Preserve Sequence"),
                               QStringLiteral("Use Global Axis")};
    for (int k = 0; k < 3; ++k) {
        checks_[std::size_t(k)] = NamedBox<QCheckBox>(this, checks[k], QStringLiteral("Check1(%1)").arg(k));
    }
    start_ = TransformLabelBox(this, QStringLiteral("txtNODE(0)"), QStringLiteral("Start Node"));
    pivot_ = TransformLabelBox(this, QStringLiteral("txtNODE(1)"), QStringLiteral("Pivot Node"));
    for (int k = 0; k < 3; ++k) {
        translation_[std::size_t(k)] = TransformRealBox(this, QStringLiteral("txtNODCORD(%1)").arg(k),
                                                        axis[k] + QStringLiteral(" Translation"), false);
    }
    // The normal of the mirror plane.
    auto* normal = new QVBoxLayout;
    for (int k = 0; k < 3; ++k) {
        direction_[std::size_t(k)] = NamedBox<QRadioButton>(this, axis[k] + QStringLiteral(" Direction"),
                                                            QStringLiteral("optGROUP(%1)").arg(k));
        normal->addWidget(direction_[std::size_t(k)]);
    }
    auto* select = TransformButton(this, QStringLiteral("Select"), QStringLiteral("Command1(0)"));
    auto* cancel = TransformButton(this, QStringLiteral("&Cancel"), QStringLiteral("Command1(1)"));

    auto* grid = new QGridLayout;
    grid->addWidget(checks_[0], 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Start Node"), this), 1, 0);
    grid->addWidget(start_, 1, 1);
    grid->addWidget(checks_[1], 2, 0, 1, 2);
    grid->addWidget(checks_[2], 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Pivot Node"), this), 4, 0);
    grid->addWidget(pivot_, 4, 1);
    auto* coords = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        coords->addWidget(new QLabel(axis[k], this), 0, 1 + k, Qt::AlignHCenter);
        coords->addWidget(translation_[std::size_t(k)], 1, 1 + k);
    }
    coords->addWidget(new QLabel(QStringLiteral("Translation"), this), 1, 0);
    auto* middle = new QHBoxLayout;
    middle->addLayout(grid);
    middle->addLayout(normal);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(select);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(middle);
    top->addLayout(coords);
    top->addLayout(buttons);

    connect(checks_[0], &QCheckBox::clicked, this, [this](bool on) {
        start_->setEnabled(on);
        checks_[1]->setEnabled(true);
    });
    connect(pivot_, &ui::NumberBox::Changed, this, [this] { PivotChanged(); });
    connect(pivot_, &ui::NumberBox::Left, this, [this] {
        if (!input::CheckPivotNode(c_.s, Text(pivot_))) {
            Put(pivot_, "");
        }
    });
    connect(pivot_, &ui::NumberBox::DoubleClicked, this,
            [this] { pivot_->SetProgramText(QString::number(c_.s.PickedNode)); });
    Connect(select, [this] { Select(); });
    Connect(cancel, [this] { reject(); });

    // Loading.
    c.s.SelectionActive = 1;
    Put(start_, std::to_string(c.st.NodeCount + 1));
    start_->setEnabled(false);
    checks_[1]->setEnabled(false);
    for (ui::NumberBox* box : translation_) {
        Put(box, "0");
    }
    direction_[0]->setChecked(true);
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

input::ReflectionFields FrmREFLECT::Fields() const
{
    input::ReflectionFields f;
    f.createNew = checks_[0]->isChecked();
    f.preserve = checks_[1]->isChecked();
    f.global = checks_[2]->isChecked();
    f.start = Text(start_);
    f.pivot = Text(pivot_);
    for (std::size_t k = 0; k < 3; ++k) {
        f.translation[k] = Text(translation_[k]);
        if (direction_[k]->isChecked()) {
            f.direction = std::int16_t(k + 1);
        }
    }
    return f;
}

void FrmREFLECT::Select()
{
    input::ReflectionFields f = Fields();
    const bool taken = input::SelectReflection(c_, f);
    for (std::size_t k = 0; k < 3; ++k) {
        Put(translation_[k], f.translation[k]);
    }
    if (taken) {
        accept();
    }
}

void FrmREFLECT::reject()
{
    input::CancelReflection(c_.s);
    ui::KitDialog::reject();
}

void FrmREFLECT::PivotChanged()
{
    // The plane follows the text only while it names a node.
    if (const std::optional<std::int16_t> n = input::PivotNode(c_.st, Text(pivot_))) {
        const std::array<std::string, 3> t = input::PivotTranslation(c_.st, *n);
        for (std::size_t k = 0; k < 3; ++k) {
            Put(translation_[k], t[k]);
        }
    }
}

}  // namespace inputforms
