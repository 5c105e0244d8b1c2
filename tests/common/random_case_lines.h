// Random load cases for the seeded tests of cases: lines of every record of
// the one table of load records (common::LoadRecordTable) and the ambient
// line, each field in a form a user writes (a value, 0, a negative value, a
// field not given, a line ended early, a keyword in small letters), several
// lines on one item in the same and in other directions, drawn for a small
// model that the test describes itself: a portal of beams with a brace, a
// shell held at its four corners and two couples.
//
// What each record's first field names and the size of its values are the
// test's own table (kRecordDraws); the records drawn are those of the
// readers' table, so that a record added there is drawn too, and a record
// the test does not describe stops the test naming it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/field_kinds.h"
#include "common/load_case_lines.h"
#include "tests/common/field_rows.h"

namespace case_testing {

// What the first field of a record names.
enum class Item {
    None,           // no item (ACCEL)
    Node,           // any node
    NodeOfFinite,   // a node of a finite element, mostly (NT)
    LineElement,    // a line element (beam)
    FiniteElement,  // an element with a node list (shell)
    Element,        // any element
    Code,           // a geometric property code
    Couple,         // a couple
};

// The test's own description of a record: what its first field names, the
// size of its values, and whether the cases of a combination can carry it
// as a factored sum (a temperature profile sets the temperatures of a chain
// of elements from a file of its own: no combination carries it).
struct RecordDraw {
    std::string_view keyword;
    Item item;
    double scale;
    bool combined = true;
};
inline constexpr RecordDraw kRecordDraws[] = {
    {"ACCEL", Item::None, 10},         {"NF", Item::Node, 1000},        {"EP", Item::LineElement, 1000},
    {"ED", Item::LineElement, 500},    {"UDL", Item::LineElement, 500}, {"FP", Item::FiniteElement, 10000},
    {"TEPR", Item::LineElement, 50},   {"ND", Item::Node, 0.001},       {"NT", Item::NodeOfFinite, 50},
    {"ESTR", Item::LineElement, 1e-4}, {"SEFO", Item::Element, 1000},   {"ETPR", Item::Node, 1, false},
    {"PUDL", Item::Code, 500},         {"PTEMP", Item::Code, 50},       {"PPRESS", Item::Code, 1e5},
    {"CDISP", Item::Couple, 0.001},    {"CFACT", Item::Couple, 1},      {"AMBT", Item::None, 30},
};

inline const RecordDraw* DrawOf(std::string_view keyword)
{
    for (const RecordDraw& d : kRecordDraws) {
        if (d.keyword == keyword) {
            return &d;
        }
    }
    return nullptr;
}

// Every record a case can hold: the records of the readers' table and the
// ambient, which the table of how records combine names besides them.
inline std::vector<std::string> CaseRecordPool()
{
    std::vector<std::string> pool;
    for (const common::LoadRecordKinds& r : common::LoadRecordTable()) {
        pool.emplace_back(r.keyword);
    }
    for (const common::LoadRecordCombining& r : common::LoadCombiningTable()) {
        if (std::find(pool.begin(), pool.end(), r.keyword) == pool.end()) {
            pool.emplace_back(r.keyword);
        }
    }
    for (const std::string& k : pool) {
        if (DrawOf(k) == nullptr) {
            throw std::logic_error("the random cases do not describe the load record " + k +
                                   ": give it a row of kRecordDraws");
        }
    }
    return pool;
}

// The small model the lines are drawn for (RandomCaseModelText).
struct CaseModel {
    std::vector<int> nodes;
    std::vector<int> finiteNodes;                      // the nodes of the shell
    std::vector<int> heldNodes;                        // nodes a restraint holds in every direction
    std::vector<std::pair<int, double>> lineElements;  // label and length, m
    std::vector<int> finiteElements;
    std::vector<int> codes;
    std::vector<int> couples;
    // Labels beyond the model.
    int absentNode = 0, absentElement = 0, absentCode = 0, absentCouple = 0;
};

// The portal: columns 1-2 (element 1) and 4-3 (element 4), 3 m; the beam
// 2-7-3 in two halves (elements 2 and 3, 2 m each); the brace 2-6 (element
// 5, 34^0.5 m), inclined to every axis so that a load per projected length
// differs from one along the member in every direction. Columns and brace
// are tubes of code 1 (0.2 m by 0.01 m), the beam code 2. The shell
// (element 6, type 50, code 3, 0.2 m of concrete) on nodes 1, 4, 6, 5
// stands in the plane Y = 0; nodes 1, 4, 5 and 6 are held in every
// direction. Couple 1 joins node 8 to node 7 at the same
// point, couple 2 is a spring to ground at node 3, both of stiffness
// 1E+06 in every direction.
inline std::string RandomCaseModelText()
{
    const char* lines[] = {"REFORMAT",
                           "NAME,rcases",
                           "TITLE,Portal with a brace, a held shell and two couples",
                           "UNIT,S.I. (m_kg_N_s)",
                           "N,1,0,0,0",
                           "N,2,0,3,0",
                           "N,3,4,3,0",
                           "N,4,4,0,0",
                           "N,5,0,0,3",
                           "N,6,4,0,3",
                           "N,7,2,3,0",
                           "N,8,2,3,0",
                           "REST,1,1,1,1,1,1,1",
                           "REST,4,1,1,1,1,1,1",
                           "REST,5,1,1,1,1,1,1",
                           "REST,6,1,1,1,1,1,1",
                           "GTAB1,1,1,USD,-1,I, 0, 0",
                           "GTAB2,1,.2,.01,.01,1E-05,2E-05,3E-05",
                           "GTAB1,2,1,USD,-2,I, 0, 0",
                           "GTAB2,2,0,0,.005,1E-05,2E-05,3E-05",
                           "GTAB1,3,0,USD,-3,?,0,0",
                           "GTAB2,3,0,0,.2",
                           "MTAB,1,2.0E+11,,.3,7850,1.2E-05,2.75E+08,S275,4.3E+08",
                           "MTAB,2,3.0E+10,,.2,2400,1.0E-05,,CONCRETE",
                           "STAB,1,1E+06,1E+06,1E+06,1E+06,1E+06,1E+06,1,0",
                           "E,1,1,2,0,0,1,1,0,0,0,1",
                           "E,2,2,7,0,0,2,1,0,0,0,1",
                           "E,3,7,3,0,0,2,1,0,0,0,1",
                           "E,4,4,3,0,0,1,1,0,0,0,1",
                           "E,5,2,6,0,0,1,1,0,0,0,1",
                           "S,6,50,4,1,4,6,5,3,2,0,0,0,0",
                           "SC,1,7,8,0,2,1,0",
                           "SC,2,3,3,0,,1,0",
                           "END OF DATA"};
    std::string text;
    for (const char* l : lines) {
        text += std::string(l) + "\r\n";
    }
    return text;
}

inline CaseModel RandomCaseModel()
{
    CaseModel m;
    m.nodes = {1, 2, 3, 4, 5, 6, 7, 8};
    m.finiteNodes = {1, 4, 5, 6};
    m.heldNodes = {1, 4, 5, 6};
    m.lineElements = {{1, 3}, {2, 2}, {3, 2}, {4, 3}, {5, std::sqrt(34.0)}};
    m.finiteElements = {6};
    m.codes = {1, 2, 3};
    m.couples = {1, 2};
    m.absentNode = 9;
    m.absentElement = 7;
    m.absentCode = 4;
    m.absentCouple = 3;
    return m;
}

// How the lines of a case are drawn.
struct DrawRules {
    // A case drawn with strays holds one line that cannot act as written:
    // on an item the model lacks, on an element of a kind its record does
    // not load, with a freedom or curve that names nothing, or of a record
    // a combination cannot carry.
    bool strays = false;
    // A prescribed displacement on a node no restraint holds gives all six
    // freedoms as values, so that which freedoms a case holds is known from
    // its lines whatever a field not given means.
    bool wholeFreeND = false;
    int minLines = 2, maxLines = 10;
};

// One line as drawn: its text, its record, the item its first field names
// (0 for none) and the value each field holds as written (nothing for a
// blank field or one the line ends before).
struct CaseLine {
    std::string text;
    std::string keyword;
    int label = 0;
    std::vector<std::optional<double>> values;  // field 1 first
};

// A number as a case line writes it.
inline std::string NumberText(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// A field's text and the value it means.
struct FieldText {
    std::string text;
    std::optional<double> value;
};

inline int Pick(std::mt19937& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// A value of about `scale`: often 0, often negative, now and then blank (an
// empty field, or one blank), in the forms a user writes.
inline FieldText RandomValue(std::mt19937& rng, double scale, bool blank = true, bool negative = true)
{
    const int form = Pick(rng, 0, 11);
    if (form == 0) {
        return {"0", 0.0};
    }
    if (blank && form == 1) {
        return {"", std::nullopt};
    }
    if (blank && form == 2) {
        return {" ", std::nullopt};
    }
    double v = std::round(std::uniform_real_distribution<double>(0.05, 1.0)(rng) * 1000) / 1000 * scale;
    if (negative && Pick(rng, 0, 2) == 0) {
        v = -v;
    }
    if (form == 3) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3E", v);
        return {buf, std::strtod(buf, nullptr)};
    }
    const std::string text = NumberText(v);
    return {text, std::strtod(text.c_str(), nullptr)};
}

inline FieldText Whole(int v)
{
    return {std::to_string(v), double(v)};
}

// A place along an element of `length`: a tenth of it times 0..10.
inline FieldText Place(int tenths, double length)
{
    const std::string text = NumberText(length * tenths / 10);
    return {text, std::strtod(text.c_str(), nullptr)};
}

template <class T>
const T& OneOf(std::mt19937& rng, const std::vector<T>& v)
{
    return v[std::size_t(Pick(rng, 0, int(v.size()) - 1))];
}

// The label of an item of kind `item`.
inline int ItemLabel(std::mt19937& rng, const CaseModel& m, Item item)
{
    switch (item) {
        case Item::None:
            return 0;
        case Item::Node:
            return OneOf(rng, m.nodes);
        case Item::NodeOfFinite:
            return Pick(rng, 0, 3) == 0 ? OneOf(rng, m.nodes) : OneOf(rng, m.finiteNodes);
        case Item::LineElement:
            return OneOf(rng, m.lineElements).first;
        case Item::FiniteElement:
            return OneOf(rng, m.finiteElements);
        case Item::Element:
            return Pick(rng, 0, 3) == 0 ? OneOf(rng, m.finiteElements) : OneOf(rng, m.lineElements).first;
        case Item::Code:
            return OneOf(rng, m.codes);
        case Item::Couple:
            return OneOf(rng, m.couples);
    }
    return 0;
}

inline double LengthOf(const CaseModel& m, int element)
{
    for (const auto& [e, length] : m.lineElements) {
        if (e == element) {
            return length;
        }
    }
    return 1;
}

// The fields of a line of `keyword` on `label`, from field 2 on (from field
// 1 for a record that names no item). Fields with a meaning of their own
// are drawn by it: the place of a member load on its element, a face and
// its direction kind, a couple's freedom and time curve, a temperature
// profile's group and file, a lumped mass, the pressures of an element; a
// code the test's table of field limits bounds lies within them; every
// other field is a value of the record's size.
inline std::vector<FieldText> RandomFields(std::mt19937& rng, const CaseModel& m, const RecordDraw& d,
                                           std::string_view kinds, int label, const DrawRules& rules,
                                           bool stray)
{
    const std::string keyword(d.keyword);
    const std::vector<common::FieldKind> fieldKinds = common::ExpandFieldKinds(kinds, {keyword});
    const int first = d.item == Item::None ? 1 : 2;
    std::vector<FieldText> f;
    const double length = LengthOf(m, label);
    // ED: a start before its end, or the end left to the element's end.
    const int start = Pick(rng, 0, 9);
    for (int k = first; k <= int(fieldKinds.size()); ++k) {
        const testing_support::FieldLimit* limit = testing_support::LimitOf(keyword, k);
        const common::FieldKind kind = fieldKinds[std::size_t(k - 1)];
        if ((keyword == "EP" && k == 3) || (keyword == "ED" && k == 3)) {
            const int form = Pick(rng, 0, 5);
            f.push_back(form == 0 ? FieldText{"", std::nullopt}
                                  : Place(keyword == "EP" ? Pick(rng, 0, 10) : start, length));
        } else if (keyword == "ED" && k == 4) {
            const int form = Pick(rng, 0, 4);
            f.push_back(form == 0   ? FieldText{"", std::nullopt}
                        : form == 1 ? FieldText{"0", 0.0}
                                    : Place(Pick(rng, start + 1, 10), length));
        } else if (keyword == "FP" && k == 2) {
            f.push_back(Whole(Pick(rng, 1, 6)));
        } else if (keyword == "FP" && k == 3) {
            f.push_back(Pick(rng, 0, 4) == 0 ? FieldText{"", std::nullopt} : Whole(Pick(rng, 1, 3)));
        } else if (keyword == "CDISP" && k == 2) {
            f.push_back(Whole(stray ? OneOf(rng, std::vector<int>{0, 7}) : Pick(rng, 1, 6)));
        } else if (keyword == "CFACT" && k == 2) {
            f.push_back(Whole(stray ? 0 : Pick(rng, 1, 3)));
        } else if (keyword == "ETPR" && k >= 2) {
            f.push_back(Whole(1));
        } else if (keyword == "NF" && k == 8) {
            // A lumped mass is not below 0.
            f.push_back(RandomValue(rng, 100, true, false));
        } else if (keyword == "TEPR" && (k == 3 || k == 5)) {
            f.push_back(RandomValue(rng, 1e5));
        } else if (limit != nullptr && limit->range) {
            const auto [lo, hi] = *limit->range;
            if (limit->blank && Pick(rng, 0, 3) == 0) {
                f.push_back({"", std::nullopt});
            } else {
                int v = Pick(rng, lo, hi);
                while (limit->required && v == 0) {
                    v = Pick(rng, lo, hi);
                }
                f.push_back(Whole(v));
            }
        } else if (common::IsWholeKind(kind)) {
            f.push_back(Whole(Pick(rng, 1, 3)));
        } else {
            f.push_back(RandomValue(rng, d.scale));
        }
    }
    // A prescribed displacement of a free node gives its six freedoms.
    const bool free = std::find(m.heldNodes.begin(), m.heldNodes.end(), label) == m.heldNodes.end();
    if (keyword == "ND" && rules.wholeFreeND && free) {
        for (FieldText& t : f) {
            while (!t.value) {
                t = RandomValue(rng, d.scale);
            }
        }
        return f;
    }
    // Now and then the line ends early: the fields after it are not given.
    // A field that must be given is kept.
    if (Pick(rng, 0, 3) == 0 && f.size() > 1) {
        std::size_t keep = 0;
        for (std::size_t k = 0; k < f.size(); ++k) {
            const testing_support::FieldLimit* limit = testing_support::LimitOf(keyword, int(k) + first);
            if (limit != nullptr && limit->required) {
                keep = k + 1;
            }
        }
        f.resize(std::size_t(Pick(rng, int(keep), int(f.size()))));
    }
    return f;
}

inline std::string_view KindsOf(std::string_view keyword)
{
    for (const common::LoadRecordKinds& r : common::LoadRecordTable()) {
        if (r.keyword == keyword) {
            return r.kinds;
        }
    }
    return "R";  // the ambient: one value, blank for 0
}

// A line of `keyword` on `label`.
inline CaseLine RandomLine(std::mt19937& rng, const CaseModel& m, const std::string& keyword, int label,
                           const DrawRules& rules, bool stray)
{
    const RecordDraw& d = *DrawOf(keyword);
    CaseLine line;
    line.keyword = keyword;
    line.label = label;
    std::vector<FieldText> fields;
    if (d.item != Item::None) {
        fields.push_back(Whole(label));
    }
    const std::vector<FieldText> rest = RandomFields(rng, m, d, KindsOf(keyword), label, rules, stray);
    fields.insert(fields.end(), rest.begin(), rest.end());
    // A keyword as a user may type it.
    std::string head = keyword;
    if (Pick(rng, 0, 9) == 0) {
        std::transform(head.begin(), head.end(), head.begin(),
                       [](unsigned char c) { return char(c | 0x20); });
    }
    line.text = head;
    for (const FieldText& t : fields) {
        line.text += "," + t.text;
        line.values.push_back(t.value);
    }
    return line;
}

// A line that cannot act as written, when the model gives a way to draw one
// for this record: on an item the model lacks, on an element of a kind the
// record does not load, with a freedom or curve that names nothing, or of a
// record no combination carries.
inline std::optional<CaseLine> StrayLine(std::mt19937& rng, const CaseModel& m, const std::string& keyword,
                                         const DrawRules& rules)
{
    const RecordDraw& d = *DrawOf(keyword);
    if (!d.combined) {
        return RandomLine(rng, m, keyword, ItemLabel(rng, m, d.item), rules, true);
    }
    std::vector<int> labels;
    switch (d.item) {
        case Item::None:
            return std::nullopt;
        case Item::Node:
        case Item::NodeOfFinite:
            labels = {m.absentNode};
            break;
        case Item::LineElement:
            labels = {m.absentElement, m.finiteElements.front()};
            break;
        case Item::FiniteElement:
            labels = {m.absentElement, m.lineElements.front().first};
            break;
        case Item::Element:
            labels = {m.absentElement};
            break;
        case Item::Code:
            labels = {m.absentCode};
            break;
        case Item::Couple:
            // A couple of the model with a freedom or curve that names nothing.
            return RandomLine(rng, m, keyword, OneOf(rng, m.couples), rules, true);
    }
    return RandomLine(rng, m, keyword, OneOf(rng, labels), rules, false);
}

// The record lines of a random case: records drawn from the pool, each line
// followed now and then by more lines of its record on the same item; an
// ambient line, a description or a comment among them now and then; with
// strays, one line that cannot act as written. The records no combination
// carries are drawn as strays only.
inline std::vector<CaseLine> RandomCaseLines(std::mt19937& rng, const CaseModel& m,
                                             const std::vector<std::string>& pool, const DrawRules& rules)
{
    std::vector<std::string> plain;
    for (const std::string& k : pool) {
        if (DrawOf(k)->combined) {
            plain.push_back(k);
        }
    }
    std::vector<CaseLine> lines;
    const int count = Pick(rng, rules.minLines, rules.maxLines);
    while (int(lines.size()) < count) {
        const std::string& keyword = OneOf(rng, plain);
        const int label = ItemLabel(rng, m, DrawOf(keyword)->item);
        lines.push_back(RandomLine(rng, m, keyword, label, rules, false));
        // More lines on the same item, in the same or in other directions.
        while (DrawOf(keyword)->item != Item::None && Pick(rng, 0, 2) == 0) {
            lines.push_back(RandomLine(rng, m, keyword, label, rules, false));
        }
        if (Pick(rng, 0, 9) == 0) {
            lines.push_back(
                {Pick(rng, 0, 1) == 0 ? "LDESC,A random case, its lines drawn" : "COM, a comment, 12, -3",
                 "",
                 0,
                 {}});
        }
    }
    if (rules.strays) {
        // Half the strays are of a record no combination carries, where the
        // table has one: few records are.
        std::vector<std::string> uncombined;
        for (const std::string& k : pool) {
            if (!DrawOf(k)->combined) {
                uncombined.push_back(k);
            }
        }
        const bool ofUncombined = !uncombined.empty() && Pick(rng, 0, 1) == 0;
        for (int tries = 0; tries < 20; ++tries) {
            if (auto s = StrayLine(rng, m, OneOf(rng, ofUncombined ? uncombined : pool), rules)) {
                lines.insert(lines.begin() + Pick(rng, 0, int(lines.size())), *s);
                break;
            }
        }
    }
    return lines;
}

// The text of case n holding `lines`.
inline std::string CaseFileText(int n, const std::vector<CaseLine>& lines)
{
    std::string text = "LCASE," + std::to_string(n) + "\r\n";
    for (const CaseLine& l : lines) {
        text += l.text + "\r\n";
    }
    return text + "END OF FILE\r\n";
}

// The lines as a reader of a failure reads them, one a line.
inline std::string LinesText(const std::vector<CaseLine>& lines)
{
    std::string text;
    for (const CaseLine& l : lines) {
        text += "  " + l.text + "\n";
    }
    return text;
}

}  // namespace case_testing
