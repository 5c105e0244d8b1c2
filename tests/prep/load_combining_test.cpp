// The records of a combination read side by side by the main program's merge
// (and the case it writes) and by the preparation's reading of each case:
// every record holds the factored sum its lines mean, temperatures as rises
// over each case's own ambient, against values worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/loads/batch_merge.h"
#include "app/loads/load_case_file.h"
#include "app/loads/load_interpreter.h"
#include "common/load_case_lines.h"
#include "common/prepared_loads.h"
#include "prep/case_reader.h"
#include "prep/load_records.h"
#include "prep/scratch_files.h"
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

    // The batch merge into case 3 of case 1 taken at `factor` and case 2 at
    // 1; `told` gathers its messages.
    loads::BatchMergeOutcome MergeBothInBatch(float factor, std::string& told)
    {
        folder.Write("frame.C3", " 2 \r\n1              " + std::string(factor != 0 ? "1" : "0") +
                                     " \r\n2              1 \r\nBoth\r\n");
        std::filesystem::remove(store.ModelPath + ".L3");
        loads::LoadSession batch;
        loads::BatchMergeOutcome out = loads::RunBatchMerge(store, batch, "L/3/3/Both/");
        told.clear();
        for (const std::string& m : out.Messages) {
            told += m + "\n";
        }
        return out;
    }

    // The case the batch merge wrote holds case 2's load, and no line
    // beginning `record` from case 1 (taken at factor 0).
    void ExpectMergedHoldsCaseTwoAlone(const std::string& record) const
    {
        const std::string merged = Read(store.ModelPath + ".L3");
        EXPECT_NE(merged.find("\r\nNF,2,0,-1000,"), std::string::npos) << merged;
        EXPECT_EQ(merged.find("\r\n" + record), std::string::npos) << merged;
    }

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
        ps.CoupleCount = 2;
        ps.GeomCount = 2;
        ps.MaxLoadEntries = 100;
        prep::AllocateTables(ps);
        ps.model.NodeDefined.Fill(1);
        for (int e = 1; e <= 4; ++e) {
            ps.model.ElemGeom[e] = std::int16_t(e == 4 ? 2 : 1);  // as the main program's model
        }
        ps.model.GeomOD[1] = ps.model.GeomOD[2] = kTubeDiameter;  // as the main program's sections
        ps.model.ElemType[5] = 50;                                // a plate on nodes 3 to 6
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
        // A case of factor 0 gives the element no strain, not even one of 0,
        // which the solver would name where P-delta is off.
        {"ESTR: a case of factor 0 gives no strain",
         {{{"ESTR,1,1E-4"}, 0}, {{"NF,2,0,-1000"}, 1}},
         {{"strain given", [](const S& s) { return float(s.ElemStrainGiven[1]); },
           [](const P& p) { return float(p.loads.ElemStrainGiven[1]); }, 0}}},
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

// A line that another line of its record on the same item overrides (a
// node's second ND line, a node's earlier NT line, an earlier AMBT line), and
// a line the solver never reads, acts in no reader: the preparation names it
// as not applied, and the main program's open, merge and batch merge name it
// with its line; the value that acts is the one line that holds, everywhere.
TEST_F(LoadCombiningTest, ALineThatDoesNotActIsNamedByEveryReader)
{
    using S = model::ModelStore;
    using P = prep::PrepState;
    struct Named {
        int line;
        const char* why;  // what the preparation and the main program say of it
    };
    struct Case {
        const char* what;
        std::vector<std::string> lines;  // from line 2 of the file on (line 1 is LCASE)
        std::vector<Named> named;
        std::vector<Quantity> quantities;
    };
    const auto storeDisp = [](const S& s, int node, int j) {
        for (int i = 1; i <= s.NodeDispCount; ++i) {
            if (s.NodeDispNode[i] == node) {
                return s.NodeDispValue(j, i);
            }
        }
        return -1.0f;
    };
    // The preparation's prescribed displacements, in its scratch file.
    const std::string scratch = store.ModelPath + ".~SCD";
    const auto scratchDisp = [&](int node, int j) {
        for (const prep::ScratchEntry& e : prep::ReadScratchEntries(scratch, 6)) {
            if (e.Node == float(node)) {
                return e.Values[std::size_t(j - 1)];
            }
        }
        return -1.0f;
    };
    const Case cases[] = {
        {"ND: the first line on a node holds",
         {"ND,2,0,-0.01,0,0,0,0", "NF,3,0,-10", "ND,2,0.02,0,0,0,0,0"},
         {{4, "node 2 takes its prescribed displacements from line 2, its first ND line"}},
         {{"node 2 Y", [&](const S& s) { return storeDisp(s, 2, 2); },
           [&](const P&) { return scratchDisp(2, 2); }, -0.01f},
          {"node 2 X", [&](const S& s) { return storeDisp(s, 2, 1); },
           [&](const P&) { return scratchDisp(2, 1); }, 0}}},
        {"NT: the last line on a node holds",
         {"NT,3,50", "NT,4,20", "NT,3,60"},
         {{2, "node 3 takes its temperature from line 4, its last NT line"}},
         {{"node 3", [](const S& s) { return StoreNodeTemp(s, 3); },
           [](const P& p) { return PrepNodeTemp(p, 3); }, 60}}},
        {"AMBT: the last line holds",
         {"AMBT,10", "PTEMP,1,70", "AMBT,20"},
         {{2, "the case takes its ambient temperature from line 4, its last AMBT line"}},
         {{"ambient", [](const S& s) { return s.AmbientTemp; }, [](const P& p) { return p.AmbientTemp; },
           20}}},
        {"SEFO, CDISP and CFACT: the solver reads none",
         {"SEFO,1,100", "CDISP,1,2,0.001", "CFACT,2,3"},
         {{2, "SEFO is not read by the solver: an element's initial force is not applied"},
          {3, "CDISP is not read by the solver: a couple's displacement is not applied"},
          {4, "CFACT is not read by the solver: a couple's time curve is not applied"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteCase(1, c.lines);
        std::vector<std::string> file = {"LCASE,1"};
        file.insert(file.end(), c.lines.begin(), c.lines.end());

        // Quenlap: each such line is named as not applied, with why.
        std::filesystem::remove(scratch);
        prep::PrepState prepared;
        Prepare(prepared, {{1, 1.0f}});
        ASSERT_EQ(prepared.Dropped.size(), c.named.size());
        for (std::size_t k = 0; k < c.named.size(); ++k) {
            const prep::DroppedRecord& d = prepared.Dropped[k];
            EXPECT_EQ(d.LineNumber, c.named[k].line);
            EXPECT_EQ(d.Reason, prep::DropReason::CannotAct);
            EXPECT_EQ(d.Text, file[std::size_t(c.named[k].line - 1)]);
            EXPECT_EQ(d.Cause, c.named[k].why);
        }

        // The main program: an open and a merge name the line where it does
        // not act; the batch merge says so by its status.
        for (std::int16_t mode : {0, 2}) {
            SCOPED_TRACE(mode);
            store.EraseLoadTables();
            store.AllocLoadTables();
            store.AmbientTemp = 0;
            store.LoadCaseNo = -1;
            session.CombCount = 1;
            store.CombFactors[1] = 1;
            session.DialogResult = 1;
            store.LoadCaseText = "1";
            const std::size_t before = prompter.Messages().size();
            auto ctx = Ctx();
            ASSERT_EQ(loads::OpenLoadCase(ctx, mode), loads::OpenResult::Opened);
            std::string told;
            for (std::size_t m = before; m < prompter.Messages().size(); ++m) {
                told += prompter.Messages()[m] + "\n";
            }
            for (const Named& n : c.named) {
                const std::string line =
                    "frame.L1 line " + std::to_string(n.line) + ": " + file[std::size_t(n.line - 1)];
                EXPECT_NE(told.find(line + " - " + n.why), std::string::npos) << told;
            }
            for (const Quantity& q : c.quantities) {
                EXPECT_NEAR(q.merged(store), q.expected, 1e-6f) << q.what;
                EXPECT_NEAR(q.prepared(prepared), q.expected, 1e-6f) << q.what;
            }
        }
        folder.Write("frame.C2", " 1 \r\n1              1 \r\nBatch\r\n");
        const auto out = loads::RunBatchMerge(store, session, "L/2/2/T/");
        EXPECT_EQ(out.ExitStatus, common::kLoadsNotAppliedStatus);
    }
}

// A case of factor 0 in a combination adds nothing to it: a line of it that
// a reader names where the case is taken at factor 1 (a record the solver
// never reads, a label the model lacks, an item of a kind its record does
// not load, a line another overrides) is named by no reader, and neither the
// preparation nor the batch merge ends as a run that did not apply a load.
// A lumped mass and a couple's time curve are taken as written at any
// factor: they are still named.
TEST_F(LoadCombiningTest, ALineOfACaseOfFactorZeroIsNamedByNoReader)
{
    struct Row {
        std::vector<std::string> lines;  // case 1, from line 2 on
        const char* notWritten;          // what the merged case must not hold; null: not looked for
        bool addsItself;                 // taken as written at factor 0 too
    };
    const Row rows[] = {
        {{"SEFO,1,100"}, "SEFO,", false},
        {{"CDISP,1,2,0.001"}, "CDISP,", false},
        {{"UDL,9,0,-1000"}, "UDL,", false},
        {{"NF,9,0,-10"}, "NF,9", false},
        {{"FP,1,1,1,-500"}, "FP,", false},
        {{"ESTR,5,0.001"}, "ESTR,", false},
        {{"NT,2,20"}, "NT,", false},
        {{"ND,2"}, "ND,", false},
        {{"ED,1,1,1,1,0,0,-10,-10"}, "ED,", false},
        {{"EP,1,3,1,0,-10"}, "EP,", false},
        {{"PPRESS,3,1"}, "PPRESS,", false},
        {{"UDL,2"}, "UDL,", false},
        {{"ND,2,0,-0.01", "ND,2,0.02"}, "ND,", false},
        {{"AMBT,10", "PTEMP,1,70", "AMBT,20"}, "PTEMP,", false},
        {{"ETPR,1,1,1"}, "ETPR,", false},
        {{"NF,9,0,0,0,0,0,0,3"}, nullptr, true},
        {{"CFACT,2,3"}, nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines.front());
        WriteCase(1, row.lines);
        WriteCase(2, {"NF,2,0,-1000"});
        for (const float factor : {1.0f, 0.0f}) {
            SCOPED_TRACE(factor);
            const bool named = factor != 0 || row.addsItself;
            prep::PrepState prepared;
            Prepare(prepared, {{1, factor}});
            EXPECT_EQ(prepared.Dropped.empty(), !named);

            std::string told;
            const auto out = MergeBothInBatch(factor, told);
            EXPECT_EQ(told.find("frame.L1 line") != std::string::npos, named) << told;
            if (named) {
                EXPECT_NE(out.ExitStatus, 0) << told;
                continue;
            }
            EXPECT_EQ(out.ExitStatus, 0) << told;
            ExpectMergedHoldsCaseTwoAlone(row.notWritten);
        }
    }
}

// A line refused only as the model stands (a member load placed off its
// member, element 1 being 3 m long; an ETPR line whose profile cannot be
// read) in a case taken at factor 0 adds nothing: no reader judges it, names
// it or refuses the case for it. The preparation gives it no entry; the main
// program's merge by combination, merge with a typed factor and batch merge
// take the case and write the other case's loads alone. At a factor other
// than 0 every merge refuses the case naming the line and its field. A line
// no reader can read is refused whatever the factor.
TEST_F(LoadCombiningTest, AnOffMemberPlaceOfACaseOfFactorZeroIsNotRefused)
{
    struct Row {
        const char* line;
        const char* why;          // what every merge names at factor 1
        bool placed;              // a member load the preparation reads
        const char* record;       // what the merged case must not hold
        bool unreadable = false;  // refused at factor 0 too
    };
    const Row rows[] = {
        {"EP,1,1,7,0,-1000", "field 3 (distance 7) lies beyond the element's length of 3", true, "EP,"},
        {"ED,1,1,5,0,0,0,-10,-10", "field 3 (start 5) lies beyond the element's length of 3", true, "ED,"},
        {"ED,1,1,5,6,0,0,-10,-10", "field 3 (start 5) lies beyond the element's length of 3", true, "ED,"},
        {"ED,1,1,2,1,0,0,-10,-10", "field 3 (start 2) lies after field 4 (end 1)", true, "ED,"},
        {"ETPR,1,1,4", "Temperature profile", false, "ETPR,"},
        {"ED,1,1,a,1,0,0,-10,-10", "field 3 is not a number: \"a\"", true, "ED,", true},
        {"AMBT,a", "field 1 is not a number: \"a\"", true, "AMBT", true},
    };
    folder.Write("frame.UTP4", "@\r\n2,20\r\n6,60\r\n10,100\r\n");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        WriteCase(1, {row.line});
        WriteCase(2, {"NF,2,0,-1000"});
        if (row.placed) {
            // Case 1 alone: each case read names its own lines.
            prep::PrepState prepared;
            Prepare(prepared, {{1, 0.0f}});
            EXPECT_EQ(prepared.loads.PointLoadCount, 0);
            EXPECT_EQ(prepared.loads.DistLoadCount, 0);
            if (row.unreadable) {
                ASSERT_EQ(prepared.Dropped.size(), 1u);
                EXPECT_EQ(prepared.Dropped[0].Reason, prep::DropReason::Refused);
            } else {
                EXPECT_TRUE(prepared.Dropped.empty());
            }
        }
        for (const float factor : {0.0f, 1.0f}) {
            SCOPED_TRACE(factor);
            const bool refused = factor != 0 || row.unreadable;
            const std::string named = "frame.L1 line 2: " + std::string(row.why);
            const auto expectTold = [&](const std::string& told) {
                if (!refused) {
                    EXPECT_EQ(told.find("frame.L1"), std::string::npos) << told;
                } else {
                    EXPECT_NE(told.find(named), std::string::npos) << told;
                }
            };
            // The merge by combination, and the merge of one case with a
            // typed factor, into an empty case.
            for (const std::int16_t mode : {2, 1}) {
                SCOPED_TRACE(mode);
                store.EraseLoadTables();
                store.AllocLoadTables();
                store.LoadCaseNo = -1;
                session.CombCount = 2;
                store.CombCases.Resize(0, 2);
                store.CombFactors.Resize(0, 2);
                store.CombFactors[1] = factor;
                store.CombFactors[2] = 1;
                const std::size_t from = prompter.Messages().size();
                auto ctx = Ctx();
                session.DialogResult = 1;
                store.LoadCaseText = "1";
                if (mode == 1) {
                    prompter.QueueText(factor == 0 ? "0" : "1");
                }
                const loads::OpenResult first = loads::OpenLoadCase(ctx, mode);
                prompter.Forget();  // a factor not asked for
                std::string told;
                for (std::size_t m = from; m < prompter.Messages().size(); ++m) {
                    told += prompter.Messages()[m] + "\n";
                }
                expectTold(told);
                EXPECT_EQ(first, refused ? loads::OpenResult::Refused : loads::OpenResult::Opened);
                EXPECT_EQ(store.PointLoadCount, 0);
                EXPECT_EQ(store.DistLoadCount, 0);
                EXPECT_EQ(store.ElemTempCount, 0);
            }
            std::string told;
            const auto out = MergeBothInBatch(factor, told);
            expectTold(told);
            if (refused) {
                EXPECT_NE(out.ExitStatus, 0) << told;
                continue;
            }
            EXPECT_EQ(out.ExitStatus, 0) << told;
            ExpectMergedHoldsCaseTwoAlone(row.record);
        }
    }
}

// A case that gives no ambient is read at 0 by every reader, and every case
// a run prepares starts from 0 (not from the ambient of the case prepared
// before it): a case written from one that gave none, by Save Loads, the
// merge or the batch merge, holds no AMBT line the user never gave, and
// prepares the same. One that gave an ambient, 0 included, keeps its line.
TEST_F(LoadCombiningTest, AnAmbientIsWrittenOnlyWhereACaseGaveOne)
{
    struct Row {
        std::vector<std::string> lines;
        const char* ambientLine;  // the AMBT line every written case holds; null: none
    };
    const Row rows[] = {
        {{"TEPR,1,50"}, nullptr},
        {{"NT,3,50"}, nullptr},
        {{"PTEMP,1,30"}, nullptr},
        {{"TEPR,1,50,0,20", "NT,3,40"}, nullptr},
        {{"AMBT,0", "TEPR,1,50"}, "AMBT,0"},
        {{"TEPR,1,50", "AMBT,20"}, "AMBT,20"},
        {{"AMBT,15"}, "AMBT,15"},
    };
    const auto ambientIn = [](const std::string& text) {
        const std::size_t at = text.find("\r\nAMBT");
        return at == std::string::npos ? std::string()
                                       : text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines.front());
        const std::string want = row.ambientLine == nullptr ? std::string() : row.ambientLine;
        WriteCase(1, row.lines);
        prep::PrepState asWritten;
        Prepare(asWritten, {{1, 1.0f}});

        // Save Loads of the case opened.
        store.EraseLoadTables();
        store.AllocLoadTables();
        store.AmbientTemp = 0;
        store.LoadCaseText = "1";
        auto ctx = Ctx();
        ASSERT_EQ(loads::OpenLoadCase(ctx, 0), loads::OpenResult::Opened);
        store.LoadCaseText = "6";
        loads::WriteLoadCase(store, session);
        const std::string saved = Read(CasePath(6));
        EXPECT_EQ(ambientIn(saved), want) << saved;

        // The merge of the case alone, written.
        ASSERT_NO_FATAL_FAILURE(Merge({{row.lines, 1.0f}}));
        store.LoadCaseText = "7";
        session.DialogResult = 0;
        loads::WriteLoadCase(store, session);
        const std::string merged = Read(CasePath(7));
        EXPECT_EQ(ambientIn(merged), want) << merged;

        // The batch merge.
        folder.Write("frame.C8", " 1 \r\n1              1 \r\nAlone\r\n");
        loads::LoadSession batch;
        const auto out = loads::RunBatchMerge(store, batch, "L/8/8/Alone/");
        ASSERT_EQ(out.ExitStatus, 0);
        const std::string batched = Read(CasePath(8));
        EXPECT_EQ(ambientIn(batched), want) << batched;

        // Each written case prepares as the case as written.
        for (const int n : {6, 7, 8}) {
            prep::PrepState read;
            Prepare(read, {{n, 1.0f}});
            EXPECT_EQ(read.AmbientTemp, asWritten.AmbientTemp) << n;
            EXPECT_EQ(read.loads.ElemTemp[1], asWritten.loads.ElemTemp[1]) << n;
            EXPECT_EQ(read.loads.PropTemp[1], asWritten.loads.PropTemp[1]) << n;
            EXPECT_EQ(PrepNodeTemp(read, 3), PrepNodeTemp(asWritten, 3)) << n;
        }
    }
}

}  // namespace
