// The solver's result file dump on the bundled example as a user runs it:
// examples/frame.mdl continued by frame_elements.mdl, its case
// examples/frame.L1 prepared and solved, then rdump on case 1. The slab's
// stress rows stand under the labels of its nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain_fixture.h"

namespace {

using namespace chain_testing;

TEST(RdumpExample, SlabStressRowsNameTheirNodes)
{
    Chain chain("frame");
    const fs::path examples = fs::path(KESTRAV_SOURCE_DIR) / "examples";
    std::string text = testing_support::TempFolder::Read(examples / "frame.mdl");
    text.erase(text.rfind("END OF DATA"));
    text += testing_support::TempFolder::Read(examples / "frame_elements.mdl");
    const ProgramOutput defined = chain.Define(text);
    ASSERT_EQ(defined.status, 0) << defined.err;
    const ProgramOutput added =
        chain.AddCase(1, testing_support::TempFolder::Read(examples / "frame.L1"), "Self weight");
    ASSERT_EQ(added.status, 0) << added.err;
    const ProgramOutput prepared = chain.Prepare("1");
    ASSERT_EQ(prepared.status, 0) << prepared.out << prepared.err;
    const ProgramOutput solved = chain.Solve();
    ASSERT_EQ(solved.status, 0) << solved.out << solved.err;

    std::error_code ec;
    fs::create_hard_link(fs::path(KESTRAV_PROGRAM_DIR) / "rdump", chain.Program() / "rdump", ec);
    if (ec) {
        fs::copy_file(fs::path(KESTRAV_PROGRAM_DIR) / "rdump", chain.Program() / "rdump");
    }
    const ProgramOutput dump = chain.Run("rdump", {chain.ModelPath(), "1"});
    ASSERT_EQ(dump.status, 0) << dump.err;

    // The slab, element 12, has nodes 1 4 8 5 in its node order.
    const std::string block = "  Element 12, type 50, 4 nodes (element axes; top surface, then bottom)\n";
    const std::size_t at = dump.out.find(block);
    ASSERT_NE(at, std::string::npos) << dump.out;
    std::vector<std::string> lines;
    std::size_t from = dump.out.find('\n', at + block.size()) + 1;  // past the column names
    for (int i = 0; i < 4; ++i) {
        const std::size_t end = dump.out.find('\n', from);
        lines.push_back(dump.out.substr(from, end - from));
        from = end + 1;
    }
    std::vector<std::string> nodes;
    for (const std::string& l : lines) {
        nodes.push_back(l.substr(0, 6));
    }
    EXPECT_EQ(nodes, (std::vector<std::string>{"     1", "     4", "     8", "     5"})) << dump.out;
}

}  // namespace
