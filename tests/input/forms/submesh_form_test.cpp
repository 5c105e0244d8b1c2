// The sub-mesh dialog offscreen in its three forms: where each field goes,
// the family switch and its Z row, the defaults of fields left at 0, the
// transition pictures, the limits of the division counts, and the start
// labels after a real sub-mesh of a quadrilateral.
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/edit/dispatchers.h"
#include "app/edit/submesh.h"
#include "app/input/forms/model_tool_windows.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"
#include "tests/props/forms/forms_fixture.h"
#include "tests/ui/layout_check.h"

namespace inputtest {
namespace {

using props_test::Press;
using props_test::TextOf;
using props_test::TypeAndLeave;

class SubMeshForm : public edittest::EditFixture {
protected:
    SubMeshForm()
    {
        ui::EnsureApplication();
        model::Capacities caps = drawtest::SmallCapacities();
        caps.MaxNodes = 200;
        caps.MaxElems = 200;
        store.SetCapacities(caps);
        store.InitModelStore();
        store.ModelPath = (folder.Path() / "m").string();
        store.OffsetFile = common::RecordFile(folder.Path() / "m.~OF", 30, common::OpenMode::ReadWrite);
        ctx.journal.Open(folder.Path() / "m.XLog");
        edit::RegisterSubMesh(ctx);
        session.services.Operations["RunElementTask"] = [this] { edit::RunElementTask(ctx); };
        windows = std::make_unique<inputforms::ModelToolWindows>(session, context, nullptr);
    }
    ~SubMeshForm() override
    {
        windows.reset();
        store.OffsetFile.Close();
        store.PipeParamFile.Close();
        ctx.journal.Close();
    }
    inputforms::FrmMESH* Open(int mode)
    {
        session.DialogMode = std::int16_t(mode);
        session.ShowForm("frmMESH", "Sub Mesh");
        return windows->SubMesh();
    }
    // Typing that may empty the box.
    static void Retype(QWidget* d, const std::string& name, const char* text)
    {
        ui::NumberBox* box = props_test::Box(d, name.c_str());
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromLatin1(text));
        box->Commit();
    }
    static std::string Int(int k) { return "txtNODE(" + std::to_string(k) + ")"; }
    static std::string Real(int k) { return "txtNODCORD(" + std::to_string(k) + ")"; }

    testing_support::TempFolder folder;
    std::shared_ptr<edit::EditContext> context{&ctx, [](edit::EditContext*) {}};
    std::unique_ptr<inputforms::ModelToolWindows> windows;
};

// Every field typed with its own value, then "Select": the values where the
// sub-mesh reads them, per form.
TEST_F(SubMeshForm, FieldsGoWhereTheSubMeshReadsThem)
{
    struct Case {
        int mode;
        std::array<float, 7> reals;  // SubMeshReals 0..6
        std::int16_t zDivisions, type, nodes, transition;
    };
    const Case cases[] = {
        {0, {-1, 2, 3, 70, 8, 11, 12}, 7, 70, 8, 0},
        {1, {5, 3, 3, 70, 8, 11, 12}, 7, 70, 8, 1},
        {2, {-1, 2, 3, 70, 8, 11, 12}, 7, 70, 8, 0},
    };
    const char* const ints[9] = {"2", "3", "70", "8", "11", "12", "7", "5", "3"};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        ctx.SubMeshReals = {};
        ctx.SubMeshReals[0] = -1;
        inputforms::FrmMESH* d = Open(k.mode);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Element Sub-Division - Sub Mesh"));
        for (int j = 0; j < 9; ++j) {
            props_test::Box(d, Int(j).c_str())->setText(QString::fromLatin1(ints[j]));
        }
        for (int j = 0; j < 6; ++j) {
            props_test::Box(d, Real(j).c_str())->setText(QString::number(1.5 + j));
        }
        store.input.SelectMode = 1;
        Press(d, "Command3");
        EXPECT_EQ(session.GenTask, 117);
        EXPECT_EQ(session.SelectEntity, 2);
        for (std::size_t j = 0; j < 7; ++j) {
            EXPECT_FLOAT_EQ(ctx.SubMeshReals[j], k.reals[j]) << "SubMeshReals " << j;
        }
        for (std::size_t j = 1; j <= 6; ++j) {
            EXPECT_FLOAT_EQ(ctx.EndForces[j], 0.5f + float(j)) << "EndForces " << j;
        }
        EXPECT_EQ(ctx.SubMeshDivZ, k.zDivisions);
        EXPECT_EQ(store.input.ActFEType, k.type);
        EXPECT_EQ(store.input.ActFENodes, k.nodes);
        EXPECT_EQ(ctx.TransitionMesh, k.transition);
        store.input.ActFEType = 50;
        store.input.ActFENodes = 4;
    }
}

TEST_F(SubMeshForm, OpeningFamilySwitchAndDefaults)
{
    Node(1, 0, 0, 0);
    store.input.ActFEType = 70;
    store.input.ActFENodes = 20;
    inputforms::FrmMESH* d = Open(0);
    EXPECT_EQ(TextOf(d, Int(4).c_str()), "2");
    EXPECT_EQ(TextOf(d, Int(5).c_str()), "1");
    EXPECT_EQ(TextOf(d, Int(3).c_str()), "8");
    EXPECT_TRUE(d->ZRowShown());
    EXPECT_EQ(session.SelectionActive, 1);
    TypeAndLeave(d, Int(2).c_str(), "51");
    EXPECT_EQ(TextOf(d, Int(3).c_str()), "4");
    EXPECT_FALSE(d->ZRowShown());
    TypeAndLeave(d, Int(2).c_str(), "70");
    EXPECT_EQ(TextOf(d, Int(3).c_str()), "8");
    EXPECT_TRUE(d->ZRowShown());
    // Fields left at 0, empty or not a number take their defaults.
    const std::pair<int, const char*> defaults[] = {{0, "1"}, {1, "1"}, {2, "50"}, {3, "4"}, {6, "1"}};
    for (const auto& [field, want] : defaults) {
        Retype(d, Int(field), field == 0 ? "" : "0");
        EXPECT_EQ(TextOf(d, Int(field).c_str()), want) << field;
    }
    // The values are handed over by Select, not by a box left before it.
    EXPECT_FLOAT_EQ(ctx.SubMeshReals[1], 0);
    Press(d, "Command3");
    EXPECT_FLOAT_EQ(ctx.SubMeshReals[1], 1);
    Retype(d, Real(0), "");
    EXPECT_EQ(TextOf(d, Real(0).c_str()), "0");

    // The line form: two nodes, no type and no Y row.
    d = Open(2);
    EXPECT_EQ(TextOf(d, Int(3).c_str()), "2");
    EXPECT_TRUE(props_test::Box(d, Int(2).c_str())->isHidden());
    EXPECT_TRUE(props_test::Box(d, Int(1).c_str())->isHidden());
    EXPECT_FALSE(d->ZRowShown());
}

// A pattern typed 0 becomes 1; the picture of pattern 0 gives 0. Each
// picture is drawn from its pattern: no two alike.
TEST_F(SubMeshForm, TransitionPictures)
{
    inputforms::FrmMESH* d = Open(1);
    EXPECT_EQ(ctx.TransitionMesh, 1);
    EXPECT_EQ(TextOf(d, Int(7).c_str()), "1");
    TypeAndLeave(d, Int(7).c_str(), "0");
    EXPECT_EQ(TextOf(d, Int(7).c_str()), "1");
    auto* picture = d->findChild<QLabel*>(QStringLiteral("Image1(0)"));
    ASSERT_NE(picture, nullptr);
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_EQ(TextOf(d, Int(7).c_str()), "0");
    Press(d, "Command3");
    EXPECT_FLOAT_EQ(ctx.SubMeshReals[0], 0);
    std::vector<QImage> images;
    for (int k = 0; k < 6; ++k) {
        images.push_back(inputforms::TransitionPicture(k, 44).toImage());
        for (int j = 0; j < k; ++j) {
            EXPECT_NE(images[std::size_t(j)], images.back()) << j << " and " << k;
        }
    }
    d->show();
    QApplication::processEvents();
    EXPECT_EQ(layout_check::LayoutFaults(*d), std::vector<std::string>{});
    EXPECT_EQ(layout_check::UnnamedControls(*d), std::vector<std::string>{});
}

TEST_F(SubMeshForm, DivisionLimits)
{
    struct Case {
        int mode;
        int field;
        const char* count;
        bool refused;
    };
    const Case cases[] = {{0, 0, "51", true},
                          {0, 1, "51", true},
                          {0, 0, "50", false},
                          {2, 0, "501", true},
                          {2, 0, "500", false}};
    store.input.SelectMode = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.mode) + " " + k.count);
        inputforms::FrmMESH* d = Open(k.mode);
        TypeAndLeave(d, Int(k.field).c_str(), k.count);
        session.GenTask = 0;
        const std::size_t told = prompter.Messages().size();
        Press(d, "Command3");
        EXPECT_EQ(session.GenTask, k.refused ? 0 : 117);
        EXPECT_EQ(prompter.Messages().size(), told + (k.refused ? 1 : 0));
        if (k.refused) {
            EXPECT_EQ(prompter.Messages().back(), std::string("The number of divisions must not exceed ") +
                                                      (k.mode == 2 ? "500." : "50."));
        }
    }
}

// A quadrilateral picked after "Select": the start fields then show the
// next free labels; "N" does the same from the counts.
TEST_F(SubMeshForm, StartLabelsFollowTheSubMesh)
{
    Node(1, 0, 0, 0);
    Node(2, 1, 0, 0);
    Node(3, 1, 1, 0);
    Node(4, 0, 1, 0);
    Fe(1, 50, {1, 2, 3, 4});
    ShowAll();
    inputforms::FrmMESH* d = Open(0);
    TypeAndLeave(d, Int(0).c_str(), "2");
    TypeAndLeave(d, Int(1).c_str(), "3");
    store.input.SelectMode = 1;
    Press(d, "Command3");
    prompter.QueueAnswer(common::Answer::Ok);
    session.PickedLabel = 1;
    edit::RunElementTask(ctx);
    // The parent's four corners and 8 new nodes 5..12.
    EXPECT_EQ(store.NodeCount, 12);
    EXPECT_EQ(store.ElementCount, 7);
    EXPECT_EQ(TextOf(d, Int(4).c_str()), "13");
    EXPECT_EQ(TextOf(d, Int(5).c_str()), "8");
    Node(13, 5, 5, 0);
    Press(d, "Command2(0)");
    EXPECT_EQ(TextOf(d, Int(4).c_str()), "14");
    d->close();
    QApplication::processEvents();
    EXPECT_FALSE(ctx.NextLabelsChanged);
    EXPECT_EQ(session.PickState[0], 0);
}

// "Select" arms the sub-mesh; other windows then write the session's
// dialog values (as Align, the load forms or Couple Input do) before the
// element is picked: the mesh is made with the sub-mesh dialog's values.
TEST_F(SubMeshForm, AnArmedSubMeshMeshesWithItsOwnValues)
{
    struct Case {
        const char* what;
        std::vector<std::array<float, 3>> corners;
        std::int16_t type;
        std::vector<const char*> typed;  // txtNODE(0..3), then (6)
        int nodes, elements;             // made by the mesh (the parent's corners are kept)
    };
    const Case cases[] = {
        {"2 x 3 quadrilaterals",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         50,
         {"2", "3", "50", "4", "1"},
         8,
         6},
        {"2 x 1 x 1 hexahedra",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
         70,
         {"2", "1", "70", "8", "1"},
         4,
         2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The parent after the items of the cases before it.
        const int nodesBefore = store.NodeCount, parent = store.ElementCount + 1;
        std::vector<int> labels;
        for (const auto& p : k.corners) {
            labels.push_back(store.NodeCount + 1);
            Node(labels.back(), p[0] + 5.0f * float(parent), p[1], p[2]);
        }
        Fe(parent, k.type, labels);
        ShowAll();
        inputforms::FrmMESH* d = Open(0);
        const int fields[] = {0, 1, 2, 3, 6};
        for (std::size_t j = 0; j < 5; ++j) {
            TypeAndLeave(d, Int(fields[j]).c_str(), k.typed[j]);
        }
        store.input.SelectMode = 1;
        Press(d, "Command3");
        ASSERT_EQ(session.GenTask, 117);
        session.DialogReals = {3, 4, 4, 50, 8, 90, 90};
        session.DialogResult = 3;
        prompter.QueueAnswer(common::Answer::Ok);
        session.PickedLabel = std::int16_t(parent);
        edit::RunElementTask(ctx);
        EXPECT_EQ(store.NodeCount, nodesBefore + int(labels.size()) + k.nodes);
        EXPECT_EQ(store.ElementCount, parent + k.elements);
        for (int e = parent + 1; e <= store.ElementCount; ++e) {
            EXPECT_EQ(store.ElemType[e], k.type) << e;
            EXPECT_EQ(store.ElemNodeCount[e], k.type == 70 ? 8 : 4) << e;
        }
        EXPECT_EQ(store.ElemType[parent], 0);  // the parent replaced
        d->close();
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace inputtest
