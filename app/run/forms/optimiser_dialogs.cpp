/*
 * Each dialog sends its three buttons to Button(index), which reads the widgets at the press and
 * either evaluates or appends one command line to the batch file. An evaluation holds the calling
 * thread until its result lines come back, so the progress text is set and events are processed
 * first to get it painted. The bandwidth dialog checks its start node both when the box is left
 * and when a button is pressed, and refused_ links the two checks.
 */
#include "app/run/forms/optimiser_dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "app/loads/combinations.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/run/resequencing.h"
#include "app/run/run_commands.h"
#include "app/session/load_session.h"
#include "app/session/session.h"
#include "common/errors.h"
#include "ui/cp1252.h"

namespace runforms {

namespace {

// There is no close button in this set. FrmBAND adds the hint for it, while FrmWAVEFRONT is left
// by its own Close button.
constexpr Qt::WindowFlags kOptimiserFixedTool = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// The label starts with a single blank, the same text that an evaluation without a result puts
// back.
QLabel* ResultLabel(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(QStringLiteral(" "), parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Box);
    l->setMinimumWidth(260);
    return l;
}

// A failed append is reported and goes no further, so callers cannot tell it from a success and
// the dialog stays open.
void AppendBatchLine(shell::Session& s, loads::LoadContext& ctx, std::string line)
{
    try {
        loads::AppendBatchCommand(ctx, line);
    } catch (const std::exception& e) {
        s.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
    }
}

std::array<QPushButton*, 3> Buttons(QWidget* parent, QBoxLayout* layout, const char* close)
{
    std::array<QPushButton*, 3> b{};
    b[1] = new QPushButton(QStringLiteral("Evaluate"), parent);
    b[2] = new QPushButton(QStringLiteral("Batch"), parent);
    b[0] = new QPushButton(QString::fromLatin1(close), parent);
    // The slot is the index handed to Button(), not the place in the row: Evaluate (1) and Batch
    // (2) are laid out first and Close (0) comes last.
    for (int i : {1, 2, 0}) {
        b[std::size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        b[std::size_t(i)]->setAccessibleName(b[std::size_t(i)]->text().remove(QLatin1Char('&')));
        b[std::size_t(i)]->setAutoDefault(false);
        layout->addWidget(b[std::size_t(i)]);
    }
    return b;
}

}  // namespace

FrmWAVEFRONT::FrmWAVEFRONT(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kOptimiserFixedTool), s_(s), ctx_(ctx)
{
    setWindowTitle(QStringLiteral("WaveFront Optimiser (Nodal Values)"));
    auto* top = new QVBoxLayout(this);
    auto* axes = new QGroupBox(this);
    auto* al = new QHBoxLayout(axes);
    const char* captions[] = {"X  Direction", "Y  Direction", "Z  Direction"};
    for (int i = 0; i < 3; ++i) {
        Option1[std::size_t(i)] = new QRadioButton(QString::fromLatin1(captions[i]), axes);
        Option1[std::size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        Option1[std::size_t(i)]->setAccessibleName(Option1[std::size_t(i)]->text().simplified());
        al->addWidget(Option1[std::size_t(i)]);
    }
    // Radio buttons under one parent exclude each other, so with this start one axis stays chosen.
    Option1[0]->setChecked(true);
    top->addWidget(axes);
    Check1 = new QCheckBox(QStringLiteral("Create File"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setAccessibleName(Check1->text());
    top->addWidget(Check1);
    Label1 = ResultLabel(this, QStringLiteral("Label1"));
    top->addWidget(Label1);
    auto* row = new QHBoxLayout;
    Command1 = Buttons(this, row, "&Close");
    top->addLayout(row);
    top->setSizeConstraint(QLayout::SetFixedSize);
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value; by reference it would be gone by the time a button is
        // pressed.
        Connect(Command1[std::size_t(i)], [this, i] { Button(i); });
    }
    ui::PlaceModalDialog(this, mainWindow);
}

void FrmWAVEFRONT::Button(int index)
{
    // The axis counts from 1 while the buttons count from 0, so Option1[2] gives axis 3.
    std::int16_t axis = 1;
    for (std::int16_t k = 0; k < 3; ++k) {
        if (Option1[std::size_t(k)]->isChecked()) {
            axis = std::int16_t(k + 1);
        }
    }
    // Set before the button is looked at, so Close leaves the chosen axis in DialogMode too.
    s_.DialogMode = axis;
    if (index == 1) {
        Label1->setText(QStringLiteral("Evaluating Front"));
        // Paints the label now, because the evaluation below does not return to the event loop
        // until it is done.
        QApplication::processEvents();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto line = run::EvaluateWavefront(s_, axis, Check1->isChecked());
        QApplication::restoreOverrideCursor();
        // Without a result the label goes back to a blank, so that "Evaluating Front" does not
        // stay up.
        Label1->setText(line ? ui::FromWindows1252(*line) : QStringLiteral(" "));
    } else if (index == 2) {
        // The batch line carries just the axis letter; the Create File tick plays no part in it.
        AppendBatchLine(s_, ctx_, std::string("FALLORN ") + run::AxisLetter(axis));
    } else {
        done(QDialog::Rejected);
    }
}

FrmBAND::FrmBAND(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kOptimiserFixedTool | Qt::WindowCloseButtonHint), s_(s), ctx_(ctx)
{
    setWindowTitle(QStringLiteral("Bandwidth Optimiser (Nodal Values)"));
    auto* top = new QVBoxLayout(this);
    auto* nodeRow = new QHBoxLayout;
    auto* nodeLabel = new QLabel(QStringLiteral("Start Node Label"), this);
    txtNode = new ui::NumberBox(ui::BoxKind::Whole, this);
    txtNode->setObjectName(QStringLiteral("txtNode"));
    txtNode->setText(QStringLiteral("1"));
    txtNode->SetKeyFilter(model::KeyFilterInteger);
    nodeLabel->setBuddy(txtNode);
    txtNode->setAccessibleName(nodeLabel->text());
    nodeRow->addWidget(nodeLabel);
    nodeRow->addWidget(txtNode);
    top->addLayout(nodeRow);
    Check2 = new QCheckBox(QStringLiteral("Wavefront"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check1 = new QCheckBox(QStringLiteral("Create File"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2->setAccessibleName(Check2->text());
    Check1->setAccessibleName(Check1->text());
    top->addWidget(Check2);
    top->addWidget(Check1);
    Label1[0] = ResultLabel(this, QStringLiteral("Label1(0)"));
    Label1[1] = ResultLabel(this, QStringLiteral("Label1(1)"));
    top->addWidget(Label1[0]);
    top->addWidget(Label1[1]);
    auto* row = new QHBoxLayout;
    Command1 = Buttons(this, row, "Close");
    top->addLayout(row);
    top->setSizeConstraint(QLayout::SetFixedSize);
    for (int i = 0; i < 3; ++i) {
        Connect(Command1[std::size_t(i)], [this, i] { Button(i); });
    }
    // A start node beyond the model's labels is caught as the box is left.
    connect(txtNode, &ui::NumberBox::Left, this, [this] {
        // StartNode() has by now reset the box to "1", which would pass the check in Button() and
        // start work from a node the user did not type. The flag stops that press, and the zero
        // timer clears it once the event loop runs again.
        if (!StartNode()) {
            refused_ = true;
            QTimer::singleShot(0, this, [this] { refused_ = false; });
        }
    });
    // The picked node is not checked here but when the box is left or a button is pressed.
    connect(txtNode, &ui::NumberBox::DoubleClicked, this,
            [this] { txtNode->SetProgramText(QString::number(s_.PickedNode)); });
    ui::PlaceModalDialog(this, mainWindow);
}

std::optional<std::int16_t> FrmBAND::StartNode()
{
    const auto node = run::StartNodeOf(txtNode->Bytes(), s_.store.NodeCount);
    if (!node) {
        s_.prompter.Message(run::kLabelOutOfRange, shell::kProduct, common::Icon::Exclamation);
        // The caller still gets nullopt although the box now reads "1", so the user sees the new
        // value and has to press again to use it.
        txtNode->setText(QStringLiteral("1"));
    }
    return node;
}

void FrmBAND::Button(int index)
{
    // Close comes before the node checks, so a bad start node cannot hold the dialog open.
    if (index == 0) {
        done(QDialog::Rejected);
        return;
    }
    if (refused_) {
        return;
    }
    // Checked again because the box can be filled without being left, as by the double-click.
    const auto node = StartNode();
    if (!node) {
        return;
    }
    if (index == 2) {
        // The box's own text is sent, not the parsed number: a box reading 12 gives "KERRITH 12".
        AppendBatchLine(s_, ctx_, "KERRITH " + txtNode->Bytes());
        return;
    }
    Label1[0]->setText(QStringLiteral("Evaluating Bandwidth"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    const auto lines = run::EvaluateBandwidth(s_, *node, Check2->isChecked(), Check1->isChecked());
    // Both labels are replaced together, so a failed evaluation also clears the renumbered line of
    // an earlier one.
    Label1[0]->setText(lines ? ui::FromWindows1252(lines->original) : QStringLiteral(" "));
    Label1[1]->setText(lines ? ui::FromWindows1252(lines->renumbered) : QStringLiteral(" "));
    QApplication::restoreOverrideCursor();
    focusNextChild();
}

}  // namespace runforms
