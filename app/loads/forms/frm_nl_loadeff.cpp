#include "app/loads/forms/frm_nl_loadeff.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/loads/forms/load_form_parts.h"
#include "app/loads/load_command_entry.h"
#include "app/loads/load_entries.h"
#include "app/model/language/numeric_fields.h"
#include "app/session/session.h"
#include "common/prompter.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace loadsforms {

FrmNL_LoadEFF::FrmNL_LoadEFF(loads::LoadContext ctx, int kind, std::function<std::int16_t()> pickedElem,
                             QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kLoadToolFlags), ctx_(ctx), kind_(kind)
{
    const loads::NonLinearLayout& look = loads::NonLinearLayoutOf(kind);
    setWindowTitle(QStringLiteral("Non-Linear Loading Effects") + QString::fromLatin1(look.CaptionSuffix));
    setObjectName(QStringLiteral("frmNL_LoadEFF"));
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        Label1[std::size_t(i)] = new QLabel(this);
        Label1[std::size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        grid->addWidget(Label1[std::size_t(i)], i, 1);
    }
    auto box = [this, grid](ui::BoxKind kind, const QString& name, const char* text, int row) {
        auto* b = new ui::NumberBox(kind, this);
        b->setObjectName(name);
        b->setFixedWidth(90);
        b->setText(QString::fromLatin1(text));
        grid->addWidget(b, row, 0);
        return b;
    };
    txtINTEG[0] = box(ui::BoxKind::Whole, QStringLiteral("txtINTEG(0)"), "1", 0);
    txtREAL = box(ui::BoxKind::Real, QStringLiteral("txtREAL(0)"), "0.00", 1);
    txtINTEG[1] = box(ui::BoxKind::Whole, QStringLiteral("txtINTEG(1)"), "1", 2);
    for (ui::NumberBox* b : txtINTEG) {
        b->SetKeyFilter(model::KeyFilterInteger);
    }
    txtREAL->SetKeyFilter(model::KeyFilterReal);
    txtREAL->SetLeaveCheck(loads::ValidNum);
    top->addLayout(grid);

    // The fields and labels of the command kind; an empty label hides its field.
    Label1[0]->setText(QString::fromLatin1(look.LabelText));
    Label1[1]->setText(QString::fromLatin1(look.RealText));
    Label1[2]->setText(QString::fromLatin1(look.IntegerText));
    const bool realShown = *look.RealText != '\0', integerShown = *look.IntegerText != '\0';
    // Each box is named by its label; a box the command does not use (and
    // that stays hidden) by what it would hold.
    txtINTEG[0]->setAccessibleName(Label1[0]->text());
    txtREAL->setAccessibleName(realShown ? Label1[1]->text() : QStringLiteral("Real value"));
    txtINTEG[1]->setAccessibleName(integerShown ? Label1[2]->text() : QStringLiteral("Whole value"));
    txtREAL->setVisible(realShown);
    Label1[1]->setVisible(realShown);
    txtINTEG[1]->setVisible(integerShown);
    Label1[2]->setVisible(integerShown);

    auto* buttons = new QHBoxLayout;
    Command1 = PlainButton("Query", this);
    OKButton = PlainButton("Define", this);
    CancelButton = PlainButton("Close", this);
    buttons->addWidget(Command1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    top->addLayout(buttons);

    connect(txtINTEG[0], &ui::NumberBox::DoubleClicked, this, [this, pickedElem = std::move(pickedElem)] {
        if (pickedElem) {
            txtINTEG[0]->setText(QString::number(pickedElem()));
        }
    });
    Connect(Command1, [this] { Query(); });
    // A label typed that holds an entry shows it; one that holds none keeps
    // (or gives back) the values as typed.
    connect(txtINTEG[0], &QLineEdit::textEdited, this, [this] {
        typed_.Show(txtINTEG[0], [this] {
            if (!loads::QueryNonLinear(ctx_.store, kind_, FieldNumber(txtINTEG[0])).Held) {
                return false;
            }
            Query();
            return true;
        });
    });
    // The window stays open. Define says nothing of a label it passes over,
    // but an initial strain on an element that reads none (a pipe bend, a
    // finite element) is refused with its reason, as every reader names it.
    Connect(OKButton, [this] {
        if (kind_ == int(loads::NonLinearKind::ESTR)) {
            const int element = int(common::RoundHalfEven(FieldNumber(txtINTEG[0])));
            const std::string why = loads::MemberLoadMisfit(ctx_.store, element, "ESTR");
            if (!why.empty()) {
                ctx_.prompter.Message(why + ". The initial strain is not entered", shell::kProduct,
                                      common::Icon::Exclamation);
                return;
            }
        }
        const float value = model::ParseRealText(txtREAL->Bytes()).value_or(0.0f);
        if (loads::DefineNonLinear(ctx_, kind_, FieldNumber(txtINTEG[0]), FieldNumber(txtINTEG[1]), value)) {
            ctx_.store.ModelModified = 1;
        }
    });
    Connect(CancelButton, [this, mainWindow] {
        BringForward(mainWindow);
        reject();
    });
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

void FrmNL_LoadEFF::Query()
{
    const loads::NonLinearQuery q = loads::QueryNonLinear(ctx_.store, kind_, FieldNumber(txtINTEG[0]));
    if (q.RealText) {
        txtREAL->setText(ui::FromWindows1252(*q.RealText));
    }
    if (q.IntegerText) {
        txtINTEG[1]->setText(ui::FromWindows1252(*q.IntegerText));
    }
}

}  // namespace loadsforms
