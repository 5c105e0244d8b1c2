// The inspection windows over the main window, offscreen: a processed case
// opened through the chooser, the "&Insp" items, "Add to List", the label and
// station fields, Use Pick, Copy, Print on a recording printer, the resize
// rule, and a model whose size changed since the solution.
#include "app/results/forms/inspection_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

#include "app/loads/forms/frm_selcase.h"
#include "app/model/store/model_lock.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "common/text.h"
#include "tests/results/forms/processed_window.h"
#include "tests/results/forms/window_shot.h"
#include "tests/results/results_fixture.h"
#include "tests/shell/window_fixture.h"
#include "tests/ui/layout_check.h"
#include "ui/painter_canvas.h"

namespace {

using resultsforms::InspectionKind;
using resultsforms::InspectionWindow;
using shell::Indexed;
namespace fs = std::filesystem;

// Hands every call to a recording printer that outlives the print.
class ForwardingPrinter : public ui::LinePrinter {
public:
    explicit ForwardingPrinter(ui::RecordingLinePrinter& to) : to_(to) {}
    bool Begin(bool landscape) override { return to_.Begin(landscape); }
    void SetFont(const std::string& name, float points, bool bold) override
    {
        to_.SetFont(name, points, bold);
    }
    void PrintLine(const std::string& text) override { to_.PrintLine(text); }
    bool EndDoc() override { return to_.EndDoc(); }

private:
    ui::RecordingLinePrinter& to_;
};

class Inspection : public results_testing::PortalWindow {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        OpenPortal();
        const std::string counts = results_testing::CountsOf(mdiStore);
        // Case 3 fits the model; case 4 was solved for a model with one node more.
        files = std::make_unique<results_testing::Generated>(
            std::vector<std::pair<int, std::string>>{
                {3, counts + " --nsp"},
                {4, "--elements " + std::to_string(mdiStore.ElementCount) + " --nodes " +
                        std::to_string(mdiStore.NodeCount + 1) + " --restraints " +
                        std::to_string(mdiStore.RestCount) + " --couples " +
                        std::to_string(mdiStore.CoupleCount) + " --nsp"}},
            user, "portal");
        ASSERT_EQ(files->status, 0);
        mdi->Action(Indexed("mnuTASK", 5))->trigger();
    }
    // File > Open in the results task, choosing the chooser's line `row`.
    void OpenProcessed(int row) { results_testing::OpenProcessedCase(*mdi, row); }
    InspectionWindow* Show(int item)
    {
        mdi->Action(Indexed("mnuRESHOW", item))->trigger();
        return mdi->inspection().Window(item == 5                ? InspectionKind::Result3
                                        : item == 3              ? InspectionKind::Stress
                                        : item == 2 || item == 4 ? InspectionKind::Result1
                                                                 : InspectionKind::Result2);
    }
    static std::vector<std::string> List(const InspectionWindow* w) { return w->Lines(); }
};

TEST_F(Inspection, DeflectionsOfAProcessedCase)
{
    OpenProcessed(0);
    ASSERT_EQ(S().views[0].ViewResultCase, 3);
    InspectionWindow* w = Show(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Results Inspection Nodal Displacements");
    w->txtNODE->setText("2");
    QTest::mouseClick(w->AddToList, Qt::LeftButton);
    // Node 2 of the generated case: translations 0.00201 .. in mm, rotations as stored.
    ASSERT_EQ(List(w), (std::vector<std::string>{
                           "2          2.010      2.020      2.030    0.00204    0.00205    0.00206   3"}));

    // Use Pick with nothing picked does nothing; a picked node lists it.
    QTest::mouseClick(w->UsePick, Qt::LeftButton);
    EXPECT_EQ(List(w).size(), 1u);
    S().PickedNode = 1;
    QTest::mouseClick(w->UsePick, Qt::LeftButton);
    EXPECT_EQ(List(w).size(), 2u);
    EXPECT_EQ(w->txtNODE->text(), "1");

    // A label beyond the nodes is refused as the field is left (the tool
    // window takes no focus offscreen: the field is committed as leaving it does).
    w->txtNODE->selectAll();
    QTest::keyClicks(w->txtNODE, "999");
    w->txtNODE->Commit();
    ASSERT_FALSE(prompter.Messages().empty());
    EXPECT_EQ(prompter.Messages().back(), "Label Out of Range");
    EXPECT_EQ(w->txtNODE->text(), "0");

    // Copy: the print header, then each line ended by a line feed.
    w->Copy();
    const std::string copied = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied.substr(0, 77),
              "Node       Tx         Ty         Tz         Rx         Ry         Rz  ResC\n\n2");
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 4);

    // Growing the window by 600 twips grows the list by as much.
    const int before = w->List1->height();
    w->resize(w->width(), w->height() + ui::TwipsToPixels(600));
    EXPECT_EQ(w->List1->height(), before + ui::TwipsToPixels(600));

    // Reactions replace the window by an empty one in the new mode.
    InspectionWindow* r = Show(6);
    EXPECT_EQ(r->windowTitle(), "Results Inspection Reaction Forces");
    EXPECT_TRUE(List(r).empty());

    if (const char* shot = std::getenv("KESTRAV_SHOT_DIR")) {
        InspectionWindow* c = Show(5);
        results_testing::SaveWindowShot(mdi.get(), {r, c}, shot, "inspection.png");
    }
}

TEST_F(Inspection, PrintCopyAndStationFields)
{
    InspectionWindow* w = Show(1);
    ui::RecordingLinePrinter recorded;
    w->SetPrinterFactory([&recorded] { return std::make_unique<ForwardingPrinter>(recorded); });
    // An empty list prints the empty line, the title (model, date, case, the
    // units the box gives its figures) and the header.
    S().loads.hooks.Now = [] {
        std::tm t{};
        t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 14, t.tm_hour = 5, t.tm_min = 6, t.tm_sec = 7;
        return t;
    };
    S().views[0].ViewResultCase = 3;
    S().views[0].ViewCaseTitle = "Wind   ";
    w->Print();
    EXPECT_EQ(recorded.calls,
              (std::vector<std::string>{
                  "begin portrait", "line ", "font LinePrinter 8",
                  "line Model:" + mdiStore.ModelName + "    Date:14/12/2026 05:06:07",
                  "line Results Case 3 Wind    Units:mm rad", "line ",
                  "line Node       Tx         Ty         Tz         Rx         Ry         Rz  ResC", "line ",
                  "line ", "end"}));

    // Beam stresses: the station field holds 2 to 21; its copy text has both header lines.
    InspectionWindow* st = Show(3);
    for (const auto& [typed, left] : {std::pair{"25", "21"}, std::pair{"1", "2"}, std::pair{"", "2"}}) {
        st->ASTRESLOC->selectAll();
        QTest::keyClick(st->ASTRESLOC, Qt::Key_Backspace);
        QTest::keyClicks(st->ASTRESLOC, typed);
        st->ASTRESLOC->Commit();
        EXPECT_EQ(st->ASTRESLOC->text().toStdString(), left) << typed;
    }
    EXPECT_EQ(st->CopyText(),
              "Elem  Node         Axial     Shear Y    Shear Z    Torsion    Hoop     ResC\n"
              "           Point   Bend Z    Bend Y    Bend(Pipe)  Combine   MaxVM48   URatio\n\n");
    // The FE stress window's print header follows its own box.
    InspectionWindow* fe = Show(4);
    EXPECT_EQ(fe->windowTitle(), "Results Inspection FE Stresses");
    fe->Check1->click();
    EXPECT_EQ(fe->PrintHeader().substr(0, 20), "Elem   Node     1-Pr");
}

// The printed heading names the units of the figures below it: those the
// "Engineers Units" box gave each line as it was added, both when the list
// was added to under both states, the box's own when the list is empty.
TEST_F(Inspection, ThePrintedHeadingNamesTheUnitsOfTheFigures)
{
    OpenProcessed(0);
    struct Row {
        int item;           // of the "&Insp" menu
        const char* label;  // added with the box ticked, then cleared
        const char* units;
    };
    const std::string model = mdiStore.ModelUnits;
    for (const Row& r :
         {Row{2, "2", "kN kNm"}, Row{6, "1", "kN kNm"}, Row{1, "2", "mm rad"}, Row{3, "2", "MPa"}}) {
        InspectionWindow* w = Show(r.item);
        ASSERT_NE(w, nullptr) << r.item;
        auto heading = [&] {
            const std::string t = w->PrintTitle();
            const std::size_t at = t.find("Units:");
            return at == std::string::npos ? t : t.substr(at, t.find('\n', at) - at);
        };
        ASSERT_TRUE(w->chkEXP->isChecked());
        EXPECT_EQ(heading(), "Units:" + std::string(r.units)) << r.item;
        w->txtNODE->setText(r.label);
        QTest::mouseClick(w->AddToList, Qt::LeftButton);
        w->chkEXP->setChecked(false);
        ASSERT_FALSE(List(w).empty()) << r.item;
        EXPECT_EQ(heading(), "Units:" + std::string(r.units)) << r.item;
        QTest::mouseClick(w->AddToList, Qt::LeftButton);
        EXPECT_EQ(heading(), "Units:" + std::string(r.units) + " / " + model) << r.item;
        QTest::mouseClick(w->Command1[3], Qt::LeftButton);
        EXPECT_EQ(heading(), "Units:" + model) << r.item;
        w->chkEXP->setChecked(true);
    }
}

// The printed heading names the case of the figures below it, as they were
// listed: a case opened afterwards heads none of them, and a list added to
// under two cases names both.
TEST_F(Inspection, ThePrintedHeadingNamesTheCasesOfTheFigures)
{
    OpenProcessed(0);
    InspectionWindow* w = Show(2);
    ASSERT_NE(w, nullptr);
    auto heading = [&] {
        const std::string t = w->PrintTitle();
        const std::size_t at = t.find("Results ");
        return at == std::string::npos ? std::string() : t.substr(at, t.find("    Units:") - at);
    };
    views::ViewRecord& v = S().views[0];
    v.ViewCaseTitle = "First";
    const std::string first = "Case" + common::Str(std::int32_t(v.ViewResultCase)) + " First";
    EXPECT_EQ(heading(), "Results " + first);
    w->txtNODE->setText("2");
    QTest::mouseClick(w->AddToList, Qt::LeftButton);
    ASSERT_FALSE(List(w).empty());
    const std::int16_t listed = v.ViewResultCase;
    v.ViewResultCase = std::int16_t(listed + 1);
    v.ViewCaseTitle = "Second";
    EXPECT_EQ(heading(), "Results " + first);
    const std::string second = "Case" + common::Str(std::int32_t(listed + 1)) + " Second";
    QTest::mouseClick(w->AddToList, Qt::LeftButton);
    if (List(w).size() > 1) {
        EXPECT_EQ(heading(), "Results " + first + " / " + second);
    }
    QTest::mouseClick(w->Command1[3], Qt::LeftButton);
    EXPECT_EQ(heading(), "Results " + second);
}

TEST_F(Inspection, EveryWindowShowsItsCaptionsWholeAndItsHeadingsOverTheirColumns)
{
    OpenProcessed(0);
    // The headings shown, line by line and left to right.
    const auto headings = [](const InspectionWindow* w) {
        std::vector<std::pair<std::pair<int, int>, std::string>> shown;
        for (const ui::HeadingRow* row : w->Headers) {
            for (const QLabel* l : row->findChildren<QLabel*>()) {
                if (l->isVisibleTo(w)) {
                    const QPoint at = l->mapTo(w, l->rect().center());
                    shown.push_back({{at.y(), at.x()}, l->text().toStdString()});
                }
            }
        }
        std::sort(shown.begin(), shown.end());
        std::string out;
        for (const auto& s : shown) {
            out += (out.empty() ? "" : " ") + s.second;
        }
        return out;
    };
    struct Case {
        int item;
        bool derived;
        const char* headings;
    };
    const Case cases[] = {
        {1, false, "Node Tx Ty Tz Rx Ry Rz Res"},
        {6, false, "Node Fx Fy Fz Mx My Mz Res"},
        {7, false, "Node Fx Fy Fz Mx My Mz Res"},
        {2, false, "Elem Node Fx Fy Fz Mx My Mz ResC"},
        {4, false, "Elem Node Sx Sy Sz Sxy Syz Sxz ResC"},
        {4, true, "Elem Node 1-Princ 2-Princ 3-Princ StresInten Von-Mises ResC"},
        {5, false, "Elem Node Fx Fy Fz Mx My Mz ResC"},
        {3, false,
         "Elem Node Axial Shear Y Shear Z Torsion Hoop ResC Point BendZ BendY BendPipe Combined MaxVM48 "
         "UnityRatio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        InspectionWindow* w = Show(c.item);
        ASSERT_NE(w, nullptr);
        if (c.derived) {
            w->Check1->click();
        }
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(headings(w), c.headings);
        EXPECT_EQ(layout_check::LayoutFaults(*w), std::vector<std::string>{});
        EXPECT_EQ(layout_check::UnnamedControls(*w), std::vector<std::string>{});
        if (const char* dir = std::getenv("KESTRAV_GRAB_DIR")) {
            w->grab().save(QStringLiteral("%1/inspection_%2%3.png")
                               .arg(QString::fromLocal8Bit(dir))
                               .arg(c.item)
                               .arg(c.derived ? "_derived" : ""));
        }
    }
}

// The columns of `image` inside `area` that hold ink (dark pixels), as runs
// [left, right]; runs closer than `gap` pixels join (the letters of a word).
std::vector<std::pair<int, int>> InkRuns(const QImage& image, const QRect& area, int gap)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = area.left(); x <= area.right(); ++x) {
        bool ink = false;
        for (int y = area.top(); y <= area.bottom() && !ink; ++y) {
            ink = qGray(image.pixel(x, y)) < 128;
        }
        if (!ink) {
            continue;
        }
        if (!runs.empty() && x - runs.back().second <= gap) {
            runs.back().second = x;
        } else {
            runs.push_back({x, x});
        }
    }
    return runs;
}

// The case heading stands over the case value of the listed lines, as drawn:
// the list lays its characters out at the font's true (fractional) advance.
TEST_F(Inspection, TheCaseHeadingStandsOverTheCase)
{
    OpenProcessed(0);
    for (const int item : {1, 6, 2}) {
        SCOPED_TRACE(item);
        InspectionWindow* w = Show(item);
        ASSERT_NE(w, nullptr);
        w->show();
        w->txtNODE->setText(QStringLiteral("1"));
        QTest::mouseClick(w->AddToList, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(List(w).empty());
        const QLabel* heading = nullptr;
        for (const ui::HeadingRow* row : w->Headers) {
            for (const QLabel* l : row->findChildren<QLabel*>()) {
                if (l->isVisibleTo(w) && l->text().startsWith(QStringLiteral("Res"))) {
                    heading = l;
                }
            }
        }
        ASSERT_NE(heading, nullptr);
        const QImage picture = w->grab().toImage();
        const QFontMetricsF metrics(w->List1->font());
        const int gap = int(metrics.horizontalAdvance(QLatin1Char(' ')));
        // The case is the last word of the first line.
        const QRect line = w->List1->visualItemRect(w->List1->item(0));
        const std::vector<std::pair<int, int>> values =
            InkRuns(picture, QRect(w->List1->viewport()->mapTo(w, line.topLeft()), line.size()), gap);
        const std::vector<std::pair<int, int>> words =
            InkRuns(picture, QRect(heading->mapTo(w, QPoint(0, 0)), heading->size()), gap);
        ASSERT_FALSE(values.empty());
        ASSERT_EQ(words.size(), 1u);
        // The centre of the heading's ink within a character and a half of the value's.
        const double value = (values.back().first + values.back().second) / 2.0;
        const double head = (words.front().first + words.front().second) / 2.0;
        EXPECT_LE(std::abs(head - value), 1.5 * metrics.horizontalAdvance(QLatin1Char('0')))
            << List(w).front() << ": heading ink " << words.front().first << "-" << words.front().second
            << ", case " << values.back().first << "-" << values.back().second;
    }
}

TEST_F(Inspection, ModelSizeChangedSinceTheSolution)
{
    OpenProcessed(1);  // case 4
    ASSERT_FALSE(prompter.Messages().empty());
    EXPECT_EQ(prompter.Messages().back(), results::kModelSizeChanged);
    EXPECT_EQ(S().views[0].ViewResultCase, -1);  // not brought into the view
    InspectionWindow* w = Show(1);
    w->txtNODE->setText("1");
    QTest::mouseClick(w->AddToList, Qt::LeftButton);
    EXPECT_TRUE(List(w).empty());
}

}  // namespace
