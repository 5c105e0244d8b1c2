// The design data files: record and header layouts, the writers' completion
// and filtering, values at the field limits read back as written, the
// readers' edge cases, the setters, and the renumbering of the files.
#include "app/results/design_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/errors.h"
#include "common/prompter.h"
#include "tests/common/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::tm FixedTime()
{
    std::tm t{};
    t.tm_mday = 3;
    t.tm_mon = 4;
    t.tm_year = 126;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 9;
    return t;
}

void WriteText(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

// Six elements on five nodes: 1 (nodes 1-2, length 3) and 2 (nodes 2-3,
// length 4) are tubes of code 1 (OD 0.5, wall 0.025); 3 is a solid (equal
// end nodes); 4 runs from node 1 to node 3 (length 5); 5 and 6 are tubes too.
class DesignData : public ::testing::Test {
protected:
    void SetUp() override
    {
        model::Capacities caps;
        caps.MaxNodes = 20;
        caps.MaxElems = 10;
        caps.MaxCouples = 5;
        caps.MaxProps = 5;
        st.SetCapacities(caps);
        st.InitModelStore();
        st.ModelPath = (dir / "job").string();
        const float xyz[][3] = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {0, 9, 0}, {9, 9, 0}};
        for (int n = 1; n <= 5; ++n) {
            st.NodeX[n] = xyz[n - 1][0];
            st.NodeY[n] = xyz[n - 1][1];
            st.NodeZ[n] = xyz[n - 1][2];
        }
        st.NodeCount = 5;
        const int ends[][2] = {{1, 2}, {2, 3}, {0, 0}, {1, 3}, {3, 4}, {4, 5}};
        for (int e = 1; e <= 6; ++e) {
            st.ElemNode1[e] = std::int16_t(ends[e - 1][0]);
            st.ElemNode2[e] = std::int16_t(ends[e - 1][1]);
            st.ElemGeom[e] = 1;
        }
        st.ElementCount = 6;
        st.GeomOD[1] = 0.5f;
        st.GeomWall[1] = 0.025f;
        st.AllocDesignArrays();
    }
    std::string Read(const char* ext) const { return testing_support::TempFolder::Read(st.ModelPath + ext); }
    // The record lines of a written file (after its 17 header lines).
    std::vector<std::string> Records(const char* ext) const
    {
        std::vector<std::string> lines;
        std::string text = Read(ext);
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find("\r\n", at);
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return std::vector<std::string>(lines.begin() + 17, lines.end());
    }

    testing_support::TempFolder dir;
    model::ModelStore st;
    common::ScriptedPrompter prompter;
};

TEST_F(DesignData, RecordAndHeaderLayouts)
{
    EXPECT_EQ(results::MemberDesignRecord(5, 3, 1, 3, 1, 2.5f, false),
              "ME, 5         3.000 1.000    3.000 1.000    2.500");
    EXPECT_EQ(results::MemberDesignRecord(5, 3, 1, 3, 1, 2.5f, true), "ME, 5     3,1,3,1,2.5");
    // A length keeps the digits the dialog showed.
    EXPECT_EQ(results::MemberDesignRecord(5, 3, 1, 0.0625f, 1, 2.5f, false),
              "ME, 5         3.000 1.000   0.0625 1.000    2.500");
    EXPECT_EQ(results::JointDesignRecord(5, 17, 0.025f, 0.5f), "CN, 5 ,     17 ,       0.02500,    0.50000");

    const auto member = results::DesignFileHeader(results::DesignFile::Member, "/m/job", FixedTime());
    const auto joint = results::DesignFileHeader(results::DesignFile::Joint, "/m/job", FixedTime());
    ASSERT_EQ(member.size(), 17u);
    ASSERT_EQ(joint.size(), 17u);
    const std::string system = "Kestrav Structural/Pipework Analyisis System  Ver 8";
    EXPECT_EQ(member[1], system + std::string(14, ' ') + "Dunmorrow Ltd");
    EXPECT_EQ(joint[1], system + std::string(12, ' ') + "Dunmorrow Ltd");
    EXPECT_EQ(member[3], "Date:03/05/2026  Time:14:05:09");
    EXPECT_EQ(member[0], std::string(77, '='));
    EXPECT_EQ(joint[10], "File:/m/job");
    EXPECT_EQ(joint[13], "*** Tubular Joint Design - CHS Parameters");
    EXPECT_EQ(member[15], "   Elem    Eff.Lx    Kx         Eff.Ly    Ky          Llb");
}

TEST_F(DesignData, MemberValuesAtTheFieldLimitsReadBackAsWritten)
{
    struct Row {
        float v[5];
    };
    const Row rows[] = {
        {{3.0f, 12.5f, 4.0f, 1.0f, 2.0f}},                 // a factor filling its field after a length
        {{123456.7f, 1.0f, 99999.0f, 100.25f, 1.5f}},      // lengths and a factor beyond their fields
        {{-3.5f, -0.75f, -10000.0f, -99.5f, -123456.0f}},  // negative values
        {{0.001f, 0.5f, 7.0f, 0.25f, 0.0005f}},
    };
    for (const bool comma : {false, true}) {
        st.input.DecimalComma = comma ? 1 : 0;
        for (int i = 0; i < 4; ++i) {
            const int e = i + 1 == 3 ? 5 : i + 1;  // element 3 is a solid
            st.MemEffLx[e] = rows[i].v[0];
            st.MemKx[e] = rows[i].v[1];
            st.MemEffLy[e] = rows[i].v[2];
            st.MemKy[e] = rows[i].v[3];
            st.MemLlb[e] = rows[i].v[4];
        }
        results::WriteMemberDesignFile(st, FixedTime());
        st.AllocDesignArrays();
        ASSERT_TRUE(results::ReadMemberDesignFile(st, prompter)) << Read(".ELN");
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "row " << i << (comma ? " comma layout" : " fixed layout"));
            const int e = i + 1 == 3 ? 5 : i + 1;
            const float back[5] = {st.MemEffLx[e], st.MemKx[e], st.MemEffLy[e], st.MemKy[e], st.MemLlb[e]};
            for (int k = 0; k < 5; ++k) {
                // The fixed layout keeps three decimals.
                EXPECT_NEAR(back[k], rows[i].v[k], comma ? 0.0f : 0.0006f) << "value " << k;
            }
        }
    }
}

TEST_F(DesignData, MemberWriterCompletesFiltersAndKeepsABackup)
{
    WriteText(st.ModelPath + ".ELN", "the earlier file\r\n");
    st.MemLlb[4] = 2.5f;         // only the lateral length: the others from the node distance 5
    st.MemEffLx[3] = 7;          // a solid never gets a record
    st.MemberDesignFlag[6] = 1;  // flagged but all values 0: no record, flag cleared
    results::WriteMemberDesignFile(st, FixedTime());
    EXPECT_EQ(testing_support::TempFolder::Read(st.ModelPath + ".BAK.ELN"), "the earlier file\r\n");
    EXPECT_EQ(Records(".ELN"), std::vector<std::string>{"ME, 4         5.000 1.000    5.000 1.000    2.500"});
    EXPECT_FLOAT_EQ(st.MemEffLx[4], 5.0f);
    EXPECT_FLOAT_EQ(st.MemKy[4], 1.0f);
    EXPECT_EQ(st.MemberDesignFlag[3], 0);
    EXPECT_EQ(st.MemberDesignFlag[6], 0);
    EXPECT_FALSE(fs::exists(st.ModelPath + ".BAK.ECI"));
}

TEST_F(DesignData, JointWriterDropsCansEqualToTheSection)
{
    for (int e : {1, 2, 4}) {
        st.JointCanFlag[e] = 1;
    }
    st.JointCanData(2, 1) = 0.025f;  // end 2 of element 1: the tube itself
    st.JointCanData(4, 1) = 0.5f;
    st.JointCanData(1, 2) = 0.025f;  // end 1 of element 2: wall as the tube, diameter not
    st.JointCanData(3, 2) = 0.6f;
    st.JointCanData(2, 4) = 0.03f;  // end 2 of element 4: wall only
    results::WriteJointDesignFile(st, FixedTime());
    EXPECT_EQ(Records(".ECI"), (std::vector<std::string>{"CN, 2 ,     2 ,        0.02500,    0.60000",
                                                         "CN, 4 ,     3 ,        0.03000,    0.00000"}));
    EXPECT_EQ(st.JointCanData(2, 1), 0.0f);
    EXPECT_EQ(st.JointCanData(4, 1), 0.0f);
    EXPECT_EQ(st.JointCanFlag[1], 1);
}

TEST_F(DesignData, ReadersEdgeCases)
{
    WriteText(st.ModelPath + ".ELN", "header line\r\nME, 2   4.5 1.2 4 1 3\r\nME, 1   6 1 6 1 6\r\n");
    ASSERT_TRUE(results::ReadMemberDesignFile(st, prompter));
    EXPECT_FLOAT_EQ(st.MemKx[2], 1.2f);
    EXPECT_FLOAT_EQ(st.MemEffLx[1], 6.0f);
    EXPECT_EQ(st.MemberDesignFlag[1], 1);

    // The main program's report form and the converter's short form.
    WriteText(st.ModelPath + ".ECI",
              "       Elem     Node    Wall         OD  \r\n"
              "CN, 1 ,      2 ,       0.03000,    0.60000\r\n"
              "CN, 2  2  .035  .7 \r\n");
    ASSERT_TRUE(results::ReadJointDesignFile(st, prompter));
    EXPECT_FLOAT_EQ(st.JointCanData(2, 1), 0.03f);
    EXPECT_FLOAT_EQ(st.JointCanData(4, 1), 0.6f);
    EXPECT_FLOAT_EQ(st.JointCanData(1, 2), 0.035f);
    EXPECT_FLOAT_EQ(st.JointCanData(3, 2), 0.7f);
    EXPECT_TRUE(prompter.Log().empty());
}

// A design file with a record the reader refuses, at each place: the file is
// refused naming its path and the line, nothing is read from it, and a save
// of the design data leaves it as it stands (no backup, no shorter file).
TEST_F(DesignData, ARefusedLineIsNamedAndNoSaveWritesTheFileShorter)
{
    struct Kind {
        const char* ext;
        const char* error;
        std::vector<std::string> good;  // records of elements 1, 2, 4 and 5
        // Records refused: a field that is no number, a label with a fraction,
        // more fields than the record holds, its key in small letters, an
        // element above the model's six or 0 (for a can also a node at
        // neither end of its element), a mistyped key (run into the label,
        // another letter, none), a second record for one element (and end).
        // An entry of several lines is refused at its last.
        std::vector<const char*> bad;
        const char* cut;  // a record the data end inside
    };
    const Kind kinds[] = {
        {".ELN",
         "Data Error in Member Design Data File .ELN",
         {"ME, 1   2 1 2 1 2", "ME, 2   4.5 1 4 1 3", "ME, 4   5 1 5 1 5", "ME, 5   1 1 1 1 1"},
         {"ME, 6   x 1 1 1 1", "ME, 5.5   1 1 1 1 1", "ME, 6   1 1 1 1 1 9", "me, 6   1 1 1 1 1",
          "ME, 9   1 1 1 1 1", "ME, 0   1 1 1 1 1", "ME6   1 1 1 1 1", "MF,6   1 1 1 1 1", "6   1 1 1 1 1",
          "ME, 6   1 1 1 1 1\r\nME, 6   2 1 2 1 2"},
         "ME, 6   1 1"},
        {".ECI",
         "Data Error in Joint Design Data File .ECI",
         {"CN, 1 ,      2 ,       0.03000,    0.60000", "CN, 2  2  .035  .7 ", "CN, 4 , 3 , 0.04, 0.8",
          "CN, 5 , 4 , 0.02, 0.4"},
         {"CN, 6 , 4 , abc, 0.7", "CN, 6 , 3.5 , 0.03, 0.7", "CN, 6 , 4 , 0.03, 0.7, 1",
          "cn, 6 , 4 , 0.03, 0.7", "CN, 9 , 4 , 0.03, 0.7", "CN, 0 , 4 , 0.03, 0.7", "CN, 6 , 3 , 0.03, 0.7",
          "CN6 , 4 , 0.03, 0.7", "CM, 6 , 4 , 0.03, 0.7", "6 , 4 , 0.03, 0.7",
          "CN, 6 , 4 , 0.03, 0.7\r\nCN, 6 , 5 , 0.03, 0.7\r\nCN, 6 , 4 , 0.04, 0.8"},
         "CN, 6 , 4 , 0.03"},
    };
    for (const Kind& k : kinds) {
        const bool member = std::string(k.ext) == ".ELN";
        for (int place = 0; place <= 4; ++place) {
            for (int b = 0; b <= int(k.bad.size()); ++b) {
                const bool cut = b == int(k.bad.size());
                if (cut && place != 4) {
                    continue;  // a record the data end inside stands last
                }
                SCOPED_TRACE(testing::Message() << k.ext << " refused record at " << place << ": "
                                                << (cut ? k.cut : k.bad[std::size_t(b)]));
                std::vector<std::string> lines = {"header line"};
                lines.insert(lines.end(), k.good.begin(), k.good.end());
                lines.insert(lines.begin() + 1 + place, cut ? k.cut : k.bad[std::size_t(b)]);
                std::string text;
                for (const std::string& l : lines) {
                    text += l + "\r\n";
                }
                fs::remove(st.ModelPath + (member ? ".BAK.ELN" : ".BAK.ECI"));
                WriteText(st.ModelPath + k.ext, text);
                st.AllocDesignArrays();
                common::ScriptedPrompter p;
                EXPECT_FALSE(member ? results::ReadMemberDesignFile(st, p)
                                    : results::ReadJointDesignFile(st, p));
                ASSERT_EQ(p.Messages().size(), 1u);
                const std::string said = p.Messages()[0];
                const std::string entry = cut ? k.cut : k.bad[std::size_t(b)];
                int entryLines = 1;
                for (std::size_t at = entry.find("\r\n"); at != std::string::npos;
                     at = entry.find("\r\n", at + 2)) {
                    ++entryLines;
                }
                const std::string line = "line " + std::to_string(place + 1 + entryLines) + ": ";
                EXPECT_EQ(said.rfind(std::string(k.error) + "\n\n" + st.ModelPath + k.ext + ", " + line, 0),
                          0u)
                    << said;
                for (int e = 1; e <= 6; ++e) {
                    EXPECT_EQ(member ? st.MemberDesignFlag[e] : st.JointCanFlag[e], 0) << "element " << e;
                }
                // A value set in the design task and saved: the file stays whole.
                if (member) {
                    st.MemEffLx[1] = 7;
                } else {
                    st.JointCanFlag[1] = 1;
                    st.JointCanData(1, 1) = 0.05f;
                }
                try {
                    member ? results::WriteMemberDesignFile(st, FixedTime())
                           : results::WriteJointDesignFile(st, FixedTime());
                    ADD_FAILURE() << "the save replaced a file it cannot read";
                } catch (const common::FileError& e) {
                    EXPECT_NE(std::string(e.what()).find(st.ModelPath + k.ext + ", " + line),
                              std::string::npos)
                        << e.what();
                }
                EXPECT_EQ(Read(k.ext), text);
                EXPECT_FALSE(fs::exists(st.ModelPath + (member ? ".BAK.ELN" : ".BAK.ECI")));
            }
        }
    }
}

TEST_F(DesignData, SettersStoreNonZeroValuesAndRemove)
{
    std::int16_t dirty = 0;
    std::vector<int> highlighted;
    results::DesignInput in;
    in.Highlight = [&](std::int16_t e) { highlighted.push_back(e); };
    in.AcceptFlag = 0;
    in.DialogReals = {0, 3, 1, 0, 0, 2};
    results::SetMemberDesignParams(st, 2, in, dirty);
    EXPECT_EQ(highlighted, std::vector<int>{2});
    EXPECT_EQ(dirty, 0);
    EXPECT_EQ(st.MemEffLx[2], 0.0f);

    st.MemEffLy[2] = 9;
    in.AcceptFlag = 1;
    results::SetMemberDesignParams(st, 2, in, dirty);
    EXPECT_EQ(dirty, 1);
    EXPECT_FLOAT_EQ(st.MemEffLx[2], 3);
    EXPECT_FLOAT_EQ(st.MemEffLy[2], 9);  // a dialog 0 leaves the value
    EXPECT_FLOAT_EQ(st.MemLlb[2], 2);
    EXPECT_EQ(st.MemberDesignFlag[2], 1);
    // Enter again on what the element holds stores nothing new: unmarked.
    dirty = 0;
    EXPECT_FALSE(results::SetMemberDesignParams(st, 2, in, dirty));
    EXPECT_EQ(dirty, 0);

    in.DialogReals = {0, 0.02f, 0.4f, 0, 0.6f, 0};
    std::int16_t jointDirty = 0;
    EXPECT_TRUE(results::SetJointCanData(st, 2, in, jointDirty));
    EXPECT_EQ(jointDirty, 1);
    jointDirty = 0;
    EXPECT_FALSE(results::SetJointCanData(st, 2, in, jointDirty));
    EXPECT_EQ(jointDirty, 0);
    EXPECT_FLOAT_EQ(st.JointCanData(1, 2), 0.02f);  // Wall N1
    EXPECT_FLOAT_EQ(st.JointCanData(3, 2), 0.4f);   // OD N1
    EXPECT_FLOAT_EQ(st.JointCanData(4, 2), 0.6f);   // OD N2
    EXPECT_EQ(st.JointCanFlag[2], 1);

    in.PickAction = 2;
    results::SetMemberDesignParams(st, 2, in, dirty);
    results::SetJointCanData(st, 2, in, jointDirty);
    EXPECT_EQ(st.MemEffLy[2], 0.0f);
    EXPECT_EQ(st.MemberDesignFlag[2], 0);
    EXPECT_EQ(st.JointCanData(4, 2), 0.0f);
    EXPECT_EQ(st.JointCanFlag[2], 0);
}

TEST_F(DesignData, RenumberingChangesOnlyTheLabels)
{
    const std::string header = " Header Line in mixed Case \r\n";
    WriteText(st.ModelPath + ".ELN", header +
                                         "ME, 5         3.000 1.000    3.000 1.000    2.500\r\n"
                                         "ME, 3         2.000 1.000    2.000 1.000    2.000\r\n"
                                         "ME, 6         4.000 1.000    4.000 1.000    4.000\r\n"
                                         "ME, 7         1.000 1.000    1.000 1.000    1.000\r\n");
    WriteText(st.ModelPath + ".ECI", header +
                                         "CN, 5 ,     17 ,       0.02500,    0.50000\r\n"
                                         "cn, 5  17  .025  .5 \r\n");
    WriteText(st.ModelPath + ".UJClass",
              header + "JCH, 17, 5, 7, K, 0.25\r\nJBC, 17, 7, 0.30, X\r\nother line, kept\r\n");
    results::RenumberMap nodes(0, 20), elements(0, 6);
    for (int n = 0; n <= 20; ++n) {
        nodes[n] = std::int16_t(n);
    }
    nodes[17] = 23;
    for (int e = 0; e <= 6; ++e) {
        elements[e] = std::int16_t(e);
    }
    elements[5] = 12;
    elements[6] = 0;  // deleted
    const results::RenumberReport report = results::RenumberDesignFiles(st.ModelPath, &nodes, &elements);

    // Element 3 keeps its label and its line its bytes; element 6's entry
    // goes, named, rather than landing on label 0.
    EXPECT_EQ(Read(".ELN"), header +
                                "ME,12         3.000 1.000    3.000 1.000    2.500\r\n"
                                "ME, 3         2.000 1.000    2.000 1.000    2.000\r\n"
                                "ME, 7         1.000 1.000    1.000 1.000    1.000\r\n");
    EXPECT_EQ(report.Dropped,
              std::vector<std::string>{"job.ELN: ME, 6         4.000 1.000    4.000 1.000    4.000"});
    EXPECT_EQ(Read(".ECI"), header +
                                "CN,12, 23 ,       0.02500,    0.50000\r\n"
                                "cn,12, 23  .025  .5\r\n");
    // Element 7 lies beyond the element map: it stays, and is reported.
    EXPECT_EQ(Read(".UJClass"),
              header + "JCH, 23, 12, 7, K, 0.25\r\nJBC,23, 7, 0.30, X\r\nother line, kept\r\n");
    EXPECT_GE(report.Unmapped.size(), 3u);
    EXPECT_FALSE(fs::exists(st.ModelPath + ".~TMP"));
    for (const std::string& u : report.Unmapped) {
        EXPECT_NE(u.find("label 7"), std::string::npos) << u;
    }
}

TEST_F(DesignData, RenumberingExamplesOneMapAtATime)
{
    const std::string record = "CN, 5 ,     17 ,       0.02500,    0.50000\r\n";
    results::RenumberMap map(0, 30);
    for (int n = 0; n <= 30; ++n) {
        map[n] = std::int16_t(n);
    }
    map[17] = 23;
    WriteText(st.ModelPath + ".ECI", record);
    results::RenumberReport report;
    results::RenumberJointDesignFiles(st.ModelPath, 2, map, report);
    EXPECT_EQ(Read(".ECI"), "CN, 5, 23 ,       0.02500,    0.50000\r\n");
    map[17] = 17;
    map[5] = 12;
    WriteText(st.ModelPath + ".ECI", record);
    results::RenumberJointDesignFiles(st.ModelPath, 1, map, report);
    EXPECT_EQ(Read(".ECI"), "CN,12 ,     17 ,       0.02500,    0.50000\r\n");
    EXPECT_TRUE(report.Unmapped.empty());
}

}  // namespace

namespace {

TEST(DesignList, PagingAndLines)
{
    struct Case {
        int elements, max, page;
    };
    for (const Case c :
         {Case{20, 7, 14}, Case{14, 1, 14}, Case{13, 13, 13}, Case{10, 10, 10}, Case{0, 0, 0}}) {
        const results::DesignListPaging p = results::ListPaging(c.elements);
        EXPECT_EQ(p.Min, 1) << c.elements;
        EXPECT_EQ(p.Max, c.max) << c.elements;
        EXPECT_EQ(p.Page, c.page) << c.elements;
    }
    model::ModelStore st;
    model::Capacities caps;
    caps.MaxElems = 20;
    caps.MaxNodes = 20;
    st.SetCapacities(caps);
    st.InitModelStore();
    st.ElementCount = 12;
    st.AllocDesignArrays();
    st.MemEffLx[5] = 3;
    st.MemKx[5] = 1;
    st.MemEffLy[5] = 3;
    st.MemKy[5] = 1;
    st.MemLlb[5] = 2.5f;
    st.MemberDesignFlag[5] = 1;
    st.JointCanData(1, 12) = 0.025f;
    st.JointCanData(3, 12) = 0.5f;
    st.JointCanData(2, 12) = 0.03f;
    st.JointCanData(4, 12) = 0.6f;
    st.JointCanFlag[12] = 1;
    EXPECT_EQ(results::DesignListLine(st, 5, true), "5        3.000    1.000    3.000    1.000    2.500");
    EXPECT_EQ(results::DesignListLine(st, 12, false), "12      0.0250    0.5000   0.0300    0.6000");
    EXPECT_EQ(results::DesignListLine(st, 12, true), "12   ");
}

}  // namespace
