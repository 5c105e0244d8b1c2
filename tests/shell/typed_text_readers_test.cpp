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
#include "app/run/output_controls.h"
#include "app/shell/shell_settings.h"
#include "app/views/group_colours.h"
#include "tests/common/temp_folder.h"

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

}  // namespace
