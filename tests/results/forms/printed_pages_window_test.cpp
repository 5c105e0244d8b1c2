// The printed page of each result plot, from the main window through the PDF
// printer: for every plot kind and palette state the page's caption line is
// the line the screen wrote, and every word of the page lies on the sheet.
// The pages are kept in KESTRAV_SCREENSHOT_DIR when it is set, for a look
// by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/loads/forms/frm_selcase.h"
#include "app/session/controls.h"
#include "app/shell/forms/frm_mdi.h"
#include "app/shell/load_commands.h"
#include "app/shell/result_menus.h"
#include "app/views/forms/view_window.h"
#include "tests/common/command_output.h"
#include "tests/results/forms/processed_window.h"
#include "tests/results/results_fixture.h"
#include "ui/printer_canvas.h"

namespace {

using shell::Indexed;
namespace fs = std::filesystem;

using testing_support::CommandOutput;

// Runs of blanks as one: the PDF's text spaces words by their places.
std::string Words(const std::string& text)
{
    // Line ends are kept, so a caption broken over two lines of the page does not match the single
    // line of the screen. "Max  =\t 1" becomes "Max = 1".
    return std::regex_replace(text, std::regex("[ \t]+"), " ");
}

// The words of page 1 that reach beyond its sheet, one a line.
std::string WordsOffTheSheet(const std::string& pdf)
{
    // With -bbox pdftotext writes the page's size and the four edges of each word as numbers,
    // which the patterns below read.
    const std::string boxes = CommandOutput("pdftotext -bbox '" + pdf + "' -");
    const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    std::smatch m;
    if (!std::regex_search(boxes, m, page)) {
        // A text that is not empty, so the caller's comparison with "" fails: a PDF with no
        // readable page must not pass for one with all its words in place.
        return "no page in " + pdf;
    }
    // The limits come from the page itself, so the check holds for an upright sheet and a
    // landscape one alike.
    const double w = std::stod(m[1]), h = std::stod(m[2]);
    // The minus sign in the number pattern matters: without it a word starting left of or above
    // the sheet would not match at all and would go unreported.
    const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::string off;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator();
         ++it) {
        const auto& x = *it;
        // A word touching the edge still counts as on the sheet: on a page 842 wide an xMax of 842
        // passes and one of 842.5 is reported.
        if (std::stod(x[1]) < 0 || std::stod(x[2]) < 0 || std::stod(x[3]) > w || std::stod(x[4]) > h) {
            off += x[5].str() + "\n";
        }
    }
    return off;
}

// One plot to print: `show` brings it into the active view, then the buttons of `palette` are
// clicked from left to right. `name` also makes the file names, so it must be unique among the
// rows whose pages are kept together.
struct Row {
    const char* name;  // of the kept page
    std::function<void()> show;
    std::vector<int> palette;  // 6 ">>", 7 "<<"
};

// Prints the active view of the window into `pdf` and checks the page
// against the screen's caption line.
void PrintAndCheck(shellforms::FrmMDI& mdi, const fs::path& folder, const Row& r)
{
    shell::Session& s = mdi.session();
    // The plot has to be on show before the palette is clicked, as the clicks act on the session's
    // current plot.
    r.show();
    for (const int button : r.palette) {
        shell::ResultPaletteClick(s, button);
    }
    // Drawn once more after the last click, then the caption is copied before printing: the page
    // is compared with what the screen wrote, whatever the print itself leaves in LastPlotCaption.
    s.ViewCommand(0);
    const std::string screen = s.plot.LastPlotCaption;
    ASSERT_FALSE(screen.empty());
    const std::string pdf = (folder / (std::string(r.name) + ".pdf")).string();
    // The print command gets a PDF job in place of a printer. Each call sets its own opener, so
    // each row prints into its own file; whether the sheet is landscape is still decided by the
    // command.
    mdi.graphics().OpenPrinter = [&](bool landscape, std::string& error) {
        return ui::PdfPageJob(pdf, landscape, 0, error);
    };
    s.services.PrintGraphics();
    ASSERT_TRUE(fs::exists(pdf));
    if (const char* keep = std::getenv("KESTRAV_SCREENSHOT_DIR")) {
        // The folder must exist already, since copy_file does not make it and throws. A page kept
        // by an earlier run is replaced.
        fs::copy_file(pdf, fs::path(keep) / fs::path(pdf).filename(), fs::copy_options::overwrite_existing);
        // The screen's picture beside it.
        mdi.ActiveView()->Capture().save(
            QString::fromStdString((fs::path(keep) / (std::string(r.name) + "_screen.png")).string()));
    }
    const std::string text = Words(CommandOutput("pdftotext -layout '" + pdf + "' -"));
    // Both sides go through Words, because -layout pads the text with blanks to keep the columns
    // in place.
    EXPECT_NE(text.find(Words(screen)), std::string::npos) << screen << "\n" << text;
    EXPECT_EQ(WordsOffTheSheet(pdf), "");
}

// The portal with two generated cases: case 3 for the static plots, with reactions, the element
// table and unity ratios, and case 4 with three modes for the mode shape.
class PrintedPages : public results_testing::PortalWindow {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        OpenPortal();
        mdi->resize(1200, 800);
        // The counts are read from the store, so the portal must be open by now; the files must in
        // turn be there before the results task lists the cases.
        files = std::make_unique<results_testing::Generated>(
            std::vector<std::pair<int, std::string>>{
                {3, results_testing::CountsOf(mdiStore) +
                        " --reaction-nodes 1,4 --nsp --etable --ur-flag 5 --ur 5||Ratios|1:0.5,2:0.8,3:1.2"},
                {4, results_testing::CountsOf(mdiStore) + " --nsp --modal 3"}},
            user, "portal");
        ASSERT_EQ(files->status, 0);
        mdi->Action(Indexed("mnuTASK", 5))->trigger();
        results_testing::OpenProcessedCase(*mdi, 0);
        ASSERT_EQ(S().views[0].ViewResultCase, 3);
    }
    // Gives a step to be run later, from PrintAndCheck, not while the table of rows is built; the
    // name is therefore captured by value. The case is set back to 3 each time, because a row may
    // leave another case in the view, as the mode row does with case 4.
    std::function<void()> Item(const std::string& name)
    {
        return [this, name] {
            S().views[0].ViewResultCase = 3;
            mdi->Action(name)->trigger();
        };
    }
};

TEST_F(PrintedPages, EveryPlotKindPrintsTheScreensCaption)
{
    // The ratio plot is set up through the session rather than a menu. StepCase starts from 0, and
    // one step forward must land on case 3.
    const auto ratios = [this] {
        S().views[0].ViewPlotKind = 9;
        S().plot.DesignCodeType = 5;
        S().views[0].ViewResultCase = 0;
        shell::StepCase(S(), 1);
        ASSERT_EQ(S().views[0].ViewResultCase, 3);
        mdiStore.view.ResultsShown = 2;
    };
    // The answers are queued before the command is triggered, since it asks for them while it
    // runs: case 4 first, then mode 2.
    const auto mode = [this] {
        prompter.QueueText("4");
        prompter.QueueText("2");
        mdi->Action(Indexed("mnuPLOTD", 1))->trigger();
        ASSERT_EQ(S().views[0].ViewPlotKind, 10);
    };
    const auto contours = [this](const std::string& item) {
        return [this, item] {
            Item(item)();
            // The switch is a toggle that stays as the last row left it, so it is triggered only
            // when off; a second trigger would turn the contours off again.
            if (!S().controls.Checked(shell::kStressContourSwitch)) {
                mdi->Action(shell::kStressContourSwitch)->trigger();
            }
        };
    };
    // The axial_stress row stands before the contour rows, so nothing in the table has turned the
    // contour switch on when it is drawn.
    const Row rows[] = {
        {"deflections", Item(Indexed("mnuPLOTD", 0)), {}},
        {"deflections_up_up", Item(Indexed("mnuPLOTD", 0)), {6, 6}},
        {"axial_force", Item(Indexed("mnuPLOT", 1)), {}},
        {"shear_force_down", Item(Indexed("mnuPLOT", 2)), {7}},
        {"moment", Item(Indexed("mnuPLOT", 3)), {}},
        {"moment_up_down_down", Item(Indexed("mnuPLOT", 3)), {6, 7, 7}},
        {"torsion_up", Item(Indexed("mnuPLOT", 4)), {6}},
        {"axial_stress", Item(Indexed("mnuPLOTS", 1)), {}},
        {"von_mises_stress_contours", contours(Indexed("mnuPLOTS", 6)), {}},
        {"bending_stress_contours_up", contours(Indexed("mnuPLOTS", 3)), {6}},
        {"x_displacements_table", Item(Indexed("mnuETable", 0)), {}},
        {"reactions", Item(Indexed(shell::kReactionVectorItems, 6)), {}},
        {"reactions_up_down_down", Item(Indexed(shell::kReactionVectorItems, 6)), {6, 7, 7}},
        {"reaction_moments_up", Item(Indexed(shell::kReactionVectorItems, 7)), {6}},
        {"unity_ratios", ratios, {}},
        {"unity_ratios_up", ratios, {6}},
        {"mode_2_of_case_4", mode, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Palette clicks change the scales for good. Without the reset "moment_up_down_down" would
        // start from whatever the rows before it had left.
        S().plot.PlotScaleFactors = {1, 1, 1, 1, 1, 1};
        PrintAndCheck(*mdi, user, r);
    }
    // No plot may have put up a message on its way to the page. front() is evaluated only when the
    // check fails, so an empty list does no harm.
    EXPECT_TRUE(prompter.Messages().empty()) << prompter.Messages().front();
}

// The contour plots of a plate, with their legend box on the page.
class PrintedPlatePages : public results_testing::PlateWindow {
protected:
    // OpenPlate ends in the results task with no case in the view, so the case still has to be
    // chosen: the chooser's first line, case 1.
    void SetUp() override
    {
        WindowFixture::SetUp();
        OpenPlate();
        results_testing::OpenProcessedCase(*mdi, 0);
        ASSERT_EQ(S().views[0].ViewResultCase, 1);
    }
};

TEST_F(PrintedPlatePages, ContourPlotsPrintTheScreensCaption)
{
    // The item's number is captured by value, as the step runs only when PrintAndCheck calls it.
    const auto item = [this](int i) {
        return [this, i] { mdi->Action(Indexed(shell::kFeContourItems, i))->trigger(); };
    };
    const Row rows[] = {
        {"plate_sx_top", item(0), {}},
        {"plate_von_mises_up", item(10), {6}},
        {"plate_s1_down", item(6), {7}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PrintAndCheck(*mdi, user, r);
    }
    EXPECT_TRUE(prompter.Messages().empty()) << prompter.Messages().front();
}

}  // namespace
