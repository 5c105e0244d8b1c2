// Range renumbering of nodes and elements on small store fixtures, the map
// files byte for byte, and the offset and pipe parameter records that follow
// their elements.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/edit/bench/generated_meshes.h"
#include "app/edit/dependent_files.h"
#include "app/edit/renumber.h"
#include "app/edit/renumber_maps.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/store_records.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/records.h"
#include "tests/common/refused_fields.h"
#include "tests/common/temp_folder.h"

namespace {

using model::ModelStore;
using testing_support::TempFolder;

// The map file as the print statement lays it out, written here by hand: the
// base label in columns 1..14, the current label from column 15.
std::string MapText(const std::vector<int>& current, int count)
{
    auto line = [](int a, int b) {
        std::string first = " " + std::to_string(a) + " ";
        first.resize(14, ' ');
        return first + " " + std::to_string(b) + " \r\n";
    };
    std::string t = line(int(current.size()) - 1, count);
    for (std::size_t l = 1; l < current.size(); ++l) {
        t += line(int(l), current[l]);
    }
    return t;
}

struct Model {
    TempFolder folder;
    ModelStore s;
    edit::RenumberEnv env;
    std::int16_t viewNodeTo = 0, viewElemTo = 0;
    common::Array1<std::int16_t> origin;

    explicit Model(int nodes)
    {
        meshgen::Prepare(s, 40, 40, 10);
        s.ModelPath = (folder.Path() / "m").string();
        for (int i = 1; i <= nodes; ++i) {
            meshgen::AddNode(s, float(i), float(10 * i), 0);
            s.NodeGroup[i] = std::int16_t(100 + i);
        }
        origin.Resize(0, s.MaxElems);
        env.viewNodeTo = &viewNodeTo;
        env.viewElemTo = &viewElemTo;
        env.elemOrigin = &origin;
        env.nodesRenumbered = env.elementsRenumbered = 1;
    }
    void Gap(int node) { s.NodeDefined[node] = 0; }
    std::vector<int> Xs() const
    {
        std::vector<int> v{0};
        for (int i = 1; i <= s.NodeCount; ++i) {
            v.push_back(s.NodeDefined[i] != 0 ? int(s.NodeX[i]) : -1);
        }
        return v;
    }
    std::vector<std::pair<int, int>> Lines() const
    {
        std::vector<std::pair<int, int>> v;
        for (int e = 1; e <= s.ElementCount; ++e) {
            v.emplace_back(s.ElemNode1[e], s.ElemNode2[e]);
        }
        return v;
    }
    edit::RenumberOutcome Nodes(int first, int last)
    {
        return edit::RenumberNodes(s, env, 0, 1, s.ElementCount, first, last);
    }
    edit::RenumberOutcome Elements(int first, int last, std::int16_t keep = 0)
    {
        return edit::RenumberElements(s, env, first, last, keep);
    }
    std::string File(const char* ext) const { return TempFolder::Read(s.ModelPath + ext); }
    bool Has(const char* ext) const { return std::filesystem::exists(s.ModelPath + ext); }
};

TEST(RenumberNodes, RangesGapsFreeAndPhantomNodes)
{
    {  // 1..NodeCount with a gap at 3 and a free node 5
        Model m(6);
        m.Gap(3);
        meshgen::AddLine(m.s, 1, 2);
        meshgen::AddLine(m.s, 2, 4);
        meshgen::AddLine(m.s, 4, 6);
        m.viewNodeTo = 6;
        const edit::RenumberOutcome r = m.Nodes(1, 6);
        EXPECT_TRUE(r.changed && r.messages.empty());
        EXPECT_EQ(m.s.NodeCount, 4);
        EXPECT_EQ(m.viewNodeTo, 4);
        EXPECT_EQ(m.Xs(), (std::vector<int>{0, 1, 2, 4, 6}));
        EXPECT_EQ(m.s.NodeGroup[3], 104);
        EXPECT_EQ(m.Lines(), (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 4}}));
        EXPECT_EQ(m.s.ModelModified, 1);
        EXPECT_EQ(m.File(".~RENN"), MapText({0, 1, 2, 0, 3, 0, 4}, 4));
    }
    {  // a range inside the model: labels above it stay
        Model m(8);
        meshgen::AddLine(m.s, 1, 2);
        meshgen::AddLine(m.s, 4, 5);
        meshgen::AddLine(m.s, 7, 8);
        m.Nodes(1, 5);
        EXPECT_EQ(m.s.NodeCount, 8);
        EXPECT_EQ(m.Xs(), (std::vector<int>{0, 1, 2, 4, 5, -1, 6, 7, 8}));
        EXPECT_EQ(m.Lines(), (std::vector<std::pair<int, int>>{{1, 2}, {3, 4}, {7, 8}}));
        EXPECT_EQ(m.s.NodeGroup[5], 0);
    }
    {  // a slot the save cleared loses its nodes; a restraint on a label
       // without a node keeps it undefined at its new label
        Model m(5);
        m.Gap(4);
        meshgen::AddLine(m.s, 1, 1, 0);
        m.s.ElemMat[1] = 0;
        m.s.ElemCleared[1] = 1;
        meshgen::AddLine(m.s, 2, 3);
        m.s.ElemNode3[2] = 5;
        m.s.RestCount = 1;
        m.s.RestNode[1] = 4;
        m.Nodes(1, 5);
        EXPECT_EQ(m.s.NodeCount, 4);
        EXPECT_EQ(m.Xs(), (std::vector<int>{0, 2, 3, -1, 5}));
        EXPECT_EQ(m.s.RestNode[1], 3);
        EXPECT_EQ(m.Lines(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 2}}));
        EXPECT_EQ(m.s.ElemNode3[2], 4);
    }
    {  // a line element written on one node is a member until the save
       // removes it: it keeps its node, and takes a label as a member does
        Model m(5);
        m.Gap(4);
        meshgen::AddLine(m.s, 3, 5);
        meshgen::AddLine(m.s, 2, 2);
        m.Nodes(1, 5);
        EXPECT_EQ(m.Xs(), (std::vector<int>{0, 2, 3, 5}));
        EXPECT_EQ(m.Lines(), (std::vector<std::pair<int, int>>{{2, 3}, {1, 1}}));
        m.s.ElemNode1[1] = m.s.ElemNode2[1] = 0;  // element 1 deleted
        m.Elements(1, 2);
        EXPECT_EQ(m.Lines(), (std::vector<std::pair<int, int>>{{1, 1}}));
    }
    {  // couples and node-defined coordinate systems name nodes too
        Model m(6);
        meshgen::AddCouple(m.s, 5, 5);
        m.s.CoordSysTable(7, 9) = -1.0f;
        m.s.CoordSysTable(7, 1) = 2;
        m.s.CoordSysTable(7, 2) = 4;
        m.s.CoordSysTable(7, 3) = 6;
        m.Nodes(1, 6);
        EXPECT_EQ(m.Xs(), (std::vector<int>{0, 2, 4, 5, 6}));
        EXPECT_EQ(m.s.CoupleNode1[1], 3);
        EXPECT_EQ(m.s.CoupleNode2[1], 3);
        EXPECT_EQ(m.s.CoordSysTable(7, 1), 1.0f);
        EXPECT_EQ(m.s.CoordSysTable(7, 3), 4.0f);
    }
}

TEST(RenumberNodes, RefusedRangesAndSubModelMode)
{
    for (auto [first, last] : {std::pair{0, 3}, std::pair{-2, 3}, std::pair{1, 7}, std::pair{1, 40000}}) {
        Model m(6);
        meshgen::AddLine(m.s, 1, 6);
        const edit::RenumberOutcome r = m.Nodes(first, last);
        EXPECT_TRUE(r.refused);
        EXPECT_EQ(r.messages, std::vector<std::string>{"Label Out of Range"});
        EXPECT_EQ(m.s.NodeCount, 6);
        EXPECT_FALSE(m.Has(".~RENN"));
    }
    Model m(6);
    meshgen::AddLine(m.s, 1, 6);
    EXPECT_FALSE(m.Nodes(3, 3).changed);  // a single label changes nothing
    m.env.mergeMode = -1;                 // a sub-model is cut out: no map
    m.Nodes(1, 6);
    EXPECT_EQ(m.s.NodeCount, 2);
    EXPECT_FALSE(m.Has(".~RENN"));
}

TEST(RenumberNodes, CopyModeMakesTheMarkedNodes)
{
    // Nodes 1..3 exist; a copy of the element 1-2 (twice, increment 0, 5, 0)
    // handed out labels 5, 6 for the first copy and 8, 9 for the second, as
    // the copy driver leaves them before it closes the gaps.
    Model m(3);
    meshgen::AddLine(m.s, 1, 2);
    m.s.NodeCount = 9;
    const int e1 = meshgen::AddLine(m.s, 5, 6), e2 = meshgen::AddLine(m.s, 8, 9);
    m.s.NodeMark.Resize(0, 40);
    m.s.ElemMark.Resize(0, 40);
    for (auto [j, src, copy] :
         {std::tuple{5, 1, 1}, std::tuple{6, 2, 1}, std::tuple{8, 1, 2}, std::tuple{9, 2, 2}}) {
        m.s.NodeMark[j] = std::int16_t(src);
        m.s.ElemMark[j] = std::int16_t(copy);
    }
    m.env.copyIncrement = {0, 5, 0};
    m.env.activeNodeGroup = 0;
    std::vector<int> journalled;
    m.env.journalNode = [&](std::int16_t n) { journalled.push_back(n); };
    edit::RenumberNodes(m.s, m.env, 1, e1, e2, 4, 9);
    EXPECT_EQ(m.s.NodeCount, 7);
    EXPECT_EQ(journalled, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(m.Lines(), (std::vector<std::pair<int, int>>{{1, 2}, {4, 5}, {6, 7}}));
    for (auto [n, x, y] :
         {std::tuple{4, 1.0f, 15.0f}, std::tuple{5, 2.0f, 25.0f}, std::tuple{7, 2.0f, 30.0f}}) {
        EXPECT_EQ(m.s.NodeX[n], x) << n;
        EXPECT_EQ(m.s.NodeY[n], y) << n;
        EXPECT_EQ(m.s.NodeDefined[n], -1) << n;
    }
    EXPECT_EQ(m.s.NodeGroup[6], 101);
    EXPECT_FALSE(m.Has(".~RENN"));
}

TEST(RenumberElements, GapsReferencesOriginsAndComposedMaps)
{
    Model m(12);
    for (int e = 1; e <= 10; ++e) {
        meshgen::AddLine(m.s, e, e + 1);
        m.s.ElemF14[e] = float(e);
        m.s.ElemGroup[e] = std::int16_t(e);
    }
    m.s.ElemNode1[5] = m.s.ElemNode2[5] = 0;  // deleted
    m.origin[8] = 7;                          // element 8 split from 7
    meshgen::AddCouple(m.s, 1, 2);
    meshgen::AddCouple(m.s, 3, 4);
    meshgen::AddCouple(m.s, 5, 6);
    m.s.CoupleF1[1] = 9;
    m.s.CoupleF1[2] = 5;
    m.s.CoupleF1[3] = 12;  // beyond the elements: kept
    m.viewElemTo = 10;
    edit::RenumberOutcome r = m.Elements(1, 10);
    EXPECT_EQ(m.s.ElementCount, 9);
    EXPECT_EQ(m.viewElemTo, 9);
    EXPECT_EQ(m.s.ElemNode1[5], 6);
    EXPECT_EQ(m.s.ElemF14[5], 6.0f);
    EXPECT_EQ(m.s.ElemGroup[9], 10);
    EXPECT_EQ(m.s.ElemNode1[10], 0);
    EXPECT_EQ(m.origin[7], 6);  // moved with its element, pointing at the new label
    EXPECT_EQ(m.origin[8], 0);
    EXPECT_EQ(m.s.CoupleF1[1], 8);
    EXPECT_EQ(m.s.CoupleF1[2], 0);
    EXPECT_EQ(m.s.CoupleF1[3], 12);
    EXPECT_EQ(r.couplesUnreferenced, std::vector<std::int16_t>{2});
    EXPECT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(m.File(".~RENE"), MapText({0, 1, 2, 3, 4, 0, 5, 6, 7, 8, 9}, 9));

    // A second renumbering composes with the map on disk: 1..10 removing 3,
    // then 1..9 removing the new label 4 (old label 5).
    Model c(12);
    for (int e = 1; e <= 10; ++e) {
        meshgen::AddLine(c.s, e, e + 1);
    }
    c.s.ElemNode1[3] = c.s.ElemNode2[3] = 0;
    c.Elements(1, 10);
    c.s.ElemNode1[4] = c.s.ElemNode2[4] = 0;  // old label 5
    c.Elements(1, 9);
    EXPECT_EQ(c.File(".~RENE"), MapText({0, 1, 2, 0, 3, 0, 4, 5, 6, 7, 8}, 8));
    const edit::LabelMap back = edit::ReadMapFile(c.s.ModelPath + ".~RENE");
    EXPECT_EQ(back.Hi(), 10);
    EXPECT_EQ(back[4], 3);
    EXPECT_EQ(back[10], 8);
}

TEST(RenumberElements, OffsetAndPipeRecordsFollowTheirElements)
{
    Model m(12);
    for (int e = 1; e <= 8; ++e) {
        meshgen::AddLine(m.s, e, e + 1);
    }
    meshgen::AddCouple(m.s, 10, 11);
    m.s.ElemNode1[2] = m.s.ElemNode2[2] = 0;  // deleted
    m.s.OffsetFile = common::RecordFile(m.s.ModelPath + ".~OF", model::kElemOffsetRecordLength,
                                        common::OpenMode::ReadWrite);
    auto offset = [&](int item, int ref1, float dx) {
        model::ElemOffsetRecord rec;
        rec.Code = 1;
        rec.End1RefElem = std::int16_t(ref1);
        rec.End1DX = dx;
        model::WriteOffsetRecord(m.s, item, rec);
        m.s.ElemOffsetCode[item] = 1;
    };
    offset(3, 4, 3.5f);      // moves to 2, its reference 4 becomes 3
    offset(7, 2, 7.5f);      // outside the range 1..6: stays, its reference was removed
    offset(6, 8, 6.5f);      // moves to 5, reference outside the range kept
    offset(8 + 1, 0, 9.5f);  // the couple's record
    // Pipe parameters of elements 4 and 8 (8 lies outside the range).
    std::vector<std::uint8_t> xep;
    for (int e = 1; e <= 8; ++e) {
        model::PipeParamRecord p;
        if (e == 4 || e == 8) {
            p.Type = std::int16_t(e);
            p.KFlex = float(e);
            m.s.ElemHasPipeParams[e] = std::int16_t(e);
        }
        const auto b = model::PackPipeParamRecord(p);
        xep.insert(xep.end(), b.begin(), b.end());
    }
    common::WriteFileAtomic(m.s.ModelPath + ".XEP", xep);

    const edit::RenumberOutcome r = m.Elements(1, 6);
    EXPECT_EQ(m.s.ElementCount, 8);  // the range ends below the highest label
    EXPECT_TRUE(m.s.OffsetFile.IsOpen());
    EXPECT_FALSE(m.s.PipeParamFile.IsOpen());
    EXPECT_FALSE(m.Has(".~~OF"));
    EXPECT_FALSE(m.Has(".~XEP"));
    auto rec = [&](int item) { return model::ReadOffsetRecord(m.s, item); };
    EXPECT_EQ(m.s.ElemOffsetCode[2], 1);
    EXPECT_EQ(rec(2).End1RefElem, 3);
    EXPECT_EQ(rec(2).End1DX, 3.5f);
    EXPECT_EQ(rec(5).End1RefElem, 8);
    EXPECT_EQ(m.s.ElemOffsetCode[6], 0);
    EXPECT_EQ(rec(6).Code, 0);
    EXPECT_EQ(rec(7).End1RefElem, 0);
    EXPECT_EQ(rec(9).End1DX, 9.5f);
    EXPECT_EQ(r.offsetsToGlobal, std::vector<std::int16_t>{7});
    const std::vector<std::uint8_t> bytes = common::ReadAllBytes(m.s.ModelPath + ".XEP");
    auto pipe = [&](int e) {
        return model::UnpackPipeParamRecord(std::span(bytes).subspan(std::size_t(e - 1) * 24, 24));
    };
    EXPECT_EQ(pipe(3).Type, 4);
    EXPECT_EQ(m.s.ElemHasPipeParams[3], 4);
    EXPECT_EQ(pipe(4).Type, 0);
    EXPECT_EQ(pipe(8).Type, 8);

    // Over the whole model the couple's record follows ElementCount.
    m.s.ElemNode1[6] = m.s.ElemNode2[6] = 0;
    m.Elements(1, 8, 1);
    EXPECT_EQ(m.s.ElementCount, 7);
    EXPECT_EQ(m.s.ElemOffsetCode[8], 1);
    EXPECT_EQ(m.s.ElemOffsetCode[9], 0);
    EXPECT_EQ(rec(8).End1DX, 9.5f);
    EXPECT_TRUE(m.Has(".~XEP"));  // kept when asked for
}

TEST(RenumberMaps, FileLayoutAndReading)
{
    TempFolder folder;
    edit::LabelMap map(0, 7);
    for (int l = 1; l <= 7; ++l) {
        map[l] = std::int16_t(l > 5 ? l - 2 : l == 5 ? 0 : l);
    }
    EXPECT_EQ(edit::MapFileText(map, 5).substr(0, 38), " 7             5 \r\n 1             1 \r\n");
    // Readers take blanks or commas.
    const auto path = folder.Write("m.~RENE", "3, 2\r\n1,1\r\n 2   0\r\n3 ,2\r\n");
    const edit::LabelMap back = edit::ReadMapFile(path.string());
    EXPECT_EQ(back.Hi(), 3);
    EXPECT_EQ(back[2], 0);
    EXPECT_EQ(back[3], 2);
    for (const char* bad : {"", "3 2\r\n1 1\r\n", "2 2\r\n1 1\r\n3 3\r\n", "x 1\r\n", "1 1\r\n1 -4\r\n"}) {
        folder.Write("bad.~RENE", bad);
        EXPECT_THROW(edit::ReadMapFile((folder / "bad.~RENE").string()), common::FormatError) << bad;
    }
    // A renumbering refuses to start from a map it cannot read.
    Model m(4);
    meshgen::AddLine(m.s, 1, 4);
    std::ofstream(m.s.ModelPath + ".~RENN", std::ios::binary) << "garbage";
    const edit::RenumberOutcome r = m.Nodes(1, 4);
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(m.s.NodeCount, 4);
}

// The element label that begins a .UPN line, or follows "ECOF" in a wave or
// wind file, is read by the field reader: one that is no number, or holds a
// fraction, leaves the file as it was, named with the line and the field in
// the report, rather than renumbering the number it starts with.
TEST(RenumberMaps, ALabelThatIsNoNumberLeavesItsFile)
{
    TempFolder folder;
    const std::string modelPath = (folder.Path() / "deck").string();
    edit::LabelMap map(0, 5);
    for (int l = 1; l <= 5; ++l) {
        map[l] = std::int16_t(6 - l);
    }
    for (const testing_support::RefusedField& row : testing_support::kRefusedFields) {
        const std::string t = row.text;
        const struct {
            const char* name;
            std::string text;
            std::function<void(edit::DependentFilesReport&)> renumber;
        } files[] = {
            {"deck.UPN", "1 0.5 0.7\r\n" + t + " 14\r\n",
             [&](edit::DependentFilesReport& r) { edit::RenumberUpnFile(modelPath, map, r); }},
            {"deck.wav", "ECOF,1,2.5\r\nECOF," + t + ",2.5\r\n",
             [&](edit::DependentFilesReport& r) { edit::RenumberWaveWindFiles(modelPath, 1, map, r); }},
        };
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(f.name) + " " + t);
            const auto path = folder.Write(f.name, f.text);
            edit::DependentFilesReport report;
            f.renumber(report);
            EXPECT_EQ(TempFolder::Read(path), f.text);
            EXPECT_EQ(report.failed, std::vector<std::string>{
                                         path.string() + " line 2: " + testing_support::RefusalOf(1, row)});
            std::filesystem::remove(path);
        }
    }
}

}  // namespace
