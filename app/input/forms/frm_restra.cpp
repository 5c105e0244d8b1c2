#include "app/input/forms/frm_restra.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <string>

#include "app/edit/edit_context.h"
#include "app/input/restraint_input.h"
#include "app/model/store/model_store.h"
#include "app/model/store/restraints.h"
#include "app/props/forms/form_support.h"
#include "app/session/operations.h"
#include "app/session/session.h"

namespace inputforms {

using propsforms::Button;
using propsforms::Put;
using propsforms::WholeBox;

namespace {

const char* const kDirections[6] = {"Translation X", "Translation Y", "Translation Z",
                                    "Rotation X",    "Rotation Y",    "Rotation Z"};

}  // namespace

FrmRESTRA::FrmRESTRA(edit::EditContext& c, QWidget* mainWindow) : ui::KitDialog(mainWindow), c_(c)
{
    setObjectName(QStringLiteral("frmRESTRA"));
    setWindowTitle(QStringLiteral("Restraints"));
    node_ = WholeBox(this, QStringLiteral("txtNODE(0)"));
    node_->setAccessibleName(QStringLiteral("Node"));
    node_->setMaximumWidth(node_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    for (int i = 0; i < 6; ++i) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("chkREST(%1)").arg(i));
        box->setAccessibleName(QString::fromLatin1(kDirections[i]));
        box->setChecked(i < 3);
        box->installEventFilter(this);
        // The set a pick applies is the set the boxes show.
        connect(box, &QCheckBox::toggled, this, [this] { CopyBoxes(); });
        boxes_[std::size_t(i)] = box;
    }
    auto* enter = Button(this, "Enter", "Command2");
    auto* select = Button(this, "Select", "Command3");
    auto* list = Button(this, "List/Edit", "Command5");
    auto* close = Button(this, "&Close", "Command1");
    for (QPushButton* b : {enter, select, list, close}) {
        b->setAccessibleName(b->text().remove(QLatin1Char('&')));
    }

    auto* grid = new QGridLayout;
    // "Translation" and "Rotation" head their three boxes from the row above
    // the axis letters.
    const QStringList words = ui::HeadingRow::Words(
        QStringLiteral("Node       Translation   X       Y       Z      Rotation  X       Y       Z"));
    auto* groups = new ui::HeadingRow(this);
    auto* axes = new ui::HeadingRow(this);
    axes->Add(words[0], node_);
    for (int set = 0; set < 2; ++set) {
        QCheckBox* const* three = &boxes_[std::size_t(3 * set)];
        groups->Add(words[1 + 4 * set], three[0], three[2]);
        for (int k = 0; k < 3; ++k) {
            axes->Add(words[2 + 4 * set + k], three[k]);
        }
    }
    grid->addWidget(groups, 0, 0, 1, 7);
    grid->addWidget(axes, 1, 0, 1, 7);
    grid->addWidget(node_, 2, 0);
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(boxes_[std::size_t(i)], 2, i + 1, Qt::AlignCenter);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(enter);
    buttons->addWidget(select);
    buttons->addWidget(list);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    node_->SetLeaveCheck([this](std::string& t) {
        if (ui::ReadBoxText(ui::BoxKind::Whole, t).value_or(0) > c_.st.NodeCount) {
            c_.s.prompter.Message("Node Label Out of Range");
            t = "0";
        }
    });
    // The restraint of the node whose label is typed shows at once; a node
    // with none keeps (or gets back) the boxes as the user ticked them.
    connect(node_, &QLineEdit::textEdited, this, [this] {
        typed_.Show(node_, [this] {
            const std::optional<double> v = node_->Value();
            if (!v || *v < 1 || *v > c_.st.NodeCount) {
                return false;
            }
            const std::int16_t r = model::FindRestraintEntry(c_.st, std::int16_t(*v));
            if (r < 1 || r > c_.st.RestCount || r > c_.st.RestNode.Hi()) {
                return false;
            }
            ShowCodes(r);
            return true;
        });
        CopyBoxes();
    });
    Connect(enter, [this] { Enter(); });
    Connect(select, [this] { Select(); });
    Connect(list, [this] { ListEdit(); });
    Connect(close, [this, mainWindow] {
        propsforms::RaiseMainWindow(mainWindow);
        QWidget::close();
    });

    c.s.SelectionActive = 1;
    adjustSize();
    ui::PlaceToolWindow(this, mainWindow);
}

void FrmRESTRA::CopyBoxes()
{
    std::array<std::int16_t, 7>& input = c_.s.Interpreter().shared.RestInput;
    for (int i = 0; i < 6; ++i) {
        input[std::size_t(i + 1)] = boxes_[std::size_t(i)]->isChecked() ? 1 : 0;
    }
}

void FrmRESTRA::SetVal(std::int16_t& rest)
{
    CopyBoxes();
    rest =
        std::any_of(boxes_.begin(), boxes_.end(), [](const QCheckBox* b) { return b->isChecked(); }) ? 1 : 0;
    if (rest == 1) {
        return;
    }
    shell::Session& s = c_.s;
    s.prompter.Message("No Restraint Defined", "Restraints");
    s.GenTask = 0;
    s.PickState[0] = 0;
    s.SetStatus("");
}

void FrmRESTRA::Defaults()
{
    ShowCodes(c_.s.DialogResult);
}

void FrmRESTRA::ShowCodes(int r)
{
    const model::ModelStore& st = c_.st;
    if (r < 1 || r > st.RestCount || r > st.RestNode.Hi()) {
        return;
    }
    for (int i = 0; i < 6; ++i) {
        const QSignalBlocker quiet(boxes_[std::size_t(i)]);
        boxes_[std::size_t(i)]->setChecked(st.RestCodes(i + 1, r) == 1);
    }
    CopyBoxes();
}

void FrmRESTRA::LoadEntry()
{
    const model::ModelStore& st = c_.st;
    const int r = c_.s.DialogResult;
    if (r < 1 || r > st.RestCount || r > st.RestNode.Hi()) {
        return;
    }
    Put(node_, std::to_string(st.RestNode[r]));
    Defaults();
}

void FrmRESTRA::Enter()
{
    const auto node = std::int16_t(std::clamp(node_->Number(), -32768.0, 32767.0));
    std::int16_t rest = 0;
    SetVal(rest);
    if (rest == 0) {
        return;
    }
    if (input::EnterRestraint(c_, node) == input::RestraintResult::NoNode) {
        c_.s.SetStatus("Node " + std::to_string(node) + " is not defined - no restraint stored");
    }
    focusNextChild();
}

void FrmRESTRA::Select()
{
    shell::Session& s = c_.s;
    s.SelectEntity = 1;
    s.GenTask = 30;
    std::int16_t rest = 0;
    SetVal(rest);
    if (rest == 0) {
        return;
    }
    shell::ArmModelOperation(s, "RunNodeTask", "Restraints");
    if (s.GenTask == 30) {
        armed_.Took(s);
    }
}

void FrmRESTRA::ListEdit()
{
    shell::Session& s = c_.s;
    s.SelectEntity = 1;
    s.GenTask = 32;
    s.PickState[0] = shell::kPickNode;
    s.DialogResult = 0;
    s.SetStatus("Node Restraint Edit/List - Pick Node");
    armed_.Took(s);
}

void FrmRESTRA::changeEvent(QEvent* e)
{
    ui::KitDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        LoadEntry();
    }
}

void FrmRESTRA::closeEvent(QCloseEvent* e)
{
    // However it closes, a pending "Select" or "List/Edit" pick of its own
    // ends; a command armed since by a menu or another window goes on.
    armed_.End(c_.s);
    ui::KitDialog::closeEvent(e);
}

bool FrmRESTRA::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && std::find(boxes_.begin(), boxes_.end(), watched) != boxes_.end()) {
        std::int16_t rest = 0;
        SetVal(rest);
    }
    return ui::KitDialog::eventFilter(watched, e);
}

}  // namespace inputforms
