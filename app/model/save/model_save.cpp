#include "app/model/save/model_save.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "app/model/files/derived_files.h"
#include "app/model/files/model_files.h"
#include "app/model/language/mdl_writer.h"
#include "app/model/save/save_stage.h"
#include "app/model/save/solver_values.h"
#include "app/model/store/comb_sort.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/pipe_params.h"
#include "app/model/store/restraints.h"
#include "common/errors.h"
#include "common/file_handle.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/records.h"
#include "common/run_lock.h"
#include "common/settings.h"
#include "common/text.h"

namespace model {

namespace {

namespace fs = std::filesystem;

// Caps of the repeated check messages, so that a badly broken model does not
// bury the user in boxes.
constexpr int kNodeMessageLimit = 11;
constexpr int kBendMessageLimit = 5;
constexpr int kTaperMessageLimit = 11;
constexpr int kZeroLengthMessageLimit = 11;

// A label as the messages carry it: a leading blank for the sign, the digits.
std::string SaveLabel(int n)
{
    return common::Str(std::int32_t(n));
}

std::tm LocalNow(const SaveHooks& hooks)
{
    if (hooks.Now) {
        return hooks.Now();
    }
    const std::time_t t = std::time(nullptr);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

class Checks {
public:
    Checks(common::Prompter& p, SaveResult& r) : prompter_(p), result_(r) {}
    void Show(const std::string& text)
    {
        result_.Messages.push_back(text);
        prompter_.Message(text, kSaveTitle);
    }

private:
    common::Prompter& prompter_;
    SaveResult& result_;
};

// Sorts the restraint table by node (the comb sort fixes the order of
// entries that share a node) and reports entries without a node.
void SortAndCheckRestraints(ModelStore& s, Checks& checks)
{
    const int count = s.RestCount;
    if (count < 1 || count > s.RestNode.Hi()) {
        return;
    }
    common::Array1<std::int16_t> index(0, count);
    for (int i = 1; i <= count; ++i) {
        index[i] = std::int16_t(i);
    }
    CombSortIndex(s.RestNode, index, 1, std::int16_t(count));
    const common::Array1<std::int16_t> nodes = s.RestNode;
    const common::Array2<std::int16_t> codes = s.RestCodes;
    for (int i = 1; i <= count; ++i) {
        s.RestNode[i] = nodes[index[i]];
        for (int j = 1; j <= 6; ++j) {
            s.RestCodes(j, i) = codes(j, index[i]);
        }
    }
    for (int i = 1; i <= count; ++i) {
        if (s.RestNode[i] < 1 || s.RestNode[i] > s.NodeCount) {
            checks.Show(" Fatal Error No Node defined in Restraint No" + SaveLabel(i));
        }
    }
}

// A restraint entry holding no direction restrains nothing and is a fault of
// the model: the save names each such entry and is refused before anything is
// written, until the user gives it a direction or deletes it. True when the
// save may go on.
bool RestraintsHoldDirections(const ModelStore& s, Checks& checks, SaveResult& result)
{
    const int count = std::min<int>(s.RestCount, RestraintBound(s));
    std::string named;
    for (int i = 1; i <= count; ++i) {
        std::array<std::int16_t, 7> codes{};
        for (int j = 1; j <= 6; ++j) {
            codes[std::size_t(j)] = s.RestCodes(j, i);
        }
        if (!HoldsADirection(codes)) {
            named += std::string(named.empty() ? "" : "\r") +
                     " Fatal Error No Restraint Direction Defined in Restained Node" +
                     SaveLabel(s.RestNode[i]);
        }
    }
    if (named.empty()) {
        return true;
    }
    const std::string refused =
        "The model has not been saved: give each restraint named a direction, or delete it, and save again";
    checks.Show(named + "\r" + refused);
    result.Failed.push_back(refused);
    return false;
}

// The nodes element e names that the model does not have: labels beyond
// NodeCount, and those the preparation found holding no node, each once in
// the element's order.
std::vector<std::int16_t> MissingNodes(const ModelStore& s, const PreparedModel& prepared, int e)
{
    std::vector<std::int16_t> named = {s.ElemNode1[e], s.ElemNode2[e], s.ElemNode3[e]};
    if (s.ElemType[e] >= 30) {
        for (int k = 1; k <= s.ElemNodeCount[e] && k <= s.ElemNodes.Hi1(); ++k) {
            named.push_back(s.ElemNodes(k, e));
        }
    }
    const auto found = prepared.UndefinedNodes.find(std::int16_t(e));
    std::vector<std::int16_t> missing;
    for (const std::int16_t n : named) {
        const bool undefined = n > s.NodeCount || (found != prepared.UndefinedNodes.end() &&
                                                   std::find(found->second.begin(), found->second.end(), n) !=
                                                       found->second.end());
        if (undefined && std::find(missing.begin(), missing.end(), n) == missing.end()) {
            missing.push_back(n);
        }
    }
    return missing;
}

// The report of an element on nodes the model does not have: which nodes,
// and that the solver will not take the model so.
std::string NodesNotDefinedText(int e, const std::vector<std::int16_t>& nodes)
{
    std::string text = "Nodes for Element " + SaveLabel(e) + " not defined: node";
    text += nodes.size() > 1 ? "s " : " ";
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        text += (i > 0 ? ", " : "") + std::to_string(nodes[i]);
    }
    return text + "\rThe solver will refuse the model until these nodes are defined";
}

// Raises the property counters to the codes in use (new materials get blank
// names), reports elements and couples naming missing nodes, and says whether
// an element has pipe parameters.
bool RaiseCountsAndCheckNodes(ModelStore& s, const PreparedModel& prepared, Checks& checks)
{
    int shown = 0;
    bool pipes = false;
    for (int e = 1; e <= s.ElementCount; ++e) {
        const std::vector<std::int16_t> missing = MissingNodes(s, prepared, e);
        if (!missing.empty() && shown++ < kNodeMessageLimit) {
            checks.Show(NodesNotDefinedText(e, missing));
        }
        if (s.ElemGeom[e] > s.GeomCount && s.ElemGeom[e] <= s.GeomArea.Hi()) {
            s.GeomCount = s.ElemGeom[e];
        }
        if (s.ElemMat[e] > s.MatCount && s.ElemMat[e] <= s.MatE.Hi()) {
            for (int m = s.MatCount + 1; m <= s.ElemMat[e]; ++m) {
                s.MatName[m] = std::string(8, ' ');
            }
            s.MatCount = s.ElemMat[e];
        }
        if (s.ElemHasPipeParams[e] > 0) {
            pipes = true;
        }
    }
    for (int c = 1; c <= s.CoupleCount; ++c) {
        if ((s.CoupleNode1[c] > s.NodeCount || s.CoupleNode2[c] > s.NodeCount) &&
            shown++ < kNodeMessageLimit) {
            checks.Show("Nodes for Spring/Couple" + SaveLabel(c) + " not defined");
        }
        if (s.CoupleProp[c] > s.CouplePropCount && s.CoupleProp[c] <= s.StabFlag.Hi()) {
            s.CouplePropCount = s.CoupleProp[c];
        }
    }
    return pipes;
}

// The placeholder nodes the preparation gave to removed couples are taken
// back (a standing couple on one node goes to ground, so none is cleared
// here: every removal went through the store's one removal, which named what
// it took); a couple in a coordinate system takes its direction from the
// system.
void SettleCouples(ModelStore& s, const PreparedModel& prep)
{
    for (int c = 1; c <= s.CoupleCount; ++c) {
        const std::int16_t ground = prep.CoupleGroundNode.InRange(c) ? prep.CoupleGroundNode[c] : 0;
        if (s.CoupleNode1[c] == s.CoupleNode2[c] && ground == 0) {
            s.CoupleNode1[c] = 0;
            s.CoupleNode2[c] = 0;
        }
        if (s.CoupleF2[c] > 0) {
            s.CoupleRot[c] = 0;
        }
    }
}

std::vector<std::string> ReadLines(const fs::path& path)
{
    std::vector<std::string> lines;
    common::TextReader r(path);
    while (auto line = r.ReadLine()) {
        lines.push_back(*line);
    }
    return lines;
}

bool DiscFull(const std::string& what)
{
    return what.find(common::ErrorText(ENOSPC)) != std::string::npos;
}

// The bend warning names the radius it means when the element's fittings
// record (types 1 to 5 are bends) holds a radius of its own: the bend
// dialog keeps its radius there, but the analysis takes the element's Bend
// Radius, field 13 of its E record.
std::string BendRadiusMessage(const ModelStore& store, const PipeParamSource& pipeParams, std::int16_t e)
{
    std::string text = "Bend radius for E " + SaveLabel(e) + " invalid";
    const std::int16_t type = store.ElemHasPipeParams[e];
    if (type < 1 || type > 5) {
        return text;
    }
    const PipeParamRecord r = pipeParams(e);
    if (r.Type < 1 || r.Type > 5 || !(r.BendRadius > 0) || !std::isfinite(r.BendRadius)) {
        return text;
    }
    return text + ": the element's Bend Radius (Beam Element Definition, field 13 of its E record) is " +
           common::PlainFormSingle(store.ElemBendRadius[e]) + ", less than its length / 1.42 (" +
           common::PlainFormSingle(store.ElemLength[e] / 1.42f) + "); the radius " +
           common::PlainFormSingle(r.BendRadius) + " of its bend coefficients (PPARAM) is not used for it";
}

}  // namespace

namespace {

// The user kept the set another session saved: the save stops there.
struct SaveDeclined {};

constexpr const char* kKeptOtherSaveText =
    "The model has not been saved: the set saved by another session was kept";

// A set saved by another session since this one read or saved the model is
// replaced only when the user says so.
bool MayReplaceSetOnDisc(const ModelStore& store, common::Prompter& prompter)
{
    const std::string onDisc = SetFingerprint(store.ModelPath);
    if (store.SetOnDisc.empty() || onDisc == store.SetOnDisc ||
        store.SetOnDisc.rfind(store.ModelPath + "|", 0) != 0) {
        return true;
    }
    // A set deleted meanwhile is saved again only when the user says so too.
    const bool deleted = onDisc.empty();
    return prompter.Ask("The model " + store.ModelName + " (" + store.ModelPath +
                            (deleted ? ") was deleted since it was read here.\r\r"
                                       "Save it again under that name ?\r"
                                       "(No leaves it deleted; this model stays unsaved)"
                                     : ") was saved by another session since it was read here.\r\r"
                                       "Replace the set saved there with this one ?\r"
                                       "(No keeps the saved set; this model stays unsaved)"),
                        kSaveTitle, common::Buttons::YesNo, common::Icon::Exclamation,
                        common::Answer::No) == common::Answer::Yes;
}

// The bytes of a file; nullopt when it cannot be read.
std::optional<std::string> FileBytes(const fs::path& path)
{
    try {
        const std::vector<std::uint8_t> bytes = common::ReadAllBytes(path);
        return std::string(bytes.begin(), bytes.end());
    } catch (const common::FileError&) {
        return std::nullopt;
    }
}

// Marks in `stage` the purge of the model's results: every file of
// AnalysisFiles and the result flags of its two indexes. Returns the files
// that go.
std::vector<fs::path> StageResultPurge(SaveStage& stage, const ModelStore& store)
{
    const std::vector<fs::path> files = AnalysisFiles(store.ModelPath, "*");
    for (const fs::path& f : files) {
        stage.Delete(f);
    }
    const std::pair<const char*, int> indexes[] = {{".NSS", 2}, {".NSP", 0}};
    for (const auto& [ext, firstFlag] : indexes) {
        const fs::path target = common::ResolveNoCase(common::ModelFile(store.ModelPath, ext));
        const fs::path staged = stage.Stage(target);
        if (common::FileExistsNoCase(target)) {
            common::CopyFileReplace(target, staged);
        }
        ClearResultFlags(staged, firstFlag, store.MaxNamedSets);
    }
    return files;
}

// True when a set is in place and a file staged for a target that the
// analysis reads differs from the one there: the results made for the set in place are then not the
// new set's. The header (names, texts, save date), the definition texts and
// the window's options are read by no analysis.
bool AnalysedFilesChange(SaveStage& stage, const std::string& modelPath)
{
    // Without a set in place there is none to replace: results beside it
    // were made for no set this save knows of, and stay.
    if (!common::FindFileNoCase(common::ModelFile(modelPath, ".XSZ"))) {
        return false;
    }
    constexpr std::string_view kNotAnalysed[] = {".XSZ", ".MDL", ".MLA", ".XOP"};
    for (const fs::path& target : stage.Targets()) {
        const std::string ext = common::UCase(target.extension().string());
        if (std::find(std::begin(kNotAnalysed), std::end(kNotAnalysed), ext) != std::end(kNotAnalysed)) {
            continue;
        }
        const std::optional<fs::path> old = common::FindFileNoCase(target);
        if (!old || FileBytes(*old) != FileBytes(stage.Stage(target))) {
            return true;
        }
    }
    return false;
}

// What the save does with the definition texts that stand beside the model.
struct TextPlan {
    // The bytes kept as .MLA; none: .MLA stays as it is.
    std::optional<std::string> Keep;
    // Every spelling of .MDL that the commit replaces, with its bytes as
    // they were when the plan was made: the commit checks them again once
    // they are set aside.
    std::vector<std::pair<std::string, std::string>> Replaced;
};

// True when the texts noted in the store are this model's: noted for
// another model (before a Save As or New), or not at all (a model built in
// memory), they say nothing of these.
bool TextsNoted(const ModelStore& store, const fs::path& canonical)
{
    const fs::path from(store.TextReadFrom);
    return !store.TextReadFrom.empty() && from.parent_path() == canonical.parent_path() &&
           common::SameNameNoCase(from.filename().string(), canonical.filename().string());
}

// The definition texts: the save replaces only the text under the exact name
// it writes (`canonical`), kept as .MLA as the bytes that were read, and
// never unkept (see NoteDefinitionTexts); a text under another spelling is a
// file the user keeps beside the model, which the save leaves as it stands.
// Throws SaveDeclined when the user keeps a changed text.
TextPlan PlanDefinitionTexts(const ModelStore& store, const fs::path& canonical, bool otherSetReplaced,
                             const std::vector<fs::path>& replacedFiles, common::Prompter& prompter,
                             SaveResult& result)
{
    const bool noted = TextsNoted(store, canonical);
    const std::string canonicalName = canonical.filename().string();
    const std::string readFrom = fs::path(store.TextReadFrom).filename().string();
    auto notedBytes = [&](const std::string& name) -> const std::string* {
        for (const auto& [path, bytes] : store.TextsOnDisc) {
            if (noted && fs::path(path).filename().string() == name) {
                return &bytes;
            }
        }
        return nullptr;
    };
    TextPlan plan;
    std::optional<std::string> standing, otherSetText;
    bool changed = false;
    for (const auto& [path, bytes] : ReadDefinitionTexts(store.ModelPath)) {
        const std::string name = fs::path(path).filename().string();
        if (name != canonicalName) {
            continue;
        }
        plan.Replaced.emplace_back(name, bytes);
        // A text the user allowed a Save As to replace goes with the set it
        // stood beside.
        if (std::any_of(replacedFiles.begin(), replacedFiles.end(),
                        [&name](const fs::path& f) { return f.filename().string() == name; })) {
            continue;
        }
        standing = bytes;
        const std::string* seen = notedBytes(name);
        if (!noted) {
        } else if (otherSetReplaced) {
            // The text of the set another session saved, which the user
            // chose to replace: kept as .MLA as that set's text.
            otherSetText = bytes;
        } else if (seen == nullptr || *seen != bytes) {
            changed = true;
        }
    }
    if (!noted) {
        // A model that read no text of its own keeps the text that stands
        // under the name it writes as .MLA. The text of a set a Save As
        // replaces goes with that set: it is another model's.
        plan.Keep = standing;
        return plan;
    }
    if (changed) {
        const std::string kept = fs::path(common::ModelFile(store.ModelPath, ".MLA")).filename().string();
        if (prompter.Ask(canonicalName +
                             " was written or changed since the model was read here.\r\r"
                             "Replace it with the text of this model ?\r(Yes keeps it as " +
                             kept + "; No leaves it in place and this model unsaved)",
                         kSaveTitle, common::Buttons::YesNo, common::Icon::Exclamation,
                         common::Answer::No) != common::Answer::Yes) {
            result.Failed.push_back(canonicalName +
                                    " was written or changed since the model was read here: it is left in "
                                    "place and the model has not been saved");
            throw SaveDeclined();
        }
        plan.Keep = standing;
        return plan;
    }
    if (otherSetText) {
        plan.Keep = otherSetText;
    } else if (const std::string* read = notedBytes(readFrom)) {
        // The set's own text, written by its save, is no text a user wrote:
        // a kept text that stands (the one the model was made from) stays.
        if (!BearsSetStamp(store.ModelPath, *read) ||
            !common::FindFileNoCase(common::ModelFile(store.ModelPath, ".MLA"))) {
            plan.Keep = *read;
        }
    }
    return plan;
}

// The check of the commit: the texts set aside are the ones planned for,
// byte for byte; a text written since is put back with the rest of the set.
void CheckTextsSetAside(const TextPlan& plan, const fs::path& canonical,
                        const std::vector<std::pair<fs::path, fs::path>>& setAside)
{
    for (const auto& [original, backup] : setAside) {
        const std::string name = original.filename().string();
        if (!common::SameNameNoCase(name, canonical.filename().string())) {
            continue;
        }
        const auto planned = std::find_if(plan.Replaced.begin(), plan.Replaced.end(),
                                          [&name](const auto& r) { return r.first == name; });
        const std::optional<std::string> bytes = FileBytes(backup);
        if (planned == plan.Replaced.end() || !bytes || *bytes != planned->second) {
            throw common::FileError(name +
                                    " was written or changed while the model was being saved: it is "
                                    "left in place");
        }
    }
}

// The run locks this program holds for saves, by model path, with how many
// saves hold each.
std::mutex heldRunsMutex;
std::map<std::string, std::pair<std::unique_ptr<common::ModelRunLock>, int>> heldRuns;

}  // namespace

bool BearsSetStamp(const std::string& modelPath, const std::string& text)
{
    const std::optional<fs::path> xsz = common::FindFileNoCase(common::ModelFile(modelPath, ".XSZ"));
    if (!xsz) {
        return false;
    }
    try {
        ModelStore scratch;
        const XszHeader header = ReadXszFile(*xsz, scratch);
        return !header.SaveDate.empty() && !header.SaveTime.empty() &&
               text.find("\nDATE," + header.SaveDate + "\r\n") != std::string::npos &&
               text.find("\nTIME," + header.SaveTime + "\r\n") != std::string::npos;
    } catch (const std::exception&) {
        return false;
    }
}

std::string FileNamesText(const std::vector<fs::path>& files)
{
    std::string out;
    for (std::size_t i = 0; i < files.size(); ++i) {
        out += (i == 0 ? "" : i + 1 == files.size() ? " and " : ", ") + files[i].filename().string();
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> ReadDefinitionTexts(const std::string& modelPath)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const fs::path& p : common::AllSpellings(common::ModelFile(modelPath, ".MDL"))) {
        if (std::optional<std::string> bytes = FileBytes(p)) {
            out.emplace_back(p.string(), std::move(*bytes));
        }
    }
    return out;
}

void NoteDefinitionTexts(ModelStore& store, const fs::path& readFrom)
{
    store.TextsOnDisc = ReadDefinitionTexts(store.ModelPath);
    const fs::path canonical(common::ModelFile(store.ModelPath, ".MDL"));
    store.TextReadFrom = readFrom.string();
    for (const auto& [path, bytes] : store.TextsOnDisc) {
        if (store.TextReadFrom.empty() &&
            (fs::path(path).filename() == canonical.filename() || store.TextsOnDisc.size() == 1)) {
            store.TextReadFrom = path;
        }
    }
    if (store.TextReadFrom.empty()) {
        // No text stands, or only hand-written spellings beside each other:
        // the save names the model's own text.
        store.TextReadFrom = canonical.string();
    }
}

SaveRunHold::SaveRunHold(const std::string& modelPath) : key_(modelPath)
{
    const std::lock_guard<std::mutex> guard(heldRunsMutex);
    auto& held = heldRuns[key_];
    if (held.second == 0) {
        try {
            held.first = std::make_unique<common::ModelRunLock>(modelPath);
        } catch (const common::RunInProgress& busy) {
            heldRuns.erase(key_);
            throw common::RunInProgress(
                "The model " + modelPath +
                    " is being prepared, solved or saved by another run: its files cannot be "
                    "changed until that run has ended" +
                    common::HolderSentence(busy),
                busy.Holder());
        } catch (...) {
            heldRuns.erase(key_);
            throw;
        }
    }
    ++held.second;
}

SaveRunHold::~SaveRunHold()
{
    const std::lock_guard<std::mutex> guard(heldRunsMutex);
    const auto it = heldRuns.find(key_);
    if (it != heldRuns.end() && --it->second.second == 0) {
        heldRuns.erase(it);
    }
}

bool PurgeModelResults(ModelStore& store, common::Prompter& prompter)
{
    constexpr const char* kTitle = "Purge Results";
    if (store.ModelPath.empty()) {
        prompter.Message("Purge Results: no model is open; nothing was deleted.", kTitle);
        return false;
    }
    SaveStage stage;
    std::vector<fs::path> removed;
    try {
        const SaveRunHold running(store.ModelPath);
        const ModelWriteLock writing(store.ModelPath);
        const Recovery recovered = RecoverCommit(store.ModelPath);
        if (recovered != Recovery::Nothing) {
            prompter.Message(RecoveryText(recovered, store.ModelPath), kTitle);
        }
        stage.SetJournal(common::ModelFile(store.ModelPath, kCommitJournalExt));
        removed = StageResultPurge(stage, store);
        stage.Commit();
    } catch (const common::RunInProgress& busy) {
        prompter.Message("Purge Results: the model " + store.ModelPath +
                             " is being prepared, solved or saved by another run" +
                             common::HolderSentence(busy) + "\rNothing was deleted.",
                         kTitle, common::Icon::Exclamation);
        return false;
    } catch (const std::exception& e) {
        stage.Discard();
        prompter.Message(std::string("Purge Results: ") + e.what() + "\rNothing was deleted.", kTitle,
                         common::Icon::Exclamation);
        return false;
    }
    prompter.Message(removed.empty() ? "Purge Results: " + store.ModelName + " had no results to remove."
                                     : "Purge Results: the results of " + store.ModelName +
                                           " were removed (" + FileNamesText(removed) + ").",
                     kTitle);
    return true;
}

SaveResult SaveModel(ModelStore& store, PreparedModel& prepared, common::Prompter& prompter,
                     const SaveOptions& options)
{
    SaveResult result;
    Checks checks(prompter, result);
    const std::tm now = LocalNow(options.hooks);
    if (store.ModelName.empty() || store.ModelDir.empty()) {
        const std::string what = "The model has no name or folder to be saved under";
        result.Failed.push_back(what);
        prompter.Message(what, kSaveTitle);
        return result;
    }
    if (!RestraintsHoldDirections(store, checks, result)) {
        return result;
    }
    store.ModelPath = store.ModelDir + "/" + store.ModelName;
    auto file = [&](const char* ext) { return ModelFilePath(store, ext); };

    SaveStage stage;
    AxisWork work;
    bool keptDate = false;
    bool setWritten = false;
    try {
        // No run of the model may read its files while they are replaced.
        const SaveRunHold running(store.ModelPath);
        // No other save of this model may run until the last file is in place.
        const ModelWriteLock writing(store.ModelPath);
        // A save of this model killed inside its commit is finished first.
        const Recovery recovered = RecoverCommit(store.ModelPath);
        if (recovered != Recovery::Nothing) {
            prompter.Message(RecoveryText(recovered, store.ModelPath), kSaveTitle);
        }
        stage.SetJournal(file(kCommitJournalExt));
        stage.AfterMove = options.AfterCommitMove;
        const std::string setRead = store.SetOnDisc;
        if (!MayReplaceSetOnDisc(store, prompter)) {
            result.Failed.push_back(kKeptOtherSaveText);
            throw SaveDeclined();
        }
        const std::string setNow = SetFingerprint(store.ModelPath);
        const bool otherSetReplaced =
            setRead.rfind(store.ModelPath + "|", 0) == 0 && !setNow.empty() && setNow != setRead;
        const fs::path canonicalText = file(".MDL");
        const TextPlan texts = PlanDefinitionTexts(store, canonicalText, otherSetReplaced,
                                                   options.ReplacedFiles, prompter, result);
        stage.CheckSetAside = [&texts, &canonicalText](const auto& setAside) {
            CheckTextsSetAside(texts, canonicalText, setAside);
        };
        // Every question is answered and every lock held: what the caller
        // carries is written now, and stands only with this commit.
        std::vector<fs::path> carryRecords;
        if (options.hooks.BeforeWrites) {
            carryRecords = options.hooks.BeforeWrites();
        }
        // The wave time history and added-mass files are made outside the
        // system for the set before; they go with this commit and are named.
        for (const char* ext : {".WTHist", ".WMass"}) {
            std::error_code ec;
            if (fs::exists(file(ext), ec)) {
                result.OutsideRemoved.push_back(file(ext));
            }
            stage.Delete(file(ext));
        }

        SortAndCheckRestraints(store, checks);
        WriteXyzFile(stage.Stage(file(".XYZ")), store);
        WriteXzyFile(stage.Stage(file(".XZY")), store);
        WriteXctFile(stage.Stage(file(".XCT")), store);

        // The element order of the wavefront optimiser no longer holds once
        // the connectivity is written anew.
        stage.Delete(file(".XRE"));
        const std::vector<XecOffsetEntry> offsets = CollectOffsetEntries(store);
        const RigidLinks links = RigidLinkOffsets(store, work);
        for (const std::string& p : links.Problems) {
            checks.Show(p);
        }
        const bool pipes = RaiseCountsAndCheckNodes(store, prepared, checks);
        // .XEC holds the taper as the user gave it; the section values of .XE2
        // turn a depth taper of equal moments into a uniform one later, and the
        // definition text keeps that, so the next save writes it here too.
        WriteXecFile(stage.Stage(file(".XEC")), store, offsets, &prepared.CoupleGroundNode);
        WriteXcoFile(stage.Stage(file(".XCO")), store);
        WriteXenFile(stage.Stage(file(".XEN")), store);

        if (options.KeepSaveDate != nullptr && *options.KeepSaveDate == 1) {
            keptDate = true;
        } else {
            store.SaveDate = common::ShortDateText(now);
            store.SaveTime = common::LongTimeText(now);
        }
        WriteXszFile(stage.Stage(file(".XSZ")), store);
        WriteXopFile(stage.Stage(file(".XOP")), store);
        WriteXptFile(stage.Stage(file(".XPT")), store);

        const std::vector<std::int16_t> bends = WriteXe1File(stage.Stage(file(".XE1")), store, work, links);

        std::optional<common::RecordFile> xep;
        {
            // A folder under the fittings file's name would stop the next read.
            std::error_code ec;
            const auto found = common::FindFileNoCase(file(".XEP"));
            const fs::path at = found.value_or(file(".XEP"));
            if (pipes && fs::exists(at, ec) && !fs::is_regular_file(at, ec)) {
                throw common::FileError("Model file " + at.filename().string() +
                                        " is not a file: the fittings records cannot be read from it");
            }
            if (found) {
                xep.emplace(OpenPipeParamFile(*found, common::OpenMode::Read));
            }
        }
        const PipeParamSource pipeParams = [&xep](std::int32_t e) {
            return xep ? ReadPipeParams(*xep, e) : PipeParamRecord{};
        };
        for (std::size_t i = 0; i < bends.size() && int(i) < kBendMessageLimit; ++i) {
            checks.Show(BendRadiusMessage(store, pipeParams, bends[i]));
        }
        for (std::size_t i = 0; i < prepared.ZeroLengthElements.size() && int(i) < kZeroLengthMessageLimit;
             ++i) {
            checks.Show("Element" + SaveLabel(prepared.ZeroLengthElements[i]) +
                        " has no length: its two nodes lie at the same point");
        }
        for (const std::string& p : prepared.Problems) {
            checks.Show(p);
        }
        if (pipes) {
            // Records of zeros in place of lost ones would be read back as
            // fittings that nobody gave.
            if (!xep) {
                throw common::FileError("Model file " + file(".XEP").filename().string() +
                                        " is missing: the fittings records of the elements flagged with "
                                        "fittings cannot be saved");
            }
            WriteXepsFile(stage.Stage(file(".XEPS")), store, *xep);
        }

        WriteXfnFile(stage.Stage(file(".XFN")), store, work);
        const std::vector<std::int16_t> tapers =
            WriteXe2File(stage.Stage(file(".XE2")), store, prepared.CoupleGroundNode, pipeParams);
        for (std::size_t i = 0; i < tapers.size() && int(i) < kTaperMessageLimit; ++i) {
            checks.Show("No such Geom Property Code for element" + SaveLabel(tapers[i]));
        }
        WriteXe5File(stage.Stage(file(".XE5")), store, work);
        WriteXe4File(stage.Stage(file(".XE4")), store);
        WriteXrnFile(stage.Stage(file(".XRN")), store);

        if (store.PipeTablesPresent != 1) {
            stage.Delete(file(".XPM"));
            stage.Delete(file(".XPL"));
        } else if (!store.GeomExt1.Empty() && !store.MatExt1.Empty()) {
            WriteXpmFile(stage.Stage(file(".XPM")), store);
            WriteXplFile(stage.Stage(file(".XPL")), store);
        }
        // Pipework tables announced by the model but not read into memory
        // leave their files as they are.
        stage.Delete(file(".MTM"));

        // The text kept as .MLA is the one the model was read from, as the
        // bytes that were read.
        std::vector<std::string> oldText;
        if (texts.Keep) {
            if (store.KeepMdlLayout == 1) {
                common::TextReader r = common::TextReader::FromString(*texts.Keep);
                while (auto line = r.ReadLine()) {
                    oldText.push_back(*line);
                }
            }
            common::WriteFileAtomic(stage.Stage(file(".MLA")), *texts.Keep);
        } else if (store.KeepMdlLayout == 1) {
            if (const auto oldMla = common::FindFileNoCase(file(".MLA"))) {
                oldText = ReadLines(*oldMla);
            }
        }

        SettleCouples(store, prepared);
        const std::string text = WriteModelDefinition(store, oldText, now, pipeParams);
        common::WriteFileAtomic(stage.Stage(file(".MDL")), text);
        // The definition writer names a user's own section ("USD", minus its
        // code) in the text and in the store: .XEL is written after it, so
        // that the set holds the codes as the text reads back.
        WriteXelFile(stage.Stage(file(".XEL")), store);
        xep.reset();

        // The results go in the save's commit, after its questions and under
        // its locks: a save declined, refused or failed removes none.
        bool setChanged = false;
        if (options.PurgeResults) {
            result.ResultsRemoved = StageResultPurge(stage, store);
        } else if (!AnalysisFiles(store.ModelPath, "*").empty() &&
                   AnalysedFilesChange(stage, store.ModelPath)) {
            setChanged = true;
            result.ResultsRemoved = StageResultPurge(stage, store);
        }
        // The files a Save As replaces go in the same commit; the results
        // among them were made for the set replaced and are not named again.
        for (const fs::path& f : options.ReplacedFiles) {
            if (!stage.Holds(f)) {
                stage.Delete(f);
            }
            std::erase(result.ResultsRemoved, f);
        }
        for (const fs::path& f : carryRecords) {
            if (!stage.Holds(f)) {
                stage.Delete(f);
            }
        }

        stage.Commit();
        setWritten = true;
        if (!result.OutsideRemoved.empty()) {
            prompter.Message(FileNamesText(result.OutsideRemoved) +
                                 (result.OutsideRemoved.size() == 1 ? " was" : " were") +
                                 " made outside the system for the model set before this save and " +
                                 (result.OutsideRemoved.size() == 1 ? "was" : "were") + " removed with it.",
                             kSaveTitle);
        }
        if (!result.ResultsRemoved.empty()) {
            prompter.Message(
                (setChanged ? "The model " + store.ModelName +
                                  " was changed: the results made for the set before it were removed ("
                            : "Purge Results: the results of " + store.ModelName + " were removed (") +
                    FileNamesText(result.ResultsRemoved) + ").",
                kSaveTitle);
        }
        store.SetOnDisc = SetFingerprint(store.ModelPath);
        store.TextsOnDisc = {{canonicalText.string(), text}};
        store.TextReadFrom = canonicalText.string();
        // The set on disc is the model in hand from here on: what fails
        // after the commit is named, and neither undoes the save nor marks
        // the model as unsaved.
        auto afterCommit = [&](const char* what, const std::function<void()>& step) {
            try {
                step();
            } catch (const std::exception& e) {
                result.NotWritten.push_back(e.what());
                prompter.Message(
                    std::string(e.what()) + "\rThe model was saved; " + what + " was not written.",
                    kSaveTitle, common::Icon::Exclamation);
            }
        };
        if (!options.UserFolder.empty()) {
            afterCommit("the name of the model to offer at the next start (MODEL.NAM)", [&] {
                common::WriteNameFile(options.UserFolder / common::kModelNameFile,
                                      {store.ModelPath, store.ModelName, store.ModelDir});
            });
        }
        if (options.hooks.StoreUserName) {
            afterCommit("the user name of the settings", options.hooks.StoreUserName);
        }
    } catch (const SaveDeclined&) {
    } catch (const std::exception& ex) {
        const std::string what = ex.what();
        result.Failed.push_back(what);
        if (DiscFull(what)) {
            prompter.Message(std::string(kDiscFullMessage) +
                                 (setWritten ? "\rThe model files were saved; this part of the save failed."
                                             : "\rThe model has not been saved: its previous files and "
                                               "results are unchanged."),
                             kSaveTitle);
        } else if (setWritten) {
            prompter.Message(what + "\rThe model files were saved; this part of the save failed.",
                             kSaveTitle);
        } else {
            prompter.Message(what + "\rThe model has not been saved: its previous files are unchanged.",
                             kSaveTitle);
        }
    }
    stage.Discard();
    prepared.CoupleGroundNode.Clear();
    store.PipeParamFile.Close();

    result.Ok = result.Failed.empty();
    if (result.Ok) {
        store.ModelModified = 0;
        if (keptDate) {
            *options.KeepSaveDate = 0;
        }
        if (options.hooks.ModelSaved) {
            options.hooks.ModelSaved();
        }
    }
    return result;
}

void SaveDisplaySettings(const ModelStore& store, const DisplaySwitches& sw, common::IniFile* settings)
{
    WriteXdeFile(ModelFilePath(store, ".XDE"), sw);
    if (settings == nullptr) {
        return;
    }
    const std::int16_t values[10] = {sw.ElementDisplay,       sw.NodeDisplay,        sw.CoupleDisplay,
                                     sw.RestraintDisplay,     sw.OrientTriadDisplay, sw.CsysTriadDisplay,
                                     sw.LocalRotationDisplay, sw.OffsetDisplay,      sw.ReleaseDisplay,
                                     sw.PipeCoeffDisplay};
    const char* keys[10] = {"SHE", "SHN", "SHS", "SHR", "SHT", "SHOT", "SHL", "SHO", "SHH", "SHP"};
    for (int i = 0; i < 10; ++i) {
        settings->SetInt("ViewEnts", keys[i], values[i]);
    }
    settings->Save();
}

}  // namespace model
