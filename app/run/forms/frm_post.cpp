/*
 * Choices() gathers the widgets into one PostChoices value, and Run() checks it and turns it into
 * an argument string. That string is either started as a child process, with "M" before it, or
 * appended to the batch file, with "TESSALY " before it. The boxes are passed on as typed text, so
 * no number is parsed here. The browse methods fill boxes through the session's SelectCase
 * service: the request goes in by argument and by DialogMode, and a DialogMode of -1 afterwards
 * means that nothing was chosen.
 */
#include "app/run/forms/frm_post.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <functional>
#include <optional>

#include "app/loads/combinations.h"
#include "app/model/store/model_store.h"
#include "app/run/solution_chain.h"
#include "app/session/companions.h"
#include "app/session/load_session.h"
#include "app/session/session.h"
#include "common/errors.h"
#include "ui/cp1252.h"

namespace runforms {

namespace {

// CustomizeWindowHint drops the default title bar hints, so the window gets just the title and the
// close button named here.
constexpr Qt::WindowFlags kPostFixedTool =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
constexpr const char* kTitle = "Post-Processing";

}  // namespace

// The session and load context are held by reference and must outlive the dialog. The widgets are
// children of the dialog or of its frames, so Qt deletes them with it.
FrmPOST::FrmPOST(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kPostFixedTool), s_(s), ctx_(ctx), mainWindow_(mainWindow)
{
    setWindowTitle(QString::fromLatin1(kTitle));
    auto* top = new QVBoxLayout(this);

    auto* caseRow = new QHBoxLayout;
    auto* caseLabel = new QLabel(QStringLiteral("Load Case/Combination"), this);
    caseRow->addWidget(caseLabel);
    lblC = new QLabel(QStringLiteral("C"), this);
    lblC->setObjectName(QStringLiteral("lblC"));
    lblC->setFrameShape(QFrame::Box);
    lblC->hide();
    txtCase = new ui::NumberBox(ui::BoxKind::Text, this);
    txtCase->setObjectName(QStringLiteral("txtCase"));
    txtCase->setAccessibleName(caseLabel->text());
    // Lets eventFilter() see key presses before the box does. No button here is a default one, so
    // this is how Enter reaches Run(0).
    txtCase->installEventFilter(this);
    chkCOMB = new QCheckBox(QStringLiteral("Combination"), this);
    chkCOMB->setObjectName(QStringLiteral("chkCOMB"));
    Command2 = new QPushButton(QStringLiteral("Browse"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // QDialog lets Enter press an auto-default button, and push buttons in a dialog are
    // auto-default unless told otherwise. Without this, Enter in a box could open the browse
    // window.
    Command2->setAutoDefault(false);
    caseRow->addWidget(lblC);
    caseRow->addWidget(txtCase);
    caseRow->addWidget(chkCOMB);
    caseRow->addWidget(Command2);
    top->addLayout(caseRow);

    // A group box is named by the label before it (the last of a range by
    // the range and its "to").
    auto groupBox = [this](QWidget* parent, int index, const QString& caption) {
        // The box goes into the slot of its index, so the boxes can be made in layout order (2, 0,
        // 1, then 3) while Choices() reads them by index.
        auto* b = new ui::NumberBox(ui::BoxKind::Text, parent);
        b->setObjectName(QStringLiteral("Text1(%1)").arg(index));
        b->setAccessibleName(caption);
        Text1[std::size_t(index)] = b;
        return b;
    };
    auto browse = [this](QWidget* parent, int index) {
        auto* b = new QPushButton(QStringLiteral("Browse"), parent);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(index));
        b->setAutoDefault(false);
        Command1[std::size_t(index)] = b;
        return b;
    };

    chkAveStress[0] = new QCheckBox(QStringLiteral("Average Nodal Stresse (Solids) "), this);
    chkAveStress[0]->setObjectName(QStringLiteral("chkAveStress(0)"));
    top->addWidget(chkAveStress[0]);
    Frame1[0] = new QGroupBox(QStringLiteral("Average Nodal Stresse (Solids)"), this);
    Frame1[0]->setObjectName(QStringLiteral("Frame1(0)"));
    auto* g0 = new QGridLayout(Frame1[0]);
    g0->addWidget(new QLabel(QStringLiteral("Group SET"), Frame1[0]), 0, 0);
    g0->addWidget(groupBox(Frame1[0], 2, QStringLiteral("Group SET")), 0, 1);
    g0->addWidget(browse(Frame1[0], 0), 0, 2);
    g0->addWidget(new QLabel(QStringLiteral("Group Range"), Frame1[0]), 1, 0);
    g0->addWidget(groupBox(Frame1[0], 0, QStringLiteral("Group Range")), 1, 1);
    g0->addWidget(new QLabel(QStringLiteral("to"), Frame1[0]), 1, 2);
    g0->addWidget(groupBox(Frame1[0], 1, QStringLiteral("Group Range to")), 1, 3);
    // Both ends start at 1, so averaging ticked without further typing covers the range 1 to 1.
    Text1[0]->setText(QStringLiteral("1"));
    Text1[1]->setText(QStringLiteral("1"));
    // Hidden to match the unticked chkAveStress[0]. Frame1[1] has no such link and stays in view
    // whether or not its box is ticked.
    Frame1[0]->hide();
    top->addWidget(Frame1[0]);

    chkAveStress[1] = new QCheckBox(QStringLiteral("Shell Stresses to Global"), this);
    chkAveStress[1]->setObjectName(QStringLiteral("chkAveStress(1)"));
    top->addWidget(chkAveStress[1]);
    Frame1[1] = new QGroupBox(QStringLiteral("FE Stresses - Output Coord System"), this);
    Frame1[1]->setObjectName(QStringLiteral("Frame1(1)"));
    auto* g1 = new QGridLayout(Frame1[1]);
    g1->addWidget(new QLabel(QStringLiteral("Group SET"), Frame1[1]), 0, 0);
    g1->addWidget(groupBox(Frame1[1], 3, QStringLiteral("Group SET")), 0, 1);
    g1->addWidget(browse(Frame1[1], 1), 0, 2);
    top->addWidget(Frame1[1]);

    auto* buttons = new QHBoxLayout;
    cmdCONT[0] = new QPushButton(QStringLiteral("OK"), this);
    cmdCONT[1] = new QPushButton(QStringLiteral("&Batch"), this);
    cmdQuit = new QPushButton(QStringLiteral("&Close"), this);
    cmdCONT[0]->setObjectName(QStringLiteral("cmdCONT(0)"));
    cmdCONT[1]->setObjectName(QStringLiteral("cmdCONT(1)"));
    cmdQuit->setObjectName(QStringLiteral("cmdQuit"));
    for (QPushButton* b : {cmdCONT[0], cmdCONT[1], cmdQuit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    // The window keeps to the layout's size hint, so it grows and shrinks as Frame1[0] is shown
    // and hidden, and the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);
    // Each button is named by its caption.
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        // This has to follow the making of all buttons, since findChildren() sees just those that
        // exist. The edit works on a copy of the caption: "&Batch" keeps its mnemonic on screen
        // and is named "Batch".
        b->setAccessibleName(b->text().remove(QLatin1Char('&')).simplified());
    }

    // toggled() also fires when the program changes the tick, so the "C" label follows chkCOMB
    // however it is set.
    connect(chkCOMB, &QCheckBox::toggled, lblC, &QLabel::setVisible);
    for (QCheckBox* c : chkAveStress) {
        // clicked() does not fire on setChecked(), so code that ticks the first box must show or
        // hide Frame1[0] itself.
        connect(c, &QCheckBox::clicked, this,
                [this] { Frame1[0]->setVisible(chkAveStress[0]->isChecked()); });
    }
    Connect(cmdCONT[0], [this] { Run(0); });
    Connect(cmdCONT[1], [this] { Run(1); });
    Connect(Command2, [this] { BrowseCase(); });
    Connect(Command1[0], [this] { BrowseGroupSet(0); });
    Connect(Command1[1], [this] { BrowseGroupSet(1); });
    Connect(cmdQuit, [this] {
        if (mainWindow_ != nullptr) {
            mainWindow_->activateWindow();
        }
        done(QDialog::Rejected);
    });
    ui::PlaceModalDialog(this, mainWindow);
}

void FrmPOST::showEvent(QShowEvent* e)
{
    ui::KitDialog::showEvent(e);
    txtCase->setFocus();
}

bool FrmPOST::eventFilter(QObject* watched, QEvent* e)
{
    // Enter in the case box acts as OK.
    if (watched == txtCase && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Run(0) goes ahead only if the box's entry is accepted. The key is consumed either
            // way, so neither the box nor the dialog acts on it again.
            if (ui::CommitFocusedBox(this)) {
                Run(0);
            }
            return true;
        }
    }
    return ui::KitDialog::eventFilter(watched, e);
}

run::PostChoices FrmPOST::Choices() const
{
    // The boxes are read whether or not their option is ticked: with averaging off, the range
    // fields still carry their text, "1" and "1" at first.
    run::PostChoices c;
    c.caseText = txtCase->Bytes();
    c.combination = chkCOMB->isChecked();
    c.averageSolids = chkAveStress[0]->isChecked();
    c.averageGroupSet = Text1[2]->Bytes();
    c.firstGroup = Text1[0]->Bytes();
    c.lastGroup = Text1[1]->Bytes();
    c.shellsToGlobal = chkAveStress[1]->isChecked();
    c.shellGroupSet = Text1[3]->Bytes();
    return c;
}

void FrmPOST::Run(int index)
{
    const run::PostChoices c = Choices();
    // A blank case box ends the run quietly, before any file is closed or program started.
    if (common::Trim(c.caseText).empty()) {
        return;
    }
    // This check has to come before the arguments are built: a "/" typed into a field would split
    // it in two and shift the fields after it.
    if (const auto field = run::PostFieldWithSlash(c)) {
        s_.prompter.Message(
            "\"/\" separates the post-processor's fields and cannot stand in \"" + *field + "\"", kTitle,
            common::Icon::Exclamation);
        return;
    }
    // Done for the batch route as well as the direct one. The service may be unset, and calling an
    // empty std::function would throw.
    if (s_.TaskMode == shell::kTaskOutputResults && s_.services.CloseResultFiles) {
        s_.services.CloseResultFiles();
    }
    const std::string args = run::PostArgumentString(c);
    if (index == 1) {
        std::string line = "TESSALY " + args;
        try {
            loads::AppendBatchCommand(ctx_, line);
        } catch (const std::exception& e) {
            s_.prompter.Message(e.what(), kTitle, common::Icon::Exclamation);
        }
    } else {
        const shell::CommandLine line{s_.ProgramFile(run::kPostProcessor), {"M" + args}};
        // Checked before the start so that a missing program gets its own message, not a general
        // process error.
        if (!common::ProgramPresent(line.Program)) {
            s_.prompter.Message(shell::ProgramNotFoundMessage(line.Program), kTitle,
                                common::Icon::Exclamation);
        } else {
            // Not awaited: the handle reaps the program when it ends.
            try {
                common::ChildProcess::Start(
                    line.Program, line.Args, s_.UserFolder,
                    run::SolutionChain::OutputFileOf(s_.store.ModelPath, run::kPostProcessor));
            } catch (const common::ProcessError& e) {
                s_.prompter.Message(e.what(), kTitle, common::Icon::Exclamation);
            }
        }
    }
    // Also reached after a failed append or start, since those are just reported. The early
    // returns above leave the focus where it was.
    focusNextChild();
}

void FrmPOST::BrowseCase()
{
    const bool comb = chkCOMB->isChecked();
    // The tick decides both the request and where the answer is read: 5 and CurComb for a
    // combination, 7 and LoadCaseText for a load case. It is read once so that the two stay
    // paired.
    const std::int16_t request = comb ? 5 : 7;
    if (!s_.services.SelectCase) {
        s_.NotAvailable("Case selection");
        return;
    }
    // Set before each call, so a -1 left by an earlier cancelled selection is not taken for this
    // one's result.
    s_.DialogMode = request;
    if (!s_.services.SelectCase(request) || s_.DialogMode == -1) {
        return;
    }
    txtCase->SetProgramText(ui::FromWindows1252(comb ? ctx_.session.CurComb : s_.store.LoadCaseText));
}

void FrmPOST::BrowseGroupSet(int index)
{
    if (!s_.services.SelectCase) {
        s_.NotAvailable("Group SET selection");
        return;
    }
    // Browse chooses the number for the box: the set chosen is not read into
    // the groups in force, and the current set stays. The selection's read
    // is stood in for while it runs, and put back however it ends.
    std::optional<std::int16_t> chosen;
    struct Restore {
        shell::Session& s;
        std::function<bool(std::int16_t)> read;
        ~Restore() { s.services.GroupSetFile = read; }
    } restore{s_, s_.services.GroupSetFile};
    // Mode 0 is the request made below, and it just records the set number. Other modes go to the
    // original reader, or fail if there was none.
    s_.services.GroupSetFile = [this, &chosen, read = restore.read](std::int16_t mode) {
        if (mode != 0) {
            return read ? read(mode) : false;
        }
        chosen = s_.CurGroupSet;
        return false;  // not read: the selection keeps the current set
    };
    s_.DialogMode = 0;
    if (!s_.services.SelectCase(0) || s_.DialogMode == -1 || !chosen) {
        return;
    }
    // Button 0 fills Text1[2], the averaging SET, and button 1 fills Text1[3], the shell SET.
    Text1[index == 0 ? 2 : 3]->SetProgramText(QString::number(*chosen));
}

}  // namespace runforms
