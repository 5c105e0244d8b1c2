// The solver's result file dump run as a developer runs it, on a file laid
// out here by hand: a beam and a four-node shell. Every block says what it
// holds: the end forces that they are the elements' K u without the fixed-end
// forces of their member loads, the shell's stresses under named columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/records.h"
#include "program_run.h"
#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The lines of a text.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The model m of a beam and a four-node shell, and its results of case 1
// under the name `resultName`.
void WriteBeamAndShell(testing_support::TempFolder& folder, const std::string& resultName)
{
    const fs::path model = folder / "m";
    // Counts on line 7 of the model header: 2 elements, no couples, 4 nodes, 1 restraint.
    folder.Write("m.XSZ", "m\r\n\r\n\r\n\r\n\r\n\r\n2,0,4,1\r\n");
    {
        common::RecordFile xe2(model.string() + ".XE2", 48, common::OpenMode::Truncate);
        for (const std::int16_t type : {std::int16_t(1), std::int16_t(50)}) {
            std::vector<std::uint8_t> rec;
            common::RecordWriter(rec).I16(type);
            xe2.Write(type == 1 ? 1 : 2, rec);
        }
    }
    {
        // The node lists: the beam has none, the shell nodes 3, 1, 4, 2.
        std::vector<std::uint8_t> xen;
        common::RecordWriter(xen).I16(1).I16(50).I16(4).I16(3).I16(1).I16(4).I16(2);
        folder.Write("m.XEN", std::string(xen.begin(), xen.end()));
    }
    std::vector<std::uint8_t> bytes;
    common::RecordWriter w(bytes);
    for (int i = 0; i < 6; ++i) {
        w.F32(3);
    }
    for (int k = 0; k < 4 * 6; ++k) {
        w.F32(0.001f * float(k));
    }
    for (int k = 0; k < 2 * 12; ++k) {
        w.F32(float(k));
    }
    for (int k = 0; k < 6; ++k) {
        w.I16(1).F32(100.0f + float(k));
    }
    w.I16(0);  // no prescribed displacements
    w.I16(2).I16(4);
    for (int k = 0; k < 4 * 12; ++k) {
        w.F32(1.0E6f * float(k));
    }
    w.I16(0);
    folder.Write(resultName, std::string(bytes.begin(), bytes.end()));
}

TEST(RdumpProgram, EveryBlockNamesWhatItHolds)
{
    testing_support::TempFolder folder;
    const fs::path model = folder / "m";
    WriteBeamAndShell(folder, "m.R1");
    const results_testing::ProgramOutput r =
        results_testing::RunProgram("rdump", "'" + model.string() + "' 1", folder.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    auto lineAfter = [&](const std::string& start) {
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].rfind(start, 0) == 0) {
                return lines[i + 1];
            }
        }
        return std::string("<no line starts with ") + start + ">";
    };
    // The end forces say what they are, and stand under their columns.
    EXPECT_NE(r.out.find("[3] End forces of the line elements and couples: K u of each element, without the\n"
                         "    fixed-end forces of its member loads"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(
        lineAfter("    end 1, then end 2)"),
        "  Elem End            FX            FY            FZ            MX            MY            MZ");
    // The shell's twelve columns have headings, top surface then bottom, over their numbers.
    EXPECT_EQ(lineAfter("  Element 2, type 50, 4 nodes (element axes; top surface, then bottom)"),
              "  Node        Sx top        Sy top        Sz top       Sxy top       Syz top       Szx top"
              "        Sx bot        Sy bot        Sz bot       Sxy bot       Syz bot       Szx bot");
    // Each row under the label of its node.
    const std::string first = lineAfter("  Node        Sx top");
    EXPECT_EQ(first.rfind("     3  0.000000E+00  1.000000E+06", 0), 0u) << first;
    EXPECT_EQ(first.size(), lineAfter("  Element 2, type 50").size());
}

// The result file is read, and named, by the name it has; another model's
// file whose name differs in letter case (M.R1 beside m's files) is not m's.
TEST(RdumpProgram, NamesTheResultFileItReads)
{
    struct Row {
        const char* file;
        int status;
        const char* named;  // the listing's first line names it; empty: no listing
    };
    const Row rows[] = {{"m.R1", 0, "m.R1"}, {"m.r1", 0, "m.r1"}, {"M.R1", 1, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        testing_support::TempFolder folder;
        WriteBeamAndShell(folder, row.file);
        const results_testing::ProgramOutput r =
            results_testing::RunProgram("rdump", "'" + (folder / "m").string() + "' 1", folder.Path());
        EXPECT_EQ(r.status, row.status) << r.out << r.err;
        const std::string first = r.out.substr(0, r.out.find('\n'));
        EXPECT_EQ(
            first.rfind("Result file ", 0) == 0 ? first.substr(12, first.find(':') - 12) : std::string(),
            *row.named ? (folder / row.named).string() : std::string())
            << r.out;
    }
}

}  // namespace
