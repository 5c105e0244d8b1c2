/*
 * Runs the entry strip for beam elements, whose boxes both show an element and supply the active
 * defaults. UpDate loads the element named in the Elem box, DEFAULT copies the boxes into the
 * defaults, and Enter stores the element and moves to the next label. Because a stored element's
 * codes should not become defaults merely by being shown, shown_ pairs boxes with defaults, and
 * Enter and FieldLeft run DEFAULT inside its Keeping. Focus events record which field Browse
 * serves.
 */
#include "app/input/forms/frm_elemin.h"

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

namespace inputforms {

using propsforms::Put;
using propsforms::Text;

namespace {

// Word n of this text heads entry n of kColumns, so the two must be changed together.
const char* const kHeader =
    "Elem                 Node1    Node2         Node3         Local Rot        Geom   Mat   Taper      RelZ "
    "  "
    "RelY  Type     CO   Offset Modify";

// Column order of the strip: the field and its caption, in the order of the
// words of the header.
struct Column {
    int index;  // txtNODE index, or -1 for Local Rot
    const char* caption;
};
// Screen order differs from index order: Type (11) stands before CO (9) and Offset (10). Moving a
// column here leaves the Field values and widget names alone.
const Column kColumns[] = {{0, "Elem"},  {1, "Node1"}, {2, "Node2"},  {3, "Node3"}, {-1, "Local Rot"},
                           {4, "Geom"},  {5, "Mat"},   {6, "Taper"},  {7, "RelZ"},  {8, "RelY"},
                           {11, "Type"}, {9, "CO"},    {10, "Offset"}};

// These are the Field values Geom, Mat, Taper, CO and Type, the ones Browse has a list for. A new
// browsable field needs an entry in both places.
bool Browsable(int index)
{
    return index == 4 || index == 5 || index == 6 || index == 9 || index == 11;
}

}  // namespace

FrmELEMIN::FrmELEMIN(edit::EditContext& c, QWidget* mainWindow)
    : ElementEntryDialog(c, mainWindow, input::kBeamTypeEntries)
{
    setObjectName(QStringLiteral("frmELEMIN"));
    setWindowTitle(QStringLiteral("Beam Element Definition"));
    shell::Session& s = c.s;

    auto* grid = new QGridLayout;
    auto* headings = new ui::HeadingRow(this);
    headings->setObjectName(QStringLiteral("Label1(0)"));
    const QStringList words = ui::HeadingRow::Words(QString::fromLatin1(kHeader));
    grid->addWidget(headings, 0, 0, 1, 16);
    int col = 0;
    for (std::size_t n = 0; n < std::size(kColumns); ++n) {
        const Column& k = kColumns[n];
        ui::NumberBox* box = nullptr;
        if (k.index < 0) {
            box = RealField(this, QStringLiteral("txtNODCORD(0)"), QString::fromLatin1(k.caption));
            real_[0] = box;
        } else {
            box = IntField(this, QStringLiteral("txtNODE(%1)").arg(k.index), QString::fromLatin1(k.caption),
                           k.index == Geom || k.index == Taper);
            node_[std::size_t(k.index)] = box;
        }
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
        grid->addWidget(box, 1, col++);
        headings->Add(words.at(qsizetype(n)), box);
        // The label controls sit right after the Elem box, so the following fields continue from
        // the column this call returns.
        if (k.index == Elem) {
            col = AddLabelControls(grid, box, col);
        }
    }
    radiusCaption_ = propsforms::Caption(this, "Bend Radius");
    radiusCaption_->setObjectName(QStringLiteral("Label1(1)"));
    real_[1] = RealField(this, QStringLiteral("txtNODCORD(1)"), QStringLiteral("Bend Radius"));
    grid->addWidget(radiusCaption_, 2, 11, 1, 2);
    grid->addWidget(real_[1], 2, 13, 1, 2);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    AddButtons(top);

    for (int i = 0; i < kFields; ++i) {
        ui::NumberBox* box = node_[std::size_t(i)];
        box->installEventFilter(this);
        connect(box, &ui::NumberBox::Left, this, [this, i] { FieldLeft(i); });
        connect(box, &ui::NumberBox::Changed, this, [this] { ShowBendRadius(); });
    }
    for (ui::NumberBox* box : real_) {
        box->installEventFilter(this);
    }
    connect(node_[Node3], &ui::NumberBox::DoubleClicked, this,
            [this] { Put(node_[Node3], Whole(c_.s.PickedNode)); });
    connect(types_, &QListWidget::itemDoubleClicked, this, [this] { TypeChosen(true); });
    model::InputState* active = &c.st.input;
    // Each Act default that DEFAULT writes is paired here with its box. The next label and the
    // offset source, which DEFAULT also writes, are not paired, so Keeping has no box for them.
    shown_.Feeds(node_[Node3], active, &model::InputState::ActN3);
    shown_.Feeds(real_[0], active, &model::InputState::ActRot);
    shown_.Feeds(node_[Geom], active, &model::InputState::ActGeom);
    shown_.Feeds(node_[Mat], active, &model::InputState::ActMat);
    shown_.Feeds(node_[Taper], active, &model::InputState::ActTaper);
    shown_.Feeds(node_[RelZ], active, &model::InputState::ActRelZ);
    shown_.Feeds(node_[RelY], active, &model::InputState::ActRelY);
    shown_.Feeds(node_[CO], active, &model::InputState::ActCon);
    shown_.Feeds(node_[Type], active, &model::InputState::ActType);
    shown_.Feeds(real_[1], active, &model::InputState::ActF13);
    // Opening: the proposed label, the node chain and the active defaults.
    Put(node_[Elem], Whole(s.DialogResult));
    Put(node_[Node1], Whole(c.NextElemNode1));
    // NextElemNode2 acts only as a switch here. With NextElemNode1 at 7 and NextElemNode2 above
    // zero, the strip proposes nodes 7 and 8; otherwise the second node is 0.
    Put(node_[Node2], c.NextElemNode2 > 0 ? Whole(c.NextElemNode1 + 1) : " 0");
    Put(node_[Offset], " 0");
    ShowActiveDefaults();
    FinishOpening();
}

// Used at opening and when UpDate meets a free label. Elem, Node1 and Node2 are left to the
// caller.
void FrmELEMIN::ShowActiveDefaults()
{
    const model::InputState& in = c_.st.input;
    Put(node_[Node3], Whole(in.ActN3));
    Put(real_[0], Plain(in.ActRot));
    Put(node_[Geom], Whole(in.ActGeom));
    Put(node_[Mat], Whole(in.ActMat));
    Put(node_[Taper], Whole(in.ActTaper));
    Put(node_[RelZ], Whole(in.ActRelZ));
    Put(node_[RelY], Whole(in.ActRelY));
    Put(node_[Type], Whole(in.ActType));
    Put(node_[CO], Whole(in.ActCon));
    // Only types 2 and 3 have a bend radius. For other types the box is set to 0, and that is what
    // the next DEFAULT reads from it.
    Put(real_[1], in.ActType == 2 || in.ActType == 3 ? Plain(in.ActF13) : " 0.0000");
    ShowBendRadius();
}

std::int16_t FrmELEMIN::Int(Field f) const
{
    return IntOf(node_[std::size_t(f)]);
}

// Node1 and Node2 are not defaults, so they are left out; Enter passes them to the entry function
// directly.
void FrmELEMIN::DEFAULT()
{
    model::InputState& in = c_.st.input;
    c_.pick.NextElemLabel = Int(Elem);
    in.ActN3 = Int(Node3);
    in.ActRot = float(real_[0]->Number());
    in.ActGeom = Int(Geom);
    in.ActMat = Int(Mat);
    in.ActTaper = Int(Taper);
    in.ActRelZ = Int(RelZ);
    in.ActRelY = Int(RelY);
    c_.ModifyOffsetSource = Int(Offset);
    in.ActCon = Int(CO);
    in.ActType = Int(Type);
    in.ActF13 = float(real_[1]->Number());
}

void FrmELEMIN::UpDate()
{
    const model::ModelStore& st = c_.st;
    const std::int32_t e = input::FieldInt32(Text(node_[Elem]));
    // The label is checked before any array is read. One outside the arrays leaves the whole strip
    // as it was.
    if (!st.ElemNode1.InRange(e) || e < 0) {
        return;
    }
    if (!input::ElementDefined(st, e)) {
        // What a free label's arrays hold (zeros, or the nodes (1, 1) a save
        // leaves) is no element: its codes must not become the defaults.
        Put(node_[Node1], "0");
        Put(node_[Node2], "0");
        ShowActiveDefaults();
        // The boxes now show defaults rather than a stored element, so the record of a shown
        // element is dropped.
        shown_.Forget();
        return;
    }
    Put(node_[Node1], Whole(st.ElemNode1[e]));
    Put(node_[Node2], Whole(st.ElemNode2[e]));
    Put(node_[Node3], Whole(st.ElemNode3[e]));
    Put(real_[0], Plain(st.ElemRot[e]));
    Put(node_[Geom], Whole(st.ElemGeom[e]));
    Put(node_[Mat], Whole(st.ElemMat[e]));
    Put(node_[Taper], Whole(st.ElemTaper[e]));
    Put(node_[RelZ], Whole(st.ElemRelZ[e]));
    Put(node_[RelY], Whole(st.ElemRelY[e]));
    Put(node_[CO], Whole(st.ElemCon[e]));
    Put(node_[Type], Whole(st.BeamType[e]));
    Put(real_[1], Plain(st.ElemBendRadius[e]));
    ShowBendRadius();
    // Marked last, once the boxes hold the element's values.
    shown_.MarkShown();
}

void FrmELEMIN::EditElement(int label)
{
    if (label < 1 || !c_.st.ElemNode1.InRange(label)) {
        return;
    }
    // Every box as typing the label shows it: Enter then stores the element
    // as it stands (its CO included), never what the boxes held before.
    Put(node_[Elem], Whole(label));
    // UpDate takes the label from the Elem box, so that box has to be filled first.
    UpDate();
}

void FrmELEMIN::Enter()
{
    // The entry stores the element from the defaults; those read off a
    // stored element go back after it.
    input::EntryResult entered = input::EntryResult::Refused;
    shown_.Keeping([&] {
        DEFAULT();
        entered = input::EnterBeamElement(c_, Int(Node1), Int(Node2), OverwriteCheck());
    });
    // Anything but Stored leaves the strip as typed, so the entry can be corrected and tried
    // again.
    if (entered != input::EntryResult::Stored) {
        return;
    }
    const std::int16_t next = c_.pick.NextElemLabel;
    Put(node_[Elem], Whole(next));
    // A next label already in use shows its own element. For a free one only the nodes change, so
    // the other fields carry over and a run of similar elements needs little typing.
    if (input::ElementDefined(c_.st, next)) {
        UpDate();
    } else {
        Put(node_[Node1], Whole(c_.NextElemNode1));
        Put(node_[Node2], Whole(c_.NextElemNode2));
    }
    SetUpDownRange();
    focusNextChild();
}

void FrmELEMIN::PickNodes()
{
    // The callback holds this dialog's pointer, so it may run only while the dialog exists.
    input::ArmBeamPick(c_, Text(node_[Elem]), OverwriteCheck(), [this] { DEFAULT(); });
}

void FrmELEMIN::Modify()
{
    // The strip is copied first, so the modification starts from the values now in the boxes.
    DEFAULT();
    ShowModify(1);
}

// browseField_ comes from the last strip field to gain focus. With Type focused it is 11: the
// first press opens the type list and sets 12, and the second takes the choice from the list. The
// value 12 equals kFields, so it cannot be mistaken for a field.
void FrmELEMIN::Browse()
{
    switch (browseField_) {
        case Geom:
        case Taper:
            ShowPropertyList("frmGEOMLIST");
            break;
        case Mat:
            ShowPropertyList("frmMATLIST");
            break;
        case CO:
            ShowPropertyList("frmCONSTLIST");
            break;
        case Type:
            ShowTypeList();
            browseField_ = 12;
            break;
        case 12:
            TypeChosen(false);
            break;
        default:
            break;
    }
}

// A double click in the list moves on to Node3, while a choice made through Browse returns to
// Type. The focus change then lets eventFilter set browseField_ for that box.
void FrmELEMIN::TypeChosen(bool focusNode3)
{
    browseField_ = 3;
    Put(node_[Type], HideTypeList());
    ShowBendRadius();
    node_[focusNode3 ? Node3 : Type]->setFocus();
}

void FrmELEMIN::Next()
{
    // The base class runs first, so the zeros written afterwards are what remains in the node
    // boxes.
    ElementEntryDialog::Next();
    Put(node_[Node1], "0");
    Put(node_[Node2], "0");
}

void FrmELEMIN::TakeCode(Field field, std::int16_t code)
{
    // A negative code, or a field other than these three, leaves the strip unchanged.
    if (code >= 0 && (field == Geom || field == Mat || field == CO)) {
        Put(node_[std::size_t(field)], Whole(code));
    }
}

// Labels may run from 0 to the store's maximum. Property numbers may also be negative, down to the
// 16-bit minimum. The remaining fields only have to fit 16 bits, so 40000 in RelZ is refused. The
// label flag tells Refuse which of the two kinds failed.
void FrmELEMIN::FieldLeft(int index)
{
    const model::ModelStore& st = c_.st;
    const std::int32_t v = input::FieldInt32(Text(node_[std::size_t(index)]));
    bool label = false, value = false;
    switch (index) {
        case Elem:
        case Offset:
            label = v < 0 || v > st.MaxElems;
            break;
        case Node1:
        case Node2:
        case Node3:
            label = v < 0 || v > st.MaxNodes;
            break;
        case Geom:
        case Mat:
        case Taper:
            label = v < -32768 || v > st.MaxProps;
            break;
        default:
            value = !input::FieldInt16(Text(node_[std::size_t(index)])).has_value();
            break;
    }
    if (label || value) {
        Refuse(node_[std::size_t(index)], label);
    }
    // Keeping is needed here because merely tabbing through a shown element would otherwise turn
    // its codes into the defaults.
    shown_.Keeping([this] { DEFAULT(); });
}

// Only visibility changes: a hidden radius box keeps its value, and DEFAULT still reads it.
void FrmELEMIN::ShowBendRadius()
{
    const std::int16_t type = Int(Type);
    const bool bend = type == 2 || type == 3;
    radiusCaption_->setVisible(bend);
    real_[1]->setVisible(bend);
}

bool FrmELEMIN::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        for (int i = 0; i < kFields; ++i) {
            if (watched == node_[std::size_t(i)]) {
                browseField_ = i;
                SetBrowseEnabled(Browsable(i));
            }
        }
        // The real-valued boxes have no list. They switch Browse off but leave browseField_ as it
        // was.
        for (ui::NumberBox* box : real_) {
            if (watched == box) {
                SetBrowseEnabled(false);
            }
        }
    }
    // The event is passed on in every case; this filter only observes focus and consumes nothing.
    return ElementEntryDialog::eventFilter(watched, e);
}

}  // namespace inputforms
