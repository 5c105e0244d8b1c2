// Random load cases of every record, read by the preparation as the user
// wrote them and as the main program's batch merge writes them: a case
// merged alone at factor 1 ("Pelgrave L", OpenLoadCase in mode 2 and the
// case writer) must prepare to the same loads as the file it came from.
// Every table the preparation's reader fills is compared, each against its
// own scale to single precision: the accelerations and force totals, the
// nodal forces summed per node and the prescribed displacements per node
// from the scratch files, the member loads (a distributed load that is
// uniform over its whole element counted as the uniform load it is), the
// element temperatures, pressures, strains and forces, the property-code
// loads, the node temperatures, the face pressures, the couple lists, and
// the ambient where a temperature is held. The lines the preparation names
// as not applied are the same for both files; a merge that refuses a case
// names only lines the preparation names too, and every line the
// preparation names as on an item the model lacks is named by the merge.
// Neither side is the expected value of the other's reader: the two paths
// must agree. Seeds: a fixed list, more by KESTRAV_CASE_SEEDS ("7,12,400").
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/loads/batch_merge.h"
#include "app/model/files/model_read.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/save/model_save.h"
#include "app/model/store/model_lock.h"
#include "app/session/load_session.h"
#include "common/prepared_loads.h"
#include "common/prompter.h"
#include "common/text.h"
#include "prep/case_reader.h"
#include "prep/model_reader.h"
#include "prep/scratch_files.h"
#include "tests/common/random_case_lines.h"
#include "tests/common/temp_folder.h"

namespace merged_case_random {

namespace fs = std::filesystem;
using case_testing::CaseLine;

std::vector<unsigned> CaseSeeds()
{
    // Seeds kept for what they drew: 1 an initial strain of 0 and 13 a blank
    // one, which the merged case left out; 2, 3, 8 and 32 an element force
    // of 0 or blank, left out the same way; 5 a prescribed displacement on a
    // node the model does not hold, carried by a merge that ended 0; 14 a
    // lumped mass before the acceleration.
    std::vector<unsigned> seeds = {1, 2, 3, 5, 8, 13, 14, 32};
    if (const char* more = std::getenv("KESTRAV_CASE_SEEDS")) {
        std::stringstream in(more);
        for (std::string s; std::getline(in, s, ',');) {
            seeds.push_back(unsigned(std::stoul(s)));
        }
    }
    return seeds;
}

constexpr int kCasesPerSeed = 25;

// What the preparation made of a case file: per table, each quantity by a
// name that says where it stands ("element 3 column 4").
using Table = std::map<std::string, double>;
using Prepared = std::map<std::string, Table>;

std::string Key(std::initializer_list<std::string> parts)
{
    std::string k;
    for (const std::string& p : parts) {
        k += (k.empty() ? "" : " ") + p;
    }
    return k;
}
std::string N(double v)
{
    return case_testing::NumberText(v);
}

// The entries of a list grouped by their item, each group in a fixed order,
// so that the same entries written in another order compare equal.
void AddEntries(Table& t, std::map<int, std::vector<std::vector<double>>> byItem, const char* item)
{
    for (auto& [label, entries] : byItem) {
        std::sort(entries.begin(), entries.end());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            for (std::size_t k = 0; k < entries[i].size(); ++k) {
                t[Key({item, std::to_string(label), "entry", std::to_string(i + 1), "value",
                       std::to_string(k + 1)})] = entries[i][k];
            }
        }
    }
}

std::string ReasonName(prep::DropReason r)
{
    switch (r) {
        case prep::DropReason::LabelOutOfRange:
            return "on an item the model lacks";
        case prep::DropReason::TooManyFields:
            return "with too many fields";
        case prep::DropReason::ListFull:
            return "beyond a full list";
        case prep::DropReason::BadValue:
            return "with a value too large";
        case prep::DropReason::Refused:
            return "refused";
        case prep::DropReason::NotApplied:
            return "not applied by a wave-load or motion case";
        case prep::DropReason::CannotAct:
            return "cannot act";
    }
    return "for no reason named";
}

// The tables the preparation's reader filled from the case just read.
Prepared TakeTables(const prep::PrepState& s)
{
    const prep::CaseTables& c = s.loads;
    Prepared p;
    p["ACCEL"] = {{"X", c.AccelX}, {"Y", c.AccelY}, {"Z", c.AccelZ}};
    p["force totals"] = {{"X", c.SumFx}, {"Y", c.SumFy}, {"Z", c.SumFz}};

    // Nodal forces act together: summed per node (the lumped mass too).
    Table& nf = p["NF"];
    for (const prep::ScratchEntry& e :
         prep::ReadScratchEntries(s.ScratchBase + ".~SCF", prep::kForceEntryValues)) {
        for (std::size_t k = 0; k < e.Values.size(); ++k) {
            nf[Key({"node", N(e.Node), "value", std::to_string(k + 1)})] += e.Values[k];
        }
    }
    std::map<int, std::vector<std::vector<double>>> nd;
    for (const prep::ScratchEntry& e :
         prep::ReadScratchEntries(s.ScratchBase + ".~SCD", prep::kDispEntryValues)) {
        nd[int(e.Node)].emplace_back(e.Values.begin(), e.Values.end());
    }
    AddEntries(p["ND"], nd, "node");

    std::map<int, std::vector<std::vector<double>>> ep;
    for (int i = 1; i <= int(c.PointLoadCount); ++i) {
        std::vector<double> v = {double(c.PointLoadCode[i]), c.PointLoadDist[i]};
        for (int j = 1; j <= 6; ++j) {
            v.push_back(c.PointLoadValue(i, j));
        }
        ep[c.PointLoadElem[i]].push_back(v);
    }
    AddEntries(p["EP"], ep, "element");

    // A distributed load of code 1 (as given) or 3 (projected) that runs
    // over its whole element (start and end 0) with the same intensity at
    // both ends is the uniform load of that code.
    const int ec = s.EC();
    std::vector<std::array<double, 6>> udl(std::size_t(ec) + 1);
    std::map<int, std::vector<std::vector<double>>> ed;
    for (int i = 1; i <= int(c.DistLoadCount); ++i) {
        const int e = int(c.DistLoadElem[i]);
        const float v[6] = {c.DistLoadV1[i], c.DistLoadV2[i], c.DistLoadV3[i],
                            c.DistLoadV4[i], c.DistLoadV5[i], c.DistLoadV6[i]};
        const int code = c.DistLoadCode[i];
        const bool uniform = (code == 1 || code == 3) && c.DistLoadStart[i] == 0 && c.DistLoadEnd[i] == 0 &&
                             v[0] == v[1] && v[2] == v[3] && v[4] == v[5];
        if (uniform && e >= 1 && e <= ec) {
            for (int k = 0; k < 3; ++k) {
                udl[std::size_t(e)][std::size_t((code == 3 ? 3 : 0) + k)] += v[2 * k];
            }
            continue;
        }
        ed[e].push_back(
            {double(code), c.DistLoadStart[i], c.DistLoadEnd[i], v[0], v[1], v[2], v[3], v[4], v[5]});
    }
    AddEntries(p["ED"], ed, "element");

    std::map<int, double> sefo;
    for (int i = 1; i <= c.ElemForceCount; ++i) {
        sefo[c.ElemForceElem[i]] += c.ElemForceValue[i];
    }
    for (int e = 1; e <= ec; ++e) {
        const std::string el = Key({"element", std::to_string(e)});
        for (int k = 0; k < 6; ++k) {
            p["UDL"][Key({el, "column", std::to_string(k)})] =
                udl[std::size_t(e)][std::size_t(k)] + c.ElemUDL(e, k);
        }
        Table& t = p["TEPR"];
        t[Key({el, "temperature"})] = c.ElemTemp[e];
        t[Key({el, "opposite temperature"})] = c.ElemTempOpp[e];
        t[Key({el, "internal pressure"})] = c.ElemPressIn[e];
        t[Key({el, "external pressure"})] = c.ElemPressOut[e];
        t[Key({el, "temperature given"})] = c.ElemTempGiven[e];
        p["ESTR"][Key({el, "strain"})] = c.ElemStrain[e];
        p["ESTR"][Key({el, "strain given"})] = c.ElemStrainGiven[e];
        p["SEFO"][Key({el, "force"})] = sefo[e];
    }

    for (int g = 1; g <= s.GC(); ++g) {
        const std::string code = Key({"code", std::to_string(g)});
        // One column per direction and kind: along the member and per
        // projected length act apart.
        for (int k = 0; k < common::kPropUDLColumns; ++k) {
            p["PUDL"][Key({code, "column", std::to_string(k)})] = c.PropUDL(g, k);
        }
        p["PTEMP"][Key({code, "temperature"})] = c.PropTemp[g];
        p["PTEMP"][Key({code, "given"})] = c.PropTempGiven[g];
        p["PPRESS"][Key({code, "internal"})] = c.PropPressIn[g];
        p["PPRESS"][Key({code, "external"})] = c.PropPressOut[g];
    }

    // A node has one temperature: the last entry of it.
    for (int i = 1; i <= c.NodeTempCount; ++i) {
        p["NT"][Key({"node", std::to_string(c.NodeTempNode[i])})] = c.NodeTempValue[i];
    }

    std::map<int, std::vector<std::vector<double>>> fp, cdisp, cfact;
    for (int i = 1; i <= c.FacePressCount; ++i) {
        std::vector<double> v = {double(c.FacePressFace[i]), double(c.FacePressDir[i])};
        for (int j = 1; j <= 4; ++j) {
            v.push_back(c.FacePressValue(i, j));
        }
        fp[c.FacePressElem[i]].push_back(v);
    }
    for (int i = 1; i <= c.CDispCount; ++i) {
        cdisp[c.CDispCouple[i]].push_back({c.CDispValue(i, 0), c.CDispValue(i, 1)});
    }
    for (int i = 1; i <= c.CFactCount; ++i) {
        cfact[c.CFactValue(i, 0)].push_back({double(c.CFactValue(i, 1))});
    }
    AddEntries(p["FP"], fp, "element");
    AddEntries(p["CDISP"], cdisp, "couple");
    AddEntries(p["CFACT"], cfact, "couple");

    // The ambient matters where a temperature is held.
    bool holds = c.NodeTempCount > 0;
    for (int e = 1; e <= ec; ++e) {
        holds = holds || c.ElemTempGiven[e] != 0;
    }
    for (int g = 1; g <= s.GC(); ++g) {
        holds = holds || c.PropTempGiven[g] != 0;
    }
    if (holds) {
        p["AMBT"]["ambient"] = s.AmbientTemp;
    }

    // The lines named as not applied, by record and item and why.
    for (const prep::DroppedRecord& d : s.Dropped) {
        p["not applied"][Key({common::UCase(prep::DroppedLoadName(d)), ReasonName(d.Reason)})] = 1;
    }
    return p;
}

// The quantities of two preparations that differ beyond single precision of
// their table's scale, one a line, by table.
std::map<std::string, std::string> Differences(const Prepared& a, const Prepared& b)
{
    std::map<std::string, std::string> out;
    std::set<std::string> tables;
    for (const auto& [name, t] : a) {
        tables.insert(name);
    }
    for (const auto& [name, t] : b) {
        tables.insert(name);
    }
    for (const std::string& name : tables) {
        const Table empty;
        const Table& ta = a.count(name) != 0 ? a.at(name) : empty;
        const Table& tb = b.count(name) != 0 ? b.at(name) : empty;
        double scale = 0;
        for (const auto* t : {&ta, &tb}) {
            for (const auto& [k, v] : *t) {
                scale = std::max(scale, std::fabs(v));
            }
        }
        const double tolerance = 1e-6 * scale;
        std::set<std::string> keys;
        for (const auto* t : {&ta, &tb}) {
            for (const auto& [k, v] : *t) {
                keys.insert(k);
            }
        }
        for (const std::string& k : keys) {
            const auto ia = ta.find(k), ib = tb.find(k);
            if (ia == ta.end() || ib == tb.end()) {
                out[name] += "  " + name + " " + k + ": " + (ia == ta.end() ? "none" : N(ia->second)) +
                             " as written, " + (ib == tb.end() ? "none" : N(ib->second)) + " as merged\n";
            } else if (std::fabs(ia->second - ib->second) > tolerance) {
                out[name] += "  " + name + " " + k + ": " + N(ia->second) + " as written, " + N(ib->second) +
                             " as merged\n";
            }
        }
    }
    return out;
}

// The line numbers a refused merge names ("rcases.L1 line 4: ...").
std::set<int> NamedLines(const std::vector<std::string>& messages, const std::string& file)
{
    std::set<int> lines;
    const std::string mark = file + " line ";
    for (const std::string& m : messages) {
        for (std::size_t at = m.find(mark); at != std::string::npos; at = m.find(mark, at + 1)) {
            lines.insert(std::atoi(m.c_str() + at + mark.size()));
        }
    }
    return lines;
}

class MergedCaseRandomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The model set as the main program saves it from its definition text.
        const fs::path mdl = folder / "rcases.MDL";
        folder.Write("rcases.MDL", case_testing::RandomCaseModelText());
        {
            model::ModelStore builder;
            std::vector<model::MdlError> errors;
            ASSERT_EQ(model::InterpretModelFile(builder, mdl, folder.Path(), prompter, &errors), 0)
                << errors.front().Message();
            builder.ModelName = "rcases";
            builder.ModelDir = folder.Path().string();
            model::PreparedModel prepared = model::PrepareModelForSave(builder);
            ASSERT_TRUE(model::SaveModel(builder, prepared, prompter).Ok) << Told();
            model::LockModel(builder, model::kLockRelease, prompter);
            builder.OffsetFile.Close();
            builder.PipeParamFile.Close();
        }
        // The main program reads it, as its batch merge does.
        store.InitModelStore();
        store.ModelName = "rcases";
        store.ModelDir = folder.Path().string();
        store.ModelPath = ModelPath();
        ASSERT_TRUE(model::ReadModel(store, model::kLockQuiet, prompter).Ok()) << Told();
        // And so does the preparation.
        ps.ModelPath = ModelPath();
        ps.ScratchBase = ModelPath();
        ps.CaseText = "9";
        prep::ReadModelHeader(ps);
        prep::AllocateTables(ps);
        prep::ReadModelFiles(ps);
    }
    void TearDown() override
    {
        model::LockModel(store, model::kLockRelease, prompter);
        store.OffsetFile.Close();
        store.PipeParamFile.Close();
    }

    std::string ModelPath() const { return (folder / "rcases").string(); }
    std::string Told() const
    {
        std::string t;
        for (const std::string& m : prompter.Messages()) {
            t += m + "\n";
        }
        return t;
    }

    // The preparation's reading of a case file alone, at factor 1, into
    // tables emptied first, as the preparation reads each case it prepares.
    Prepared Prepare(const std::string& caseFile, std::string& failed)
    {
        prep::ClearCaseTables(ps);
        fs::remove(ModelPath() + ".~SCF");
        fs::remove(ModelPath() + ".~SCD");
        ps.CaseFilePath = caseFile;
        ps.LoadFactor = 1;
        try {
            prep::ReadLoadCase(ps);
        } catch (const std::exception& e) {
            failed = e.what();
            return {};
        }
        return TakeTables(ps);
    }

    // The batch merge of case 1 alone at factor 1 into case 2.
    loads::BatchMergeOutcome Merge()
    {
        fs::remove(ModelPath() + ".L2");
        folder.Write("rcases.C1", " 1 \r\n1             1 \r\nMerged alone\r\n");
        loads::LoadSession session;
        return loads::RunBatchMerge(store, session, "L/1/2/Merged alone/");
    }

    // How the two readings of a case disagree: the kinds of disagreement
    // (a verdict on a line, or the tables that differ) and the text that
    // shows it; no kinds when they agree.
    struct Fault {
        std::set<std::string> kinds;
        std::string text;
    };
    Fault CaseFault(const std::vector<CaseLine>& lines)
    {
        folder.Write("rcases.L1", case_testing::CaseFileText(1, lines));
        Fault fault;
        std::string failed;
        const Prepared written = Prepare(ModelPath() + ".L1", failed);
        if (!failed.empty()) {
            return {{"preparation"}, "the preparation of the case as written failed: " + failed + "\n"};
        }
        std::set<int> namedByPreparation, absentByPreparation;
        for (const prep::DroppedRecord& d : ps.Dropped) {
            namedByPreparation.insert(d.LineNumber);
            if (d.Reason == prep::DropReason::LabelOutOfRange) {
                absentByPreparation.insert(d.LineNumber);
            }
        }
        const loads::BatchMergeOutcome merged = Merge();
        std::string said;
        for (const std::string& m : merged.Messages) {
            said += m + "\n";
        }
        const std::set<int> namedByMerge = NamedLines(merged.Messages, "rcases.L1");
        if (merged.ExitStatus != 0 && merged.ExitStatus != common::kLoadsNotAppliedStatus) {
            // One verdict for one line: what the merge refuses the case for,
            // the preparation names too, and the merge names every line the
            // preparation finds on an item the model lacks.
            bool agree = !namedByMerge.empty();
            for (int line : namedByMerge) {
                agree = agree && namedByPreparation.count(line) != 0;
            }
            for (int line : absentByPreparation) {
                agree = agree && namedByMerge.count(line) != 0;
            }
            if (!agree) {
                return {{"verdict"},
                        "the merge refused the case:\n" + said + "the preparation named lines " +
                            testing::PrintToString(namedByPreparation) + "\n"};
            }
            return {};
        }
        // A line another line on its item overrides, which the merge names
        // and leaves out of the merged case: the case as written names it
        // too, the merged case no longer holds it.
        std::set<int> overridden;
        for (const std::string& m : merged.Messages) {
            if (m.starts_with("Lines that do not act, as another line")) {
                const std::set<int> named = NamedLines({m}, "rcases.L1");
                overridden.insert(named.begin(), named.end());
            }
        }
        Prepared asWritten = written;
        std::map<std::string, int> stays;
        for (const prep::DroppedRecord& d : ps.Dropped) {
            const std::string key = Key({common::UCase(prep::DroppedLoadName(d)), ReasonName(d.Reason)});
            stays[key] += overridden.count(d.LineNumber) == 0 ? 1 : 0;
        }
        for (const auto& [key, count] : stays) {
            if (count == 0) {
                asWritten["not applied"].erase(key);
            }
        }
        // The merge wrote the case: it names every line the preparation
        // finds on an item the model lacks, and ends 0 only where it named
        // no line.
        for (int line : absentByPreparation) {
            if (namedByMerge.count(line) == 0) {
                return {{"verdict"},
                        "the merge took the case:\n" + said + "the preparation named lines " +
                            testing::PrintToString(absentByPreparation) +
                            " as on items the model does not hold\n"};
            }
        }
        if ((merged.ExitStatus == 0) != namedByMerge.empty()) {
            return {{"status"},
                    "the merge ended " + std::to_string(merged.ExitStatus) + " having said:\n" + said};
        }
        const Prepared fromMerge = Prepare(ModelPath() + ".L2", failed);
        if (!failed.empty()) {
            return {{"preparation"}, "the preparation of the merged case failed: " + failed + "\n"};
        }
        for (const auto& [table, text] : Differences(asWritten, fromMerge)) {
            fault.kinds.insert(table);
            fault.text += text;
        }
        if (!fault.kinds.empty()) {
            fault.text = "merged as:\n" + testing_support::TempFolder::Read(ModelPath() + ".L2") + fault.text;
        }
        return fault;
    }

    // The fewest lines of a case that still disagree in a way it did: each
    // line left out in turn while the disagreement stays.
    std::vector<CaseLine> Shrunk(std::vector<CaseLine> lines, const std::set<std::string>& kinds)
    {
        for (std::size_t i = lines.size(); i-- > 0;) {
            std::vector<CaseLine> fewer = lines;
            fewer.erase(fewer.begin() + std::ptrdiff_t(i));
            const Fault f = CaseFault(fewer);
            const bool same = std::any_of(f.kinds.begin(), f.kinds.end(),
                                          [&kinds](const std::string& k) { return kinds.count(k) != 0; });
            if (same) {
                lines = fewer;
            }
        }
        return lines;
    }

    testing_support::TempFolder folder;
    common::ScriptedPrompter prompter;
    model::ModelStore store;
    prep::PrepState ps;
};

// Lines each reader once read its own way, on the random tests' model
// (elements 1-5 members, 6 a held shell, nodes 1-8, node 9 absent): the
// batch merge's case prepares as the file as written, and the merge names
// what does not act.
TEST_F(MergedCaseRandomTest, LinesOnceReadTwoWaysPrepareAsWritten)
{
    const std::vector<std::vector<std::string>> rows = {
        {"ESTR,2,0"},                                // an initial strain of 0 is a strain given
        {"ESTR,2,"},                                 // so is a blank one at the line's end
        {"SEFO,4,0"},                                // an element force of 0, named by the run
        {"UDL,2,0,-1000,0,2"},                       // a uniform load in the member's own axes
        {"ED,2"},                                    // a distributed load whose line ends before its code
        {"EP,3,,1,0,-500"},                          // a point load whose code is blank
        {"NF,2,0,0,0,0,0,0,50", "ACCEL,0,-9.81,0"},  // a lumped mass before the acceleration
        {"ACCEL,0,-9.81,0", "NF,2,0,0,0,0,0,0,50"},  // and after it
        {"ND,9,0.001"},                              // a node the model does not hold
        {"NT,2,40"},                                 // a node's temperature on no shell or solid
        {"CFACT,1,0"},                               // a couple's time curve of 0
    };
    for (const std::vector<std::string>& row : rows) {
        std::vector<CaseLine> lines;
        for (const std::string& t : row) {
            lines.push_back({t, {}, 0, {}});
        }
        const Fault fault = CaseFault(lines);
        EXPECT_TRUE(fault.kinds.empty()) << case_testing::LinesText(lines) << fault.text;
    }
}

TEST_F(MergedCaseRandomTest, AMergedCasePreparesAsTheFileAsWritten)
{
    const case_testing::CaseModel m = case_testing::RandomCaseModel();
    const std::vector<std::string> pool = case_testing::CaseRecordPool();
    std::set<std::string> drawn;
    for (const unsigned seed : CaseSeeds()) {
        std::mt19937 rng(seed);
        for (int n = 0; n < kCasesPerSeed; ++n) {
            case_testing::DrawRules rules;
            rules.strays = case_testing::Pick(rng, 0, 3) == 0;
            const std::vector<CaseLine> lines = case_testing::RandomCaseLines(rng, m, pool, rules);
            for (const CaseLine& l : lines) {
                drawn.insert(l.keyword);
            }
            const Fault fault = CaseFault(lines);
            if (fault.kinds.empty()) {
                continue;
            }
            const std::vector<CaseLine> fewest = Shrunk(lines, fault.kinds);
            ADD_FAILURE() << "seed " << seed << " case " << n << ":\n"
                          << case_testing::LinesText(lines) << fault.text
                          << "the fewest lines that disagree:\n"
                          << case_testing::LinesText(fewest) << CaseFault(fewest).text;
            break;  // the next seed
        }
    }
    // Every record a case can hold was drawn.
    for (const std::string& k : pool) {
        EXPECT_EQ(drawn.count(k), 1u) << k << " was never drawn";
    }
}

}  // namespace merged_case_random
