#include "app/input/forms/generation_forms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/edit/edit_context.h"
#include "app/input/forms/transform_fields.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "common/text.h"

namespace inputforms {

using propsforms::Put;
using propsforms::Text;

namespace {

// A label box of the generation dialogs: no key above "9" passes.
ui::NumberBox* GenLabelBox(QWidget* parent, const QString& name, const QString& accessible)
{
    auto* box = new ui::NumberBox(ui::BoxKind::Whole, parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    box->SetKeyFilter(model::KeyFilterNoLetters);
    return box;
}

QString Name(const char* control, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(control)).arg(index);
}

QLabel* Caption(QWidget* parent, const QString& text)
{
    return new QLabel(text, parent);
}

// "OK" ("OK Show El Def" on an element), "OK  Use El Def" (shown only on an
// element) and "&Cancel" of the node dialogs.
std::array<QPushButton*, 3> OkButtons(QWidget* parent, bool onElement)
{
    auto* ok = TransformButton(parent, onElement ? QStringLiteral("OK Show El Def") : QStringLiteral("OK"),
                               QStringLiteral("Command2(0)"));
    auto* useDefaults =
        TransformButton(parent, QStringLiteral("OK  Use El Def"), QStringLiteral("Command2(2)"));
    auto* cancel = TransformButton(parent, QStringLiteral("&Cancel"), QStringLiteral("Command2(1)"));
    useDefaults->setVisible(onElement);
    return {ok, useDefaults, cancel};
}

}  // namespace

// ---- "Element Generation" -------------------------------------------------------

FrmELEGEN::FrmELEGEN(edit::EditContext& c, QWidget* mainWindow) : ui::KitDialog(mainWindow), c_(c)
{
    setObjectName(QStringLiteral("frmELEGEN"));
    setWindowTitle(QStringLiteral("Element Generation"));
    setModal(true);
    loaded_ = input::LoadElementGeneration(c);
    const bool couple = loaded_.couple;
    const QString captions[] = {QStringLiteral("First"),
                                QStringLiteral("Last"),
                                QStringLiteral("Inc"),
                                QStringLiteral("Start"),
                                QStringLiteral("Incre"),
                                couple ? QStringLiteral("Stiff Code") : QStringLiteral("Geom. Code"),
                                couple ? QStringLiteral("Ref Element") : QStringLiteral("Material Code")};
    for (int k = 0; k < 7; ++k) {
        ui::NumberBox* box = GenLabelBox(this, Name("txtRANGE", k), captions[k]);
        box->SetLeaveCheck(
            [this, couple, k](std::string& t) { t = input::ElementGenerationLeft(c_, couple, k, t); });
        Put(box, loaded_.texts[std::size_t(k)]);
        boxes_[std::size_t(k)] = box;
    }
    for (int k = 0; k < 3; ++k) {
        boxes_[std::size_t(k)]->setEnabled(loaded_.patternEnabled);
    }
    boxes_[5]->setEnabled(loaded_.codesEnabled);
    boxes_[6]->setEnabled(loaded_.codesEnabled);
    auto* ok = TransformButton(this, QStringLiteral("OK"), QStringLiteral("Command2(0)"));
    auto* cancel = TransformButton(this, QStringLiteral("&Cancel"), QStringLiteral("Command2(1)"));

    auto* grid = new QGridLayout;
    grid->addWidget(Caption(this, QStringLiteral("Existing Node Pattern")), 0, 0, 1, 3);
    grid->addWidget(ui::HeadingsOver(this, QStringLiteral("First         Last       Inc"),
                                     {boxes_[0], boxes_[1], boxes_[2]}),
                    1, 0, 1, 3);
    for (int k = 0; k < 3; ++k) {
        grid->addWidget(boxes_[std::size_t(k)], 2, k);
    }
    grid->addWidget(Caption(this, QStringLiteral("Elements to be Created")), 3, 0, 1, 3);
    grid->addWidget(ui::HeadingsOver(this, QStringLiteral("Start      Incre"), {boxes_[3], boxes_[4]}), 4, 0,
                    1, 2);
    grid->addWidget(boxes_[3], 5, 0);
    grid->addWidget(boxes_[4], 5, 1);
    grid->addWidget(Caption(this, captions[5]), 6, 0);
    grid->addWidget(boxes_[5], 6, 1);
    grid->addWidget(Caption(this, captions[6]), 7, 0);
    grid->addWidget(boxes_[6], 7, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    Connect(ok, [this] {
        if (input::AcceptElementGeneration(c_, Fields())) {
            accept();
        }
    });
    Connect(cancel, [this] { reject(); });
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

input::ElementGenFields FrmELEGEN::Fields() const
{
    input::ElementGenFields f = loaded_;
    for (std::size_t k = 0; k < boxes_.size(); ++k) {
        f.texts[k] = Text(boxes_[k]);
    }
    return f;
}

void FrmELEGEN::reject()
{
    input::CancelElementGeneration(c_.s);
    ui::KitDialog::reject();
}

// ---- "Node Generation" ----------------------------------------------------------

FrmNODEGEN::FrmNODEGEN(edit::EditContext& c, QWidget* mainWindow) : ui::KitDialog(mainWindow), c_(c)
{
    setObjectName(QStringLiteral("frmNODEGEN"));
    setWindowTitle(QStringLiteral("Node Generation"));
    setModal(true);
    loaded_ = input::LoadNodeGeneration(c);
    const QString labelCaptions[] = {QStringLiteral("Start"), QStringLiteral("NoOff"),
                                     QStringLiteral("Increment"), QStringLiteral("Alignment Node")};
    for (int k = 0; k < 4; ++k) {
        labels_[std::size_t(k)] = GenLabelBox(this, Name("txtRANGE", k), labelCaptions[k]);
        labels_[std::size_t(k)]->SetLeaveCheck(
            [this](std::string& t) { t = input::LabelLeft(c_.s, t, c_.st.MaxNodes); });
    }
    const QString realCaptions[] = {QStringLiteral("Distance from 1st Node"),
                                    QStringLiteral("Local Rotation"), QStringLiteral("Arc Radius")};
    for (int k = 0; k < 3; ++k) {
        reals_[std::size_t(k)] = TransformRealBox(this, Name("txtNODCORD", k), realCaptions[k], false);
    }
    arc_ = NamedBox<QCheckBox>(this, QStringLiteral("Arc Generation"), QStringLiteral("chkARC"));
    const auto [ok, useDefaults, cancel] = OkButtons(this, loaded_.onElement);

    Put(labels_[0], loaded_.start);
    Put(labels_[1], loaded_.count);
    Put(labels_[2], loaded_.increment);
    Put(labels_[3], loaded_.align);
    Put(reals_[0], loaded_.distance);
    Put(reals_[1], loaded_.rotation);
    Put(reals_[2], loaded_.radius);

    auto* grid = new QGridLayout;
    grid->addWidget(Caption(this, QStringLiteral("Nodes to be Generated")), 0, 0, 1, 3);
    grid->addWidget(ui::HeadingsOver(this, QStringLiteral("Start     NoOff   Increment"),
                                     {labels_[0], labels_[1], labels_[2]}),
                    1, 0, 1, 3);
    for (int k = 0; k < 3; ++k) {
        grid->addWidget(labels_[std::size_t(k)], 2, k);
    }
    grid->addWidget(Caption(this, realCaptions[0]), 3, 0, 1, 2);
    grid->addWidget(reals_[0], 3, 2);
    grid->addWidget(arc_, 4, 0, 1, 3);
    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("fraARC"));
    auto* arcGrid = new QGridLayout(strip_);
    arcGrid->addWidget(Caption(strip_, realCaptions[2]), 0, 0);
    arcGrid->addWidget(reals_[2], 0, 1);
    arcGrid->addWidget(Caption(strip_, labelCaptions[3]), 1, 0);
    arcGrid->addWidget(labels_[3], 1, 1);
    arcGrid->addWidget(Caption(strip_, realCaptions[1]), 2, 0);
    arcGrid->addWidget(reals_[1], 2, 1);
    strip_->setVisible(false);
    auto* body = new QHBoxLayout;
    body->addLayout(grid);
    body->addWidget(strip_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(useDefaults);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(body);
    top->addLayout(buttons);

    connect(arc_, &QCheckBox::toggled, this, [this](bool on) {
        strip_->setVisible(on);
        adjustSize();
    });
    // Several nodes are spaced equally: the distance is of no use from then on.
    for (ui::NumberBox* box : labels_) {
        connect(box, &ui::NumberBox::Left, this, [this] {
            if (labels_[1]->Number() > 1) {
                reals_[0]->setEnabled(false);
            }
        });
    }
    for (ui::NumberBox* box : reals_) {
        connect(box, &ui::NumberBox::DoubleClicked, this,
                [this] { Put(reals_[0], input::HalfNodeDistanceText(c_)); });
    }
    for (ui::NumberBox* box : {labels_[0], labels_[3]}) {
        connect(box, &ui::NumberBox::DoubleClicked, this,
                [this, box] { Put(box, common::Str(std::int32_t(c_.s.EditNode[0]))); });
    }
    Connect(ok, [this] { Ok(false); });
    Connect(useDefaults, [this] { Ok(true); });
    Connect(cancel, [this] { reject(); });
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow, 0);
}

input::NodeGenFields FrmNODEGEN::Fields() const
{
    input::NodeGenFields f = loaded_;
    f.start = Text(labels_[0]);
    f.count = Text(labels_[1]);
    f.increment = Text(labels_[2]);
    f.align = Text(labels_[3]);
    f.distance = Text(reals_[0]);
    f.rotation = Text(reals_[1]);
    f.radius = Text(reals_[2]);
    f.arc = arc_->isChecked();
    return f;
}

bool FrmNODEGEN::ArcStripShown() const
{
    return !strip_->isHidden();
}

void FrmNODEGEN::Ok(bool useDefaults)
{
    if (input::AcceptNodeGeneration(c_, Fields(), useDefaults)) {
        accept();
    }
}

void FrmNODEGEN::reject()
{
    input::CancelNodeGeneration(c_.s);
    ui::KitDialog::reject();
}

// ---- "Node Between - Remote Ref" --------------------------------------------------

FrmNODON::FrmNODON(edit::EditContext& c, QWidget* mainWindow) : ui::KitDialog(mainWindow), c_(c)
{
    setObjectName(QStringLiteral("frmNODON"));
    state_ = input::LoadRemoteRef(c);
    setWindowTitle(state_.pointLoad ? QStringLiteral("Ele Point Load - Remote Ref")
                                    : QStringLiteral("Node Between - Remote Ref"));
    setModal(true);
    const QString dirCaptions[] = {QStringLiteral("X Dir"), QStringLiteral("Y Dir"), QStringLiteral("Z Dir")};
    auto* grid = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        auto* range = new QLabel(QString::fromStdString(state_.ranges[std::size_t(k)]), this);
        range->setObjectName(Name("Label1", k));
        dirs_[std::size_t(k)] = NamedBox<QRadioButton>(this, dirCaptions[k], Name("Option1", k));
        grid->addWidget(range, k, 0);
        grid->addWidget(dirs_[std::size_t(k)], k, 1);
    }
    distance_ =
        TransformRealBox(this, QStringLiteral("txtNODCORD(0)"), QStringLiteral("Ref Distance"), false);
    Put(distance_, " 0.0000");
    node_ = GenLabelBox(this, QStringLiteral("txtRANGE(0)"), QStringLiteral("Node"));
    node_->SetKeyFilter(model::KeyFilterInteger);
    node_->setMaxLength(5);
    node_->SetLeaveCheck([this](std::string& t) {
        t = ui::ReadBoxText(ui::BoxKind::Whole, t).value_or(0) == 0
                ? std::string("0")
                : input::LabelLeft(c_.s, t, c_.st.MaxNodes);
    });
    Put(node_, state_.node);
    auto* nodeCaption = Caption(this, QStringLiteral("Node"));
    grid->addWidget(Caption(this, QStringLiteral("Ref Distance")), 3, 0);
    grid->addWidget(distance_, 3, 1);
    grid->addWidget(nodeCaption, 4, 0);
    grid->addWidget(node_, 4, 1);
    nodeCaption->setVisible(!state_.pointLoad);
    node_->setVisible(!state_.pointLoad);

    const auto [ok, useDefaults, cancel] = OkButtons(this, state_.onElement);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(useDefaults);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    Connect(ok, [this] { Ok(false); });
    Connect(useDefaults, [this] { Ok(true); });
    Connect(cancel, [this] { reject(); });
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow, 0);
}

void FrmNODON::Ok(bool useDefaults)
{
    int direction = -1;
    for (int k = 0; k < 3; ++k) {
        if (dirs_[std::size_t(k)]->isChecked()) {
            direction = k;
        }
    }
    if (input::AcceptRemoteRef(c_, state_, direction, Text(distance_), Text(node_), useDefaults) ==
        input::RemoteOutcome::Close) {
        accept();
    }
}

void FrmNODON::reject()
{
    input::CancelRemoteRef(c_);
    ui::KitDialog::reject();
}

// ---- "Define Between Nodes" --------------------------------------------------------

FrmBETWEEN::FrmBETWEEN(edit::EditContext& c, std::function<void(float)> changed, QWidget* mainWindow)
    : ui::KitDialog(mainWindow), c_(c), changed_(std::move(changed))
{
    setObjectName(QStringLiteral("frmBETWEEN"));
    setWindowTitle(QStringLiteral("Define Between Nodes"));
    const QString captions[] = {QStringLiteral("First Node"), QStringLiteral("Second Node"),
                                QStringLiteral("Remote Ref Node")};
    auto* grid = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        ui::NumberBox* box = TransformLabelBox(this, Name("txtNODE", k), captions[k]);
        box->SetLeaveCheck([this](std::string& t) { t = input::LabelLeft(c_.s, t, c_.st.NodeCount); });
        nodes_[std::size_t(k)] = box;
    }
    remote_ = NamedBox<QCheckBox>(this, QStringLiteral("Remote Ref"), QStringLiteral("Check1"));
    grid->addWidget(Caption(this, captions[0]), 0, 0);
    grid->addWidget(nodes_[0], 0, 1);
    grid->addWidget(Caption(this, captions[1]), 1, 0);
    grid->addWidget(nodes_[1], 1, 1);
    grid->addWidget(remote_, 2, 0, 1, 2);
    grid->addWidget(Caption(this, captions[2]), 3, 0);
    grid->addWidget(nodes_[2], 3, 1);
    auto* enter = TransformButton(this, QStringLiteral("Enter"), QStringLiteral("Command2(0)"));
    auto* pick = TransformButton(this, QStringLiteral("Pick Nodes"), QStringLiteral("Command3"));
    auto* closer = TransformButton(this, QStringLiteral("&Close"), QStringLiteral("Command1"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(enter);
    buttons->addWidget(pick);
    buttons->addWidget(closer);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    Put(nodes_[0], " 0");
    Put(nodes_[1], " 0");
    Put(nodes_[2], common::Str(std::int32_t(c.s.EditNode[0])));
    nodes_[2]->setEnabled(false);
    connect(remote_, &QCheckBox::clicked, this, [this](bool on) {
        nodes_[2]->setEnabled(on);
        changed_(RemoteReference());
    });
    connect(nodes_[2], &ui::NumberBox::Changed, this, [this] { changed_(RemoteReference()); });
    connect(nodes_[2], &ui::NumberBox::DoubleClicked, this,
            [this] { Put(nodes_[2], common::Str(std::int32_t(c_.s.EditNode[0]))); });
    Connect(enter,
            [this] { input::EnterBetweenNodes(c_, Text(nodes_[0]), Text(nodes_[1]), RemoteReference()); });
    Connect(pick, [this] { Command3_Click(); });
    Connect(closer, [this] { close(); });
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
    c.s.ItemNo = 0;
    c.s.DialogReal = 0;
    Command3_Click();
}

float FrmBETWEEN::RemoteReference() const
{
    return remote_->isChecked() ? float(nodes_[2]->Number()) : 0.0f;
}

void FrmBETWEEN::Command3_Click()
{
    changed_(RemoteReference());
    input::PickBetweenNodes(c_, RemoteReference());
}

// ---- "Nodes on Elements" -----------------------------------------------------------

FrmEANDN::FrmEANDN(edit::EditContext& c, QWidget* mainWindow) : ui::KitDialog(mainWindow), c_(c)
{
    setObjectName(QStringLiteral("frmEANDN"));
    setWindowTitle(QStringLiteral("Nodes on Elements"));
    element_ = TransformLabelBox(this, QStringLiteral("txtNODE(0)"), QStringLiteral("Element"));
    reference_ = TransformLabelBox(this, QStringLiteral("txtNODE(1)"), QStringLiteral("Reference Node"));
    Put(element_, "0");
    Put(reference_, "0");
    auto* enter = TransformButton(this, QStringLiteral("Enter"), QStringLiteral("Command2(0)"));
    auto* pick = TransformButton(this, QStringLiteral("Pick Elem"), QStringLiteral("Command3"));
    auto* cancel = TransformButton(this, QStringLiteral("&Cancel"), QStringLiteral("Command1"));
    auto* grid = new QGridLayout;
    grid->addWidget(Caption(this, QStringLiteral("Element")), 0, 0);
    grid->addWidget(element_, 0, 1);
    grid->addWidget(Caption(this, QStringLiteral("Reference Node")), 1, 0);
    grid->addWidget(reference_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(enter);
    buttons->addWidget(pick);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    for (ui::NumberBox* box : {element_, reference_}) {
        connect(box, &ui::NumberBox::Left, this, [this] { CheckBoth(); });
        connect(box, &ui::NumberBox::DoubleClicked, this,
                [this, box] { Put(box, common::Str(std::int32_t(c_.s.PickedLabel))); });
    }
    Connect(enter, [this] {
        const std::string element = Text(element_), reference = Text(reference_);
        close();
        input::EnterNodesOnElement(c_, element, reference);
    });
    Connect(pick, [this] {
        input::PickNodesOnElement(c_.s);
        close();
    });
    Connect(cancel, [this] { close(); });
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
    c.s.SelectionActive = 1;
}

void FrmEANDN::CheckBoth()
{
    Put(reference_, input::LabelLeft(c_.s, Text(reference_), c_.st.NodeCount));
    Put(element_, input::LabelLeft(c_.s, Text(element_), c_.st.ElementCount));
}

}  // namespace inputforms
