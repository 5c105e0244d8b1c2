/*
 * Lists the loads of one kind and lets the user edit, delete or sort them. The list keeps no copy
 * of the loads: the paged list asks the line builder for a text by position, and the builder reads
 * the store, for element thermal loads by way of the element numbers in thermal_. ChosenPosition
 * turns the current line into a position; Delete removes that entry from the store, and Edit
 * passes it to an entry window through DialogResult. A window opened for one picked item
 * highlights that item's lines and closes after a command.
 */
#include "app/loads/forms/load_list_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/loads/forms/load_entry_window.h"
#include "app/loads/forms/load_form_parts.h"
#include "app/loads/load_entries.h"
#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "ui/cp1252.h"

namespace loadsforms {

using loads::LoadListKind;

namespace {

// The top edge of every list, in twips.
constexpr int kListTopTwips = 1000;

}  // namespace

// The base class gets no parent at first. Only when the item label has been read is it known
// whether this is a plain list, which is then given the main window as parent.
LoadListWindow::LoadListWindow(shell::Session& s, LoadListKind kind,
                               std::function<void(const char* form)> openEntry, QWidget* mainWindow)
    : ui::KitDialog(nullptr, kLoadToolFlags),
      s_(s),
      kind_(kind),
      openEntry_(std::move(openEntry)),
      mainWindow_(mainWindow)
{
    // Copied once, so the window keeps its item for the whole showing. A negative label is taken
    // as 0, which means no item.
    if (const std::int16_t* item = ItemLabel()) {
        item_ = std::max<int>(*item, 0);
    }
    // A plain list is a tool window over the main window; one opened for a
    // picked item is a window of its own, shown modally.
    if (SingleItem()) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    } else if (mainWindow != nullptr) {
        // The flags are passed along because setParent without them clears the window flags, and
        // the list would become a child widget inside the main window.
        setParent(mainWindow, windowFlags());
    }
    setObjectName(QString::fromLatin1(loads::ListFormName(kind)));
    setWindowTitle(QString::fromLatin1(loads::ListCaption(kind)));

    lstVLIST = new ui::PagedList(this);
    lstVLIST->setObjectName(QStringLiteral("lstVLIST"));
    lstVLIST->List()->setAccessibleName(QStringLiteral("Load List"));
    lstVLIST->Bar()->setObjectName(QStringLiteral("VScroll1"));
    lstVLIST->Bar()->setAccessibleName(QStringLiteral("Scroll"));
    // The same four kinds for which ItemLabel has a session field. One item can have several lines
    // there, and Highlight selects them all, which a single-selection list would not keep.
    const bool extended = kind == LoadListKind::NodeForce || kind == LoadListKind::PointLoad ||
                          kind == LoadListKind::DistLoad || kind == LoadListKind::FacePress;
    lstVLIST->List()->setSelectionMode(extended ? QAbstractItemView::ExtendedSelection
                                                : QAbstractItemView::SingleSelection);
    // Positions count from 1, so position p is thermal_[p - 1]: if thermal_ holds elements 4 and
    // 9, position 2 shows element 9. A position outside the vector gives an empty line.
    lstVLIST->SetLineBuilder([this](int position) {
        if (kind_ == LoadListKind::ElemThermal) {
            return position >= 1 && position <= int(thermal_.size())
                       ? loads::ListLine(s_.store, kind_, thermal_[std::size_t(position - 1)], visibleOnly_)
                       : std::string();
        }
        return loads::ListLine(s_.store, kind_, position, visibleOnly_);
    });
    // New lines start unselected, so the highlight has to be made again after each fill.
    connect(lstVLIST, &ui::PagedList::Filled, this, [this] { Highlight(); });
    if (kind == LoadListKind::ElemThermal) {
        lstVLIST->Bar()->hide();
    }

    Label1 = new QLabel(ui::FromWindows1252(loads::ListHeader(kind)), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(lstVLIST->List()->font());
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Check1 = new QCheckBox(QStringLiteral("List only Visible Loads"), this);
    NameControl(Check1, QStringLiteral("Check1"), QStringLiteral("List only Visible Loads"));
    const char* names[] = {"UpDate", "Edit", "Delete", "Sort"};
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Check1);
    buttons->addStretch(1);
    for (int i = 0; i < 4; ++i) {
        // The thermal list gets no Sort button, so Command1[3] is not created and the wiring below
        // has to test it.
        if (i == 3 && kind == LoadListKind::ElemThermal) {
            break;
        }
        Command1[std::size_t(i)] = PlainButton(names[i], this);
        NameControl(Command1[std::size_t(i)], QStringLiteral("Command1(%1)").arg(i),
                    QString::fromLatin1(names[i]));
        buttons->addWidget(Command1[std::size_t(i)]);
    }
    Command2 = PlainButton("&Close", this);
    NameControl(Command2, QStringLiteral("Command2"), QStringLiteral("Close"));
    buttons->addWidget(Command2);

    auto* top = new QVBoxLayout(this);
    top->addWidget(Label1);
    top->addWidget(lstVLIST, 1);
    top->addWidget(Label2);
    top->addLayout(buttons);

    Connect(Command1[0], [this] {
        UpDate();
        AfterCommand();
    });
    Connect(Command1[1], [this] { Edit(); });
    Connect(Command1[2], [this] { Delete(); });
    if (Command1[3] != nullptr) {
        Connect(Command1[3], [this] { Sort(); });
    }
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        // Set before UpDate, because the line builder reads the flag while the lines are made
        // again.
        visibleOnly_ = on;
        UpDate();
        AfterCommand();
    });
    Connect(Command2, [this] { close(); });
    // The nodal load list's Edit is also its cancel button: Esc presses it.
    if (kind == LoadListKind::NodeForce) {
        auto* esc = new QAction(this);
        esc->setShortcut(Qt::Key_Escape);
        connect(esc, &QAction::triggered, this, [this] { Edit(); });
        addAction(esc);
    }

    // Twelve lines of the fixed-pitch font, wide enough for the widest line.
    const QFontMetrics fm = lstVLIST->List()->fontMetrics();
    const int chars = int(loads::ListHeader(kind).size()) + 4;
    lstVLIST->setMinimumSize(fm.horizontalAdvance(QString(chars, QLatin1Char('0'))) + 24,
                             (fm.height() + 2) * (loads::kListPage + 1));
    Label1->setMinimumWidth(fm.horizontalAdvance(QString(chars, QLatin1Char('0'))));

    SetPages();
    Label2->setText(ui::FromWindows1252(loads::ListCounter(kind, Count(), false)));
    adjustSize();
    ui::PlaceModalDialog(this, SingleItem() ? mainWindow : nullptr, kListTopTwips);
}

// Gives the address of the session field and not its value, so that closeEvent can clear the field
// through the same switch. Null means that the kind cannot be opened for a picked item, and
// callers must test for it.
std::int16_t* LoadListWindow::ItemLabel() const
{
    switch (kind_) {
        case LoadListKind::NodeForce:
            return &s_.NodeForceListNode;
        case LoadListKind::PointLoad:
            return &s_.PointLoadListElem;
        case LoadListKind::DistLoad:
            return &s_.DistLoadListElem;
        case LoadListKind::FacePress:
            return &s_.FacePressListElem;
        case LoadListKind::NodeDisp:
        case LoadListKind::NodeTemp:
        case LoadListKind::ElemThermal:
            break;
    }
    return nullptr;
}

// Feeds the counter text and the test for an empty list in Activate. The number of rows comes from
// ListLength or thermal_ instead.
int LoadListWindow::Count() const
{
    return loads::ListCount(s_.store, kind_);
}

void LoadListWindow::SetPages()
{
    if (kind_ == LoadListKind::ElemThermal) {
        thermal_ = loads::ThermalListElements(s_.store);
        const int n = int(thermal_.size());
        lstVLIST->SetRowLimit(n);
        // The scroll bar is hidden for this kind, so everything must fit on one page: 30 elements
        // give a range of 1 to 1 with a page of 30. The maximum keeps the page at 1 when there are
        // none.
        lstVLIST->SetRange(1, 1, std::max(n, 1));
        return;
    }
    const int count = loads::ListLength(s_.store, kind_);
    const loads::ListPaging p = loads::ListPages(count);
    // The row limit is set before the range, so the new range does not take effect with the old
    // list's length.
    lstVLIST->SetRowLimit(count);
    lstVLIST->SetRange(1, p.Max, p.LargeChange);
}

// Makes the lines again without setting the scroll range, which is what separates it from UpDate.
// thermal_ must be collected before Fill, because the line builder indexes it.
void LoadListWindow::Fill_List()
{
    if (kind_ == LoadListKind::ElemThermal) {
        thermal_ = loads::ThermalListElements(s_.store);
        lstVLIST->SetRowLimit(int(thermal_.size()));
    } else {
        lstVLIST->SetRowLimit(loads::ListLength(s_.store, kind_));
    }
    lstVLIST->Fill();
}

// Finds the item's lines by their text, so it works only on the lines the list widget holds at
// that moment and has to run again for another page.
void LoadListWindow::Highlight()
{
    if (!SingleItem()) {
        return;
    }
    QListWidget* list = lstVLIST->List();
    bool first = true;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* line = list->item(i);
        if (loads::LineOfItem(ui::ToWindows1252(line->text()), item_)) {
            if (first) {
                // The first match also becomes the current line, which is the one ChosenPosition
                // reads, so Edit and Delete can work without a click. The Select flag adds to the
                // selection and clears nothing.
                list->setCurrentItem(line, QItemSelectionModel::Select);
                first = false;
            }
            line->setSelected(true);
        }
    }
}

void LoadListWindow::UpDate()
{
    lstVLIST->List()->clear();
    SetPages();
}

// Gives 0 when no line is current. Otherwise it is the position of the page's first line plus the
// row: with the bar at 13, row 2 is position 15. For thermal loads it is the element number read
// from the line's text, not a place in the list. Only the current line counts, even when several
// are selected.
int LoadListWindow::ChosenPosition() const
{
    const QListWidget* list = lstVLIST->List();
    const int row = list->currentRow();
    if (row < 0 || list->currentItem() == nullptr) {
        return 0;
    }
    if (kind_ == LoadListKind::ElemThermal) {
        return loads::ThermalLineElement(ui::ToWindows1252(list->currentItem()->text()));
    }
    return lstVLIST->Value() + row;
}

void LoadListWindow::Edit()
{
    const int position = ChosenPosition();
    if (position < 1) {
        return;
    }
    const char* form = nullptr;
    switch (kind_) {
        case LoadListKind::NodeForce:
            form = "frmNODELOAD";
            break;
        case LoadListKind::NodeTemp:
            form = "frmNoTemp";
            break;
        case LoadListKind::PointLoad:
            form = "frmPOINTLD";
            break;
        case LoadListKind::DistLoad: {
            // Only a load over the whole clear span with one intensity, as
            // the readers place it, is the uniform load window's: any other
            // piece opens with its places and both intensities.
            const model::ModelStore& st = s_.store;
            // The count is tested first, so the load is examined only when the position lies
            // within the table; a position beyond it opens frmDISTLDS.
            const bool uniform =
                position <= st.DistLoadCount && !loads::DistLoadPartialOrVarying(st, position);
            form = uniform ? "frmUDL" : "frmDISTLDS";
            break;
        }
        case LoadListKind::ElemThermal:
            form = "frmPRESS";
            break;
        case LoadListKind::FacePress:
            form = "frmFEPress";
            break;
        case LoadListKind::NodeDisp:
            form = "frmNODEPRESC";
            break;
    }
    // The entry window reads DialogResult when it is activated and takes 1 or more as the entry to
    // edit, so it must be set before openEntry_ runs.
    s_.DialogResult = std::int16_t(position);
    // Asked before close(), because closeEvent resets item_ and the answer is needed again after
    // the entry window has opened.
    const bool single = SingleItem();
    if (single) {
        // This list is shown modally and would keep input from the entry window, so it goes first.
        close();
    }
    if (openEntry_) {
        openEntry_(form);
    }
    if (!single) {
        AfterCommand();
    }
}

void LoadListWindow::Delete()
{
    const int position = ChosenPosition();
    if (position < 1) {
        return;
    }
    s_.DialogResult = std::int16_t(position);
    bool removed = false;
    if (kind_ == LoadListKind::ElemThermal) {
        // The position is an element number taken from the text of a line, so it is checked
        // against ElementCount before the store is asked to remove anything.
        if (position <= s_.store.ElementCount) {
            removed = loads::RemoveListEntry(s_.store, kind_, position);
        }
        UpDate();
    } else {
        removed = loads::RemoveListEntry(s_.store, kind_, position);
        // With nothing left the scroll bar keeps its settings.
        if (loads::ListLength(s_.store, kind_) > 0) {
            UpDate();
        } else {
            Fill_List();
        }
    }
    // Marked only when an entry went.
    if (removed) {
        s_.store.ModelModified = 1;
    }
    AfterCommand();
}

void LoadListWindow::Sort()
{
    // A list already in order stores nothing new and marks nothing.
    if (loads::SortLoadList(s_.store, kind_)) {
        s_.store.ModelModified = 1;
    }
    // A new order needs no new scroll range, so only the lines are made again.
    Fill_List();
    AfterCommand();
}

// The common end of the update, delete, sort and filter commands: it renews the counter and closes
// a window opened for a picked item, which therefore serves one command per showing. It must be
// the last step, since close() resets item_.
void LoadListWindow::AfterCommand()
{
    Label2->setText(ui::FromWindows1252(loads::ListCounter(kind_, Count(), true)));
    if (SingleItem()) {
        close();
    }
}

void LoadListWindow::Activate()
{
    if (Count() == 0) {
        // The close waits for the event loop because this runs inside changeEvent, while the
        // activation is still being handled. With this window as context, the timer call is
        // dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void LoadListWindow::changeEvent(QEvent* e)
{
    ui::KitDialog::changeEvent(e);
    // ActivationChange comes both when the window gains and when it loses activation, and only the
    // gain counts. A list emptied elsewhere thus closes when the user returns to it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        Activate();
    }
}

void LoadListWindow::closeEvent(QCloseEvent* e)
{
    ui::KitDialog::closeEvent(e);
    if (!e->isAccepted()) {
        return;
    }
    // Clears the picked item in the session, so that the next list of this kind opens as a plain
    // one. A refused close returns above and keeps the item.
    if (std::int16_t* item = ItemLabel()) {
        *item = 0;
    }
    item_ = 0;
    BringForward(mainWindow_);
}

}  // namespace loadsforms
