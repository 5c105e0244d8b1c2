#include "app/input/forms/frm_trans.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/input/forms/transform_fields.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"

namespace inputforms {

using propsforms::Put;
using propsforms::Text;

FrmTRANS::FrmTRANS(shell::Session& s, QWidget* mainWindow) : ui::KitDialog(mainWindow), s_(s)
{
    setObjectName(QStringLiteral("frmTRANS"));
    setWindowTitle(QStringLiteral("Node Translation"));
    const QString axis[3] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    origin_ = TransformLabelBox(this, QStringLiteral("txtNODE"), QStringLiteral("Rotation Origin (Node)"));
    for (int i = 0; i < 7; ++i) {
        const QString row = i < 3 ? QStringLiteral("Translation") : QStringLiteral("Rotation (Deg)");
        const QString accessible =
            i < 6 ? axis[i % 3] + QLatin1Char(' ') + row : QStringLiteral("Scale Factor");
        reals_[std::size_t(i)] = TransformRealBox(this, QStringLiteral("txtNODCORD(%1)").arg(i), accessible);
    }
    for (int k = 0; k < 3; ++k) {
        axes_[std::size_t(k)] = NamedBox<QCheckBox>(this, axis[k], QStringLiteral("Check1(%1)").arg(k));
    }
    auto* select = TransformButton(this, QStringLiteral("Select"), QStringLiteral("Command2"));
    auto* close = TransformButton(this, QStringLiteral("Close"), QStringLiteral("Command1"));

    auto* grid = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        grid->addWidget(new QLabel(axis[k], this), 0, 1 + k, Qt::AlignHCenter);
    }
    grid->addWidget(new QLabel(QStringLiteral("Translation"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Rotation (Deg)"), this), 2, 0);
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(reals_[std::size_t(i)], 1 + i / 3, 1 + i % 3);
    }
    grid->addWidget(new QLabel(QStringLiteral("Scale Factor"), this), 3, 0);
    grid->addWidget(reals_[6], 3, 1);
    auto* ticks = new QHBoxLayout;
    for (QCheckBox* b : axes_) {
        ticks->addWidget(b);
    }
    grid->addLayout(ticks, 3, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Rotation Origin (Node)"), this), 4, 0);
    grid->addWidget(origin_, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(select);
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    for (ui::NumberBox* box : reals_) {
        connect(box, &ui::NumberBox::Left, this, [this] { SetDefWhileArmed(); });
        connect(box, &ui::NumberBox::DoubleClicked, this, [this] { BringBackLast(); });
    }
    connect(origin_, &ui::NumberBox::Left, this, [this] {
        if (!input::CheckOriginNode(s_, Text(origin_))) {
            Put(origin_, "0");
        }
        SetDefWhileArmed();
    });
    connect(origin_, &ui::NumberBox::DoubleClicked, this,
            [this] { Put(origin_, std::to_string(s_.PickedNode)); });
    Connect(select, [this] {
        if (input::SelectTranslation(s_, Fields())) {
            armed_.Took(s_);
        }
    });
    Connect(close, [this, mainWindow] {
        input::CloseNodeTool(s_, armed_);
        propsforms::RaiseMainWindow(mainWindow);
        QWidget::close();
    });

    // Each opening starts from the design values.
    const input::TranslationFields design;
    for (std::size_t i = 0; i < 7; ++i) {
        Put(reals_[i], design.reals[i]);
    }
    Put(origin_, design.origin);
    for (QCheckBox* b : axes_) {
        b->setChecked(true);
    }
    s.SelectionActive = 1;
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
}

input::TranslationFields FrmTRANS::Fields() const
{
    input::TranslationFields f;
    for (std::size_t i = 0; i < 7; ++i) {
        f.reals[i] = Text(reals_[i]);
    }
    f.origin = Text(origin_);
    for (std::size_t k = 0; k < 3; ++k) {
        f.axes[k] = axes_[k]->isChecked();
    }
    return f;
}

void FrmTRANS::SetDef()
{
    input::SetTranslation(s_, Fields());
}

void FrmTRANS::SetDefWhileArmed()
{
    // The translation's values are shared with the interpreter's and other
    // commands': they are handed over by Select, and by an edit only while
    // the translation this dialog armed waits for its picks.
    if (armed_.Holds(s_)) {
        SetDef();
    }
}

void FrmTRANS::BringBackLast()
{
    const std::array<std::string, 6> last = input::LastTranslationTexts(s_);
    for (std::size_t i = 0; i < 6; ++i) {
        Put(reals_[i], last[i]);
    }
}

}  // namespace inputforms
