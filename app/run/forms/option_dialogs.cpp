/*
 * FrmMATRIX leaves the number of the chosen button in the session's DialogInts[1], while
 * FrmNONLIN1 edits an option file named from the model path and the analysis type. Its constructor
 * reads the file over the defaults, fills the widgets and records in asRead_ what they give back.
 * Accept() collects the widgets through Options(), checks them and writes the file, using asRead_
 * to keep untouched lines as they were. A refused read is noted in the store's RefusedReads, which
 * makes Accept() ask before it replaces the file. Cancel writes neither the file nor DialogInts.
 */
#include "app/run/forms/option_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/run/run_commands.h"
#include "app/session/session.h"
#include "common/errors.h"
#include "common/lines_as_read.h"
#include "common/model_names.h"
#include "common/refused_files.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace runforms {

namespace {

constexpr Qt::WindowFlags kOptionFixedTool = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

}  // namespace

FrmMATRIX::FrmMATRIX(shell::Session& s, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kOptionFixedTool), s_(s)
{
    setWindowTitle(QStringLiteral("Matrix Solution Options"));
    auto* top = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Reduced Matrix -Std 3-D Only"), this);
    auto* fl = new QVBoxLayout(frame);
    const char* captions[] = {"Delete", "Save", "Restart"};
    for (int i = 0; i < 3; ++i) {
        optMATRIX[std::size_t(i)] = new QRadioButton(QString::fromLatin1(captions[i]), frame);
        optMATRIX[std::size_t(i)]->setObjectName(QStringLiteral("optMATRIX(%1)").arg(i));
        fl->addWidget(optMATRIX[std::size_t(i)]);
    }
    // Delete is selected at each opening; the value left in DialogInts[1] by an earlier OK is not
    // read back.
    optMATRIX[0]->setChecked(true);
    top->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);
    Connect(cmdOK, [this] {
        // The buttons exclude each other, so one index is stored: Restart gives 2. It is stored
        // before accept(), so it is in place when the caller resumes.
        for (int i = 0; i < 3; ++i) {
            if (optMATRIX[std::size_t(i)]->isChecked()) {
                s_.DialogInts[1] = std::int16_t(i);
            }
        }
        accept();
    });
    Connect(cmdCancel, [this] { reject(); });
    ui::PlaceModalDialog(this, mainWindow);
}

FrmNONLIN1::FrmNONLIN1(shell::Session& s, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kOptionFixedTool), s_(s)
{
    // The type picks the file extension, the defaults, the caption of chkONLY and the rows shown.
    // path_ is fixed here while Accept() asks the session for the type again, so the type must not
    // change while the dialog is open.
    const std::int32_t type = s.AnalysisType;
    const bool nonLinear = type == run::kNonLinear3D;
    setWindowTitle(QStringLiteral("Non-Linear  Options "));
    path_ = common::ModelFile(s.store.ModelPath, run::OptionFileExtension(type));

    auto* top = new QVBoxLayout(this);
    auto* picWAVEFRONT = new QGroupBox(this);
    auto* pl = new QVBoxLayout(picWAVEFRONT);
    chkPDELTA = new QCheckBox(QStringLiteral(" P-&Delta Effect"), picWAVEFRONT);
    chkPDELTA->setObjectName(QStringLiteral("chkPDELTA"));
    // One tick box serves both kinds of analysis and fills the same tensionOnly field; only its
    // caption differs.
    chkONLY = new QCheckBox(
        nonLinear ? QStringLiteral("Plasticity") : QStringLiteral("Tension/Comp &Only Elements/Contact"),
        picWAVEFRONT);
    chkONLY->setObjectName(QStringLiteral("chkONLY"));
    pl->addWidget(chkPDELTA);
    pl->addWidget(chkONLY);
    top->addWidget(picWAVEFRONT);

    auto* grid = new QGridLayout;
    QFont bold = font();
    bold.setBold(true);
    // One flag sets both the kind of the box and its key filter, so the two agree. The label is
    // returned with the box because rows that do not apply are hidden as a pair.
    auto box = [&](const char* name, const char* caption, int row, bool real) {
        auto* b = new ui::NumberBox(real ? ui::BoxKind::Real : ui::BoxKind::Whole, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(bold);
        b->SetKeyFilter(real ? run::KeyFilterOptionReal : run::KeyFilterOptionWhole);
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setBuddy(b);
        grid->addWidget(l, row, 0);
        grid->addWidget(b, row, 1);
        return std::pair{b, l};
    };
    auto [tol, tolLabel] = box("txtCONVERGE(0)", "&Convergence Tolerance", 0, true);
    auto [iter, iterLabel] = box("txtITER(0)", "&Maximum No of Iterations", 1, false);
    auto [steps, stepsLabel] = box("txtITER(1)", "&Number of Load Steps", 2, false);
    auto [soft, softLabel] = box("txtCONVERGE(1)", "Soft Spring Stiffness", 3, true);
    txtCONVERGE = {tol, soft};
    txtITER = {iter, steps};
    top->addLayout(grid);

    auto* frames = new QHBoxLayout;
    auto* frame1 = new QGroupBox(QStringLiteral("Sol'n Opt"), this);
    auto* f1 = new QVBoxLayout(frame1);
    // Methods count from 1, so slot 0 of Option1 gets no button and loops over the array must
    // start at 1.
    const char* methods[] = {nullptr, "Initial St", "mNR", "NR"};
    for (int i = 1; i <= 3; ++i) {
        Option1[std::size_t(i)] = new QRadioButton(QString::fromLatin1(methods[i]), frame1);
        Option1[std::size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        f1->addWidget(Option1[std::size_t(i)]);
    }
    auto* frame2 = new QGroupBox(QStringLiteral("Conv Criteria"), this);
    auto* f2 = new QVBoxLayout(frame2);
    const char* criteria[] = {"Force", "Disp"};
    for (int i = 0; i <= 1; ++i) {
        Option2[std::size_t(i)] = new QRadioButton(QString::fromLatin1(criteria[i]), frame2);
        Option2[std::size_t(i)]->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        f2->addWidget(Option2[std::size_t(i)]);
    }
    frames->addWidget(frame1);
    frames->addWidget(frame2);
    top->addLayout(frames);

    auto* buttons = new QHBoxLayout;
    cmdACCEPT = new QPushButton(QStringLiteral("OK"), this);
    cmdQUIT = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addWidget(cmdACCEPT);
    buttons->addWidget(cmdQUIT);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);

    // These widgets are hidden, not left out: they are still filled from the file and read by
    // Options(), so the values of a hidden row survive an OK.
    if (!nonLinear) {
        for (QWidget* w : {static_cast<QWidget*>(steps), static_cast<QWidget*>(stepsLabel),
                           static_cast<QWidget*>(soft), static_cast<QWidget*>(softLabel),
                           static_cast<QWidget*>(frame1), static_cast<QWidget*>(frame2)}) {
            w->hide();
        }
    }

    // The defaults go in first, so a value that the read does not supply still has something to
    // show.
    run::NonLinOptions o = run::DefaultNonLinOptions(type);
    // A line that cannot be read is named, and the dialog opens with the
    // values of the others: nothing the user set is replaced unsaid.
    common::Held held = common::Held::Nothing;
    // An empty string means that the whole file was read. Otherwise the text names what was
    // refused, and held tells how much of the rest came through.
    if (const std::string refused = run::ReadOptionFile(path_, type, o, &held, &asRead_); !refused.empty()) {
        // Noted: OK asks before it writes the defaults over what was not read.
        s_.store.RefusedReads.Note(path_, refused, held);
        s_.prompter.Message(refused +
                                "\n\nThe default is shown in place of each value not read; OK asks before it "
                                "writes what the boxes show.",
                            "Non-Linear Options", common::Icon::Exclamation);
    } else {
        // A good read clears a refusal noted earlier, so that OK does not ask about a file that
        // now reads.
        s_.store.RefusedReads.Forget(path_);
    }
    chkPDELTA->setChecked(o.pDelta);
    chkONLY->setChecked(o.tensionOnly);
    tol->setText(ui::FromWindows1252(o.tolerance));
    iter->setText(ui::FromWindows1252(o.iterations));
    steps->setText(ui::FromWindows1252(o.loadSteps));
    soft->setText(ui::FromWindows1252(o.softSpring));
    // Both values index the buttons directly, so the method must be 1 to 3 and the criterion 0 or
    // 1 by this point.
    Option1[std::size_t(o.method)]->setChecked(true);
    Option2[std::size_t(o.criterion)]->setChecked(true);
    // A value left as shown, or hidden, is written back as it was read.
    asRead_.shown = run::OptionFileLines(Options());

    Connect(cmdACCEPT, [this] { Accept(); });
    Connect(cmdQUIT, [this] { reject(); });
    ui::PlaceModalDialog(this, mainWindow);
}

namespace {

// The text of a real box as the option file holds it: as typed when the
// solver reads it so, and a value the box reads in another form (a decimal
// comma) in the file's own form, with a point.
std::string RealForFile(const ui::NumberBox* box)
{
    const std::string typed = box->Bytes();
    if (common::ParseSingle(common::Trim(typed))) {
        return typed;
    }
    // A text like "0,5" gets here; if the box reads it as 0.5, that number is written in single
    // precision. Text with no value at all is returned as typed, so that the check in Accept() can
    // refuse it.
    const std::optional<double> v = box->Value();
    return v ? common::ShortFormSingle(float(*v)) : typed;
}

}  // namespace

run::NonLinOptions FrmNONLIN1::Options() const
{
    run::NonLinOptions o;
    o.pDelta = chkPDELTA->isChecked();
    o.tensionOnly = chkONLY->isChecked();
    o.tolerance = RealForFile(txtCONVERGE[0]);
    o.iterations = txtITER[0]->Bytes();
    o.loadSteps = txtITER[1]->Bytes();
    o.softSpring = RealForFile(txtCONVERGE[1]);
    for (int i = 1; i <= 3; ++i) {
        if (Option1[std::size_t(i)]->isChecked()) {
            o.method = std::int16_t(i);
        }
    }
    // Force is 0 and Disp is 1, matching the slots of Option2.
    o.criterion = Option2[1]->isChecked() ? 1 : 0;
    return o;
}

void FrmNONLIN1::Accept()
{
    // Taken once, so the values checked are the values written. Each early return below leaves the
    // dialog open with the user's entries in place.
    const run::NonLinOptions o = Options();
    if (const auto bad = run::InvalidOption(o, s_.AnalysisType)) {
        s_.prompter.Message("\"" + *bad + "\" does not hold a value the solver can read",
                            "Non-Linear Options", common::Icon::Exclamation);
        return;
    }
    const std::int32_t type = s_.AnalysisType;
    // The function passed below captures copies of the type and path, so it does not depend on the
    // dialog's members.
    const std::string path = path_;
    // A file whose read was refused is written once the user agrees to
    // replace it with what the window shows: nothing more is asked.
    const bool agreed = s_.store.RefusedReads.Check(path_) != common::RefusedFiles::State::NotRefused;
    if (!common::AgreedToWriteOver(s_.store.RefusedReads, s_.prompter, path_, "the values shown",
                                   "Non-Linear Options", [type, path] {
                                       // The file is read again into a separate value, so the
                                       // widgets keep what the user entered.
                                       run::NonLinOptions again = run::DefaultNonLinOptions(type);
                                       common::Held held = common::Held::Nothing;
                                       const std::string refused =
                                           run::ReadOptionFile(path, type, again, &held);
                                       if (refused.empty()) {
                                           return std::string("values that all read");
                                       }
                                       // The outcome is told by type: ReadInPart when all but the
                                       // named values were read, FormatError when less was. A file
                                       // that now reads in full returns a description instead.
                                       if (held == common::Held::AllButNamed) {
                                           throw common::ReadInPart(refused);
                                       }
                                       throw common::FormatError(refused);
                                   })) {
        return;
    }
    try {
        // False means that the file was not written, and the dialog then stays open. agreed passes
        // on that the user has already been asked about a refused file.
        if (!common::WriteLinesAsRead(path_, asRead_, run::OptionFileLines(o), s_.prompter,
                                      "Non-Linear Options", agreed)) {
            return;
        }
        // The refusal is dropped only after the write has succeeded. If the write throws, it stays
        // on record and the next OK asks again.
        s_.store.RefusedReads.Forget(path_);
    } catch (const common::FileError& e) {
        s_.prompter.Message(e.what(), "Non-Linear Options", common::Icon::Exclamation);
        return;
    }
    accept();
}

}  // namespace runforms
