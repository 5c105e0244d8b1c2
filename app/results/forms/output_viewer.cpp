/*
 * Finds a model's formatted output files, shows one as read-only text, and searches, copies,
 * prints or deletes it. The constructor reads its request from the session and sets the dialog up
 * in one of three ways: a plain view of one given file, the definition data, or results and design
 * output. For results, the option buttons and the number become a file pattern; a single match is
 * loaded at once, several go into a list from which Select() loads one. current_ is the file
 * chosen for viewing, while loaded_ keeps what a later deletion needs, so current_ must be set
 * before Remember() and LoadFile() run. UpDate() also writes the chooser mode and result flag into
 * the shared session, and closing the dialog sets CurResults back to 1.
 */
#include "app/results/forms/output_viewer.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QSizeGrip>
#include <QTextCursor>

#include <filesystem>

#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/results/output_files.h"
#include "app/session/companions.h"
#include "app/session/session.h"
#include "app/session/status_line.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/text.h"
#include "ui/cp1252.h"

namespace resultsforms {

namespace fs = std::filesystem;
using ui::TwipsToPixels;

namespace {

// For session text held as Windows-1252 bytes, such as the font name and the current case; file
// names and file contents go through ui::FromShownText instead.
QString Q(const std::string& bytes)
{
    return ui::FromWindows1252(bytes);
}

// A file of the model's folder in the list: its name as the file system
// spells it, the bytes kept with the item.
void AddFileItem(QListWidget* list, const std::string& name)
{
    auto* item = new QListWidgetItem(ui::FromShownText(name), list);
    // Select() builds the path from these bytes and not from the caption, so a name whose shown
    // form differs from its bytes can still be found.
    item->setData(Qt::UserRole, QByteArray::fromStdString(name));
}

}  // namespace

FrmOUTVIEW::FrmOUTVIEW(shell::Session& s, QWidget* mainWindow)
    : QDialog(mainWindow), s_(s), mainWindow_(mainWindow)
{
    // close() also disposes of the dialog, so it must be created on the heap and its members must
    // not be relied on after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("File View/Print/Delete"));
    // DialogFileName has two uses: normally it holds the output kind, but with DialogMode at
    // kDataViewMode it is the path of the file to show. The mode is noted now because UpDate()
    // later stores a chooser mode in the same session field.
    kind_ = s.DialogFileName;
    dataView_ = s.DialogMode == kDataViewMode;

    const char* captions[] = {"Individual Output", "Multiple Output ", "Individual UR ", "Multiple UR "};
    const bool design = kind_ == results::kOutputMemberDesign || kind_ == results::kOutputJointDesign;
    auto* options = new QGroupBox(this);
    options->setGeometry(TwipsToPixels(120), TwipsToPixels(60), TwipsToPixels(5400), TwipsToPixels(700));
    for (int i = 0; i < 4; ++i) {
        // Design output renames only the first two options; the other two keep their usual
        // captions.
        const char* caption = design && i == 0   ? "Summary Output"
                              : design && i == 1 ? "Stress Output"
                                                 : captions[i];
        optRES[std::size_t(i)] = new QRadioButton(QString::fromLatin1(caption), options);
        // Two columns by two rows: i = 3 gives column 1 and row 1, so x = 100 + 2600 = 2700 and y
        // = 90 + 300 = 390 twips.
        optRES[std::size_t(i)]->setGeometry(TwipsToPixels(100 + (i % 2) * 2600),
                                            TwipsToPixels(90 + (i / 2) * 300), TwipsToPixels(2500),
                                            TwipsToPixels(280));
    }
    auto* resultsLabel = new QLabel(QStringLiteral("Results &No"), this);
    resultsLabel->setGeometry(TwipsToPixels(5700), TwipsToPixels(120), TwipsToPixels(1100),
                              TwipsToPixels(280));
    txtRESULTS = new ui::NumberBox(ui::BoxKind::Whole, this);
    txtRESULTS->SetKeyFilter(model::KeyFilterInteger);
    txtRESULTS->setGeometry(TwipsToPixels(6800), TwipsToPixels(100), TwipsToPixels(900), TwipsToPixels(300));
    resultsLabel->setBuddy(txtRESULTS);
    cmdBrowse = new QPushButton(QStringLiteral("Browse"), this);
    cmdBrowse->setGeometry(TwipsToPixels(7800), TwipsToPixels(90), TwipsToPixels(1100), TwipsToPixels(330));
    Command2 = new QPushButton(QStringLiteral("Load/View"), this);
    Command2->setGeometry(TwipsToPixels(9000), TwipsToPixels(90), TwipsToPixels(1200), TwipsToPixels(330));

    const int row2 = 860;
    Command5[0] = new QPushButton(QStringLiteral("Find"), this);
    Command5[1] = new QPushButton(QStringLiteral("Find Next"), this);
    Command4[0] = new QPushButton(QStringLiteral("Copy Sel Text"), this);
    Command4[1] = new QPushButton(QStringLiteral("Print Sel Text"), this);
    Command1[1] = new QPushButton(QStringLiteral("Print "), this);
    Command3 = new QPushButton(QStringLiteral("Delete Output"), this);
    Command7 = new QPushButton(QStringLiteral("Report Collation"), this);
    Command1[0] = new QPushButton(QStringLiteral("&Close"), this);
    QPushButton* row[] = {Command5[0], Command5[1], Command4[0], Command4[1],
                          Command1[1], Command3,    Command7,    Command1[0]};
    // One width for each button of row, in the same order. With gaps of 90 the buttons start at
    // 120, 1210, 2500 and so on, and the last ends at 11250, inside the 12000 twips of the dialog.
    // A new button needs an entry in both arrays.
    const int widths[] = {1000, 1200, 1500, 1500, 1000, 1500, 1800, 1000};
    int x = 120;
    for (std::size_t i = 0; i < std::size(row); ++i) {
        row[i]->setGeometry(TwipsToPixels(x), TwipsToPixels(row2), TwipsToPixels(widths[i]),
                            TwipsToPixels(360));
        // Push buttons in a QDialog are auto-default, so Enter could otherwise press one of these,
        // Delete Output among them.
        row[i]->setAutoDefault(false);
        x += widths[i] + 90;
    }
    lblDefn = new QLabel(QStringLiteral("Formatted Definition Data:"), this);
    lblDefn->setGeometry(TwipsToPixels(120), TwipsToPixels(1300), TwipsToPixels(11000), TwipsToPixels(280));
    lblDefn->hide();
    Label1 = new QLabel(this);
    Label1->setGeometry(TwipsToPixels(120), TwipsToPixels(1600), TwipsToPixels(11000), TwipsToPixels(280));

    // Read-only: the text is selected with the mouse and copied, never edited.
    lstEVLIST = new QPlainTextEdit(this);
    lstEVLIST->setReadOnly(true);
    lstEVLIST->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(
        Q(s.ListFontName == "LinePrinter" || s.ListFontName.empty() ? "Liberation Mono" : s.ListFontName));
    // If the named font is not installed, the hint steers Qt to another fixed-pitch one, so the
    // columns of the listing still line up.
    font.setStyleHint(QFont::Monospace);
    // A size of zero or less in the session falls back to 8 points.
    font.setPointSizeF(s.ListFontSize > 0 ? s.ListFontSize : 8);
    lstEVLIST->setFont(font);

    FrameFiles = new QGroupBox(QStringLiteral("Sub-Case Results"), this);
    FrameFiles->setGeometry(TwipsToPixels(3000), TwipsToPixels(1900), TwipsToPixels(5000),
                            TwipsToPixels(3000));
    File1 = new QListWidget(FrameFiles);
    File1->setGeometry(TwipsToPixels(100), TwipsToPixels(300), TwipsToPixels(4800), TwipsToPixels(2100));
    Command6[0] = new QPushButton(QStringLiteral("Select"), FrameFiles);
    Command6[1] = new QPushButton(QStringLiteral("Cancel"), FrameFiles);
    Command6[0]->setGeometry(TwipsToPixels(800), TwipsToPixels(2500), TwipsToPixels(1400),
                             TwipsToPixels(360));
    Command6[1]->setGeometry(TwipsToPixels(2800), TwipsToPixels(2500), TwipsToPixels(1400),
                             TwipsToPixels(360));
    FrameFiles->hide();
    Grip = new QSizeGrip(this);

    // Only the number box reports changes. The option buttons have no connection of their own;
    // their state is read when UpDate(), Option() or Remember() runs.
    connect(txtRESULTS, &ui::NumberBox::Changed, this, [this] { UpDate(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(Command2, &QPushButton::clicked, this, [this] { LoadView(); });
    connect(Command6[0], &QPushButton::clicked, this, [this] { Select(false); });
    connect(Command6[1], &QPushButton::clicked, this, [this] { Select(true); });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { Select(false); });
    connect(Command5[0], &QPushButton::clicked, this, [this] { Find(); });
    connect(Command5[1], &QPushButton::clicked, this, [this] { FindNext(); });
    connect(Command4[0], &QPushButton::clicked, this, [this] { CopySelection(); });
    connect(Command4[1], &QPushButton::clicked, this, [this] { PrintSelection(); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { PrintFile(); });
    connect(Command3, &QPushButton::clicked, this, [this] { DeleteOutput(); });
    connect(Command7, &QPushButton::clicked, this, [this] { ReportCollation(); });
    connect(Command1[0], &QPushButton::clicked, this, [this] { close(); });

    // Form load: 0.7 of the screen high, 12000 twips wide.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int height = screen != nullptr ? int(screen->availableGeometry().height() * 0.7) : 600;
    // resizeEvent() uses lstEVLIST and Grip without a null check, so both must exist before the
    // dialog gets a size.
    resize(TwipsToPixels(12000), height);
    txtRESULTS->setText(QString::number(s.OutSelNumber));
    // A stored option outside 0 to 3 selects the first button, which keeps the array index in
    // range.
    optRES[std::size_t(s.OutSelKind >= 0 && s.OutSelKind <= 3 ? s.OutSelKind : 0)]->setChecked(true);

    if (dataView_) {
        // One file, read-only, for report collation.
        for (QWidget* w : std::initializer_list<QWidget*>{options, resultsLabel, txtRESULTS, cmdBrowse,
                                                          Command2, Command3, Command7}) {
            w->hide();
        }
        freeHeight_ = 500;
        setWindowTitle(QStringLiteral("Data View"));
        // Each button keeps its x, so the places of the hidden Delete Output and Report Collation
        // stay empty in the row.
        for (QPushButton* b : row) {
            b->move(b->x(), TwipsToPixels(60));
        }
        Label1->move(Label1->x(), TwipsToPixels(100) + TwipsToPixels(360));
        // No Remember() here: loaded_ serves deletion only, and the delete button is hidden in
        // this mode.
        current_ = s.DialogFileName;
        LoadFile();
        lstEVLIST->setGeometry(TwipsToPixels(60), TwipsToPixels(freeHeight_), width() - TwipsToPixels(250),
                               std::max(100, height - TwipsToPixels(freeHeight_)));
        ui::PlaceModalDialog(this, mainWindow);
        return;
    }
    // Changing a window flag hides a widget that is already visible, so it is done while the
    // dialog is still being built.
    setWindowFlag(Qt::Tool, true);
    lstEVLIST->setGeometry(TwipsToPixels(60), TwipsToPixels(freeHeight_), width() - TwipsToPixels(250),
                           std::max(100, height - TwipsToPixels(freeHeight_)));
    if (design) {
        setWindowTitle(windowTitle() + QStringLiteral(" - Design Output"));
    } else if (kind_ != results::kOutputDefinition) {
        setWindowTitle(windowTitle() + QStringLiteral(" - Std Results Output"));
    } else {
        s.loads.CurComb.clear();
        ext_ = results::kDefinitionExt;
        txtRESULTS->setText({});
        // The search runs during construction because the controls that would start one are hidden
        // for this kind. An empty number is passed, as definition data does not belong to a result
        // case.
        const std::vector<std::string> files = results::MatchingFiles(
            s.store.ModelDir, results::OutputPatterns(s.store.ModelName, results::kDefinitionExt, ""));
        fileCount_ = files.size();
        lblDefn->show();
        options->hide();
        cmdBrowse->hide();
        Command2->hide();
        resultsLabel->hide();
        txtRESULTS->hide();
        File1->clear();
        for (const std::string& f : files) {
            AddFileItem(File1, f);
        }
        // One match is opened at once and none is reported; with several, nothing is loaded until
        // Select() takes one from the list.
        if (files.size() == 1) {
            current_ = (fs::path(s.store.ModelDir) / files[0]).string();
            lblDefn->setText(lblDefn->text() + QStringLiteral("  ") + ui::FromShownText(files[0]));
            Remember(true);
            LoadFile();
        } else if (files.empty()) {
            Label1->setText(QStringLiteral("No formatted definition data file"));
            s.prompter.Message("No formatted definition data file of model " + s.store.ModelName +
                                   " exists: there is nothing to view or print",
                               shell::kProduct, common::Icon::Information);
        } else {
            FrameFiles->show();
        }
    }
    ui::PlaceModalDialog(this, mainWindow);
}

// Repeats the reset of closeEvent() for a dialog destroyed without being closed, for example
// together with its parent.
FrmOUTVIEW::~FrmOUTVIEW()
{
    s_.store.view.CurResults = 1;
}

// Gives the index of the checked button, or 0 if none is checked, so callers can always use it as
// a choice.
int FrmOUTVIEW::Option() const
{
    for (int i = 0; i < 4; ++i) {
        if (optRES[std::size_t(i)]->isChecked()) {
            return i;
        }
    }
    return 0;
}

// Turns the output kind and the checked option into the file extension, the mode for the case
// chooser and the result flag. If the pair has no entry, the earlier values stay. Browse(),
// LoadView() and DeleteOutput() call it first so that they work with the present buttons.
void FrmOUTVIEW::UpDate()
{
    if (const auto c = results::OutputFileChoice(kind_, Option())) {
        ext_ = c->ext;
        s_.DialogMode = c->chooserMode;
        s_.store.view.CurResults = c->flag;
    }
}

void FrmOUTVIEW::Browse()
{
    UpDate();
    if (!s_.services.SelectCase) {
        s_.NotAvailable("Retrieve Processed Results");
        return;
    }
    // The chooser may change DialogMode, and a negative value afterwards counts as a cancel just
    // as a false return does; the copy lets both be undone.
    const std::int16_t mode = s_.DialogMode;
    if (!s_.services.SelectCase(mode) || s_.DialogMode < 0) {
        // A cancelled choice leaves the number as it was.
        s_.DialogMode = mode;
        return;
    }
    // The chosen case is taken from loads.CurComb, put into the box and then loaded exactly as a
    // typed number would be.
    txtRESULTS->SetProgramText(Q(s_.loads.CurComb));
    LoadView();
}

void FrmOUTVIEW::LoadView()
{
    UpDate();
    const std::string number = common::Trim(ui::ToWindows1252(txtRESULTS->text()));
    // Kept apart from the box, since the user may type another number while the list is open;
    // Remember() must record the one that was searched for.
    listedNumber_ = number;
    const std::vector<std::string> files =
        results::MatchingFiles(s_.store.ModelDir, results::OutputPatterns(s_.store.ModelName, ext_, number));
    fileCount_ = files.size();
    File1->clear();
    for (const std::string& f : files) {
        AddFileItem(File1, f);
    }
    if (files.size() == 1) {
        current_ = (fs::path(s_.store.ModelDir) / files[0]).string();
        Remember(true);
        LoadFile();
    } else if (files.empty()) {
        // Nothing listed: what is on show stays, and the user is told why.
        FrameFiles->hide();
        s_.prompter.Message("No formatted output file of this kind exists for " +
                                (number.empty() ? std::string("the results") : "results " + number) +
                                ": there is nothing to view",
                            shell::kProduct, common::Icon::Information);
    } else {
        FrameFiles->show();
        FrameFiles->raise();
    }
}

// Records the file in current_ with the index entry it belongs to. The option is read at this
// moment, so switching buttons afterwards does not change which mark a deletion clears.
void FrmOUTVIEW::Remember(bool onlyFile)
{
    Loaded l;
    l.file = current_;
    l.onlyFile = onlyFile;
    if (const auto c = results::OutputFileChoice(kind_, Option())) {
        l.indexExt = results::IndexOfChooser(c->chooserMode);
        l.flag = c->flag;
        const std::string& number = listedNumber_;
        // Only one to five digits become an item number, so std::stoi can neither fail nor
        // overflow: "12" gives 12, while "12A" or "123456" leaves the default of item.
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos &&
            number.size() < 6) {
            l.item = std::stoi(number);
        }
    }
    loaded_ = l;
}

void FrmOUTVIEW::Select(bool cancel)
{
    if (cancel) {
        FrameFiles->hide();
    }
    QListWidgetItem* item = File1->currentItem();
    // The current item of a list need not be selected, so both are tested; without a selection the
    // text on show stays.
    if (item == nullptr || !item->isSelected()) {
        return;
    }
    current_ = (fs::path(s_.store.ModelDir) / item->data(Qt::UserRole).toByteArray().toStdString()).string();
    // lblDefn is visible for definition data only, so for the other kinds this changes nothing on
    // screen.
    lblDefn->setText(QStringLiteral("Formatted Definition Data:  ") + ui::FromShownText(current_));
    // With several matches onlyFile is false, and deleting one of them leaves the mark in the
    // index for the rest.
    Remember(fileCount_ == 1);
    LoadFile();
}

// Shows the file in current_. An empty or missing path only closes the list, and an unreadable
// file is reported; in both cases the previous text and label stay.
void FrmOUTVIEW::LoadFile()
{
    FrameFiles->hide();
    if (current_.empty() || !common::FileExistsNoCase(current_)) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The stored name may differ in case from the one on disk, so the real path is looked up
    // before reading.
    const fs::path file = common::ResolveNoCase(current_);
    const std::optional<std::string> text = results::ReadOutputText(file);
    // Qt stacks override cursors, so this must match the call above on every path; doing it before
    // the test also keeps the wait cursor off the message box.
    QApplication::restoreOverrideCursor();
    if (!text) {
        s_.prompter.Message("Cannot read " + file.string(), shell::kProduct, common::Icon::Exclamation);
        return;
    }
    // An output file names the model by its path's bytes.
    lstEVLIST->setPlainText(ui::FromShownText(*text));
    Label1->setText(ui::FromShownText(shell::AbbreviatePath(0, current_)));
}

void FrmOUTVIEW::Find()
{
    const std::optional<std::string> answer = s_.prompter.InputText("Find What", "File Search");
    if (!answer || answer->empty()) {
        return;
    }
    search_ = *answer;
    // The search starts at the cursor, not at the top. Setting searchPos_ also tells FindNext()
    // that there is something to look for; a cancelled or empty answer leaves the previous search
    // as it was.
    searchPos_ = std::size_t(lstEVLIST->textCursor().position());
    SearchS();
}

void FrmOUTVIEW::FindNext()
{
    if (!searchPos_) {
        // Nothing to look for yet: ask as Find does.
        Find();
        // Find() has already searched once, so going on would skip to the second match, or use an
        // unset position after a cancel.
        return;
    }
    SearchS();
}

// Looks for search_ from searchPos_, which must be set, and selects the match. There is no wrap to
// the top: after a miss the position is unchanged and the message comes again on the next try.
void FrmOUTVIEW::SearchS()
{
    const std::string text = ui::ToWindows1252(lstEVLIST->toPlainText());
    const std::optional<std::size_t> p = results::FindNoCase(text, search_, *searchPos_);
    if (!p) {
        s_.prompter.Message("String not found.", shell::kProduct);
        return;
    }
    QTextCursor c = lstEVLIST->textCursor();
    // The byte offset of the match serves directly as a cursor position, which relies on the
    // converted text having one byte for each character of the document.
    c.setPosition(int(*p));
    c.setPosition(int(*p + search_.size()), QTextCursor::KeepAnchor);
    lstEVLIST->setTextCursor(c);
    // Moves on by one character, not by the length of the match, so overlapping matches are found:
    // a match at 40 makes the next search start at 41.
    searchPos_ = *p + 1;
    lstEVLIST->setFocus();
}

void FrmOUTVIEW::CopySelection()
{
    lstEVLIST->setFocus();
    QApplication::clipboard()->clear();
    // Qt separates the lines of selected text with U+2029, which other programs may not take as a
    // line break. With nothing selected, the clipboard ends up without its former contents.
    QApplication::clipboard()->setText(lstEVLIST->textCursor().selectedText().replace(QChar(0x2029), '\n'));
}

void FrmOUTVIEW::PrintSelection()
{
    lstEVLIST->setFocus();
    const std::string text =
        ui::ToShownText(lstEVLIST->textCursor().selectedText().replace(QChar(0x2029), '\n'));
    // A factory set by the caller replaces the real printer; a null result from either ends the
    // job without a message.
    std::unique_ptr<ui::LinePrinter> printer = printer_ ? printer_() : ui::OpenLinePrinter(this);
    if (!printer) {
        return;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
        lines.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    // The piece after the last line feed. "a" LF "b" gives two lines, a trailing line feed adds an
    // empty one, and an empty selection still gives one empty line.
    lines.push_back(text.substr(start));
    // Always portrait; the graphics orientation is not touched by a listing.
    ui::PrintListing(*printer, "", lines, s_.ListFontName, s_.ListFontSize);
}

// Prints the whole file from disk, not the text in the window. The existence test also catches a
// file that DeleteOutput() has removed, since current_ is not cleared there.
void FrmOUTVIEW::PrintFile()
{
    if (current_.empty() || !common::FileExistsNoCase(current_)) {
        s_.prompter.Message("No output file is on show: Load/View one to print it", shell::kProduct,
                            common::Icon::Information);
        return;
    }
    shell::PrintFileUnderHeader(s_, current_);
}

// Definition data is deleted through current_ and the dialog then closes. Other output is deleted
// through loaded_, because its mark in the model's index may have to go too, and the dialog stays
// open for the next file.
void FrmOUTVIEW::DeleteOutput()
{
    if (kind_ == results::kOutputDefinition) {
        if (!current_.empty() && common::FileExistsNoCase(current_) &&
            s_.prompter.Ask("Delete " + current_ + " ?", shell::kProduct, common::Buttons::YesNo,
                            common::Icon::Question) == common::Answer::Yes) {
            try {
                common::DeleteFileExact(current_);
            } catch (const common::FileError& e) {
                s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
                return;
            }
            close();
        }
        return;
    }
    UpDate();
    if (!loaded_ || loaded_->file.empty() || !common::FileExistsNoCase(loaded_->file)) {
        return;
    }
    if (s_.prompter.Ask("Delete " + loaded_->file + " ?", shell::kProduct, common::Buttons::YesNo,
                        common::Icon::Question) != common::Answer::Yes) {
        return;
    }
    try {
        // The file goes first and the mark after it, so a failed deletion leaves the index still
        // naming an existing file.
        if (!common::DeleteFileExact(loaded_->file)) {
            return;
        }
        // The mark of the output goes with the only file of its case or SET.
        if (loaded_->onlyFile && loaded_->item >= 0) {
            results::ClearIndexFlag(s_.store.ModelPath, loaded_->indexExt, loaded_->item, loaded_->flag);
        }
    } catch (const common::FileError& e) {
        s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return;
    }
    // Without a record, a second press of Delete Output does nothing until another file is loaded.
    loaded_.reset();
    if (fileCount_ > 0) {
        --fileCount_;
    }
    txtRESULTS->setText({});
    Label1->setText({});
}

void FrmOUTVIEW::ReportCollation()
{
    // close() disposes of this dialog, so the session is held in a local reference for the call
    // that follows it.
    shell::Session& s = s_;
    if (mainWindow_ != nullptr) {
        mainWindow_->activateWindow();
    }
    close();
    s.ShowForm("frmPrintOut", "Report Collation");
}

// Stretches the text to the new size while its top left corner stays put; freeHeight_ is the strip
// above it, in twips, kept for the buttons and labels.
void FrmOUTVIEW::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (width() > TwipsToPixels(110)) {
        lstEVLIST->resize(width() - TwipsToPixels(250), lstEVLIST->height());
    }
    // A window no taller than that strip leaves no room for text, so the last height is kept
    // instead of a zero or negative one.
    if (height() > TwipsToPixels(freeHeight_)) {
        lstEVLIST->resize(lstEVLIST->width(), height() - TwipsToPixels(freeHeight_));
    }
    // No layout manages the grip, so it has to be moved to the corner by hand at every resize.
    Grip->move(width() - Grip->sizeHint().width(), height() - Grip->sizeHint().height());
}

// Undoes the result flag that UpDate() put into the shared view state, then brings the main window
// forward, except in data view.
void FrmOUTVIEW::closeEvent(QCloseEvent* e)
{
    s_.store.view.CurResults = 1;
    if (mainWindow_ != nullptr && !dataView_) {
        mainWindow_->activateWindow();
    }
    QDialog::closeEvent(e);
}

}  // namespace resultsforms
