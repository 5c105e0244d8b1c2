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

#include "app/input/forms/element_windows.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "tests/shell/window_fixture.h"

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
    // The dialog follows with the next label.
    QTest::qWait(400);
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
    QTest::qWait(400);
    EXPECT_EQ(mdi->elements().SolidInput()->Box(inputforms::FrmSOLIDIN::Elem)->text().toStdString(), "7");
    PictureWithDialog(solid, "shell_element.png");

    Trigger(shell::kSave);
    EXPECT_EQ(mdiStore.ModelModified, 0);
    const std::string dump = DumpSavedModel();
    EXPECT_NE(dump.find("Element 4: line nodes 1 3 0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Element 5: line nodes 2 4 0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Element 6: list type 50 nodes 4 : 1 4 3 2"), std::string::npos) << dump;
}

}  // namespace
}  // namespace shelltest
