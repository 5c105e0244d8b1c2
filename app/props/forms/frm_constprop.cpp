/*
 * Edits the integer and real constant tables, each dialog pairing a CodePanel with its own value
 * boxes, and opens the property dialogs from the menus. The panel calls INSERT to fill the boxes
 * from the store; EnterAdd goes the other way, taking a checked code from the panel, storing the
 * box texts and reporting back through Stored. The code to open at travels in the session's
 * DialogResult, so the Show functions set it before they construct a dialog. The real constant
 * dialog also runs as a single modeless viewer, held in g_viewCurve, when the task mode is not
 * model definition.
 */
#include "app/props/forms/frm_constprop.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

#include "app/model/language/numeric_fields.h"
#include "app/props/forms/code_panel.h"
#include "app/props/forms/form_support.h"
#include "app/props/forms/prop_dialogs.h"
#include "app/session/companions.h"
#include "app/session/session.h"
#include "common/errors.h"
#include "common/files.h"

namespace propsforms {

namespace {

// The real constant table open as a modeless window, if any.
QPointer<FrmGenCurve> g_viewCurve;

}  // namespace

FrmCONSTPROP::FrmCONSTPROP(shell::Session& s, QWidget* mainWindow) : ui::KitDialog(mainWindow), s_(s)
{
    setObjectName(QStringLiteral("frmCONSTPROP"));
    setWindowTitle(QStringLiteral("General IC Constants Table"));
    model::ModelStore& st = s.store;
    panel_ = new CodePanel(this, st.IntConstCount, st.MaxProps, s.prompter, "txtCODE(0)", "txtCODE(1)");
    panel_->Show = [this](std::int16_t c) { INSERT(c); };
    panel_->modelModified = &st.ModelModified;
    auto* top = new QVBoxLayout(this);
    top->addLayout(panel_->Row(this, Caption(this, "Max No of Codes", panel_->count)));
    auto* grid = new QGridLayout;
    for (int j = 0; j < 7; ++j) {
        // Indices 0 and 1 belong to the code and count boxes, so the seven constants are
        // txtCODE(2) to txtCODE(8).
        ic_[j] = WholeBox(this, QStringLiteral("txtCODE(%1)").arg(2 + j));
        ic_[j]->setAccessibleName(QStringLiteral("IC%1").arg(j));
        grid->addWidget(new QLabel(ic_[j]->accessibleName(), this), 0, j);
        grid->addWidget(ic_[j], 1, j);
    }
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* enter = Button(this, "Enter/Add to Table", "Command2");
    auto* close = Button(this, "&Close", "Command1(0)");
    buttons->addWidget(enter);
    buttons->addStretch();
    buttons->addWidget(close);
    top->addLayout(buttons);
    Connect(enter, [this] { EnterAdd(); });
    Connect(close, [this, mainWindow] {
        RaiseMainWindow(mainWindow);
        done(QDialog::Accepted);
    });

    // Open calls INSERT, which writes into ic_, so it has to follow the loop that creates those
    // boxes.
    panel_->Open(s.DialogResult);
    adjustSize();
    ui::PlaceModalDialog(this, mainWindow);
}

void FrmCONSTPROP::INSERT(std::int16_t code)
{
    // A code outside the table leaves the boxes as they are: with a full table the menu opens at
    // MaxProps + 1, and nothing is read from the store for it.
    if (code < 0 || code > s_.store.MaxProps) {
        return;
    }
    std::array<std::string, 7> ic;
    props::InsertIntConst(s_.store, code, ic);
    for (int j = 0; j < 7; ++j) {
        Put(ic_[j], ic[j]);
    }
}

void FrmCONSTPROP::EnterAdd()
{
    ui::Beep();
    // The panel refuses first, so no text is read or stored under a bad code.
    const std::optional<std::int16_t> c = panel_->EntryCode();
    if (!c) {
        return;
    }
    std::array<std::string, 7> ic;
    for (int j = 0; j < 7; ++j) {
        ic[j] = Text(ic_[j]);
    }
    // A refused store ends here, before Stored could raise the count or move on to the next code.
    if (!props::StoreIntConst(s_.store, *c, ic, s_.prompter)) {
        return;
    }
    panel_->Stored(*c);
    focusNextChild();
}

FrmGenCurve::FrmGenCurve(shell::Session& s, QWidget* mainWindow, bool viewOnly)
    : ui::KitDialog(mainWindow), s_(s), viewOnly_(viewOnly)
{
    setObjectName(QStringLiteral("frmGenCurve"));
    setWindowTitle(QStringLiteral("General RC Constants Table"));
    model::ModelStore& st = s.store;
    panel_ = new CodePanel(this, st.RealConstCount, st.MaxProps, s.prompter, "txtIntIn(0)", "txtIntIn(1)");
    panel_->Show = [this](std::int16_t c) { INSERT(c); };
    panel_->modelModified = &st.ModelModified;
    // The code is checked by the store actions, not when the box is left.
    panel_->LeaveLimit = [] { return int(std::numeric_limits<std::int16_t>::max()); };
    panel_->stopAtCount = viewOnly;
    // These replace the integer filter that the CodePanel constructor gave both boxes.
    panel_->code->SetKeyFilter(props::KeyFilterDigitsAndSigns);
    panel_->count->SetKeyFilter(props::KeyFilterDigitsAndSigns);
    auto* countCaption = Caption(this, "Max No of Codes", panel_->count);
    auto* top = new QVBoxLayout(this);
    top->addLayout(panel_->Row(this, countCaption));
    auto* grid = new QGridLayout;
    grid->addWidget(Caption(this, "X "), 1, 0);
    grid->addWidget(Caption(this, "Y"), 2, 0);
    for (int j = 0; j < 7; ++j) {
        grid->addWidget(new QLabel(QString::number(j + 1), this), 0, 1 + j, Qt::AlignHCenter);
        for (int row = 0; row < 2; ++row) {
            // X values take 0 to 6 and Y values 7 to 13: row 1 with j = 2 gives 9, the box named
            // "Y 3".
            const int i = 7 * row + j;
            v_[i] =
                RealBox(this, QStringLiteral("txtRealIn(%1)").arg(i), model::KeyFilterReal, props::CurveRule);
            v_[i]->setEnabled(!viewOnly);
            v_[i]->setAccessibleName(QStringLiteral("%1 %2").arg(row == 0 ? 'X' : 'Y').arg(j + 1));
            grid->addWidget(v_[i], 1 + row, 1 + j);
        }
    }
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* enter = Button(this, "Enter/Add to Table", "Command2(0)");
    auto* close = Button(this, "Close", "Command2(1)");
    auto* plot = Button(this, "Plot", "Command2(2)");
    buttons->addWidget(enter);
    buttons->addWidget(plot);
    buttons->addStretch();
    buttons->addWidget(close);
    top->addLayout(buttons);
    Connect(enter, [this] { EnterAdd(); });
    Connect(plot, [this] { Plot(); });
    Connect(close, [this] { done(QDialog::Accepted); });

    if (viewOnly) {
        enter->hide();
        panel_->next->hide();
        panel_->count->hide();
        countCaption->hide();
        // Put does not raise the panel's change handling, so INSERT is called directly. The viewer
        // starts at the last code and pays no heed to DialogResult.
        Put(panel_->code, std::to_string(st.RealConstCount));
        INSERT(st.RealConstCount);
    } else {
        panel_->Open(s.DialogResult);
    }
    adjustSize();
    if (viewOnly) {
        ui::PlaceToolWindow(this, mainWindow);
    } else {
        ui::PlaceModalDialog(this, mainWindow);
    }
}

void FrmGenCurve::INSERT(std::int16_t code)
{
    if (code < 0 || code > s_.store.MaxProps) {
        return;
    }
    props::CurveBoxes v;
    props::InsertCurve(s_.store, code, v);
    for (int i = 0; i < 14; ++i) {
        Put(v_[i], v[i]);
    }
}

props::CurveBoxes FrmGenCurve::Boxes() const
{
    props::CurveBoxes v;
    for (int i = 0; i < 14; ++i) {
        v[i] = Text(v_[i]);
    }
    return v;
}

void FrmGenCurve::EnterAdd()
{
    ui::Beep();
    const std::optional<std::int16_t> c = panel_->EntryCode();
    if (!c) {
        return;
    }
    props::StoreCurve(s_.store, *c, Boxes());
    panel_->Stored(*c);
    focusNextChild();
}

void FrmGenCurve::Plot()
{
    // StoreCode, unlike EntryCode, does not ask whether anything was typed, so an entry can be
    // plotted just as it was shown.
    const std::optional<std::int16_t> c = panel_->StoreCode();
    if (!c) {
        return;
    }
    const std::filesystem::path path = props::RealConstPlotPath(s_.store);
    try {
        // The boxes are plotted as they stand, stored or not. A failed write returns before the
        // graph program is started, so it is not sent to plot a file that could not be written.
        common::WriteFileAtomic(path, props::RealConstPlotText(*c, s_.store.ModelName, Boxes()));
    } catch (const common::FileError& e) {
        s_.prompter.Message(std::string("The plot file could not be written:\n") + e.what(), shell::kProduct,
                            common::Icon::Exclamation);
        return;
    }
    // The file travels with the command: the graph program plots this
    // model's file whatever model another window opens meanwhile.
    shell::StartGraphProgram(s_, path.string());
}

void ShowIntConstProp(shell::Session& s, QWidget* mainWindow, std::int16_t code)
{
    s.DialogResult = code;
    // exec returns only once the dialog is closed, so a local object is enough.
    FrmCONSTPROP dialog(s, mainWindow);
    dialog.exec();
}

void ShowGenCurve(shell::Session& s, QWidget* mainWindow, std::int16_t code)
{
    s.DialogResult = code;
    if (s.TaskMode == shell::kTaskModelDefinition) {
        FrmGenCurve dialog(s, mainWindow, false);
        dialog.exec();
        return;
    }
    // An open viewer is only raised; it keeps the code it shows, and the one passed in does not
    // reach it.
    if (g_viewCurve) {
        g_viewCurve->raise();
        g_viewCurve->activateWindow();
        return;
    }
    auto* w = new FrmGenCurve(s, mainWindow, true);
    // Deletion on close is what empties g_viewCurve, so that a later call builds a new window.
    w->setAttribute(Qt::WA_DeleteOnClose);
    g_viewCurve = w;
    w->show();
}

void CloseGenCurve()
{
    if (g_viewCurve) {
        g_viewCurve->close();
    }
}

namespace {

void FromMenu(shell::Session& s, std::int16_t code, void (*show)(shell::Session&, QWidget*, std::int16_t),
              QWidget* mainWindow)
{
    show(s, mainWindow, code);
}

}  // namespace

void MenuGeometric(shell::Session& s, QWidget* mainWindow)
{
    // One past the count is the first code beyond the table: a count of 4 opens at 5. The sum is
    // an int and is cast back to the 16 bits that the dialogs take.
    FromMenu(s, std::int16_t(s.store.GeomCount + 1), ShowGeomProp, mainWindow);
}

void MenuMaterial(shell::Session& s, QWidget* mainWindow)
{
    FromMenu(s, std::int16_t(s.store.MatCount + 1), ShowMatProp, mainWindow);
}

void MenuCoupleConstants(shell::Session& s, QWidget* mainWindow)
{
    FromMenu(s, std::int16_t(s.store.CouplePropCount + 1), ShowCoupleProp, mainWindow);
}

void MenuIntConstants(shell::Session& s, QWidget* mainWindow)
{
    FromMenu(s, std::int16_t(s.store.IntConstCount + 1), ShowIntConstProp, mainWindow);
}

void MenuRealConstants(shell::Session& s, QWidget* mainWindow)
{
    FromMenu(s, std::int16_t(s.store.RealConstCount + 1), ShowGenCurve, mainWindow);
}

void MenuRealConstantTable(shell::Session& s, QWidget* mainWindow)
{
    // The count itself is passed, so the table opens at its last code and not at a new one.
    ShowGenCurve(s, mainWindow, s.store.RealConstCount);
}

}  // namespace propsforms
