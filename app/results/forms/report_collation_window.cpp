/*
 * Builds the collation window and turns its clicks into calls on a results::Collation, which holds
 * the print list and its options. Actions that change the list or its files run through Act: Pull
 * copies the widgets into the model, the action runs, and Push redraws the window from the model.
 * The model calls back for the width of a text and for a choice among files. That choice waits in
 * a nested event loop inside Choose, which ChooseFiles or closing the window ends.
 */
#include "app/results/forms/report_collation_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>

#include <filesystem>

#include "app/model/store/model_store.h"
#include "app/results/forms/output_viewer.h"
#include "app/session/session.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text.h"
#include "ui/cp1252.h"
#include "ui/field_kit.h"

namespace resultsforms {

using ui::TwipsToPixels;

namespace {

// The model's text is Windows-1252 bytes, so it is decoded here for the widgets; read as UTF-8,
// characters above 127 would be garbled.
QString ToQ(const std::string& bytes)
{
    return ui::FromWindows1252(bytes);
}

std::string B(const QString& text)
{
    return ui::ToWindows1252(text);
}

// The secondary list combo box: its list is refilled with the lists that
// exist each time it drops down.
class SecondaryCombo : public QComboBox {
public:
    SecondaryCombo(QWidget* parent, std::function<std::vector<std::string>()> lists)
        : QComboBox(parent), lists_(std::move(lists))
    {
    }
    void showPopup() override
    {
        // clear() empties the edit field too, and the first item added becomes the current one, so
        // the typed name is kept and put back.
        const QString text = currentText();
        clear();
        for (const std::string& n : lists_()) {
            addItem(ToQ(n));
        }
        setEditText(text);
        QComboBox::showPopup();
    }

private:
    std::function<std::vector<std::string>()> lists_;
};

QRect CollationTwips(int x, int y, int w, int h)
{
    return {TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(w), TwipsToPixels(h)};
}

}  // namespace

// The model is made before the widgets because their handlers use it, and Push at the end needs
// the widgets to exist.
FrmPrintOut::FrmPrintOut(shell::Session& s, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(s),
      mainWindow_(mainWindow)
{
    setWindowTitle(QStringLiteral("Collate Report  - Output  Selection"));
    // Entries are padded by their width in the window's font, in twips.
    c_ = std::make_unique<results::Collation>(s, [this](const std::string& text) {
        return ui::PixelsToTwips(fontMetrics().horizontalAdvance(ToQ(text)));
    });
    // The model call that asks for files is held here until the wait in Choose is over.
    c_->chooser = [this](const std::vector<std::string>& files, bool definition) {
        return Choose(files, definition);
    };

    auto* typeFrame = new QGroupBox(QStringLiteral("Results Type"), this);
    typeFrame->setGeometry(CollationTwips(120, 60, 2400, 1300));
    const char* frameCaptions[] = {"Standard Analysis", "Member Design", "Joint Design "};
    for (int i = 0; i < 3; ++i) {
        optRESTYPE[std::size_t(i)] = new QRadioButton(QString::fromLatin1(frameCaptions[i]), typeFrame);
        optRESTYPE[std::size_t(i)]->setGeometry(CollationTwips(100, 280 + i * 320, 2200, 300));
        Frame2[std::size_t(i)] = new QGroupBox(QString::fromLatin1(frameCaptions[i]), this);
        Frame2[std::size_t(i)]->setGeometry(CollationTwips(2600, 60, 4200, 1300));
        // clicked is not emitted by setChecked, so Push can set these buttons without starting
        // another action. The same holds for the kind buttons below.
        connect(optRESTYPE[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { SelectFrame(i); });
    }
    const auto& kinds = results::CollationKinds();
    std::array<int, 3> placed{};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const int f = kinds[k].frame;
        auto* b = new QRadioButton(QString::fromLatin1(kinds[k].caption), Frame2[std::size_t(f)]);
        // Counts the buttons placed in each frame, filling columns of two. The fourth button of a
        // frame has n = 3, so it sits at x = 100 + 2000 and y = 280 + 400.
        const int n = placed[std::size_t(f)]++;
        b->setGeometry(CollationTwips(100 + (n / 2) * 2000, 280 + (n % 2) * 400, 1950, 300));
        kindButtons.push_back(b);
        connect(b, &QRadioButton::clicked, this, [this, k] { SelectKind(int(k)); });
    }

    auto* casesLabel = new QLabel(QStringLiteral("Existing Results Files"), this);
    casesLabel->setGeometry(CollationTwips(120, 1450, 4000, 280));
    lstCASEREC = new QListWidget(this);
    lstCASEREC->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstCASEREC->setGeometry(CollationTwips(120, 1750, 6700, 2400));
    connect(lstCASEREC, &QListWidget::itemDoubleClicked, this, [this] { AddSelectedCases(); });

    FrameFiles = new QGroupBox(QStringLiteral("Sub-Case Results"), this);
    // Spans 1450 to 4150, which takes in the label and the case list, whose lower edge is 1750 +
    // 2400.
    FrameFiles->setGeometry(CollationTwips(120, 1450, 6700, 2700));
    // The chooser covers the case list while it waits.
    FrameFiles->setAutoFillBackground(true);
    File1 = new QListWidget(FrameFiles);
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    File1->setGeometry(CollationTwips(100, 280, 6500, 1900));
    Command6[0] = new QPushButton(QStringLiteral("Select"), FrameFiles);
    Command6[1] = new QPushButton(QStringLiteral("Select All"), FrameFiles);
    Command6[0]->setGeometry(CollationTwips(1200, 2250, 1500, 360));
    Command6[1]->setGeometry(CollationTwips(3600, 2250, 1500, 360));
    FrameFiles->hide();
    connect(Command6[0], &QPushButton::clicked, this, [this] { ChooseFiles(false); });
    connect(Command6[1], &QPushButton::clicked, this, [this] { ChooseFiles(true); });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { ChooseFiles(false); });

    const char* addCaptions[] = {"Add to Print List", "Add Def'n Data", "Add Blank Sect", "Add Comment"};
    for (int i = 0; i < 4; ++i) {
        cmdADD[std::size_t(i)] = new QPushButton(QString::fromLatin1(addCaptions[i]), this);
        // Steps of 420 end at 3010; Command4 continues the column at 3430 and 3850.
        cmdADD[std::size_t(i)]->setGeometry(CollationTwips(6950, 1750 + i * 420, 1900, 380));
    }
    Command4[0] = new QPushButton(QStringLiteral("All Results to List"), this);
    Command4[1] = new QPushButton(QStringLiteral("Add All"), this);
    Command4[0]->setGeometry(CollationTwips(6950, 3430, 1900, 380));
    Command4[1]->setGeometry(CollationTwips(6950, 3850, 1900, 380));
    connect(cmdADD[0], &QPushButton::clicked, this, [this] { AddSelectedCases(); });
    connect(cmdADD[1], &QPushButton::clicked, this, [this] { AddDefinition(); });
    connect(cmdADD[2], &QPushButton::clicked, this, [this] { AddBlank(); });
    connect(cmdADD[3], &QPushButton::clicked, this, [this] { AddComment(); });
    connect(Command4[0], &QPushButton::clicked, this, [this] { AddAll(false); });
    connect(Command4[1], &QPushButton::clicked, this, [this] { AddAll(true); });

    auto* headLabel = new QLabel(QStringLiteral("Section Description"), this);
    headLabel->setGeometry(CollationTwips(120, 4300, 2000, 280));
    // The description is written into the list file, in the code page: a
    // character it lacks is refused as it is typed, never kept as a "?".
    txtHead = new ui::NumberBox(ui::BoxKind::Text, this);
    txtHead->setGeometry(CollationTwips(2150, 4270, 2500, 320));
    chkSUB = new QCheckBox(QStringLiteral("Sub-Section"), this);
    chkSUB->setGeometry(CollationTwips(4800, 4300, 1500, 280));
    Label3 = new QLabel(this);
    Label3->setGeometry(CollationTwips(6400, 4300, 2500, 280));

    lstLCOMB = new QListWidget(this);
    lstLCOMB->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLCOMB->setGeometry(CollationTwips(120, 4700, 8300, 2800));
    // Keeps the model's row and the section label in step while the user moves through the list.
    // Push is not called here, since it would clear the list within its own signal.
    connect(lstLCOMB, &QListWidget::currentRowChanged, this, [this](int row) {
        c_->selected = row;
        Label3->setText(ToQ(c_->SectionLabel()));
    });
    connect(lstLCOMB, &QListWidget::itemDoubleClicked, this, [this] { Remove(); });
    cmdUpDwn[0] = new QPushButton(QString(QChar(0x25B2)), this);
    cmdUpDwn[1] = new QPushButton(QString(QChar(0x25BC)), this);
    cmdUpDwn[0]->setGeometry(CollationTwips(8500, 4700, 400, 400));
    cmdUpDwn[1]->setGeometry(CollationTwips(8500, 7100, 400, 400));
    connect(cmdUpDwn[0], &QPushButton::clicked, this, [this] { Move(true); });
    connect(cmdUpDwn[1], &QPushButton::clicked, this, [this] { Move(false); });

    const char* remCaptions[] = {"Remove from List", "Clear List", "Print Selected Data",
                                 "View Selected Data", "Sub"};
    for (int i = 0; i < 5; ++i) {
        cmdREM[std::size_t(i)] = new QPushButton(QString::fromLatin1(remCaptions[i]), this);
        cmdREM[std::size_t(i)]->setGeometry(CollationTwips(120 + i * 2300, 7600, 2250, 380));
    }
    connect(cmdREM[0], &QPushButton::clicked, this, [this] { Remove(); });
    connect(cmdREM[1], &QPushButton::clicked, this, [this] { Clear(); });
    connect(cmdREM[2], &QPushButton::clicked, this, [this] { PrintSelected(); });
    connect(cmdREM[3], &QPushButton::clicked, this, [this] { ViewSelected(); });
    connect(cmdREM[4], &QPushButton::clicked, this, [this] { ToggleSub(); });

    const char* listCaptions[] = {"Save List", "Open List", "Create DC3 Contents List",
                                  "Print DC3 Contents List", "Delete List"};
    for (int i = 0; i < 5; ++i) {
        Command2[std::size_t(i)] = new QPushButton(QString::fromLatin1(listCaptions[i]), this);
        Command2[std::size_t(i)]->setGeometry(CollationTwips(120 + i * 2300, 8050, 2250, 380));
    }
    connect(Command2[0], &QPushButton::clicked, this, [this] { SaveList(); });
    connect(Command2[1], &QPushButton::clicked, this, [this] { OpenList(); });
    connect(Command2[2], &QPushButton::clicked, this, [this] { CreateContents(); });
    connect(Command2[3], &QPushButton::clicked, this, [this] { PrintContents(); });
    connect(Command2[4], &QPushButton::clicked, this, [this] { DeleteList(); });

    chkSubCase = new QCheckBox(QStringLiteral("Secondary Lists"), this);
    chkSubCase->setGeometry(CollationTwips(120, 8550, 1800, 300));
    Combo1 = new SecondaryCombo(this, [this] { return c_->SecondaryLists(); });
    Combo1->setEditable(true);
    Combo1->setEditText(QStringLiteral("-Second"));
    Combo1->setEnabled(false);
    Combo1->setGeometry(CollationTwips(2000, 8520, 2000, 340));
    connect(chkSubCase, &QCheckBox::clicked, this, [this](bool on) { Combo1->setEnabled(on); });
    // Shows the name in its final form once editing ends. Pull does the same conversion, so the
    // model does not depend on this signal.
    connect(Combo1->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        Combo1->setEditText(ToQ(results::Collation::SecondaryName(B(Combo1->currentText()))));
    });
    Label4 = new QLabel(this);
    Label4->setGeometry(CollationTwips(4100, 8550, 2000, 300));
    Check1 = new QCheckBox(QStringLiteral("File Print"), this);
    Check1->setGeometry(CollationTwips(6200, 8550, 1200, 300));
    Command1 = new QPushButton(QStringLiteral("Print"), this);
    Command1->setGeometry(CollationTwips(120, 9000, 1700, 380));
    Command3 = new QPushButton(QStringLiteral("&Close"), this);
    Command3->setGeometry(CollationTwips(9320, 9000, 2250, 380));
    connect(Command1, &QPushButton::clicked, this, [this] { Print(); });
    connect(Command3, &QPushButton::clicked, this, [this] { close(); });
    // Buttons in a QDialog are auto-default, so Enter in a text field would press one of them. The
    // loop must come after the last button is created; it also finds the ones inside FrameFiles.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
    }
    setFixedSize(TwipsToPixels(11700), TwipsToPixels(9550));

    // Opening: "Individual Output", the model's list when it has one.
    txtHead->setText(ToQ(c_->header));
    optRESTYPE[0]->setChecked(true);
    for (QGroupBox* f : Frame2) {
        f->hide();
    }
    Frame2[0]->show();
    // Needs at least one entry in CollationKinds(). Push sets the buttons and the visible frame
    // again from the model's kind.
    kindButtons[0]->setChecked(true);
    try {
        c_->SetKind(results::CollationKinds()[0]);
        // A file error here is only reported; the window still opens with what the model holds.
        c_->OpenList("BPL");
    } catch (const common::FileError& e) {
        s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
    }
    Push();
    ui::PlaceModalDialog(this, mainWindow);
}

FrmPrintOut::~FrmPrintOut()
{
    if (loop_ != nullptr) {
        loop_->quit();
    }
}

// Must run before the model reads any of these values. currentRow() is -1 when no row is current,
// and that is passed on as it is.
void FrmPrintOut::Pull()
{
    c_->header = B(txtHead->text());
    c_->subSection = chkSUB->isChecked();
    c_->filePrint = Check1->isChecked() ? 1 : 0;
    c_->secondary = chkSubCase->isChecked();
    c_->secondaryName = results::Collation::SecondaryName(B(Combo1->currentText()));
    c_->selected = lstLCOMB->currentRow();
}

// Rebuilds both lists from scratch, so a selection in the case list is lost after an action. The
// file print and secondary list widgets are not written, so they keep what the user set.
void FrmPrintOut::Push()
{
    // clear() would otherwise emit currentRowChanged, and its handler would overwrite c_->selected
    // before it is used below to restore the row.
    const QSignalBlocker block(lstLCOMB);
    lstLCOMB->clear();
    for (const std::string& e : c_->entries) {
        lstLCOMB->addItem(ToQ(e));
    }
    lstLCOMB->setCurrentRow(c_->selected);
    lstCASEREC->clear();
    for (const std::string& item : c_->Cases()) {
        lstCASEREC->addItem(ToQ(item));
    }
    txtHead->setText(ToQ(c_->header));
    txtHead->setEnabled(c_->headerEnabled);
    chkSUB->setChecked(c_->subSection);
    Label3->setText(ToQ(c_->SectionLabel()));
    Label4->setText(ui::FromShownText(c_->listOpened));
    const auto& kinds = results::CollationKinds();
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        // Compared by address: Kind() has to refer to an entry of the CollationKinds() table, as a
        // copy would match no button.
        if (&kinds[k] == &c_->Kind()) {
            kindButtons[k]->setChecked(true);
            optRESTYPE[std::size_t(kinds[k].frame)]->setChecked(true);
            for (int f = 0; f < 3; ++f) {
                Frame2[std::size_t(f)]->setVisible(f == kinds[k].frame);
            }
        }
    }
}

// Runs one action between Pull and Push. Push also follows a file error or an early return inside
// f, so the window shows the model's state even if the action stopped halfway. Exceptions other
// than FileError pass through, and then Push is skipped.
template <class F>
void FrmPrintOut::Act(F&& f)
{
    Pull();
    try {
        f();
    } catch (const common::FileError& e) {
        s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
    }
    Push();
}

// Returns true, after telling the user why, when a checked text is not acceptable. It reads the
// model, so Pull must have run. The description is tested first and only one message appears; the
// list name counts only while secondary lists are on.
bool FrmPrintOut::Refused(bool header, bool listName)
{
    std::optional<std::string> why;
    if (header) {
        why = results::SlashRefusal("Section Description", c_->header);
    }
    if (!why && listName && c_->secondary) {
        why = results::SlashRefusal("secondary list name", c_->secondaryName);
    }
    if (why) {
        s_.prompter.Message(*why, shell::kProduct, common::Icon::Exclamation);
    }
    return why.has_value();
}

// Shows the names and blocks its caller, while the window still handles events, until a choice or
// a close. An empty vector means Select was pressed with nothing selected; nullopt means no choice
// was made.
std::optional<std::vector<std::string>> FrmPrintOut::Choose(const std::vector<std::string>& files,
                                                            bool definition)
{
    (void)definition;
    if (loop_ != nullptr) {
        // One wait at a time: a second add while the chooser waits adds nothing.
        return std::nullopt;
    }
    File1->clear();
    for (const std::string& f : files) {
        File1->addItem(ToQ(f));
    }
    FrameFiles->show();
    FrameFiles->raise();
    // Cleared before the wait, so that a close returns nullopt and not the choice made last time.
    chosen_.reset();
    QEventLoop loop;
    // Points to a local object, so it is set only around exec(); Waiting() and ChooseFiles take a
    // non-null value as a running wait.
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
    FrameFiles->hide();
    return chosen_;
}

// Answers the wait in Choose with the selected names, in list order and not in the order of the
// clicks. Without a wait it does nothing.
void FrmPrintOut::ChooseFiles(bool all)
{
    if (loop_ == nullptr) {
        return;
    }
    if (all) {
        File1->selectAll();
    }
    std::vector<std::string> files;
    for (int i = 0; i < File1->count(); ++i) {
        if (File1->item(i)->isSelected()) {
            files.push_back(B(File1->item(i)->text()));
        }
    }
    chosen_ = files;
    loop_->quit();
}

// index must be a valid position in CollationKinds(); it is not checked here.
void FrmPrintOut::SelectKind(int index)
{
    Act([&] { c_->SetKind(results::CollationKinds()[std::size_t(index)]); });
}

// Passes on only the frame; the kind button to check comes back from the model's Kind() in Push.
void FrmPrintOut::SelectFrame(int frame)
{
    Act([&] { c_->SetFrame(frame); });
}

void FrmPrintOut::AddSelectedCases()
{
    // Gathered before Act, because during a wait for files another action may run and its Push
    // would empty the case list. The numbers are positions in Cases() as Push last showed them.
    std::vector<int> rows;
    for (int i = 0; i < lstCASEREC->count(); ++i) {
        if (lstCASEREC->item(i)->isSelected()) {
            rows.push_back(i);
        }
    }
    Act([&] { c_->AddCases(rows); });
}

void FrmPrintOut::AddDefinition()
{
    Act([&] { c_->AddDefinition(); });
}

void FrmPrintOut::AddBlank()
{
    Act([&] { c_->AddBlank(); });
}

void FrmPrintOut::AddComment()
{
    // A cancelled prompt is passed on as an empty text, so the model cannot tell it from an empty
    // comment.
    const std::optional<std::string> comment = s_.prompter.InputText("Enter Comment LLine", shell::kProduct);
    Act([&] { c_->AddComment(comment.value_or("")); });
}

void FrmPrintOut::AddAll(bool withDefinition)
{
    Act([&] { c_->AddAll(withDefinition); });
}

void FrmPrintOut::Remove()
{
    Act([&] { c_->Remove(); });
}

void FrmPrintOut::Clear()
{
    Act([&] { c_->Clear(); });
}

void FrmPrintOut::PrintSelected()
{
    Act([&] {
        if (!Refused(true, false)) {
            c_->PrintSelected();
        }
    });
}

// Uses Pull alone, since no entry changes and nothing needs redrawing. With no current row it ends
// silently.
void FrmPrintOut::ViewSelected()
{
    Pull();
    if (c_->selected < 0 || c_->selected >= int(c_->entries.size())) {
        return;
    }
    const std::string file = results::EntryFile(s_.store.ModelPath, c_->entries[std::size_t(c_->selected)]);
    // An entry without a file name gets the same message as one whose file is gone.
    if (file.empty() || !common::FileExistsNoCase(file)) {
        s_.prompter.Message("Data does not exist", shell::kProduct);
        return;
    }
    // These values must be set before ShowForm: the viewer's handler reads DialogMode to decide
    // whether to open modally.
    s_.DialogFileName = common::ResolveNoCase(file).string();
    s_.DialogMode = kDataViewMode;
    s_.ShowForm("frmOUTVIEW", "Data View");
}

void FrmPrintOut::ToggleSub()
{
    Act([&] { c_->ToggleSub(); });
}

void FrmPrintOut::Move(bool up)
{
    Act([&] { up ? c_->MoveUp() : c_->MoveDown(); });
}

void FrmPrintOut::SaveList()
{
    Act([&] {
        if (!Refused(true, true)) {
            c_->SaveList();
        }
    });
}

void FrmPrintOut::OpenList()
{
    Act([&] {
        if (!Refused(false, true)) {
            // ListName() is asked inside Act, when Pull has already copied the secondary list
            // settings.
            c_->OpenList(c_->ListName());
        }
    });
}

void FrmPrintOut::CreateContents()
{
    Act([&] {
        if (Refused(true, true)) {
            return;
        }
        // The question comes only if the file exists, and any answer but Yes leaves it untouched.
        if (common::FileExistsNoCase(c_->ListBase() + ".DC3") &&
            s_.prompter.Ask("DC3 Contents Exists - Overwrite", shell::kProduct, common::Buttons::YesNo,
                            common::Icon::Question) != common::Answer::Yes) {
            return;
        }
        c_->WriteContents();
    });
}

void FrmPrintOut::PrintContents()
{
    Act([&] {
        if (!Refused(true, true)) {
            c_->PrintContents();
        }
    });
}

void FrmPrintOut::DeleteList()
{
    Act([&] {
        // The name is checked first, so a refused one is not looked up on disk. If there is no
        // list file, nothing is asked.
        if (Refused(false, true) || !common::FileExistsNoCase(c_->ListBase() + ".BPL")) {
            return;
        }
        if (s_.prompter.Ask("Delete List ?", shell::kProduct, common::Buttons::YesNo,
                            common::Icon::Question) == common::Answer::Yes) {
            c_->DeleteList();
        }
    });
}

void FrmPrintOut::Print()
{
    Act([&] {
        if (Refused(true, false)) {
            return;
        }
        // Set after the check, so a refusal message appears with the normal cursor. The catch
        // restores the cursor before rethrowing, since Act then shows its message box and the
        // override would otherwise stay on.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            c_->PrintList();
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    });
}

void FrmPrintOut::closeEvent(QCloseEvent* e)
{
    // Closing ends a wait of the file chooser.
    if (loop_ != nullptr) {
        // Only asks the loop to end. Choose resumes later, hides the frame and returns nullopt, as
        // nothing was chosen.
        loop_->quit();
    }
    if (mainWindow_ != nullptr) {
        mainWindow_->activateWindow();
    }
    QDialog::closeEvent(e);
}

}  // namespace resultsforms
