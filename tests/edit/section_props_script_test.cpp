// The editing driver's meshprops and cable commands on saved models: an
// equal-leg angle of 4 x 1 and 1 x 3 meshed into fourteen 3-node elements,
// its listing printed as the element properties window shows it; a level
// cable generated into ten sub-elements and saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/process.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kAngle =
    "REFORMAT\r\nNAME,angle\r\nTITLE,Meshed angle\r\nUNIT,S.I. (m_kg_N_s)\r\n"
    "N,1,0,0,0\r\nN,2,1,0,0\r\nN,3,2,0,0\r\nN,4,3,0,0\r\nN,5,4,0,0\r\nN,6,0,1,0\r\nN,7,1,1,0\r\nN,8,2,1,0\r\n"
    "N,9,3,1,0\r\nN,10,4,1,0\r\nN,11,0,2,0\r\nN,12,1,2,0\r\nN,13,0,3,0\r\nN,14,1,3,0\r\nN,15,0,4,0\r\n"
    "N,16,1,4,0\r\n"
    "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,1,1E-05,1E-05,2E-05\r\n"
    "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08\r\n"
    "S,1,40,3,1,2,7,1,1\r\nS,2,40,3,1,7,6,1,1\r\nS,3,40,3,2,3,8,1,1\r\nS,4,40,3,2,8,7,1,1\r\n"
    "S,5,40,3,3,4,9,1,1\r\nS,6,40,3,3,9,8,1,1\r\nS,7,40,3,4,5,10,1,1\r\nS,8,40,3,4,10,9,1,1\r\n"
    "S,9,40,3,6,7,12,1,1\r\nS,10,40,3,6,12,11,1,1\r\nS,11,40,3,11,12,14,1,1\r\nS,12,40,3,11,14,13,1,1\r\n"
    "S,13,40,3,13,14,16,1,1\r\nS,14,40,3,13,16,15,1,1\r\nEND OF DATA\r\n";

// Span 100 at height 50, cable 1 of type 15 (A = 1E-4, no density); node
// 40 and element 60 are the highest labels.
constexpr const char* kCable =
    "REFORMAT\r\nNAME,cab\r\nTITLE,Cable\r\nUNIT,S.I. (m_kg_N_s)\r\n"
    "N,1,0,50,0\r\nN,2,100,50,0\r\nN,3,0,0,0\r\nN,40,1,0,0\r\n"
    "GTAB1,1,1,USD,-1,I, 0, 0\r\nGTAB2,1,0,0,1E-4,1E-05,1E-05,2E-05\r\n"
    "MTAB,1,2.0E+11,,.3,0,1.2E-05,2.75E+08,S275,4.3E+08\r\n"
    "E,1,1,2,0,0,1,1,0,0,0,15\r\nE,60,3,40\r\nEND OF DATA\r\n";

class SectionPropsScript : public shelltest::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        Start();
        WriteText(root / "angle.mdl", kAngle);
        WriteText(root / "cab.mdl", kCable);
    }
    std::string Run(const std::string& script, const std::string& name = "angle")
    {
        model = BuildModel((root / (name + ".mdl")).string(), name);
        WriteText(root / "script.txt", script);
        const fs::path out = root / "out.txt";
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen '" +
                                    (fs::path(KESTRAV_PROGRAM_DIR) / "modeledit").string() + "' '" + model +
                                    "' '" + (root / "script.txt").string() + "' > '" + out.string() + "'";
        EXPECT_EQ(common::ChildProcess::Start("/bin/sh", {"-c", command}, root.Path()).Wait(), 0);
        return ReadText(out);
    }
    std::string model;  // path of the model set, no extension
};

TEST_F(SectionPropsScript, MeshpropsPrintsTheListingOfTheView)
{
    const std::string out = Run("meshprops\n");
    const std::string listing =
        "Geometric Axis\r\n"
        "A=7.000E00 Ix=9.440E00  Iy=9.440E00 Iz=1.888E01 Ixy=-5.143E00\r"
        " Xc=1.357E00 Yc=1.357E00\r"
        " Zex=3.572E00 Zey=3.572E00\r"
        " Zpx=6.168E00 Zpy=6.168E00\r\n\n"
        "Principle Axis\r\n"
        "Imax=1.458E01  Imin=4.298E00  Angle=-45.000\r\n\n"
        "Model Geometric Axis Properties\r\n"
        "GTAB1,, 2,USD,14,B\r\n"
        "GTAB2,, 0, 0 , 7, 9.440476, 9.440476, 1E-8\r\n"
        "GTAB3,, 0, 0, 6.168,6.168\r\n"
        "GTAB4,, 2.642857, 2.642857, -1.357143, 2.642857\r\n"
        "GTAB5,, -1.357143, -1.357143, 2.642857, -1.357143\n";
    EXPECT_EQ(out.substr(0, listing.size()), listing);
}

TEST_F(SectionPropsScript, CableGenerateListsAndSavesTheChain)
{
    const std::string out = Run("cable 1 length=110 mass=1.019368 subs=10 generate\nsave\ndump\n", "cab");
    // H = 654.96, V = 550 (110 = 2a sinh(50 / a), H = wa): angle atan(550 / 655).
    const std::string list =
        "Element Lenght = 100.0\n"
        "Vertical Projection  = .0001   Horizonat Projection = 100\n"
        "Reaction at Node1 =-6.550E+02   5.500E+02  Angle=-40.022\n"
        "Reaction at Node2 =6.550E+02    5.500E+02  Angle=40.022\n"
        "Tension at Node1 =8.553E+02\n"
        "Tension at Node2 =8.553E+02\n";
    EXPECT_EQ(out.substr(0, list.size()), list);
    // The bottom of the curve lies at mid-span, (T0 - H) / w = 20.03 below the ends.
    EXPECT_NE(out.find("Node 45: defined 45 xyz 50 29.9699 0 csys 0"), std::string::npos) << out;
    EXPECT_NE(out.find("Element 61: line nodes 1 41 0"), std::string::npos);
    EXPECT_NE(out.find("Element 70: line nodes 49 2 0"), std::string::npos);
    EXPECT_NE(out.find("Counts elements 70 couples 0 nodes 49"), std::string::npos);
    EXPECT_TRUE(fs::exists(model + ".XIS"));
}

}  // namespace
