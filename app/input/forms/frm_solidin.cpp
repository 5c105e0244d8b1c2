#include "app/input/forms/frm_solidin.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "app/edit/edit_context.h"
#include "app/input/element_input.h"
#include "app/input/forms/element_form_kit.h"
#include "app/model/store/model_store.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "app/views/pick_machine.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace inputforms {

using propsforms::Put;
using propsforms::Text;

namespace {

// Column order: txtNODE index, or -1 Local Rot, -2 Offset, -3 the connectivity.
struct SolidColumn {
    int index;
    const char* caption;
};
const SolidColumn kSolidColumns[] = {
    {0, "Elem"},       {3, "Type"}, {4, "NN"},  {5, "SOpt"},    {-3, "Nodal Connectivity"},
    {-1, "Local Rot"}, {1, "Geom"}, {2, "Mat"}, {-2, "Offset"}, {6, "CO"}};

}  // namespace

FrmSOLIDIN::FrmSOLIDIN(edit::EditContext& c, QWidget* mainWindow)
    : ElementEntryDialog(c, mainWindow, input::kSolidTypeEntries)
{
    setObjectName(QStringLiteral("frmSOLIDIN"));
    setWindowTitle(QStringLiteral("Solid Element Definition"));
    shell::Session& s = c.s;
    const model::InputState& in = c.st.input;

    auto* grid = new QGridLayout;
    int col = 0;
    for (const SolidColumn& k : kSolidColumns) {
        const QString caption = QString::fromLatin1(k.caption);
        grid->addWidget(propsforms::Caption(this, k.caption), 0, col);
        QWidget* w = nullptr;
        if (k.index == -3) {
            conn_ = new QLineEdit(this);
            conn_->setObjectName(QStringLiteral("txtConn"));
            conn_->setAccessibleName(caption);
            conn_->setMinimumWidth(conn_->fontMetrics().horizontalAdvance(QString(32, QLatin1Char('0'))));
            conn_->installEventFilter(this);
            w = conn_;
        } else if (k.index < 0) {
            // The offset is the element's real value, as its S record holds
            // it: a whole-number box would show 0.5 and store 0.
            const int r = k.index == -1 ? 0 : 1;
            real_[std::size_t(r)] = RealField(this, QStringLiteral("txtNODCORD(%1)").arg(r), caption);
            w = real_[std::size_t(r)];
        } else {
            ui::NumberBox* box =
                IntField(this, QStringLiteral("txtNODE(%1)").arg(k.index), caption, k.index == NN);
            box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
            node_[std::size_t(k.index)] = box;
            w = box;
        }
        grid->addWidget(w, 1, col++);
        if (k.index == Elem) {
            col = AddLabelControls(grid, node_[Elem], col);
        }
    }
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    AddButtons(top);

    for (int i = 0; i < kFields; ++i) {
        ui::NumberBox* box = node_[std::size_t(i)];
        box->installEventFilter(this);
        connect(box, &ui::NumberBox::Left, this, [this, i] { FieldLeft(i); });
    }
    for (ui::NumberBox* box : real_) {
        box->installEventFilter(this);
    }
    model::InputState* active = &c.st.input;
    shown_.Feeds(node_[Geom], active, &model::InputState::ActGeom);
    shown_.Feeds(node_[Mat], active, &model::InputState::ActMat);
    shown_.Feeds(real_[0], active, &model::InputState::ActRot);
    shown_.Feeds(node_[Type], active, &model::InputState::ActFEType);
    shown_.Feeds(node_[NN], active, &model::InputState::ActFENodes);
    shown_.Feeds(node_[SOpt], active, &model::InputState::ActFENodeVal);
    shown_.Feeds(real_[1], active, &model::InputState::ActFEVal2);
    shown_.Feeds(node_[CO], active, &model::InputState::ActCon);
    connect(node_[Type], &ui::NumberBox::Changed, this, [this] { TypeChanged(); });
    connect(node_[NN], &ui::NumberBox::Changed, this, [this] { NodeCountChanged(); });
    connect(types_, &QListWidget::itemDoubleClicked, this, [this] { TypeChosen(); });
    Put(node_[Elem], Whole(s.DialogResult));
    Put(node_[Type], Whole(in.ActFEType));
    Put(node_[NN], Whole(in.ActFENodes));
    Put(node_[SOpt], Whole(in.ActFENodeVal));
    Put(real_[0], Plain(in.ActRot));
    Put(node_[Geom], Whole(in.ActGeom));
    Put(node_[Mat], Whole(in.ActMat));
    Put(real_[1], "0");
    Put(node_[CO], "0");
    // Opened on the label of an element with a node list: that element.
    if (input::IsNodeListElement(c.st, s.DialogResult)) {
        UpDate();
    }
    FinishOpening();
}

std::int16_t FrmSOLIDIN::Int(Field f) const
{
    return IntOf(node_[std::size_t(f)]);
}

void FrmSOLIDIN::DEFAULT()
{
    if (Int(Type) == 0) {
        Put(node_[Type], "50");
        TypeChanged();
    }
    model::InputState& in = c_.st.input;
    c_.pick.NextElemLabel = Int(Elem);
    in.ActGeom = Int(Geom);
    in.ActMat = Int(Mat);
    in.ActRot = float(real_[0]->Number());
    in.ActFEType = Int(Type);
    // The node count never leaves 1..10, whatever the field holds.
    in.ActFENodes = std::clamp<std::int16_t>(Int(NN), 1, 10);
    in.ActFENodeVal = Int(SOpt);
    in.ActFEVal2 = float(real_[1]->Number());
    in.ActCon = Int(CO);
}

void FrmSOLIDIN::UpDate()
{
    const model::ModelStore& st = c_.st;
    const std::int32_t e = input::FieldInt32(Text(node_[Elem]));
    if (e < 0 || !st.ElemType.InRange(e)) {
        return;
    }
    if (!input::ElementDefined(st, e)) {
        // A free label shows the active defaults, never its arrays' zeros.
        const model::InputState& in = st.input;
        Put(node_[Geom], Whole(in.ActGeom));
        Put(node_[Mat], Whole(in.ActMat));
        Put(node_[Type], Whole(in.ActFEType));
        Put(node_[NN], Whole(in.ActFENodes));
        NodeCountChanged();
        Put(node_[SOpt], Whole(in.ActFENodeVal));
        Put(real_[0], Plain(in.ActRot));
        conn_->clear();
        shown_.Forget();
        return;
    }
    Put(node_[Geom], Whole(st.ElemGeom[e]));
    Put(node_[Mat], Whole(st.ElemMat[e]));
    Put(node_[Type], Whole(st.ElemType[e]));
    Put(node_[NN], Whole(st.ElemNodeCount[e]));
    NodeCountChanged();
    Put(node_[SOpt], Whole(st.ElemRelZ[e]));
    Put(node_[CO], Whole(st.ElemCon[e]));
    Put(real_[0], Plain(st.ElemRot[e]));
    Put(real_[1], Plain(st.ElemF14[e]));
    std::string text;
    for (int k = 1; k <= std::clamp<int>(st.ElemNodeCount[e], 0, 10); ++k) {
        text += std::to_string(st.ElemNodes(k, e)) + " ";
    }
    conn_->setText(ui::FromWindows1252(text));
    shown_.MarkShown();
}

void FrmSOLIDIN::EditElement(int label)
{
    if (label < 1 || !c_.st.ElemType.InRange(label)) {
        return;
    }
    // Every box as typing the label shows it: Enter then stores the element
    // as it stands, never the active defaults in the boxes left out.
    Put(node_[Elem], Whole(label));
    UpDate();
}

void FrmSOLIDIN::Enter()
{
    // The entry stores the element from the defaults; those read off a
    // stored element go back after it.
    input::EntryResult entered = input::EntryResult::Refused;
    shown_.Keeping([&] {
        DEFAULT();
        entered = input::EnterSolidElement(c_, ui::ToWindows1252(conn_->text()), OverwriteCheck());
    });
    if (entered != input::EntryResult::Stored) {
        return;
    }
    Put(node_[Elem], Whole(c_.pick.NextElemLabel));
    conn_->clear();
    SetUpDownRange();
}

void FrmSOLIDIN::PickNodes()
{
    input::ArmSolidPick(c_, Text(node_[Elem]), OverwriteCheck(), [this] { DEFAULT(); });
}

void FrmSOLIDIN::Modify()
{
    DEFAULT();
    ShowModify(100);
}

void FrmSOLIDIN::Browse()
{
    switch (browseField_) {
        case Geom:
            ShowPropertyList("frmGEOMLIST");
            break;
        case Mat:
            ShowPropertyList("frmMATLIST");
            break;
        case Type:
            ShowTypeList();
            browseField_ = NN;
            break;
        case NN:
            TypeChosen();
            break;
        default:
            break;
    }
}

void FrmSOLIDIN::TypeChosen()
{
    browseField_ = Type;
    Put(node_[Type], HideTypeList());
    TypeChanged();
    node_[Type]->setFocus();
}

void FrmSOLIDIN::Next()
{
    ElementEntryDialog::Next();
    conn_->clear();
}

void FrmSOLIDIN::TakeCode(Field field, std::int16_t code)
{
    if (code >= 0 && (field == Geom || field == Mat)) {
        Put(node_[std::size_t(field)], Whole(code));
    }
}

void FrmSOLIDIN::TypeChanged()
{
    if (const auto nn = input::NodeCountForType(Text(node_[Type]))) {
        Put(node_[NN], *nn);
    }
}

void FrmSOLIDIN::NodeCountChanged()
{
    if (const auto nn = input::CorrectedNodeCount(Text(node_[NN]))) {
        Put(node_[NN], *nn);
    }
}

void FrmSOLIDIN::FieldLeft(int index)
{
    const model::ModelStore& st = c_.st;
    const std::string text = Text(node_[std::size_t(index)]);
    const std::int32_t v = input::FieldInt32(text);
    bool label = false, value = false;
    switch (index) {
        case Elem:
            label = v < 0 || v > st.MaxElems;
            break;
        case Geom:
        case Mat:
            label = v < -32768 || v > st.MaxProps;
            break;
        case NN:
            if (text.empty()) {
                Put(node_[NN], "4");
            }
            break;
        default:
            value = !input::FieldInt16(text).has_value();
            break;
    }
    if (label || value) {
        Refuse(node_[std::size_t(index)], label);
    }
    shown_.Keeping([this] { DEFAULT(); });
}

bool FrmSOLIDIN::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        for (int i = 0; i < kFields; ++i) {
            if (watched == node_[std::size_t(i)]) {
                browseField_ = i;
                SetBrowseEnabled(i == Geom || i == Mat || i == Type);
            }
        }
        if (watched == conn_ || watched == real_[0] || watched == real_[1]) {
            SetBrowseEnabled(false);
        }
    }
    return ElementEntryDialog::eventFilter(watched, e);
}

}  // namespace inputforms
