// The rules of what the main window shows: shortened paths, the status bar's
// lines, the colour schemes, the palette file and the property-code colours.
#include <gtest/gtest.h>

#include "app/model/store/model_store.h"
#include "app/session/colour_scheme.h"
#include "app/session/status_line.h"
#include "tests/common/temp_folder.h"

namespace {

using namespace shell;

TEST(AbbreviatePath, ShortensLongPathsForMenuAndStatusBar)
{
    const std::string path = "/home/engineer/Projects/Offshore/Jacket/MODEL1";  // 46 characters
    struct Case {
        int mode;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {0, path, "/h/...e/Jacket/MODEL1"},
        {1, path, "/home/e ...engineer/Projects/Offshore/Jacket/MODEL1"},
        {0, std::string(39, 'a'), std::string(39, 'a')},  // 39 characters stay whole
        {1, std::string(39, 'a'), std::string(39, 'a')},
        {1, std::string(40, 'a'), " ..." + std::string(40, 'a')},  // no folder: nothing before the dots
        {0, "/x/" + std::string(40, 'b'), "/x/.../x/" + std::string(40, 'b')},
        // Folders named beyond ASCII (UTF-8): counted and cut in characters.
        {1, "/srv/Łódź/Projekte/Brücke über die Ülze/Träger 1",
         "/srv/Łó ...ź/Projekte/Brücke über die Ülze/Träger 1"},
        {0, "/srv/Łódź/Projekte/Brücke über die Ülze/Träger 1", "/s/...die Ülze/Träger 1"},
        {0, "/home/jürgen/Projekt Brücke/Träger 12",
         "/home/jürgen/Projekt Brücke/Träger 12"},  // 37 characters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AbbreviatePath(c.mode, c.text), c.expected) << c.mode << " " << c.text;
    }
}

// Lays the pieces out in columns as the status bar does, for comparison.
std::vector<std::string> Layout(const std::vector<StatusLine>& lines)
{
    std::vector<std::string> out;
    for (const StatusLine& line : lines) {
        std::string row;
        for (const StatusPiece& p : line) {
            if (p.Column > 0) {
                if (int(row.size()) > p.Column - 1) {
                    out.push_back(row);
                    row.clear();
                }
                row.resize(std::size_t(p.Column - 1), ' ');
            }
            row += p.Text;
        }
        out.push_back(row);
    }
    return out;
}

TEST(StatusBar, ShowsModelDescriptionFolderAndLoadCase)
{
    StatusBarInput in;
    in.ModelName = "FRAME";
    in.ModelTitle = "Pipe rack";
    in.ModelDir = "/m";
    in.LoadCaseText = "3";
    in.LoadDesc = "Wind";
    const std::vector<std::string> rows = Layout(StatusBarLines(in));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], " Model:  FRAME" + std::string(79 - 14, ' ') + "Description:  Pipe rack");
    EXPECT_EQ(rows[1], " Dir : /m" + std::string(79 - 9, ' ') + "Load Case : 3 - Wind");

    // A group SET takes the description's place, its number framed by blanks.
    in.CurGroupSet = 3;
    in.CurGroupSetTitle = "  Deck ";
    in.LoadCaseText = "-1";
    const std::vector<std::string> set = Layout(StatusBarLines(in));
    EXPECT_EQ(set[0].substr(79), "Group SET : 3  - Deck");
    EXPECT_EQ(set[1], " Dir : /m");  // no load case: only the folder

    // A long model name moves the column to its length + 10.
    in.ModelName = std::string(70, 'M');
    in.LoadCaseText.clear();
    const std::vector<StatusLine> longName = StatusBarLines(in);
    EXPECT_EQ(longName[0][1].Column, 80);
    in.ModelName = std::string(75, 'M');
    EXPECT_EQ(StatusBarLines(in)[0][1].Column, 85);
}

TEST(StatusLine, WheelZoomsAndCsysLabel)
{
    EXPECT_EQ(WheelViewCommand(-120), 3);
    EXPECT_EQ(WheelViewCommand(0), 3);
    EXPECT_EQ(WheelViewCommand(120), 4);
    EXPECT_EQ(CsysLabelText(0), "CSys= 0");
}

TEST(ColourScheme, WhiteAndBlackSchemesOnScreenAndPrinter)
{
    ColourScheme s;
    SetColourScheme(s, 1, kScreenDevice);
    EXPECT_EQ(s.BackColour, Rgb(255, 255, 255));
    EXPECT_EQ(s.TextColour, Rgb(0, 0, 0));
    EXPECT_EQ(s.PenFore.Width, 0);
    EXPECT_EQ(s.PenPipeFitting.Width, 2);
    EXPECT_EQ(s.ColourPens[1].Width, 5);
    EXPECT_EQ(s.PenElemTemp.Style, PenStyle::Dot);

    SetColourScheme(s, 0, kScreenDevice);
    EXPECT_EQ(s.BackColour, Rgb(0, 0, 0));
    EXPECT_EQ(s.TextColour, Rgb(0, 255, 0));
    EXPECT_EQ(s.AxisColours[0], Rgb(255, 255, 0));
    EXPECT_EQ(s.PenOffset.Value, Rgb(0, 0, 255));
    EXPECT_EQ(s.PenLightBlue.Value, Rgb(0, 0, 255));

    SetColourScheme(s, 1, kPrinterDevice);
    EXPECT_EQ(s.PenFore.Width, 2);
    EXPECT_EQ(s.PenPipeFitting.Width, 4);
    EXPECT_EQ(s.ColourPens[10].Width, 12);
    EXPECT_EQ(s.ContourColours[10], Rgb(255, 96, 159));
    EXPECT_EQ(s.ContourCount, 9);

    // Group 1 takes palette entry 1 whenever a scheme is built for a store.
    model::ModelStore store;
    store.InitModelStore();
    store.GroupColour[1] = 7;
    SetColourScheme(s, 0, kScreenDevice, &store);
    EXPECT_EQ(store.GroupColour[1], 1);
}

TEST(Palette, FileOrDefaultsAndGeometricCodeColours)
{
    testing_support::TempFolder dir;
    model::Capacities caps;
    caps.MaxElems = 20;
    caps.MaxNodes = 20;
    caps.MaxProps = 30;
    caps.MaxCouples = 5;
    caps.MaxNamedSets = 5;
    caps.MaxLoadEntries = 10;
    model::ModelStore store(caps);
    store.InitModelStore();
    store.ModelPath = (dir.Path() / "M").string();
    store.GeomCount = 20;

    ColourScheme s;
    LoadUserPalette(s, store);
    EXPECT_EQ(s.PaletteColours[9], Rgb(143, 143, 143));
    EXPECT_EQ(s.FillBrushes[17], Rgb(255, 255, 255));
    EXPECT_EQ(store.GeomColour[1], 3);
    EXPECT_EQ(store.GeomColour[15], 17);
    EXPECT_EQ(store.GeomColour[16], 3);
    EXPECT_EQ(store.GeomColour[20], 7);

    // The group colour dialog's file: line k holds index k and its colour.
    std::string file;
    for (int k = 0; k <= 17; ++k) {
        file += std::to_string(k) + " " + std::to_string(1000 + k) + "\r\n";
    }
    dir.Write("m.ucop", file);
    EXPECT_EQ(LoadUserPalette(s, store), "");
    EXPECT_EQ(s.PaletteColours[0], 1000);
    EXPECT_EQ(s.PaletteColours[9], 1009);
    EXPECT_EQ(s.FillBrushes[17], 1017);

    // Each line's colour goes to the entry after the previous line's index;
    // a line that is not two numbers ends the reading and is named.
    dir.Write("m.ucop", "5, 111\r\n12 222\r\nnonsense\r\n3 333\r\n");
    EXPECT_EQ(LoadUserPalette(s, store), "Line 3 of " + (dir.Path() / "m.ucop").string() +
                                             " is not a palette line (an entry and a colour 0 to 16777215): "
                                             "\"nonsense\"\nThe palette is taken "
                                             "from the lines before it.");
    EXPECT_EQ(s.PaletteColours[0], 111);
    EXPECT_EQ(s.PaletteColours[6], 222);
    EXPECT_EQ(s.PaletteColours[13], ColourScheme::DefaultPalette()[13]);
}

}  // namespace
