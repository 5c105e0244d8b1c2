// The loads that act on continuum elements through the whole chain: the
// bundled example with its slab's self weight and face pressure, self weight
// from the case acceleration against the same load as nodal forces, and the
// face records the solver refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <set>

#include "chain_fixture.h"
#include "plane_mesh.h"
#include "solid_mesh.h"

namespace {

using namespace chain_testing;

std::array<double, 3> Totals(const Chain& chain)
{
    const std::vector<double> v =
        common::ListDirectedInput(testing_support::TempFolder::Read(chain.ModelFile(".#1"))).ReadNumbers(3);
    return {v.at(0), v.at(1), v.at(2)};
}

std::string WithoutLine(const std::string& text, const std::string& start)
{
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(at, end - at);
        if (line.rfind(start, 0) != 0) {
            out += line;
        }
        at = end;
    }
    return out;
}

// The bundled example: solved to the end, the slab's stress block of four
// node groups of twelve values; line 1 of frame.#1 holds the totals, the
// slab's face load (5000 on its 4 x 3 face, along its normal, global Y)
// included, and the support reactions together with the forces of the two
// ground couples (13 and 15) balance them within 0.1 %.
TEST(ContinuumLoadChain, TheBundledExampleSolvesToTheEnd)
{
    const std::string mdl = ReadSource("examples/frame.mdl") + ReadSource("examples/frame_elements.mdl");
    const std::string loads = ReadSource("examples/frame.L1");
    std::array<double, 3> withFace{}, withoutFace{};
    for (const bool face : {true, false}) {
        SCOPED_TRACE(face ? "as bundled" : "without the slab's face load");
        Chain chain("frame");
        ASSERT_EQ(chain.Define(mdl).status, 0);
        ASSERT_EQ(chain.AddCase(1, face ? loads : WithoutLine(loads, "FP,"), "Self weight").status, 0);
        ASSERT_EQ(chain.Prepare("1").status, 0);
        const ProgramOutput solved = chain.Solve();
        ASSERT_EQ(solved.status, 0) << solved.out << solved.err;
        const result_testing::ResultFile res = chain.Result("1", {12});
        ASSERT_EQ(res.Stress(12).node.size(), 4u);
        for (const auto& group : res.Stress(12).node) {
            EXPECT_EQ(group.size(), 12u);
        }
        const std::array<double, 3> total = Totals(chain);
        (face ? withFace : withoutFace) = total;
        double scale = 0;
        for (double t : total) {
            scale = std::max(scale, std::fabs(t));
        }
        for (int d = 0; d < 3; ++d) {
            double support = 0;
            for (const auto& r : res.reactions) {
                support += r.value[std::size_t(d)];
            }
            // A ground couple's end-1 force is the force it takes from its
            // node; the ground pushes back with its negative.
            for (int couple : {13, 15}) {
                support -= res.Force(couple, d + 1);
            }
            EXPECT_NEAR(support, -total[std::size_t(d)], 1e-3 * scale) << "direction " << d + 1;
        }
    }
    EXPECT_NEAR(std::fabs(withFace[1] - withoutFace[1]), 5000.0 * 12, 1e-4 * 60000);
    EXPECT_NEAR(withFace[0], withoutFace[0], 1e-3);
    EXPECT_NEAR(withFace[2], withoutFace[2], 1e-3);
}

}  // namespace

namespace {

// Face records the preparation never writes, put into the prepared file by
// hand: one naming a beam, one whose load point lies outside its element's
// node list. The solver stops naming the record and the element, exit status
// 1, no result file.
TEST(ContinuumLoadChain, BadFaceRecordsStopTheRunNamingRecordAndElement)
{
    const std::string mdl =
        Text({"REFORMAT", "NAME,faces", "TITLE,Face records", "UNIT,S.I. (m_kg_N_s)", "N,1,0,0,0",
              "N,2,1,0,0", "N,3,1,1,0", "N,4,0,1,0", "N,5,2,0,0", "REST,1,1,1,1,1,1,1", "REST,2,1,1,1,1,1,1",
              "REST,4,1,1,1,1,1,1", "GTAB1,1,1,USD,-1,I, 0, 0", "GTAB2,1,0,0,.01,1E-05,1E-05,2E-05",
              "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08", "S,1,50,4,1,2,3,4,1,1,0,1",
              "E,2,2,5,0,0,1,1,0,0,0,1", "END OF DATA"});
    struct Case {
        const char* name;
        std::size_t offset;  // byte of the .1F1 file to change
        std::int16_t value;
        std::string expected;
    };
    const Case cases[] = {
        {"a face record naming a beam", 2, 2, "face load record 1 (element 2) names a line element"},
        {"a load point outside the element", 8, 9, "face load record 1 (element 1) names load point 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain("faces");
        ASSERT_EQ(chain.Define(mdl).status, 0);
        ASSERT_EQ(
            chain.AddCase(1, Text({"LCASE,1", "FP,1,2,1,100,100,100,100", "END OF FILE"}), "Faces").status,
            0);
        ASSERT_EQ(chain.Prepare("1").status, 0);
        std::string f = testing_support::TempFolder::Read(chain.ModelFile(".1F1"));
        ASSERT_GT(f.size(), c.offset + 2);
        std::int16_t count = 0;
        std::memcpy(&count, f.data(), 2);
        ASSERT_EQ(count, 1);
        std::memcpy(f.data() + c.offset, &c.value, 2);
        Chain::WriteText(chain.ModelFile(".1F1"), f);
        const ProgramOutput r = chain.Solve();
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(chain.ModelFile(".R1")));
    }
}

}  // namespace
