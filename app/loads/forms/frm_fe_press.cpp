/*
 * Gathers the pressures on one face of a solid element and keeps them in step with the model's
 * face-pressure table. The boxes and direction buttons are read in one place, Reals, and Enter,
 * Select and Node Group all work from that array. Enter either adds an entry or, while editEntry_
 * is above 0, rewrites that one; the other two pass the values on through the session to
 * operations that run elsewhere. In the other direction ShowEntry fills the boxes from a stored
 * entry, both when an entry is opened for edit and when the stored pressure of an element is
 * shown.
 */
#include "app/loads/forms/frm_fe_press.h"

#include <QGridLayout>

#include <cmath>
#include <string>

#include "app/loads/forms/load_form_parts.h"
#include "app/loads/load_entries.h"
#include "app/loads/node_load_fields.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "common/prompter.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace loadsforms {

namespace {

constexpr std::int16_t kSelectTask = 163;
constexpr std::int16_t kListEditTask = 169;
constexpr const char* kPressures[] = {"P1", "P2", "P3", "P4"};
constexpr const char* kDirections[] = {"Normal", "Tangential IP", "Tangential OP"};

// "0.000E-00" below 0.001 and above 10000, "#####0.0##" between.
std::string PressureText(float v)
{
    // Pressures borrow the text form of nodal forces, so a change to the Force format there
    // changes these boxes too.
    return loads::NodeFieldText(loads::NodeLoadKind::Force, v);
}

}  // namespace

FrmFEPress::FrmFEPress(shell::Session& s, FacePressDraw draw, QWidget* mainWindow)
    : LoadEntryWindow(s, kFormName, "Face & Edge Loads (Solids)", 250, "Elem", mainWindow),
      draw_(std::move(draw))
{
    // Cell (0, 0) must already be filled by the base window, because the item there is used at
    // once.
    QGridLayout* grid = Fields();
    Label1 = qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget());
    if (Label1 != nullptr) {
        Label1->setObjectName(QStringLiteral("Label1(0)"));
    }
    txtFace = new ui::NumberBox(ui::BoxKind::Whole, this);
    NameControl(txtFace, QStringLiteral("txtNODE(1)"), QStringLiteral("Face"));
    txtFace->setFixedWidth(50);
    txtFace->setText(QStringLiteral("1"));
    txtFace->SetKeyFilter(model::KeyFilterInteger);
    // Leaving a box passes on the whole array and not the one value, so an armed operation gets a
    // consistent set.
    connect(txtFace, &ui::NumberBox::Left, this, [this] { HandOverWhileArmed(Reals()); });
    grid->addWidget(new QLabel(QStringLiteral("Face"), this), 0, 1);
    grid->addWidget(txtFace, 1, 1);
    // Columns 0 and 1 hold the element and the face, so P1 to P4 take columns 2 to 5; the options
    // row below spans all six.
    for (std::size_t i = 0; i < 4; ++i) {
        ui::NumberBox* box = ValueBox(int(i), kPressures[i], PressureText);
        connect(box, &ui::NumberBox::Left, this, [this] { HandOverWhileArmed(Reals()); });
        grid->addWidget(new QLabel(QString::fromLatin1(kPressures[i]), this), 0, int(i) + 2);
        grid->addWidget(box, 1, int(i) + 2);
        txtNODCORD[i] = box;
    }
    auto* options = new QHBoxLayout;
    for (std::size_t i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(kDirections[i]), this);
        // Control names count from 1 while the array counts from 0: Option1[0] is "Option1(1)",
        // which matches the direction kinds 1 to 3 in the table.
        NameControl(Option1[i], QStringLiteral("Option1(%1)").arg(i + 1),
                    QString::fromLatin1(kDirections[i]));
        options->addWidget(Option1[i]);
    }
    Option1[0]->setChecked(true);
    Command5 = PlainButton("Node Group", this);
    NameControl(Command5, QStringLiteral("Command5"), QStringLiteral("Node Group"));
    options->addStretch(1);
    options->addWidget(Command5);
    grid->addLayout(options, 2, 0, 1, 6);
    Connect(Command5, [this] { NodeGroupPressed(); });
    Finish("Command4");
}

int FrmFEPress::LabelLimit() const
{
    return s_.store.ElementCount;
}

// The result stays within 1 to 3; with no button checked it is 1, the same fallback ShowEntry uses
// for a stored kind out of range.
int FrmFEPress::Direction() const
{
    for (std::size_t i = 0; i < 3; ++i) {
        if (Option1[i]->isChecked()) {
            return int(i) + 1;
        }
    }
    return 1;
}

// Face 2 with 10 in each corner and "Tangential IP" gives {2, 10, 10, 10, 10, 2}, followed by five
// zeros.
std::array<float, 11> FrmFEPress::Reals() const
{
    std::array<float, 11> reals{};
    reals[0] = float(FieldNumber(txtFace));
    for (std::size_t i = 0; i < 4; ++i) {
        reals[i + 1] = BoxValue(txtNODCORD[i]);
    }
    reals[5] = float(Direction());
    return reals;
}

void FrmFEPress::Defaults()
{
    model::ModelStore& st = s_.store;
    const int k = s_.DialogResult;
    // The index is checked before the table is touched, since the step below may write to it.
    if (k < 1 || k > st.FacePressCount || !st.FacePressElem.InRange(k)) {
        return;
    }
    if (st.FacePressDir[k] < 1 || st.FacePressDir[k] > 3) {
        st.FacePressDir[k] = 1;
    }
    ShowEntry(k);
}

// Leaves the table alone: a stored kind of 4 is shown as "Normal" but stays 4, unless Defaults has
// corrected it first.
void FrmFEPress::ShowEntry(int k)
{
    const model::ModelStore& st = s_.store;
    const int dir = st.FacePressDir[k] >= 1 && st.FacePressDir[k] <= 3 ? st.FacePressDir[k] : 1;
    Option1[std::size_t(dir - 1)]->setChecked(true);
    txtFace->setText(QString::number(st.FacePressFace[k]));
    for (std::size_t i = 0; i < 4; ++i) {
        // Uses the exact form and not PressureText, whose three decimals would turn 12.34567 into
        // 12.346 and make an untouched entry count as changed at the next Enter.
        txtNODCORD[i]->setText(
            ui::FromWindows1252(common::ExactPlainFormSingle(st.FacePressValue(int(i) + 1, k))));
    }
}

bool FrmFEPress::ShowStoredOf(int element)
{
    // The element's first pressure; an element with none keeps what was typed.
    const int k = loads::ScanEntries(s_.store, loads::LoadList::FacePress, element).first;
    // Testing corner 4 covers the highest of the four corners ShowEntry reads.
    if (k >= 1 && s_.store.FacePressElem.InRange(k) && s_.store.FacePressValue.InRange(4, k)) {
        ShowEntry(k);
        return true;
    }
    return false;
}

bool FrmFEPress::OpenEntry(int entry)
{
    const model::ModelStore& st = s_.store;
    if (entry < 1 || entry > st.FacePressCount || !st.FacePressElem.InRange(entry)) {
        return false;
    }
    txtNODE->setText(QString::number(st.FacePressElem[entry]));
    // Defaults goes by DialogResult and not by `entry`, so both must name the same entry by now.
    Defaults();
    return true;
}

// Only informs: the values stay as typed, and the callers carry on whether or not there was a
// note.
bool FrmFEPress::ZeroPointsTold(const std::array<float, 11>& reals)
{
    const std::string note = loads::FacePressureZeroNote(reals);
    if (!note.empty()) {
        s_.prompter.Message(note, shell::kProduct, common::Icon::Information);
    }
    return !note.empty();
}

void FrmFEPress::EnterPressed()
{
    model::ModelStore& st = s_.store;
    const int element = TypedLabel();
    const std::array<float, 11> reals = Reals();
    // Held pressures are counted for a new entry only; an edit replaces its own entry and needs no
    // question about others. Declining moves on with nothing stored.
    const int held = editEntry_ == 0 && element > 0
                         ? loads::ScanEntries(st, loads::LoadList::FacePress, element).count
                         : 0;
    if (held > 0 && !AddBesideHeld("Element " + std::to_string(element), held)) {
        MoveOn();
        return;
    }
    if (element > 0) {
        ZeroPointsTold(reals);
    }
    if (editEntry_ > 0) {
        const int k = editEntry_;
        // The entry under edit takes only an element that can carry it.
        if (!loads::CarriesFacePressure(st, element)) {
            s_.prompter.Message("Label Out of Range", shell::kProduct);
            // Returns with the edit still open, so the user can correct the label and press Enter
            // again.
            return;
        }
        // The entry as it stands, entered again, stores and marks nothing.
        if (k <= st.FacePressCount && st.FacePressElem.InRange(k) &&
            loads::EditFacePressure(st, k, element, reals)) {
            st.ModelModified = 1;
            if (draw_) {
                draw_(k);
            }
        }
        // Edit mode ends even when nothing changed. The label goes to 0 so that another Enter adds
        // nothing, as entries are added only for an element above 0.
        BackToNewEntry();
        txtNODE->setText(QStringLiteral("0"));
        MoveOn();
        return;
    }
    if (element > 0) {
        const loads::EntryOutcome out = loads::AddFacePressure(st, element, reals);
        if (out.status == loads::EntryStatus::Full) {
            s_.prompter.Message(loads::ListFullMessage(st, loads::LoadList::FacePress), shell::kProduct,
                                common::Icon::Exclamation);
        } else if (out.entry > 0) {
            // Marking the model and drawing depend on a real entry number; any other outcome that
            // is not Full passes without a message.
            st.ModelModified = 1;
            if (draw_) {
                draw_(out.entry);
            }
        }
    }
    MoveOn();
}

void FrmFEPress::SelectPressed()
{
    ZeroPointsTold(Reals());
    ArmSelect(2, kSelectTask, Reals());
    txtNODE->setText(QStringLiteral("0"));
}

void FrmFEPress::ListEditPressed()
{
    ArmListEdit(2, kListEditTask, shell::kPickElem, "Pressure Load Edit/List - Pick Element");
}

void FrmFEPress::NodeGroupPressed()
{
    // Applied at once, in this step.
    ZeroPointsTold(Reals());
    // RunOperation is given no values, so they have to be in the session before the call.
    s_.DialogReals = Reals();
    // The uniform pressures: the operation takes the distributed ones only
    // under the distribution's task.
    if (s_.GenTask == 185) {
        s_.GenTask = 0;
    }
    s_.RunOperation("ApplyFaceLoadsByGroup", "Node Group");
}

}  // namespace loadsforms
