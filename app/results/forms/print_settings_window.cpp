/*
 * Runs one dialog in two layouts: the report printer's settings, or the printing of graphics and
 * of a range of saved views. The constructor builds the controls of both, fills them from the
 * session and the printer settings file, then hides the layout not asked for. Font choices gather
 * in p_, the margins join them at Save, and from there they go to the file; the graphics switches
 * write to their targets as they are clicked. Reading leaves asRead_ and, for a file not fully
 * read, a note in RefusedReads, and Save relies on both.
 */
#include "app/results/forms/print_settings_window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/lines_as_read.h"
#include "common/refused_files.h"
#include "common/text.h"
#include "ui/cp1252.h"
#include "ui/printer_canvas.h"

namespace resultsforms {

using ui::TwipsToPixels;

namespace {

// Converts each value on its own. Positions of controls inside a group box count from the corner
// of that box, not of the window.
QRect Twips(int x, int y, int w, int h)
{
    return {TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(w), TwipsToPixels(h)};
}

}  // namespace

// Mode 1 gives the graphics layout and any other value the report settings. The orientation is
// kept by reference and written on clicks and by Save, so the caller's variable must outlive the
// window. With a null main window the sideways move and the activation on Close are skipped.
FrmPRINTSET::FrmPRINTSET(shell::Session& s, int mode, std::uint8_t& orientation, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(s),
      mode_(mode),
      orientation_(orientation),
      mainWindow_(mainWindow)
{
    // The window is destroyed once it closes, so it must be created with new, and a plain pointer
    // to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kestrav - Print"));

    Label3 = new QLabel(this);
    Label3->setGeometry(Twips(120, 100, 3600, 300));
    Command1[1] = new QPushButton(QStringLiteral("Printer Selection"), this);
    Command1[1]->setGeometry(Twips(3800, 60, 1800, 380));
    connect(Command1[1], &QPushButton::clicked, this, [this] { ChoosePrinter(); });

    // Report printer settings (mode 0).
    Frame1[2] = new QGroupBox(QStringLiteral("Report Printer Settings"), this);
    Frame1[2]->setGeometry(Twips(120, 550, 5500, 2500));
    Label2 = new QLabel(Frame1[2]);
    Label2->setFrameShape(QFrame::Box);
    Label2->setGeometry(Twips(100, 300, 3600, 320));
    Command1[2] = new QPushButton(QStringLiteral("Fonts"), Frame1[2]);
    Command1[2]->setGeometry(Twips(3800, 280, 1500, 380));
    connect(Command1[2], &QPushButton::clicked, this, [this] { ChooseFont(); });
    const char* margins[] = {"Left Margin (Characters)", "Top Margin (Lines)", "Bottom Margin (Lines)"};
    // Rows are 400 twips apart: for i = 2 the label is at 800 + 800 = 1600 and its box at 1580, a
    // little higher because the box is taller.
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(margins[i]), Frame1[2]);
        l->setGeometry(Twips(100, 800 + i * 400, 2400, 300));
        txtVAL[std::size_t(i)] = new ui::NumberBox(ui::BoxKind::Whole, Frame1[2]);
        txtVAL[std::size_t(i)]->SetKeyFilter(model::KeyFilterInteger);
        txtVAL[std::size_t(i)]->setGeometry(Twips(2500, 780 + i * 400, 700, 320));
    }
    Option1[0] = new QRadioButton(QStringLiteral("Portrait"), Frame1[2]);
    Option1[1] = new QRadioButton(QStringLiteral("Landscape"), Frame1[2]);
    Option1[0]->setGeometry(Twips(3600, 800, 1500, 300));
    Option1[1]->setGeometry(Twips(3600, 1200, 1500, 300));
    Command2[0] = new QPushButton(QStringLiteral("Save Printer Setting"), Frame1[2]);
    Command2[0]->setGeometry(Twips(100, 2020, 2400, 380));
    Connect(Command2[0], [this] { Save(); });

    // Graphics print (mode 1).
    Frame1[1] = new QGroupBox(QStringLiteral("Graphics Print"), this);
    Frame1[1]->setGeometry(Twips(120, 550, 2600, 1800));
    Option2[0] = new QRadioButton(QStringLiteral("Portrait"), Frame1[1]);
    Option2[1] = new QRadioButton(QStringLiteral("Landscape"), Frame1[1]);
    Check1 = new QCheckBox(QStringLiteral("Colour Fill "), Frame1[1]);
    Check3 = new QCheckBox(QStringLiteral("Black Boundary"), Frame1[1]);
    QWidget* graphics[] = {Option2[0], Option2[1], Check1, Check3};
    for (int i = 0; i < 4; ++i) {
        graphics[i]->setGeometry(Twips(100, 300 + i * 350, 2300, 300));
    }
    Frame1[3] = new QGroupBox(QStringLiteral("Print Saved Views"), this);
    Frame1[3]->setGeometry(Twips(2850, 550, 2800, 1800));
    for (int i = 0; i < 2; ++i) {
        txtNode[std::size_t(i)] = new ui::NumberBox(ui::BoxKind::Whole, Frame1[3]);
        txtNode[std::size_t(i)]->SetKeyFilter(model::KeyFilterInteger);
        txtNode[std::size_t(i)]->setGeometry(Twips(100 + i * 1000, 650, 800, 320));
        connect(txtNode[std::size_t(i)], &ui::NumberBox::Left, this, [this] { CheckHighest(); });
    }
    auto* range = ui::HeadingsOver(Frame1[3], QStringLiteral("Lowest   Highest"), {txtNode[0], txtNode[1]});
    range->setGeometry(Twips(100, 300, 2500, 300));
    Check2 = new QCheckBox(QStringLiteral("Print Saved Views"), Frame1[3]);
    Check2->setGeometry(Twips(100, 1100, 2500, 300));
    Check4 = new QCheckBox(QStringLiteral("Autoprint-Scrolling"), this);
    Check4->setGeometry(Twips(120, 2450, 2500, 300));
    Command2[2] = new QPushButton(QStringLiteral("Print"), this);
    Command2[2]->setGeometry(Twips(2850, 2400, 1300, 380));
    Connect(Command2[2], [this] { PrintViews(); });
    Command2[1] = new QPushButton(QStringLiteral("Close"), this);
    // The report frame ends at 550 + 2500 = 3050 twips, so at 3150 this button is clear of it and
    // can serve both layouts.
    Command2[1]->setGeometry(Twips(4300, 3150, 1300, 380));
    Connect(Command2[1], [this] { Close(); });
    // Buttons in a QDialog are auto-default, so Enter in a number box could press one. The loop
    // must follow the creation of the last button, as it finds only those that exist by now,
    // including the ones inside the frames.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
    }

    // The switches take effect at once and outlast the window.
    connect(Option2[0], &QRadioButton::clicked, this, [this] { orientation_ = 1; });
    // These connections use clicked, which setChecked does not emit, so filling the controls
    // further down does not write back to the session or the caller.
    connect(Option2[1], &QRadioButton::clicked, this, [this] { orientation_ = 2; });
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) { s_.PrintColourFill = on ? 1 : 0; });
    connect(Check3, &QCheckBox::clicked, this,
            [this](bool on) { s_.store.view.ColourByGeomCode[1] = on ? 1 : 0; });
    connect(Check4, &QCheckBox::clicked, this,
            [this](bool on) { s_.store.view.AutoPrintScrolling = on ? 1 : 0; });

    // Opening: the font of result lists, then printer.set over it.
    p_.fontName = s.ListFontName;
    p_.fontSize = s.ListFontSize;
    // A line not read is said, and so is a file that cannot be read; both
    // are noted, so that Save asks before it writes what the window shows
    // over them.
    const std::filesystem::path file = s.UserFile(results::kPrinterSetFile);
    try {
        std::string unread;
        // p_ goes in as the starting values and is replaced only if a result comes back; otherwise
        // the list font set above stands. asRead_ keeps what the file held for the later write.
        if (const auto read = results::ReadPrinterSet(file, p_, &unread, &asRead_)) {
            p_ = *read;
        }
        if (!unread.empty()) {
            s.store.RefusedReads.Note(file, unread, common::Held::AllButNamed);
            s.prompter.Message(unread, shell::kProduct, common::Icon::Exclamation);
        } else {
            // A read with nothing left out drops an older note on this file, so Save does not ask
            // about a problem that is gone.
            s.store.RefusedReads.Forget(file);
        }
    } catch (const common::FileError& e) {
        s.store.RefusedReads.Note(file, e.what());
        s.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
    }
    // A setting left as shown is written back as the file holds it.
    asRead_.shown = results::PrinterSetLines(p_);
    // Margins are kept as code page 1252 text, so they are converted between encodings here and in
    // Save, not parsed as numbers.
    txtVAL[0]->setText(ui::FromWindows1252(p_.leftMargin));
    txtVAL[1]->setText(ui::FromWindows1252(p_.topMargin));
    txtVAL[2]->setText(ui::FromWindows1252(p_.bottomMargin));
    // Only 1 means portrait; any other value, such as 0 or 2, selects landscape.
    Option1[p_.orientation == 1 ? 0 : 1]->setChecked(true);
    Option2[orientation_ == 1 ? 0 : 1]->setChecked(true);
    Label2->setText(QStringLiteral(" Font - ") + ui::FromWindows1252(p_.fontName));
    Check1->setChecked(s.PrintColourFill == 1);
    Check3->setChecked(s.store.view.ColourByGeomCode[1] == 1);
    Check4->setChecked(s.store.view.AutoPrintScrolling == 1);
    txtNode[0]->setText(QString::number(s.PrintViewFirst));
    txtNode[1]->setText(QString::number(s.PrintViewLast));

    // The two layouts occupy the same area from 550 twips down, so exactly one of them may stay
    // visible.
    if (mode_ == 1) {
        Frame1[2]->hide();
        setFixedSize(TwipsToPixels(5800), TwipsToPixels(3650));
        ui::PlaceToolWindow(this, mainWindow);
        if (mainWindow != nullptr) {
            // Comes after the placing call because it replaces only the horizontal position and
            // keeps the height that call chose.
            move(mainWindow->geometry().left() + TwipsToPixels(3000), y());
        }
    } else {
        Frame1[1]->hide();
        Frame1[3]->hide();
        Check4->hide();
        Command2[2]->hide();
        setFixedSize(TwipsToPixels(5800), TwipsToPixels(3650));
        ui::PlaceModalDialog(this, mainWindow);
        if (mainWindow != nullptr) {
            move(mainWindow->geometry().left() + TwipsToPixels(3000), y());
        }
    }
    Label3->setText(QString::fromStdString(ui::PrinterOfPrintouts()));
}

// The choice applies to printouts at once, without Save. A cancelled dialog leaves chosen empty,
// so the printer stays as it was and the label just shows it again.
void FrmPRINTSET::ChoosePrinter()
{
    std::optional<std::string> chosen;
    // A function set here stands in for the system dialog; an empty result from it counts as a
    // cancel.
    if (printerDialog) {
        chosen = printerDialog();
    } else {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        if (dialog.exec() == QDialog::Accepted) {
            chosen = printer.printerName().toStdString();
        }
    }
    if (chosen) {
        ui::SetPrinterOfPrintouts(*chosen);
    }
    Label3->setText(QString::fromStdString(ui::PrinterOfPrintouts()));
}

// Changes only p_ and the label; the file and the font of result lists follow at Save. A font
// without a family, or with a name that is refused, leaves the earlier choice whole.
void FrmPRINTSET::TakeFont(const QFont& font)
{
    if (font.family().isEmpty()) {
        return;
    }
    // The settings file keeps the name in the code page: a name it cannot
    // hold whole is refused, never kept with a "?" in its place.
    if (const std::string refusal = ui::CodePageRefusal(font.family()); !refusal.empty()) {
        s_.prompter.Message(refusal, shell::kProduct, common::Icon::Exclamation);
        return;
    }
    p_.fontName = ui::ToWindows1252(font.family());
    Label2->setText(QStringLiteral(" Font - ") + font.family());
    // Both styles follow the font last chosen, off as well as on.
    p_.bold = font.bold() ? 1 : 0;
    p_.italic = font.italic() ? 1 : 0;
    p_.fontSize = float(font.pointSizeF());
}

void FrmPRINTSET::ChooseFont()
{
    std::optional<QFont> chosen;
    if (fontDialog) {
        chosen = fontDialog();
    } else {
        QFont start(ui::FromWindows1252(p_.fontName));
        // Qt needs a point size above zero, so a stored size of 0 or less opens the dialog at 8
        // points.
        start.setPointSizeF(p_.fontSize > 0 ? p_.fontSize : 8);
        bool ok = false;
        const QFont f =
            QFontDialog::getFont(&ok, start, this, QStringLiteral("Fonts"), QFontDialog::MonospacedFonts);
        if (ok) {
            chosen = f;
        }
    }
    if (chosen) {
        TakeFont(*chosen);
    }
}

// Carries the typed view range into the session. Save, Close and PrintViews call it, so until one
// of them runs the session holds the earlier numbers.
void FrmPRINTSET::Common()
{
    s_.PrintViewFirst = common::CInt(txtNode[0]->Number());
    s_.PrintViewLast = common::CInt(txtNode[1]->Number());
}

// The steps run from window to p_, then file, then session. If the user declines or the write
// fails, the method returns before the session changes, though p_ already holds the margins and
// orientation shown.
void FrmPRINTSET::Save()
{
    p_.leftMargin = ui::ToWindows1252(txtVAL[0]->text());
    p_.topMargin = ui::ToWindows1252(txtVAL[1]->text());
    p_.bottomMargin = ui::ToWindows1252(txtVAL[2]->text());
    p_.orientation = Option1[0]->isChecked() ? 1 : 2;
    const std::filesystem::path file = s_.UserFile(results::kPrinterSetFile);
    // A file whose read was refused is written once the user agrees to
    // replace it with what the window shows: nothing more is asked.
    const bool agreed = s_.store.RefusedReads.Check(file) != common::RefusedFiles::State::NotRefused;
    if (!common::AgreedToWriteOver(s_.store.RefusedReads, s_.prompter, file, "the settings shown",
                                   shell::kProduct, [&file] {
                                       std::string unread;
                                       // The settings read here are thrown away; only the text on
                                       // unread lines counts. If there is any, it is thrown as a
                                       // partial read, otherwise the returned words describe the
                                       // file's content.
                                       results::ReadPrinterSet(file, {}, &unread);
                                       if (!unread.empty()) {
                                           throw common::ReadInPart(unread);
                                       }
                                       return std::string("settings that all read");
                                   })) {
        return;
    }
    try {
        if (!common::WriteLinesAsRead(file, asRead_, results::PrinterSetLines(p_), s_.prompter,
                                      shell::kProduct, agreed)) {
            return;
        }
        // Reached only after a completed write, so after a failure the note remains and the next
        // Save asks again.
        s_.store.RefusedReads.Forget(file);
    } catch (const common::FileError& e) {
        s_.prompter.Message(e.what(), shell::kProduct, common::Icon::Exclamation);
        return;
    }
    // The graphics frame is hidden whenever the Save button shows, so these buttons still hold
    // what the constructor set: 1 stays 1 and any other value becomes 2.
    orientation_ = Option2[0]->isChecked() ? 1 : 2;
    // The font of result lists changes at once.
    s_.ListFontName = p_.fontName;
    s_.ListFontSize = p_.fontSize;
    Common();
}

// The range is stored first because closing destroys the window together with its number boxes.
void FrmPRINTSET::Close()
{
    Common();
    if (mainWindow_ != nullptr) {
        mainWindow_->activateWindow();
    }
    close();
}

// Runs when either number box is left but tests the highest number alone, against MaxNamedSets. A
// number out of range is reported and then replaced by 0.
void FrmPRINTSET::CheckHighest()
{
    if (!results::ViewNumberInRange(ui::ToWindows1252(txtNode[1]->text()), s_.store.MaxNamedSets)) {
        s_.prompter.Message("Out of Range", shell::kProduct);
        txtNode[1]->setText(QStringLiteral("0"));
    }
}

void FrmPRINTSET::PrintViews()
{
    // The scan takes its range from the session, so the typed numbers must be stored before it
    // starts.
    Common();
    // Lets waiting events, such as repaints, run before the printing begins.
    QCoreApplication::processEvents();
    if (Check2->isChecked()) {
        // With saved views ticked and no scan service set, the user is told and nothing prints;
        // there is no fall back to the plain graphics print.
        if (!s_.services.ViewScan) {
            s_.NotAvailable("Print Saved Views");
            return;
        }
        s_.services.ViewScan(2, s_.PrintViewFirst, s_.PrintViewLast);
        // Read from the session again after the scan, so the box shows the last view number as it
        // stands then.
        txtNode[1]->setText(QString::number(s_.PrintViewLast));
    } else if (!s_.services.PrintGraphics) {
        s_.NotAvailable("Print (Graphics)");
    } else {
        s_.services.PrintGraphics();
    }
}

}  // namespace resultsforms
