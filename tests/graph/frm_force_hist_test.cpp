// The time-history selection dialog, offscreen.
#include "graph/forms/frm_force_hist.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "graph/forms/frm_graph.h"
#include "tests/graph/history_fixture.h"
#include "ui/painter_canvas.h"

namespace {

using graph_test::UserFolder;

// The model is saved once for the whole suite, since the dialogs only need it to look up labels.
// Prompter, session and window are built anew for each test, so choices stored by Ok() in one test
// are not seen by the next.
class FrmForceHistTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Qt needs an application object before the first widget is made, and the fixture's window
        // member is one.
        ui::EnsureApplication();
        folder = new UserFolder("dialog");
        ASSERT_TRUE(folder->SaveModel(graph_test::kBeamModel));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override
    {
        // The window member already exists when this runs. The dialogs are made later, inside the
        // tests, and so find the model path and name in the session.
        session.ModelPath = folder->ModelPath();
        session.ModelName = "frame";
    }

    std::string Component(const graph::FrmForceHist& d) const { return d.Text2[3]->text().toStdString(); }

    static UserFolder* folder;
    common::ScriptedPrompter prompter;
    // The session refers to the prompter and the window to the session, so the order of these
    // three members is also the order they must be built in.
    graph::GraphSession session{prompter};
    graph::FrmGraph window{session};
};

UserFolder* FrmForceHistTest::folder = nullptr;

TEST_F(FrmForceHistTest, ComponentCascade)
{
    graph::FrmForceHist d(window);
    EXPECT_EQ(d.windowTitle(), QString("Time History  Plots"));
    EXPECT_EQ(d.Label2[4]->text(), QString("Model:frame"));
    // A new dialog starts on global motion: the stress choice and the element box are off and the
    // node box is on.
    EXPECT_FALSE(d.Option3[16]->isEnabled());
    EXPECT_FALSE(d.Text2[1]->isEnabled());
    EXPECT_TRUE(d.Text2[5]->isEnabled());
    EXPECT_FALSE(d.Text1[0]->isVisibleTo(&d));

    d.Option1[2]->click();   // Element Stresses
    d.Option2[1]->click();   // Aft
    d.Option3[16]->click();  // Hoop Stress
    // The aft end adds 6 to the component of the fore end: hoop stress is 16 fore and 22 aft, and
    // force 3 below becomes 9.
    EXPECT_EQ(Component(d), "22");
    d.Option2[0]->click();  // Fore
    EXPECT_EQ(Component(d), "16");
    EXPECT_EQ(session.history.AftEnd, 0);

    d.Option1[1]->click();  // Element Forces
    d.Option3[3]->click();
    d.Option2[1]->click();
    EXPECT_EQ(Component(d), "9");
    d.Option1[0]->click();  // Global Motion
    // Going back to motion does not keep component 9 or the aft end; both return to their first
    // choice.
    EXPECT_EQ(Component(d), "1");
    EXPECT_TRUE(d.Option2[0]->isChecked());
    EXPECT_TRUE(d.MotionFrame->isEnabled());

    // The scan box keeps its tick, disabled, under forces.
    d.Option1[2]->click();
    d.VMScan->click();
    d.Option1[1]->click();
    EXPECT_TRUE(d.VMScan->isChecked());
    EXPECT_FALSE(d.VMScan->isEnabled());
}

TEST_F(FrmForceHistTest, OkStoresTheChoiceAndReopeningShowsIt)
{
    {
        graph::FrmForceHist d(window);
        d.Text2[0]->clear();
        // Typed key by key, as a user would, so that the option case box follows the case box.
        QTest::keyClicks(d.Text2[0], "12");
        EXPECT_EQ(d.Text2[4]->text(), QString("12"));  // the option case follows
        // The key is added behind the copied 12, which makes the option case 123 while the result
        // case stays 12.
        QTest::keyClicks(d.Text2[4], "3");
        d.Option1[2]->click();
        d.Option2[1]->click();
        d.Option3[16]->click();
        // A blank or 0 element is refused naming it, never taken as 1.
        for (const char* typed : {"0", ""}) {
            d.Text2[1]->setText(QString::fromLatin1(typed));
            d.Ok();
            EXPECT_NE(d.result(), QDialog::Accepted) << typed;
            EXPECT_EQ(prompter.Messages().back(),
                      "Element 0 is not in the model (6 elements): nothing is plotted");
            // The label is checked before anything is stored, so a refusal leaves the session as
            // it was, with case 0.
            EXPECT_EQ(session.history.HistoryCase, 0) << "the case was chosen before the label was refused";
        }
        d.Text2[1]->setText("1");
        d.Ok();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(session.history.HistoryCase, 12);
    EXPECT_EQ(session.history.OptionCase, 123);
    EXPECT_EQ(session.history.HistoryElement, -1);  // negated for stresses
    EXPECT_EQ(session.history.HistoryComponent, 22);
    EXPECT_EQ(session.history.HistoryNode, 0);
    {
        // A new dialog on the same session has to rebuild component, end and plot kind from the
        // stored numbers alone.
        graph::FrmForceHist d(window);
        EXPECT_EQ(Component(d), "22");
        EXPECT_TRUE(d.Option2[1]->isChecked());
        EXPECT_TRUE(d.Option3[16]->isChecked());
        EXPECT_TRUE(d.Option1[2]->isChecked());
        d.Option1[1]->click();
        d.Text2[1]->setText("4");
        d.Ok();
    }
    EXPECT_EQ(session.history.HistoryElement, 4);
    // A label beyond the model is refused naming it: the dialog stays open
    // and nothing is chosen (it would plot another item's history).
    struct Beyond {
        int plot;  // Option1 index: 0 motion (node), 1 forces (element)
        int box;   // Text2 index of the label
        const char* label;
        const char* message;
    };
    // Kept from the last accepted dialog, to show that the refusals below leave it alone.
    const std::int32_t component = session.history.HistoryComponent;
    // Label 7 is the first one past the six elements, and 99999 is more than a 16-bit integer can
    // hold.
    for (const Beyond& b :
         {Beyond{1, 1, "7", "Element 7 is not in the model (6 elements): nothing is plotted"},
          Beyond{1, 1, "99999", "Element 99999 is not in the model (6 elements): nothing is plotted"},
          Beyond{0, 5, "99", "Node 99 is not in the model (7 nodes): nothing is plotted"}}) {
        SCOPED_TRACE(b.label);
        graph::FrmForceHist d(window);
        d.Option1[std::size_t(b.plot)]->click();
        d.Text2[std::size_t(b.box)]->setText(b.label);
        // A case other than the stored 12, so that a case stored too early would show.
        d.Text2[0]->setText("77");
        d.Ok();
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(prompter.Messages().back(), b.message);
        EXPECT_EQ(d.Text2[std::size_t(b.box)]->text(), QString(b.label));
        EXPECT_EQ(session.history.HistoryElement, 4);
        EXPECT_EQ(session.history.HistoryNode, 0);
        EXPECT_EQ(session.history.HistoryCase, 12) << "the case was chosen before the label was refused";
        EXPECT_EQ(session.history.HistoryComponent, component);
    }
    {
        graph::FrmForceHist d(window);
        EXPECT_EQ(d.Text2[1]->text(), QString("4"));
        // An empty case box is refused; the dialog stays open.
        d.Text2[0]->clear();
        d.Ok();
        EXPECT_NE(d.result(), QDialog::Accepted);
        // The element label 4 is valid here, so the empty case box is the only reason for the
        // refusal.
        EXPECT_EQ(prompter.Messages().back(), "Enter the Wendrath result case number");
    }
}

TEST_F(FrmForceHistTest, ClipboardTagsOnDoubleClick)
{
    graph::FrmForceHist d(window);
    d.show();
    QApplication::clipboard()->setText("ZKN37");
    QTest::mouseDClick(d.Text2[5], Qt::LeftButton);
    EXPECT_EQ(d.Text2[5]->text(), QString("37"));
    QApplication::clipboard()->setText("ZKE12");
    // The tag's third letter must suit the box: N for a node, E for an element. An element tag
    // does not leave the old 37 standing but empties the node box.
    QTest::mouseDClick(d.Text2[5], Qt::LeftButton);
    EXPECT_EQ(d.Text2[5]->text(), QString(""));
    // The element box is off under global motion, so forces are chosen before it is
    // double-clicked.
    d.Option1[1]->click();
    QTest::mouseDClick(d.Text2[1], Qt::LeftButton);
    EXPECT_EQ(d.Text2[1]->text(), QString("12"));
    // The clipboard still holds the element tag, which gives an empty text for kind 2.
    EXPECT_EQ(graph::FrmForceHist::GetClip(2), "");
}

}  // namespace
