/*
 * Builds the frame that the dialogs for sets of load cases share, with the list helpers and file
 * steps they use. A list widget is its own data store: lines go in through Store and come back
 * through LineAt, with the case number and factor held on the item beside its text. A dialog is
 * made in two stages: the constructor makes the plain controls, then the derived class calls
 * Finish, which makes the two lists, connects the signals and fills the lists. A step of the
 * up-down control runs through StepThroughIndex, which changes the session's current combination,
 * and then refills the lists.
 */
#include "app/loads/forms/case_set_dialog.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include "app/loads/case_selection.h"
#include "app/loads/combinations.h"
#include "app/model/language/numeric_fields.h"
#include "app/model/store/model_store.h"
#include "common/prompter.h"
#include "common/text.h"
#include "ui/cp1252.h"

#include <algorithm>

namespace loadsforms {

namespace {

// The numbers ride on the item in roles of their own, so nothing has to be parsed back out of the
// displayed text, which may be rounded or padded.
constexpr int kCaseRole = Qt::UserRole;
constexpr int kFactorRole = Qt::UserRole + 1;

QFont ListFont()
{
    return QFont(QStringLiteral("Liberation Mono"), 9);
}

// Sets text, case number and factor together. AppendLine and SetLine both come through here, so a
// line's text cannot part from its numbers.
void Store(QListWidgetItem* item, const loads::CaseLine& line)
{
    item->setText(ui::FromWindows1252(line.text));
    item->setData(kCaseRole, int(line.caseNo));
    item->setData(kFactorRole, line.factor);
}

}  // namespace

QListWidget* MakeCaseList(QWidget* parent, const char* name, int columns, int rows)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setFont(ListFont());
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const QFontMetrics fm(list->font());
    // One advance of 'M' serves for each column because the font is monospaced: 20 columns of 7
    // pixels give 20 * 7 + 24 = 164. Another font here would break the alignment of lines and
    // heads.
    list->setFixedWidth(fm.horizontalAdvance(QLatin1Char('M')) * columns + 24);
    list->setFixedHeight(fm.height() * rows + 8);
    return list;
}

QLabel* MakeColumnHead(QWidget* parent, const QString& text)
{
    auto* head = new QLabel(text, parent);
    head->setFont(ListFont());
    // Over the first character of the list's lines: past its frame and margin.
    head->setIndent(5);
    return head;
}

void AppendLine(QListWidget* list, const loads::CaseLine& line)
{
    auto* item = new QListWidgetItem;
    Store(item, line);
    // The list owns the item from here on; clear() deletes it, while takeItem gives it back to the
    // caller.
    list->addItem(item);
}

void SetLine(QListWidget* list, int row, const loads::CaseLine& line)
{
    // A row outside the list yields a null item and is left alone.
    if (QListWidgetItem* item = list->item(row)) {
        Store(item, line);
    }
}

std::string CaseRefusal(const ui::NumberBox* box, const std::string& text)
{
    // Blank text counts as out of range too, not as a bad number. So "" and a readable "250" give
    // the range text, while " 2.5 " gets the box's own message followed by "2.5" in quotes,
    // trimmed.
    if (common::Trim(text).empty() || ui::ReadBoxText(ui::BoxKind::Whole, text)) {
        return loads::kCaseOutOfRange;
    }
    return ui::ToWindows1252(box->RefusalMessage()) + ": \"" + common::Trim(text) + "\"";
}

loads::CaseLine LineAt(const QListWidget* list, int row)
{
    const QListWidgetItem* item = list->item(row);
    // A row that does not exist reads as a default line instead of failing.
    if (item == nullptr) {
        return {};
    }
    return loads::CaseLine{ui::ToWindows1252(item->text()), std::int16_t(item->data(kCaseRole).toInt()),
                           item->data(kFactorRole).toFloat()};
}

std::vector<loads::CaseLine> AllLines(const QListWidget* list)
{
    std::vector<loads::CaseLine> lines;
    for (int i = 0; i < list->count(); ++i) {
        lines.push_back(LineAt(list, i));
    }
    return lines;
}

void FillList(QListWidget* list, const std::vector<loads::CaseLine>& lines)
{
    // Deletes the old items, so no item pointer may be kept across a refill. Losing the current
    // item can also emit currentRowChanged with -1, which a connected handler has to accept.
    list->clear();
    for (const loads::CaseLine& l : lines) {
        AppendLine(list, l);
    }
}

std::vector<int> SelectedRows(const QListWidget* list)
{
    std::vector<int> rows;
    // Going through the rows from the top gives ascending numbers whatever order the lines were
    // clicked in.
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected()) {
            rows.push_back(i);
        }
    }
    return rows;
}

void MakeCurrent(QListWidget* list, int row)
{
    // Without NoUpdate, an extended-selection list would drop its selection and select this row
    // instead.
    list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
}

QPushButton* MakeButton(QWidget* parent, const char* caption, const char* name)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(b->text().remove(QLatin1Char('&')));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field could
    // then press one of them.
    b->setAutoDefault(false);
    return b;
}

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType type, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setArrowType(type);
    b->setAccessibleName(type == Qt::UpArrow ? QStringLiteral("Move up") : QStringLiteral("Move down"));
    // A click on an arrow leaves the keyboard focus where it was, normally on the list whose line
    // is being moved.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QString CountText(int count)
{
    return QStringLiteral("No of Cases =") + QString::fromLatin1(common::Str(std::int32_t(count)));
}

int FollowNumberBox(ui::NumberBox* box, ui::UpDown* upDown, int maxSets)
{
    const double v = box->Number();
    if (v > maxSets) {
        box->SetProgramText(QString::number(maxSets));
    }
    // v is still the number as first read, so the clamp is needed even after the box was
    // rewritten. With maxSets 100, 250 turns the box and the control to 100; -3 leaves the box
    // text and sets the control to 0.
    upDown->SetValue(int(std::clamp(v, 0.0, double(maxSets))));
    return upDown->Value();
}

void ReportFailure(const CaseSetEnv& env, const std::exception& e, const char* title)
{
    env.ctx.prompter.Message(e.what(), title, common::Icon::Exclamation);
}

std::optional<std::int16_t> StepThroughIndex(CaseSetEnv& env, ui::UpDown* upDown, bool up, int shown,
                                             std::string_view indexExt, std::int16_t request,
                                             bool (*read)(loads::LoadContext&, std::int16_t),
                                             const char* title)
{
    std::optional<std::int16_t> found;
    try {
        found = loads::NextInUse(env.ctx, indexExt, upDown->Value(), up);
    } catch (const std::exception& e) {
        ReportFailure(env, e, title);
    }
    // An index that could not be read ends here as well, after its message: found is still empty,
    // and the control goes back as if no entry existed.
    if (!found) {
        upDown->SetValue(shown);
        return std::nullopt;
    }
    loads::LoadSession& ses = env.ctx.session;
    // Number and request code are put in place before the read, which is given only the context
    // and its mode.
    ses.CurComb = std::to_string(*found);
    env.DialogMode = request;
    bool done = false;
    try {
        done = read(env.ctx, 1);
    } catch (const std::exception& e) {
        ReportFailure(env, e, title);
    }
    if (!done) {
        // The entry's file is missing or unreadable: no members of another
        // combination may be shown under its number.
        ses.CombCount = 0;
        ses.CurCombTitle.clear();
    }
    upDown->SetValue(*found);
    // Returned even when the read failed, so that the caller refills its lists from the emptied
    // combination and not from the previous one.
    return found;
}

bool PickThroughSelection(CaseSetEnv& env, std::int16_t request)
{
    return loads::PickWithoutHeldMembers(env.ctx.session, env.DialogMode, request, [&env, request] {
        if (env.SelectCase) {
            env.SelectCase(request);
        }
    });
}

bool SaveThroughSelection(CaseSetEnv& env, const std::vector<loads::CaseLine>& lines, std::int16_t request,
                          const char* title)
{
    try {
        // The lines must be in the session before the selection dialog opens, because that dialog
        // writes the current combination. On a failure here DialogMode is untouched and no dialog
        // appears.
        loads::HandOverLines(env.ctx, lines, request == 6);
    } catch (const std::exception& e) {
        ReportFailure(env, e, title);
        return false;
    }
    env.DialogMode = request;
    if (env.SelectCase) {
        env.SelectCase(request);
    }
    // True says that the lines were handed over, not that a file was written: the answer of
    // SelectCase is not looked at.
    return true;
}

void RemoveSelected(QListWidget* list, const std::function<void()>& afterEach)
{
    int i = 0;
    // The index stands still after a removal, because the next line slides into its place. With
    // rows 1 and 2 of four selected, i stays at 1 for both removals and then passes the old row 3.
    // The count is read afresh each turn.
    while (i < list->count()) {
        if (list->item(i)->isSelected()) {
            // takeItem gives up ownership, so the item is deleted here. afterEach then sees the
            // shortened list.
            delete list->takeItem(i);
            if (afterEach) {
                afterEach();
            }
        } else {
            ++i;
        }
    }
}

void SwapLines(QListWidget* list, int a, int b)
{
    // A copy, not a reference: row a is overwritten before its line is written to row b.
    const loads::CaseLine la = LineAt(list, a);
    SetLine(list, a, LineAt(list, b));
    SetLine(list, b, la);
}

// The lists do not exist yet, and FillLists cannot be called because the derived object is not
// built; both wait for Finish. The layout is copied but its texts are plain pointers, so they must
// outlive the dialog.
CaseSetDialog::CaseSetDialog(CaseSetEnv env, QWidget* mainWindow, const CaseSetLayout& layout)
    : ui::KitDialog(mainWindow, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      env_(std::move(env)),
      mainWindow_(mainWindow),
      layout_(layout)
{
    setWindowTitle(QString::fromLatin1(layout.caption));
    setObjectName(QString::fromLatin1(layout.formName));
    txtComb = new ui::NumberBox(ui::BoxKind::Whole, this);
    txtComb->setObjectName(QStringLiteral("txtComb"));
    txtComb->setAccessibleName(QString::fromLatin1(layout.caption));
    txtComb->setReadOnly(true);
    txtComb->setFixedWidth(50);
    txtComb->SetKeyFilter(model::KeyFilterInteger);
    UpDown1 = new ui::UpDown(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    // Uses env_, since the parameter env has already been moved from.
    UpDown1->SetRange(0, env_.ctx.store.MaxNamedSets);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtLDESC = new QLabel(QStringLiteral(" "), this);
    txtLDESC->setObjectName(QStringLiteral("txtLDESC"));
    txtLDESC->setFrameShape(QFrame::Panel);
    txtLDESC->setFrameShadow(QFrame::Sunken);
    txtLDESC->setMinimumWidth(200);
    // Descriptions are shown as typed, never as markup.
    Label3->setTextFormat(Qt::PlainText);
    txtLDESC->setTextFormat(Qt::PlainText);
    lblNCASE = new QLabel(QStringLiteral(" No of Load Cases ="), this);
    lblNCASE->setObjectName(QStringLiteral("lblNCASE"));
    Command3 = MakeButton(this, "&Close", "Command3");
}

void CaseSetDialog::Finish(QLayout* boxes, const std::vector<QPushButton*>& fileButtons)
{
    auto* head = new QHBoxLayout;
    head->addWidget(txtComb);
    head->addWidget(UpDown1);
    head->addWidget(Label3, 1);

    auto* caseBox = new QGroupBox(QString::fromLatin1(layout_.caseBoxTitle), this);
    auto* caseLay = new QVBoxLayout(caseBox);
    caseLay->addWidget(MakeColumnHead(caseBox, QString::fromLatin1(layout_.caseHead)));
    lstCASEREC = MakeCaseList(caseBox, "lstCASEREC", layout_.caseColumns, 14);
    caseLay->addWidget(lstCASEREC);

    auto* listBox = new QGroupBox(QString::fromLatin1(layout_.listBoxTitle), this);
    auto* listLay = new QGridLayout(listBox);
    listLay->addWidget(MakeColumnHead(listBox, QString::fromLatin1(layout_.listHead)), 0, 0);
    lstLCOMB = MakeCaseList(listBox, "lstLCOMB", layout_.listColumns, 14);
    // The list spans three grid rows, so the arrows stand beside its upper part and the stretch in
    // row 3 takes up the rest.
    listLay->addWidget(lstLCOMB, 1, 0, 3, 1);
    cmdUPDWN[0] = MakeArrow(listBox, Qt::UpArrow, "cmdUPDWN0");
    cmdUPDWN[1] = MakeArrow(listBox, Qt::DownArrow, "cmdUPDWN1");
    listLay->addWidget(cmdUPDWN[0], 1, 1);
    listLay->addWidget(cmdUPDWN[1], 2, 1);
    listLay->setRowStretch(3, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(caseBox);
    middle->addLayout(boxes);
    middle->addWidget(listBox);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    for (QPushButton* b : fileButtons) {
        bottom->addWidget(b);
    }
    bottom->addWidget(Command3);

    auto* top = new QVBoxLayout(this);
    top->addLayout(head);
    top->addLayout(middle);
    top->addLayout(bottom);

    Connect(cmdUPDWN[0], [this] { MoveLine(-1); });
    Connect(cmdUPDWN[1], [this] { MoveLine(1); });
    Connect(Command3, [this] {
        if (mainWindow_ != nullptr) {
            mainWindow_->raise();
            mainWindow_->activateWindow();
        }
        accept();
    });
    // currentRowChanged covers the keyboard, itemClicked a click on the line that is already
    // current. A click on another line can raise both, so CaseClicked and LineClicked must bear
    // being called twice for one row.
    connect(lstCASEREC, &QListWidget::currentRowChanged, this, [this](int row) { CaseClicked(row); });
    connect(lstCASEREC, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { CaseClicked(lstCASEREC->row(item)); });
    ui::ConnectAction(this, lstCASEREC, &QListWidget::itemDoubleClicked, [this] { AddFromList(); });
    connect(lstLCOMB, &QListWidget::currentRowChanged, this, [this](int row) { LineClicked(row); });
    connect(lstLCOMB, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { LineClicked(lstLCOMB->row(item)); });
    connect(txtComb, &ui::NumberBox::Changed, this, [this] { ShowCurrent(); });
    connect(UpDown1, &ui::UpDown::Up, this, [this] { Step(true); });
    connect(UpDown1, &ui::UpDown::Down, this, [this] { Step(false); });

    adjustSize();
    setFixedSize(sizeHint());
    ui::PlaceModalDialog(this, mainWindow_);
    // Comes last: the derived FillLists needs both lists, and the handlers it may set off need the
    // wiring.
    FillLists(0);
}

void CaseSetDialog::ShowCount()
{
    lblNCASE->setText(CountText(lstLCOMB->count()));
}

void CaseSetDialog::ShowSaved()
{
    txtComb->SetProgramText(ui::FromWindows1252(common::Trim(env_.ctx.session.CurComb)));
    Label3->setText(ui::FromWindows1252(env_.ctx.session.CurCombTitle));
}

void CaseSetDialog::Report(const std::exception& e)
{
    ReportFailure(env_, e, layout_.title);
}

void CaseSetDialog::ShowCurrent()
{
    // The value is kept so that a later step that finds nothing can put the control back on it.
    shown_ = FollowNumberBox(txtComb, UpDown1, env_.ctx.store.MaxNamedSets);
}

void CaseSetDialog::Step(bool up)
{
    const auto found = StepThroughIndex(env_, UpDown1, up, shown_, layout_.indexExt, layout_.request,
                                        layout_.read, layout_.title);
    if (found) {
        FillLists(1);
        // The derived FillLists may touch the number box, whose change handler moves the control
        // and shown_. Setting both afterwards makes the found entry the start of the next step.
        UpDown1->SetValue(*found);
        shown_ = *found;
    }
}

void CaseSetDialog::MoveLine(int by)
{
    const int from = lstLCOMB->currentRow();
    const int to = from + by;
    // from needs its own test: with no current line it is -1, and a move down would give the
    // valid-looking row 0. In a list of 5, moving row 4 down gives 5 and is dropped.
    if (from < 0 || to < 0 || to >= lstLCOMB->count()) {
        return;
    }
    SwapLines(lstLCOMB, from, to);
    // Follows the swap because the change of current row calls LineClicked, which should find the
    // moved line in its new place.
    MakeCurrent(lstLCOMB, to);
    if (layout_.selectMoved) {
        // SwapLines leaves the selection on the old row, so it is passed on to the new one here.
        lstLCOMB->item(to)->setSelected(true);
        lstLCOMB->item(from)->setSelected(false);
    }
    lstLCOMB->update();
}

}  // namespace loadsforms
