// Members of a node and the chord choice, on small tube models worked by
// hand, and the slot numbers of the one-pass search against a plain scan of
// every element for every node on random models.
#include <gtest/gtest.h>

#include <random>

#include "joint_fixture.h"

namespace {

using jointconv::JointStore;
using jointtest::TubeModel;

// Slots 1..15 of a node, as a list of element numbers (0 = empty).
std::vector<int> Slots(const JointStore& s, int node)
{
    std::vector<int> out;
    for (int k = 1; k <= s.JointMemberCount[node]; ++k) {
        out.push_back(s.JointMembers(node, k));
    }
    return out;
}

struct ChordCase {
    const char* what;
    TubeModel model;
    int node;
    int chord, chord2;
    std::vector<int> braces;  // after the chord choice
};

std::vector<ChordCase> ChordCases()
{
    std::vector<ChordCase> cases;
    {
        // Two collinear tubes of one section through node 2: the first is the
        // chord, the second continues it; neither stays in the slots.
        TubeModel m;
        const int a = m.Node(0, 0, 0), b = m.Node(1, 0, 0), c = m.Node(2, 0, 0);
        const int g = m.Geom(0.5f, 0.02f);
        m.Add(a, b, g);
        m.Add(b, c, g);
        cases.push_back({"straight run of two tubes", m, b, 1, 2, {0, 0}});
    }
    {
        // Equal largest tubes meeting at a right angle: no continuation, so
        // the later one is the chord and the earlier one a brace.
        TubeModel m;
        const int a = m.Node(0, 0, 0), b = m.Node(1, 0, 0), c = m.Node(1, 1, 0);
        const int g = m.Geom(0.5f, 0.02f);
        m.Add(a, b, g);
        m.Add(b, c, g);
        cases.push_back({"two equal largest without continuation", m, b, 2, 0, {1, 0}});
    }
    {
        // The continuation runs the opposite way (both tubes end at node 2);
        // a smaller brace stays.
        TubeModel m;
        const int a = m.Node(0, 0, 0), b = m.Node(1, 0, 0), c = m.Node(2, 0, 0), d = m.Node(1, 1, 0);
        const int big = m.Geom(0.5f, 0.02f), small = m.Geom(0.2f, 0.01f);
        m.Add(a, b, big);
        m.Add(c, b, big);
        m.Add(d, b, small);
        cases.push_back({"continuation running the opposite way", m, b, 1, 2, {0, 0, 3}});
    }
    {
        // Cosines differing by exactly 0.268 in one component are not
        // collinear (the test is strictly smaller); 0.2679 is.
        TubeModel m;
        const int a = m.Node(0, 0, 0), b = m.Node(1, 0, 0), c = m.Node(2, 0, 0);
        const int g = m.Geom(0.5f, 0.02f);
        m.AddWithCosines(a, b, g, 1.0f, 0.0f, 0.0f);
        m.AddWithCosines(b, c, g, 1.0f, 0.268f, 0.0f);
        cases.push_back({"cosine difference exactly 0.268", m, b, 2, 0, {1, 0}});
        TubeModel n = m;
        n.tubes[1].cy = 0.2679f;
        cases.push_back({"cosine difference just below 0.268", n, b, 1, 2, {0, 0}});
    }
    {
        // A brace tapered to a larger section keeps its own code; the chord
        // tapered to a smaller one is treated as that smaller tube, which
        // makes the brace the largest member and the chord.
        TubeModel m;
        const int a = m.Node(0, 0, 0), b = m.Node(1, 0, 0), d = m.Node(1, 1, 0);
        const int mid = m.Geom(0.5f, 0.02f), small = m.Geom(0.1f, 0.01f), big = m.Geom(0.9f, 0.03f);
        m.Add(a, b, mid, -small);  // chord-to-be with a smaller taper section
        m.Add(d, b, mid, big);     // taper section larger: keeps its code
        cases.push_back({"tapered elements", m, b, 2, 0, {1, 0}});
    }
    return cases;
}

TEST(JointMembers, ChordChoiceOnHandWorkedModels)
{
    testing_support::TempFolder dir;
    for (ChordCase& c : ChordCases()) {
        SCOPED_TRACE(c.what);
        const JointStore s = jointtest::Searched(c.model, (dir / "m").string());
        EXPECT_EQ(s.JointChord[c.node], c.chord);
        EXPECT_EQ(s.JointChord2[c.node], c.chord2);
        EXPECT_EQ(Slots(s, c.node), c.braces);
        EXPECT_EQ(s.JointClass[c.node], 'D');
    }
}

TEST(JointMembers, TaperTakesTheSmallerSectionOnly)
{
    testing_support::TempFolder dir;
    TubeModel m;
    const int a = m.Node(0, 0, 0), b = m.Node(1, 0, 0);
    const int own = m.Geom(0.5f, 0.02f), smaller = m.Geom(0.3f, 0.01f), larger = m.Geom(0.8f, 0.04f);
    const int same = m.Geom(0.5f, 0.05f);
    m.Add(a, b, own, smaller);
    m.Add(a, b, own, -larger);
    m.Add(a, b, own, same);
    const JointStore s = jointtest::Searched(m, (dir / "m").string());
    EXPECT_EQ(s.ElemGeom[1], smaller);
    EXPECT_EQ(s.ElemGeom[2], own);
    EXPECT_EQ(s.ElemGeom[3], own);  // equal diameters: its own code stays
}

TEST(JointMembers, NonTubesAreNoMembers)
{
    testing_support::TempFolder dir;
    TubeModel m;
    const int a = m.Node(0, 0, 0), b = m.Node(1, 0, 0);
    const int tube = m.Geom(0.5f, 0.02f), solid = m.Geom(0.0f, 0.0f);
    m.Add(a, b, solid);                           // no outside diameter
    m.tubes.push_back({0, 0, tube, 0, 0, 0, 0});  // continuum element: ends 0
    m.tubes.push_back({a, b, -1, 0, 1, 0, 0});    // negative code
    m.Add(a, b, tube);
    const JointStore s = jointtest::Searched(m, (dir / "m").string());
    EXPECT_EQ(s.JointMemberCount[a], 1);
    EXPECT_EQ(s.JointChord[a], 4);
}

TEST(JointMembers, SixteenthMemberEndsTheRunWithCode9)
{
    testing_support::TempFolder dir;
    TubeModel m;
    const int hub = m.Node(0, 0, 0);
    const int g = m.Geom(0.5f, 0.02f);
    for (int k = 0; k < 16; ++k) {
        const float angle = float(k) * 0.3f;
        m.Add(hub, m.Node(std::cos(angle), std::sin(angle), float(k)), g);
    }
    try {
        jointtest::Searched(m, (dir / "m").string());
        FAIL() << "no failure";
    } catch (const jointconv::JointRunError& e) {
        EXPECT_EQ(e.Code(), 9);
    }
    m.tubes.pop_back();
    EXPECT_EQ(jointtest::Searched(m, (dir / "m").string()).JointMemberCount[hub], 15);
}

TEST(JointMembers, CodeOutsideTheSectionsEndsTheRun)
{
    testing_support::TempFolder dir;
    TubeModel m;
    const int a = m.Node(0, 0, 0), b = m.Node(1, 0, 0);
    const int g = m.Geom(0.5f, 0.02f);
    m.Add(a, b, g, 5);  // taper code beyond the sections
    EXPECT_THROW(jointtest::Searched(m, (dir / "m").string()), jointconv::JointRunError);
    m.tubes[0].taper = 0;
    m.tubes[0].geom = 2;
    EXPECT_THROW(jointtest::Searched(m, (dir / "m").string()), jointconv::JointRunError);
}

TEST(JointMembers, SlotsEqualThoseOfANodeByElementScan)
{
    testing_support::TempFolder dir;
    std::mt19937 rng(46);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        TubeModel m;
        const int nodes = 70, elems = 140;
        std::uniform_int_distribution<int> node(0, nodes + 2);  // 0 and beyond the nodes too
        std::uniform_int_distribution<int> geom(0, 3);
        std::uniform_real_distribution<float> cosine(-1.0f, 1.0f);
        for (int k = 0; k < nodes; ++k) {
            m.Node(0, 0, 0);
        }
        m.Geom(0.5f, 0.02f);
        m.Geom(0.3f, 0.01f);
        m.Geom(0.0f, 0.0f);
        for (int e = 0; e < elems; ++e) {
            // Directions of unit length, as the model files hold them.
            float c[3] = {cosine(rng), cosine(rng), cosine(rng)};
            const float len = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
            m.tubes.push_back({node(rng), node(rng), geom(rng), 0, c[0] / len, c[1] / len, c[2] / len});
        }
        const JointStore s = jointtest::Searched(m, (dir / "m").string());

        for (int j = 1; j <= nodes; ++j) {
            std::vector<int> scan;
            for (int e = 1; e <= elems; ++e) {
                const jointtest::Tube& t = m.tubes[std::size_t(e - 1)];
                const bool member =
                    t.n1 != t.n2 && t.geom >= 1 && m.sections[std::size_t(t.geom - 1)].od != 0;
                if (member && t.n1 == j) {
                    scan.push_back(e);
                }
                if (member && t.n2 == j) {
                    scan.push_back(e);
                }
            }
            ASSERT_EQ(s.JointMemberCount[j], int(scan.size())) << "node " << j;
            for (std::size_t k = 0; k < scan.size(); ++k) {
                const int slot = s.JointMembers(j, int(k) + 1);
                // The chord and the members continuing it leave their slots;
                // every other member keeps the slot of the scan.
                if (slot == 0) {
                    const jointtest::Tube& c = m.tubes[std::size_t(s.JointChord[j] - 1)];
                    const jointtest::Tube& t = m.tubes[std::size_t(scan[k] - 1)];
                    auto along = [&](float sign) {
                        return std::fabs(t.cx - sign * c.cx) < 0.268f &&
                               std::fabs(t.cy - sign * c.cy) < 0.268f &&
                               std::fabs(t.cz - sign * c.cz) < 0.268f;
                    };
                    EXPECT_TRUE(scan[k] == s.JointChord[j] || along(1.0f) || along(-1.0f)) << "node " << j;
                } else {
                    EXPECT_EQ(slot, scan[k]) << "node " << j << " slot " << k + 1;
                }
            }
        }
    }
}

}  // namespace
