// The records of a combination read side by side by the main program's merge
// (and the case it writes) and by the preparation's reading of each case:
// every record holds the factored sum its lines mean, temperatures as rises
// over each case's own ambient, against values worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/loads/load_case_file.h"
#include "app/loads/load_interpreter.h"
#include "common/load_case_lines.h"
#include "prep/case_reader.h"
#include "prep/load_records.h"
#include "tests/loads/load_fixture.h"

namespace {

struct Component {
    std::vector<std::string> lines;
    float factor;
};

struct Quantity {
    const char* what;
    std::function<float(const model::ModelStore&)> merged;
    std::function<float(const prep::PrepState&)> prepared;
    float expected;
};

struct Row {
    const char* what;
    std::vector<Component> components;
    std::vector<Quantity> quantities;
};

// The temperature a node is given last (the solver takes the last entry).
float StoreNodeTemp(const model::ModelStore& s, int node)
{
    float t = 0;
    for (int i = 1; i <= s.NodeTempCount; ++i) {
        if (s.NodeTempNode[i] == node) {
            t = s.NodeTempValue[i];
        }
    }
    return t;
}
float PrepNodeTemp(const prep::PrepState& s, int node)
{
    float t = 0;
    for (int i = 1; i <= s.loads.NodeTempCount; ++i) {
        if (s.loads.NodeTempNode[i] == node) {
            t = s.loads.NodeTempValue[i];
        }
    }
    return t;
}
// The initial force of element e (entries of one element act together).
float PrepElemForce(const prep::PrepState& s, int e)
{
    float f = 0;
    for (int i = 1; i <= int(s.loads.ElemForceCount); ++i) {
        if (s.loads.ElemForceElem[i] == e) {
            f += s.loads.ElemForceValue[i];
        }
    }
    return f;
}

class LoadCombiningTest : public loads_test::LoadFixture {
protected:
    std::string CasePath(int n) const { return store.ModelPath + ".L" + std::to_string(n); }

    void WriteCase(int n, const std::vector<std::string>& records) const
    {
        std::string text = "LCASE," + std::to_string(n) + "\r\n";
        for (const std::string& r : records) {
            text += r + "\r\n";
        }
        folder.Write("frame.L" + std::to_string(n), text + "END OF FILE\r\n");
    }

    // The main program's merge of the cases (numbers from 1) by combination.
    void Merge(const std::vector<Component>& components)
    {
        store.EraseLoadTables();
        store.AllocLoadTables();
        store.AmbientTemp = 0;
        store.LoadCaseNo = -1;
        session.CombCount = std::int16_t(components.size());
        store.CombCases.Resize(0, int(components.size()));
        store.CombFactors.Resize(0, int(components.size()));
        for (std::size_t k = 0; k < components.size(); ++k) {
            store.CombFactors[int(k) + 1] = components[k].factor;
        }
        loads::LoadContext ctx = Ctx();
        for (std::size_t k = 0; k < components.size(); ++k) {
            session.DialogResult = std::int16_t(k + 1);
            store.LoadCaseText = std::to_string(k + 1);
            ASSERT_EQ(loads::OpenLoadCase(ctx, 2), loads::OpenResult::Opened) << prompter.Messages().back();
        }
    }

    // The preparation's reading of case files, each with its factor, into one
    // entry's tables.
    void Prepare(prep::PrepState& ps, const std::vector<std::pair<int, float>>& cases) const
    {
        ps.ModelPath = store.ModelPath;
        ps.ScratchBase = store.ModelPath;
        ps.CaseText = "9";
        ps.ElementCount = 5;
        ps.NodeCount = 6;
        ps.GeomCount = 2;
        ps.MaxLoadEntries = 100;
        prep::AllocateTables(ps);
        ps.model.NodeDefined.Fill(1);
        ps.model.ElemType[5] = 50;  // a plate on nodes 3 to 6
        ps.model.ElemNodeCount[5] = 4;
        for (int j = 1; j <= 4; ++j) {
            ps.model.ElemNodes(5, j) = std::int16_t(j + 2);
        }
        prep::ClearCaseTables(ps);
        ps.AmbientTemp = 0;
        for (const auto& [n, f] : cases) {
            ps.CaseFilePath = CasePath(n);
            ps.LoadFactor = f;
            prep::ReadLoadCase(ps);
        }
    }
};

TEST_F(LoadCombiningTest, TheMergeItsCaseAndThePreparationHoldTheFactoredSum)
{
    using S = model::ModelStore;
    using P = prep::PrepState;
    const Row rows[] = {
        {"NT: a combination of different ambients adds the rises",
         {{{"AMBT,20", "NT,3,70"}, 1}, {{"NT,3,40", "AMBT,10"}, 2}},
         {{"node 3", [](const S& s) { return StoreNodeTemp(s, 3); },
           [](const P& p) { return PrepNodeTemp(p, 3); }, 130},
          {"ambient", [](const S& s) { return s.AmbientTemp; }, [](const P& p) { return p.AmbientTemp; },
           20}}},
        {"NT: two lines on a node in a case, the last holds",
         {{{"NT,3,50", "NT,3,60"}, 1}},
         {{"node 3", [](const S& s) { return StoreNodeTemp(s, 3); },
           [](const P& p) { return PrepNodeTemp(p, 3); }, 60}}},
        {"ESTR: a combination adds",
         {{{"ESTR,1,1E-4"}, 1}, {{"ESTR,1,2E-4"}, 1.5f}},
         {{"strain", [](const S& s) { return s.ElemStrain[1]; },
           [](const P& p) { return p.loads.ElemStrain[1]; }, 4e-4f}}},
        {"SEFO: a combination adds",
         {{{"SEFO,1,100"}, 1}, {{"SEFO,1,50"}, 2}},
         {{"force", [](const S& s) { return s.ElemForce[1]; }, [](const P& p) { return PrepElemForce(p, 1); },
           200}}},
        {"PPRESS: a combination adds",
         {{{"PPRESS,1,10,2"}, 1}, {{"PPRESS,1,5,1"}, 2}},
         {{"inside", [](const S& s) { return s.PropPressIn[1]; },
           [](const P& p) { return p.loads.PropPressIn[1]; }, 20},
          {"outside", [](const S& s) { return s.PropPressOut[1]; },
           [](const P& p) { return p.loads.PropPressOut[1]; }, 4}}},
        {"PTEMP: the factor takes the rise over the ambient",
         {{{"AMBT,20", "PTEMP,1,70"}, 1.35f}},
         {{"temperature", [](const S& s) { return s.PropTemp[1]; },
           [](const P& p) { return p.loads.PropTemp[1]; }, 87.5f}}},
        {"TEPR: surfaces and pressures of a combination add",
         {{{"TEPR,2,50,3,10,1"}, 1}, {{"TEPR,2,30,1,,0"}, 2}},
         {{"temperature", [](const S& s) { return s.ElemTemp[2]; },
           [](const P& p) { return p.loads.ElemTemp[2]; }, 110},
          {"opposite", [](const S& s) { return s.ElemTempOpp[2]; },
           [](const P& p) { return p.loads.ElemTempOpp[2]; }, 70},
          {"inside", [](const S& s) { return s.ElemPressIn[2]; },
           [](const P& p) { return p.loads.ElemPressIn[2]; }, 5},
          {"outside", [](const S& s) { return s.ElemPressOut[2]; },
           [](const P& p) { return p.loads.ElemPressOut[2]; }, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::pair<int, float>> cases;
        for (std::size_t k = 0; k < row.components.size(); ++k) {
            WriteCase(int(k) + 1, row.components[k].lines);
            cases.push_back({int(k) + 1, row.components[k].factor});
        }
        ASSERT_NO_FATAL_FAILURE(Merge(row.components));
        prep::PrepState combined;
        Prepare(combined, cases);

        // The merged case as the main program writes it, read back alone.
        store.LoadCaseText = "7";
        session.DialogResult = 0;
        loads::WriteLoadCase(store, session);
        prep::PrepState written;
        Prepare(written, {{7, 1.0f}});

        for (const Quantity& q : row.quantities) {
            const float tolerance = 1e-5f * std::fabs(q.expected) + 1e-9f;
            EXPECT_NEAR(q.merged(store), q.expected, tolerance) << q.what << " merged";
            EXPECT_NEAR(q.prepared(combined), q.expected, tolerance) << q.what << " prepared";
            EXPECT_NEAR(q.prepared(written), q.expected, tolerance) << q.what << " written";
        }
    }
}

}  // namespace
