// The places that read a number out of a user's text, a settings file or a
// list line of their own: each reads it whole, as the field reader does, and
// a text that is no number of its kind (a fraction where whole, a word, a
// number followed by letters) is no value, never the number it starts with
// nor one rounded from it.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "app/loads/load_lists.h"
#include "app/results/design_data.h"
#include "app/results/print_settings.h"
#include "app/run/option_files.h"
#include "app/run/output_controls.h"
#include "app/session/session.h"
#include "app/shell/shell_settings.h"
#include "app/views/group_colours.h"
#include "tests/common/temp_folder.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

using Reader = std::function<std::optional<double>(const std::string&)>;

// A load list line of one item: the label read back, among the labels near it.
std::optional<double> LoadListLabel(const std::string& text)
{
    for (int label = 1; label <= 20; ++label) {
        if (loads::LineOfItem(text + "     1.000", label)) {
            return label;
        }
    }
    return std::nullopt;
}

std::optional<double> ThermalListElement(const std::string& text)
{
    const int e = loads::ThermalLineElement(text + "  20.000");
    return e > 0 ? std::optional<double>(e) : std::nullopt;
}

std::optional<double> GroupColourLine(const std::string& text)
{
    return views::GroupColours::EntryGroup(text + "Wind");
}

std::optional<double> FontSizeSetting(const std::string& text)
{
    const float v = shell::SettingNumber(text);
    return v != 0 ? std::optional<double>(v) : std::nullopt;
}

// The orientation line of a printer settings file; the value in hand (2)
// stays for a line not taken.
std::optional<double> PrinterOrientation(const std::string& text)
{
    testing_support::TempFolder folder;
    folder.Write("PRINTER.SET", "Arial\r\n20\r\n1\r\n3\r\n" + text + "\r\n8\r\n0\r\n0\r\n");
    const auto p = results::ReadPrinterSet(folder / "PRINTER.SET", results::PrinterSettings{});
    return p && p->orientation != 2 ? std::optional<double>(p->orientation) : std::nullopt;
}

// The element label of a member design line, renumbered by a map that adds
// 10 to every label: the old label read, or nothing when the line stays.
std::optional<double> DesignFileLabel(const std::string& text)
{
    testing_support::TempFolder folder;
    const std::string line = "ME," + text + "         3.000 1.000    3.000 1.000    2.500";
    folder.Write("job.ELN", line + "\r\n");
    results::RenumberMap map(0, 40);
    for (int n = 0; n <= 40; ++n) {
        map[n] = std::int16_t(n <= 20 ? n + 10 : n);
    }
    results::RenumberReport report;
    results::RenumberMemberDesignFile((folder / "job").string(), map, report);
    const std::string now = testing_support::TempFolder::Read(folder / "job.ELN");
    if (now == line + "\r\n") {
        return std::nullopt;
    }
    return std::stoi(now.substr(3)) - 10;
}

// The output restriction of a control file: 0 for none, 3 for one group.
std::optional<double> OutputRestriction(const std::string& text)
{
    return run::SortFromLines(text, 0).option;
}

TEST(TypedTextReaders, EachPlaceReadsItsNumberWholeOrNotAtAll)
{
    struct Row {
        const char* place;
        Reader read;
        std::string text;
        std::optional<double> value;  // nothing: no value taken
    };
    const Row rows[] = {
        {"load list", LoadListLabel, "12", 12},
        {"load list", LoadListLabel, "12.5", std::nullopt},
        {"load list", LoadListLabel, "1x", std::nullopt},
        {"thermal list", ThermalListElement, " 12   ", 12},
        {"thermal list", ThermalListElement, " 12.5 ", std::nullopt},
        {"thermal list", ThermalListElement, " 7x   ", std::nullopt},
        // A group's number has up to five digits.
        {"group colours", GroupColourLine, "7     ", 7},
        {"group colours", GroupColourLine, "12345 ", 12345},
        {"font size", FontSizeSetting, "12", 12},
        {"font size", FontSizeSetting, "1.2E1", 12},
        {"font size", FontSizeSetting, "10.5", 10.5},
        {"font size", FontSizeSetting, "12x", std::nullopt},
        {"font size", FontSizeSetting, "", std::nullopt},
        {"printer orientation", PrinterOrientation, "1", 1},
        {"printer orientation", PrinterOrientation, "1.", 1},
        {"printer orientation", PrinterOrientation, "0.6", std::nullopt},
        {"printer orientation", PrinterOrientation, "1x", std::nullopt},
        {"design file label", DesignFileLabel, " 5", 5},
        {"design file label", DesignFileLabel, " +5", 5},
        {"design file label", DesignFileLabel, " 5.", 5},
        {"design file label", DesignFileLabel, " 5.4", std::nullopt},
        {"design file label", DesignFileLabel, " 4.5", std::nullopt},
        {"output restriction", OutputRestriction, "0", 0},
        {"output restriction", OutputRestriction, "", 0},
        {"output restriction", OutputRestriction, "5", 3},
        {"output restriction", OutputRestriction, "0.5", 3},
        {"output restriction", OutputRestriction, "0x", 3},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.read(r.text), r.value) << r.place << " \"" << r.text << "\"";
    }
}

// A settings or option file of the user's with one line that cannot be read:
// each reader names the file and line, and every value of the file is the
// user's or the one in hand, never a default put in unsaid.
struct Unread {
    std::string said;
    bool kept;  // the bad line's value in hand and a good line's value read
};

Unread OutControl()
{
    std::vector<std::size_t> unread;
    const auto lines = run::OutLines(run::OutSettings{});
    auto bad = lines;
    bad[4] = "3x";   // force locations
    bad[9] = " .7";  // the limit, read past the bad line
    const run::OutSettings s = run::ReadOutLines(bad, run::OutSettings{}, &unread);
    return {run::UnreadLinesText(run::kOutControlFile, bad, unread),
            s.forceLocs == "3" && s.stressLimit == "0.7"};
}

Unread ClaventControl()
{
    std::vector<std::size_t> unread;
    const run::ClaventSettings s = run::ReadClaventLines({"MR", "S2", "7", " .6"}, {}, &unread);
    return {run::UnreadLinesText(run::kClaventControlFile, {"MR", "S2", "7", " .6"}, unread),
            s.sort == 1 && s.limit == "0.6"};
}

Unread PravelControl()
{
    std::vector<std::size_t> unread;
    auto lines = run::PravelLines(run::PravelSettings{});
    lines[2] = "yes";
    lines[3] = " 0 ";
    const run::PravelSettings s = run::ReadPravelLines(lines, {}, &unread);
    return {run::UnreadLinesText(run::kPravelControlFile, lines, unread), s.sections[1] && !s.sections[2]};
}

Unread CodeControl()
{
    std::vector<std::size_t> unread;
    run::CodeCheckSettings start;
    auto lines = run::CodeCheckLines(start, 1);
    lines[3] = "1,5x";  // the factor
    lines[4] = " .8";
    const run::CodeCheckSettings s = run::ReadCodeCheckLines(lines, start, &unread);
    return {run::UnreadLinesText(run::kCodesControlFile, lines, unread), s.factor == "1" && s.limit == "0.8"};
}

Unread PrinterSet(std::size_t line, const std::string& text)
{
    testing_support::TempFolder folder;
    std::string lines[8] = {"Arial", "20", "1", "3", " 1 ", " 9 ", " 1 ", " 1 "};
    lines[line] = text;
    std::string bytes;
    for (const std::string& l : lines) {
        bytes += l + "\r\n";
    }
    folder.Write("printer.set", bytes);
    std::string said;
    const auto p = results::ReadPrinterSet(folder / "printer.set", results::PrinterSettings{}, &said);
    const results::PrinterSettings in_hand;
    const bool kept = p && (line == 4 ? p->orientation == in_hand.orientation : p->orientation == 1) &&
                      (line == 5 ? p->fontSize == in_hand.fontSize : p->fontSize == 9) && p->italic == 1;
    return {said, kept};
}

Unread FontSize()
{
    testing_support::TempFolder folder;
    folder.Write("user.ini", "[StartUp]\nFFontN=Courier\nFFontS=12x\nPFontS=7\n");
    model::ModelStore store;
    common::ScriptedPrompter prompter;
    shelltest::TestWindow window;
    shell::Session s(store, prompter, window);
    s.settings = common::IniFile(folder / "user.ini");
    const std::string said = shell::ReadStartUpValues(s);
    return {said, s.ListFontSize == 0 && s.PrinterFontSize == 7};
}

Unread OptionFile()
{
    testing_support::TempFolder folder;
    folder.Write("frame.UPT", " 1 \r\nx\r\n.02\r\n30\r\n");
    run::NonLinOptions o = run::DefaultNonLinOptions(1);
    const std::string said = run::ReadOptionFile((folder / "frame.UPT").string(), 1, o);
    return {said, o.pDelta && o.iterations == "30"};
}

TEST(TypedTextReaders, EachSettingsFileNamesTheLineItCannotReadAndKeepsTheValues)
{
    const struct {
        const char* place;
        std::function<Unread()> read;
        const char* said;  // a part of the message
    } rows[] = {
        {"OUT.CNT", OutControl, "OUT.CNT line 5: not read: \"3x\""},
        {"Clavent.CNT", ClaventControl, "Clavent.CNT line 3: not read: \"7\""},
        {"PRAVEL.CNT", PravelControl, "PRAVEL.CNT line 3: not read: \"yes\""},
        {"codes.CNT", CodeControl, "codes.CNT line 4: not read: \"1,5x\""},
        {"printer.set orientation", [] { return PrinterSet(4, "0.6"); },
         "printer.set line 5: not read: \"0.6\": 2 is used"},
        {"printer.set font size", [] { return PrinterSet(5, "9pt"); },
         "printer.set line 6: not read: \"9pt\": 8 is used"},
        {"font size", FontSize, "user.ini [StartUp] FFontS: \"12x\" is not a size: LinePrinter 8 is used"},
        {"option file", OptionFile, "frame.UPT line 2: a switch is 0 or 1: \"x\""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.place);
        const Unread got = r.read();
        EXPECT_NE(got.said.find(r.said), std::string::npos) << got.said;
        EXPECT_TRUE(got.kept);
    }
}

}  // namespace
