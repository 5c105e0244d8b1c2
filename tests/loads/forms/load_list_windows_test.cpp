// The load list windows offscreen: the page under the scroll bar, the
// counter, the commands on the chosen line, the single-item mode.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QScrollBar>

#include "form_test_support.h"
#include "load_window_fixture.h"

namespace {

using loads::ElemLoadKind;
using loads::LoadListKind;
using loadsforms::LoadListWindow;

// The helpers fill the store's tables directly and the windows are then opened over them. Table
// entries count from 1 while list rows count from 0, so on an unscrolled page row r stands for
// entry r + 1. The command buttons are reached by index: Command1[0] is UpDate, [1] Edit, [2]
// Delete and [3] Sort.
class LoadListWindows : public loads_test::LoadWindowFixture {
protected:
    LoadListWindows()
    {
        // The limit is set before the tables are allocated. The longest list in these tests has 30
        // entries, which stays inside it.
        store.MaxLoadEntries = 40;
        store.AllocLoadTables();
    }
    // Each entry's first component is its original position, so after a sort or delete the value
    // still tells which entry it was. The count is replaced, not added to.
    void Forces(std::initializer_list<int> nodes)
    {
        int k = 0;
        for (int n : nodes) {
            ++k;
            store.NodeForceNode[k] = std::int16_t(n);
            store.NodeForceValue(1, k) = float(k);
        }
        store.NodeForceCount = std::int16_t(k);
    }
    // b decides how the load is treated: with 0 the list line reads FullSpan and Edit opens the
    // Uniform window, with 1.5 Edit opens the Dist window. The count only ever rises to k, so
    // setting a lower entry again does not shorten the list.
    void DistLoad(int k, int element, float b)
    {
        store.DistLoadElem[k] = std::int16_t(element);
        store.DistLoadStartEnd(2, k) = b;
        store.DistLoadValue(3, k) = -1;
        store.DistLoadValue(4, k) = -1;
        store.DistLoadCode[k] = 1;
        store.DistLoadCount = std::max<std::int16_t>(store.DistLoadCount, std::int16_t(k));
    }
    // Gives null when the list has nothing to show, so callers that go on to use the window need
    // at least one entry in the store first.
    LoadListWindow* Show(LoadListKind kind)
    {
        windows->ShowList(kind);
        return windows->List(kind);
    }
    static QStringList Rows(LoadListWindow* w) { return w->lstVLIST->Rows(); }
    // ClearAndSelect makes the row both the current line and the sole highlighted one. The two are
    // separate states in a QListWidget, and the commands act on the current line.
    static void Choose(LoadListWindow* w, int row)
    {
        w->lstVLIST->List()->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(LoadListWindows, PagesOfTwelve)
{
    // When the entries fit on a page of 12, the bar's maximum and page step both equal the count,
    // so 5 entries can be scrolled until entry 3 is on top and only 3 to 5 show. Beyond that the
    // maximum is count - 12 + 1, which for 30 entries is 19, and the last page is full.
    struct Case {
        int count, max, page, scrollTo;
        std::vector<int> firstLast;  // the first and last entries shown
    };
    for (const Case& c :
         {Case{5, 5, 5, 3, {3, 5}}, Case{30, 19, 12, 19, {19, 30}}, Case{30, 19, 12, 7, {7, 18}}}) {
        for (int k = 1; k <= c.count; ++k) {
            // Node numbers repeat every six entries, so the value k is what makes each line
            // distinct and shows up a page that starts one entry off.
            store.NodeForceNode[k] = std::int16_t(1 + k % 6);
            store.NodeForceValue(1, k) = float(k);
        }
        store.NodeForceCount = std::int16_t(c.count);
        LoadListWindow* w = Show(LoadListKind::NodeForce);
        ASSERT_NE(w, nullptr);
        QScrollBar* bar = w->lstVLIST->Bar();
        EXPECT_EQ(bar->minimum(), 1);
        EXPECT_EQ(bar->maximum(), c.max);
        EXPECT_EQ(bar->pageStep(), c.page);
        EXPECT_EQ(Rows(w).size(), std::min(c.count, 12));
        EXPECT_EQ(w->Label2->text(), QString(" %1 Nodal Loads").arg(c.count));
        bar->setValue(c.scrollTo);
        const QStringList rows = Rows(w);
        ASSERT_EQ(rows.size(), c.firstLast[1] - c.firstLast[0] + 1) << c.count;
        // The expected text comes from the same line formatter, converted from Windows-1252, so
        // this checks which entry is on the row and not how the line is laid out.
        EXPECT_EQ(rows.front(), ui::FromWindows1252(
                                    loads::ListLine(store, LoadListKind::NodeForce, c.firstLast[0], false)));
        EXPECT_EQ(rows.back(), ui::FromWindows1252(
                                   loads::ListLine(store, LoadListKind::NodeForce, c.firstLast[1], false)));
        w->close();
    }
}

TEST_F(LoadListWindows, EmptyListSaysSoAndDeletingTheLastStaysUntilActivated)
{
    // An empty list gives a message and no window.
    EXPECT_EQ(Show(LoadListKind::PointLoad), nullptr);
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"No Loads Exist"});

    store.PointLoadCount = 1;
    store.PointLoadElems[1] = 2;
    LoadListWindow* w = Show(LoadListKind::PointLoad);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label2->text(), " 1 El Point Loads");
    Choose(w, 0);
    loads_test::LoadWindowFixture::Press(w->Command1[2]);
    EXPECT_EQ(store.PointLoadCount, 0);
    // The counter is worded differently after a deletion than on opening: "El Point Loads" becomes
    // "Element Point Loads".
    EXPECT_EQ(w->Label2->text(), " 0 Element Point Loads");
    EXPECT_TRUE(Rows(w).isEmpty());
    // Running the pending events first shows that no close was queued by the deletion; the empty
    // window goes only once it is activated.
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    w->Activate();
    QApplication::processEvents();
    // processEvents does not carry out deleteLater requests made outside a running event loop, so
    // they are flushed here by hand before the window is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows->List(LoadListKind::PointLoad), nullptr);
}

TEST_F(LoadListWindows, SortAndTheChosenLineOnly)
{
    Forces({7, 3, 7, 1});
    LoadListWindow* w = Show(LoadListKind::NodeForce);
    Press(w->Command1[3]);
    QStringList labels;
    for (const QString& row : Rows(w)) {
        labels << row.left(6).trimmed();
    }
    EXPECT_EQ(labels, (QStringList{"1", "3", "7", "7"}));
    // Node 1 was entry 4 and carried the value 4, so finding 4 in the first entry shows that the
    // values moved together with their nodes.
    EXPECT_EQ(store.NodeForceValue(1, 1), 4);
    EXPECT_EQ(store.ModelModified, 1);
    // Sorted again, the list stands as it was: nothing is stored, nothing marked.
    store.ModelModified = 0;
    Press(w->Command1[3]);
    EXPECT_EQ(store.ModelModified, 0);

    // Lines 1 and 3 highlighted, line 2 chosen: Delete takes entry 2 alone.
    QListWidget* list = w->lstVLIST->List();
    // The current line is set first and the other two are then only highlighted, which leaves row
    // 1 current with three rows selected. From 1, 3, 7, 7 only the 3 goes.
    list->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    Press(w->Command1[2]);
    ASSERT_EQ(store.NodeForceCount, 3);
    EXPECT_EQ(store.NodeForceNode[1], 1);
    EXPECT_EQ(store.NodeForceNode[2], 7);
    EXPECT_EQ(store.NodeForceNode[3], 7);
    // With no line chosen, Edit and Delete do nothing.
    list->setCurrentRow(-1);
    // Cleared so that a mark left by the deletion above cannot be taken for one made by the press
    // that follows.
    store.ModelModified = 0;
    Press(w->Command1[2]);
    EXPECT_EQ(store.NodeForceCount, 3);
    EXPECT_EQ(store.ModelModified, 0);
    // Edit hands the position to the nodal load window.
    Choose(w, 2);
    Press(w->Command1[1]);
    // Row 2 is handed over as entry 3, counted from 1.
    EXPECT_EQ(s.DialogResult, 3);
}

TEST_F(LoadListWindows, DistributedListOpensTheWindowOfTheLoad)
{
    DistLoad(1, 2, 0);
    DistLoad(2, 3, 1.5f);
    DistLoad(3, 4, 0);
    // Element 4 is hidden before the list opens, but its line stays in the list throughout.
    store.ElemVisible[4] = 0;
    LoadListWindow* w = Show(LoadListKind::DistLoad);
    QStringList rows = Rows(w);
    EXPECT_TRUE(rows[0].contains(" FullSpan"));
    EXPECT_FALSE(rows[1].contains("Full"));
    Choose(w, 0);
    Press(w->Command1[1]);
    ASSERT_NE(windows->Entry(ElemLoadKind::Uniform), nullptr);
    EXPECT_EQ(windows->Entry(ElemLoadKind::Uniform)->EditEntry(), 1);
    Choose(w, 1);
    Press(w->Command1[1]);
    ASSERT_NE(windows->Entry(ElemLoadKind::Dist), nullptr);
    EXPECT_EQ(windows->Entry(ElemLoadKind::Dist)->EditEntry(), 2);
    // Visible loads only: the hidden element's line is its label, and Edit
    // still opens its load.
    w->Check1->setChecked(true);
    rows = Rows(w);
    EXPECT_EQ(rows[2], "4");
    // The counter still says 3: hiding an element changes what its line shows, not how many loads
    // are counted.
    EXPECT_EQ(w->Label2->text(), " 3 Dist Element Loads");
    Choose(w, 2);
    Press(w->Command1[1]);
    EXPECT_EQ(windows->Entry(ElemLoadKind::Uniform)->EditEntry(), 3);
    EXPECT_EQ(loads_test::LoadWindowFixture::Text(windows->Entry(ElemLoadKind::Uniform)->txtNODE), "4");
    // The uniform load's List/Edit closes the list.
    Press(windows->Entry(ElemLoadKind::Uniform)->ListEdit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows->List(LoadListKind::DistLoad), nullptr);
    EXPECT_EQ(s.GenTask, 65);
}

TEST_F(LoadListWindows, SingleItemHighlightsAndClosesAfterACommand)
{
    store.NodeForceCount = 4;
    // 120 begins with the digits 12, so the highlight has to match the whole node number and not
    // the start of the label.
    const int nodes[] = {12, 3, 12, 120};
    for (int k = 1; k <= 4; ++k) {
        store.NodeForceNode[k] = std::int16_t(nodes[k - 1]);
    }
    // A node number other than 0 here, set before the window is built, puts the list in
    // single-item mode.
    s.NodeForceListNode = 12;
    LoadListWindow w(s, LoadListKind::NodeForce, nullptr, nullptr);
    EXPECT_TRUE(w.SingleItem());
    w.show();
    QListWidget* list = w.lstVLIST->List();
    std::vector<bool> selected;
    for (int i = 0; i < list->count(); ++i) {
        selected.push_back(list->item(i)->isSelected());
    }
    EXPECT_EQ(selected, (std::vector<bool>{true, false, true, false}));
    // Of several matching lines the first becomes the current one, so a command pressed at once
    // acts on entry 1.
    EXPECT_EQ(list->currentRow(), 0);
    Press(w.Command1[0]);  // UpDate
    EXPECT_FALSE(w.isVisible());
    // The request is cleared with the close, so it does not carry over to the next list opened.
    EXPECT_EQ(s.NodeForceListNode, 0);

    // Edit in single-item mode: the list closes, then the point load opens.
    store.PointLoadCount = 2;
    store.PointLoadElems[1] = 3;
    store.PointLoadElems[2] = 2;
    // Element 2 is the second entry, so row 1 becomes current without a click and Edit hands over
    // 2.
    s.PointLoadListElem = 2;
    std::string opened;
    LoadListWindow p(
        s, LoadListKind::PointLoad, [&](const char* form) { opened = form; }, nullptr);
    p.show();
    EXPECT_EQ(p.lstVLIST->List()->currentRow(), 1);
    Press(p.Command1[1]);
    EXPECT_EQ(opened, "frmPOINTLD");
    EXPECT_EQ(s.DialogResult, 2);
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(s.PointLoadListElem, 0);
}

TEST_F(LoadListWindows, ThermalListAndZeros)
{
    store.ElemPressOut[3] = 7;
    store.ElemTemp[1] = 20;
    // The count is derived from the element tables and must be redone after writing to them.
    // Elements 1 and 3 each hold one value other than 0, which gives 2.
    loads::RecountElemTemp(store);
    LoadListWindow* w = Show(LoadListKind::ElemThermal);
    EXPECT_FALSE(w->lstVLIST->Bar()->isVisible());
    // This list has no Sort button, so the pointer is null and must not be pressed.
    EXPECT_EQ(w->Command1[3], nullptr);
    EXPECT_EQ(w->Label2->text(), " Applied to 2 Elements");
    ASSERT_EQ(Rows(w).size(), 2);
    EXPECT_EQ(Rows(w)[1], " 3            0.0        0.0        7.0        0.0");
    Choose(w, 1);
    Press(w->Command1[1]);
    ASSERT_NE(windows->Entry(ElemLoadKind::Thermal), nullptr);
    // The entry is the element number, 3, and not the position in the list, which would be 2.
    EXPECT_EQ(windows->Entry(ElemLoadKind::Thermal)->EditEntry(), 3);
    Choose(w, 1);
    Press(w->Command1[2]);
    // Delete sets the element's value back to 0; with nothing left on element 3, the count drops
    // to 1 and its line goes.
    EXPECT_EQ(store.ElemPressOut[3], 0);
    EXPECT_EQ(store.ElemTempCount, 1);
    EXPECT_EQ(Rows(w).size(), 1);
    EXPECT_EQ(w->Label2->text(), "Applied to  = 1 Elements");

    // A nodal force of 0 in scientific form, a nodal temperature of 0 plain.
    Forces({2});
    store.NodeForceValue(1, 1) = 0;
    store.NodeTempCount = 1;
    store.NodeTempNode[1] = 2;
    EXPECT_TRUE(Rows(Show(LoadListKind::NodeForce))[0].startsWith("2       0.000E00"));
    EXPECT_EQ(Rows(Show(LoadListKind::NodeTemp))[0], "2          0.000");
}

TEST_F(LoadListWindows, Pictures)
{
    // Every kind of list gets at least one entry, since an empty one would give no window to
    // picture.
    Forces({7, 3, 7, 1});
    store.PointLoadCount = 1;
    store.PointLoadElems[1] = 2;
    store.PointLoadDist[1] = 1.5f;
    store.PointLoadComp(2, 1) = -12000;
    store.PointLoadCode[1] = 1;
    DistLoad(1, 2, 0);
    DistLoad(2, 3, 1.5f);
    store.NodeTempCount = 1;
    store.NodeTempNode[1] = 4;
    store.NodeTempValue[1] = 25;
    store.ElemTemp[1] = 20;
    store.ElemPressIn[1] = 2.5f;
    // Without this the thermal list would go by a count taken before the two values above were
    // written.
    loads::RecountElemTemp(store);
    store.FacePressCount = 1;
    store.FacePressElem[1] = 5;
    store.FacePressFace[1] = 3;
    store.FacePressDir[1] = 1;
    store.FacePressValue(1, 1) = 1.5f;
    store.NodeDispCount = 1;
    store.NodeDispNode[1] = 2;
    store.NodeDispValue(2, 1) = 0.0004f;
    for (LoadListKind kind : loads::kLoadListKinds) {
        LoadListWindow* w = Show(kind);
        ASSERT_NE(w, nullptr);
        loads_test::GrabDialog(*w, (std::string(loads::ListFormName(kind)) + ".png").c_str());
        w->close();
    }
}

// The face-pressure and displacement lists on the shared list window: the
// counter, the paging rule, Delete and Sort over every column, the entry
// window each opens, and the face-pressure list as a chooser for one element.
class FaceAndDispListWindows : public LoadListWindows {
protected:
    // Face, direction and value all differ from entry to entry: the face is the original position
    // and the value is the element plus 0.5. A column left behind by Sort or Delete therefore
    // shows.
    void Faces(std::initializer_list<int> elements)
    {
        int k = 0;
        for (int e : elements) {
            ++k;
            store.FacePressElem[k] = std::int16_t(e);
            store.FacePressFace[k] = std::int16_t(k);
            store.FacePressDir[k] = std::int16_t(1 + k % 3);
            store.FacePressValue(1, k) = float(e) + 0.5f;
        }
        store.FacePressCount = std::int16_t(k);
    }
};

TEST_F(FaceAndDispListWindows, PagingSortDeleteAndEdit)
{
    // Deleting from 30 down to 10 crosses the page size, so the bar's maximum goes from 19 (30 -
    // 12 + 1) to 10, the count itself. The case of 5 deletes nothing and keeps its maximum.
    struct Case {
        int count, max, page, deleteTo, maxAfter;
    };
    std::string asked;
    // Stands in for the displacement window: it only notes that the form was asked for, and the
    // entry is read from DialogResult.
    s.services.Forms["frmNODEPRESC"] = [&] { asked = "frmNODEPRESC"; };
    for (const Case& c : {Case{5, 5, 5, 5, 5}, Case{30, 19, 12, 10, 10}}) {
        asked.clear();
        store.NodeDispCount = std::int16_t(c.count);
        for (int k = 1; k <= c.count; ++k) {
            store.NodeDispNode[k] = std::int16_t(k);
        }
        LoadListWindow* w = Show(LoadListKind::NodeDisp);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "Prescribed Displacements");
        EXPECT_EQ(w->lstVLIST->List()->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(w->Label2->text(), QString(" %1 Prescribed Displacements").arg(c.count));
        EXPECT_EQ(w->lstVLIST->Bar()->maximum(), c.max);
        EXPECT_EQ(w->lstVLIST->Bar()->pageStep(), c.page);
        // Each pass deletes the top line, and the loop relies on every press taking one off the
        // count.
        while (store.NodeDispCount > c.deleteTo) {
            Choose(w, 0);
            Press(w->Command1[2]);
        }
        // UpDate is pressed before the bar and the rows are read.
        Press(w->Command1[0]);
        EXPECT_EQ(w->lstVLIST->Bar()->maximum(), c.maxAfter);
        EXPECT_EQ(Rows(w).size(), std::min(c.deleteTo, 12));
        Choose(w, 1);
        Press(w->Command1[1]);
        EXPECT_EQ(asked, "frmNODEPRESC");
        EXPECT_EQ(s.DialogResult, 2);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Faces({7, 3, 5});
    LoadListWindow* w = Show(LoadListKind::FacePress);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Element Edge/Face Pressures");
    EXPECT_EQ(w->lstVLIST->List()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(w->Label2->text(), " 3 Element E/F Press Loads");
    Press(w->Command1[3]);
    QStringList labels;
    for (const QString& row : Rows(w)) {
        labels << row.left(7).trimmed();
    }
    EXPECT_EQ(labels, (QStringList{"3", "5", "7"}));
    // Element 3 was entry 2, so its value 3.5 and face 2 must now both stand in entry 1.
    EXPECT_EQ(store.FacePressValue(1, 1), 3.5f);
    EXPECT_EQ(store.FacePressFace[1], 2);
    Choose(w, 0);
    Press(w->Command1[2]);
    ASSERT_EQ(store.FacePressCount, 2);
    // Element 5 was the third entry given, hence face 3, direction 1 + 3 % 3 = 1 and value 5.5.
    // All four columns must move up together when the line above goes.
    EXPECT_EQ(store.FacePressElem[1], 5);
    EXPECT_EQ(store.FacePressFace[1], 3);
    EXPECT_EQ(store.FacePressDir[1], 1);
    EXPECT_EQ(store.FacePressValue(1, 1), 5.5f);
    EXPECT_EQ(Rows(w).size(), 2);
    w->close();
}

TEST_F(FaceAndDispListWindows, PickedElementChooserClosesAfterDelete)
{
    Faces({4, 2, 4});
    s.FacePressListElem = 4;
    LoadListWindow w(s, LoadListKind::FacePress, nullptr, nullptr);
    EXPECT_TRUE(w.SingleItem());
    w.show();
    QListWidget* list = w.lstVLIST->List();
    std::vector<bool> selected;
    for (int i = 0; i < list->count(); ++i) {
        selected.push_back(list->item(i)->isSelected());
    }
    EXPECT_EQ(selected, (std::vector<bool>{true, false, true}));
    // Picks the second of the two matching lines; the first would be current otherwise.
    Choose(&w, 2);
    Press(w.Command1[2]);
    EXPECT_EQ(store.FacePressCount, 2);
    // The entries left are 4 and 2. The chooser closes although a load on the picked element is
    // still there, because one command ends it.
    EXPECT_EQ(store.FacePressElem[2], 2);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(s.FacePressListElem, 0);

    // Edit on a chooser: the list closes, then the face-pressure window opens on the entry.
    s.FacePressListElem = 2;
    std::string opened;
    LoadListWindow p(
        s, LoadListKind::FacePress, [&](const char* form) { opened = form; }, nullptr);
    p.show();
    // After the deletion above, element 2 is entry 2, on row 1, and that is the number Edit hands
    // over.
    Choose(&p, 1);
    Press(p.Command1[1]);
    EXPECT_EQ(opened, "frmFEPress");
    EXPECT_EQ(s.DialogResult, 2);
    EXPECT_FALSE(p.isVisible());
}

}  // namespace
