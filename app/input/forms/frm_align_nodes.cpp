/*
 * Builds two tool windows and turns their widgets into the field structs the input layer works on.
 * In both, Fields() reads the widgets afresh, Select() passes the result on and records the armed
 * command in armed_, and closeEvent gives armed_ back to the input layer. The align window also
 * hands over later edits while its command holds, and is filled from outside through a callback it
 * leaves in the session. The surface window instead checks each text box as it is left and falls
 * back on the session's value.
 */
#include "app/input/forms/frm_align_nodes.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/edit/edit_context.h"
#include "app/input/forms/transform_fields.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "common/text.h"

namespace inputforms {

using propsforms::Put;
using propsforms::Text;

ui::NumberBox* AlignRealBox(QWidget* parent, const QString& name, const QString& accessible)
{
    auto* box = new ui::NumberBox(ui::BoxKind::Real, parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->SetKeyFilter(model::KeyFilterReal);
    // The check rewrites the text in place, so Fields() later reads what AlignFieldText returned,
    // not the raw typing.
    box->SetLeaveCheck([](std::string& t) { t = input::AlignFieldText(t); });
    return box;
}

QHBoxLayout* SelectCloseRow(ui::KitDialog* d, const QString& selectName, const QString& closeCaption,
                            std::function<void()> select)
{
    auto* selectButton = TransformButton(d, QStringLiteral("Select"), selectName);
    auto* closeButton = TransformButton(d, closeCaption, QStringLiteral("Command1"));
    d->Connect(selectButton, std::move(select));
    // close() raises closeEvent, where both dialogs of this file end the node task; merely hiding
    // the window would skip that.
    d->Connect(closeButton, [d] { d->close(); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(selectButton);
    row->addWidget(closeButton);
    return row;
}

// ---- "Align Nodes" --------------------------------------------------------------

FrmAlign3::FrmAlign3(edit::EditContext& c, QWidget* mainWindow) : ui::KitDialog(mainWindow, Qt::Tool), c_(c)
{
    setObjectName(QStringLiteral("frmAlign3"));
    setWindowTitle(QStringLiteral("Align Nodes"));
    const QString checks[3] = {QStringLiteral("X- Coord"), QStringLiteral("Y-Coord"),
                               QStringLiteral("Z-Coord")};
    auto* grid = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        const auto i = std::size_t(k);
        checks_[i] = NamedBox<QCheckBox>(this, checks[k], QStringLiteral("Check1(%1)").arg(k));
        // Taking out the blanks turns "X- Coord" into the accessible name "X-Coord value"; the
        // other two captions have no blank and just gain the suffix.
        values_[i] = AlignRealBox(this, QStringLiteral("txtNODCORD(%1)").arg(k),
                                  QString(checks[k]).remove(QLatin1Char(' ')) + QStringLiteral(" value"));
        grid->addWidget(checks_[i], k, 0);
        grid->addWidget(values_[i], k, 1);
        // clicked comes from the user's clicks and not from setChecked, so ticking a box by
        // program hands nothing over.
        connect(checks_[i], &QCheckBox::clicked, this, [this] { SetDefWhileArmed(); });
        connect(values_[i], &ui::NumberBox::Left, this, [this] { SetDefWhileArmed(); });
        // A double click in any one of the three boxes fills all three from the picked node, so
        // the coordinates stay those of a single node.
        connect(values_[i], &ui::NumberBox::DoubleClicked, this, [this] {
            const int n = c_.s.PickedNode;
            // Node numbers start at 1. With 10 nodes, picks 1 to 10 fill the boxes, while 0 or a
            // number left over from a larger model changes nothing.
            if (n >= 1 && n <= c_.st.NodeCount) {
                for (std::size_t j = 0; j < 3; ++j) {
                    // NodeLocal counts its axes 1 to 3 while values_ counts 0 to 2, hence j + 1.
                    Put(values_[j],
                        input::AlignFieldText(common::ExactStrSingle(c_.st.NodeLocal(int(j) + 1, n))));
                }
                // Handed over at once, so an armed command gets the node's coordinates without a
                // box having to be left first.
                SetDefWhileArmed();
            }
        });
    }
    toActive_ = NamedBox<QCheckBox>(this, QStringLiteral("Convert to Act CSys"), QStringLiteral("Check3"));
    connect(toActive_, &QCheckBox::clicked, this, [this] { SetDefWhileArmed(); });
    auto* query = new QToolButton(this);
    query->setObjectName(QStringLiteral("cmdTool"));
    query->setText(QStringLiteral("?"));
    query->setToolTip(QStringLiteral("Node Query"));
    query->setAccessibleName(QStringLiteral("Node Query"));
    connect(query, &QToolButton::clicked, this, [this] {
        input::QueryAlignNode(c_.s);
        // The query is recorded in the same member as a selection, so SetDefWhileArmed and
        // closeEvent treat it as this window's command too.
        armed_.Took(c_.s);
    });
    QHBoxLayout* buttons =
        SelectCloseRow(this, QStringLiteral("Command2"), QStringLiteral("Close"), [this] { Select(); });
    // Index 0 lies before the stretch that SelectCloseRow adds first: the query button goes to the
    // left edge and the other two stay at the right.
    buttons->insertWidget(0, query);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(toActive_);
    top->addLayout(buttons);

    // Loading: the design values.
    for (ui::NumberBox* box : values_) {
        Put(box, "0.0");
    }
    // The callback holds this window's pointer, so it must not outlive the window; closeEvent and
    // the destructor both clear it.
    c_.s.AlignNodeShown = [this] { ShowQueriedNode(); };
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
}

FrmAlign3::~FrmAlign3()
{
    // Covers a window destroyed without a close event, for instance with its parent; a query after
    // that would otherwise call into a dead object.
    c_.s.AlignNodeShown = nullptr;
}

input::AlignFields FrmAlign3::Fields() const
{
    input::AlignFields f;
    for (std::size_t k = 0; k < 3; ++k) {
        // The tick and the text travel separately: an unticked axis still passes its value text,
        // with set[k] false.
        f.set[k] = checks_[k]->isChecked();
        f.values[k] = Text(values_[k]);
    }
    f.toActive = toActive_->isChecked();
    return f;
}

void FrmAlign3::SetDefWhileArmed()
{
    // The values are handed over (shared by every command) only while this
    // dialog's command is the session's: Select hands them over itself.
    if (armed_.Holds(c_.s)) {
        input::SetAlignDef(c_, Fields());
    }
}

void FrmAlign3::Select()
{
    input::SelectAlign(c_, Fields());
    // Took has to follow the call that arms the command, since it takes the session's state at
    // that moment; called earlier it would see the previous command.
    armed_.Took(c_.s);
}

void FrmAlign3::ShowQueriedNode()
{
    for (std::size_t k = 0; k < 3; ++k) {
        // AlignNodeCoords counts from 0, unlike NodeLocal. The numbers get the same formatting as
        // typed ones, so all three boxes look alike whatever their source.
        Put(values_[k], input::AlignFieldText(common::ExactStrSingle(c_.s.AlignNodeCoords[k])));
    }
    SetDefWhileArmed();
}

void FrmAlign3::closeEvent(QCloseEvent* e)
{
    ui::KitDialog::closeEvent(e);
    input::CloseNodeAlign(c_.s, armed_);
    // A closed widget can live on hidden, so the callback is dropped here and not left to the
    // destructor alone; later queries then no longer reach this window.
    c_.s.AlignNodeShown = nullptr;
}

// ---- "Move to Surface" ----------------------------------------------------------

FrmAlign2::FrmAlign2(edit::EditContext& c, QWidget* mainWindow) : ui::KitDialog(mainWindow, Qt::Tool), c_(c)
{
    setObjectName(QStringLiteral("frmAlign2"));
    setWindowTitle(QStringLiteral("Move to Surface"));
    csys_ = TransformLabelBox(this, QStringLiteral("txtNODE(1)"), QStringLiteral("Target Coord Sys"));
    dir_ = TransformLabelBox(this, QStringLiteral("txtNODE(0)"), QStringLiteral("Target Coord Dir'n"));
    // A real number, checked by the dialog itself when the box is left, with
    // its own message for a text that is none.
    coord_ = new ui::NumberBox(ui::BoxKind::Text, this);
    coord_->setObjectName(QStringLiteral("txtNODCORD(3)"));
    coord_->setAccessibleName(QStringLiteral("Target Coordinate"));
    const QString moves[3] = {QStringLiteral("Translate in X"), QStringLiteral("Translate in Y"),
                              QStringLiteral("Translate in Z")};
    auto* frame = new QGroupBox(QStringLiteral("Align (Move) to Surface"), this);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Target Coord Sys"), frame), 0, 0);
    grid->addWidget(csys_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Target Coord Dir'n"), frame), 1, 0);
    grid->addWidget(dir_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Target Coordinate"), frame), 2, 0);
    grid->addWidget(coord_, 2, 1);
    for (int k = 0; k < 3; ++k) {
        // The grid belongs to the frame, so adding the buttons makes them its children. Radio
        // buttons with one parent exclude each other, which keeps the choice to one direction.
        move_[std::size_t(k)] = NamedBox<QRadioButton>(this, moves[k], QStringLiteral("Option1(%1)").arg(k));
        grid->addWidget(move_[std::size_t(k)], 3 + k, 0, 1, 2);
    }
    auto* top = new QVBoxLayout(this);
    top->addWidget(frame);
    top->addLayout(
        SelectCloseRow(this, QStringLiteral("Command2"), QStringLiteral("Close"), [this] { Select(); }));

    // Each field is checked when left; a refused text goes back to the value
    // last handed over.
    connect(csys_, &ui::NumberBox::Left, this, [this] {
        if (!input::CheckSurfaceCsys(c_, Text(csys_))) {
            Put(csys_, std::to_string(c_.s.SurfaceCsys));
        }
    });
    connect(dir_, &ui::NumberBox::Left, this, [this] {
        if (!input::CheckSurfaceDir(c_, Text(dir_))) {
            Put(dir_, std::to_string(c_.s.SurfaceCoordDir));
        }
    });
    connect(coord_, &ui::NumberBox::Left, this, [this] {
        if (!input::CheckSurfaceCoord(c_, Text(coord_))) {
            Put(coord_, common::Trim(common::ExactStrSingle(c_.s.SurfaceCoord)));
        }
    });
    // A double click in either box fills only the coordinate system, with that of the picked node;
    // the direction keeps its text.
    for (ui::NumberBox* box : {csys_, dir_}) {
        connect(box, &ui::NumberBox::DoubleClicked, this, [this] {
            const int n = c_.s.PickedNode;
            if (n >= 1 && n <= c_.st.NodeCount) {
                Put(csys_, std::to_string(c_.st.NodeCsys[n]));
            }
        });
    }

    // Loading: the design values.
    const input::SurfaceFields defaults;
    Put(csys_, defaults.csys);
    Put(dir_, defaults.dir);
    Put(coord_, defaults.coord);
    // Index 2 is "Translate in Z", which Fields() reports as moveDir 3.
    move_[2]->setChecked(true);
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
}

input::SurfaceFields FrmAlign2::Fields() const
{
    input::SurfaceFields f;
    f.csys = Text(csys_);
    f.dir = Text(dir_);
    f.coord = Text(coord_);
    for (std::size_t k = 0; k < 3; ++k) {
        if (move_[k]->isChecked()) {
            // Directions count from 1: "Translate in Y" has index 1 and gives 2. With no button
            // set, the struct's own default would remain.
            f.moveDir = std::int32_t(k + 1);
        }
    }
    return f;
}

void FrmAlign2::Select()
{
    // A refused selection leaves armed_ as it was, so the window does not claim a command it
    // failed to arm.
    if (input::SelectSurface(c_, Fields())) {
        armed_.Took(c_.s);
    }
}

void FrmAlign2::closeEvent(QCloseEvent* e)
{
    ui::KitDialog::closeEvent(e);
    input::CloseNodeAlign(c_.s, armed_);
}

}  // namespace inputforms
