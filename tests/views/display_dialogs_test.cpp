// The display settings dialogs offscreen: set their widgets, press their
// buttons, then look at the view state they leave.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>

#include "app/views/forms/display_dialogs.h"
#include "tests/ui/layout_check.h"
#include "tests/views/views_fixture.h"
#include "ui/painter_canvas.h"

namespace viewstest {
namespace {

// Each test builds a dialog on the fixture's session, finds its widgets by object name, drives
// them with key and button events and then reads the outcome from the view, the session and the
// recorded calls. Most dialogs are never shown, because the events reach hidden widgets too.
// Within one test the blocks share the session, so later ones may rely on values set by earlier
// ones.
class Dialogs : public ViewsFixture {
protected:
    // Qt cannot construct a widget before the application object exists, so it has to be there
    // before a test body runs.
    void SetUp() override { ui::EnsureApplication(); }

    template <class W>
    static W* Find(QWidget* d, const QString& name)
    {
        // The search goes through nested children and needs both the type and the name to match,
        // so a wrong W gives null just as a misspelt name does.
        W* w = d->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static ui::NumberBox* Box(QWidget* d, int i)
    {
        // In the model display dialog boxes 0, 1 and 2 are first, last and step, and 3 is the
        // group. Box 5 is the element property filter, while 4 and 6 are the couple stiffness and
        // coordinate system filters. FrmDisplayE reuses the names: 0 is the focal distance, 1 the
        // node to centre on.
        return Find<ui::NumberBox>(d, QStringLiteral("txtRANGE(%1)").arg(i));
    }
    // Sends real key events instead of setting the text, so whatever the box does per keystroke
    // happens as for a user. With an empty text only the Backspace is sent, which leaves the box
    // empty.
    static void Type(ui::NumberBox* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    static void Press(QWidget* d, const QString& button) { Find<QPushButton>(d, button)->click(); }
};

TEST_F(Dialogs, ModelDisplaySettingsCorrectTheRanges)
{
    struct Row {
        // 1 is elements, 2 nodes and 3 couples; it also picks which view fields are compared
        // below.
        std::int16_t mode;
        const char *from, *to, *step;
        std::int16_t wantFrom, wantTo, wantStep;
        std::uint8_t fixed;
    };
    // The wanted values depend on the fixture's model of 12 elements, 15 nodes and 3 couples, so a
    // change there changes these rows. The second row also shows the fixed flag going back to 0
    // after the first row set it, since both write the element fields of the same view.
    const Row rows[] = {
        {1, "5", "3", "0", 5, 5, 1, 1},     // last below first, step 0; 5 below 12 elements
        {1, "20", "12", "2", 1, 12, 2, 0},  // first beyond the count
        {2, "0", "0", "1", 1, 15, 1, 0},    // nodes 0..0: the whole range, not fixed
        {3, "2", "9", "-1", 2, 3, 1, 0},    // couples: the last above the count
    };
    for (const Row& r : rows) {
        viewforms::FrmDisplayM d(session, r.mode, nullptr);
        Type(Box(&d, 0), QString::fromLatin1(r.from));
        Type(Box(&d, 1), QString::fromLatin1(r.to));
        Type(Box(&d, 2), QString::fromLatin1(r.step));
        // Button 1 applies the boxes in this dialog, and button 0 cancels.
        Press(&d, QStringLiteral("cmdEXITDISPL(1)"));
        const views::ViewRecord& v = View();
        const std::int16_t got[3] = {r.mode == 1   ? v.ElemFrom
                                     : r.mode == 2 ? v.NodeFrom
                                                   : v.CoupleFrom,
                                     r.mode == 1   ? v.ElemTo
                                     : r.mode == 2 ? v.NodeTo
                                                   : v.CoupleTo,
                                     r.mode == 1   ? v.ElemStep
                                     : r.mode == 2 ? v.NodeStep
                                                   : v.CoupleStep};
        const std::uint8_t fixed = r.mode == 1   ? v.ElemRangeFixed
                                   : r.mode == 2 ? v.NodeRangeFixed
                                                 : v.CoupleRangeFixed;
        EXPECT_EQ(got[0], r.wantFrom) << r.mode << " " << r.from;
        EXPECT_EQ(got[1], r.wantTo) << r.mode << " " << r.from;
        EXPECT_EQ(got[2], r.wantStep) << r.mode << " " << r.from;
        EXPECT_EQ(fixed, r.fixed) << r.mode << " " << r.from;
    }
    EXPECT_EQ(calls.back(), "view 0");
}

TEST_F(Dialogs, ModelDisplaySettingsFormsAndFilters)
{
    {
        viewforms::FrmDisplayM d(session, 3, nullptr);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Couple Display"));
        EXPECT_EQ(Find<QLabel>(&d, QStringLiteral("Label3(0)"))->text(),
                  QStringLiteral("Stiff       RefEl    CoordSys"));
        // isHidden tells whether the box itself was hidden. isVisible would be false for every box
        // here, as the dialog is never shown.
        EXPECT_FALSE(Box(&d, 6)->isHidden());
        Type(Box(&d, 6), QStringLiteral("4"));
        // The value is remembered because the refused press must leave it as it was. The dialog
        // stays usable afterwards: the 4 typed into box 6 before the refusal is still there and is
        // applied by the second press.
        const auto stiff = session.viewShared.CoupleStiffFilter;
        Type(Box(&d, 4), QStringLiteral("x2"));  // the letter refuses the value: nothing is set
        Press(&d, QStringLiteral("cmdEXITDISPL(1)"));
        EXPECT_EQ(session.viewShared.CoupleStiffFilter, stiff);
        Type(Box(&d, 4), QStringLiteral("2"));
        Press(&d, QStringLiteral("cmdEXITDISPL(1)"));
        EXPECT_EQ(session.viewShared.CoupleCsysFilter, 4);
        EXPECT_EQ(session.viewShared.CoupleStiffFilter, 2);
    }
    {
        // Element group and property filters; Reset of the range.
        viewforms::FrmDisplayM d(session, 1, nullptr);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Element Display"));
        EXPECT_TRUE(Box(&d, 6)->isHidden());
        Type(Box(&d, 0), QStringLiteral("4"));
        // Reset puts the range boxes back to the whole model, so the typed 4 becomes 1 and the
        // last label is 12.
        Press(&d, QStringLiteral("Command1(0)"));
        EXPECT_EQ(Box(&d, 0)->text(), QStringLiteral("1"));
        EXPECT_EQ(Box(&d, 1)->text(), QStringLiteral("12"));
        Type(Box(&d, 3), QStringLiteral("3"));
        Type(Box(&d, 5), QStringLiteral("2"));
        Press(&d, QStringLiteral("cmdEXITDISPL(1)"));
        EXPECT_EQ(View().ViewElemGroup, 3);
        EXPECT_EQ(View().ViewMatFilter, 2);
        EXPECT_EQ(Label(4), "G 3");
    }
    {
        // "Nodes - Only by Elem Assoc" keeps -2; an emptied box keeps its value.
        session.NodesByElemAssoc = 1;
        // A step of 2 makes a kept value distinguishable from 1, which is what a step of 0 is
        // corrected to.
        View().NodeStep = 2;
        viewforms::FrmDisplayM d(session, 2, nullptr);
        EXPECT_TRUE(Find<QWidget>(&d, QStringLiteral("Frame3(0)"))->isHidden());
        Type(Box(&d, 3), QStringLiteral("5"));
        Type(Box(&d, 2), QStringLiteral(""));
        Press(&d, QStringLiteral("cmdEXITDISPL(1)"));
        EXPECT_EQ(View().ViewNodeGroup, -2);
        EXPECT_EQ(View().NodeStep, 2);
    }
    {
        // Cancel changes nothing.
        viewforms::FrmDisplayM d(session, 1, nullptr);
        Type(Box(&d, 3), QStringLiteral("9"));
        Press(&d, QStringLiteral("cmdEXITDISPL(0)"));
        // The 3 was applied by the element block above, so this check needs that block to run
        // first.
        EXPECT_EQ(View().ViewElemGroup, 3);
    }
}

TEST_F(Dialogs, ModelDisplaySettingsShowEveryBoxAndCaptionAtTheirSize)
{
    // Every mode at the dialog's own size: each box shown whole, wide enough
    // for the largest label (32767) and tall enough for a line of it.
    const std::pair<std::int16_t, std::vector<int>> modes[] = {
        {1, {0, 1, 2, 3, 4, 5}}, {2, {0, 1, 2, 3}}, {3, {0, 1, 2, 3, 4, 5, 6}}};
    for (const auto& [mode, boxes] : modes) {
        SCOPED_TRACE(mode);
        viewforms::FrmDisplayM d(session, mode, nullptr);
        d.show();
        // Pending layout and show events must be handled first, otherwise the sizes measured below
        // are not the final ones.
        QApplication::processEvents();
        EXPECT_EQ(layout_check::LayoutFaults(d), std::vector<std::string>{});
        EXPECT_EQ(layout_check::UnnamedControls(d), std::vector<std::string>{});
        for (int i : boxes) {
            ui::NumberBox* box = Box(&d, i);
            const QFontMetrics fm = box->fontMetrics();
            // The visible region is clipped by the parent widgets, so it is smaller than the box's
            // own rectangle when a frame cuts the box off.
            const QRect shown = box->visibleRegion().boundingRect();
            EXPECT_EQ(shown, box->rect()) << i;
            EXPECT_GE(shown.width(), fm.horizontalAdvance(QStringLiteral("32767")) + 4) << i;
            EXPECT_GE(shown.height(), fm.height() + 2) << i;
        }
        d.close();
    }
}

TEST_F(Dialogs, SwitchesViewSettingsAndActiveGroupsShowEveryCaptionWhole)
{
    // At each dialog's own size: "Graphics Origin - Visible Model Centre",
    // "Perspective -  Focal Distance", "Active  Element Group" whole.
    struct Case {
        const char* what;
        // A function rather than a finished dialog, so each one is built inside the loop under its
        // own trace and destroyed before the next opens.
        std::function<std::unique_ptr<QDialog>()> open;
    };
    const Case cases[] = {
        {"display switches",
         [&] { return std::make_unique<viewforms::FrmDisplayE>(session, graphics, 1, nullptr); }},
        {"view settings",
         [&] { return std::make_unique<viewforms::FrmDisplayE>(session, graphics, 2, nullptr); }},
        {"loading display", [&] { return std::make_unique<viewforms::FrmDisplayL>(session, nullptr); }},
        {"active groups", [&] { return std::make_unique<viewforms::FrmGroupAct>(session, 1, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QDialog> d = c.open();
        d->show();
        QApplication::processEvents();
        EXPECT_EQ(layout_check::LayoutFaults(*d), std::vector<std::string>{});
        EXPECT_EQ(layout_check::UnnamedControls(*d), std::vector<std::string>{});
        // With the variable set, a picture of each dialog is saved there too, "view settings" as
        // view_settings.png; the checks are the same either way.
        if (const char* dir = std::getenv("KESTRAV_GRAB_DIR")) {
            d->grab().save(QString::fromLocal8Bit(dir) + "/" + QString::fromLatin1(c.what).replace(' ', '_') +
                           ".png");
        }
    }
}

TEST_F(Dialogs, LoadingDisplayShowsTotalsAsANegativeSwitch)
{
    {
        viewforms::FrmDisplayL d(session, nullptr);
        EXPECT_TRUE(Find<QCheckBox>(&d, QStringLiteral("chkDISPSW(2)"))->isChecked());
        EXPECT_FALSE(Find<QCheckBox>(&d, QStringLiteral("chkDISPSW(6)"))->isChecked());
        Find<QCheckBox>(&d, QStringLiteral("chkDISPSW(6)"))->click();
        Find<QCheckBox>(&d, QStringLiteral("chkDISPSW(0)"))->click();
        Press(&d, QStringLiteral("cmdEXITDISPL(1)"));
    }
    // One number carries two check boxes: box 2 ticked makes it non-zero and box 6, the totals,
    // makes it negative, hence -1. Unticking box 0 switched the nodal loads off.
    EXPECT_EQ(View().DistLoadDisplay, -1);
    EXPECT_EQ(View().NodalLoadDisplay, 0);
    EXPECT_EQ(calls.back(), "view 0");
    // A second dialog has to split the -1 back into both ticks, which shows that writing and
    // reading agree.
    viewforms::FrmDisplayL again(session, nullptr);
    EXPECT_TRUE(Find<QCheckBox>(&again, QStringLiteral("chkDISPSW(2)"))->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(&again, QStringLiteral("chkDISPSW(6)"))->isChecked());
}

TEST_F(Dialogs, DisplaySwitchesAndViewSettings)
{
    {
        // Switches go to the view at once; Save Setting stores view 0's.
        viewforms::FrmDisplayE d(session, graphics, 1, nullptr);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Model Display Switches"));
        EXPECT_TRUE(Find<QWidget>(&d, QStringLiteral("fraView"))->isHidden());
        Find<QCheckBox>(&d, QStringLiteral("chkDISPSW(1)"))->click();
        // Checked before any button is pressed, since the click alone must change the view.
        EXPECT_EQ(View().NodeDisplay, 0);
        Press(&d, QStringLiteral("cmdEXITDISPL(0)"));
        EXPECT_EQ(session.settings.Get("ViewEnts", "SHN", ""), "0");
        EXPECT_EQ(calls.back(), "view 2");
    }
    {
        // Model Origin: offsets 0 and a fit.
        View().ViewOriginP1 = 3;
        viewforms::FrmDisplayE d(session, graphics, 2, nullptr);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Model View Settings"));
        EXPECT_TRUE(Find<QWidget>(&d, QStringLiteral("cmdEXITDISPL(0)"))->isHidden());
        Find<QRadioButton>(&d, QStringLiteral("optViewCent(1)"))->click();
        Press(&d, QStringLiteral("cmdEXITDISPL(1)"));
        EXPECT_EQ(View().ViewOriginP1, 0);
        EXPECT_EQ(graphics.GraphicsOrigin, 0);
        EXPECT_EQ(calls.back(), "view 2");
    }
    {
        // Node 12: centred on it.
        viewforms::FrmDisplayE d(session, graphics, 2, nullptr);
        // A new dialog opens with the choice applied in the block before, so the order of these
        // blocks matters.
        EXPECT_TRUE(Find<QRadioButton>(&d, QStringLiteral("optViewCent(1)"))->isChecked());
        Find<QRadioButton>(&d, QStringLiteral("optViewCent(2)"))->click();
        Type(Box(&d, 1), QStringLiteral("12"));
        Press(&d, QStringLiteral("cmdEXITDISPL(1)"));
        EXPECT_EQ(session.PickedNode, 12);
        // Centring on a node asks for a different view command than the fit, which was 2.
        EXPECT_EQ(calls.back(), "view 18");
    }
    {
        // Perspective ticked with focal distance 0: the default from the extents.
        store.view.FocalDistance = 0;
        // Stands in for the extents calculation. It returns zeros, so the 45 in the box can only
        // have been read from the focal distance it stores.
        session.services.ModelExtents = [this] {
            store.view.FocalDistance = 45;
            return std::array<float, 3>{};
        };
        viewforms::FrmDisplayE d(session, graphics, 2, nullptr);
        Find<QCheckBox>(&d, QStringLiteral("Check1(1)"))->click();
        EXPECT_EQ(Box(&d, 0)->text(), QStringLiteral("45"));
        Press(&d, QStringLiteral("cmdEXITDISPL(1)"));
        EXPECT_EQ(store.view.PerspectiveOn, 1);
        EXPECT_EQ(store.view.FocalDistance, 45);
    }
}

TEST_F(Dialogs, ActiveGroupsClampWhileTyping)
{
    session.viewShared.ActEGroup = {4, 7};
    viewforms::FrmGroupAct d(session, 1, nullptr);
    // Boxes and array are numbered the opposite way round: box 0 is the node group held in
    // ActEGroup[1], box 1 the element group held in ActEGroup[0]. So {4, 7} shows 7 for nodes and
    // 4 for elements.
    ui::NumberBox* node = Find<ui::NumberBox>(&d, QStringLiteral("txtACTGRP(0)"));
    ui::NumberBox* elem = Find<ui::NumberBox>(&d, QStringLiteral("txtACTGRP(1)"));
    EXPECT_EQ(node->text(), QStringLiteral("7"));
    EXPECT_EQ(elem->text(), QStringLiteral("4"));
    Type(elem, QStringLiteral("1500"));
    // The limit acts on the keystrokes: 150 is still allowed, the last 0 would make 1500, and the
    // text becomes 1000 with no button pressed. The spin control must follow to the same value.
    EXPECT_EQ(elem->text(), QStringLiteral("1000"));
    EXPECT_EQ(Find<ui::UpDown>(&d, QStringLiteral("UpDown1(1)"))->Value(), 1000);
    Type(node, QStringLiteral(""));
    // Here this name is the button that applies the groups, whereas in the model display dialog it
    // resets the range.
    Press(&d, QStringLiteral("Command1(0)"));
    EXPECT_EQ(session.viewShared.ActEGroup[0], 1000);
    EXPECT_EQ(session.viewShared.ActEGroup[1], 7) << "an emptied box keeps the previous value";
    EXPECT_EQ(Label(1), "E ActGr 1000");
    EXPECT_EQ(calls.back(), "view 0");
}

}  // namespace
}  // namespace viewstest
