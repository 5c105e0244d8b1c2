// The graphics print into a real PDF file offscreen: one landscape page
// whose text holds the banner, the model row and the date of the last save;
// a file that cannot be written shows the error and leaves nothing.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/model_names.h"
#include "tests/common/command_output.h"
#include "tests/common/temp_folder.h"
#include "tests/draw/draw_fixture.h"
#include "ui/line_printer.h"
#include "ui/painter_canvas.h"
#include "ui/printer_canvas.h"

namespace {

using testing_support::CommandOutput;

class GraphicsPdf : public drawtest::DrawFixture {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        Node(1, 0, 0, 0);
        Node(2, 6, 0, 0);
        Node(3, 6, 4, 0);
        Element(1, 1, 2);
        Element(2, 2, 3);
        ShowAll();
        store.ModelPath = (folder / "frame").string();
        store.ModelName = "frame";
        std::ofstream xsz(common::ModelFile(store.ModelPath, ".XSZ"), std::ios::binary);
        xsz << "1\r\n2\r\n3\r\n4\r\n12/12/2026\r\n10:20:30\r\n";
        xsz.close();
        g.ViewCommand(2);
    }
    testing_support::TempFolder folder;
};

TEST_F(GraphicsPdf, OneLandscapePageWithTheTitleBlock)
{
    const std::string pdf = (folder / "frame.pdf").string();
    g.OpenPrinter = [&](bool landscape, std::string& error) {
        return ui::PdfPageJob(pdf, landscape, 300, error);
    };
    g.PrintGraphics();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_FALSE(std::filesystem::exists(pdf + ".part"));
    const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    int count = 0;
    std::sscanf(info.c_str() + pages, "Pages: %d", &count);
    EXPECT_EQ(count, 1);
    const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find("Kestrav"), std::string::npos) << text;
    EXPECT_NE(text.find("Dunmorrow Ltd"), std::string::npos);
    EXPECT_NE(text.find("Model:frame"), std::string::npos);
    EXPECT_NE(text.find("12/12/2026"), std::string::npos);
    // Wider than high: a landscape sheet.
    const std::size_t size = info.find("Page size:");
    ASSERT_NE(size, std::string::npos);
    double w = 0, h = 0;
    std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &w, &h);
    EXPECT_GT(w, h);
}

TEST_F(GraphicsPdf, AFileThatCannotBeWrittenLeavesNothing)
{
    const std::string pdf = (folder / "missing" / "frame.pdf").string();
    g.OpenPrinter = [&](bool landscape, std::string& error) {
        return ui::PdfPageJob(pdf, landscape, 300, error);
    };
    const views::ViewRecord before = View();
    g.PrintGraphics();
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_FALSE(std::filesystem::exists(pdf + ".part"));
    ASSERT_FALSE(prompter.Messages().empty());
    EXPECT_NE(prompter.Messages().back().find("Print (Graphics) failed"), std::string::npos);
    EXPECT_FLOAT_EQ(View().ViewXMin, before.ViewXMin);
    canvas.Clear();
    g.ViewCommand(0);
    EXPECT_FALSE(canvas.OfKind("line").empty());
}

// The printed sheet and a printed listing show the model's name and folder as
// the file system spells them (UTF-8, characters of the code page and beyond
// it), the code page's own texts (the model's reference) as themselves, and
// are written into a folder whose name is not UTF-8 under their own bytes.
TEST_F(GraphicsPdf, NamesAndFoldersPrintAsTheyAreSpelled)
{
    const struct {
        const char* folder;  // bytes of the file system
        const char* name;
        const char* shown;  // UTF-8, as the sheet shows the name
    } rows[] = {
        {"Rama", "Rama \xC5\x81 \xC3\xA9", "Rama \u0141 \u00E9"},
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD 2", "\u4E2D 2"},
        // ISO 8859-1 bytes of an older folder: no UTF-8.
        {"Altes Pr\xF3jekt", "Tr\xC3\xA4ger", "Tr\u00E4ger"},
    };
    store.ModelRef =
        "Br\xFC"
        "cke \x80";  // the code page's text: "Brücke €"
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        const std::filesystem::path sub = folder / row.folder;
        std::filesystem::create_directories(sub);
        store.ModelName = row.name;
        store.ModelPath = (sub / row.name).string();
        std::ofstream(common::ModelFile(store.ModelPath, ".XSZ"), std::ios::binary)
            << "1\r\n2\r\n3\r\n4\r\n12/12/2026\r\n10:20:30\r\n";
        const std::string pdf = common::ModelFile(store.ModelPath, ".pdf");
        g.OpenPrinter = [&](bool landscape, std::string& error) {
            return ui::PdfPageJob(pdf, landscape, 300, error);
        };
        g.PrintGraphics();
        ASSERT_TRUE(std::filesystem::exists(pdf)) << prompter.Messages().size();
        std::size_t left = 0;
        for (const auto& e : std::filesystem::directory_iterator(sub)) {
            left += e.path().extension() == ".part" ? 1 : 0;
        }
        EXPECT_EQ(left, 0u);
        // pdftotext is handed the sheet under a plain name.
        const std::filesystem::path sheet = folder / "sheet.pdf";
        std::filesystem::copy_file(pdf, sheet, std::filesystem::copy_options::overwrite_existing);
        std::string text = CommandOutput("pdftotext -layout '" + sheet.string() + "' -");
        EXPECT_NE(text.find(std::string("Model:") + row.shown), std::string::npos) << text;
        EXPECT_NE(text.find("Ref:Br\u00FCcke \u20AC"), std::string::npos) << text;

        // A listing's heading (the inspection windows' Print).
        const std::string listing = (sub / "listing.pdf").string();
        {
            ui::QtLinePrinter printer(ui::PdfPrinter(listing, false));
            ASSERT_TRUE(ui::PrintListing(printer,
                                         "Model:" + store.ModelName + "  Ref:" + store.ModelRef + "\n",
                                         {"1  2.5"}, "LinePrinter", 8));
        }
        ASSERT_TRUE(std::filesystem::exists(listing));
        std::filesystem::copy_file(listing, sheet, std::filesystem::copy_options::overwrite_existing);
        text = CommandOutput("pdftotext -layout '" + sheet.string() + "' -");
        EXPECT_NE(text.find(std::string("Model:") + row.shown + " "), std::string::npos) << text;
        EXPECT_NE(text.find("Ref:Br\u00FCcke \u20AC"), std::string::npos) << text;
    }
}

}  // namespace
