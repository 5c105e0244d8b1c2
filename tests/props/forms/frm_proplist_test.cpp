// The property code lists, offscreen: pages of the tables, the entry dialogs
// opened by Edit and Add, Apply handing the chosen code to the element and
// couple modification, and "Select Code No".
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/props/forms/frm_constprop.h"
#include "app/props/forms/frm_geomprop.h"
#include "app/props/forms/frm_proplist.h"
#include "app/props/forms/frm_sprgprop.h"
#include "tests/props/forms/forms_fixture.h"
#include "tests/ui/layout_check.h"

namespace props_test {
namespace {

using props::PropList;
using propsforms::FrmPropList;

// Runs the four property code lists on a session whose services are replaced by recorders, so a
// test sees which task a list would start without running it. Codes are put in the store first,
// then a list is built on it and its buttons' methods are called directly. A list passes its
// result on through the session: DialogResult, the active code in the store's input, and the
// recorded flag and task. Since session and recorders are shared within a test, the recorders are
// cleared between lists.
class PropListForms : public ::testing::Test, public SessionFixture {
protected:
    PropListForms()
    {
        s.services.Operations["RunElementTask"] = [this] { ran.push_back("RunElementTask"); };
        s.services.Operations["RunCoupleTask"] = [this] { ran.push_back("RunCoupleTask"); };
        s.services.ArmModifyFlag = [this](int flag) { flags.push_back(flag); };
    }
    // Geometric codes 1..n, each with an area.
    void GeomCodes(int n)
    {
        // Codes count from 1. A smaller n lowers the count but leaves the areas of higher codes in
        // place, so a list that went by the areas and not by GeomCount would show too many rows.
        for (int g = 1; g <= n; ++g) {
            store->GeomArea[g] = float(g);
        }
        store->GeomCount = std::int16_t(n);
    }
    // The row is a place on the page on show, counted from 0, and not a code: on a page that
    // begins at code 13, row 1 is code 14.
    static void Choose(FrmPropList& w, int row) { w.List()->List()->setCurrentRow(row); }
    static std::vector<std::string> Rows(const FrmPropList& w)
    {
        std::vector<std::string> out;
        for (const QString& r : w.List()->Rows()) {
            out.push_back(r.toStdString());
        }
        return out;
    }

    std::vector<std::string> ran;
    std::vector<int> flags;
};

TEST_F(PropListForms, PagesFollowTheTable)
{
    // An empty table: one empty row; Add opens the entry dialog on code 1.
    {
        FrmPropList w(s, PropList::Geometric, nullptr);
        EXPECT_EQ(Rows(w), std::vector<std::string>{""});
        EXPECT_EQ(w.windowTitle().toStdString(), "Geometric Property Table");
        // The entry dialog blocks Add until it is closed, so its answer is ready beforehand.
        const auto answer =
            WhenModal<propsforms::FrmGEOMPROP>([](propsforms::FrmGEOMPROP& d) { d.reject(); });
        w.Add();
        // The code after the last one in use: 0 + 1.
        EXPECT_EQ(s.DialogResult, 1);
        EXPECT_EQ(Rows(w), std::vector<std::string>{""});
    }
    // Twenty codes: 1 to 8 shown, the bar from 1 to 13, the last page 13 to 20.
    GeomCodes(20);
    {
        FrmPropList w(s, PropList::Geometric, nullptr);
        const std::vector<std::string> rows = Rows(w);
        ASSERT_EQ(rows.size(), 8u);
        EXPECT_EQ(rows[0].substr(0, 4), "1   ");
        EXPECT_EQ(rows[7].substr(0, 4), "8   ");
        EXPECT_EQ(w.List()->Bar()->minimum(), 1);
        // The bar's value is the first code on the page, so the last full page of 8 begins at 20 -
        // 8 + 1 = 13.
        EXPECT_EQ(w.List()->Bar()->maximum(), 13);
        w.List()->Bar()->setValue(13);
        EXPECT_EQ(Rows(w).front().substr(0, 4), "13  ");
        EXPECT_EQ(Rows(w).back().substr(0, 4), "20  ");
    }
    // Five codes grown to twelve by one Add: pages of 8, bar 1 to 5.
    GeomCodes(5);
    {
        FrmPropList w(s, PropList::Geometric, nullptr);
        // With fewer codes than a page holds, the bar still runs to the last code, which leaves
        // empty rows below it.
        EXPECT_EQ(w.List()->Bar()->maximum(), 5);
        EXPECT_EQ(Rows(w).size(), 5u);
        // Raising the count here plays the part of codes stored while the dialog is open. The list
        // has to read the table again afterwards, even though the dialog was rejected.
        const auto answer2 = WhenModal<propsforms::FrmGEOMPROP>([this](propsforms::FrmGEOMPROP& d) {
            GeomCodes(12);
            d.reject();
        });
        w.Add();
        // 5 + 1, taken before the handler raised the count to 12.
        EXPECT_EQ(s.DialogResult, 6);
        EXPECT_EQ(Rows(w).size(), 8u);
        // 12 - 8 + 1 = 5, the same as before by coincidence; the row count above and the last row
        // below are what show the new page.
        EXPECT_EQ(w.List()->Bar()->maximum(), 5);
        w.List()->Bar()->setValue(5);
        EXPECT_EQ(Rows(w).back().substr(0, 4), "12  ");
    }
}

TEST_F(PropListForms, ApplyHandsTheChosenCodeToTheModification)
{
    GeomCodes(3);
    store->input.SelectMode = 6;
    // Not zero, so that Apply can be seen to clear it when it sets a geometric code.
    store->input.ActTaper = 4;
    FrmPropList w(s, PropList::Geometric, nullptr);
    // No row chosen: nothing happens.
    w.Apply();
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(flags.empty());
    // An empty row of a scrolled page is never applied.
    w.List()->Bar()->setValue(3);
    Choose(w, 1);
    EXPECT_TRUE(Rows(w)[1].empty());
    w.Apply();
    EXPECT_TRUE(ran.empty());
    w.List()->Bar()->setValue(1);
    // The same row on the first page is code 2.
    Choose(w, 1);
    w.Apply();
    EXPECT_EQ(store->input.ActGeom, 2);
    EXPECT_EQ(store->input.ActTaper, 0);
    EXPECT_EQ(s.DialogResult, 2);
    EXPECT_EQ(s.GenTask, 1);
    EXPECT_EQ(s.SelectEntity, 2);
    EXPECT_EQ(s.SelectionActive, 1);
    EXPECT_EQ(flags, std::vector<int>{1});
    EXPECT_EQ(ran, std::vector<std::string>{"RunElementTask"});
    // Apply stores nothing itself: the modification it runs marks what it stores.
    EXPECT_EQ(store->ModelModified, 0);

    // The couple list: couple mode, task 22, the couple dispatcher.
    ran.clear(), flags.clear();
    // The count is set before the list is built on it, and row 1 then stands for code 2.
    store->CouplePropCount = 2;
    FrmPropList couples(s, PropList::Couple, nullptr);
    Choose(couples, 1);
    couples.Apply();
    EXPECT_TRUE(s.CoupleMode);
    EXPECT_EQ(s.GenTask, 22);
    EXPECT_EQ(store->input.ActCoupleCsys, 2);
    EXPECT_EQ(flags, std::vector<int>{1});
    EXPECT_EQ(ran, std::vector<std::string>{"RunCoupleTask"});

    // The constant list: elements again, flag 5; pick mode only prompts.
    ran.clear(), flags.clear();
    store->IntConstCount = 1;
    // In this mode Apply still sets the code and arms the flag, but no task is run.
    store->input.SelectMode = 1;
    FrmPropList sets(s, PropList::IntConst, nullptr);
    Choose(sets, 0);
    sets.Apply();
    // The couple list left this true and GenTask at 22; Apply on an element list has to set both
    // back.
    EXPECT_FALSE(s.CoupleMode);
    EXPECT_EQ(store->input.ActCon, 1);
    EXPECT_EQ(flags, std::vector<int>{5});
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(s.GenTask, 1);
}

TEST_F(PropListForms, SelectCodeNoAndCloseAndOtherTasks)
{
    GeomCodes(3);
    std::string form;
    std::int16_t chosen = 0;
    // The callback writes to locals of this test, so they are declared before it and outlive every
    // list that may call it.
    s.services.CodeChosen = [&](const std::string& f, std::int16_t c) { form = f, chosen = c; };
    {
        store->MatCount = 2;
        FrmPropList w(s, PropList::Material, nullptr);
        w.show();
        Choose(w, 1);
        w.SelectCodeNo();
        EXPECT_EQ(s.DialogResult, 2);
        EXPECT_EQ(store->input.ActMat, 2);
        EXPECT_EQ(form, "frmMATLIST");
        EXPECT_EQ(chosen, 2);
        EXPECT_FALSE(w.isVisible());
    }
    {
        // Close hands back 0.
        FrmPropList w(s, PropList::Geometric, nullptr);
        w.show();
        w.CloseList();
        // The block above left 2 here, so the 0 was written by closing.
        EXPECT_EQ(s.DialogResult, 0);
        EXPECT_FALSE(w.isVisible());
    }
    // Outside Model Definition only Close works.
    s.TaskMode = shell::kTaskLoadDefinition;
    FrmPropList w(s, PropList::Couple, nullptr);
    EXPECT_TRUE(w.CloseButton()->isEnabled());
    for (QPushButton* b : {w.EditButton(), w.AddButton(), w.ApplyButton(), w.SelectButton()}) {
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    }
    EXPECT_EQ(w.ApplyButton()->text().toStdString(), "Apply to Sp/Cpl");
    EXPECT_EQ(w.ApplyButton()->objectName().toStdString(), "Command1(3)");
}

TEST_F(PropListForms, EachHeadingStandsOverItsValue)
{
    OneCodeInEachList(*store);
    // A circular hollow section has equal inertias about both axes, so swapped headings would
    // otherwise go unnoticed.
    store->GeomIy[1] = 5.8E6f;  // Iz and Iy apart
    // Each text pairs a heading with the value found under it in row 0. The values within a list
    // differ, so a shifted or swapped column changes a pair.
    const std::pair<PropList, std::vector<std::string>> cases[] = {
        {PropList::Geometric,
         {"Code > 1", "Name > CHS", "Desig'n > 1683", "OD > 168.3", "Wall t > 7.11", "Area > 3.600E03",
          "Iz-Inertia > 1.170E07", "Iy-Inertia > 5.800E06", "Ix-Inertia (J) > 2.340E07"}},
        {PropList::Material,
         {"Code > 1", "Name > STEEL", "EMod > 2.050E05", "Poiss > 0.3", "GMod > 7.900E04",
          "ExpCoef > 1.200E-05", "Densit > 7.850E-06", "Yield > 2.750E02", "Ultimate > 4.300E02"}},
        {PropList::Couple,
         {"Code > 1", "K1 > 1.000E03", "K2 > 2.000E03", "K3 > 3.000E03", "K4 > 4.000E03", "K5 > 5.000E03",
          "K6 > 6.000E03", "Type > 2", "CO > 3"}},
        {PropList::IntConst,
         {"Code > 1", "IC0 > 0", "IC1 > 11", "IC2 > 22", "IC3 > 33", "IC4 > 44", "IC5 > 55", "IC6 > 66"}},
    };
    for (const auto& [list, headings] : cases) {
        FrmPropList w(s, list, nullptr);
        SCOPED_TRACE(w.windowTitle().toStdString());
        w.show();
        // Headings and rows are matched by position, so the layout has to be finished first.
        QApplication::processEvents();
        const auto* row = w.findChild<ui::HeadingRow*>(QStringLiteral("Label1"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(layout_check::HeadingsOverRow(row, w.List()->List(), 0), headings);
        EXPECT_EQ(layout_check::LayoutFaults(w), std::vector<std::string>{});
        // Pictures are saved only when the variable is set, and the folder must exist already:
        // save does not create it, and its result is not checked.
        if (const char* dir = std::getenv("KESTRAV_GRAB_DIR")) {
            w.grab().save(QString::fromLocal8Bit(dir) + "/" + w.objectName() + ".png");
        }
    }
}

TEST_F(PropListForms, OneWindowPerListClosedWithTheOtherForms)
{
    propsforms::PropListWindows lists(s, nullptr);
    // The window is opened by form name, as a menu would; at() throws if no opener is registered
    // under that name.
    s.services.Forms.at("frmSPRGLIST")();
    FrmPropList* first = lists.Window(PropList::Couple);
    ASSERT_NE(first, nullptr);
    s.services.Forms.at("frmSPRGLIST")();
    // Opening the list a second time gives the same window, not another one.
    EXPECT_EQ(lists.Window(PropList::Couple), first);
    s.services.Forms.at("frmCONSTLIST")();
    EXPECT_EQ(lists.Window(PropList::IntConst)->windowTitle().toStdString(), "General IC Constants Table");
    lists.CloseAll();
    // Lets work that closing left in the event queue run before the windows are asked for again.
    QApplication::processEvents();
    EXPECT_EQ(lists.Window(PropList::Couple), nullptr);
    EXPECT_EQ(lists.Window(PropList::IntConst), nullptr);
}

}  // namespace
}  // namespace props_test
