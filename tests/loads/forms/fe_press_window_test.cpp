// The face and edge pressure entry window offscreen: type into the fields,
// press the buttons, check the face-pressure list of the store.
#include <gtest/gtest.h>

#include <cmath>

#include "form_test_support.h"
#include "load_window_fixture.h"

namespace {

using loadsforms::FrmFEPress;

class FEPressWindow : public loads_test::LoadWindowFixture {
protected:
    FEPressWindow()
    {
        // Element 5 is a four-node shell: faces 1 and 2 are its surface.
        for (int j = 1; j <= 4; ++j) {
            store.ElemNodes(j, 5) = std::int16_t(j);
        }
    }
    FrmFEPress* Show(int result = 0)
    {
        s.DialogResult = std::int16_t(result);
        EXPECT_TRUE(s.ShowForm("frmFEPress", "entry"));
        return windows->FEPress();
    }
    void Fill(FrmFEPress* w, const char* element, const char* face, const char* p1)
    {
        Type(w->txtNODE, element);
        Type(w->txtFace, face);
        Type(w->txtNODCORD[0], p1);
    }
};

TEST_F(FEPressWindow, EnterAddsOnlyOnFiniteElements)
{
    FrmFEPress* w = Show();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Face & Edge Loads (Solids)");
    EXPECT_EQ(s.SelectionActive, 1);
    EXPECT_EQ(Text(w->txtFace), "1");
    EXPECT_TRUE(w->Option1[0]->isChecked());
    struct Case {
        const char *element, *face, *p1;
        int direction;  // option index
        int count;      // entries after Enter
    };
    for (const Case& c : {Case{"5", "2", "1.5", 1, 1}, Case{"2", "1", "9", 0, 1},  // a line element: skipped
                          Case{"0", "1", "9", 0, 1}, Case{"5", "1", "20000", 2, 2}}) {
        Fill(w, c.element, c.face, c.p1);
        w->Option1[std::size_t(c.direction)]->setChecked(true);
        Press(w->Command2);
        EXPECT_EQ(store.FacePressCount, c.count) << c.element;
    }
    EXPECT_EQ(store.FacePressElem[1], 5);
    EXPECT_EQ(store.FacePressFace[1], 2);
    EXPECT_EQ(store.FacePressDir[1], 2);
    EXPECT_EQ(store.FacePressValue(1, 1), 1.5f);
    EXPECT_EQ(store.FacePressDir[2], 3);
    EXPECT_EQ(store.FacePressValue(1, 2), 20000);
    EXPECT_EQ(Text(w->txtNODCORD[0]), "2.000E04");
    // A label above ElementCount is refused when left.
    Type(w->txtNODE, "9");
    EXPECT_EQ(Text(w->txtNODE), "0");
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Label Out of Range"});
    loads_test::GrabDialog(*w, "frmFEPress.png");
}

TEST_F(FEPressWindow, EditShowsDirectionZeroAsNormalAndRefusesALineElement)
{
    store.FacePressCount = 1;
    store.FacePressElem[1] = 5;
    store.FacePressFace[1] = 2;
    store.FacePressDir[1] = 0;
    store.FacePressValue(3, 1) = 4.25f;
    FrmFEPress* w = Show(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->EditEntry(), 1);
    EXPECT_EQ(Text(w->txtNODE), "5");
    EXPECT_EQ(Text(w->txtFace), "2");
    EXPECT_EQ(Text(w->txtNODCORD[2]), "4.25");
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_EQ(store.FacePressDir[1], 1);

    // A line element under edit: refused, the entry and the edit stay.
    Type(w->txtNODE, "2");
    Press(w->Command2);
    EXPECT_EQ(prompter.Messages(), std::vector<std::string>{"Label Out of Range"});
    EXPECT_EQ(store.FacePressElem[1], 5);
    EXPECT_EQ(w->EditEntry(), 1);

    Type(w->txtNODE, "5");
    Type(w->txtFace, "1");
    Type(w->txtNODCORD[2], "7");
    w->Option1[1]->setChecked(true);
    Press(w->Command2);
    EXPECT_EQ(store.FacePressCount, 1);
    EXPECT_EQ(store.FacePressFace[1], 1);
    EXPECT_EQ(store.FacePressDir[1], 2);
    EXPECT_EQ(store.FacePressValue(3, 1), 7);
    EXPECT_EQ(w->EditEntry(), 0);
    EXPECT_EQ(s.DialogResult, 0);
    EXPECT_EQ(Text(w->txtNODE), "0");
}

// An entry whose P2 is held as -0, opened for edit, its box left without a
// change, and entered: the pressure keeps its bits and nothing is marked.
TEST_F(FEPressWindow, EditOfAPressureHeldAsMinusZeroStoresNothingNew)
{
    store.FacePressCount = 1;
    store.FacePressElem[1] = 5;
    store.FacePressFace[1] = 2;
    store.FacePressDir[1] = 1;
    store.FacePressValue(1, 1) = 3;
    store.FacePressValue(2, 1) = -0.0f;
    store.ModelModified = 0;
    FrmFEPress* w = Show(1);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->EditEntry(), 1);
    w->txtNODCORD[1]->setFocus();
    w->txtNODCORD[1]->Commit();  // the box is left
    Press(w->Command2);
    EXPECT_TRUE(store.FacePressValue(2, 1) == 0 && std::signbit(store.FacePressValue(2, 1)))
        << Text(w->txtNODCORD[1]);
    EXPECT_EQ(store.ModelModified, 0);
}

TEST_F(FEPressWindow, SelectListEditAndNodeGroupHandOverTheFields)
{
    int applied = 0, grouped = 0;
    s.services.Operations["ApplyElementLoadSet"] = [&] {
        ++applied;
        EXPECT_EQ(s.GenTask, 163);
        EXPECT_EQ(s.SelectEntity, 2);
    };
    s.services.Operations["ApplyFaceLoadsByGroup"] = [&] {
        ++grouped;
        EXPECT_NE(s.GenTask, 185);
    };
    FrmFEPress* w = Show();
    Fill(w, "5", "3", "-2");
    w->Option1[2]->setChecked(true);
    store.input.SelectMode = 6;
    Press(w->Command3);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(Text(w->txtNODE), "0");
    EXPECT_EQ(s.ArmedReals[0], 3);
    EXPECT_EQ(s.ArmedReals[1], -2);
    EXPECT_EQ(s.ArmedReals[5], 3);

    store.input.SelectMode = 1;
    Press(w->Command3);
    EXPECT_EQ(s.StatusPrompt, "Ele Edge Press Load Defn - Pick Element");
    Press(w->ListEdit);
    EXPECT_EQ(s.GenTask, 169);
    EXPECT_EQ(s.PickState[0], 14);
    EXPECT_EQ(s.StatusPrompt, "Pressure Load Edit/List - Pick Element");

    s.GenTask = 185;
    Press(w->Command5);
    EXPECT_EQ(grouped, 1);
    Press(w->Command1);
    EXPECT_EQ(s.GenTask, 0);
    EXPECT_EQ(s.PickState[0], 0);
    EXPECT_EQ(s.StatusPrompt, "");
}

}  // namespace

namespace {

// A point of 0 takes the pressure of point 1, as every reader of the case
// takes it: where pressures are typed at points after P1, the window says so
// when they are taken (Enter, Select, Node Group); a uniform pressure (P1
// alone) and pressures with no point at 0 are taken without a word.
TEST_F(FEPressWindow, APointOfZeroTakingPointOnesPressureIsSaidAtEntry)
{
    FrmFEPress* w = Show();
    ASSERT_NE(w, nullptr);
    struct Row {
        const char* p[4];
        const char* said;  // the start of the message, none when nothing is said
    };
    const Row rows[] = {
        {{"1000", "1000", "0", "0"}, "P3, P4 of 0 take the pressure of P1 (1000)"},
        {{"1000", "500", "250", "0"}, "P4 of 0 take the pressure of P1 (1000)"},
        {{"1000", "0", "0", "0"}, nullptr},
        {{"1000", "1000", "1000", "0"}, "P4 of 0 take the pressure of P1 (1000)"},
        {{"1000", "1000", "1000", "1000"}, nullptr},
        {{"1000", "500", "250", "100"}, nullptr},
        {{"0", "500", "0", "0"}, nullptr},  // P1 is 0: a point of 0 stays 0
    };
    int count = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.p[1]);
        const std::size_t before = prompter.Messages().size();
        Fill(w, "5", "1", r.p[0]);
        for (std::size_t j = 1; j < 4; ++j) {
            Type(w->txtNODCORD[j], r.p[j]);
        }
        Press(w->Command2);
        EXPECT_EQ(store.FacePressCount, ++count);  // taken as typed, as before
        auto said = prompter.Messages();
        said.erase(said.begin(), said.begin() + std::ptrdiff_t(before));
        if (r.said == nullptr) {
            EXPECT_TRUE(said.empty()) << said.front();
        } else {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said.front().rfind(r.said, 0), 0u) << said.front();
        }
    }
}

}  // namespace
