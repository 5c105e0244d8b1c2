#include "app/input/forms/frm_sprgin.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "app/edit/edit_context.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/props/forms/form_support.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "common/text.h"

namespace inputforms {

using propsforms::Button;
using propsforms::Put;
using propsforms::Text;
using propsforms::WholeBox;

namespace {

enum Field { kLabel = 0, kNode1 = 1, kNode2 = 2, kRefElem = 3, kStiff = 4, kCsys = 5 };

const char* const kFieldNames[6] = {"Sp/Cp", "Node1", "Node2", "Ref Elem", "Stiff Code", "CSys"};
const char* const kSpringHeader =
    "Sp/Cp             Node1     Node2        Rotation         Ref Elem  CSys    Stiff Code";
const char* const kKinds[3] = {"N to N", "N to Grnd", "Com N to N"};

constexpr const char* kRotationPattern = "####0.0###";

// The rotation as the box shows it: every digit of the value stays.
std::string RotationText(float v)
{
    return model::AllDigitsInPattern(v, kRotationPattern);
}

}  // namespace

FrmSPRGIN::FrmSPRGIN(edit::EditContext& c, QWidget* mainWindow) : ui::KitDialog(mainWindow), c_(c)
{
    setObjectName(QStringLiteral("frmSPRGIN"));
    shell::Session& s = c.s;
    const model::ModelStore& st = c.st;
    for (int i = 0; i < 6; ++i) {
        ui::NumberBox* box = WholeBox(this, QStringLiteral("txtNODE(%1)").arg(i));
        box->setAccessibleName(QString::fromLatin1(kFieldNames[i]));
        box->installEventFilter(this);
        box->SetLeaveCheck([this, i](std::string& t) {
            if (ui::ReadBoxText(ui::BoxKind::Whole, t).value_or(0) > Bound(i)) {
                c_.s.prompter.Message(input::kLabelOutOfRange);
                t = "0";
            }
        });
        connect(box, &ui::NumberBox::Left, this, [this] { shown_.Keeping([this] { DEFAULT(); }); });
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
        box_[std::size_t(i)] = box;
    }
    rotation_ = new ui::NumberBox(ui::BoxKind::Real, this);
    rotation_->setObjectName(QStringLiteral("txtNODCORD(0)"));
    rotation_->setAccessibleName(QStringLiteral("Rotation"));
    rotation_->SetKeyFilter(model::KeyFilterReal);
    rotation_->SetLeaveCheck([](std::string& t) { t = model::RealBoxText(t, kRotationPattern); });
    rotation_->installEventFilter(this);
    shown_.Feeds(rotation_, &c, &edit::EditContext::ActCoupleRot);
    shown_.Feeds(box_[kRefElem], &c, &edit::EditContext::ActCoupleRefElem);
    shown_.Feeds(box_[kCsys], &c, &edit::EditContext::ActCoupleProp);
    shown_.Feeds(box_[kStiff], &c.st.input, &model::InputState::ActCoupleCsys);
    upDown_ = new ui::UpDown(this);
    upDown_->setObjectName(QStringLiteral("UpDown1"));
    upDown_->setAccessibleName(QStringLiteral("Sp/Cp step"));
    upDown_->SetBuddy(box_[kLabel]);
    auto* next = Button(this, "N", "Command6");
    next->setMaximumWidth(next->fontMetrics().horizontalAdvance(QStringLiteral("NNNN")));
    auto* enter = Button(this, "Enter", "Command2(0)");
    pick_ = Button(this, "Pick Nodes", "Command3");
    auto* modify = Button(this, "Modify ", "Command4");
    browse_ = Button(this, "Browse", "Command5");
    auto* close = Button(this, "&Close", "Command1");
    for (QPushButton* b : {next, enter, modify, browse_, close}) {
        b->setAccessibleName(b->text().remove(QLatin1Char('&')).trimmed());
    }
    next->setAccessibleName(QStringLiteral("Next free label"));
    browse_->setEnabled(false);
    heads_ = ui::HeadingsOver(
        this, QString::fromLatin1(kSpringHeader),
        {box_[kLabel], box_[kNode1], box_[kNode2], rotation_, box_[kRefElem], box_[kCsys], box_[kStiff]});
    heads_->setObjectName(QStringLiteral("Label1(0)"));
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(kKinds[i]), this);
        o->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        o->setAccessibleName(o->text());
        connect(o, &QRadioButton::clicked, this, [this, i] { SetKind(i); });
        option_[std::size_t(i)] = o;
    }

    auto* grid = new QGridLayout;
    grid->addWidget(heads_, 0, 0, 1, 9);
    grid->addWidget(box_[kLabel], 1, 0);
    grid->addWidget(upDown_, 1, 1);
    grid->addWidget(next, 1, 2);
    grid->addWidget(box_[kNode1], 1, 3);
    grid->addWidget(box_[kNode2], 1, 4);
    grid->addWidget(rotation_, 1, 5);
    grid->addWidget(box_[kRefElem], 1, 6);
    grid->addWidget(box_[kCsys], 1, 7);
    grid->addWidget(box_[kStiff], 1, 8);
    auto* kinds = new QHBoxLayout;
    for (QRadioButton* o : option_) {
        kinds->addWidget(o);
    }
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {enter, pick_, modify, browse_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(kinds);
    top->addLayout(buttons);
    setTabOrder(box_[kLabel], box_[kNode1]);
    setTabOrder(box_[kNode1], box_[kNode2]);
    setTabOrder(box_[kNode2], rotation_);
    setTabOrder(rotation_, box_[kRefElem]);
    setTabOrder(box_[kRefElem], box_[kCsys]);
    setTabOrder(box_[kCsys], box_[kStiff]);
    setTabOrder(box_[kStiff], enter);

    // A label typed that holds a couple loads it; a free one keeps (or gives
    // back) the fields the user typed, as the template of a new couple.
    connect(box_[kLabel], &ui::NumberBox::KeyTyped, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                typed_.Show(box_[kLabel], [this] {
                    const double k = box_[kLabel]->Number();
                    if (k < 1 || k > c_.st.CoupleCount || !input::CoupleExists(c_.st, std::int32_t(k))) {
                        return false;
                    }
                    UpDate();
                    return true;
                });
            },
            Qt::QueuedConnection);
    });
    connect(upDown_, &ui::UpDown::ValueChanged, this, [this](int) { UpDate(); });
    connect(box_[kRefElem], &ui::NumberBox::DoubleClicked, this,
            [this] { Put(box_[kRefElem], std::to_string(c_.s.PickedElem)); });
    Connect(next, [this] { Next(); });
    Connect(enter, [this] { Enter(); });
    Connect(pick_, [this] { PickNodes(); });
    pick_->installEventFilter(this);
    Connect(modify, [this] { Modify(); });
    Connect(browse_, [this] { c_.s.ShowForm("frmSPRGLIST", "Couple Ele Constants Table"); });
    Connect(close, [this, mainWindow] {
        armed_.End(c_.s);
        propsforms::RaiseMainWindow(mainWindow);
        QWidget::close();
    });

    // Loading: the proposed label and nodes, the couple defaults (the
    // coordinate system too: a box opened at 0 would reset the default the
    // user set at the first field left, and store couples in another system).
    kind_ = std::clamp<int>(s.DialogMode, 0, 2);
    Put(box_[kLabel], std::to_string(s.DialogResult));
    const std::int16_t n1 = c.NextCoupleNode1;
    Put(box_[kNode1], std::to_string(n1));
    Put(box_[kNode2], n1 > 0 ? std::to_string(kind_ == 1 ? n1 : n1 + 1) : std::string("0"));
    Put(box_[kRefElem], std::to_string(c.ActCoupleRefElem));
    Put(rotation_, RotationText(c.ActCoupleRot));
    Put(box_[kStiff], std::to_string(st.input.ActCoupleCsys));
    Put(box_[kCsys], std::to_string(c.ActCoupleProp));
    upDown_->SetRange(1, st.CoupleCount + 1);
    option_[std::size_t(kind_)]->setChecked(true);
    SetKind(kind_);
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
}

double FrmSPRGIN::Bound(int i) const
{
    const model::ModelStore& st = c_.st;
    switch (i) {
        case kLabel:
            return st.MaxCouples;
        case kNode1:
        case kNode2:
            return st.MaxNodes;
        case kRefElem:
            return st.MaxElems;
        case kStiff:
            return st.MaxProps;
        default:
            return input::kHighestCoordSys;
    }
}

input::CoupleFields FrmSPRGIN::Fields() const
{
    input::CoupleFields f;
    f.kind = input::CoupleKind(kind_);
    f.label = box_[kLabel]->Number();
    f.node1 = box_[kNode1]->Number();
    f.node2 = box_[kNode2]->Number();
    f.rotation = float(rotation_->Number());
    f.refElem = box_[kRefElem]->Number();
    f.csys = box_[kCsys]->Number();
    f.prop = box_[kStiff]->Number();
    return f;
}

void FrmSPRGIN::DEFAULT()
{
    input::TakeCoupleDefaults(c_, Fields());
}

void FrmSPRGIN::UpDate()
{
    const model::ModelStore& st = c_.st;
    const double k = box_[kLabel]->Number();
    if (k < 0 || k > st.MaxCouples || k > st.CoupleNode1.Hi()) {
        return;
    }
    const int label = int(k);
    if (!input::CoupleExists(st, label)) {
        // A free label shows the active couple defaults, as the dialog
        // stores them, never its arrays' zeros.
        Put(box_[kNode1], "0");
        Put(box_[kNode2], "0");
        Put(rotation_, RotationText(c_.ActCoupleRot));
        Put(box_[kRefElem], std::to_string(c_.ActCoupleRefElem));
        Put(box_[kStiff], std::to_string(st.input.ActCoupleCsys));
        Put(box_[kCsys], std::to_string(c_.ActCoupleProp));
        shown_.Forget();
        return;
    }
    Put(box_[kNode1], std::to_string(st.CoupleNode1[label]));
    Put(box_[kNode2], std::to_string(st.CoupleNode2[label]));
    Put(rotation_, common::ExactStrSingle(st.CoupleRot[label]));
    Put(box_[kRefElem], std::to_string(st.CoupleF1[label]));
    Put(box_[kStiff], std::to_string(st.CoupleProp[label]));
    Put(box_[kCsys], std::to_string(st.CoupleF2[label]));
    if (st.CoupleNode1[label] != 0) {
        const int kind = st.CoupleNode1[label] == st.CoupleNode2[label] ? 1 : 0;
        option_[std::size_t(kind)]->setChecked(true);
        SetKind(kind);
    }
    shown_.MarkShown();
}

void FrmSPRGIN::SetKind(int kind)
{
    kind_ = std::clamp(kind, 0, 2);
    // Another kind ends the pick this dialog armed for the one before; a
    // command armed by a menu (a Delete waiting for its pick) goes on.
    armed_.End(c_.s);
    const bool ground = kind_ == 1;
    setWindowTitle(ground ? QStringLiteral("Couple Element Definition - Node to Ground")
                          : QStringLiteral("Couple Element Definition - Node to Node"));
    // A couple to ground has one node.
    if (auto* node = heads_->findChild<QLabel*>(QStringLiteral("Heading Node1"))) {
        node->setText(ground ? QStringLiteral("Node") : QStringLiteral("Node1"));
    }
    pick_->setText(ground ? QStringLiteral("Select") : QStringLiteral("Pick Nodes"));
    pick_->setAccessibleName(pick_->text());
    box_[kNode2]->setVisible(!ground);
    rotation_->setVisible(!ground);
    heads_->Arrange();
}

void FrmSPRGIN::Enter()
{
    // An entry typed ends the dialog's own pick, and no other command.
    armed_.End(c_.s);
    // The entry takes the boxes as the defaults; those read off a stored
    // couple go back after it.
    input::CoupleEnterResult entered = input::CoupleEnterResult::LabelRefused;
    shown_.Keeping([&] { entered = input::EnterCouple(c_, Fields()); });
    if (entered != input::CoupleEnterResult::Stored) {
        return;
    }
    c_.CoupleInputLabelText.clear();
    const std::int16_t next = c_.pick.NextElemLabel;
    Put(box_[kLabel], std::to_string(next));
    upDown_->SetRange(1, c_.st.CoupleCount + 1);
    if (input::CoupleExists(c_.st, next)) {
        UpDate();
    } else {
        Put(box_[kNode1], std::to_string(c_.NextCoupleNode1));
        Put(box_[kNode2], std::to_string(c_.NextCoupleNode2));
    }
    focusNextChild();
}

void FrmSPRGIN::PickNodes()
{
    shell::Session& s = c_.s;
    if (const std::string refusal = input::CoupleRotationRefusal(Fields()); !refusal.empty()) {
        s.prompter.Message(refusal);
        return;
    }
    s.GenTask = 0;
    DEFAULT();
    c_.NextCoupleNode2 = 0;
    if (kind_ == 0) {
        s.CoupleMode = true;
        s.PickState[0] = 11;
        s.SetStatus("Pick First Node for Ele  " + common::LTrim(Text(box_[kLabel])));
        armed_.Took(s);
        return;
    }
    if (kind_ == 2) {
        c_.NextCoupleNode2 = std::int16_t(std::clamp(box_[kNode1]->Number(), 0.0, 32767.0));
    }
    s.SelectEntity = 1;
    s.GenTask = 110;
    shell::ArmModelOperation(s, "RunNodeTask", "Couple Input/Modify");
    armed_.Took(s);
    TakePendingLabel();
}

void FrmSPRGIN::Modify()
{
    DEFAULT();
    c_.s.GenTask = 22;
    c_.s.CoupleMode = true;
    c_.s.ShowForm("frmEMOD", "Element Modification");
}

void FrmSPRGIN::Next()
{
    Put(box_[kLabel], std::to_string(c_.st.CoupleCount + 1));
    ui::Beep();
    box_[kLabel]->setFocus();
    Put(box_[kNode1], "0");
    Put(box_[kNode2], "0");
}

void FrmSPRGIN::EditCouple(int label)
{
    const model::ModelStore& st = c_.st;
    if (label < 1 || label > st.CoupleCount || label > st.CoupleNode1.Hi()) {
        return;
    }
    Put(box_[kLabel], std::to_string(label));
    Put(box_[kNode1], std::to_string(st.CoupleNode1[label]));
    Put(box_[kNode2], std::to_string(st.CoupleNode2[label]));
    Put(box_[kRefElem], std::to_string(st.CoupleF1[label]));
    Put(rotation_, common::ExactStrSingle(st.CoupleRot[label]));
    Put(box_[kStiff], std::to_string(st.CoupleProp[label]));
    Put(box_[kCsys], std::to_string(st.CoupleF2[label]));
}

void FrmSPRGIN::SetStiffCode(std::int16_t code)
{
    if (code < 0) {
        return;
    }
    Put(box_[kStiff], std::to_string(code));
    c_.st.input.ActCoupleCsys = code;
}

void FrmSPRGIN::TakePendingLabel()
{
    if (c_.CoupleInputLabelText.empty()) {
        return;
    }
    std::string text;
    text.swap(c_.CoupleInputLabelText);
    Put(box_[kLabel], common::LTrim(text));
    upDown_->SetRange(1, c_.st.CoupleCount + 1);
}

void FrmSPRGIN::changeEvent(QEvent* e)
{
    ui::KitDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        TakePendingLabel();
    }
}

bool FrmSPRGIN::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        // "Browse" serves the Stiff Code field only.
        if (watched == box_[kStiff]) {
            browse_->setEnabled(true);
        } else if (watched == rotation_ || std::find(box_.begin(), box_.end(), watched) != box_.end()) {
            browse_->setEnabled(false);
        }
    }
    if (e->type() == QEvent::FocusOut && watched == pick_) {
        // Leaving "Pick Nodes" makes the fields the defaults the picks use.
        DEFAULT();
    }
    if (e->type() == QEvent::MouseButtonDblClick && watched == box_[kLabel]) {
        // The right button proposes the next free label, the left one the
        // couple last picked.
        if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            Put(box_[kLabel], std::to_string(c_.st.CoupleCount + 1));
        } else {
            Put(box_[kLabel], std::to_string(c_.s.PickedElem));
            UpDate();
        }
        return true;
    }
    return ui::KitDialog::eventFilter(watched, e);
}

}  // namespace inputforms
