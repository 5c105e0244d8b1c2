// The element query listing in the main window, offscreen: while "Element
// Data (View Full List Box)" is open, a click on an element in the view
// writes the listing beside the model and shows it in the window; closing the
// window deletes the listing and stops further ones.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/draw/graphics.h"
#include "app/results/forms/element_props.h"
#include "app/results/forms/report_windows.h"
#include "app/session/controls.h"
#include "app/session/operations.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/views/forms/view_window.h"
#include "tests/shell/window_fixture.h"

namespace viewstest {
namespace {

// Two beams along X on a tube, a third up Y.
constexpr const char* kQueryFrame =
    "REFORMAT\r\nNAME,queryframe\r\nTITLE,Element query\r\nUNIT,S.I. (m_kg_N_s)\r\n"
    "N,1,0,0,0\r\nN,2,4,0,0\r\nN,3,8,0,0\r\nN,4,8,4,0\r\n"
    "REST,1,1,1,1,1,1,1\r\n"
    "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,1,1E-05,1E-05,2E-05\r\n"
    "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n"
    "E,1,1,2,0,0,1,1,0,0\r\nE,2,2,3\r\nE,3,3,4\r\nEND OF DATA\r\n";

class ElementQueryGui : public shelltest::WindowFixture {
public:
    void SetUp() override
    {
        WindowFixture::SetUp();
        WriteText(root / "queryframe.mdl", kQueryFrame);
        modelPath = BuildModel((root / "queryframe.mdl").string(), "queryframe");
        ASSERT_TRUE(mdi->StartUp(modelPath + ".XYZ", Paths()));
        view = mdi->ActiveView();
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
        mdi->session().services.ViewCommand(2);
        QApplication::processEvents();
    }
    shell::Session& s() { return mdi->session(); }
    // Queries the element between nodes a and b by a click on its middle.
    void Query(int a, int b)
    {
        s().PickState = {4, 0};
        const float x = (mdiStore.NodeX[a] + mdiStore.NodeX[b]) / 2,
                    y = (mdiStore.NodeY[a] + mdiStore.NodeY[b]) / 2;
        std::int32_t px = 0, py = 0;
        ASSERT_TRUE(mdi->graphics().ProjectToPixel(x, y, 0, px, py));
        const views::ViewRecord& v = s().views.at(std::size_t(s().CurView));
        const views::PlotPoint w = views::WindowFromPlot(v, float(px), float(-py));
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(std::lround(w.X)), int(std::lround(w.Y))));
    }
    std::string Shown()
    {
        resultsforms::FrmEQ* eq = mdi->reports().ElementProperties();
        return eq == nullptr ? std::string() : eq->rtbEQ->toPlainText().toStdString();
    }
    std::filesystem::path Listing() const { return modelPath + shell::kQueryListExt; }

    std::string modelPath;
    viewforms::ViewWindow* view = nullptr;
};

TEST_F(ElementQueryGui, ClicksListElementsWhileTheWindowIsOpen)
{
    Trigger(shell::kElementDataFull);
    resultsforms::FrmEQ* eq = mdi->reports().ElementProperties();
    ASSERT_NE(eq, nullptr);
    ASSERT_EQ(s().ElemQueryOpen, 1);

    Query(1, 2);
    ASSERT_TRUE(std::filesystem::exists(Listing()));
    EXPECT_NE(Shown().find("ELEMENT NUMBER  1 \n    Connectivity"), std::string::npos) << Shown();
    EXPECT_EQ(Shown().find("Nodes                    Definition System"), std::string::npos);
    if (const char* out = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        eq->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/element_query.png"));
    }

    // The switch acts at the next query, which replaces the listing.
    eq->Check1[0]->click();
    EXPECT_EQ(Shown().find("Nodes                    Definition System"), std::string::npos);
    Query(3, 4);
    EXPECT_NE(Shown().find("ELEMENT NUMBER  3 "), std::string::npos);
    EXPECT_EQ(Shown().find("ELEMENT NUMBER  1 "), std::string::npos);
    EXPECT_NE(Shown().find("Nodes                    Definition System"), std::string::npos);

    // Closing deletes the listing; a later query writes none.
    eq->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(s().ElemQueryOpen, 0);
    EXPECT_FALSE(std::filesystem::exists(Listing()));
    Query(1, 2);
    EXPECT_FALSE(std::filesystem::exists(Listing()));
    s().EQOptions = {0, 0};
}

}  // namespace
}  // namespace viewstest
