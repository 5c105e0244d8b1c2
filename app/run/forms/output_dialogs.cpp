/*
 * Lets the user choose what four output programs print, keeps those choices in control files, then
 * starts the program or queues its run in the batch file. A dialog's constructor builds its
 * controls with designed values, lays the control file's values over them and notes the resulting
 * lines as shown. Later Settings() gathers the controls, a check may refuse them, and
 * WriteControl() stores the lines before any program starts. Opening the viewer instead passes its
 * selection through session fields, which must be set before View() closes the dialog. DialogMode,
 * also in the session, picks the variant of some windows and carries the result of case browsing.
 */
#include "app/run/forms/output_dialogs.h"

#include <QButtonGroup>
#include <QLineEdit>

#include "app/loads/combinations.h"
#include "app/model/store/model_store.h"
#include "app/session/companions.h"
#include "app/session/model_commands.h"
#include "app/session/session.h"
#include "common/errors.h"
#include "common/lines_as_read.h"
#include "common/process.h"
#include "common/refused_files.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace runforms {

using ui::TwipsToPixels;

namespace {

// Layout numbers in this source are twips; they become pixels here and in the setFixedSize()
// calls. A bare pixel value passed to Place() would be converted a second time.
QRect Twips(int x, int y, int w, int h)
{
    return {TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(w), TwipsToPixels(h)};
}

// Settings hold text as Windows-1252 bytes while the widgets hold QString. Q() is used on the way
// into a control and B() on the way out, so text such as a sub-case tag crosses the code page once
// in either direction.
QString Q(const std::string& bytes)
{
    return ui::FromWindows1252(bytes);
}

std::string B(const QString& text)
{
    return ui::ToWindows1252(text);
}

// Returns the widget it was given, with its own type, so creating, placing and storing a control
// fit in one expression. The position is relative to the widget's parent: a control inside a group
// box counts from the corner of that box.
template <class W>
W* Place(W* w, int x, int y, int width, int height = 300)
{
    w->setGeometry(Twips(x, y, width, height));
    return w;
}

QCheckBox* Check(const char* caption, QWidget* parent, int x, int y, int w = 2600)
{
    return Place(new QCheckBox(QString::fromLatin1(caption), parent), x, y, w);
}

QRadioButton* Radio(const char* caption, QWidget* parent, int x, int y, int w = 2600)
{
    return Place(new QRadioButton(QString::fromLatin1(caption), parent), x, y, w);
}

// One choice among buttons: a group of their own, so that option buttons of
// frames inside the same window never take part.
void Exclusive(QWidget* owner, std::initializer_list<QRadioButton*> buttons)
{
    // The group is a child of the owner, which deletes it, so no pointer is kept. Buttons in a
    // group follow the group's exclusivity instead of Qt's default one among siblings, which lets
    // several independent choices share one parent.
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* b : buttons) {
        group->addButton(b);
    }
}

// Qt makes push buttons in a dialog auto-default, so Enter could press one. Here Enter is the key
// that moves on from a text box, and turning auto-default off keeps it from starting a run or
// closing the window by accident.
QPushButton* Button(const char* caption, QWidget* parent, int x, int y, int w = 1500)
{
    auto* b = Place(new QPushButton(QString::fromLatin1(caption), parent), x, y, w, 380);
    b->setAutoDefault(false);
    return b;
}

QLabel* Label(const char* caption, QWidget* parent, int x, int y, int w = 2600)
{
    return Place(new QLabel(QString::fromLatin1(caption), parent), x, y, w);
}

// A text box that only moves on with Enter (no key filter). Its text goes into
// the run lines, in the code page: a character the code page lacks is refused
// as it is typed or pasted, never kept as a "?".
ui::NumberBox* TextBox(QWidget* parent, const QString& text = QString())
{
    auto* box = new ui::NumberBox(ui::BoxKind::Text, parent);
    box->setText(text);
    return box;
}

}  // namespace

// ---- Output Sort ---------------------------------------------------------------------

SortFrame::SortFrame(shell::Session& s, const char* groupOnly, const char* groupThenLabel, QWidget* parent)
    : QGroupBox(QStringLiteral("Output Sort"), parent), s_(s)
{
    QLabel* groupLabel = Label("&Group SET", this, 100, 280, 1200);
    txtGRFILE = Place(new ui::NumberBox(ui::BoxKind::Whole, this), 1300, 260, 700, 320);
    groupLabel->setBuddy(txtGRFILE);
    // Key codes above 57, the code of '9', are zeroed, so letters are dropped. Lower codes pass
    // this filter: '5' is 53, '-' is 45 and Backspace is 8.
    txtGRFILE->SetKeyFilter([](std::int16_t& k) {
        if (k > 57) {
            k = 0;
        }
    });
    cmdBrowse = Button("Browse", this, 2100, 230, 1000);
    const char* captions[] = {"By Label (All)", groupOnly, groupThenLabel, "Restrict to One Group Only"};
    for (int i = 0; i < 4; ++i) {
        optALLGRP[std::size_t(i)] = Radio(captions[i], this, 100, 680 + i * 300, 3400);
        // The clicked signal comes from the user's choice and not from setChecked(). Restore() can
        // therefore check a button without running Click(), which would put its own number in the
        // limit box.
        connect(optALLGRP[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { Click(i); });
    }
    Exclusive(this, {optALLGRP[0], optALLGRP[1], optALLGRP[2], optALLGRP[3]});
    optALLGRP[0]->setChecked(true);
    QLabel* limitLabel = Label("Group Limit/Restriction", this, 100, 1930, 2200);
    txtGRNO = Place(new ui::NumberBox(ui::BoxKind::Whole, this), 2300, 1910, 800, 320);
    limitLabel->setBuddy(txtGRNO);
    txtGRNO->SetKeyFilter([](std::int16_t& k) {
        if (k > 57) {
            k = 0;
        }
    });
    // Designed values: group set 0 and limit 0, matching the "By Label (All)" button checked
    // above. The dialogs read these through their Settings() before the control file is laid over
    // them.
    txtGRFILE->setText(QStringLiteral("0"));
    txtGRNO->setText(QStringLiteral("0"));
}

// Gives the index of the checked button, 0 to 3, which is the number stored as the sort option.
// Should no button be checked, the answer is 0, the sort by label.
int SortFrame::Option() const
{
    for (int i = 0; i < 4; ++i) {
        if (optALLGRP[std::size_t(i)]->isChecked()) {
            return i;
        }
    }
    return 0;
}

// Choosing a sort also proposes a limit. Option 0 puts back 0; options 1 and 2 open the limit to
// the highest set number, so with MaxNamedSets at 50 the box shows 50. Option 3 leaves the box
// alone, because there the number names the one group wanted and has to come from the user.
void SortFrame::Click(int option)
{
    optALLGRP[std::size_t(option)]->setChecked(true);
    if (option == 0) {
        txtGRNO->setText(QStringLiteral("0"));
    } else if (option == 1 || option == 2) {
        txtGRNO->setText(QString::number(s_.store.MaxNamedSets));
    }
}

// The option comes from a file and may be out of range: 2 checks the third button, while 7 or -1
// falls back to button 0 instead of indexing past the array. The limit text is shown as read; it
// is checked when the user runs.
void SortFrame::Restore(const run::OutputSort& sort, const std::string& groupSet)
{
    txtGRFILE->setText(Q(groupSet));
    optALLGRP[std::size_t(sort.option >= 0 && sort.option <= 3 ? sort.option : 0)]->setChecked(true);
    txtGRNO->setText(Q(sort.limit));
}

// Carries the option and the limit but not the group set, which the dialogs read from txtGRFILE
// themselves because it is a separate field of their settings.
run::OutputSort SortFrame::Sort() const
{
    return {Option(), B(txtGRNO->text())};
}

// ---- the shared pattern ----------------------------------------------------------------

OutputControlDialog::OutputControlDialog(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow)
    : ui::KitDialog(mainWindow), s_(s), ctx_(ctx), mainWindow_(mainWindow)
{
}

// Turns a check's answer into a yes or no: a text means the values are refused, is shown to the
// user and gives true, and the caller must then stop before it writes anything. An empty optional
// gives false and shows nothing.
bool OutputControlDialog::Refused(const std::optional<std::string>& why)
{
    if (why) {
        s_.prompter.Message(*why, shell::kProduct, common::Icon::Exclamation);
    }
    return why.has_value();
}

// The number goes into a 16-bit session field, so the range is tested before the cast: 32767 is
// taken, while 40000, which would wrap to a negative number, is refused with a message, as is text
// that gives no integer. On refusal OutSelNumber keeps its earlier value and the caller must not
// go on to View().
bool OutputControlDialog::TakeSelNumber(const ui::NumberBox* box, const char* caption)
{
    const std::string text = box->Bytes();
    const std::optional<std::int32_t> n = run::IntegerValue(text);
    if (!n || *n < -32768 || *n > 32767) {
        s_.prompter.Message(run::WholeNumberRefusal(caption, text), shell::kProduct,
                            common::Icon::Exclamation);
        return false;
    }
    s_.OutSelNumber = std::int16_t(*n);
    return true;
}

// On a file error the caller's lines are left as they were and false is returned, so the controls
// keep their designed values. The refusal is noted under the file's path, where WriteControl()
// looks it up before replacing the file.
bool OutputControlDialog::ReadControlText(const char* file, run::FileLines& got)
{
    try {
        got = common::ReadFileLines(s_.UserFile(file));
        return true;
    } catch (const common::FileError& e) {
        // Noted: a run asks before it writes the designed values over it.
        s_.store.RefusedReads.Note(s_.UserFile(file), e.what());
        s_.prompter.Message(std::string(e.what()) + "\n\nThe designed values are shown.", shell::kProduct,
                            common::Icon::Exclamation);
        return false;
    }
}

// Handles a file that could be opened but had lines that could not be taken. If there are such
// lines, they are noted and named to the user; if there are none, an earlier note on the same file
// is dropped, so that a later write does not ask about a problem that is gone.
void OutputControlDialog::SayUnread(const char* file, const std::vector<std::string>& lines,
                                    const std::vector<std::size_t>& unread)
{
    // The lines not read are noted: a run asks before it writes the values
    // shown in their place.
    if (const std::string named = run::UnreadLines(file, lines, unread); !named.empty()) {
        s_.store.RefusedReads.Note(s_.UserFile(file), named, common::Held::AllButNamed);
        s_.prompter.Message(run::UnreadLinesText(file, lines, unread), shell::kProduct,
                            common::Icon::Exclamation);
    } else {
        s_.store.RefusedReads.Forget(s_.UserFile(file));
    }
}

// Stores the lines and, when a batch line is given, appends that line to the batch as well. True
// means the write went through; on false the caller must not start the program, which would
// otherwise run on a control file that does not match the window.
bool OutputControlDialog::WriteControl(const char* file, const std::vector<std::string>& lines,
                                       const std::string* batchLine)
{
    const std::filesystem::path path = s_.UserFile(file);
    // A file whose read was refused is written once the user agrees to
    // replace it with what the window shows: nothing more is asked.
    const bool agreed = s_.store.RefusedReads.Check(path) != common::RefusedFiles::State::NotRefused;
    // May ask the user before a file with a noted refusal is replaced; a "no" ends here with
    // nothing written. The callback supplies the size of what would be lost, worded as "1 line" or
    // "12 lines".
    if (!common::AgreedToWriteOver(s_.store.RefusedReads, s_.prompter, path, "the values shown",
                                   shell::kProduct, [&path] {
                                       const std::size_t n = run::ReadControlLines(path).size();
                                       return std::to_string(n) + (n == 1 ? " line" : " lines");
                                   })) {
        return false;
    }
    // Kept as a callable because it runs at one of two moments: at once for a direct run, or from
    // within AppendBatchCommand() for a batch run. File errors are reported here and turned into
    // false, so neither route sees them as exceptions.
    const auto write = [&] {
        try {
            std::error_code ec;
            // Has to be asked before the write, since afterwards the file exists in either case.
            // NoteControlFileWritten() receives the answer and so can tell a new file from a
            // replaced one. With the error code overload, a failed query counts as "did not exist"
            // and does not throw.
            const bool stood = std::filesystem::exists(path, ec);
            if (!common::WriteLinesAsRead(path, asRead_, lines, s_.prompter, shell::kProduct, agreed)) {
                return false;
            }
            // The note on a refused read is dropped only once the new lines are on disk. After a
            // declined or failed write it stays, and the next attempt meets the same question.
            s_.store.RefusedReads.Forget(path);
            shell::NoteControlFileWritten(s_, path, stood);
            return true;
        } catch (const common::FileError& e) {
            s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
            return false;
        }
    };
    if (batchLine == nullptr) {
        return write();
    }
    // The batch command may fail for reasons of its own, beyond the file errors caught inside the
    // callback. Such an exception becomes a message and false here, so it does not escape into the
    // button's handler.
    try {
        std::string line = *batchLine;
        return loads::AppendBatchCommand(ctx_, line, write);
    } catch (const std::exception& e) {
        s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return false;
    }
}

// A program that is absent and one that fails to start give the same message. Nothing is returned:
// by now the control file is written, and the callers count the run as done even if this message
// appeared. The program is started detached and not waited for.
void OutputControlDialog::StartProgram(const char* name)
{
    const shell::CommandLine line{s_.ProgramFile(name), {}};
    if (!common::ProgramPresent(line.Program) || !shell::StartDetached(line)) {
        s_.prompter.Message(shell::ProgramNotFoundMessage(line.Program), shell::kProduct,
                            common::Icon::Exclamation);
    }
}

void OutputControlDialog::View()
{
    // The session and main window are copied to locals because done() closes this dialog. Nothing
    // after that call touches a member, so the rest still works if closing destroys the dialog.
    // Keep it so when adding steps, and set DialogFileName and the OutSel fields before calling
    // View().
    shell::Session& s = s_;
    QWidget* main = mainWindow_;
    s.DialogMode = 0;
    done(QDialog::Accepted);
    s.ShowForm("frmOUTVIEW", "File View/Print/Delete");
    if (main != nullptr) {
        main->activateWindow();
    }
}

// DialogMode works in both directions: it tells the selector what to list and comes back negative
// when nothing was chosen, in which case the box keeps its text. Request 0 picks a group set and
// reads CurGroupSet; the other requests, 8 and 9, read CurComb. DialogMode is not put back here,
// so a caller that still needs the old value must save it first.
void OutputControlDialog::Browse(ui::NumberBox* box, std::int16_t request)
{
    if (!s_.services.SelectCase) {
        s_.NotAvailable("Case selection");
        return;
    }
    s_.DialogMode = request;
    if (!s_.services.SelectCase(request) || s_.DialogMode < 0) {
        return;
    }
    box->SetProgramText(request == 0 ? QString::number(s_.CurGroupSet) : Q(s_.loads.CurComb));
}

// For counts and set numbers. The filter zeroes key codes above that of '9', as in the sort frame.
// It acts on typed keys, so range checks still belong to the leave check or to the check made
// before a run.
ui::NumberBox* OutputControlDialog::WholeBox(QWidget* parent)
{
    auto* b = new ui::NumberBox(ui::BoxKind::Whole, parent);
    b->SetKeyFilter([](std::int16_t& k) {
        if (k > 57) {
            k = 0;
        }
    });
    return b;
}

// Accepts an exponent: 'e' is turned into 'E', and 'E' (69) is the one code above 57 that passes.
// So "1e-3" arrives as "1E-3", while an 'x' is dropped.
ui::NumberBox* OutputControlDialog::RealBox(QWidget* parent)
{
    auto* b = new ui::NumberBox(ui::BoxKind::Real, parent);
    b->SetKeyFilter([](std::int16_t& k) {
        if (k == 'e') {
            k = 'E';
        } else if (k > 57 && k != 'E') {
            k = 0;
        }
    });
    return b;
}

// ---- Results Output Options --------------------------------------------------------------

FrmFERRIXF::FrmFERRIXF(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow)
    : OutputControlDialog(s, ctx, mainWindow), multiple_(s.DialogMode == 9)
{
    setWindowTitle(QStringLiteral("Results Output Options"));
    // The same window serves a single case and a set of cases. The flag was taken from DialogMode
    // when the dialog was constructed and is used from then on, so later changes to DialogMode
    // cannot switch the window's variant halfway.
    LBLRESULTS = Label(multiple_ ? "Results SET" : "Results Case", this, 120, 140, 1400);
    txtRESULTS = Place(TextBox(this), 1550, 120, 800, 320);
    LBLRESULTS->setBuddy(txtRESULTS);
    cmdBrowse = Button("Browse", this, 2450, 90, 1000);
    chkUNITS = Check("&Engineer's Units", this, 3600, 140, 2200);
    chkUNITS->setChecked(true);
    chkSubCase = Check("Sub-Case Output", this, 120, 560, 1900);
    txtSubCase = Place(TextBox(this, QStringLiteral("Grp")), 2050, 540, 900, 320);
    txtSubCase->setAccessibleName(QStringLiteral("Sub-Case Output"));
    // Starts disabled to agree with its unchecked box. The toggled connection below keeps the two
    // in step, also when Apply() changes the check box from the file.
    txtSubCase->setEnabled(false);

    DISP = Check("Displacements", this, 120, 1000, 2200);
    auto* dispFrame = Place(new QGroupBox(QStringLiteral("Displacements"), this), 2400, 900, 3400, 700);
    Option1[0] = Radio("All Nodes", dispFrame, 100, 280, 1500);
    Option1[1] = Radio("Maximums Only", dispFrame, 1700, 280, 1600);
    Exclusive(this, {Option1[0], Option1[1]});
    Option1[0]->setChecked(true);
    FORCES = Check("Element Forces", this, 120, 1800, 2200);
    FORCEFRAME = Place(new QGroupBox(QStringLiteral("Forces"), this), 2400, 1700, 3400, 700);
    Label("No of Locations on Span", FORCEFRAME, 100, 300, 2200);
    AFORCELOC = Place(WholeBox(FORCEFRAME), 2400, 280, 700, 320);
    // Two boxes share the caption: each is named by its frame too.
    AFORCELOC->setAccessibleName(QStringLiteral("Forces No of Locations on Span"));
    Check1[0] = Check("Max and Mins Only (Forces/Couples)", this, 120, 2500, 3600);
    SPRING = Check("Spring/Couples", this, 120, 2850, 2200);
    REACT = Check("Reactions", this, 120, 3200, 2200);
    STRESS = Check("Element Stresses", this, 120, 3600, 2200);
    STRESSFRAME = Place(new QGroupBox(QStringLiteral("Stresses"), this), 2400, 3500, 3400, 1700);
    MAXPTS = Radio("Max Points", STRESSFRAME, 100, 280, 1500);
    ALLPTS = Radio("All Points", STRESSFRAME, 1700, 280, 1500);
    Exclusive(this, {MAXPTS, ALLPTS});
    MAXPTS->setChecked(true);
    Label("No of Locations on Span", STRESSFRAME, 100, 680, 2200);
    ASTRESLOC = Place(WholeBox(STRESSFRAME), 2400, 660, 700, 320);
    ASTRESLOC->setAccessibleName(QStringLiteral("Stresses No of Locations on Span"));
    QLabel* limitLabel = Label("Stress Ratio &Limit", STRESSFRAME, 100, 1060, 2200);
    ASTRESLIM = Place(RealBox(STRESSFRAME), 2400, 1040, 700, 320);
    limitLabel->setBuddy(ASTRESLIM);
    Check1[1] = Check("Max and Mins Only", STRESSFRAME, 100, 1380, 2600);
    // These are checked before the toggled connections are made. That is harmless, because the
    // force and stress frames are visible by default, which is what a checked box calls for.
    for (QCheckBox* c : {DISP, FORCES, SPRING, REACT, STRESS}) {
        c->setChecked(true);
    }
    Sort = Place(new SortFrame(s, "By Group Only(to Limit)", "By Group(to Limit) then Label", this), 6000,
                 900, 3600, 2400);
    EXE[0] = Button("&Create Output", this, 6000, 3500, 1700);
    Command1 = Button("&Batch", this, 7800, 3500, 1700);
    EXE[1] = Button("View ", this, 6000, 4000, 1700);
    cmdQUIT = Button("&Close", this, 7800, 4000, 1700);
    AFORCELOC->setText(QStringLiteral("3"));
    ASTRESLOC->setText(QStringLiteral("3"));
    ASTRESLIM->setText(QStringLiteral("0.4"));
    // Both counts are clamped when their box is left, but with different arguments: 2 for forces
    // and 1 for stresses. The value seen by Settings() may still be unclamped if the box has not
    // been left, so a run does its own check.
    AFORCELOC->SetLeaveCheck([](std::string& t) { t = run::ClampLocations(t, 2); });
    ASTRESLOC->SetLeaveCheck([](std::string& t) { t = run::ClampLocations(t, 1); });
    Check1[0]->setVisible(multiple_);
    Check1[1]->setVisible(multiple_);

    connect(chkSubCase, &QCheckBox::toggled, txtSubCase, &QLineEdit::setEnabled);
    // The toggled signal also fires on setChecked(), so a file that switches forces or stresses
    // off hides the matching frame during Apply(). These connections must therefore be in place
    // before the readback. Controls in a hidden frame keep their values and are still written.
    connect(FORCES, &QCheckBox::toggled, FORCEFRAME, &QWidget::setVisible);
    connect(STRESS, &QCheckBox::toggled, STRESSFRAME, &QWidget::setVisible);
    connect(cmdBrowse, &QPushButton::clicked, this, [this] {
        // Browse() overwrites DialogMode with its request and leaves the selector's answer in it.
        // Saving and restoring the value keeps browsing from changing the mode under which this
        // window was opened.
        const std::int16_t mode = s_.DialogMode;
        Browse(txtRESULTS, multiple_ ? 9 : 8);
        s_.DialogMode = mode;
    });
    connect(Sort->cmdBrowse, &QPushButton::clicked, this, [this] {
        const std::int16_t mode = s_.DialogMode;
        Browse(Sort->txtGRFILE, 0);
        s_.DialogMode = mode;
    });
    Connect(EXE[0], [this] { Run(1); });
    Connect(Command1, [this] {
        Run(2);
        focusNextChild();
        ui::Beep();
    });
    // The selection is complete before View() is called, since that call closes the window. A
    // results number that is refused returns early, leaving the dialog open for correction.
    Connect(EXE[1], [this] {
        if (!TakeSelNumber(txtRESULTS, multiple_ ? "Results SET" : "Results Case")) {
            return;
        }
        s_.DialogFileName = "STD";
        s_.OutSelKind = multiple_ ? 1 : 0;
        View();
    });
    Connect(cmdQUIT, [this] { reject(); });

    // Readback, then the case of the view in focus.
    Apply(ReadControl(run::kOutControlFile, Settings(), &run::ReadOutLines));
    // Noted before the results box is cleared and refilled below, so the noted lines hold the case
    // number from the file. Moving this call down would record the number of the view in focus as
    // if the file had held it.
    NoteShown(run::OutLines(Settings()));
    txtRESULTS->clear();
    // The tests run in this order so that views is indexed only with a valid position. With three
    // views, CurView 1 and a ViewResultCase of 12, the box shows 12; with CurView -1, or a view
    // without a result case, it stays empty. A set window leaves it empty too, since a view holds
    // a case and not a set.
    if (!multiple_ && s.CurView >= 0 && std::size_t(s.CurView) < s.views.size() &&
        s.views[std::size_t(s.CurView)].ViewResultCase >= 0) {
        txtRESULTS->setText(QString::number(s.views[std::size_t(s.CurView)].ViewResultCase));
    }
    setFixedSize(TwipsToPixels(9800), TwipsToPixels(5400));
    ui::PlaceModalDialog(this, mainWindow);
}

// Takes the controls as they stand, without checking them. It serves three moments: before the
// readback it yields the designed values, after it the lines to note as shown, and at a run the
// values to check and write. A new control has to be added both here and in Apply().
run::OutSettings FrmFERRIXF::Settings() const
{
    run::OutSettings o;
    o.results = B(txtRESULTS->text());
    o.units = chkUNITS->isChecked();
    o.subCase = chkSubCase->isChecked();
    o.subCaseTag = B(txtSubCase->text());
    o.disp = DISP->isChecked();
    o.dispMaxOnly = Option1[1]->isChecked();
    o.forces = FORCES->isChecked();
    o.forceLocs = B(AFORCELOC->text());
    // The single-case window hides the max-and-min switches: they keep what
    // the file held.
    o.forceMaxMin = Check1[0]->isChecked();
    o.spring = SPRING->isChecked();
    o.react = REACT->isChecked();
    o.stress = STRESS->isChecked();
    o.allPoints = ALLPTS->isChecked();
    o.stressLocs = B(ASTRESLOC->text());
    o.stressLimit = B(ASTRESLIM->text());
    o.stressMaxMin = Check1[1]->isChecked();
    o.groupSet = B(Sort->txtGRFILE->text());
    o.sort = Sort->Sort();
    return o;
}

// The reverse of Settings(). For a pair of radio buttons the wanted one is checked and its group
// clears the other; unchecking a button of an exclusive group would have no such effect.
void FrmFERRIXF::Apply(const run::OutSettings& o)
{
    txtRESULTS->setText(Q(o.results));
    chkUNITS->setChecked(o.units);
    chkSubCase->setChecked(o.subCase);
    txtSubCase->setText(Q(o.subCaseTag));
    DISP->setChecked(o.disp);
    Option1[o.dispMaxOnly ? 1 : 0]->setChecked(true);
    FORCES->setChecked(o.forces);
    AFORCELOC->setText(Q(o.forceLocs));
    Check1[0]->setChecked(o.forceMaxMin);
    SPRING->setChecked(o.spring);
    REACT->setChecked(o.react);
    STRESS->setChecked(o.stress);
    (o.allPoints ? ALLPTS : MAXPTS)->setChecked(true);
    ASTRESLOC->setText(Q(o.stressLocs));
    ASTRESLIM->setText(Q(o.stressLimit));
    Check1[1]->setChecked(o.stressMaxMin);
    Sort->Restore(o.sort, o.groupSet);
}

// Index 1 writes the control file and starts the program; index 2 writes it and queues the batch
// line instead. The check comes first, so refused values leave the file on disk untouched.
bool FrmFERRIXF::Run(int index)
{
    const run::OutSettings o = Settings();
    if (Refused(run::CheckOut(o, s_.store.MaxNamedSets))) {
        return false;
    }
    const std::string batch = run::FormatterBatchLine(o, multiple_);
    if (!WriteControl(run::kOutControlFile, run::OutLines(o), index == 2 ? &batch : nullptr)) {
        return false;
    }
    if (index != 2) {
        // The two variants share one control file but run different programs: "Galdor" for a
        // results set and "Ferrix" for a single case.
        StartProgram(multiple_ ? "Galdor" : "Ferrix");
    }
    return true;
}

// ---- Unity Ratio Sort Utility ------------------------------------------------------------

FrmCLAVENT::FrmCLAVENT(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow)
    : OutputControlDialog(s, ctx, mainWindow)
{
    setWindowTitle(QStringLiteral("Unity Ratio Sort Utility"));
    // Read once at the top, because the Browse buttons later change DialogMode. It decides at the
    // end of the constructor which ratio kinds can be chosen.
    const bool design = s.DialogMode == 5;
    QLabel* caseLabel = Label("&Results Case/SET", this, 120, 140, 1800);
    txtGU = Place(WholeBox(this), 1950, 120, 800, 320);
    caseLabel->setBuddy(txtGU);
    cmdBrowse[0] = Button("Browse", this, 2850, 90, 1000);
    optCASE[0] = Radio("Single Results Case", this, 4000, 60, 2200);
    optCASE[1] = Radio("Results SET", this, 4000, 360, 2200);
    auto* kinds = Place(new QGroupBox(this), 120, 700, 3000, 1200);
    optVM = Radio("&Von-Mises Stress Ratio ", kinds, 100, 120, 2800);
    optMR = Radio("&Member Design", kinds, 100, 450, 2800);
    optJR = Radio("&Tubular Joint Design", kinds, 100, 780, 2800);
    auto* sorts = Place(new QGroupBox(this), 3250, 700, 3200, 1500);
    const char* sortCaptions[] = {"Sort by &Element LabeL", "Sort by &Unity Ratio",
                                  "Sort by Group then Unity Ratio"};
    for (int i = 0; i < 3; ++i) {
        optUSORT[std::size_t(i)] = Radio(sortCaptions[i], sorts, 100, 120 + i * 330, 3000);
    }
    Check1 = Check("Show Maximums Only", sorts, 300, 1130, 2600);
    QLabel* limitLabel = Label("&Lower UR Output Limit", this, 120, 2350, 2200);
    txtLIMIT = Place(RealBox(this), 2350, 2330, 800, 320);
    limitLabel->setBuddy(txtLIMIT);
    QLabel* groupLabel = Label("Identification &Group SET", this, 120, 2750, 2200);
    txtGROUP = Place(WholeBox(this), 2350, 2730, 800, 320);
    groupLabel->setBuddy(txtGROUP);
    cmdBrowse[1] = Button("Browse", this, 3250, 2700, 1000);
    chkSubCase[0] = Check("Sub-Case Output", this, 120, 3150, 2400);
    txtSubCase[0] = Place(TextBox(this, QStringLiteral("Grp")), 2550, 3130, 900, 320);
    txtSubCase[0]->setAccessibleName(QStringLiteral("Sub-Case Output"));
    chkSubCase[1] = Check("Sub-Case Input (Restrict)", this, 120, 3550, 2400);
    txtSubCase[1] = Place(TextBox(this, QStringLiteral("EC3")), 2550, 3530, 900, 320);
    txtSubCase[1]->setAccessibleName(QStringLiteral("Sub-Case Input (Restrict)"));
    cndCONT[0] = Button("Create Output", this, 4700, 2300, 1700);
    cndCONT[1] = Button("&Batch", this, 4700, 2750, 1700);
    Command1 = Button("View", this, 4700, 3200, 1700);
    cmdQUIT = Button("&Close", this, 4700, 3650, 1700);

    // Three choices that do not affect one another: case or set, ratio kind, and sort order. The
    // first pair sits directly on the window, the other two in frames.
    Exclusive(this, {optCASE[0], optCASE[1]});
    Exclusive(this, {optVM, optMR, optJR});
    Exclusive(this, {optUSORT[0], optUSORT[1], optUSORT[2]});
    txtGU->setText(QStringLiteral(" 0"));
    optCASE[1]->setChecked(true);
    optUSORT[1]->setChecked(true);
    // "Show Maximums Only" belongs to the sort by group then ratio, the third button. It starts
    // hidden because the second button is checked by default, and the toggled connections below
    // show it as soon as the third is chosen, by the user or by Apply().
    Check1->hide();
    txtLIMIT->setText(QStringLiteral("0.4"));
    txtLIMIT->SetLeaveCheck([](std::string& t) { t = run::LimitDisplay(t); });
    for (int i = 0; i < 2; ++i) {
        txtSubCase[std::size_t(i)]->setEnabled(false);
        connect(chkSubCase[std::size_t(i)], &QCheckBox::toggled, txtSubCase[std::size_t(i)],
                &QLineEdit::setEnabled);
        connect(optUSORT[std::size_t(i)], &QRadioButton::toggled, this,
                [this] { Check1->setVisible(optUSORT[2]->isChecked()); });
    }
    connect(optUSORT[2], &QRadioButton::toggled, this, [this](bool on) { Check1->setVisible(on); });
    // CurResults is shared session state that tells the case selector which kind of results is
    // meant. While this dialog is open it follows the ratio kind, 3, 5 or 6; both done() and the
    // destructor put it back to 1.
    connect(optVM, &QRadioButton::clicked, this, [this] { s_.store.view.CurResults = 3; });
    connect(optMR, &QRadioButton::clicked, this, [this] { s_.store.view.CurResults = 5; });
    connect(optJR, &QRadioButton::clicked, this, [this] { s_.store.view.CurResults = 6; });
    connect(cmdBrowse[0], &QPushButton::clicked, this, [this] {
        // Set again before browsing because the clicked handlers do not run when a button is
        // checked by program, as the constructor does with the initial kind. A results set
        // overrides the ratio kind with 1: with "Von-Mises" checked, a single case gives 3 and
        // request 8, a set gives 1 and request 9.
        s_.store.view.CurResults = optVM->isChecked() ? 3 : optMR->isChecked() ? 5 : 6;
        if (optCASE[1]->isChecked()) {
            s_.store.view.CurResults = 1;
        }
        Browse(txtGU, optCASE[0]->isChecked() ? 8 : 9);
    });
    connect(cmdBrowse[1], &QPushButton::clicked, this, [this] {
        // Picking a group set does not depend on the ratio kind, so the value goes back to 1. The
        // next browse for a results case sets it afresh.
        s_.store.view.CurResults = 1;
        Browse(txtGROUP, 0);
    });
    Connect(cndCONT[0], [this] { Run(0); });
    Connect(cndCONT[1], [this] { Run(1); });
    Connect(Command1, [this] {
        if (!TakeSelNumber(txtGU, "Results Case/SET")) {
            return;
        }
        // Chooses the result file by ratio kind, and the next line tells a single case (2) from a
        // set (3). The results window uses 0 and 1 in the same field, so the four values must stay
        // distinct from one another.
        SelOpt();
        s_.OutSelKind = optCASE[0]->isChecked() ? 2 : 3;
        View();
    });
    Connect(cmdQUIT, [this] { reject(); });

    const run::ClaventSettings read =
        ReadControl(run::kClaventControlFile, Settings(), &run::ReadClaventLines);
    Apply(read);
    // The ratio kind comes from the menu, never from the file.
    if (design) {
        // Design mode offers members and joints, the other mode stresses alone. One visible button
        // is checked in both branches, so Kind() cannot return a kind whose button is hidden.
        optMR->setChecked(true);
        optVM->hide();
    } else {
        optVM->setChecked(true);
        optMR->hide();
        optJR->hide();
    }
    // The kind is shown as the file holds it: a menu of another kind
    // changes its line.
    run::ClaventSettings shown = Settings();
    // Settings() would give the kind preset by the menu. Putting back the one read from the file
    // makes the noted lines match the file: if it held VM and the window opens for design, the
    // change to MR counts as a change.
    shown.kind = read.kind;
    NoteShown(run::ClaventLines(shown));
    setFixedSize(TwipsToPixels(6600), TwipsToPixels(4200));
    ui::PlaceModalDialog(this, mainWindow);
}

// Covers a dialog destroyed without passing through done(). Repeating the reset after a normal
// close does no harm, as it assigns the same fixed value.
FrmCLAVENT::~FrmCLAVENT()
{
    s_.store.view.CurResults = 1;
}

// QDialog's accept() and reject() both end in done(), and View() calls it directly, so resetting
// here covers those ways of closing. It happens before View() opens the next form, which therefore
// sees CurResults at 1.
void FrmCLAVENT::done(int r)
{
    s_.store.view.CurResults = 1;
    OutputControlDialog::done(r);
}

std::string FrmCLAVENT::Kind() const
{
    return optMR->isChecked() ? "MR" : optJR->isChecked() ? "JR" : "VM";
}

// Maps the ratio kind to the name the viewer is given: "VM" becomes "STD", while "MR" and "JR" are
// used unchanged.
void FrmCLAVENT::SelOpt()
{
    const std::string kind = Kind();
    s_.DialogFileName = kind == "VM" ? "STD" : kind;
}

run::ClaventSettings FrmCLAVENT::Settings() const
{
    run::ClaventSettings c;
    c.kind = Kind();
    c.number = B(txtGU->text());
    c.set = optCASE[1]->isChecked();
    // The checked button's position is the stored sort number. With none checked, the field keeps
    // the default of the settings type.
    for (int i = 0; i < 3; ++i) {
        if (optUSORT[std::size_t(i)]->isChecked()) {
            c.sort = i;
        }
    }
    c.maxOnly = Check1->isChecked();
    c.limit = B(txtLIMIT->text());
    c.group = B(txtGROUP->text());
    c.outTag = chkSubCase[0]->isChecked();
    c.outTagText = B(txtSubCase[0]->text());
    c.inTag = chkSubCase[1]->isChecked();
    c.inTagText = B(txtSubCase[1]->text());
    return c;
}

void FrmCLAVENT::Apply(const run::ClaventSettings& c)
{
    txtGU->setText(Q(c.number));
    optCASE[c.set ? 1 : 0]->setChecked(true);
    // A sort number outside 0 to 2 falls back to 1, the unity ratio sort that the constructor also
    // presets; a 9 in the file is therefore shown as "Sort by Unity Ratio". The kind is left out
    // of Apply() because the menu decides it.
    optUSORT[std::size_t(c.sort >= 0 && c.sort <= 2 ? c.sort : 1)]->setChecked(true);
    Check1->setChecked(c.maxOnly);
    txtLIMIT->setText(Q(c.limit));
    txtGROUP->setText(Q(c.group));
    chkSubCase[0]->setChecked(c.outTag);
    txtSubCase[0]->setText(Q(c.outTagText));
    chkSubCase[1]->setChecked(c.inTag);
    txtSubCase[1]->setText(Q(c.inTagText));
}

// Here index 1 means batch and 0 a direct run, whereas the results and definition data dialogs use
// 2 for batch. SelOpt() runs before the check, so DialogFileName follows the ratio kind even if
// the values are then refused.
bool FrmCLAVENT::Run(int index)
{
    SelOpt();
    const run::ClaventSettings c = Settings();
    if (Refused(run::CheckClavent(c, s_.store.MaxNamedSets))) {
        return false;
    }
    const std::string batch = run::ClaventBatchLine(c);
    if (!WriteControl(run::kClaventControlFile, run::ClaventLines(c), index == 1 ? &batch : nullptr)) {
        return false;
    }
    if (index != 1) {
        StartProgram("Clavent");
    }
    return true;
}

// ---- Definition Data - Formatted Output File -----------------------------------------------

FrmINPUT::FrmINPUT(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow)
    : OutputControlDialog(s, ctx, mainWindow)
{
    setWindowTitle(QStringLiteral("Definition Data - Formatted Output File"));
    // In the order of the file; the rows of the window follow the designed layout.
    const char* captions[run::kPravelSections] = {"Model Data",
                                                  "Load Data Details",
                                                  "Load Case Summary                       Comb",
                                                  "Load Combination Summary             SET",
                                                  "Command Defn Files(UM*)",
                                                  "Groups SET Summary",
                                                  "Results SET Summary",
                                                  "Load Combination Details",
                                                  "Group Set Descriptions",
                                                  "Secondary Defn (Eff Len etc)",
                                                  "Batch Control Files"};
    // Maps a section's position in the file to its row in the window. Section 4, "Command Defn
    // Files(UM*)", has row 1 and so sits at 120 + 1 * 330 = 450 twips. The rows must stay
    // distinct, and a new section needs an entry in both arrays: a missing one would leave a null
    // caption and row 0, on top of "Model Data".
    const int rows[run::kPravelSections] = {0, 8, 7, 9, 1, 2, 6, 10, 3, 4, 5};
    for (int i = 0; i < run::kPravelSections; ++i) {
        DISP[std::size_t(i)] = Check(captions[i], this, 120, 120 + rows[i] * 330, 3600);
        DISP[std::size_t(i)]->setChecked(true);
    }
    Text1[0] = Place(TextBox(this), 3800, 120 + 8 * 330, 700, 300);
    Text1[1] = Place(TextBox(this), 3800, 120 + 10 * 330, 700, 300);
    Text1[0]->setAccessibleName(QStringLiteral("Comb"));
    Text1[1]->setAccessibleName(QStringLiteral("SET"));
    Command1[1] = Button("Select All Options", this, 120, 3900, 2000);
    Command1[0] = Button("De-Select All Options", this, 2200, 3900, 2200);
    Check1 = Check("Excl Nodes && Elems Lists", this, 4700, 120, 3000);
    chkSubCase = Check("Sub-Case Output", this, 4700, 480, 1900);
    txtSubCase = Place(TextBox(this, QStringLiteral("Defn")), 6650, 460, 900, 320);
    txtSubCase->setAccessibleName(QStringLiteral("Sub-Case Output"));
    txtSubCase->setEnabled(false);
    Sort = Place(new SortFrame(s, "By Group Only (to Limit)", "By Group(to Limit) then by Label", this), 4700,
                 900, 3700, 2400);
    chkUNITS = Check("&Engineer's Units (Loads in kN)", this, 4700, 3400, 3300);
    chkUNITS->setChecked(true);
    EXE[0] = Button("&Format Data", this, 120, 4450, 1700);
    EXE[2] = Button("Batch", this, 1950, 4450, 1500);
    EXE[1] = Button("View ", this, 3550, 4450, 1500);
    cmdQUIT = Button("&Cancel", this, 5150, 4450, 1500);

    connect(chkSubCase, &QCheckBox::toggled, txtSubCase, &QLineEdit::setEnabled);
    connect(Command1[1], &QPushButton::clicked, this, [this] {
        for (QCheckBox* c : DISP) {
            c->setChecked(true);
        }
    });
    connect(Command1[0], &QPushButton::clicked, this, [this] {
        for (QCheckBox* c : DISP) {
            c->setChecked(false);
        }
    });
    // A "-" in the group set box is how the exclusion of node and element lists is stored; there
    // is no separate setting for it. Unticking empties the box. The clicked signal is used so that
    // Apply() can tick the box without overwriting the group set it has just restored.
    connect(Check1, &QCheckBox::clicked, this,
            [this](bool on) { Sort->txtGRFILE->setText(on ? QStringLiteral("-") : QString()); });
    connect(Sort->txtGRFILE, &ui::NumberBox::Changed, this, [this] { Sort->txtGRFILE->selectAll(); });
    connect(Sort->cmdBrowse, &QPushButton::clicked, this, [this] { Browse(Sort->txtGRFILE, 0); });
    Connect(EXE[0], [this] { Run(0); });
    Connect(EXE[2], [this] { Run(2); });
    // The viewer needs just the file name here; there is no results number to take, so nothing can
    // be refused before the window closes.
    Connect(EXE[1], [this] {
        s_.DialogFileName = "PRAVEL";
        View();
    });
    Connect(cmdQUIT, [this] { reject(); });

    Apply(ReadControl(run::kPravelControlFile, Settings(), &run::ReadPravelLines));
    NoteShown(run::PravelLines(Settings()));
    setFixedSize(TwipsToPixels(8600), TwipsToPixels(5050));
    ui::PlaceModalDialog(this, mainWindow);
}

// Sections are stored in file order, the order of DISP, whatever row they occupy in the window.
// Check1 is not read, since its state already shows as "-" in the group set text.
run::PravelSettings FrmINPUT::Settings() const
{
    run::PravelSettings p;
    for (int i = 0; i < run::kPravelSections; ++i) {
        p.sections[std::size_t(i)] = DISP[std::size_t(i)]->isChecked();
    }
    p.units = chkUNITS->isChecked();
    p.subCase = chkSubCase->isChecked();
    p.subCaseTag = B(txtSubCase->text());
    p.groupSet = B(Sort->txtGRFILE->text());
    p.sort = Sort->Sort();
    p.comb = B(Text1[0]->text());
    p.set = B(Text1[1]->text());
    return p;
}

void FrmINPUT::Apply(const run::PravelSettings& p)
{
    for (int i = 0; i < run::kPravelSections; ++i) {
        DISP[std::size_t(i)]->setChecked(p.sections[std::size_t(i)]);
    }
    chkUNITS->setChecked(p.units);
    chkSubCase->setChecked(p.subCase);
    txtSubCase->setText(Q(p.subCaseTag));
    Sort->Restore(p.sort, p.groupSet);
    // The tick is derived from the text: a group set of exactly "-" sets it, any other value
    // clears it.
    Check1->setChecked(p.groupSet == "-");
    Text1[0]->setText(Q(p.comb));
    Text1[1]->setText(Q(p.set));
}

// Index 2 queues the batch line and 0 starts the program. The main window is brought to the front
// after either, provided there is one; a refused check or a failed write returns earlier and
// leaves this dialog in front.
bool FrmINPUT::Run(int index)
{
    const run::PravelSettings p = Settings();
    if (Refused(run::CheckPravel(p, s_.store.MaxNamedSets))) {
        return false;
    }
    const std::string batch = run::PravelBatchLine(p);
    if (!WriteControl(run::kPravelControlFile, run::PravelLines(p), index == 2 ? &batch : nullptr)) {
        return false;
    }
    if (index != 2) {
        StartProgram("Pravel");
    }
    if (mainWindow_ != nullptr) {
        mainWindow_->activateWindow();
    }
    return true;
}

// ---- CodeChecker ------------------------------------------------------------------------

FrmCODECHK::FrmCODECHK(shell::Session& s, loads::LoadContext& ctx, QWidget* mainWindow)
    : OutputControlDialog(s, ctx, mainWindow), mode_(s.DialogMode)
{
    // A mode without an entry is replaced by 1, and the result of that second lookup is used
    // unchecked. Mode 1 must therefore stay in the table. From here on mode_ names a known code
    // check, which Run() relies on when it looks up the program.
    const run::CodeCheckInfo* info = run::CodeCheckOf(mode_);
    if (info == nullptr) {
        mode_ = 1;
        info = run::CodeCheckOf(mode_);
    }
    setWindowTitle(QString::fromLatin1(info->caption));
    auto* frame1 = Place(new QGroupBox(this), 120, 60, 4700, 560);
    QLabel* caseLabel = Label("Results Case", frame1, 100, 170, 1300);
    txtRESULTS = Place(TextBox(frame1), 1450, 150, 900, 320);
    caseLabel->setBuddy(txtRESULTS);
    cmdBrowse[0] = Button("Browse", frame1, 2450, 120, 1000);
    FORCEFRAME = Place(new QGroupBox(this), 120, 700, 4700, 560);
    QLabel* locationsLabel = Label("No of Locations on Span", FORCEFRAME, 100, 170, 2230);
    AFORCELOC = Place(WholeBox(FORCEFRAME), 2330, 150, 400, 320);
    locationsLabel->setBuddy(AFORCELOC);
    Check2 = Check("MaxUR Span Chk", FORCEFRAME, 2800, 170, 1880);
    const char* limitLabels[] = {"Util'n Ratio Output Limit", "Allowable Stress Factor", "Water Depth"};
    for (int i = 0; i < 3; ++i) {
        STRESLIM[std::size_t(i)] = Label(limitLabels[i], this, 120, 1400 + i * 400, 3400);
        ASTRESLIM[std::size_t(i)] = Place(RealBox(this), 3550, 1380 + i * 400, 800, 320);
        STRESLIM[std::size_t(i)]->setBuddy(ASTRESLIM[std::size_t(i)]);
    }
    // This box, "Nominal Load Method" and the operating/extreme frame occupy nearly the same
    // place. The visibility lines below show them for modes 3, 10 and 11 respectively, so no two
    // appear together; another mode that needs more than one must move them.
    Check3 = Check("Apply second order amplification B1", this, 120, 2600, 4000);
    Check5 = Check("DAM Design", this, 120, 2950, 2000);
    Check1 = Check("Nominal Load Method", this, 120, 2600, 3000);
    Frame3 = Place(new QGroupBox(this), 120, 2550, 4300, 500);
    optOPERAT[0] = Radio("Operating", Frame3, 100, 130, 1800);
    optOPERAT[1] = Radio("Extreme", Frame3, 2000, 130, 1800);
    Exclusive(this, {optOPERAT[0], optOPERAT[1]});
    optOPERAT[0]->setChecked(true);
    Option1[0] = Radio("Summary Output", this, 120, 3350, 2000);
    Option1[1] = Radio("Full Output", this, 2200, 3350, 2000);
    Exclusive(this, {Option1[0], Option1[1]});
    Option1[0]->setChecked(true);
    chkSubCase = Check("Sub-Case Output", this, 120, 3750, 1900);
    txtSubCase = Place(TextBox(this, QStringLiteral("Grp")), 2050, 3730, 900, 320);
    txtSubCase->setAccessibleName(QStringLiteral("Sub-Case Output"));
    txtSubCase->setEnabled(false);
    Sort = Place(new SortFrame(s, "By Group Only (to Limit)", "By Group(to Limit) then by Label", this), 4950,
                 60, 3700, 2400);
    EXE[0] = Button("Create Output", this, 4950, 2600, 1800);
    EXE[1] = Button("Interactive", this, 6850, 2600, 1800);
    Command1 = Button("&Batch", this, 4950, 3100, 1800);
    EXE[2] = Button("View ", this, 6850, 3100, 1800);
    cmdQUIT = Button("&Close", this, 6850, 3600, 1800);

    // Designed values, then the presets of the code.
    AFORCELOC->setText(QStringLiteral("3"));
    AFORCELOC->SetLeaveCheck([](std::string& t) { t = run::ClampLocations(t, 2); });
    ASTRESLIM[0]->setText(QStringLiteral("0.4"));
    ASTRESLIM[2]->setText(QStringLiteral("0"));
    Check3->setChecked(true);
    // Label, text and enabled state of the factor depend on the code check. The preset is laid
    // down before the control file is read, so it serves as the starting value and a factor found
    // in the file replaces it.
    STRESLIM[1]->setText(QString::fromLatin1(info->factorLabel));
    ASTRESLIM[1]->setText(QString::fromLatin1(info->factorText));
    ASTRESLIM[1]->setEnabled(info->factorEnabled);
    STRESLIM[1]->setVisible(info->factorShown);
    ASTRESLIM[1]->setVisible(info->factorShown);
    STRESLIM[2]->setVisible(info->waterShown);
    ASTRESLIM[2]->setVisible(info->waterShown);
    FORCEFRAME->setVisible(info->spanShown);
    Check3->setVisible(mode_ == 3);
    Check5->setVisible(mode_ == 3);
    Check1->setVisible(mode_ == 10);
    Frame3->setVisible(mode_ == 11);

    connect(chkSubCase, &QCheckBox::toggled, txtSubCase, &QLineEdit::setEnabled);
    // The maximum ratio check goes with three locations, so ticking it sets the count to 3. The
    // count can still be edited afterwards, which is why Run() and Batch() set it again.
    connect(Check2, &QCheckBox::clicked, this, [this](bool on) {
        if (on) {
            AFORCELOC->setText(QStringLiteral("3"));
        }
    });
    connect(cmdBrowse[0], &QPushButton::clicked, this, [this] { Browse(txtRESULTS, 8); });
    connect(Sort->cmdBrowse, &QPushButton::clicked, this, [this] { Browse(Sort->txtGRFILE, 0); });
    Connect(EXE[0], [this] { Run(false); });
    // An interactive run closes the window, but only when Run() reports success. After refused
    // values or a failed write the dialog stays open with its contents intact.
    Connect(EXE[1], [this] {
        if (Run(true)) {
            accept();
        }
    });
    Connect(Command1, [this] {
        Batch();
        focusNextChild();
        ui::Beep();
    });
    Connect(EXE[2], [this] {
        if (!TakeSelNumber(txtRESULTS, "Results Case")) {
            return;
        }
        // The file name follows the mode, "JR" for joint checks and "MR" for the others, and the
        // kind says whether summary (0) or full output (1) is selected at that moment.
        s_.DialogFileName = run::IsJointCheck(mode_) ? "JR" : "MR";
        s_.OutSelKind = Option1[0]->isChecked() ? 0 : 1;
        View();
    });
    Connect(cmdQUIT, [this] { reject(); });

    // Declared outside the branch because the kind line is looked up further down. If the read
    // fails it stays empty, the controls keep the presets and the kind becomes 0.
    run::FileLines got;
    const bool read = ReadControlText(run::CodeControlFile(mode_), got);
    if (read) {
        std::vector<std::size_t> unread;
        // The current settings, designed values plus presets, go in as the starting point for the
        // lines read. Positions of lines that could not be taken come back in the list, which both
        // the message and the record kept for the later write use.
        Apply(run::ReadCodeCheckLines(got.lines, Settings(), &unread));
        SayUnread(run::CodeControlFile(mode_), got.lines, unread);
        asRead_ = run::LinesAsRead::Of(got, unread);
    }
    // Its lines depend on the run's output kind, noted at each run; the
    // kind shown is the one the file holds.
    shown_ = Settings();
    // Counted from zero: the output kind is on the third line for joint checks and on the second
    // for the rest. A file too short for it, or a line that holds no integer, gives 0.
    const std::size_t kindLine = run::IsJointCheck(mode_) ? 2 : 1;
    shownKind_ = kindLine < got.lines.size() ? run::IntegerValue(got.lines[kindLine]).value_or(0) : 0;
    // The case of the view in focus; the file's case is not taken.
    txtRESULTS->clear();
    // The view's case is offered only if the control file could be read; otherwise the box stays
    // empty and the user types the number. The remaining tests keep the index within the list of
    // views.
    if (read && s.CurView >= 0 && std::size_t(s.CurView) < s.views.size() &&
        s.views[std::size_t(s.CurView)].ViewResultCase >= 0) {
        txtRESULTS->setText(QString::number(s.views[std::size_t(s.CurView)].ViewResultCase));
    }
    setFixedSize(TwipsToPixels(8800), TwipsToPixels(4300));
    ui::PlaceModalDialog(this, mainWindow);
}

// Controls that this mode hides are read too. Hiding does not change a value, so what the file
// held for them goes back into the settings.
run::CodeCheckSettings FrmCODECHK::Settings() const
{
    run::CodeCheckSettings c;
    c.mode = mode_;
    c.results = B(txtRESULTS->text());
    c.summary = Option1[0]->isChecked();
    c.locs = B(AFORCELOC->text());
    c.maxUR = Check2->isChecked();
    c.limit = B(ASTRESLIM[0]->text());
    c.factor = B(ASTRESLIM[1]->text());
    c.water = B(ASTRESLIM[2]->text());
    c.amplify = Check3->isChecked();
    c.dam = Check5->isChecked();
    c.nominal = Check1->isChecked();
    c.operating = optOPERAT[0]->isChecked();
    c.subCase = chkSubCase->isChecked();
    c.subCaseTag = B(txtSubCase->text());
    c.groupSet = B(Sort->txtGRFILE->text());
    c.sort = Sort->Sort();
    return c;
}

void FrmCODECHK::Apply(const run::CodeCheckSettings& c)
{
    txtRESULTS->setText(Q(c.results));
    Option1[c.summary ? 0 : 1]->setChecked(true);
    AFORCELOC->setText(Q(c.locs));
    Check2->setChecked(c.maxUR);
    ASTRESLIM[0]->setText(Q(c.limit));
    ASTRESLIM[1]->setText(Q(c.factor));
    ASTRESLIM[2]->setText(Q(c.water));
    Check3->setChecked(c.amplify);
    Check5->setChecked(c.dam);
    Check1->setChecked(c.nominal);
    optOPERAT[c.operating ? 0 : 1]->setChecked(true);
    chkSubCase->setChecked(c.subCase);
    txtSubCase->setText(Q(c.subCaseTag));
    Sort->Restore(c.sort, c.groupSet);
}

bool FrmCODECHK::Run(bool interactive)
{
    // Forces the count before the settings are taken, so the checked and written values agree with
    // what the box shows. It covers a count edited after the tick as well as a file holding the
    // tick with another count.
    if (Check2->isChecked()) {
        AFORCELOC->setText(QStringLiteral("3"));
    }
    const run::CodeCheckSettings c = Settings();
    if (Refused(run::CheckCodeCheck(c, s_.store.MaxNamedSets))) {
        return false;
    }
    const int kind = run::CodeOutputKind(c, interactive);
    // The output kind is part of the lines but has no control of its own, so the comparison basis
    // is rebuilt from the last known settings and kind just before the write. Noting the new lines
    // here instead would hide the change from the writer.
    NoteShown(run::CodeCheckLines(shown_, shownKind_));
    if (!WriteControl(run::CodeControlFile(mode_), run::CodeCheckLines(c, kind))) {
        return false;
    }
    // Becomes the basis for the next run only after a successful write. On failure the earlier
    // values stay, which still describe the file as last read or written.
    shown_ = c;
    shownKind_ = kind;
    StartProgram(run::CodeCheckOf(mode_)->program);
    return true;
}

// Like Run() with two differences: the kind is that of a non-interactive run, since nobody is
// there to answer, and the command goes to the batch file without starting the program. The
// baseline moves on here too, so a direct run afterwards compares with what the batch step wrote.
bool FrmCODECHK::Batch()
{
    if (Check2->isChecked()) {
        AFORCELOC->setText(QStringLiteral("3"));
    }
    const run::CodeCheckSettings c = Settings();
    const int kind = run::CodeOutputKind(c, false);
    if (Refused(run::CheckCodeCheck(c, s_.store.MaxNamedSets))) {
        return false;
    }
    const std::string batch = run::CodeCheckBatchLine(c, kind);
    NoteShown(run::CodeCheckLines(shown_, shownKind_));
    if (!WriteControl(run::CodeControlFile(mode_), run::CodeCheckLines(c, kind), &batch)) {
        return false;
    }
    shown_ = c;
    shownKind_ = kind;
    return true;
}

}  // namespace runforms
