#include "app/input/forms/frm_offsets.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/edit/edit_context.h"
#include "app/input/element_input.h"
#include "app/input/forms/element_form_kit.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"

namespace inputforms {

using propsforms::Put;
using propsforms::Text;

namespace {

constexpr std::int16_t kOffsetPick = 7, kElementPick = 14;

}  // namespace

FrmOFFSETS::FrmOFFSETS(edit::EditContext& c, QWidget* mainWindow) : ui::KitDialog(mainWindow), c_(c)
{
    setObjectName(QStringLiteral("frmOFFSETS"));
    setWindowTitle(QStringLiteral("Element Offset Definition"));
    const char* const names[3] = {"Elem", "NodeEnd", "Ref El"};
    for (int i = 0; i < 3; ++i) {
        node_[std::size_t(i)] =
            IntField(this, QStringLiteral("txtNODE(%1)").arg(i), QString::fromLatin1(names[i]));
        Put(node_[std::size_t(i)], "1");
    }
    const char* const axes[3] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k) {
        auto* box = new ui::NumberBox(ui::BoxKind::Real, this);
        box->setObjectName(QStringLiteral("txtNODCORD(%1)").arg(k));
        box->setAccessibleName(QString::fromLatin1(axes[k]));
        box->SetKeyFilter(model::KeyFilterReal);
        box->SetLeaveCheck([](std::string& t) { model::ValidateRealText(t); });
        Put(box, "0.0");
        coord_[std::size_t(k)] = box;
        connect(box, &ui::NumberBox::Left, this, [this] { SetVal(); });
    }
    auto* swap = NamedButton(this, "<->", "Command4");
    option_[0] = new QRadioButton(QStringLiteral("Global"), this);
    option_[1] = new QRadioButton(QStringLiteral("Ref Ele"), this);
    for (int k = 0; k < 2; ++k) {
        option_[std::size_t(k)]->setObjectName(QStringLiteral("optCOORD(%1)").arg(k));
        option_[std::size_t(k)]->setAccessibleName(option_[std::size_t(k)]->text());
        connect(option_[std::size_t(k)], &QRadioButton::toggled, this, [this](bool) { SetVal(); });
    }
    option_[0]->setChecked(true);
    auto* enter = NamedButton(this, "Enter", "Command2(0)");
    auto* pick = NamedButton(this, "Pick", "Command3");
    auto* close = NamedButton(this, "&Close", "Command1");

    auto* header = ui::HeadingsOver(
        this,
        QStringLiteral(
            "Elem     NodeEnd               Ref El              X                   Y                   Z"),
        {node_[Elem], node_[NodeEnd], node_[RefEl], coord_[0], coord_[1], coord_[2]});
    header->setObjectName(QStringLiteral("Label1"));
    auto* grid = new QGridLayout;
    grid->addWidget(header, 0, 0, 1, 7);
    grid->addWidget(node_[Elem], 1, 0);
    grid->addWidget(node_[NodeEnd], 1, 1);
    grid->addWidget(swap, 1, 2);
    grid->addWidget(node_[RefEl], 1, 3);
    for (int k = 0; k < 3; ++k) {
        grid->addWidget(coord_[std::size_t(k)], 1, 4 + k);
    }
    auto* options = new QHBoxLayout;
    options->addWidget(option_[0]);
    options->addWidget(option_[1]);
    options->addStretch();
    options->addWidget(enter);
    options->addWidget(pick);
    options->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(options);

    for (int i = 0; i < 3; ++i) {
        connect(node_[std::size_t(i)], &ui::NumberBox::Left, this, [this, i] { FieldLeft(i); });
    }
    connect(node_[Elem], &ui::NumberBox::KeyTyped, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { Load(); }, Qt::QueuedConnection);
    });
    connect(node_[Elem], &ui::NumberBox::DoubleClicked, this, [this] {
        Put(node_[Elem], Whole(c_.s.PickedElem));
        Load();
    });
    connect(node_[RefEl], &ui::NumberBox::DoubleClicked, this,
            [this] { Put(node_[RefEl], Whole(c_.s.PickedElem)); });
    Connect(swap, [this] { SwitchEnd(); });
    Connect(enter, [this] { Enter(); });
    Connect(pick, [this] { Pick(); });
    Connect(close, [this] { QWidget::close(); });
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
}

void FrmOFFSETS::SetVal()
{
    // The options toggle while the window is being built; another command
    // armed since reads none of these.
    if (armed_.Holds(c_.s)) {
        HandOver();
    }
}

void FrmOFFSETS::HandOver()
{
    shell::Session& s = c_.s;
    for (int k = 0; k < 3; ++k) {
        s.ArmedReals[std::size_t(4 + k)] = float(coord_[std::size_t(k)]->Number());
    }
    c_.pick.GenNode2 = 0;
    s.ArmedReals[2] = option_[0]->isChecked() ? 1.0f : 0.0f;
}

void FrmOFFSETS::Load()
{
    const std::int32_t e = input::FieldInt32(Text(node_[Elem]));
    if (e < -32768) {
        // No whole number ("2.5", "ten", "1x"): the text stays as typed, and
        // the box refuses it, saying why, as every whole-number box does.
        return;
    }
    if (e <= 0 || e > c_.st.ElementCount) {
        // Refused once the box is left; meanwhile the boxes give back what
        // the user typed.
        typed_.Show(node_[Elem], [] { return false; });
        Put(node_[NodeEnd], "0");
        return;
    }
    // The element's own offsets, at the end that holds them (end 1 when
    // both do); an element with none keeps what the user typed, and the end
    // node follows the element.
    const std::int16_t code = c_.st.ElemOffsetCode[e];
    typed_.Show(node_[Elem], [this, e, code] {
        if (code < 1) {
            return false;
        }
        record_ = input::ReadOffsets(c_, std::int16_t(e));
        ShowEnd(code == 2 ? 2 : 1);
        return true;
    });
    if (code < 1) {
        record_ = {};
        Put(node_[NodeEnd], Whole(c_.st.ElemNode1[e]));
    }
}

void FrmOFFSETS::ShowEnd(int end)
{
    const model::ModelStore& st = c_.st;
    const std::int32_t e = input::FieldInt32(Text(node_[Elem]));
    const bool one = end == 1;
    const std::int16_t ref = one ? record_.End1RefElem : record_.End2RefElem;
    Put(node_[NodeEnd], Whole(one ? st.ElemNode1[e] : st.ElemNode2[e]));
    Put(node_[RefEl], Whole(ref));
    (ref < 1 ? option_[0] : option_[1])->setChecked(true);
    const float v[3] = {one ? record_.End1DX : record_.End2DX, one ? record_.End1DY : record_.End2DY,
                        one ? record_.End1DZ : record_.End2DZ};
    for (int k = 0; k < 3; ++k) {
        Put(coord_[std::size_t(k)], Plain(v[k]));
    }
}

void FrmOFFSETS::SwitchEnd()
{
    const std::int32_t e = input::FieldInt32(Text(node_[Elem]));
    if (e <= 0 || e > c_.st.ElementCount) {
        return;
    }
    record_ = input::ReadOffsets(c_, std::int16_t(e));
    ShowEnd(input::FieldInt32(Text(node_[NodeEnd])) != c_.st.ElemNode1[e] ? 1 : 2);
    SetVal();
}

void FrmOFFSETS::Enter()
{
    const std::int32_t e = input::FieldInt32(Text(node_[Elem]));
    if (e <= 0 || e > c_.st.ElementCount) {
        c_.s.prompter.Message("El Label Out of Range");
        return;
    }
    // The axes stored are the axes shown: "Global" stores no reference
    // element, whatever Ref El holds; "Ref Ele" needs an element.
    std::int16_t ref = 0;
    if (option_[1]->isChecked()) {
        ref = input::FieldInt16(Text(node_[RefEl])).value_or(0);
        if (ref < 1 || ref > c_.st.ElementCount) {
            c_.s.prompter.Message("\"Ref El\" must be an element label from 1 to " +
                                  std::to_string(c_.st.ElementCount) + " for offsets in its axes");
            return;
        }
    }
    const std::array<float, 3> v = {float(coord_[0]->Number()), float(coord_[1]->Number()),
                                    float(coord_[2]->Number())};
    input::EnterOffsetEnd(c_, std::int16_t(e), input::FieldInt16(Text(node_[NodeEnd])).value_or(0), ref, v);
}

void FrmOFFSETS::Pick()
{
    shell::Session& s = c_.s;
    s.GenTask = kOffsetPick;
    s.PickState[0] = kElementPick;
    s.SetStatus("Offset Defn - Select Element, then Node End");
    for (ui::NumberBox* box : node_) {
        Put(box, "0");
    }
    HandOver();
    armed_.Took(s);
}

void FrmOFFSETS::FieldLeft(int index)
{
    if (index != RefEl) {
        SetVal();
    }
    const std::int32_t v = input::FieldInt32(Text(node_[std::size_t(index)]));
    const char* message = nullptr;
    if (index == NodeEnd && v > c_.st.NodeCount) {
        message = "Node Label Out of Range";
    } else if (index != NodeEnd && v > c_.st.ElementCount) {
        message = "El Label Out of Range";
    }
    if (message != nullptr) {
        c_.s.prompter.Message(message);
        Put(node_[std::size_t(index)], "0");
    }
}

}  // namespace inputforms
