// The cable dialog's commands over a small model: the level cable of span
// 100 and length 110 under 10 N/m (H = 654.96, V = 550) generated into ten
// sub-elements in one undo step with its tension file, and the refusals
// that leave the model unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/edit/cable_commands.h"
#include "app/edit/edit_services.h"
#include "tests/common/temp_folder.h"
#include "tests/edit/edit_fixture.h"

namespace {

class CableCommands : public edittest::EditFixture {
protected:
    CableCommands()
    {
        store.ModelPath = (folder.Path() / "cable").string();
        installed = edit::InstallEditing(session, g, pick);
        session.services.OpenUndoJournal();
        Node(1, 0, 50, 0);
        Node(2, 60, 50, 80);  // plan span 100 along (0.6, 0.8)
        for (int n = 3; n <= 20; ++n) {
            Node(n, float(n), 0, 0);
        }
        Element(1, 1, 2);
        store.BeamType[1] = 15;
        for (int e = 2; e <= 25; ++e) {
            Element(e, 3, 4);
        }
        store.GeomArea[1] = 1e-4f;
        store.MatE[1] = 2e11f;
        store.MatDensity[1] = 0;
    }
    edit::CableOutcome Run(int command, const std::string& subs, int element = 1)
    {
        edit::CableRequest r;
        r.element = element;
        r.length = 110;
        r.mass = 1.019368f;
        r.subs = subs;
        r.command = command;
        return edit::RunCableCommand(*installed, r);
    }
    std::vector<std::string> Xis() const
    {
        std::ifstream in(folder.Path() / "cable.XIS", std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            lines.push_back(line);
        }
        return lines;
    }
    testing_support::TempFolder folder;
    std::shared_ptr<edit::EditContext> installed;
};

TEST_F(CableCommands, GenerateMakesTheChainInOneUndoStep)
{
    const edit::CableOutcome out = Run(1, "10");
    ASSERT_FALSE(out.refused);
    ASSERT_GE(out.list.size(), 5u);
    EXPECT_EQ(out.list[0], "Element Lenght = 100.0");
    EXPECT_EQ(out.list[2].substr(0, 19), "Reaction at Node1 =");
    EXPECT_NE(out.list[2].find("6.550E+02"), std::string::npos) << out.list[2];
    EXPECT_NE(out.list[2].find("5.500E+02"), std::string::npos) << out.list[2];
    EXPECT_EQ(store.NodeCount, 29);
    EXPECT_EQ(store.ElementCount, 35);
    // The chain runs 1 -> 21 -> ... -> 29 -> 2; the nodes lie on the plan line.
    EXPECT_EQ(store.ElemNode1[26], 1);
    EXPECT_EQ(store.ElemNode2[26], 21);
    EXPECT_EQ(store.ElemNode1[35], 29);
    EXPECT_EQ(store.ElemNode2[35], 2);
    EXPECT_NEAR(store.NodeX[25] / 0.6f, store.NodeZ[25] / 0.8f, 1e-3);
    EXPECT_NEAR(store.NodeX[25], 30, 1e-2);  // the middle point, at mid-span
    EXPECT_LT(store.NodeY[25], 50 - 10);
    EXPECT_EQ(store.input.ActGeom, 1);
    const std::vector<std::string> xis = Xis();
    ASSERT_EQ(xis.size(), 10u);
    EXPECT_EQ(xis[0].substr(0, 4), " 26 ");
    // Mean tensions of the closed form: T(s) = sqrt(H^2 + (550 - 10 s)^2).
    EXPECT_EQ(xis[0].substr(13, 3), "  8") << xis[0];
    EXPECT_NEAR(std::stod(xis[0].substr(14)), 822.15, 0.01) << xis[0];
    EXPECT_NEAR(std::stod(xis[4].substr(14)), 659.55, 0.01) << xis[4];
    EXPECT_EQ(xis[0].back(), '\r');

    session.services.Operations["UndoStep"]();
    EXPECT_EQ(store.NodeCount, 20);
    EXPECT_EQ(store.ElementCount, 25);
    session.services.Operations["RedoStep"]();
    EXPECT_EQ(store.NodeCount, 29);
    EXPECT_EQ(store.ElementCount, 35);
    EXPECT_EQ(store.ElemNode2[35], 2);
}

TEST_F(CableCommands, RefusalsChangeNothing)
{
    struct Case {
        const char* what;
        int command;
        const char* subs;
        int element;
    };
    store.BeamType[2] = 0;
    const Case cases[] = {
        {"not a cable", 0, "10", 2}, {"no element", 0, "10", 99}, {"one for generate", 1, "1", 1},
        {"not whole", 0, "2.5", 1},  {"empty", 0, "", 1},         {"no room", 1, "30", 1}};
    for (const Case& k : cases) {
        const edit::CableOutcome out = Run(k.command, k.subs, k.element);
        EXPECT_TRUE(out.refused) << k.what;
        EXPECT_TRUE(out.list.empty()) << k.what;
        EXPECT_EQ(store.NodeCount, 20) << k.what;
        EXPECT_EQ(store.ElementCount, 25) << k.what;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "cable.XIS"));
    // Show with one sub-element lists the floor curvature and draws the
    // curve over the view without changing the model.
    const std::size_t drawn = canvas.Entries().size();
    const edit::CableOutcome show = Run(0, "1");
    ASSERT_FALSE(show.refused);
    EXPECT_EQ(show.list.back(), "Max curvature =1.000E-04    Radius = 10000.000");
    EXPECT_GT(canvas.Entries().size(), drawn);
    EXPECT_EQ(store.NodeCount, 20);
}

// The chain's pieces take the active type and release codes: codes a
// piece of that type cannot be formed with are refused before any node or
// element is made, as the preparation names them; a cable takes any.
TEST_F(CableCommands, GenerateRefusesReleaseCodesItsPiecesCannotTake)
{
    struct Case {
        std::int16_t type, relZ, relY;
        const char* refusal;  // empty: generated
    };
    const Case cases[] = {
        {0, 9, 0, "element 26 has release code 9 about its local z"},
        {0, 0, -1, "element 26 has release code -1 about its local y"},
        {15, 9, 9, ""},
        {0, 3, 3, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.type) + " " + std::to_string(k.relZ) + " " + std::to_string(k.relY));
        store.input.ActType = k.type;
        store.input.ActRelZ = k.relZ;
        store.input.ActRelY = k.relY;
        const std::size_t from = prompter.Log().size();
        const edit::CableOutcome out = Run(1, "10");
        std::string said;
        for (std::size_t i = from; i < prompter.Log().size(); ++i) {
            said += prompter.Log()[i].text + "\n";
        }
        EXPECT_EQ(out.refused, *k.refusal != 0);
        if (*k.refusal != 0) {
            EXPECT_NE(said.find(std::string(k.refusal) +
                                ", no release code (0 none, 1 end 1, 2 end 2, 3 both ends)"),
                      std::string::npos)
                << said;
            EXPECT_EQ(store.NodeCount, 20);
            EXPECT_EQ(store.ElementCount, 25);
            continue;
        }
        EXPECT_EQ(said.find("release code"), std::string::npos) << said;
        EXPECT_EQ(store.ElementCount, 35);
        EXPECT_EQ(store.ElemRelZ[26], k.relZ);
        EXPECT_EQ(store.BeamType[26], k.type);
        session.services.Operations["UndoStep"]();
        ASSERT_EQ(store.ElementCount, 25);
    }
}

// Lay with T0 = 50.5 kN (typed with a decimal comma), w = 10 N/m over 100 m:
// T = T0 + w dY = 51.5 kN; on
// Yes node 2 goes along the plan direction by the offset, height kept, in
// one undo step.
TEST_F(CableCommands, LayListsAndMovesNodeTwoInOneStep)
{
    store.NodeY[2] = 150;
    prompter.QueueAnswer(common::Answer::Yes);
    edit::CableRequest r;
    r.element = 1, r.length = 110, r.mass = 1.019368f, r.subs = "10", r.command = 3;
    r.bottomTension = "50,5";  // a decimal comma, as the real boxes take it
    const edit::CableOutcome out = edit::RunCableCommand(*installed, r);
    ASSERT_EQ(out.list.size(), 5u);
    EXPECT_EQ(out.list[2], "Bottom Tension  (kN):  50.5");
    EXPECT_EQ(out.list[3], "Top Tension     (kN):  51.5");
    const double a = 5050;  // T0 / w; the catenary climbs dY over a acosh(1 + dY / a)
    const double offset = a * std::acosh(1 + 100 / a);
    EXPECT_NEAR(store.NodeX[2], 0.6 * offset, 0.01 * offset);
    EXPECT_NEAR(store.NodeZ[2], 0.8 * offset, 0.01 * offset);
    EXPECT_FLOAT_EQ(store.NodeY[2], 150);
    EXPECT_EQ(store.ModelModified, 1);
    EXPECT_FALSE(out.newLength.empty());
    session.services.Operations["UndoStep"]();
    EXPECT_FLOAT_EQ(store.NodeX[2], 60);
    EXPECT_FLOAT_EQ(store.NodeZ[2], 80);
}

}  // namespace
