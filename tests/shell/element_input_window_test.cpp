// Element input in the real main window, offscreen: the portal frame open in
// the Model Definition task, two line elements made by "Pick Nodes" of
// Beam-Elem "Input/Modify" and clicks in the view, a four-node shell by the
// FE-Solids dialog's "Pick Nodes", the model saved and its set read back by
// modeldump.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <string>

#include "app/input/element_input.h"
#include "app/input/forms/element_windows.h"
#include "app/input/forms/frm_nodein.h"
#include "app/input/forms/input_windows.h"
#include "app/model/store/element_blank.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "tests/shell/window_fixture.h"
#include "ui/field_kit.h"

namespace shelltest {
namespace {

using shell::Indexed;

class ElementInputWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        StartOnPortalInView();
    }
    void ClickAt(float x, float y, float z) { ClickModelPoint(activeView, x, y, z); }
};

TEST_F(ElementInputWindow, ElementsPickedInTheViewAreSaved)
{
    // The portal: nodes 1 (0,0), 2 (0,3), 3 (4,3), 4 (4,0); elements 1 to 3.
    Trigger(Indexed("mnuElems", 0));
    QWidget* beam = mdi->elements().BeamInput();
    ASSERT_NE(beam, nullptr);
    Press(beam, "Command3");
    EXPECT_EQ(mdi->session().PickState[0], 11);
    ClickAt(0, 0, 0);
    ClickAt(4, 3, 0);
    ClickAt(0, 3, 0);
    ClickAt(4, 0, 0);
    ASSERT_EQ(mdiStore.ElementCount, 5);
    EXPECT_EQ(mdiStore.ElemNode1[4], 1);
    EXPECT_EQ(mdiStore.ElemNode2[4], 3);
    EXPECT_EQ(mdiStore.ElemNode1[5], 2);
    EXPECT_EQ(mdiStore.ElemNode2[5], 4);
    // The dialog follows with the next label as each element is made.
    EXPECT_EQ(mdi->elements().BeamInput()->Box(inputforms::FrmELEMIN::Elem)->text().toStdString(), "6");
    PictureWithDialog(beam, "beam_elements.png");

    Trigger(Indexed("mnuSolids", 0));
    QWidget* solid = mdi->elements().SolidInput();
    ASSERT_NE(solid, nullptr);
    Press(solid, "Command3");
    EXPECT_EQ(mdi->session().PickState[0], 15);
    ClickAt(0, 0, 0);
    ClickAt(4, 0, 0);
    ClickAt(4, 3, 0);
    ClickAt(0, 3, 0);
    ASSERT_EQ(mdiStore.ElementCount, 6);
    EXPECT_EQ(mdiStore.ElemType[6], 50);
    EXPECT_EQ(mdiStore.ElemNodes(3, 6), 3);
    EXPECT_EQ(mdi->elements().SolidInput()->Box(inputforms::FrmSOLIDIN::Elem)->text().toStdString(), "7");
    PictureWithDialog(solid, "shell_element.png");

    Trigger(shell::kSave);
    EXPECT_EQ(mdiStore.ModelModified, 0);
    const std::string dump = DumpSavedModel();
    EXPECT_NE(dump.find("Element 4: line nodes 1 3 0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Element 5: line nodes 2 4 0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Element 6: list type 50 nodes 4 : 1 4 3 2"), std::string::npos) << dump;
}

// Labels whose element was removed before a save: element 2, below the
// highest, then holds the nodes (1, 1); element 4, the highest, is gone from
// the count and reached by the spinner. The beam dialog shows the active
// codes at both, and the elements entered there take them (node 4, left
// without an element, is no node of the saved model). A code 0 is refused.
TEST_F(WindowFixture, FreeLabelsTakeTheActiveCodes)
{
    const std::string portal = BuildModel("examples/portal_frame.mdl", "portal_frame");
    ASSERT_TRUE(mdi->StartUp(portal + ".XYZ", Paths()));
    Trigger(Indexed("mnuTASK", 1));
    model::BlankElement(mdiStore, 2);
    model::BlankElement(mdiStore, 4);
    mdiStore.ModelModified = 1;
    Trigger(shell::kSave);
    ASSERT_EQ(mdiStore.ModelModified, 0);
    ASSERT_EQ(mdiStore.ElementCount, 3);
    ASSERT_EQ(mdiStore.ElemNode1[2], mdiStore.ElemNode2[2]);  // free, as the save leaves it

    Trigger(Indexed("mnuElems", 0));
    inputforms::FrmELEMIN* beam = mdi->elements().BeamInput();
    ASSERT_NE(beam, nullptr);
    auto* upDown = beam->findChild<ui::UpDown*>(QStringLiteral("UpDown1"));
    ASSERT_NE(upDown, nullptr);
    const std::int16_t geom = mdiStore.input.ActGeom, mat = mdiStore.input.ActMat;
    ASSERT_GT(geom, 0);
    ASSERT_GT(mat, 0);
    auto shown = [&](inputforms::FrmELEMIN::Field f) { return beam->Box(f)->text().trimmed().toStdString(); };
    struct Case {
        const char* how;
        std::int16_t label;
        const char *node1, *node2;
    };
    for (const Case& c : {Case{"typed", 2, "2", "5"}, Case{"spinner", 4, "1", "3"}}) {
        SCOPED_TRACE(c.how);
        if (c.label == 4) {
            Type(beam, "txtNODE(0)", "3");
            upDown->StepUp();
        } else {
            Type(beam, "txtNODE(0)", "2");
        }
        QApplication::processEvents();
        EXPECT_EQ(shown(inputforms::FrmELEMIN::Elem), std::to_string(c.label));
        EXPECT_EQ(shown(inputforms::FrmELEMIN::Geom), std::to_string(geom));
        EXPECT_EQ(shown(inputforms::FrmELEMIN::Mat), std::to_string(mat));
        Type(beam, "txtNODE(1)", c.node1);
        Type(beam, "txtNODE(2)", c.node2);
        Press(beam, "Command2(0)");
        EXPECT_NE(mdiStore.ElemNode1[c.label], mdiStore.ElemNode2[c.label]);
        EXPECT_EQ(mdiStore.ElemGeom[c.label], geom);
        EXPECT_EQ(mdiStore.ElemMat[c.label], mat);
    }
    EXPECT_EQ(mdiStore.ElementCount, 4);

    // No element is stored with a code 0, typed or picked.
    Type(beam, "txtNODE(0)", "5");
    Type(beam, "txtNODE(1)", "1");
    Type(beam, "txtNODE(2)", "5");
    Type(beam, "txtNODE(5)", "0");
    Press(beam, "Command2(0)");
    EXPECT_EQ(prompter.Messages().back(), "Label Out of Range");
    EXPECT_EQ(mdiStore.ElementCount, 4);
    Press(beam, "Command3");
    EXPECT_EQ(mdi->session().PickState[0], 0);
}

// The saved portal frame (nodes 1 to 5, elements 1 to 4): node 6 and element
// 5 from node 5 to node 6 entered in their dialogs, then the edits discarded
// on the way to Load Definition. Back in Model Definition the dialogs
// propose the next free labels with the active codes and nothing of the
// discarded edits; a spinner step loads the element it shows; an Enter on a
// node the model no longer has is refused, and element 1 keeps its nodes.
TEST_F(WindowFixture, DiscardedEditsLeaveTheEntryDialogsNothing)
{
    const std::string portal = BuildModel("examples/portal_frame.mdl", "portal_frame");
    ASSERT_TRUE(mdi->StartUp(portal + ".XYZ", Paths()));
    Trigger(Indexed("mnuTASK", 1));
    ASSERT_EQ(mdiStore.NodeCount, 5);
    ASSERT_EQ(mdiStore.ElementCount, 4);
    // The boxes of a dialog typed in turn, then its "Enter".
    using Typed = std::pair<const char*, const char*>;
    auto enter = [](QWidget* w, std::initializer_list<Typed> boxes, const char* button) {
        for (const auto& [name, typed] : boxes) {
            Type(w, name, typed);
        }
        Press(w, button);
    };
    Trigger(Indexed("mnuNodes", 0));
    inputforms::FrmNODEIN* node = mdi->inputs().NodeInput();
    ASSERT_NE(node, nullptr);
    enter(node, {{"txtNODE(0)", "6"}, {"txtNODCORD(0)", "3"}, {"txtNODCORD(1)", "8"}}, "Command2");
    ASSERT_EQ(mdiStore.NodeCount, 6);
    Trigger(Indexed("mnuElems", 0));
    inputforms::FrmELEMIN* beam = mdi->elements().BeamInput();
    ASSERT_NE(beam, nullptr);
    enter(beam, {{"txtNODE(0)", "5"}, {"txtNODE(1)", "5"}, {"txtNODE(2)", "6"}}, "Command2(0)");
    ASSERT_EQ(mdiStore.ElementCount, 5);

    prompter.QueueAnswer(common::Answer::No);
    Trigger(Indexed("mnuTASK", 2));
    ASSERT_EQ(mdi->session().TaskMode, shell::kTaskLoadDefinition);
    ASSERT_EQ(mdiStore.NodeCount, 5);
    ASSERT_EQ(mdiStore.ElementCount, 4);
    Trigger(Indexed("mnuTASK", 1));

    Trigger(Indexed("mnuNodes", 0));
    node = mdi->inputs().NodeInput();
    ASSERT_NE(node, nullptr);
    auto text = [](QWidget* w, const char* name) {
        return w->findChild<ui::NumberBox*>(QString::fromLatin1(name))->text().trimmed().toStdString();
    };
    EXPECT_EQ(text(node, "txtNODE(0)"), "6");
    EXPECT_EQ(text(node, "txtNODE(2)"), "0");  // the attach node: none

    Trigger(Indexed("mnuElems", 0));
    beam = mdi->elements().BeamInput();
    ASSERT_NE(beam, nullptr);
    auto shown = [&](inputforms::FrmELEMIN::Field f) { return beam->Box(f)->text().trimmed().toStdString(); };
    using F = inputforms::FrmELEMIN;
    EXPECT_EQ(shown(F::Elem), "5");
    EXPECT_EQ(shown(F::Node1), "0");
    EXPECT_EQ(shown(F::Node2), "0");
    EXPECT_EQ(shown(F::Geom), std::to_string(mdiStore.input.ActGeom));
    EXPECT_EQ(shown(F::Mat), std::to_string(mdiStore.input.ActMat));
    PictureWithDialog(beam, "beam_after_discard.png");

    // Each step of the spinner loads the element it shows, also from a label
    // typed beyond its range.
    auto* upDown = beam->findChild<ui::UpDown*>(QStringLiteral("UpDown1"));
    ASSERT_NE(upDown, nullptr);
    upDown->StepDown();
    EXPECT_EQ(shown(F::Elem), "4");
    EXPECT_EQ(shown(F::Node1), "4");
    EXPECT_EQ(shown(F::Node2), "3");
    for (const char* box : {"txtNODE(0)", "txtNODE(1)"}) {
        Type(beam, box, "6");
    }
    upDown->StepDown();
    const int e = std::stoi(shown(F::Elem));
    ASSERT_TRUE(e >= 1 && e <= 4) << e;
    EXPECT_EQ(shown(F::Node1), std::to_string(mdiStore.ElemNode1[e]));
    EXPECT_EQ(shown(F::Node2), std::to_string(mdiStore.ElemNode2[e]));

    // Nodes the model does not have: refused by name, nothing asked or stored.
    struct Case {
        const char *elem, *node1, *node2, *told;
    };
    prompter.QueueAnswer(common::Answer::Yes);  // were element 1's overwrite question asked
    for (const Case& k :
         {Case{"1", "6", "7", "Node 6 is not defined"}, Case{"5", "4", "99", "Node 99 is not defined"}}) {
        SCOPED_TRACE(k.told);
        enter(beam, {{"txtNODE(0)", k.elem}, {"txtNODE(1)", k.node1}, {"txtNODE(2)", k.node2}},
              "Command2(0)");
        ASSERT_FALSE(prompter.Messages().empty());
        EXPECT_EQ(prompter.Messages().back(), k.told);
    }
    EXPECT_EQ(mdiStore.ElemNode1[1], 1);
    EXPECT_EQ(mdiStore.ElemNode2[1], 2);
    EXPECT_EQ(mdiStore.ElementCount, 4);
    EXPECT_FALSE(input::ElementDefined(mdiStore, 5));
}

}  // namespace
}  // namespace shelltest
