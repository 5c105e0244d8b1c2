// The element dialogs offscreen: set the boxes, press the buttons, check the
// store, the journal and the boxes.
#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "app/input/forms/element_windows.h"
#include "app/input/forms/frm_emod.h"
#include "app/input/forms/frm_release.h"
#include "app/model/files/model_files.h"
#include "app/props/forms/frm_proplist.h"
#include "tests/input/element_fixture.h"
#include "tests/props/forms/forms_fixture.h"

namespace inputtest {
namespace {

using inputforms::FrmELEMIN;
using inputforms::FrmSOLIDIN;
using props_test::Press;
using props_test::TextOf;
using props_test::TypeAndLeave;

class ElementForms : public ElementFixture {
protected:
    ElementForms()
    {
        ui::EnsureApplication();
        // The windows work on the fixture's context, which outlives them.
        windows = std::make_unique<inputforms::ElementWindows>(
            std::shared_ptr<edit::EditContext>(&ctx, [](edit::EditContext*) {}), nullptr);
    }
    ~ElementForms() override { windows.reset(); }

    FrmELEMIN* OpenBeam()
    {
        session.DialogResult = std::int16_t(store.ElementCount + 1);
        session.ShowForm("frmELEMIN", "");
        return windows->BeamInput();
    }
    FrmSOLIDIN* OpenSolid()
    {
        session.DialogResult = std::int16_t(store.ElementCount + 1);
        session.ShowForm("frmSOLIDIN", "");
        return windows->SolidInput();
    }

    // The box takes the focus in its shown, active window.
    static void Focus(QWidget* window, QWidget* box)
    {
        window->show();
        QApplication::setActiveWindow(window);
        box->setFocus();
        QApplication::processEvents();
    }

    std::unique_ptr<inputforms::ElementWindows> windows;
};

TEST_F(ElementForms, BeamEnterContinuesTheNodeChain)
{
    store.input.ActGeom = 2;
    store.input.ActMat = 3;
    FrmELEMIN* d = OpenBeam();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString(), "Beam Element Definition");
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "1");
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "0");
    EXPECT_EQ(TextOf(d, "txtNODE(2)"), " 0");
    EXPECT_EQ(TextOf(d, "txtNODE(4)"), "2");
    EXPECT_EQ(TextOf(d, "txtNODE(5)"), "3");
    TypeAndLeave(d, "txtNODE(1)", "3");
    TypeAndLeave(d, "txtNODE(2)", "7");
    TypeAndLeave(d, "txtNODE(8)", "1");
    Press(d, "Command2(0)");
    EXPECT_EQ(store.ElemNode1[1], 3);
    EXPECT_EQ(store.ElemNode2[1], 7);
    EXPECT_EQ(store.ElemGeom[1], 2);
    EXPECT_EQ(store.ElemMat[1], 3);
    EXPECT_EQ(store.ElemRelY[1], 1);
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "2");
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "7");
    EXPECT_EQ(TextOf(d, "txtNODE(2)"), "8");
    Press(d, "Command2(0)");
    EXPECT_EQ(store.ElemNode1[2], 7);
    EXPECT_EQ(store.ElemNode2[2], 8);
    // The next label holds an element: shown, and no chain proposed.
    Element(4, 9, 10);
    Press(d, "Command2(0)");
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "4");
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "9");
    EXPECT_EQ(TextOf(d, "txtNODE(2)"), "10");
    // Node1 = Node2: nothing.
    const int steps = ctx.journal.JournalStep();
    TypeAndLeave(d, "txtNODE(0)", "6");
    TypeAndLeave(d, "txtNODE(1)", "5");
    TypeAndLeave(d, "txtNODE(2)", "5");
    Press(d, "Command2(0)");
    EXPECT_EQ(ctx.journal.JournalStep(), steps);
    EXPECT_EQ(store.ElemNode1[6], 0);
    // Closed and opened again: the chain goes on from the last Enter.
    Press(d, "Command1");
    QApplication::processEvents();
    d = OpenBeam();
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "9");
    EXPECT_EQ(TextOf(d, "txtNODE(2)"), "10");
    // Each Enter is one step: undone and redone.
    ASSERT_EQ(steps, 3);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElemNode1[3], 0);
    EXPECT_EQ(store.ElemNode2[4], 10);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElemNode1[2], 0);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElemNode1[1], 0);
    ASSERT_TRUE(ctx.journal.RedoStep());
    EXPECT_EQ(store.ElemNode2[1], 7);
}

// A CO value that names no integer constant set is refused by Enter, naming
// it, and nothing is stored; 0 and a set the model defines are stored.
TEST_F(ElementForms, BeamEnterTakesOnlyACoValueTheModelDefines)
{
    FrmELEMIN* d = OpenBeam();
    ASSERT_NE(d, nullptr);
    struct Row {
        const char* co;
        std::int16_t sets;
        const char* told;  // nullptr: stored
    };
    const Row rows[] = {
        {"1", 0, "CO value 1 names no integer constant set: the model has none"},
        {"3", 2, "CO value 3 names no integer constant set: the model has sets 1 to 2"},
        {"0", 0, nullptr},
        {"2", 2, nullptr},
    };
    int label = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.co);
        store.IntConstCount = r.sets;
        ++label;
        const std::size_t before = prompter.Log().size();
        TypeAndLeave(d, "txtNODE(0)", std::to_string(label).c_str());
        TypeAndLeave(d, "txtNODE(1)", "3");
        TypeAndLeave(d, "txtNODE(2)", "7");
        TypeAndLeave(d, "txtNODE(9)", r.co);
        Press(d, "Command2(0)");
        std::string told;
        for (std::size_t k = before; k < prompter.Log().size(); ++k) {
            if (prompter.Log()[k].kind != "status") {
                told += prompter.Log()[k].text + "\n";
            }
        }
        if (r.told != nullptr) {
            EXPECT_NE(told.find(r.told), std::string::npos) << told;
            EXPECT_NE(told.find("nothing was entered"), std::string::npos) << told;
            EXPECT_EQ(store.ElemNode1[label], 0);
        } else {
            EXPECT_EQ(told, "");
            EXPECT_EQ(store.ElemNode1[label], 3);
            EXPECT_EQ(store.ElemCon[label], std::stoi(r.co));
        }
    }
}

TEST_F(ElementForms, BeamFieldsAndBrowse)
{
    FrmELEMIN* d = OpenBeam();
    ASSERT_NE(d, nullptr);
    QWidget* radius = d->findChild<QWidget*>("txtNODCORD(1)");
    EXPECT_FALSE(radius->isVisibleTo(d));
    TypeAndLeave(d, "txtNODE(11)", "3");
    EXPECT_TRUE(radius->isVisibleTo(d));
    TypeAndLeave(d, "txtNODCORD(1)", "2.5");
    TypeAndLeave(d, "txtNODE(11)", "0");
    EXPECT_FALSE(radius->isVisibleTo(d));
    EXPECT_EQ(store.input.ActF13, 2.5f);
    EXPECT_EQ(store.input.ActType, 0);
    // The rotation field's display.
    const std::vector<std::pair<const char*, const char*>> rotations = {
        {"20000", "2.000E04"}, {"12.5", "12.5"}, {"1.2.3", "12.5"}};
    for (const auto& [typed, shown] : rotations) {
        TypeAndLeave(d, "txtNODCORD(0)", typed);
        EXPECT_EQ(TextOf(d, "txtNODCORD(0)"), shown) << typed;
    }
    // The refused text stays in the box, marked, and stops every button
    // until it is mended.
    TypeAndLeave(d, "txtNODCORD(0)", "12.5");
    // Labels and codes out of range.
    TypeAndLeave(d, "txtNODE(0)", "41");
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "0");
    TypeAndLeave(d, "txtNODE(9)", "40000");
    EXPECT_EQ(TextOf(d, "txtNODE(9)"), "0");
    EXPECT_EQ(Told("Label Out of Range"), 1);
    EXPECT_EQ(Told("Value Out of Range"), 1);
    // The Offset field names the source of copied offsets.
    TypeAndLeave(d, "txtNODE(10)", "12");
    EXPECT_EQ(ctx.ModifyOffsetSource, 12);
    EXPECT_EQ(pick.GenNode1, 0);
    // Browse from Taper: the geometric list's choice lands in Geom.
    for (int g = 1; g <= 3; ++g) {
        store.GeomArea[g] = float(g);
    }
    store.GeomCount = 3;
    std::unique_ptr<propsforms::FrmPropList> list;
    session.services.Forms["frmGEOMLIST"] = [&] {
        list = std::make_unique<propsforms::FrmPropList>(session, props::PropList::Geometric, nullptr);
        list->show();
    };
    Focus(d, d->Box(FrmELEMIN::Taper));
    Press(d, "Command5");
    ASSERT_NE(list, nullptr);
    list->List()->List()->setCurrentRow(2);
    list->SelectCodeNo();
    EXPECT_EQ(TextOf(d, "txtNODE(4)"), "3");
    EXPECT_EQ(TextOf(d, "txtNODE(6)"), "0");
    EXPECT_EQ(store.input.ActGeom, 3);
    // The type list: Browse from Type shows it, Select takes its first two characters.
    Focus(d, d->Box(FrmELEMIN::Type));
    Press(d, "Command5");
    auto* types = d->findChild<QListWidget*>("cmbfe");
    ASSERT_EQ(types->count(), 8);
    EXPECT_EQ(types->item(7)->text().toStdString(), "16  -  Elast Large Disp/StrStif");
    types->setCurrentRow(6);
    Press(d, "Command5");
    EXPECT_EQ(TextOf(d, "txtNODE(11)"), "15");
    EXPECT_FALSE(types->isVisibleTo(d));
    // The up-down stops at the next free label, and never passes the table.
    auto* spin = d->findChild<ui::UpDown*>("UpDown1");
    store.ElementCount = 3;
    d->SetUpDownRange();
    EXPECT_EQ(spin->Maximum(), 4);
    store.ElementCount = 40;
    d->SetUpDownRange();
    EXPECT_EQ(spin->Maximum(), 40);
}

TEST_F(ElementForms, CodesOfTheListsReachTheSolidDialog)
{
    FrmSOLIDIN* solid = OpenSolid();
    FrmELEMIN* beam = OpenBeam();
    solid->show();
    beam->show();
    session.services.CodeChosen("frmMATLIST", 4);
    EXPECT_EQ(TextOf(solid, "txtNODE(2)"), "4");
    EXPECT_EQ(TextOf(beam, "txtNODE(5)"), "4");
    session.services.CodeChosen("frmCONSTLIST", 2);
    EXPECT_EQ(TextOf(beam, "txtNODE(9)"), "2");
    EXPECT_EQ(TextOf(solid, "txtNODE(6)"), "0");
    solid->hide();
    session.services.CodeChosen("frmGEOMLIST", 5);
    EXPECT_EQ(TextOf(solid, "txtNODE(1)"), "1");
    EXPECT_EQ(TextOf(beam, "txtNODE(4)"), "5");
}

TEST_F(ElementForms, SolidEntryAndItsRules)
{
    FrmSOLIDIN* d = OpenSolid();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(TextOf(d, "txtNODE(3)"), "50");
    EXPECT_EQ(TextOf(d, "txtNODE(4)"), "4");
    TypeAndLeave(d, "txtNODE(3)", "70");
    EXPECT_EQ(TextOf(d, "txtNODE(4)"), "8");
    TypeAndLeave(d, "txtNODE(3)", "30");
    EXPECT_EQ(TextOf(d, "txtNODE(4)"), "8");
    for (const char* nn : {"5", "7", "0", "12"}) {
        TypeAndLeave(d, "txtNODE(4)", nn);
        EXPECT_EQ(TextOf(d, "txtNODE(4)"), "4") << nn;
    }
    ui::NumberBox* nn = d->Box(FrmSOLIDIN::NN);
    nn->selectAll();
    QTest::keyClick(nn, Qt::Key_Backspace);
    nn->Commit();
    EXPECT_EQ(TextOf(d, "txtNODE(4)"), "4");
    // The family list sets NN as typing does.
    Focus(d, d->Box(FrmSOLIDIN::Type));
    Press(d, "Command5");
    auto* types = d->findChild<QListWidget*>("cmbfe");
    types->setCurrentRow(6);
    Press(d, "Command5");
    EXPECT_EQ(TextOf(d, "txtNODE(3)"), "70");
    EXPECT_EQ(TextOf(d, "txtNODE(4)"), "8");
    // A plane solid typed clockwise: stored, and told.
    TypeAndLeave(d, "txtNODE(3)", "30");
    TypeAndLeave(d, "txtNODE(4)", "4");
    d->Connectivity()->setText(" 1 5 6 2 ");
    Press(d, "Command2(0)");
    EXPECT_EQ(store.ElemType[1], 30);
    EXPECT_EQ(store.ElemNodes(4, 1), 2);
    EXPECT_EQ(Told("Element 1 not correctly numbered"), 1);
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "2");
    EXPECT_TRUE(d->Connectivity()->text().isEmpty());
    // An element shown from its label; an empty label shows the active
    // defaults (type 30, 4 nodes), not its arrays' zeros, and DEFAULT keeps
    // them; a Type of 0 becomes 50 at DEFAULT.
    TypeAndLeave(d, "txtNODE(0)", "1");
    d->UpDate();
    EXPECT_EQ(d->Connectivity()->text().toStdString(), "1 5 6 2 ");
    TypeAndLeave(d, "txtNODE(0)", "3");
    d->UpDate();
    EXPECT_EQ(TextOf(d, "txtNODE(3)"), "30");
    EXPECT_EQ(TextOf(d, "txtNODE(4)"), "4");
    EXPECT_TRUE(d->Connectivity()->text().isEmpty());
    d->DEFAULT();
    EXPECT_EQ(store.input.ActFEType, 30);
    TypeAndLeave(d, "txtNODE(3)", "0");
    d->DEFAULT();
    EXPECT_EQ(TextOf(d, "txtNODE(3)"), "50");
    EXPECT_EQ(store.input.ActFEType, 50);
    // One undo takes the entered solid away.
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElemType[1], 0);
    EXPECT_EQ(store.ElementCount, 0);
}

TEST_F(ElementForms, ModificationCaptionsAndFlags)
{
    const auto captions = [this] {
        inputforms::FrmEMOD d(ctx, nullptr);
        std::vector<std::string> out;
        for (int i = 0; i < 7; ++i) {
            out.push_back(d.Box(i)->isVisibleTo(&d) ? d.Box(i)->text().toStdString() : "-");
        }
        return out;
    };
    session.GenTask = 1;
    EXPECT_EQ(captions(),
              (std::vector<std::string>{"Local Rotation/Node3", "Geometric Prop/Taper", "Material Prop",
                                        "Moment Releases", "Offsets", "CO - Constant", "Element Type"}));
    session.GenTask = 100;
    EXPECT_EQ(captions(),
              (std::vector<std::string>{"LocalRot", "Geometric Prop", "Material Prop", "Element Type",
                                        "Number of Nodes", "CO - Constant", "Offsets"}));
    session.CoupleMode = true;
    EXPECT_EQ(captions(), (std::vector<std::string>{"LocalRot/RefElem", "Stiffness Prop", "Coordinate System",
                                                    "-", "-", "-", "-"}));
    session.CoupleMode = false;

    // Line element 1, shell 2, couple 1; every element chosen ("All").
    Element(1, 1, 2);
    Fe(2, 50, {1, 2, 6, 5});
    Couple(1, 3, 4);
    model::ElemOffsetRecord values;
    values.End1DX = 0.5f;
    Element(12, 9, 10);
    store.ElemOffsetCode[12] = model::AccessElemOffsets(store, 1, 12, 1, values).Code;
    store.input.SelectMode = 6;
    store.input.ActGeom = 7;
    store.input.ActMat = 8;
    store.input.ActRelZ = 3;
    ctx.ModifyOffsetSource = 12;
    struct Case {
        std::int16_t task;
        bool couple;
        std::vector<int> ticks;
        common::Answer answer;
    };
    const auto run = [&](const Case& k) {
        session.GenTask = k.task;
        session.CoupleMode = k.couple;
        inputforms::FrmEMOD d(ctx, nullptr);
        for (int i : k.ticks) {
            d.Box(i)->setChecked(true);
        }
        prompter.QueueAnswer(k.answer);
        d.Ok();
    };
    // No box ticked: asked, nothing changed.
    run({1, false, {}, common::Answer::Ok});
    EXPECT_EQ(Asked(), 1);
    EXPECT_EQ(store.ElemGeom[1], 1);
    for (const auto& e : prompter.Log())
        std::cerr << e.kind << " [" << e.text << "]\n";
    // Ticked, then Cancel at "Accept Changes": nothing changed.
    run({1, false, {1, 2}, common::Answer::Cancel});
    EXPECT_EQ(store.ElemGeom[1], 1);
    // Line elements: geometry, releases and the offsets of element 12.
    run({1, false, {1, 3, 4}, common::Answer::Ok});
    EXPECT_EQ(store.ElemGeom[1], 7);
    EXPECT_EQ(store.ElemMat[1], 1);
    EXPECT_EQ(store.ElemRelZ[1], 3);
    EXPECT_EQ(store.ElemOffsetCode[1], 1);
    EXPECT_EQ(model::ReadOffsetRecord(store, 1).End1DX, 0.5f);
    EXPECT_EQ(store.ElemGeom[2], 7);  // the shell takes the code too
    EXPECT_EQ(store.ElemMat[2], 0);
    // Offset 0 removes them.
    ctx.ModifyOffsetSource = 0;
    run({1, false, {4}, common::Answer::Ok});
    EXPECT_EQ(store.ElemOffsetCode[1], 0);
    // Node-list elements: the material.
    run({100, false, {2}, common::Answer::Ok});
    EXPECT_EQ(store.ElemMat[2], 8);
    // Couples (the couple dialog arms code 22): the property code.
    store.input.ActCoupleCsys = 5;
    run({22, true, {1}, common::Answer::Ok});
    EXPECT_EQ(store.CoupleProp[1], 5);
    session.CoupleMode = false;
}

TEST_F(ElementForms, ElementListPagesAndEdit)
{
    // An empty model lists label 1 and keeps ElementCount at 0.
    session.ShowForm("frmEVLIST", "");
    inputforms::FrmEVLIST* list = windows->List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->List()->Rows(), QStringList{"1"});
    EXPECT_EQ(store.ElementCount, 0);
    EXPECT_EQ(list->MaxLabel()->text().toStdString(), " Max Label =  0");
    for (int e = 1; e <= 5; ++e) {
        Element(e, e, e + 1);
    }
    Fe(3, 51, {1, 2, 6, 5});
    store.ElemNode1[3] = store.ElemNode2[3] = 0;
    list->UpDate();
    EXPECT_EQ(list->List()->PageLength(), 5);
    EXPECT_EQ(list->List()->Bar()->maximum(), 5);
    EXPECT_EQ(list->List()->Rows()[2].toStdString(),
              "3           FEType 51-4N         0.0   1    1                     0");
    for (int e = 6; e <= 30; ++e) {
        Element(e, 1, 2);
    }
    list->UpDate();
    EXPECT_EQ(list->List()->PageLength(), 14);
    EXPECT_EQ(list->List()->Bar()->maximum(), 17);
    list->List()->SetValue(17);
    EXPECT_EQ(list->List()->Rows().back().left(2).toStdString(), "30");
    // Edit: the shell to the solid dialog, a line element to the beam dialog.
    list->List()->SetValue(1);
    list->List()->List()->setCurrentRow(2);
    list->Edit();
    ASSERT_NE(windows->SolidInput(), nullptr);
    EXPECT_EQ(TextOf(windows->SolidInput(), "txtNODE(0)"), "3");
    EXPECT_EQ(TextOf(windows->SolidInput(), "txtNODE(3)"), "51");
    EXPECT_EQ(windows->SolidInput()->Connectivity()->text().toStdString(), "1 2 6 5 ");
    EXPECT_EQ(windows->BeamInput(), nullptr);
    list->List()->List()->setCurrentRow(4);
    list->Edit();
    ASSERT_NE(windows->BeamInput(), nullptr);
    EXPECT_EQ(TextOf(windows->BeamInput(), "txtNODE(0)"), "5");
    EXPECT_EQ(TextOf(windows->BeamInput(), "txtNODE(2)"), "6");
    // Outside Model Definition Edit and UpDate stay disabled.
    session.TaskMode = shell::kTaskLoadDefinition;
    inputforms::FrmEVLIST other(session, {}, nullptr);
    EXPECT_FALSE(other.findChild<QPushButton*>("Command1(1)")->isEnabled());
    EXPECT_FALSE(other.findChild<QPushButton*>("Command1(0)")->isEnabled());
}

// The list's Edit shows every value the element holds, whatever the active
// defaults are, and Enter on it (Yes to the overwrite) stores nothing new.
TEST_F(ElementForms, ListEditShowsTheElementAsStoredAndEnterKeepsIt)
{
    Element(1, 1, 2);
    store.ElemCon[1] = 2;
    Fe(2, 70, {1, 2, 3, 4, 5, 6, 7, 8});
    store.ElemRot[2] = 12.5f, store.ElemCon[2] = 3, store.ElemRelZ[2] = 1, store.ElemF14[2] = 0.5f;
    store.input.ActRot = 60, store.input.ActCon = 0, store.input.ActFENodeVal = 0, store.input.ActFEVal2 = 0;
    session.ShowForm("frmEVLIST", "");
    inputforms::FrmEVLIST* list = windows->List();
    ASSERT_NE(list, nullptr);
    struct Row {
        int row;
        std::vector<std::pair<const char*, const char*>> shown;
    };
    const Row rows[] = {
        {0, {{"txtNODE(9)", "2"}}},
        {1, {{"txtNODE(5)", "1"}, {"txtNODE(6)", "3"}, {"txtNODCORD(0)", "12.5"}, {"txtNODCORD(1)", "0.5"}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        list->List()->List()->setCurrentRow(r.row);
        list->Edit();
        QWidget* d = r.row == 0 ? static_cast<QWidget*>(windows->BeamInput()) : windows->SolidInput();
        ASSERT_NE(d, nullptr);
        for (const auto& [box, text] : r.shown) {
            EXPECT_EQ(TextOf(d, box), text) << box;
        }
        prompter.QueueAnswer(common::Answer::Yes);
        Press(d, "Command2(0)");
    }
    EXPECT_EQ(store.ElemCon[1], 2);
    EXPECT_EQ(store.ElemCon[2], 3);
    EXPECT_EQ(store.ElemRot[2], 12.5f);
    EXPECT_EQ(store.ElemRelZ[2], 1);
    EXPECT_EQ(store.ElemF14[2], 0.5f);
}

// The window closed and gone, so that the next opening builds it afresh.
void Close(QWidget* d)
{
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The label typed key by key, as a user types it over the box's text.
void TypeLabelKeys(ui::NumberBox* box, const char* label)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::fromLatin1(label));
    QApplication::processEvents();
    box->Commit();
}

// A label that holds no element (emptied, 0, a free one between stored
// ones) puts nothing over what the user typed; one shown and then emptied
// gives the typed values back.
TEST_F(ElementForms, ALabelHoldingNoElementKeepsTheTypedValues)
{
    Element(1, 9, 10);
    store.ElemRot[1] = 45;
    Element(3, 10, 11);
    store.ElemRot[3] = 45;
    struct Row {
        const char* what;
        const char* keys;  // typed into the label after Ctrl+A; "" leaves it empty
        bool erase;        // then Backspace over the whole label
    };
    const std::vector<Row> rows = {
        {"emptied", "", true},
        {"0", "0", false},
        {"free label between stored ones", "2", false},
        {"stored label shown, then emptied", "3", true},
    };
    for (const bool solid : {false, true}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(solid ? "solid: " : "beam: ") + r.what);
            ui::KitDialog* d = solid ? static_cast<ui::KitDialog*>(OpenSolid()) : OpenBeam();
            ASSERT_NE(d, nullptr);
            ui::NumberBox* label = props_test::Box(d, "txtNODE(0)");
            TypeAndLeave(d, "txtNODCORD(0)", "30");
            Focus(d, label);
            QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(label, QString::fromLatin1(r.keys));
            QApplication::processEvents();
            if (r.erase) {
                QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(label, Qt::Key_Backspace);
                QApplication::processEvents();
            }
            EXPECT_EQ(TextOf(d, "txtNODCORD(0)"), "30.0");
            Press(d, "Command1");
            QApplication::processEvents();
        }
    }
}

TEST_F(ElementForms, AStoredElementEnteredAsShownLeavesTheActiveDefaults)
{
    // A hexahedron and a type 6 beam whose values all differ from the
    // active defaults, which hold a node count that is not the hexahedron's.
    Fe(1, 70, {1, 2, 3, 4, 5, 6, 7, 8});
    store.ElemGeom[1] = 2, store.ElemMat[1] = 3, store.ElemRot[1] = 12.5f, store.ElemRelZ[1] = 1;
    store.ElemF14[1] = 0.5f, store.ElemCon[1] = 4;
    Element(2, 9, 10);
    store.ElemNode3[2] = 11, store.ElemGeom[2] = 2, store.ElemMat[2] = 3, store.ElemRot[2] = 30;
    store.ElemTaper[2] = 2, store.ElemRelZ[2] = 1, store.ElemRelY[2] = 2, store.ElemCon[2] = 4;
    store.BeamType[2] = 6;
    model::InputState& in = store.input;
    in.ActFEType = 70, in.ActFENodes = 4, in.ActFENodeVal = 0, in.ActFEVal2 = 0, in.ActGeom = 1,
    in.ActMat = 1;
    in.ActRot = 0, in.ActCon = 0, in.ActN3 = 0, in.ActTaper = 0, in.ActRelZ = 0, in.ActRelY = 0,
    in.ActType = 0;
    in.ActF13 = 0;
    const model::InputState defaults = in;
    const auto xop = [this] {
        model::WriteXopFile(folder / "m.XOP", store);
        return testing_support::TempFolder::Read(folder / "m.XOP");
    };
    const std::string xopBefore = xop();
    const auto same = [](const model::InputState& a, const model::InputState& b) {
        return a.ActFEType == b.ActFEType && a.ActFENodes == b.ActFENodes &&
               a.ActFENodeVal == b.ActFENodeVal && a.ActFEVal2 == b.ActFEVal2 && a.ActGeom == b.ActGeom &&
               a.ActMat == b.ActMat && a.ActRot == b.ActRot && a.ActCon == b.ActCon && a.ActN3 == b.ActN3 &&
               a.ActTaper == b.ActTaper && a.ActRelZ == b.ActRelZ && a.ActRelY == b.ActRelY &&
               a.ActType == b.ActType && a.ActF13 == b.ActF13;
    };
    struct Row {
        const char* what;
        bool solid;
        const char* label;
    };
    for (const Row& r : {Row{"solid", true, "1"}, Row{"beam", false, "2"}}) {
        SCOPED_TRACE(r.what);
        ui::KitDialog* d = r.solid ? static_cast<ui::KitDialog*>(OpenSolid()) : OpenBeam();
        ASSERT_NE(d, nullptr);
        Focus(d, props_test::Box(d, "txtNODE(0)"));
        TypeLabelKeys(props_test::Box(d, "txtNODE(0)"), r.label);
        EXPECT_TRUE(same(in, defaults)) << "the label left";
        store.ModelModified = 0;
        prompter.QueueAnswer(common::Answer::Yes);
        Press(d, "Command2(0)");
        EXPECT_TRUE(same(in, defaults)) << "Enter";
        EXPECT_EQ(store.ModelModified, 0);
        Close(d);
    }
    EXPECT_EQ(xop(), xopBefore);
    EXPECT_EQ(store.ElemNodeCount[1], 8);
    EXPECT_EQ(store.ElemF14[1], 0.5f);
    EXPECT_EQ(store.ElemCon[1], 4);
    EXPECT_EQ(store.ElemCon[2], 4);

    // A value the user types is the user's: it becomes the default, and
    // the values shown beside it do not.
    FrmSOLIDIN* d = OpenSolid();
    Focus(d, d->Box(FrmSOLIDIN::Elem));
    TypeLabelKeys(d->Box(FrmSOLIDIN::Elem), "1");
    TypeAndLeave(d, "txtNODE(2)", "5");
    prompter.QueueAnswer(common::Answer::Yes);
    Press(d, "Command2(0)");
    EXPECT_EQ(store.ElemMat[1], 5);
    EXPECT_EQ(in.ActMat, 5);
    in.ActMat = defaults.ActMat;
    EXPECT_TRUE(same(in, defaults));
    Close(d);

    // Opened on the solid's label, the window shows the solid, its node
    // count among its values, not the defaults.
    session.DialogResult = 1;
    session.ShowForm("frmSOLIDIN", "");
    d = windows->SolidInput();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "1");
    EXPECT_EQ(TextOf(d, "txtNODE(4)"), "8");
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "2");
    EXPECT_EQ(d->Connectivity()->text().toStdString(), "1 2 3 4 5 6 7 8 ");
}

// A click of the mouse on the box's indicator.
void Click(QWidget* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

TEST_F(ElementForms, ReleasesFromBoxesClickedWithTheMouse)
{
    Element(1, 1, 2);
    store.ElemRelZ[1] = 2;
    session.ItemNo = 1;
    pick.GenNode1 = 2;
    {
        inputforms::FrmRELEASE d(ctx, nullptr);
        d.show();
        EXPECT_EQ(d.FramedEnd(), 2);
        EXPECT_FALSE(d.Box(0)->isChecked());
        EXPECT_FALSE(d.Box(1)->isChecked());
        EXPECT_TRUE(d.Box(2)->isChecked());
        EXPECT_FALSE(d.Box(3)->isChecked());
        EXPECT_EQ(d.findChild<QLabel*>("Label1(0)")->text().toStdString(), " 2");
        EXPECT_EQ(d.findChild<QLabel*>("Label1(1)")->text().toStdString(), " 0");
        // The keyboard alone leaves OK disabled.
        d.Box(1)->setFocus();
        QTest::keyClick(d.Box(1), Qt::Key_Space);
        EXPECT_TRUE(d.Box(1)->isChecked());
        EXPECT_FALSE(d.OkButton()->isEnabled());
        QTest::keyClick(d.Box(1), Qt::Key_Space);
        Click(d.Box(0));
        EXPECT_TRUE(d.OkButton()->isEnabled());
        EXPECT_EQ(d.findChild<QLabel*>("Label1(0)")->text().toStdString(), " 3");
        d.Ok();
    }
    EXPECT_EQ(store.ElemRelZ[1], 3);
    EXPECT_EQ(store.ElemRelY[1], 0);
    {
        pick.GenNode1 = 1;
        inputforms::FrmRELEASE d(ctx, nullptr);
        d.show();
        EXPECT_EQ(d.FramedEnd(), 1);
        Click(d.Box(0));
        Click(d.Box(2));
        d.Ok();
    }
    EXPECT_EQ(store.ElemRelZ[1], 0);
    EXPECT_EQ(store.ElemRelY[1], 0);
    ASSERT_TRUE(ctx.journal.UndoStep());
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(store.ElemRelZ[1], 2);
    EXPECT_EQ(store.ElemRelY[1], 0);
}

TEST_F(ElementForms, OffsetsTypedAndPicked)
{
    Element(1, 1, 2);
    Element(2, 2, 3);
    Element(3, 3, 4);
    model::ElemOffsetRecord values;
    values.End1DX = 0.25f;
    store.ElemOffsetCode[2] = model::AccessElemOffsets(store, 1, 2, 1, values).Code;
    session.ShowForm("frmOFFSETS", "");
    inputforms::FrmOFFSETS* d = windows->Offsets();
    ASSERT_NE(d, nullptr);
    // An element without offsets: its end node is shown, and the other
    // boxes keep what they held (the window's opening values).
    d->Box(inputforms::FrmOFFSETS::Elem)->setText("1");
    d->Load();
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "1");
    EXPECT_EQ(TextOf(d, "txtNODE(2)"), "1");
    EXPECT_TRUE(d->Option(0)->isChecked());
    EXPECT_EQ(TextOf(d, "txtNODCORD(0)"), "0.0");
    // End 2 of a code-1 element, reference element 7 with "Global" chosen.
    d->Box(inputforms::FrmOFFSETS::Elem)->setText("2");
    d->Load();
    EXPECT_EQ(TextOf(d, "txtNODCORD(0)"), "0.25");
    d->SwitchEnd();
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "3");
    d->SwitchEnd();
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "2");
    d->SwitchEnd();
    TypeAndLeave(d, "txtNODE(2)", "3");
    d->Option(1)->setChecked(true);
    TypeAndLeave(d, "txtNODCORD(2)", "1.5");
    canvas.Clear();
    Press(d, "Command2(0)");
    EXPECT_FALSE(canvas.Entries().empty());  // drawn at once
    model::ElemOffsetRecord rec = model::ReadOffsetRecord(store, 2);
    EXPECT_EQ(rec.Code, 3);
    EXPECT_EQ(rec.End1DX, 0.25f);
    EXPECT_EQ(rec.End2RefElem, 3);
    EXPECT_EQ(rec.End2DZ, 1.5f);
    EXPECT_EQ(store.ElemOffsetCode[2], 3);
    ASSERT_TRUE(ctx.journal.UndoStep());
    EXPECT_EQ(model::ReadOffsetRecord(store, 2).Code, 1);
    // "Global" shown is global stored, whatever Ref El holds.
    d->Option(0)->setChecked(true);
    Press(d, "Command2(0)");
    EXPECT_EQ(model::ReadOffsetRecord(store, 2).End2RefElem, 0);
    EXPECT_EQ(model::ReadOffsetRecord(store, 2).End2DZ, 1.5f);
    ASSERT_TRUE(ctx.journal.UndoStep());
    // "Ref Ele" with no element to refer to, and NodeEnd given as the end's
    // number rather than its node: each says why, and nothing is stored.
    d->Option(1)->setChecked(true);
    TypeAndLeave(d, "txtNODE(2)", "0");
    Press(d, "Command2(0)");
    EXPECT_EQ(Told("\"Ref El\" must be an element label from 1 to 3 for offsets in its axes"), 1);
    d->Option(0)->setChecked(true);
    TypeAndLeave(d, "txtNODE(1)", "1");
    Press(d, "Command2(0)");
    EXPECT_EQ(Told("NodeEnd 1 is not an end of element 2: its ends are nodes 2 and 3"), 1);
    EXPECT_EQ(model::ReadOffsetRecord(store, 2).Code, 1);
    // Labels out of range.
    TypeAndLeave(d, "txtNODE(2)", "9");
    EXPECT_EQ(Told("El Label Out of Range"), 1);
    EXPECT_EQ(TextOf(d, "txtNODE(2)"), "0");
    TypeAndLeave(d, "txtNODE(1)", "30");
    EXPECT_EQ(Told("Node Label Out of Range"), 1);
    // Pick with "Global": the same components at every picked end, reference 0.
    TypeAndLeave(d, "txtNODCORD(0)", "0.5");
    TypeAndLeave(d, "txtNODCORD(1)", "0");
    TypeAndLeave(d, "txtNODCORD(2)", "0");
    Press(d, "Command3");
    EXPECT_EQ(session.GenTask, 7);
    EXPECT_EQ(session.PickState[0], 14);
    EXPECT_EQ(TextOf(d, "txtNODE(0)"), "0");
    for (const auto& [e, node] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{3, 4}}) {
        session.ItemNo = std::int16_t(e);
        pick.GenNode1 = std::int16_t(node);
        ASSERT_NE(session.ArmedReals[2], 0.0f);
        edit::PickOffsetEnd(ctx);
        rec = model::ReadOffsetRecord(store, e);
        const bool first = node == store.ElemNode1[e];
        EXPECT_EQ(first ? rec.End1DX : rec.End2DX, 0.5f) << e;
        EXPECT_EQ(first ? rec.End1RefElem : rec.End2RefElem, 0) << e;
    }
    // A text in the Elem box that is no whole number stays as typed and is
    // refused, saying why, as in every whole-number box; Enter then stores
    // nothing and names no range.
    const model::ElemOffsetRecord kept = model::ReadOffsetRecord(store, 2);
    for (const char* typed : {"2.5", "ten", "1x"}) {
        SCOPED_TRACE(typed);
        ui::NumberBox* elem = d->Box(inputforms::FrmOFFSETS::Elem);
        elem->setFocus();
        elem->selectAll();
        QTest::keyClicks(elem, QString::fromLatin1(typed));
        QApplication::processEvents();
        EXPECT_EQ(elem->ShownText(), QString::fromLatin1(typed));
        Press(d, "Command2(0)");
        EXPECT_EQ(elem->ShownText(), QString::fromLatin1(typed));
        EXPECT_FALSE(elem->HeldRefusal().isEmpty());
        EXPECT_EQ(Told("El Label Out of Range"), 1);  // the one above alone
        EXPECT_EQ(model::ReadOffsetRecord(store, 2).Code, kept.Code);
    }
}

// The element typed key by key: a first digit that names an element with
// offsets shows them; a whole label that names no element, or an element
// with none, gives back what the user typed, and the end node box follows
// the element typed.
TEST_F(ElementForms, OffsetsOfATypedElementAreItsOwnAndANameWithNoneKeepsWhatWasTyped)
{
    Element(1, 1, 2);
    Element(2, 2, 3);
    Element(3, 3, 4);
    model::ElemOffsetRecord values;
    values.End1DX = 0.25f;
    store.ElemOffsetCode[2] = model::AccessElemOffsets(store, 1, 2, 1, values).Code;
    session.ShowForm("frmOFFSETS", "");
    inputforms::FrmOFFSETS* d = windows->Offsets();
    ASSERT_NE(d, nullptr);
    TypeAndLeave(d, "txtNODCORD(0)", "0.5");
    const std::string typed = TextOf(d, "txtNODCORD(0)");
    ui::NumberBox* elem = d->Box(inputforms::FrmOFFSETS::Elem);
    const auto type = [&](const char* keys, bool fresh) {
        elem->setFocus();
        if (fresh) {
            elem->selectAll();
        }
        QTest::keyClicks(elem, QString::fromLatin1(keys));
        QApplication::processEvents();
    };
    type("2", true);
    EXPECT_EQ(TextOf(d, "txtNODCORD(0)"), "0.25");
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "2");
    type("1", false);  // "21": no element
    EXPECT_EQ(TextOf(d, "txtNODCORD(0)"), typed);
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "0");
    EXPECT_EQ(elem->text(), "21");
    type("2", true);
    type("3", true);  // element 3 holds no offsets
    EXPECT_EQ(TextOf(d, "txtNODCORD(0)"), typed);
    EXPECT_EQ(TextOf(d, "txtNODE(1)"), "3");
}

}  // namespace
}  // namespace inputtest
