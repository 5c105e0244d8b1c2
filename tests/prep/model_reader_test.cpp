// Reading the FRAME model set (written from the layouts by
// fixtures/make_prep_model.py) into the tables of the load preparation.
#include "prep/model_reader.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "prep_test_support.h"

namespace {

class ModelReaderTest : public prep_testing::PrepFixture {
protected:
    prep::PrepState Read(int runOption4 = 0)
    {
        prep::PrepState s;
        s.ModelPath = ModelPath();
        s.ModelName = "from the name file";
        s.RunOption4 = std::int16_t(runOption4);
        prep::ReadModelHeader(s);
        EXPECT_EQ(s.ModelName, "from the name file");
        prep::AllocateTables(s);
        prep::ReadModelFiles(s);
        return s;
    }
};

TEST_F(ModelReaderTest, HeaderCountsAndTexts)
{
    const prep::PrepState s = Read();
    EXPECT_EQ(s.ElementCount, 4.0f);
    EXPECT_EQ(s.CoupleCount, 1.0f);
    EXPECT_EQ(s.NodeCount, 6.0f);
    EXPECT_EQ(s.model.RestCount, 2.0f);
    EXPECT_EQ(s.GeomCount, 2.0f);
    EXPECT_EQ(s.MatCount, 1.0f);
    EXPECT_EQ(s.ModelName, "FRAME");
    EXPECT_EQ(s.model.ModelTitle, "Test frame, two bays");
    EXPECT_EQ(s.model.UnitText, "SI");
}

TEST_F(ModelReaderTest, ElementsNodesAndProperties)
{
    const prep::PrepState s = Read();
    const prep::ModelTables& m = s.model;
    EXPECT_EQ(m.NodeDefined[1], 1);
    EXPECT_EQ(m.NodeDefined[6], 0);
    // Element 2 takes its resolved node 4 for node 3; the rigid link takes
    // node 1 at both ends whatever its resolved fields say.
    const std::int16_t ends[5][2] = {{0, 0}, {1, 2}, {2, 4}, {4, 4}, {1, 2}};
    for (int e = 1; e <= 4; ++e) {
        EXPECT_EQ(m.ElemNode1[e], ends[e][0]) << e;
        EXPECT_EQ(m.ElemNode2[e], ends[e][1]) << e;
    }
    EXPECT_EQ(m.ElemGeom[3], -1);
    EXPECT_EQ(m.ElemTaper[2], 2);  // stored as -2
    EXPECT_EQ(m.BeamType[2], 15);
    EXPECT_EQ(m.ReleaseZ[2], 3);  // a cable is pinned at both ends
    EXPECT_EQ(m.ReleaseY[2], 3);
    EXPECT_EQ(m.ReleaseZ[1], 0);
    EXPECT_EQ(m.ElemType[4], 50);
    EXPECT_EQ(m.ElemNodeCount[4], 4);
    EXPECT_EQ(m.ElemNodes(4, 3), 4);
    EXPECT_EQ(m.ElemNodes(4, 4), 5);
    EXPECT_EQ(m.GeomArea[1], 0.01f);
    EXPECT_EQ(m.GeomIz[1], 2.0e-5f);
    EXPECT_EQ(m.GeomDepth[1], 0.3f);
    EXPECT_EQ(m.GeomOD[2], 0.2f);
    EXPECT_EQ(m.GeomWall[2], 0.01f);
    EXPECT_EQ(m.MatE[1], 2.1e5f);
    EXPECT_EQ(m.MatDensity[1], 7.85e-5f);
    EXPECT_EQ(m.MatNu[1], 0.3f);
    EXPECT_EQ(m.MatAlpha[1], 1.2e-5f);

    const prep::PrepState pinned = Read(1);
    for (int e = 1; e <= 4; ++e) {
        EXPECT_EQ(pinned.model.ReleaseZ[e], 3);
        EXPECT_EQ(pinned.model.ReleaseY[e], 3);
    }
}

TEST_F(ModelReaderTest, ShortOrMissingFilesAreErrors)
{
    const std::string xen = ReadModelFile(".XEN");
    tmp.Write("models/FRAME.XEN", xen.substr(0, xen.size() - 2));
    EXPECT_THROW(Read(), common::FormatError);
    tmp.Write("models/FRAME.XEN", xen.substr(0, 6) + std::string("\x32\x00\x0b\x00", 4));  // 11 nodes
    EXPECT_THROW(Read(), common::FormatError);
    std::filesystem::remove(ModelFile(".XEN"));
    EXPECT_THROW(Read(), prep::PrepError);
}

// A member whose two nodes stand at one place has no axis to form it along
// (the solver would take it over 1E-10): the model is refused, naming the
// element and its nodes. The rigid link of node 1, and the shell, take no
// length.
TEST_F(ModelReaderTest, MemberOfNoLengthIsRefusedNamingIt)
{
    std::string xyz = ReadModelFile(".XYZ");
    // Records of 14 bytes by node: the mark, then X, Y and Z.
    xyz.replace(14 * 3 + 2, 12, xyz.substr(14 * 1 + 2, 12));  // node 4 onto node 2
    tmp.Write("models/FRAME.XYZ", xyz);
    try {
        Read();
        ADD_FAILURE() << "element 2 of no length is read";
    } catch (const common::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("element 2 (nodes 2 and 4 at one place) has no length"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
