#include "app/props/forms/frm_plastic.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/props/code_entry.h"
#include "app/props/forms/form_support.h"
#include "app/props/forms/prop_dialogs.h"
#include "app/session/session.h"

namespace propsforms {

FrmPLASTIC::FrmPLASTIC(shell::Session& s, QWidget* mainWindow) : ui::KitDialog(mainWindow), s_(s)
{
    setObjectName(QStringLiteral("frmPLASTIC"));
    const bool graphics = s.DialogReal == -85.0f;
    setWindowTitle(graphics ? QStringLiteral("Virtual Graphics")
                            : QStringLiteral("Non Linear Geom Properties"));
    code_ = WholeBox(this, QStringLiteral("txtCODE(0)"));
    type_ = WholeBox(this, QStringLiteral("txtCODE(1)"));
    auto leave = [](std::string& t) { t = props::LeavePlasticValue(t); };
    for (int i = 0; i < 3; ++i) {
        moduli_[i] = RealBox(this, QStringLiteral("txtPROP(%1)").arg(i), props::KeyFilterBelowColon);
        moduli_[i]->SetLeaveCheck(leave);
    }
    for (int i = 0; i < 2; ++i) {
        offsets_[i] = RealBox(this, QStringLiteral("txtPROP(%1)").arg(3 + i), props::KeyFilterBelowColon);
        offsets_[i]->SetLeaveCheck(leave);
    }

    auto* top = new QHBoxLayout(this);
    auto* left = new QGridLayout;
    left->addWidget(Caption(this, "Code", code_), 0, 0);
    left->addWidget(code_, 0, 1);
    const char* captions[] = {"Plastic Sz", "Plastic Sy", "Plastic Torsion"};
    for (int i = 0; i < 3; ++i) {
        left->addWidget(Caption(this, captions[i], moduli_[i]), 1 + i, 0);
        left->addWidget(moduli_[i], 1 + i, 1);
    }
    left->addWidget(Caption(this, "Geom Type", type_), 4, 0);
    left->addWidget(type_, 4, 1);
    offsetFrame_ = new QGroupBox(QStringLiteral("Virtual View - Beam Offsets"), this);
    offsetFrame_->setObjectName(QStringLiteral("Frame2"));
    auto* frame = new QGridLayout(offsetFrame_);
    frame->addWidget(Caption(offsetFrame_, "Graphic Offset "), 0, 0, 1, 2);
    frame->addWidget(Caption(offsetFrame_, "Y", offsets_[0]), 1, 0);
    frame->addWidget(offsets_[0], 1, 1);
    frame->addWidget(Caption(offsetFrame_, "Z", offsets_[1]), 2, 0);
    frame->addWidget(offsets_[1], 2, 1);
    offsets_[0]->setParent(offsetFrame_);
    offsets_[1]->setParent(offsetFrame_);
    left->addWidget(offsetFrame_, 5, 0, 1, 2);
    offsetFrame_->setVisible(graphics);
    top->addLayout(left);

    auto* types = new QVBoxLayout;
    const std::pair<int, const char*> labels[] = {{0, "0 No Plasticity"},
                                                  {1, "1 No Interaction"},
                                                  {2, "2 Linear Interaction"},
                                                  {3, "3 Tube Interaction"},
                                                  {4, "4 Beam Interaction"},
                                                  {6, "6 Str-Str Non-Lin Elast "},
                                                  {7, "7 Str-Str Bi-Lin Kinem"},
                                                  {8, "8 Mom-Curv ML Elast"},
                                                  {9, "9 Mom-Curv Bi-Lin Kin"},
                                                  {10, "10 Comp Only Spar / Mom-Curv ML Kin"},
                                                  {11, "11 Tens Only Spar / Str-Str ML Kin"}};
    for (auto [n, text] : labels) {
        auto* label = new ui::ClickLabel(QString::fromLatin1(text), this);
        label->setObjectName(QStringLiteral("lblETYPE(%1)").arg(n));
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &ui::ClickLabel::Clicked, this, [this, n] { Write(type_, std::to_string(n)); });
        types->addWidget(label);
    }
    auto* buttons = new QHBoxLayout;
    auto* enter = Button(this, "Enter", "Command2");
    auto* close = Button(this, "Close", "Command1");
    for (QPushButton* b : {enter, close}) {
        buttons->addWidget(b);
    }
    types->addStretch();
    types->addLayout(buttons);
    top->addLayout(types);

    Connect(enter, [this] { Enter(); });
    Connect(close, [this] { done(QDialog::Rejected); });
    // A code with no section keeps (or gives back) what the user typed.
    connect(code_, &ui::NumberBox::Changed, this, [this] {
        const auto c = props::CodeOf(Text(code_));
        typed_.Show(code_, [this, c] {
            if (!c || *c < 1 || *c > s_.store.GeomCount) {
                return false;
            }
            INSERT(*c);
            return true;
        });
    });
    connect(code_, &ui::NumberBox::Left, this, [this] {
        const auto c = props::CodeOf(Text(code_));
        if (!Text(code_).empty() && (!c || *c > s_.store.GeomCount + 1)) {
            s_.prompter.Message(props::kCodeOutOfRange);
            Write(code_, "0");
        }
    });

    Put(code_, std::to_string(s.DialogResult));
    INSERT(s.DialogResult);
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

void FrmPLASTIC::INSERT(std::int16_t code)
{
    if (code < 0 || code > s_.store.MaxProps) {
        return;
    }
    props::PlasticBoxes b;
    props::InsertPlastic(s_.store, code, b);
    for (int i = 0; i < 3; ++i) {
        Put(moduli_[i], b.moduli[i]);
    }
    Put(type_, b.type);
    Put(offsets_[0], b.offsets[0]);
    Put(offsets_[1], b.offsets[1]);
}

void FrmPLASTIC::Enter()
{
    std::int16_t count = s_.store.GeomCount;
    const props::CodeEntry entry(count, s_.store.MaxProps, s_.prompter);
    const std::optional<std::int16_t> c = entry.StoreCode(Text(code_));
    if (!c) {
        return;
    }
    s_.DialogResult = *c;
    props::PlasticBoxes b;
    for (int i = 0; i < 3; ++i) {
        b.moduli[i] = Text(moduli_[i]);
    }
    b.type = Text(type_);
    b.offsets = {Text(offsets_[0]), Text(offsets_[1])};
    if (props::StorePlastic(s_.store, *c, b, s_.prompter)) {
        focusNextChild();
    }
}

void ShowPlastic(shell::Session& s, QWidget* mainWindow)
{
    FrmPLASTIC dialog(s, mainWindow);
    dialog.exec();
}

}  // namespace propsforms
