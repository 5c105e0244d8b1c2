// Uniform loads by geometric property code (PUDL) of both kinds on one code:
// a direction 1..3 loads each member per unit of its length as given, -1..-3
// per unit of its length projected on the plane normal to the direction.
// Each line acts with its own kind in every program that reads or writes a
// case: the preparation of the case as written, the main program's Open
// Loads and Save Loads, its command window (Interp Command), its merge of a
// combination (the batch merge "L") and the preparation's own combination.
// Every figure is the sum of the reactions, which balances the load applied:
// q L for a load as given, q L' for a projected one, L' the member's length
// projected on the plane normal to the direction (statics).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chain_fixture.h"

namespace {

using namespace chain_testing;

// A rafter from (0,0) to (3,4), held at its root: L = 5 m, projected 4 m
// normal to X and 3 m normal to Y.
std::string RafterDefinition()
{
    return Text({"REFORMAT", "NAME,rafter", "TITLE,Rafter held at its root", "UNIT,S.I. (m_kg_N_s)",
                 "N,1,0,0,0", "N,2,3,4,0", "REST,1,1,1,1,1,1,1", "GTAB1,1,1,USD,-1,I, 0, 0",
                 "GTAB2,1,0,0,.01,1E-05,2E-05,3E-05", "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08",
                 "E,1,1,2,0,0,1,1,0,0,0,1", "END OF DATA"});
}

struct Component {
    std::vector<std::string> lines;  // the case's records, as the user writes them
    double factor;
};

struct Row {
    const char* what;
    std::vector<Component> components;  // one case, or the cases of a combination
    double fx, fy;                      // the load applied in all, N (closed form)
};

struct Totals {
    double fx = 0, fy = 0;
};

// Prepares case (or pre-combination) `caseField`, solves it and gives the
// load it carried: the sum of the reactions of the results `label`,
// negated. `file` names the case file in a failure.
Totals Carried(Chain& chain, const std::string& caseField, const std::string& label, const std::string& file)
{
    const ProgramOutput prepared = chain.Prepare(caseField);
    EXPECT_EQ(prepared.status, 0) << prepared.out << prepared.err << file;
    const ProgramOutput solved = chain.Solve();
    EXPECT_EQ(solved.status, 0) << solved.out << solved.err;
    Totals t;
    for (const result_testing::ReactionGroup& g : chain.Result(label).reactions) {
        t.fx -= g.value[0];
        t.fy -= g.value[1];
    }
    return t;
}

std::string Read(const Chain& chain, int n)
{
    return testing_support::TempFolder::Read(chain.ModelFile(".L" + std::to_string(n)));
}

// Each row through every place a case is read or written, against the
// row's closed-form totals.
void RunRows(Chain& chain, const std::vector<Row>& rows)
{
    int next = 20;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto check = [&row](const char* place, const Totals& t, const std::string& file) {
            const double tol = 1e-4 * (std::fabs(row.fx) + std::fabs(row.fy)) + 1e-3;
            EXPECT_NEAR(t.fx, row.fx, tol) << place << "\n" << file;
            EXPECT_NEAR(t.fy, row.fy, tol) << place << "\n" << file;
        };

        // The cases as written, each solved apart: the factored sum.
        std::vector<std::pair<int, double>> terms;
        Totals written, saved, typed;
        std::string files;
        for (const Component& c : row.components) {
            const int n = next++;
            Chain::WriteText(chain.ModelFile(".L" + std::to_string(n)), CaseText(n, c.lines));
            terms.push_back({n, c.factor});
            const Totals own = Carried(chain, std::to_string(n), std::to_string(n), Read(chain, n));
            written.fx += c.factor * own.fx;
            written.fy += c.factor * own.fy;

            // Open Loads, then Save Loads of the same case.
            const int m = next++;
            Chain::WriteText(chain.ModelFile(".L" + std::to_string(m)), CaseText(m, c.lines));
            const ProgramOutput edited = chain.Edit("case open " + std::to_string(m) + "\ncase save\n");
            EXPECT_EQ(edited.status, 0) << edited.out << edited.err;
            const Totals reread = Carried(chain, std::to_string(m), std::to_string(m), Read(chain, m));
            saved.fx += c.factor * reread.fx;
            saved.fy += c.factor * reread.fy;
            files += Read(chain, m);

            // The lines typed into the command window of a new case, then
            // Save Loads.
            const int k = next++;
            std::string script = "case open " + std::to_string(k) + "\n";
            for (const std::string& l : c.lines) {
                script += "interp " + l + "\n";
            }
            const ProgramOutput interpreted = chain.Edit(script + "case save\n");
            EXPECT_EQ(interpreted.status, 0) << interpreted.out << interpreted.err;
            EXPECT_EQ(interpreted.out.find("refused"), std::string::npos) << interpreted.out;
            const Totals entered = Carried(chain, std::to_string(k), std::to_string(k), Read(chain, k));
            typed.fx += c.factor * entered.fx;
            typed.fy += c.factor * entered.fy;
            files += Read(chain, k);
        }
        check("the cases as written", written, "");
        check("Open Loads and Save Loads", saved, files);
        check("Interp Command and Save Loads", typed, files);

        const std::string combination = CombinationText(terms);
        const int pre = next++;
        Chain::WriteText(chain.ModelFile(".C" + std::to_string(pre)), combination);
        check("the preparation's combination",
              Carried(chain, "P" + std::to_string(pre), std::to_string(pre), ""), "");

        const int target = next++;
        const std::string t = std::to_string(target);
        Chain::WriteText(chain.ModelFile(".C" + t), combination);
        const ProgramOutput merged = chain.Run("Pelgrave", {"L/" + t + "/" + t + "/merged/"});
        ASSERT_EQ(merged.status, 0) << merged.out << merged.err;
        fs::remove(chain.ModelFile(".C" + t));
        check("the batch merge", Carried(chain, t, t, Read(chain, target)), Read(chain, target));
    }
}

// The bundled portal: columns 4 m high along Y, a beam of 6 m along X, every
// member of code 1. Normal to X the columns project at their length and the
// beam at nothing; normal to Y the other way round. A load of 100 N/m along
// X as given is 100 x 14 m = 1400 N; -300 N/m along Y projected is -300 x
// 6 m = -1800 N.
TEST(PropertyUDLChain, ThePortalsLinesOfBothKindsEachActAsWritten)
{
    const std::vector<Row> rows = {
        {"projected Y, then X as given", {{{"PUDL,1,-2,-300", "PUDL,1,1,100"}, 1}}, 1400, -1800},
        {"X as given, then projected Y", {{{"PUDL,1,1,100", "PUDL,1,-2,-300"}, 1}}, 1400, -1800},
        {"each kind in a case of its own, combined",
         {{{"PUDL,1,-2,-300"}, 1.5}, {{"PUDL,1,1,100"}, 2}},
         2 * 1400,
         1.5 * -1800},
    };
    Chain chain("portal_frame");
    ASSERT_EQ(chain.Define(ReadSource("examples/portal_frame.mdl")).status, 0);
    RunRows(chain, rows);
}

// The rafter (L = 5 m, 4 m projected normal to X, 3 m normal to Y): every
// direction of both kinds on one code, lines of one kind and direction
// adding, and a combination with a negative factor.
TEST(PropertyUDLChain, TheRaftersLinesOfBothKindsAndEveryDirectionEachActAsWritten)
{
    const std::vector<std::string> both = {"PUDL,1,-2,-300", "PUDL,1,2,-100", "PUDL,1,1,100", "PUDL,1,-1,50"};
    const std::vector<Row> rows = {
        // X: 100 x 5 + 50 x 4 = 700; Y: -300 x 3 - 100 x 5 = -1400.
        {"both kinds in X and in Y", {{both, 1}}, 700, -1400},
        // -100 x 3 - 200 x 3 = -900.
        {"two projected lines in Y add", {{{"PUDL,1,-2,-100", "PUDL,1,-2,-200"}, 1}}, 0, -900},
        // 1.5 (100 x 5, -300 x 3) - (50 x 4, -100 x 5) = (550, -850).
        {"a combination of cases holding both kinds",
         {{{"PUDL,1,-2,-300", "PUDL,1,1,100"}, 1.5}, {{"PUDL,1,2,-100", "PUDL,1,-1,50"}, -1}},
         550,
         -850},
    };
    Chain chain("rafter");
    ASSERT_EQ(chain.Define(RafterDefinition()).status, 0);
    RunRows(chain, rows);
}

}  // namespace
