/*
 * Collects the choices for an analysis run, checks them, and either runs the solution chain or
 * appends the run to a batch. Solve and Batch both take a snapshot with Choices, which CheckCase
 * then rewrites to the case name the later steps use. After a successful start a one-second timer
 * drives the chain through Tick, and ShowProgress copies the chain's state into the widgets. The
 * constructor sets which controls are available from the analysis type, so that type must be in
 * the session before the dialog is built.
 */
#include "app/run/forms/frm_anal1.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/run/forms/option_dialogs.h"
#include "app/run/resequencing.h"
#include "app/run/run_commands.h"
#include "app/session/load_session.h"
#include "app/session/session.h"
#include "common/errors.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace runforms {

namespace {

constexpr Qt::WindowFlags kFixedTool =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
// Used both for the height of the console box and for the number of output lines read into it, so
// the two stay matched.
constexpr int kConsoleLines = 12;

}  // namespace

FrmANAL1::FrmANAL1(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow, run::Launcher* launcher)
    : ui::KitDialog(mainWindow, kFixedTool), s_(s), ctx_(ctx), mainWindow_(mainWindow)
{
    // A launcher passed in stays the caller's and has to last as long as the chain uses it; one
    // made here is kept in ownLauncher_.
    if (launcher == nullptr) {
        ownLauncher_ = std::make_unique<run::ProcessLauncher>();
        launcher = ownLauncher_.get();
    }
    chain_ = std::make_unique<run::SolutionChain>(s, *launcher);
    const std::int32_t type = s.AnalysisType;
    setWindowTitle(QStringLiteral("Analysis"));
    setObjectName(QStringLiteral("frmANAL1"));

    auto* top = new QVBoxLayout(this);

    // The case and its kind.
    auto* caseRow = new QHBoxLayout;
    auto* caseLabel = new QLabel(QStringLiteral("Load Case/Combination"), this);
    txtCASE = new ui::NumberBox(ui::BoxKind::Text, this);
    txtCASE->setObjectName(QStringLiteral("txtCASE"));
    caseLabel->setBuddy(txtCASE);
    txtCASE->setAccessibleName(caseLabel->text());
    Command2 = new QPushButton(QStringLiteral("Browse"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    caseRow->addWidget(caseLabel);
    caseRow->addWidget(txtCASE);
    caseRow->addWidget(Command2);
    top->addLayout(caseRow);
    auto* kindRow = new QHBoxLayout;
    const char* kinds[] = {"Combination", "Pre-Combine", "Load Case"};
    // Load Case is placed first on the row, yet each button keeps its own index, because Choices
    // casts that index to run::CaseKind.
    for (int i : {2, 1, 0}) {
        optComb[std::size_t(i)] = new QRadioButton(QString::fromLatin1(kinds[i]), this);
        optComb[std::size_t(i)]->setObjectName(QStringLiteral("optComb(%1)").arg(i));
        kindRow->addWidget(optComb[std::size_t(i)]);
    }
    optComb[2]->setChecked(true);
    top->addLayout(kindRow);

    // Options.
    auto* optionRow = new QHBoxLayout;
    chkSOFT = new QCheckBox(QStringLiteral("Soft Spring Option"), this);
    chkSOFT->setObjectName(QStringLiteral("chkSOFT"));
    Command1 = new QPushButton(QStringLiteral("Matrix Options"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command3 = new QPushButton(QStringLiteral("Non-Lin Options"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    optionRow->addWidget(chkSOFT);
    optionRow->addWidget(Command1);
    optionRow->addWidget(Command3);
    top->addLayout(optionRow);

    // The optimisers and post-processing.
    auto* middle = new QHBoxLayout;
    Frame1[0] = new QGroupBox(QStringLiteral("WaveFront Optimiser"), this);
    Frame1[0]->setObjectName(QStringLiteral("Frame1(0)"));
    auto* wl = new QVBoxLayout(Frame1[0]);
    const char* axes[] = {"X  Direction", "Y  Direction", "Z  Direction"};
    for (int i = 0; i < 3; ++i) {
        chkWAVD[std::size_t(i)] = new QCheckBox(QString::fromLatin1(axes[i]), Frame1[0]);
        chkWAVD[std::size_t(i)]->setObjectName(QStringLiteral("chkWAVD(%1)").arg(i));
        wl->addWidget(chkWAVD[std::size_t(i)]);
    }
    Frame1[1] = new QGroupBox(QStringLiteral("Bandwidth Optimiser"), this);
    Frame1[1]->setObjectName(QStringLiteral("Frame1(1)"));
    auto* bl = new QVBoxLayout(Frame1[1]);
    auto* nodeLabel = new QLabel(QStringLiteral("Start Node Label"), Frame1[1]);
    txtNode = new ui::NumberBox(ui::BoxKind::Whole, Frame1[1]);
    txtNode->setObjectName(QStringLiteral("txtNode"));
    txtNode->SetKeyFilter(model::KeyFilterInteger);
    nodeLabel->setBuddy(txtNode);
    txtNode->setAccessibleName(nodeLabel->text());
    bl->addWidget(nodeLabel);
    bl->addWidget(txtNode);
    auto* frame2 = new QGroupBox(this);
    auto* pl = new QVBoxLayout(frame2);
    optPOST[0] = new QRadioButton(QStringLiteral("PostProcessing"), frame2);
    optPOST[1] = new QRadioButton(QStringLiteral("No PostProcessing"), frame2);
    for (int i = 0; i < 2; ++i) {
        optPOST[std::size_t(i)]->setObjectName(QStringLiteral("optPOST(%1)").arg(i));
        pl->addWidget(optPOST[std::size_t(i)]);
    }
    // Checked before the toggled signal is connected below, so this does not reach the chain;
    // Solve passes the setting on itself.
    optPOST[0]->setChecked(true);
    middle->addWidget(Frame1[0]);
    middle->addWidget(Frame1[1]);
    middle->addWidget(frame2);
    top->addLayout(middle);

    Frame3 = new QLabel(QStringLiteral(" Resequencing Model for Solution"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setFrameShape(QFrame::Box);
    // Hidden except while Solve resequences the model.
    Frame3->hide();
    top->addWidget(Frame3);

    // Progress of the chain.
    lblStage = new QLabel(this);
    lblStage->setObjectName(QStringLiteral("lblStage"));
    txtConsole = new QPlainTextEdit(this);
    txtConsole->setObjectName(QStringLiteral("txtConsole"));
    txtConsole->setReadOnly(true);
    txtConsole->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtConsole->setFont(QFont(QStringLiteral("Liberation Mono"), 8));
    // Twelve lines of text plus the height of one more, which leaves room for the frame and
    // margins.
    txtConsole->setFixedHeight(txtConsole->fontMetrics().lineSpacing() * (kConsoleLines + 1));
    txtConsole->setMinimumWidth(txtConsole->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 72);
    lblOutcome = new QLabel(this);
    lblOutcome->setObjectName(QStringLiteral("lblOutcome"));
    // The outcome may name loads not applied or a combination's cases: it
    // wraps within the dialog's width rather than widen it.
    lblOutcome->setWordWrap(true);
    top->addWidget(lblStage);
    top->addWidget(txtConsole);
    top->addWidget(lblOutcome);

    auto* buttons = new QHBoxLayout;
    cmdRUN[0] = new QPushButton(QStringLiteral("&Solve"), this);
    cmdRUN[1] = new QPushButton(QStringLiteral("&Batch"), this);
    Command4 = new QPushButton(QStringLiteral("&Close"), this);
    cmdRUN[0]->setObjectName(QStringLiteral("cmdRUN(0)"));
    cmdRUN[1]->setObjectName(QStringLiteral("cmdRUN(1)"));
    Command4->setObjectName(QStringLiteral("Command4"));
    buttons->addWidget(cmdRUN[0]);
    buttons->addWidget(cmdRUN[1]);
    buttons->addWidget(Command4);
    top->addLayout(buttons);
    // The dialog keeps to its layout's size hint, so it resizes itself when Frame3 or an optimiser
    // frame is shown or hidden, and the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // The rules of the analysis type.
    s_.DialogInts[1] = 0;
    if (type < run::kNonLinear3D) {
        optComb[0]->setEnabled(false);
    }
    // This has to follow the test above: heat transfer ends with optComb(0) enabled whichever way
    // that test went.
    if (type == run::kHeatTransfer) {
        chkSOFT->setText(QStringLiteral("Incremental Solution"));
        optComb[0]->setEnabled(true);
    }
    // Types below 4 get the bandwidth frame with its start node, the others the wavefront
    // directions. Below 4 only the non-linear 3D type keeps the Non-Lin Options button; from 4 up
    // it stays enabled.
    if (type < 4) {
        Frame1[0]->hide();
        Frame1[1]->show();
        if (type != run::kNonLinear3D) {
            Command3->setEnabled(false);
        }
    } else {
        Frame1[1]->hide();
    }
    if (type != run::kStandard3D) {
        Command1->setEnabled(false);
    }
    // Each button is named by its caption as the analysis type left it.
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        // "&Solve" is named "Solve" and "X  Direction" becomes "X Direction". The loop runs after
        // the type rules because they may change the caption of chkSOFT.
        b->setAccessibleName(b->text().remove(QLatin1Char('&')).simplified());
    }

    Connect(cmdRUN[0], [this] { Solve(); });
    Connect(cmdRUN[1], [this] { Batch(); });
    Connect(Command2, [this] { Browse(); });
    Connect(Command1, [this] {
        FrmMATRIX matrix(s_, mainWindow_);
        matrix.exec();
    });
    Connect(Command3, [this] {
        FrmNONLIN1 options(s_, mainWindow_);
        options.exec();
    });
    Connect(Command4, [this] { done(QDialog::Rejected); });
    // A double-click fills in the node last stored in PickedNode, in place of typing its label.
    connect(txtNode, &ui::NumberBox::DoubleClicked, this,
            [this] { txtNode->SetProgramText(QString::number(s_.PickedNode)); });
    // Passes a change on at once, so it also reaches a chain that is already running. Choosing the
    // other button sends false, since the two exclude each other.
    connect(optPOST[0], &QRadioButton::toggled, this, [this](bool on) { chain_->SetPostProcessing(on); });

    // Only the interval is set here; Solve starts the timer once a chain has started.
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    ui::PlaceModalDialog(this, mainWindow);
}

// Defaulted here, where the types held by the unique_ptr members are complete, as deleting them
// requires.
FrmANAL1::~FrmANAL1() = default;

// Takes the widgets' state as it stands, without checking it: the case and node texts are raw
// bytes until CheckCase and CheckStartNode have passed them.
run::AnalysisChoices FrmANAL1::Choices() const
{
    run::AnalysisChoices c;
    c.type = s_.AnalysisType;
    c.caseText = txtCASE->Bytes();
    for (int k = 0; k < 3; ++k) {
        if (optComb[std::size_t(k)]->isChecked()) {
            c.kind = run::CaseKind(k);
        }
    }
    c.soft = chkSOFT->isChecked();
    // The constructor sets this entry to 0, so a matrix option from an earlier dialog is not
    // carried over.
    c.matrixOption = s_.DialogInts[1];
    for (std::size_t k = 0; k < 3; ++k) {
        c.directions[k] = chkWAVD[k]->isChecked();
    }
    c.nodeText = txtNode->Bytes();
    c.postProcessing = optPOST[0]->isChecked();
    return c;
}

// On success c.caseText is no longer the typed text but the name that fits the chosen kind, so
// callers must build arguments and batch lines only afterwards. The tests run from cheap to
// costly, and the first failure shows its message and ends the check.
bool FrmANAL1::CheckCase(run::AnalysisChoices& c)
{
    if (common::Trim(c.caseText).empty()) {
        s_.prompter.Message(run::kCaseNeeded, "Analysis", common::Icon::Exclamation);
        return false;
    }
    // The preparation and the solver name their files by the case's number.
    const std::optional<std::string> named = run::CaseOfBox(c.caseText);
    if (!named) {
        s_.prompter.Message(run::CaseBoxRefusal(c.caseText), "Analysis", common::Icon::Exclamation);
        return false;
    }
    // The kind option and the box name one case.
    const std::optional<std::string> ofKind = run::CaseForKind(*named, c.kind);
    if (!ofKind) {
        s_.prompter.Message(run::CaseKindRefusal(c.caseText, c.kind), "Analysis", common::Icon::Exclamation);
        return false;
    }
    c.caseText = *ofKind;
    // A load case left with the labels of before a renumbering would load
    // other nodes and elements: the user decides.
    const std::optional<std::string> question = run::OldLabelQuestion(s_.store.ModelPath, c.caseText);
    // With no question to ask, the case passes without a prompt; otherwise any answer but Yes
    // stops the run.
    return !question || s_.prompter.Ask(*question, "Analysis", common::Buttons::YesNo,
                                        common::Icon::Exclamation, common::Answer::No) == common::Answer::Yes;
}

// The start node matters only to types that are not solved by wavefront. For a wavefront type, or
// one that is not in the table, node is 0 and the text in the box is ignored; for the rest the
// text must give a node accepted against NodeCount.
bool FrmANAL1::CheckStartNode(std::int16_t& node)
{
    const run::AnalysisTypeInfo* info = run::AnalysisTypeOf(s_.AnalysisType);
    node = 0;
    if (info == nullptr || info->Wavefront) {
        return true;
    }
    const auto n = run::StartNodeOf(txtNode->Bytes(), s_.store.NodeCount);
    if (!n) {
        s_.prompter.Message(run::kLabelOutOfRange, "Analysis", common::Icon::Exclamation);
        return false;
    }
    node = *n;
    return true;
}

void FrmANAL1::Solve()
{
    run::AnalysisChoices c = Choices();
    std::int16_t node = 0;
    // The running test comes first, so a second call during a run ends without any message.
    // CheckCase must precede the use of c below because it rewrites the case name.
    if (chain_->Running() || !CheckCase(c) || !CheckStartNode(node)) {
        return;
    }
    // Resequencing holds up the event loop, so the label is painted at once with repaint; a queued
    // update would appear only after the work was done.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Frame3->show();
    repaint();
    run::ResequenceForSolution(s_, c, node);
    Frame3->hide();
    repaint();

    // Built from the case name as CheckCase left it, not from the text in the box.
    const std::string args = run::AnalysisArgumentString(c.caseText, c.soft, c.matrixOption, c.type);
    // Needed before Start: the toggled signal reports changes only, so a button left at its
    // initial setting has not told the chain anything.
    chain_->SetPostProcessing(c.postProcessing);
    txtConsole->clear();
    lblOutcome->clear();
    const bool started = chain_->Start({c.type, args, run::PostProcessorCase(c.caseText, c.type, false)});
    QApplication::restoreOverrideCursor();
    // With no chain started there is nothing to poll, but ShowProgress still runs so that the
    // outcome label is brought up to date.
    if (started) {
        timer_.start();
    }
    ShowProgress();
}

void FrmANAL1::Tick()
{
    // The chain is advanced before its state is read, so the timer stops on the same tick that
    // ends the run. ShowProgress comes last to show the final lines and enable the buttons again.
    chain_->Tick();
    if (!chain_->Running()) {
        timer_.stop();
    }
    ShowProgress();
}

void FrmANAL1::ShowProgress()
{
    // Neither a second chain nor a batch group while one runs.
    const bool running = chain_->Running();
    cmdRUN[0]->setEnabled(!running);
    cmdRUN[1]->setEnabled(!running);
    if (running) {
        lblStage->setText(ui::FromShownText(chain_->StageText()) +
                          QStringLiteral("   %1 s").arg(chain_->StageSeconds()));
    } else {
        lblStage->clear();
    }
    if (!chain_->OutputFile().empty()) {
        QStringList lines;
        // Only the last twelve lines are shown. The file is read on each call, also on the one
        // after the chain has ended, so the end of the output is not lost.
        for (const std::string& l : run::TailLines(chain_->OutputFile(), kConsoleLines)) {
            lines << ui::FromShownText(l);
        }
        const QString text = lines.join(QLatin1Char('\n'));
        // Setting the text resets the cursor and scroll position, so the box is left alone while
        // the output has not changed.
        if (txtConsole->toPlainText() != text) {
            txtConsole->setPlainText(text);
        }
    }
    // The run's lines and outcome name the model by its path's bytes.
    lblOutcome->setText(ui::FromShownText(chain_->Outcome()));
}

// Applies the same checks as Solve but neither resequences nor starts anything. The node is only a
// test of the box here: the batch lines are built from c, which carries the node as text.
void FrmANAL1::Batch()
{
    run::AnalysisChoices c = Choices();
    std::int16_t node = 0;
    if (chain_->Running() || !CheckCase(c) || !CheckStartNode(node)) {
        return;
    }
    // An error while appending is shown to the user and the dialog stays open with its choices
    // intact.
    try {
        run::AppendAnalysisBatch(ctx_, run::AnalysisBatchLines(c));
    } catch (const std::exception& e) {
        s_.prompter.Message(e.what(), "Analysis", common::Icon::Exclamation);
    }
}

void FrmANAL1::Browse()
{
    const bool comb = optComb[0]->isChecked();
    const bool pre = optComb[1]->isChecked();
    // Combination and Pre-Combine both pick from the combinations, request 5; only the prefix
    // added below tells them apart. Load Case uses request 2.
    const std::int16_t request = comb || pre ? 5 : 2;
    // The chooser is an optional service, so it is tested before DialogMode is touched.
    if (!s_.services.SelectCase) {
        s_.NotAvailable("Case selection");
        return;
    }
    s_.DialogMode = request;
    // A cancelled chooser leaves the box as it was.
    if (!s_.services.SelectCase(request) || s_.DialogMode == -1) {
        return;
    }
    // A CurComb of 7 becomes C7 for a combination and P7 for a pre-combine, matching the kind
    // chosen above.
    if (comb || pre) {
        txtCASE->SetProgramText(ui::FromWindows1252((comb ? "C" : "P") + ctx_.session.CurComb));
    } else {
        txtCASE->SetProgramText(ui::FromWindows1252(s_.store.LoadCaseText));
        // LoadCaseText only carries the choice here, so it is put back to -1 once the box has its
        // copy; the order of these two lines matters.
        s_.store.LoadCaseText = "-1";
    }
}

// The Close button, and the window's own close button through reject, both end here, so the timer
// and chain are stopped on either path. The base class is called last, after the main window has
// been activated.
void FrmANAL1::done(int r)
{
    // Closing starts no further program; the running one goes on.
    timer_.stop();
    chain_->Stop();
    if (mainWindow_ != nullptr) {
        mainWindow_->activateWindow();
    }
    ui::KitDialog::done(r);
}

}  // namespace runforms
