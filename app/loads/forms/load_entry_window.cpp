/*
 * Carries the behaviour shared by the load entry windows, while a derived window adds its value
 * boxes and answers the virtual calls. The constructor makes the label field and the buttons, the
 * derived constructor puts its boxes into Fields(), and Finish lays out and wires the whole.
 * Activate then takes an entry number from the session's DialogResult, and editEntry_ separates
 * editing from new entry. Values reach the picks through ArmedReals in the session, which other
 * windows share, so armed_ keeps track of the command this window armed.
 */
#include "app/loads/forms/load_entry_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

#include "app/loads/forms/load_form_parts.h"
#include "app/model/language/numeric_fields.h"
#include "app/session/operations.h"
#include "app/session/session.h"
#include "common/prompter.h"

namespace loadsforms {

namespace {

// The widgets of layout that Tab reaches, row by row and left to right
// (a nested layout in its place, with its own widgets in their order).
void TabStops(QLayout* layout, std::vector<QWidget*>& out)
{
    // Sorting the triples orders them by row, then column, then item index, so two items in one
    // cell keep the order in which they were added.
    std::vector<std::tuple<int, int, int>> places;  // row, column, item
    auto* grid = qobject_cast<QGridLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        // Outside a grid the row stays 0 and the column is the item index, so the sort leaves the
        // order of a box layout unchanged.
        int row = 0, column = i, rows = 0, columns = 0;
        if (grid != nullptr) {
            grid->getItemPosition(i, &row, &column, &rows, &columns);
        }
        places.emplace_back(row, column, i);
    }
    std::sort(places.begin(), places.end());
    for (const auto& [row, column, i] : places) {
        QLayoutItem* item = layout->itemAt(i);
        // Captions and other widgets without tab focus are passed over, and a spacer is neither
        // widget nor layout, so it adds nothing.
        if (QWidget* w = item->widget(); w != nullptr && (w->focusPolicy() & Qt::TabFocus) != 0) {
            out.push_back(w);
        } else if (item->layout() != nullptr) {
            TabStops(item->layout(), out);
        }
    }
}

}  // namespace

void NameControl(QWidget* w, const QString& objectName, const QString& accessibleName)
{
    w->setObjectName(objectName);
    w->setAccessibleName(accessibleName);
}

// Only makes the common controls; the window is not usable until Finish has run. The handlers set
// here call virtual methods such as LabelLimit, which is sound because they run on user input,
// after the derived object is complete.
LoadEntryWindow::LoadEntryWindow(shell::Session& s, const char* form, const char* caption, int topTwips,
                                 const char* labelCaption, QWidget* mainWindow)
    : ui::KitDialog(mainWindow, kLoadToolFlags), s_(s), mainWindow_(mainWindow), topTwips_(topTwips)
{
    setObjectName(QString::fromLatin1(form));
    setWindowTitle(QString::fromLatin1(caption));
    txtNODE = new ui::NumberBox(ui::BoxKind::Whole, this);
    NameControl(txtNODE, QStringLiteral("txtNODE(0)"), QString::fromLatin1(labelCaption));
    txtNODE->setFixedWidth(60);
    txtNODE->setText(QStringLiteral(" 0"));
    txtNODE->SetKeyFilter(model::KeyFilterInteger);
    txtNODE->SetLeaveCheck([this](std::string& text) {
        // Read from the box, while the correction goes out through `text`. With a limit of 50, the
        // label 50 passes and 51 becomes 0. Endless digits read as HUGE_VAL and so fail the same
        // test.
        const double label = FieldNumber(txtNODE);
        if (label > LabelLimit()) {
            s_.prompter.Message("Label Out of Range", shell::kProduct);
            text = "0";
        }
    });
    // textEdited is sent for the user's typing and not for setText, so filling the label from code
    // starts no lookup. While an entry is under edit the lookup is skipped, because stored values
    // would replace the ones being edited.
    connect(txtNODE, &QLineEdit::textEdited, this, [this] {
        if (editEntry_ != 0) {
            return;
        }
        typed_.Show(txtNODE, [this] {
            const double label = FieldNumber(txtNODE);
            // The range is tested on the double before TypedLabel cuts it to a whole number, so
            // ShowStoredOf is asked only for labels within the limit.
            return label >= 1 && label <= LabelLimit() && ShowStoredOf(TypedLabel());
        });
    });
    fields_ = new QGridLayout;
    fields_->addWidget(new QLabel(QString::fromLatin1(labelCaption), this), 0, 0);
    fields_->addWidget(txtNODE, 1, 0);
    Command2 = PlainButton("Enter", this);
    Command3 = PlainButton("Select", this);
    ListEdit = PlainButton("List/Edit", this);
    Command1 = PlainButton("&Close", this);
    NameControl(Command2, QStringLiteral("Command2"), QStringLiteral("Enter"));
    NameControl(Command3, QStringLiteral("Command3"), QStringLiteral("Select"));
    NameControl(Command1, QStringLiteral("Command1"), QStringLiteral("Close"));
}

void LoadEntryWindow::Finish(const char* listEditName)
{
    NameControl(ListEdit, QString::fromLatin1(listEditName), QStringLiteral("List/Edit"));
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    top->addLayout(fields_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    buttons->addWidget(ListEdit);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    top->addLayout(buttons);
    // Tab goes through the label and the values as they stand, then the
    // buttons: the buttons are made before the values.
    std::vector<QWidget*> stops;
    TabStops(fields_, stops);
    stops.insert(stops.end(), {Command2, Command3, ListEdit, Command1});
    // setTabOrder places the second widget right after the first, so the pairs must be chained
    // from front to back.
    for (std::size_t i = 1; i < stops.size(); ++i) {
        setTabOrder(stops[i - 1], stops[i]);
    }

    Connect(Command2, [this] { EnterPressed(); });
    Connect(Command3, [this] { SelectPressed(); });
    Connect(ListEdit, [this] { ListEditPressed(); });
    Connect(Command1, [this] { close(); });

    adjustSize();
    ui::PlaceModalDialog(this, mainWindow_, topTwips_);
    s_.SelectionActive = 1;
}

void LoadEntryWindow::Activate()
{
    const int k = s_.DialogResult;
    // editEntry_ is set only after OpenEntry has accepted the number, so a number that is no entry
    // does not become the one under edit.
    if (k >= 1 && OpenEntry(k)) {
        editEntry_ = k;
    }
}

// Fractions are cut, so 7.9 gives 7, while a negative number or one above 32767 gives 0. The range
// test must come before the cast, because converting an infinite or too large double to int is
// undefined.
int LoadEntryWindow::TypedLabel() const
{
    const double v = FieldNumber(txtNODE);
    return v >= 0 && v <= 32767 ? int(std::trunc(v)) : 0;
}

bool LoadEntryWindow::AddBesideHeld(const std::string& itemName, int held)
{
    return s_.prompter.Ask(loads::AddBesideHeldQuestion(itemName, held), windowTitle().toStdString(),
                           common::Buttons::YesNo, common::Icon::Question) == common::Answer::Yes;
}

ui::NumberBox* LoadEntryWindow::ValueBox(int index, const char* caption,
                                         std::function<std::string(float)> format, bool blankStays)
{
    auto* box = new ui::NumberBox(ui::BoxKind::Real, this);
    NameControl(box, QStringLiteral("txtNODCORD(%1)").arg(index), QString::fromLatin1(caption));
    box->setText(blankStays ? QString() : QStringLiteral("0"));
    box->setFixedWidth(90);
    box->SetKeyFilter(model::KeyFilterReal);
    box->SetLeaveCheck([format = std::move(format), blankStays](std::string& text) {
        // The blank test must come before the validation: from there on a text without a number
        // ends as the format of 0, and an optional value left empty would turn into a zero.
        if (blankStays && text.find_first_not_of(' ') == std::string::npos) {
            text.clear();
            return;
        }
        model::ValidateRealText(text);
        const std::optional<float> v = model::ParseRealText(text);
        text = model::AllDigitsText(v.value_or(0.0f), format(v.value_or(0.0f)));
    });
    return box;
}

// A blank box gives 0 as well, so a caller that must tell blank from zero has to look at the text.
float LoadEntryWindow::BoxValue(const ui::NumberBox* box)
{
    const std::optional<float> v = model::ParseRealText(box->Bytes());
    return v ? *v : 0.0f;
}

// The value boxes keep their contents; only the label and the entry state are reset.
void LoadEntryWindow::BackToNewEntry()
{
    txtNODE->setText(QStringLiteral(" 0"));
    s_.DialogResult = 0;
    editEntry_ = 0;
    txtNODE->setEnabled(true);
}

void LoadEntryWindow::ArmSelect(std::int16_t selectEntity, std::int16_t genTask,
                                const std::array<float, 11>& reals)
{
    BackToNewEntry();
    // Taken before the operation is armed: "Display" and "All" apply at once.
    s_.ArmedReals = reals;
    shell::ArmLoadCommand(s_, selectEntity, genTask);
    // If GenTask is no longer the requested one after the call, nothing of this window's is
    // waiting for picks, and recording it would let a later close end a command that is not its
    // own.
    if (s_.GenTask == genTask) {
        armed_.Took(s_);
    }
}

void LoadEntryWindow::HandOverWhileArmed(const std::array<float, 11>& reals)
{
    // ArmedReals is a single set in the session, so without this test a changed box here would
    // overwrite the values of a command armed since by another window.
    if (armed_.Holds(s_)) {
        s_.ArmedReals = reals;
    }
}

// Unlike BackToNewEntry this leaves the label text as it stands. armed_ takes the session last,
// when the entity, task and pick state of the new command are already in it.
void LoadEntryWindow::ArmListEdit(std::int16_t selectEntity, std::int16_t genTask, std::int16_t pickState,
                                  const std::string& status)
{
    editEntry_ = 0;
    txtNODE->setEnabled(true);
    s_.SelectEntity = selectEntity;
    s_.GenTask = genTask;
    s_.PickState[0] = pickState;
    s_.DialogResult = 0;
    s_.SetStatus(status);
    armed_.Took(s_);
}

void LoadEntryWindow::MoveOn()
{
    focusNextChild();
}

void LoadEntryWindow::closeEvent(QCloseEvent* e)
{
    ui::KitDialog::closeEvent(e);
    // The base class decides first: a refused close leaves the window open, and its command must
    // then stay armed.
    if (!e->isAccepted()) {
        return;
    }
    // A pick armed by this window would otherwise go on applying its values
    // or opening entries after the window is gone; a command armed since by
    // a menu or another window is not this window's to end.
    armed_.End(s_);
    BringForward(mainWindow_);
}

}  // namespace loadsforms
