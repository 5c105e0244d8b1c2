/*
 * Runs the tool window that aligns nodes to a plane and moves or creates them at the mouse. Its
 * controls are gathered into a PlaneFields, the input functions work on that and the editing
 * context, and the grid size and snap tolerance are then written back to the boxes. SetDef does
 * this after an edit or a choice of plane, Act for the three command buttons. While open, the
 * dialog also serves the drawing side through hooks for choosing a plane and showing the cursor's
 * coordinates. Closing it unloads the alignment mode.
 */
#include "app/input/forms/frm_align.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/draw/graphics.h"
#include "app/edit/edit_context.h"
#include "app/input/forms/frm_align_nodes.h"
#include "app/input/forms/transform_fields.h"
#include "app/model/store/model_store.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace inputforms {

using propsforms::Put;
using propsforms::Text;

FrmAlign::FrmAlign(edit::EditContext& c, QWidget* mainWindow) : ui::KitDialog(mainWindow, Qt::Tool), c_(c)
{
    setObjectName(QStringLiteral("frmAlign"));
    setWindowTitle(QStringLiteral("Create/Move Nodes"));
    const QString planes[3] = {QStringLiteral("X - Plane"), QStringLiteral("Y - Plane"),
                               QStringLiteral("Z - Plane")};
    // The options are exclusive but none is chosen when the dialog opens.
    auto* group = new QButtonGroup(this);
    auto* grid = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        const auto i = std::size_t(k);
        // The index k ties a plane's option, its coordinate box and its button id together: k = 1
        // gives "Y - Plane", Option2(1) and txtNODCORD(1), and Fields reports plane 1.
        planes_[i] = NamedBox<QRadioButton>(this, planes[k], QStringLiteral("Option2(%1)").arg(k));
        group->addButton(planes_[i], k);
        fields_[i] = AlignRealBox(this, QStringLiteral("txtNODCORD(%1)").arg(k),
                                  planes[k] + QStringLiteral(" coordinate"));
        grid->addWidget(planes_[i], k, 0);
        grid->addWidget(fields_[i], k, 1);
        // `clicked` answers the user only, not setChecked, which is why ChoosePlane has to call
        // SetDef itself.
        connect(planes_[i], &QRadioButton::clicked, this, [this] { SetDef(); });
    }
    fields_[3] = AlignRealBox(this, QStringLiteral("txtNODCORD(3)"), QStringLiteral("Grid Size"));
    fields_[4] = AlignRealBox(this, QStringLiteral("txtNODCORD(4)"), QStringLiteral("SnapTol"));
    for (ui::NumberBox* box : fields_) {
        connect(box, &ui::NumberBox::Left, this, [this] { SetDef(); });
        // A double-click in any of the five boxes copies the picked node's position into the three
        // coordinate boxes; grid size and tolerance are not filled from the node.
        connect(box, &ui::NumberBox::DoubleClicked, this, [this] {
            const int n = c_.s.PickedNode;
            // Nodes count from 1, so a PickedNode of 0 or one beyond NodeCount leaves the fields
            // as they are.
            if (n >= 1 && n <= c_.st.NodeCount) {
                for (std::size_t k = 0; k < 3; ++k) {
                    // NodeLocal numbers its components from 1 while the boxes start at 0, hence
                    // the added 1.
                    Put(fields_[k],
                        input::AlignFieldText(common::ExactStrSingle(c_.st.NodeLocal(int(k) + 1, n))));
                }
                SetDef();
            }
        });
    }
    grid_ = NamedBox<QCheckBox>(this, QStringLiteral("Show Grid      Grid Size"), QStringLiteral("Check2"));
    grid_->setAccessibleName(QStringLiteral("Show Grid"));
    // Being tied to `clicked`, this does not fire when Show sets the check box, so loading the
    // fields does not write GridOn.
    connect(grid_, &QCheckBox::clicked, this, [this](bool on) { c_.GridOn = on ? 1 : 0; });
    grid->addWidget(grid_, 3, 0);
    grid->addWidget(fields_[3], 3, 1);
    auto* readout = new QHBoxLayout;
    for (int k = 0; k < 2; ++k) {
        coords_[std::size_t(k)] = new QLabel(this);
        coords_[std::size_t(k)]->setObjectName(QStringLiteral("labCoord(%1)").arg(k));
        coords_[std::size_t(k)]->setMinimumWidth(70);
        readout->addWidget(coords_[std::size_t(k)]);
    }
    readout->addWidget(fields_[4]);
    grid->addWidget(ui::HeadingsOver(this, QStringLiteral(" Horiz             Vert          SnapTol"),
                                     {coords_[0], coords_[1], fields_[4]}),
                    4, 0, 1, 2);
    auto* move = TransformButton(this, QStringLiteral("Move to Mouse"), QStringLiteral("Command3(0)"));
    auto* create = TransformButton(this, QStringLiteral("Create at Mouse"), QStringLiteral("Command3(1)"));
    Connect(move, [this] { Act(input::MoveToMouse); });
    Connect(create, [this] { Act(input::CreateAtMouse); });
    auto* mouse = new QHBoxLayout;
    mouse->addWidget(move);
    mouse->addWidget(create);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(readout);
    top->addLayout(mouse);
    top->addLayout(SelectCloseRow(this, QStringLiteral("Command2"), QStringLiteral("Close"),
                                  [this] { Act(input::SelectPlane); }));

    // Loading: the mode on, the view about the model origin, the last
    // spacings shown.
    const input::PlaneFields f = input::LoadPlane(c_);
    Show(f);
    // The hook captures this dialog, so both closeEvent and the destructor clear it.
    c_.g.hooks.SelectAlignPlane = [this](int option) { ChoosePlane(option); };
    c_.s.PlaneSnapReadout = [this](const std::string& h, const std::string& v) {
        coords_[0]->setText(ui::FromWindows1252(h));
        coords_[1]->setText(ui::FromWindows1252(v));
    };
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
}

FrmAlign::~FrmAlign()
{
    // The views must not call into a dialog that is gone.
    if (c_.AlignMode == 1) {
        input::UnloadPlane(c_, armed_);
    }
    c_.g.hooks.SelectAlignPlane = nullptr;
}

void FrmAlign::Show(const input::PlaneFields& f)
{
    for (std::size_t k = 0; k < 3; ++k) {
        Put(fields_[k], f.coords[k]);
    }
    Put(fields_[3], f.gridSize);
    Put(fields_[4], f.snap);
    grid_->setChecked(f.showGrid);
}

input::PlaneFields FrmAlign::Fields() const
{
    input::PlaneFields f;
    for (std::size_t k = 0; k < 3; ++k) {
        f.coords[k] = Text(fields_[k]);
        // The options are exclusive, so at most one sets the plane; with none chosen, f.plane
        // keeps its initial value.
        if (planes_[k]->isChecked()) {
            f.plane = std::int16_t(k);
        }
    }
    f.gridSize = Text(fields_[3]);
    f.snap = Text(fields_[4]);
    f.showGrid = grid_->isChecked();
    return f;
}

void FrmAlign::SetDef()
{
    input::PlaneFields f = Fields();
    // f is passed to be changed as well as read: the grid size and tolerance shown at the end are
    // those the call leaves in it. The coordinate boxes are not rewritten.
    input::SetPlaneDef(c_, f);
    // The plane's position reaches the alignment this dialog armed, and no
    // other command's values.
    if (armed_.Holds(c_.s)) {
        for (std::size_t k = 0; k < 3; ++k) {
            // The armed values are used from index 1: the X, Y and Z positions at 0, 1 and 2 go to
            // slots 1, 2 and 3, and slot 0 is not touched.
            c_.s.ArmedReals[k + 1] = c_.s.AlignPlaneCoords[k];
        }
    }
    Put(fields_[3], f.gridSize);
    Put(fields_[4], f.snap);
}

void FrmAlign::ChoosePlane(int option)
{
    // An option outside 0 to 2 is ignored, which also keeps the array index valid.
    if (option >= 0 && option < 3) {
        planes_[std::size_t(option)]->setChecked(true);
        SetDef();
    }
}

// Common path of the Move, Create and Select buttons, which differ only in the step they pass.
void FrmAlign::Act(bool (*step)(edit::EditContext&, input::PlaneFields&))
{
    input::PlaneFields f = Fields();
    if (step(c_, f)) {
        // Only a step that returns true is recorded as this dialog's arming. SetDef later asks
        // armed_ before it passes changed coordinates to the running command.
        armed_.Took(c_.s);
    }
    Put(fields_[3], f.gridSize);
    Put(fields_[4], f.snap);
}

void FrmAlign::closeEvent(QCloseEvent* e)
{
    // The box being edited is committed first, so nothing turns the mode on
    // again after the unloading.
    ui::KitDialog::closeEvent(e);
    input::UnloadPlane(c_, armed_);
    // Cleared here as well as in the destructor, because a closed dialog can exist for a while
    // before it is deleted.
    c_.g.hooks.SelectAlignPlane = nullptr;
}

}  // namespace inputforms
