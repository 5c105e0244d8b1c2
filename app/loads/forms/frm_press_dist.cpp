/*
 * Adapts the common load entry window to a linear distribution by hiding its label, Enter and
 * List/Edit controls and adding a face field and two sets of option buttons. Reals packs the
 * controls into one array, which then takes one of two ways: Select arms a task that SetVal keeps
 * up to date as fields are left and options change, while Node Group puts the array in the session
 * and runs the operation at once. The controls are connected as they are built, so Reals must cope
 * with those that do not exist yet.
 */
#include "app/loads/forms/frm_press_dist.h"

#include <QGridLayout>
#include <QGroupBox>

#include "app/loads/forms/load_form_parts.h"
#include "app/loads/load_lists.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace loadsforms {

namespace {

constexpr std::int16_t kDistTask = 185;
// The header left to right and the field under each: Coord 1, Coord 2,
// Value 1, Value 2 (DialogReals 1, 3, 2, 4).
constexpr const char* kCaptions[] = {"Coord 1", "Coord 2", "Value 1", "Value 2"};
// Gives the index into txtNODCORD, one less than the place in DialogReals: the second column,
// Coord 2, is field 2 and is read as value 3.
constexpr std::size_t kFieldOfColumn[] = {0, 2, 1, 3};
constexpr const char* kDistDirections[] = {"Normal", "Tangential IP", "Tangential OP"};
constexpr const char* kAxes[] = {"X Dir", "Y Dir", "Z Dir"};

}  // namespace

FrmPressDist::FrmPressDist(shell::Session& s, QWidget* mainWindow)
    : LoadEntryWindow(s, kFormName, "Distributed - Face & Edge Loads (Solids)", 250, "Elem", mainWindow)
{
    QGridLayout* grid = Fields();
    // No label field, no Enter and no List/Edit here.
    if (QWidget* head = grid->itemAtPosition(0, 0)->widget()) {
        head->hide();
    }
    txtNODE->hide();
    Command2->hide();
    ListEdit->hide();
    for (std::size_t c = 0; c < 4; ++c) {
        const std::size_t i = kFieldOfColumn[c];
        ui::NumberBox* box = ValueBox(int(i), kCaptions[c], loads::RealFieldText);
        connect(box, &ui::NumberBox::Left, this, [this] { SetVal(); });
        connect(box, &ui::NumberBox::DoubleClicked, this, [this, i] { TakePickedCoordinate(i); });
        grid->addWidget(new QLabel(QString::fromLatin1(kCaptions[c]), this), 0, int(c) + 1);
        grid->addWidget(box, 1, int(c) + 1);
        txtNODCORD[i] = box;
    }
    txtFace = new ui::NumberBox(ui::BoxKind::Whole, this);
    NameControl(txtFace, QStringLiteral("txtNODE(1)"), QStringLiteral("Face"));
    txtFace->setFixedWidth(50);
    txtFace->setText(QStringLiteral("1"));
    connect(txtFace, &ui::NumberBox::Left, this, [this] { SetVal(); });
    grid->addWidget(new QLabel(QStringLiteral("Face"), this), 0, 5);
    grid->addWidget(txtFace, 1, 5);

    auto* options = new QHBoxLayout;
    for (std::size_t i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(kDistDirections[i]), this);
        NameControl(Option1[i], QStringLiteral("Option1(%1)").arg(i + 1),
                    QString::fromLatin1(kDistDirections[i]));
        connect(Option1[i], &QRadioButton::toggled, this, [this] { SetVal(); });
        options->addWidget(Option1[i]);
    }
    // Checking a button fires toggled and so SetVal, while the Option2 buttons are still null.
    Option1[0]->setChecked(true);
    // Radio buttons exclude one another within the same parent. The frame gives the axes a parent
    // of their own; without it, choosing an axis would uncheck the direction.
    auto* axisFrame = new QGroupBox(this);
    auto* axes = new QHBoxLayout(axisFrame);
    for (std::size_t i = 0; i < 3; ++i) {
        Option2[i] = new QRadioButton(QString::fromLatin1(kAxes[i]), axisFrame);
        NameControl(Option2[i], QStringLiteral("Option2(%1)").arg(i), QString::fromLatin1(kAxes[i]));
        connect(Option2[i], &QRadioButton::toggled, this, [this] { SetVal(); });
        axes->addWidget(Option2[i]);
    }
    Option2[1]->setChecked(true);
    options->addWidget(axisFrame);
    NodeGroup = PlainButton("Node Group", this);
    NameControl(NodeGroup, QStringLiteral("Command1(2)"), QStringLiteral("Node Group"));
    options->addStretch(1);
    options->addWidget(NodeGroup);
    grid->addLayout(options, 2, 0, 1, 6);
    Connect(NodeGroup, [this] { NodeGroupPressed(); });

    // The inherited buttons take on this window's names and roles: Command3 is Select and Command1
    // is Close.
    NameControl(Command3, QStringLiteral("Command1(0)"), QStringLiteral("Select"));
    Command1->setText(QStringLiteral("Close"));
    NameControl(Command1, QStringLiteral("Command1(1)"), QStringLiteral("Close"));
    Finish("Command4");
    // The hidden label field leaves the focus to the first coordinate.
    txtNODCORD[0]->setFocus();
}

int FrmPressDist::LabelLimit() const
{
    return s_.store.ElementCount;
}

std::array<float, 11> FrmPressDist::Reals() const
{
    // Entries 7 to 10 are not filled here and stay 0.
    std::array<float, 11> reals{};
    // The fields and options are also read while the window is being built,
    // before the later ones exist.
    if (txtFace != nullptr) {
        reals[0] = float(FieldNumber(txtFace));
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (txtNODCORD[i] != nullptr) {
            reals[i + 1] = BoxValue(txtNODCORD[i]);
        }
    }
    // Options count from 1 in the array, so 0 means that no button of the set is checked.
    // "Tangential IP" with "Z Dir" gives 2 in entry 5 and 3 in entry 6.
    for (std::size_t i = 0; i < 3; ++i) {
        if (Option1[i] != nullptr && Option1[i]->isChecked()) {
            reals[5] = float(i + 1);
        }
        if (Option2[i] != nullptr && Option2[i]->isChecked()) {
            reals[6] = float(i + 1);
        }
    }
    return reals;
}

void FrmPressDist::SetVal()
{
    // Changing an option toggles two buttons, the one left and the one taken, so this runs twice;
    // sending the full set makes the repeat harmless.
    HandOverWhileArmed(Reals());
}

void FrmPressDist::SelectPressed()
{
    const std::array<float, 11> reals = Reals();
    // Equal coordinates span no length over which the value could run from one end to the other,
    // so nothing is armed.
    if (reals[3] == reals[1]) {
        return;
    }
    ArmSelect(2, kDistTask, reals);
}

void FrmPressDist::NodeGroupPressed()
{
    // Applied at once, in this step.
    s_.DialogReals = Reals();
    // The group operation takes the distribution under the distribution's task.
    const std::int16_t task = s_.GenTask;
    // Lent to the operation only for this call, since a selection armed earlier may still depend
    // on its own task number.
    s_.GenTask = kDistTask;
    s_.RunOperation("ApplyFaceLoadsByGroup", "Node Group");
    // Put back after the operation, so that an armed task carries on as before.
    s_.GenTask = task;
}

void FrmPressDist::TakePickedCoordinate(std::size_t i)
{
    const model::ModelStore& st = s_.store;
    const int n = s_.PickedNode;
    // With no valid node picked the double-click leaves the field as it was.
    if (n < 1 || n > st.NodeCount || !st.NodeX.InRange(n)) {
        return;
    }
    const int axis = int(Reals()[6]);
    // Y serves for axis 2 and also when no axis is checked. With "Z Dir" checked the axis is 3 and
    // the node's Z is taken.
    const float c = axis == 1 ? st.NodeX[n] : axis == 3 ? st.NodeZ[n] : st.NodeY[n];
    txtNODCORD[i]->setText(ui::FromWindows1252(common::ExactPlainFormSingle(c)));
}

}  // namespace loadsforms
