// Random records into every reader of a user's text: lines of the language,
// load records read by the preparation and by the main program, and
// combinations, each field a random text from the one table of field rows or
// a plain value of its kind. Each line is refused naming the first field its
// kind refuses (or a field beyond its record), and then nothing is stored; or
// it is read, each field to the value its text means: the value the table of
// field rows states for it, or for a blank the value the test's own list of
// field limits gives (0 elsewhere). What a taken line stores is checked where
// a field decides it: the code of a uniform load in the preparation and in the
// main program, the codes of a restraint. The readers of whole numbers that
// take no record (a count of config.ini, the label of a load list line) read
// a row to its own value when it is a whole number in their range, and to
// nothing (the default) otherwise. Seeds: a fixed list, more by
// KESTRAV_FIELD_SEEDS ("7,12,400").
#include <gtest/gtest.h>

#include <array>

#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/loads/load_interpreter.h"
#include "app/loads/load_lists.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/restraints.h"
#include "app/session/load_session.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/load_case_lines.h"
#include "prep/case_reader.h"
#include "prep/combinations.h"
#include "prep/load_records.h"
#include "prep/run_control.h"
#include "tests/common/field_rows.h"
#include "tests/common/temp_folder.h"
#include "tests/model/mdl_test_support.h"

namespace {

using common::FieldKind;
using testing_support::kFieldRows;

std::vector<unsigned> FieldSeeds()
{
    std::vector<unsigned> seeds = {1, 2, 3, 5, 8, 13, 21, 34};
    if (const char* more = std::getenv("KESTRAV_FIELD_SEEDS")) {
        std::stringstream in(more);
        std::string s;
        while (std::getline(in, s, ',')) {
            seeds.push_back(unsigned(std::stoul(s)));
        }
    }
    return seeds;
}

// A random line of a record: its fields, their kinds, the refusal a reader
// must give (empty when the line is read) and the values the fields mean
// (nothing for a blank field).
struct RandomLine {
    std::string text;
    std::string refusal;
    std::string notApplied;      // read, and named as not applied (a code outside its range)
    std::vector<double> values;  // what each field must be read as
};

// What a field's text means, stated by the test: a row's own value, or a
// plain value's; nothing for a blank or a text.
std::optional<double> OwnValue(const std::string& text)
{
    for (const auto& row : kFieldRows) {
        if (text == row.text) {
            return row.value;
        }
    }
    for (const char* plain : {"1", "2", "5"}) {
        if (text == plain) {
            return double(*plain - '0');
        }
    }
    return std::nullopt;
}

// The value field k of a taken record must be read as: its own value, or for a
// blank the value its limit gives, else 0; a prescribed displacement left
// blank is not given (it leaves its freedom free, where a 0 holds it).
double ExpectedValue(std::string_view keyword, int k, const std::optional<double>& own)
{
    if (own) {
        return *own;
    }
    if (keyword == "ND" && k >= 2 && k <= 7) {
        return double(prep::kNotGiven);
    }
    const testing_support::FieldLimit* limit = testing_support::LimitOf(keyword, k);
    return limit != nullptr && limit->blank ? *limit->blank : 0.0;
}

RandomLine MakeLine(std::mt19937& rng, std::string_view keyword, std::string_view kinds)
{
    std::vector<std::string> fields{std::string(keyword)};
    std::vector<FieldKind> expanded = common::ExpandFieldKinds(kinds, fields);
    // Fill the record field by field; a repeat grows as its count is written.
    for (std::size_t k = 1; k <= expanded.size(); ++k) {
        const FieldKind kind = expanded[k - 1];
        std::string text = testing_support::PlainValue(kind);
        if (kind != FieldKind::Count && std::uniform_int_distribution<int>(0, 3)(rng) == 0) {
            text = kFieldRows[std::uniform_int_distribution<std::size_t>(0, std::size(kFieldRows) - 1)(rng)]
                       .text;
        }
        fields.push_back(text);
        expanded = common::ExpandFieldKinds(kinds, fields);
    }
    // Now and then the record ends early, or holds one field too many.
    const int shape = std::uniform_int_distribution<int>(0, 5)(rng);
    if (shape == 0 && fields.size() > 2) {
        fields.resize(fields.size() - 1);
    } else if (shape == 1) {
        fields.push_back(std::uniform_int_distribution<int>(0, 1)(rng) == 0 ? "5" : "");
    }
    RandomLine r;
    r.text = testing_support::Joined(fields);
    for (std::size_t k = 1; k < fields.size() && r.refusal.empty(); ++k) {
        if (k > expanded.size()) {
            if (fields[k].find_first_not_of(' ') != std::string::npos) {
                r.refusal = "field " + std::to_string(k) + " is beyond the " +
                            std::to_string(expanded.size()) + " fields of " + std::string(keyword) + ": \"" +
                            fields[k] + "\"";
            }
            continue;
        }
        for (const auto& row : kFieldRows) {
            if (fields[k] == row.text) {
                r.refusal = testing_support::RowRefusal(int(k), expanded[k - 1], row);
                if (r.refusal.empty()) {
                    r.refusal = testing_support::RowRangeRefusal(keyword, int(k), row);
                }
                if (r.refusal.empty() && r.notApplied.empty()) {
                    r.notApplied = testing_support::RowNotApplied(keyword, int(k), row);
                }
            }
        }
    }
    for (std::size_t k = 1; k < fields.size(); ++k) {
        r.values.push_back(ExpectedValue(keyword, int(k), OwnValue(fields[k])));
    }
    return r;
}

// The language: refused naming the field and nothing stored, or every number
// field read to its value.
void LanguageStep(std::mt19937& rng, model::MdlInterpreter& in, model::ModelStore& store,
                  const std::string& where)
{
    const auto table = model::MdlRecordTable();
    const auto& record = table[std::uniform_int_distribution<std::size_t>(0, table.size() - 1)(rng)];
    const RandomLine r = MakeLine(rng, record.Keyword, record.Kinds);
    SCOPED_TRACE(where + " language: " + r.text);
    in.ClearErrors();
    const std::string before = testing_support::Fingerprint(store);
    const bool taken = in.InterpretModelCommand(r.text);
    if (!r.refusal.empty()) {
        ASSERT_FALSE(taken);
        ASSERT_EQ(in.Errors().back().Reason, r.refusal);
        ASSERT_EQ(testing_support::Fingerprint(store), before);
        return;
    }
    if (taken && record.Keyword == std::string_view("REST")) {
        // A restraint holds the codes as written, on the node named.
        const auto node = std::int16_t(r.values[0]);
        const std::int16_t entry = model::FindRestraintEntry(store, node);
        ASSERT_GT(entry, 0);
        for (int j = 1; j <= 6; ++j) {
            // A code the line ends before reads 0.
            const double code = std::size_t(j) < r.values.size() ? r.values[std::size_t(j)] : 0.0;
            ASSERT_EQ(store.RestCodes(j, entry), code) << "code " << j;
        }
    }
    if (!taken) {
        const std::string& why = in.Errors().back().Reason;
        ASSERT_FALSE(why.find(" is not a number") != std::string::npos ||
                     why.find(" holds a fraction") != std::string::npos ||
                     why.find(" below 0") != std::string::npos ||
                     why.find(" is beyond the ") != std::string::npos)
            << why;
    }
}

// The whole number a row means where a reader takes whole numbers from lo to
// hi alone, stated from the row: nothing for a row no reader takes whole.
std::optional<double> WholeRowValue(const testing_support::FieldRow& row, double lo, double hi)
{
    if (row.taken != testing_support::Taken::Everywhere && row.taken != testing_support::Taken::SignedOnly) {
        return std::nullopt;
    }
    if (!row.value || *row.value < lo || *row.value > hi) {
        return std::nullopt;
    }
    return row.value;
}

// A count of config.ini and the label of a load list line, each holding the
// text of a random row.
void WholeReadersStep(std::mt19937& rng, const testing_support::TempFolder& folder, const std::string& where)
{
    const auto& row =
        kFieldRows[std::uniform_int_distribution<std::size_t>(0, std::size(kFieldRows) - 1)(rng)];
    SCOPED_TRACE(where + " whole readers: \"" + std::string(row.text) + "\"");
    folder.Write("config.ini", std::string("Load Entries,") + row.text + "\r\nElements,100\r\n");
    ASSERT_EQ(prep::ReadLoadEntryCapacity(folder / "config.ini"),
              WholeRowValue(row, 0, 32767).value_or(prep::kDefaultMaxLoadEntries));
    // The label columns of a list line are five (six for a thermal line).
    const std::string text = row.text;
    if (text.size() <= 5) {
        const std::optional<double> label = WholeRowValue(row, 1, 32767);
        const std::string line = text + std::string(6 - text.size(), ' ') + "  1.000";
        ASSERT_EQ(loads::ThermalLineElement(line), label.value_or(0));
        for (const int k : {1, 2, 3, 5, 12, 31}) {
            ASSERT_EQ(loads::LineOfItem(line, k), label == double(k)) << "label " << k;
        }
    }
}

class FieldReadersRandomTest : public testing_support::MdlTest {
protected:
    void SetUp() override
    {
        ps.ElementCount = 10;
        ps.NodeCount = 20;
        ps.GeomCount = 5;
        ps.MatCount = 2;
        ps.CoupleCount = 4;
        ps.MaxLoadEntries = 30000;
        prep::AllocateTables(ps);
        ps.model.NodeDefined.Fill(1);
        prep::ClearCaseTables(ps);
        // The main program's model: element 1 a beam that takes loads.
        loadStore.InitModelStore();
        model::MdlInterpreter build(loadStore, prompter);
        for (const char* l :
             {"N,1,0,0,0", "N,2,1,0,0", "N,3,1,1,0", "MTAB,1", "GTAB1,1,0,USD,0,?,0,0", "E,1,1,2,3"}) {
            EXPECT_TRUE(build.InterpretModelCommand(l)) << l;
        }
        loadStore.AllocLoadTables();
        ps.model.ElemType[1] = loadStore.ElemType[1];
    }
    prep::PrepState ps;
    model::ModelStore loadStore{testing_support::SmallCapacities()};
    loads::LoadSession loadSession;
    testing_support::TempFolder folder;
};

TEST_F(FieldReadersRandomTest, EveryReaderRefusesNamingTheFieldOrReadsItsValue)
{
    std::vector<common::LoadRecordKinds> loads(common::LoadRecordTable().begin(),
                                               common::LoadRecordTable().end());
    for (const unsigned seed : FieldSeeds()) {
        std::mt19937 rng(seed);
        in.ClearErrors();
        prep::ClearCaseTables(ps);
        for (int step = 0; step < 400; ++step) {
            const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
            LanguageStep(rng, in, store, where);
            if (HasFatalFailure()) {
                return;
            }
            WholeReadersStep(rng, folder, where);
            if (HasFatalFailure()) {
                return;
            }

            // A load record, through the preparation's reader and the case
            // reader every program shares.
            const auto& record = loads[std::uniform_int_distribution<std::size_t>(0, loads.size() - 1)(rng)];
            const RandomLine r = MakeLine(rng, record.keyword, record.kinds);
            SCOPED_TRACE(where + " load: " + r.text);
            ASSERT_EQ(common::LoadLineRefusal(r.text), r.refusal);
            std::string line = r.text;
            std::string keyword;
            const std::string scf = ps.ScfPending;
            std::string refusal;
            int count = 0;
            try {
                count = prep::SplitRecordFields(ps, line, keyword);
            } catch (const std::runtime_error& e) {
                refusal = e.what();
            }
            ASSERT_EQ(refusal, r.refusal);
            if (refusal.empty()) {
                ASSERT_EQ(count, int(r.values.size()));
                // The main program splits the line to the same values.
                int mainCount = 0;
                ASSERT_EQ(loads::SplitLoadFields(loadSession, r.text, mainCount), record.keyword);
                ASSERT_EQ(mainCount, count);
                for (std::size_t k = 0; k < r.values.size(); ++k) {
                    ASSERT_EQ(ps.RecordFields[k + 1], float(r.values[k])) << "field " << k + 1;
                    ASSERT_EQ(loadSession.LoadField[k + 1], float(r.values[k])) << "field " << k + 1;
                }
            }
            line = r.text;
            std::string thrown;
            prep::ParseOutcome outcome = prep::ParseOutcome::Ignored;
            std::array<float, 6> udlBefore{};
            for (int k = 0; k < 6; ++k) {
                udlBefore[std::size_t(k)] = ps.loads.ElemUDL(1, k);
            }
            try {
                outcome = prep::ParseLoadRecord(ps, line);
            } catch (const std::runtime_error& e) {
                thrown = e.what();
            }
            if (!r.refusal.empty()) {
                ASSERT_EQ(thrown, r.refusal);
                ASSERT_EQ(ps.ScfPending, scf);
            } else if (!r.notApplied.empty()) {
                // Named as not applied by the preparation and by the main
                // program, with the same words.
                ASSERT_EQ(outcome, prep::ParseOutcome::CannotAct) << thrown;
                ASSERT_EQ(ps.Misfit, r.notApplied);
                ASSERT_EQ(ps.ScfPending, scf);
                std::string mainLine = r.text;
                loads::LoadContext ctx{loadStore, loadSession, prompter};
                ASSERT_FALSE(loads::InterpretLoadCommand(ctx, mainLine));
                ASSERT_EQ(loads::RecordMisfit(loadStore, r.text), r.notApplied);
            } else if (record.keyword == std::string_view("UDL") && r.values[0] == 1) {
                ASSERT_EQ(outcome, prep::ParseOutcome::Stored) << thrown;
                // The code of the uniform load on element 1, as the
                // preparation and the main program store it.
                const double code = r.values.size() >= 5 ? r.values[4] : 1.0;
                // A line of code 3 adds into the projected columns (3..5)
                // alone, any other into the first three alone.
                const int other = code == 3 ? 0 : 3;
                for (int k = 0; k < 3; ++k) {
                    ASSERT_EQ(ps.loads.ElemUDL(1, other + k), udlBefore[std::size_t(other + k)]);
                }
                std::string mainLine = r.text;
                loads::LoadContext ctx{loadStore, loadSession, prompter};
                ASSERT_TRUE(loads::InterpretLoadCommand(ctx, mainLine));
                ASSERT_EQ(loadStore.DistLoadCode[loadStore.DistLoadCount], code);
                loadStore.DistLoadCount = 0;
            }

            // A combination whose factor line holds the random text.
            const auto& row =
                kFieldRows[std::uniform_int_distribution<std::size_t>(0, std::size(kFieldRows) - 1)(rng)];
            const std::string factor = row.text;
            if (factor.find(' ') == std::string::npos && !factor.empty()) {
                const std::string text = " 1 \r\n 3  " + factor + (step % 3 == 0 ? ",5" : "") + "\r\nT\r\n";
                SCOPED_TRACE(where + " combination: " + text);
                std::string why;
                try {
                    const prep::CombinationList c = prep::ParseCombination(text, "C");
                    ASSERT_EQ(c.Lines[0].Factor, float(*row.value));
                } catch (const std::exception& e) {
                    why = e.what();
                }
                const std::string own = testing_support::RowRefusal(2, FieldKind::Real, row);
                if (!own.empty()) {
                    ASSERT_EQ(why, "C line 2: " + own);
                } else if (step % 3 == 0) {
                    ASSERT_EQ(why, "C line 2: the line holds more than a case and its factor: \"5\"");
                } else {
                    ASSERT_EQ(why, "");
                }
            }
        }
    }
}

}  // namespace
