// The element inspection windows over the main window, offscreen, on the
// generator's listing model (a simply supported UDL beam, four shells in
// group 1 sharing node 5, a solid and a membrane): "Add to List" of the
// element forces, the FE stresses and the beam stresses, the profile plot
// list with "Grp Prof", "Plot List" without the graph program, and a results
// file that went away after it was opened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <cstdlib>

#include "app/loads/forms/frm_selcase.h"
#include "app/results/element_listings.h"
#include "app/results/forms/inspection_windows.h"
#include "app/session/controls.h"
#include "app/shell/batch.h"
#include "app/shell/forms/frm_mdi.h"
#include "common/model_names.h"
#include "graph/graph_session.h"
#include "graph/linearisation.h"
#include "tests/results/forms/processed_window.h"
#include "tests/results/forms/window_shot.h"
#include "tests/results/results_fixture.h"
#include "tests/shell/window_fixture.h"

namespace {

using resultsforms::InspectionKind;
using resultsforms::InspectionWindow;
using shell::Indexed;
namespace fs = std::filesystem;

class ElementInspection : public shelltest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        files = std::make_unique<results_testing::Generated>(
            std::vector<std::pair<int, std::string>>{{1, "--listing --nsp"}}, user, "lst");
        ASSERT_EQ(files->status, 0);
        model = files->ModelPath();
        common::WriteNameFile(user / "BATCH.NAM", {model, "lst", user.string()});
        ASSERT_EQ(shell::RunBatchInterpretation(*session), 0);
        results_testing::AnswerWithModel(*mdi, model);
        ASSERT_TRUE(mdi->StartUp("", Paths()));
        mdi->show();
        mdi->Action(shell::kOpen)->trigger();
        ASSERT_EQ(mdiStore.ModelPath, model);
        mdi->Action(Indexed("mnuTASK", 5))->trigger();
        results_testing::OpenProcessedCase(*mdi, 0);
        ASSERT_EQ(S().views[0].ViewResultCase, 1);
        // The shells and their nodes make the active groups.
        for (int e = 2; e <= 5; ++e) {
            mdiStore.ElemGroup[e] = 1;
        }
        for (int n = 1; n <= 9; ++n) {
            mdiStore.NodeGroup[n] = 1;
        }
        S().viewShared.ActEGroup = {1, 1};
    }
    InspectionWindow* Show(int item)
    {
        mdi->Action(Indexed("mnuRESHOW", item))->trigger();
        return mdi->inspection().Window(item == 3 ? InspectionKind::Stress : InspectionKind::Result1);
    }
    static void Type(ui::NumberBox* box, const char* text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        box->Commit();
    }
    shell::Session& S() { return mdi->session(); }

    std::string model;
    std::unique_ptr<results_testing::Generated> files;
};

// "Add to List" does not act past a refused node box: 12.5 is no label, the
// box goes back to the node before it and nothing of that node is listed.
TEST_F(ElementInspection, AddToListDoesNotActPastARefusedBox)
{
    InspectionWindow* w = Show(2);
    ASSERT_NE(w, nullptr);
    Type(w->txtNODE, "1");
    QApplication::setActiveWindow(w);
    w->txtNODE->setFocus();
    w->txtNODE->selectAll();
    QTest::keyClicks(w->txtNODE, "12.5");
    QTest::mouseClick(w->AddToList, Qt::LeftButton);
    EXPECT_TRUE(w->Lines().empty());
    EXPECT_EQ(w->txtNODE->text(), QStringLiteral("1"));
    // The refused text stays on show: no click acts until it is mended.
    EXPECT_EQ(w->txtNODE->ShownText(), QStringLiteral("12.5"));
    QTest::mouseClick(w->AddToList, Qt::LeftButton);
    EXPECT_TRUE(w->Lines().empty());
    Type(w->txtNODE, "1");
    QTest::mouseClick(w->AddToList, Qt::LeftButton);
    EXPECT_FALSE(w->Lines().empty());
}

TEST_F(ElementInspection, ForcesAndBeamStresses)
{
    InspectionWindow* w = Show(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Results Inspection Element Forces");
    Type(w->txtNODE, "1");
    Type(w->ASTRESLOC, "3");
    QTest::mouseClick(w->AddToList, Qt::LeftButton);
    EXPECT_EQ(w->Lines(),
              (std::vector<std::string>{
                  "1        14       0.00     -10.00       0.00       0.00       0.00       0.00  1",
                  "        .50       0.00       0.00       0.00       0.00       0.00      10.00",
                  "         15       0.00      10.00       0.00       0.00       0.00       0.00",
                  " ",
              }));
    // A shell is no line element: nothing more.
    Type(w->txtNODE, "2");
    QTest::mouseClick(w->AddToList, Qt::LeftButton);
    EXPECT_EQ(w->Lines().size(), 4u);

    InspectionWindow* st = Show(3);
    Type(st->txtNODE, "1");
    Type(st->ASTRESLOC, "3");
    QTest::mouseClick(st->AddToList, Qt::LeftButton);
    ASSERT_EQ(st->Lines().size(), 7u);
    st->ALLPTS->setChecked(true);
    QTest::mouseClick(st->AddToList, Qt::LeftButton);
    ASSERT_EQ(st->Lines().size(), 7u + 16u);
    EXPECT_EQ(st->Lines()[7].substr(0, 10), "1       14");
    // "Use Pick" with a picked element lists it as well.
    S().PickedElem = 1;
    QTest::mouseClick(st->UsePick, Qt::LeftButton);
    EXPECT_EQ(st->Lines().size(), 7u + 16u + 16u);

    if (const char* shot = std::getenv("KESTRAV_SHOT_DIR")) {
        InspectionWindow* fe = Show(4);
        Type(fe->txtNODE, "2");
        QTest::mouseClick(fe->AddToList, Qt::LeftButton);
        results_testing::SaveWindowShot(mdi.get(), {st, fe}, shot, "element_inspection.png");
    }
}

TEST_F(ElementInspection, FeStressesProfileAndPlotList)
{
    InspectionWindow* w = Show(4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Results Inspection FE Stresses");
    Type(w->txtNODE, "2");
    QTest::mouseClick(w->AddToList, Qt::LeftButton);
    ASSERT_EQ(w->Lines().size(), 12u);
    EXPECT_EQ(w->Lines()[1].substr(0, 12), "          T ");
    // With node and element picks alternating, only the picked node.
    S().QueryListMode = 2;
    S().PickedNode = 5;
    QTest::mouseClick(w->AddToList, Qt::LeftButton);
    ASSERT_EQ(w->Lines().size(), 15u);
    EXPECT_EQ(w->Lines()[12].substr(0, 12), "2          5");
    S().QueryListMode = 0;

    // The profile list of the groups: "Add to Plot List" and "Use Pick" alike.
    QTest::mouseClick(w->Command1[3], Qt::LeftButton);
    w->Check3[0]->setChecked(true);
    QTest::mouseClick(w->AddToPlotList, Qt::LeftButton);
    const std::vector<std::string> profile = w->Lines();
    ASSERT_EQ(profile.size(), 11u);
    EXPECT_EQ(profile[0], "9");
    QTest::mouseClick(w->UsePick, Qt::LeftButton);
    EXPECT_EQ(w->Lines().size(), 22u);
    QTest::mouseClick(w->Command1[3], Qt::LeftButton);
    QTest::mouseClick(w->AddToPlotList, Qt::LeftButton);

    // "Plot List" without the graph program: told, and the file stays written.
    const std::size_t told = prompter.Messages().size();
    QTest::mouseClick(w->Command1[4], Qt::LeftButton);
    ASSERT_GT(prompter.Messages().size(), told);
    EXPECT_EQ(prompter.Messages().back().rfind("Application NOT Found", 0), 0u);
    const fs::path file = model + ".~LProf";
    EXPECT_EQ(testing_support::TempFolder::Read(file), results::ProfilePlotText(profile));
    // The graph program's reader takes the file as it is.
    common::WriteNameFile(user / "MODEL.NAM", {model, "lst", user.string()});
    const char* was = std::getenv("KESTRAV_CONFIG_HOME");
    const std::string keep = was != nullptr ? was : "";
    ::setenv("KESTRAV_CONFIG_HOME", config.c_str(), 1);
    common::ScriptedPrompter graphPrompter;
    graph::GraphSession g(graphPrompter);
    EXPECT_FALSE(graph::ReadLinearProfile(g, 1))
        << (graphPrompter.Messages().empty() ? "" : graphPrompter.Messages().back());
    EXPECT_EQ(g.section.PointCount, 9);
    if (was != nullptr) {
        ::setenv("KESTRAV_CONFIG_HOME", keep.c_str(), 1);
    } else {
        ::unsetenv("KESTRAV_CONFIG_HOME");
    }
}

TEST_F(ElementInspection, ResultsFileGoneSinceItWasOpened)
{
    InspectionWindow* w = Show(4);
    w->Check3[0]->setChecked(true);
    results_testing::MovedAway away(model + ".F1");
    const std::size_t told = prompter.Messages().size();
    QTest::mouseClick(w->AddToPlotList, Qt::LeftButton);
    EXPECT_TRUE(w->Lines().empty());
    ASSERT_GT(prompter.Messages().size(), told);
    EXPECT_NE(prompter.Messages().back().find(model + ".F1"), std::string::npos);
    Type(w->txtNODE, "2");
    QTest::mouseClick(w->AddToList, Qt::LeftButton);
    EXPECT_TRUE(w->Lines().empty());
}

}  // namespace
