#include "app/input/forms/frm_nodein.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/draw/graphics.h"
#include "app/input/node_input.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/coord_systems.h"
#include "app/model/store/model_store.h"
#include "app/props/forms/form_support.h"
#include "app/session/session.h"
#include "common/text.h"

namespace inputforms {

using propsforms::Button;
using propsforms::Caption;
using propsforms::Put;
using propsforms::Text;
using propsforms::WholeBox;

namespace {

std::string PlainNode(float v)
{
    return common::ExactStrSingle(v);
}

}  // namespace

FrmNODEIN::FrmNODEIN(shell::Session& s, draw::Graphics* graphics, std::function<std::string()> pendingLabel,
                     QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), g_(graphics), pendingLabel_(std::move(pendingLabel))
{
    setObjectName(QStringLiteral("frmNODEIN"));
    setWindowTitle(QStringLiteral("Node Input"));
    model::ModelStore& st = s.store;

    label_ = WholeBox(this, QStringLiteral("txtNODE(0)"));
    attachNode_ = WholeBox(this, QStringLiteral("txtNODE(2)"));
    upDown_ = new ui::UpDown(this);
    upDown_->setObjectName(QStringLiteral("UpDown1"));
    upDown_->SetBuddy(label_);
    for (int i = 0; i < 6; ++i) {
        auto* box = new ui::NumberBox(ui::BoxKind::Real, this);
        box->setObjectName(QStringLiteral("txtNODCORD(%1)").arg(i));
        box->SetKeyFilter(model::KeyFilterReal);
        box->SetLeaveCheck([](std::string& t) {
            model::ValidateRealText(t);
            t = input::EFormat(t);
        });
        coord_[std::size_t(i)] = box;
    }
    relative_ = new QCheckBox(QStringLiteral("Relative Mode"), this);
    relative_->setObjectName(QStringLiteral("chkMODE"));
    relative_->setAccessibleName(relative_->text());
    attach_ = new QCheckBox(QStringLiteral("Attach Element to Node"), this);
    attach_->setObjectName(QStringLiteral("chkATTACH"));
    attach_->setAccessibleName(attach_->text());
    // The node box stands beside its check box, which is its caption.
    attachNode_->setAccessibleName(attach_->text());
    system_ = new ui::ClickLabel(QString(), this);
    system_->setObjectName(QStringLiteral("Label3"));
    auto* next = Button(this, "N", "Command3");
    auto* enter = Button(this, "Enter", "Command2");
    auto* close = Button(this, "Close", "Command1");

    auto* grid = new QGridLayout;
    grid->addWidget(Caption(this, "Node", label_), 0, 0);
    // Captioned with the active system's coordinates (ShowActiveSystem).
    for (int i = 0; i < 3; ++i) {
        axisCaption_[std::size_t(i)] = Caption(this, "");
        grid->addWidget(axisCaption_[std::size_t(i)], 0, 3 + i);
    }
    grid->addWidget(label_, 1, 0);
    grid->addWidget(upDown_, 1, 1);
    grid->addWidget(next, 1, 2);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(coord_[std::size_t(i)], 1, 3 + i);
    }
    grid->addWidget(relative_, 2, 0, 1, 3);
    grid->addWidget(Caption(this, "Datum Coords for Relative Mode"), 2, 3, 1, 3);
    for (int i = 3; i < 6; ++i) {
        grid->addWidget(coord_[std::size_t(i)], 3, i);
    }
    grid->addWidget(attach_, 4, 0, 1, 3);
    grid->addWidget(attachNode_, 4, 3);
    grid->addWidget(Caption(this, "Act. Coord. System"), 5, 0, 1, 2);
    grid->addWidget(system_, 5, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(enter);
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    // Enter walks from the label through the three coordinates.
    setTabOrder(label_, coord_[0]);
    setTabOrder(coord_[0], coord_[1]);
    setTabOrder(coord_[1], coord_[2]);
    setTabOrder(coord_[2], enter);

    for (ui::NumberBox* box : {label_, attachNode_}) {
        box->installEventFilter(this);
        connect(box, &ui::NumberBox::Left, this, [this, box] { LabelLeft(box); });
        connect(box, &ui::NumberBox::DoubleClicked, this, [this, box] {
            Put(box, std::to_string(s_.PickedNode));
            if (box == label_) {
                UpDate();
            }
        });
    }
    // An existing label typed loads its coordinates; a higher one leaves
    // (or gives back) those the user typed.
    connect(label_, &ui::NumberBox::KeyTyped, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                typed_.Show(label_, [this] {
                    // An emptied label, 0 or a free one holds nothing: the
                    // boxes keep what the user typed.
                    const double n = label_->Number();
                    if (n < 1 || n > s_.store.NodeCount || s_.store.NodeDefined[int(n)] == 0) {
                        return false;
                    }
                    UpDate();
                    return true;
                });
            },
            Qt::QueuedConnection);
    });
    connect(upDown_, &ui::UpDown::ValueChanged, this, [this](int) { UpDate(); });
    for (int i = 3; i < 6; ++i) {
        ui::NumberBox* box = coord_[std::size_t(i)];
        connect(box, &ui::NumberBox::Left, this, [this, i, box] {
            const auto v = float(box->Number());
            model::InputState& in = s_.store.input;
            (i == 3 ? in.NodeInputX : i == 4 ? in.NodeInputY : in.NodeInputZ) = v;
        });
        connect(box, &ui::NumberBox::DoubleClicked, this, [this] {
            const std::int16_t n = s_.PickedNode;
            if (n < 0 || n > s_.store.MaxNodes) {
                return;
            }
            // The datum is read in the active system, as the boxes are.
            const std::array<float, 3> c = InActive(n);
            model::InputState& in = s_.store.input;
            in.NodeInputX = c[0];
            in.NodeInputY = c[1];
            in.NodeInputZ = c[2];
            FillDatum();
        });
    }
    connect(relative_, &QCheckBox::toggled, this, [this](bool on) {
        s_.store.input.NodeRelativeMode = on ? 1 : 0;
        for (int i = 3; i < 6; ++i) {
            coord_[std::size_t(i)]->setEnabled(on);
        }
        // A node shown untouched is shown in the mode's terms.
        ReshowIfStale();
    });
    connect(system_, &ui::ClickLabel::Clicked, this, [this] { ShowActiveSystem(); });
    Connect(next, [this] {
        Put(label_, std::to_string(s_.store.NodeCount + 1));
        ui::Beep();
        label_->setFocus();
    });
    Connect(enter, [this] { EnterNode(); });
    Connect(close, [this, mainWindow] {
        propsforms::RaiseMainWindow(mainWindow);
        QWidget::close();
    });

    // Loading: the proposed label, its stored coordinates and the datum.
    ShowActiveSystem();
    s.DialogResult = std::max<std::int16_t>(s.DialogResult, 0);
    const std::int16_t n = std::min<std::int16_t>(s.DialogResult, std::int16_t(st.MaxNodes));
    Put(label_, std::to_string(s.DialogResult));
    ShowNode(n);
    FillDatum();
    Put(attachNode_, std::to_string(s.EditNode[0]));
    attachPut_ = s.EditNode[0];
    for (int i = 3; i < 6; ++i) {
        coord_[std::size_t(i)]->setEnabled(false);
    }
    st.input.NodeRelativeMode = 0;
    SetUpDownRange();
    EFormat();
    RememberShown(n);
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
}

void FrmNODEIN::UpDate()
{
    const int n = int(label_->Number());
    if (n < 0 || n > s_.store.MaxNodes) {
        return;
    }
    ShowNode(n);
    EFormat();
    RememberShown(n);
}

std::array<float, 3> FrmNODEIN::InActive(int n) const
{
    const model::ModelStore& st = s_.store;
    std::array<float, 3> c = {st.NodeLocal(1, n), st.NodeLocal(2, n), st.NodeLocal(3, n)};
    if (st.NodeDefined[n] != 0) {
        // A node held in another system than the active one is described in
        // the active one, as the window's captions say and Enter reads them.
        model::CsysPoint p;
        p.X = st.NodeX[n], p.Y = st.NodeY[n], p.Z = st.NodeZ[n];
        p.Local = c;
        p.Csys = st.NodeCsys[n];
        c = model::DescribedIn(st, st.input.ActCsys, p).value_or(c);
    }
    return c;
}

void FrmNODEIN::ShowNode(int n)
{
    const model::ModelStore& st = s_.store;
    std::array<float, 3> c = InActive(n);
    if (relative_->isChecked() && st.NodeDefined[n] != 0) {
        // Relative mode: the increments that Enter adds to the datum.
        const std::array<float, 3> datum = {st.input.NodeInputX, st.input.NodeInputY, st.input.NodeInputZ};
        for (std::size_t k = 0; k < 3; ++k) {
            c[k] = float(double(c[k]) - double(datum[k]));
        }
    }
    for (int k = 0; k < 3; ++k) {
        Put(coord_[std::size_t(k)], PlainNode(c[std::size_t(k)]));
    }
}

void FrmNODEIN::RememberShown(int n)
{
    const model::ModelStore& st = s_.store;
    shown_.label = n;
    shown_.defined = st.NodeDefined[n] != 0;
    for (int k = 0; k < 3; ++k) {
        shown_.values[std::size_t(k)] = float(coord_[std::size_t(k)]->Number());
    }
    shown_.absolute = InActive(n);
    shown_.relative = relative_->isChecked();
    shown_.datum = {st.input.NodeInputX, st.input.NodeInputY, st.input.NodeInputZ};
    shown_.active = st.input.ActCsys;
    shown_.csys = st.NodeCsys[n];
    shown_.stored = {st.NodeLocal(1, n), st.NodeLocal(2, n), st.NodeLocal(3, n),
                     st.NodeX[n],        st.NodeY[n],        st.NodeZ[n]};
}

bool FrmNODEIN::ShowsNodeAsStored(int label) const
{
    const model::ModelStore& st = s_.store;
    if (label != shown_.label || label < 0 || label > st.MaxNodes || st.NodeDefined[label] == 0 ||
        shown_.active != st.input.ActCsys || shown_.csys != st.NodeCsys[label] ||
        shown_.relative != relative_->isChecked()) {
        return false;
    }
    if (shown_.relative) {
        const std::array<float, 3> datum = {st.input.NodeInputX, st.input.NodeInputY, st.input.NodeInputZ};
        for (std::size_t k = 0; k < 3; ++k) {
            if (!common::SameSingle(datum[k], shown_.datum[k])) {
                return false;
            }
        }
    }
    if (!BoxesAsShown()) {
        return false;
    }
    const std::array<float, 6> now = {st.NodeLocal(1, label), st.NodeLocal(2, label), st.NodeLocal(3, label),
                                      st.NodeX[label],        st.NodeY[label],        st.NodeZ[label]};
    for (std::size_t k = 0; k < now.size(); ++k) {
        if (!common::SameSingle(now[k], shown_.stored[k])) {
            return false;
        }
    }
    return true;
}

bool FrmNODEIN::BoxesAsShown() const
{
    for (int k = 0; k < 3; ++k) {
        if (!common::SameSingle(float(coord_[std::size_t(k)]->Number()), shown_.values[std::size_t(k)])) {
            return false;
        }
    }
    return true;
}

void FrmNODEIN::ReshowIfStale()
{
    ReshowNodeIfStale();
    // The attach node this window put in its box, removed since (an Undo):
    // the box no longer names a node to attach to.
    if (attachPut_ > 0 && attachNode_->Number() == double(attachPut_) &&
        (attachPut_ > s_.store.MaxNodes || s_.store.NodeDefined[attachPut_] == 0)) {
        Put(attachNode_, "");
        attachPut_ = 0;
    }
}

void FrmNODEIN::ReshowNodeIfStale()
{
    // The active system or the node may have changed while the window was
    // away (Coord Systems, Undo): a node still shown as it was shown is shown
    // again as it now stands; boxes the user typed in are kept.
    const model::ModelStore& st = s_.store;
    const int n = shown_.label;
    if (n < 1 || n > st.MaxNodes || label_->Number() != double(n) || !BoxesAsShown() ||
        (st.NodeDefined[n] == 0 && !shown_.defined) || ShowsNodeAsStored(n)) {
        return;
    }
    if (st.NodeDefined[n] == 0) {
        // The node shown was removed (an Undo): its label is free, and the
        // boxes show what they show for a free label typed: what the user
        // had typed before the node was shown, else what the slot holds.
        if (!typed_.Show(label_, [] { return false; })) {
            ShowNode(n);
        }
    } else {
        ShowNode(n);
    }
    EFormat();
    RememberShown(n);
}

void FrmNODEIN::EFormat()
{
    for (ui::NumberBox* box : coord_) {
        Put(box, input::EFormat(Text(box)));
    }
}

void FrmNODEIN::ShowActiveSystem()
{
    const std::int16_t active = s_.store.input.ActCsys;
    system_->setText(QString::number(active));
    const std::array<const char*, 3> names = model::CoordinateNames(s_.store, active);
    for (std::size_t i = 0; i < 3; ++i) {
        const QString name = QLatin1String(names[i]);
        axisCaption_[i]->setText(name);
        coord_[i]->setAccessibleName(name);
        // The datum boxes stand under the same columns.
        coord_[3 + i]->setAccessibleName(QStringLiteral("Datum %1").arg(name));
    }
    ReshowIfStale();
}

void FrmNODEIN::FillDatum()
{
    const model::InputState& in = s_.store.input;
    Put(coord_[3], PlainNode(in.NodeInputX));
    Put(coord_[4], PlainNode(in.NodeInputY));
    Put(coord_[5], PlainNode(in.NodeInputZ));
    EFormat();
}

void FrmNODEIN::SetUpDownRange()
{
    upDown_->SetRange(1, s_.store.NodeCount + 1);
}

void FrmNODEIN::LabelLeft(ui::NumberBox* box)
{
    if (box->Number() > s_.store.MaxNodes) {
        s_.prompter.Message("Label Out of Range");
        Put(box, "0");
    }
}

void FrmNODEIN::EnterNode()
{
    input::NodeEntry e;
    e.label = std::int32_t(std::clamp(label_->Number(), -1.0, 99999.0));
    for (int k = 0; k < 3; ++k) {
        e.coords[std::size_t(k)] = float(coord_[std::size_t(k)]->Number());
    }
    e.relative = relative_->isChecked();
    e.attachFrom = std::int32_t(std::clamp(attachNode_->Number(), 0.0, 32767.0));
    e.attach = attach_->isChecked();
    if (e.attach && e.attachFrom > 0 &&
        (e.attachFrom > s_.store.MaxNodes || s_.store.NodeDefined[e.attachFrom] == 0)) {
        // An element needs both its ends: refuse before anything is stored.
        s_.prompter.Message("Node " + std::to_string(e.attachFrom) +
                            " to attach the element to is not defined: nothing was entered");
        attachNode_->setFocus();
        return;
    }
    e.asStored = ShowsNodeAsStored(e.label);
    if (e.asStored) {
        // The node as shown, in either mode: its own coordinates, which the
        // datum then takes.
        e.coords = shown_.absolute;
        e.relative = false;
    }
    if (input::EnterNode(s_, e) != input::EnterResult::Stored) {
        return;
    }
    const auto n = std::int16_t(e.label);
    // The attached element joins the node's undo step.
    if (e.attach && e.attachFrom > 0 && s_.services.AttachElement) {
        s_.services.AttachElement(std::int16_t(e.attachFrom), n);
    }
    EFormat();
    Put(attachNode_, std::to_string(n));
    attachPut_ = n;
    if (g_ != nullptr) {
        g_->DrawNode(n);
    }
    Put(label_, std::to_string(n + 1));
    SetUpDownRange();
    focusNextChild();
}

void FrmNODEIN::EditLabel(int label)
{
    if (label < 0 || label > s_.store.MaxNodes) {
        return;
    }
    Put(label_, std::to_string(label));
    ShowNode(label);
    RememberShown(label);
}

void FrmNODEIN::changeEvent(QEvent* e)
{
    ui::KitDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        ShowActiveSystem();
        if (pendingLabel_) {
            const std::string text = pendingLabel_();
            if (!text.empty()) {
                Put(label_, common::LTrim(text));
            }
        }
        SetUpDownRange();
    }
}

bool FrmNODEIN::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && (watched == label_ || watched == attachNode_)) {
        FillDatum();
    }
    return ui::KitDialog::eventFilter(watched, e);
}

}  // namespace inputforms
