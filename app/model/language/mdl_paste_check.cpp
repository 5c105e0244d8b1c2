/*
 * Tells which property codes of a model would get different values if a text of model commands
 * were pasted into it. The text's property records are interpreted into a small scratch store
 * instead of the target. Each code is then written out as record text from the scratch store, from
 * an equally built blank store and from the target, and it is reported when the scratch text
 * differs from both others.
 */
#include "app/model/language/mdl_paste_check.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

#include "app/model/language/mdl_interpreter.h"
#include "app/model/language/mdl_writer.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/prompter.h"
#include "common/text.h"

namespace model {

namespace {

// Records that give the values of a property code.
bool IsPropertyRecord(const std::string& keyword)
{
    static const char* const kRecords[] = {"GTAB1", "GTAB2", "GTAB3", "GTAB4", "GTAB5", "GTABP",
                                           "MTAB",  "MTABP", "MTABT", "STAB",  "IC",    "RC"};
    return std::any_of(std::begin(kRecords), std::end(kRecords), [&](const char* k) { return keyword == k; });
}

// A store as small as the property tables allow, holding nothing yet.
std::unique_ptr<ModelStore> PropertyStore(const ModelStore& like)
{
    // Property and named-set limits follow the target, so the same code numbers fit; the other
    // tables stay tiny because only property records are run here.
    Capacities caps;
    caps.MaxProps = like.MaxProps;
    caps.MaxNamedSets = like.MaxNamedSets;
    caps.MaxElems = 10;
    caps.MaxNodes = 10;
    caps.MaxCouples = 10;
    caps.MaxLoadEntries = 10;
    auto s = std::make_unique<ModelStore>(caps);
    s->InitModelStore();
    if (like.PipeTablesPresent == 1 && !like.GeomExt1.Empty()) {
        s->AllocPipeTables(0);
        s->PipeTablesPresent = 1;
    }
    return s;
}

using CodeText = std::function<std::string(ModelStore&, int)>;

struct PropertyKind {
    const char* name;
    // A pointer to member, so that one loop can read the same count from both the scratch store
    // and the target.
    std::int16_t ModelStore::*count;
    CodeText text;
};

}  // namespace

std::vector<std::string> PropertiesReplacedByPaste(ModelStore& target, const std::filesystem::path& text)
{
    std::ifstream in(common::ResolveNoCase(text), std::ios::binary);
    if (!in) {
        throw common::FileError("The file " + text.string() + " cannot be read");
    }
    std::unique_ptr<ModelStore> pasted = PropertyStore(target);
    // Shows how a code reads when no record has given it.
    const std::unique_ptr<ModelStore> blank = PropertyStore(target);
    common::ScriptedPrompter quiet;
    MdlInterpreter interpreter(*pasted, quiet);
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode keeps the carriage return of a CRLF line end, which would otherwise stick to
        // the last field.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Without a comma, find gives npos and the whole line is the keyword.
        const std::string keyword = common::UCase(common::Trim(line.substr(0, line.find(','))));
        if (IsPropertyRecord(keyword)) {
            interpreter.InterpretModelCommand(line);  // a line it refuses changes nothing
        }
    }

    const PropertyKind kinds[] = {
        {"Geom", &ModelStore::GeomCount,
         [](ModelStore& s, int g) {
             MdlOutput out(s);
             WriteMdlGeomCode(out, g, true);
             return out.text;
         }},
        {"Material", &ModelStore::MatCount,
         [](ModelStore& s, int m) {
             MdlOutput out(s);
             WriteMdlMaterial(out, m);
             return out.text;
         }},
        {"Couple property", &ModelStore::CouplePropCount,
         [](ModelStore& s, int k) { return MdlCouplePropRecord(s, k); }},
        {"Integer constant", &ModelStore::IntConstCount,
         [](ModelStore& s, int k) { return MdlIntConstRecord(s, k); }},
        {"Real constant", &ModelStore::RealConstCount,
         [](ModelStore& s, int k) { return MdlRealConstRecord(s, k); }},
    };
    std::vector<std::string> replaced;
    for (const PropertyKind& kind : kinds) {
        // Codes past the target's count replace nothing: with 5 pasted and 3 in the target, only 1
        // to 3 are compared.
        const int last = std::min((*pasted).*kind.count, target.*kind.count);
        for (int c = 1; c <= last; ++c) {
            const std::string given = kind.text(*pasted, c);
            // A code the text does not give keeps the target's values.
            if (given != kind.text(*blank, c) && given != kind.text(target, c)) {
                replaced.push_back(std::string(kind.name) + " " + std::to_string(c));
            }
        }
    }
    return replaced;
}

}  // namespace model
