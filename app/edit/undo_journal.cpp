#include "app/edit/undo_journal.h"

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "app/edit/renumber_maps.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/label_removal.h"
#include "app/model/store/model_store.h"
#include "app/model/store/pipe_params.h"
#include "app/model/store/restraints.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/old_labels.h"
#include "common/text.h"

namespace edit {

namespace {

constexpr std::uint8_t kNode = 1, kElement = 2, kCouple = 3;

void PutOffset(common::RecordWriter& w, bool present, const model::ElemOffsetRecord& r)
{
    w.U8(present ? 1 : 0);
    w.Bytes(model::PackOffsetRecord(r));
}

model::ElemOffsetRecord TakeOffset(common::RecordReader& r, bool& present)
{
    present = r.U8() != 0;
    std::array<std::uint8_t, model::kElemOffsetRecordLength> bytes{};
    for (std::uint8_t& b : bytes) {
        b = r.U8();
    }
    return model::UnpackOffsetRecord(bytes);
}

// The offset record of item `item`, when the scratch file is open and holds
// it (a record beyond the end of the file is not there to put back).
bool ReadOffset(model::ModelStore& st, std::int32_t item, model::ElemOffsetRecord& out)
{
    if (!st.OffsetFile.IsOpen() || item < 1 || item > st.ElemOffsetCode.Hi() ||
        st.OffsetFile.RecordCount() < item) {
        return false;
    }
    try {
        out = model::ReadOffsetRecord(st, item);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void WriteOffset(model::ModelStore& st, std::int32_t item, const model::ElemOffsetRecord& rec)
{
    if (!st.OffsetFile.IsOpen() || item < 1 || item > st.ElemOffsetCode.Hi()) {
        return;
    }
    try {
        model::WriteOffsetRecord(st, item, rec);
    } catch (const std::exception&) {
        // The scratch file went away: the store is still restored.
    }
}

}  // namespace

common::RecordFile* UndoJournal::PipeFile() const
{
    if (!pipeLooked_) {
        pipeLooked_ = true;
        const std::string path = common::ModelFile(st_.ModelPath, model::kPipeParamExt);
        if (!st_.ModelPath.empty() && common::FileExistsNoCase(path)) {
            try {
                pipe_ = model::OpenPipeParamFile(path, common::OpenMode::ReadWrite);
            } catch (const std::exception&) {
                // Not writable: its records are neither kept nor put back.
            }
        }
    }
    return pipe_.IsOpen() ? &pipe_ : nullptr;
}

void UndoJournal::ForgetPipeFile() const
{
    pipe_.Close();
    pipeLooked_ = false;
}

UndoJournal::UndoJournal(model::ModelStore& store, common::Array1<std::int16_t>& elemOrigin)
    : st_(store), elemOrigin_(elemOrigin)
{
}

UndoJournal::~UndoJournal()
{
    RemoveFile();
}

void UndoJournal::Open(const std::filesystem::path& path)
{
    Close();
    // The file is made with the first record: a session that records none
    // leaves none.
    path_ = path;
    open_ = true;
}

void UndoJournal::Close()
{
    Reset();
    RemoveFile();
    open_ = false;
}

void UndoJournal::RemoveFile()
{
    file_.Close();
    // What the file holds is read back by this journal alone, and the next
    // opening starts it empty: the file this journal made goes with it.
    if (made_) {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    made_ = false;
    unwritable_ = false;
    path_.clear();
}

void UndoJournal::Reset()
{
    ForgetPipeFile();
    step_ = 0;
    steps_.clear();
    records_.clear();
    memory_.clear();
    // The model in hand is step 0: its files are those the next save finds,
    // with what is pending for them.
    anchored_ = false;
    baseFiles_.clear();
    baseMaps_.clear();
    handFiles_.clear();
    baseEdits_ = edits_ != nullptr ? *edits_ : shell::LabelEdits{};
    baseCodes_ = codes_ != nullptr ? *codes_ : std::vector<std::int16_t>{};
    marked_ = false;
    NoteSaved();
}

void UndoJournal::NoteSaved()
{
    saved_.reset();
    if (st_.ModelModified == 0) {
        saved_.emplace(Saved{st_.CopyDefinition(), st_.CopyLoadCase()});
    }
}

void UndoJournal::SettleMark(bool model)
{
    if (model) {
        st_.ModelModified = 1;
    }
    // Back at the model as saved, with no file due to change: nothing is
    // left to save.
    const bool filesDue =
        (restores_ != nullptr && !restores_->empty()) || (edits_ != nullptr && !edits_->Empty());
    if (st_.ModelModified != 0 && saved_ && !filesDue &&
        st_.HoldsCopies(saved_->definition, saved_->loadCase)) {
        st_.ModelModified = 0;
    }
}

namespace {

model::ItemPrint PrintNow(const model::ModelStore& st, const shell::LabelEdits::Deleted& d)
{
    return d.node     ? model::NodePrint(st, d.label)
           : d.couple ? model::CouplePrint(st, d.label)
                      : model::ElementPrint(st, d.label);
}

}  // namespace

void UndoJournal::MarkStep()
{
    marked_ = edits_ != nullptr && step_ >= 1 && !steps_[std::size_t(step_ - 1)].hidden;
    if (!marked_) {
        return;
    }
    markDeleted_ = edits_->deleted.size();
    markReplaced_ = edits_->replaced.size();
    markTaken_ = edits_->taken.size();
    markTurned_ = edits_->turnedCouples.size();
    markCouples_ = edits_->couples;
    // An edit held already for an item that stands again (taken back by
    // Undo) is not written anew when the step takes the item away the same
    // way: the step keeps it too.
    standingDeleted_.clear();
    standingReplaced_.clear();
    for (std::size_t i = 0; i < markDeleted_; ++i) {
        if (PrintNow(st_, edits_->deleted[i]) == edits_->deleted[i].before) {
            standingDeleted_.push_back(i);
        }
    }
    for (std::size_t i = 0; i < markReplaced_; ++i) {
        const shell::LabelEdits::Replaced& r = edits_->replaced[i];
        if (r.carry.parent != 0 && model::ElementPrint(st_, r.carry.parent) == r.before) {
            standingReplaced_.push_back(i);
        }
    }
}

void UndoJournal::CloseStep()
{
    if (!marked_) {
        return;
    }
    marked_ = false;
    if (edits_ == nullptr || step_ < 1 || std::size_t(step_) > steps_.size()) {
        return;
    }
    Step& s = steps_[std::size_t(step_ - 1)];
    if (s.hidden) {
        return;
    }
    shell::LabelEdits made;
    const std::vector<shell::LabelEdits::Deleted>& deleted = edits_->deleted;
    const std::vector<shell::LabelEdits::Replaced>& replaced = edits_->replaced;
    for (const std::size_t i : standingDeleted_) {
        if (i < deleted.size() && PrintNow(st_, deleted[i]) != deleted[i].before) {
            made.deleted.push_back(deleted[i]);
        }
    }
    for (const std::size_t i : standingReplaced_) {
        if (i < replaced.size() && model::ElementPrint(st_, replaced[i].carry.parent) != replaced[i].before) {
            made.replaced.push_back(replaced[i]);
        }
    }
    if (deleted.size() > markDeleted_) {
        made.deleted.insert(made.deleted.end(), deleted.begin() + std::ptrdiff_t(markDeleted_),
                            deleted.end());
    }
    if (replaced.size() > markReplaced_) {
        made.replaced.insert(made.replaced.end(), replaced.begin() + std::ptrdiff_t(markReplaced_),
                             replaced.end());
    }
    if (edits_->taken.size() > markTaken_) {
        made.taken.assign(edits_->taken.begin() + std::ptrdiff_t(markTaken_), edits_->taken.end());
    }
    if (edits_->turnedCouples.size() > markTurned_) {
        made.turnedCouples.assign(edits_->turnedCouples.begin() + std::ptrdiff_t(markTurned_),
                                  edits_->turnedCouples.end());
    }
    if (edits_->couples != markCouples_) {
        made.couples = edits_->couples;
    }
    if (made.Empty()) {
        return;
    }
    if (!s.made) {
        s.made = std::move(made);
    } else {
        s.made->Join(made);
    }
}

UndoJournal::FileSet UndoJournal::FilesOf(const std::map<std::string, std::string>& byPath)
{
    FileSet out;
    for (const auto& [path, bytes] : byPath) {
        const std::string ext = std::filesystem::path(path).extension().string();
        out[common::UCase(ext)] = FileCopy{ext, bytes};
    }
    return out;
}

UndoJournal::FileSet UndoJournal::MapsOf(const std::string& modelPath)
{
    FileSet out;
    for (const char* ext : {kNodeMapExt, kElementMapExt}) {
        const std::string path = common::ModelFile(modelPath, ext);
        if (!common::FileExistsNoCase(path)) {
            continue;
        }
        std::ifstream in(common::ResolveNoCase(path), std::ios::binary);
        if (in) {
            out[common::UCase(ext)] = FileCopy{
                ext, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
        }
    }
    return out;
}

void UndoJournal::SettleMaps(const FileSet& wanted)
{
    const FileSet now = MapsOf(discModel_);
    const auto bytes = [](const FileSet& set, const std::string& key) -> std::optional<std::string> {
        const auto f = set.find(key);
        return f == set.end() ? std::nullopt : std::optional<std::string>(f->second.bytes);
    };
    for (const char* ext : {kNodeMapExt, kElementMapExt}) {
        const std::string key = common::UCase(ext);
        const std::optional<std::string> want = bytes(wanted, key), left = bytes(discMaps_, key);
        // A map that no longer holds what the journal left there is another
        // command's, not the journal's to give back.
        if (want == left || bytes(now, key) != left) {
            continue;
        }
        const std::string path = common::ModelFile(discModel_, ext);
        try {
            if (want) {
                common::WriteFileAtomic(path, std::string_view(*want));
                discMaps_[key] = FileCopy{ext, *want};
            } else {
                common::DeleteFileExact(common::ResolveNoCase(path).string());
                discMaps_.erase(key);
            }
        } catch (const std::exception&) {
            // Left as the save left it: the map then drops, named, what the
            // files name by the labels it no longer holds.
        }
    }
}

int UndoJournal::AnchorIndex() const
{
    // A hidden step at the present place saw the model in hand.
    for (int i = std::min<int>(step_, int(steps_.size()) - 1); i >= 0; --i) {
        if (steps_[std::size_t(i)].hidden && steps_[std::size_t(i)].files) {
            return i;
        }
    }
    return -1;
}

UndoJournal::FileSet& UndoJournal::AnchorFiles()
{
    const int anchor = AnchorIndex();
    return anchor >= 0 ? *steps_[std::size_t(anchor)].files : baseFiles_;
}

void UndoJournal::TakeFilesChangedSince()
{
    if (!anchored_ || restores_ == nullptr || discModel_.empty()) {
        return;
    }
    // The set the last save wrote (a save under another name is called
    // with the new name in place).
    const FileSet now = FilesOf(shell::DependentFileBytes(discModel_));
    const auto pending = [this](const std::string& ext) {
        return std::any_of(restores_->begin(), restores_->end(), [&ext](const auto& r) {
            return common::UCase(std::filesystem::path(r.first).extension().string()) == ext;
        });
    };
    FileSet& anchor = AnchorFiles();
    const auto take = [&](const std::string& ext) {
        const auto n = now.find(ext);
        const auto d = disc_.find(ext);
        const bool same = (n == now.end() && d == disc_.end()) ||
                          (n != now.end() && d != disc_.end() && n->second.bytes == d->second.bytes);
        if (same || pending(ext)) {
            return;
        }
        if (n == now.end()) {
            anchor.erase(ext);
            disc_.erase(ext);
        } else {
            anchor[ext] = n->second;
            disc_[ext] = n->second;
        }
    };
    for (const auto& [ext, f] : now) {
        take(ext);
    }
    for (const FileSet::value_type& d : FileSet(disc_)) {
        take(d.first);
    }
}

void UndoJournal::NoteNamedRemovals(const std::vector<shell::NamedRemoval>& removed)
{
    if (!saving_) {
        return;
    }
    for (const shell::NamedRemoval& r : removed) {
        if (!r.file.empty()) {
            savingNamed_.emplace(common::UCase(std::filesystem::path(r.file).extension().string()), r);
        }
    }
}

void UndoJournal::SettleFiles()
{
    if (edits_ == nullptr || restores_ == nullptr) {
        return;
    }
    // Before the first save since the history began the files are not the
    // journal's to give back, but the label edits held are still those of
    // step 0 and of the steps made since: an edit Undo took back is no
    // longer held, so that a later edit of the same item is the only one
    // that carries its loads. A save that kept no files carried what was
    // held before it, which is left as it is.
    if (!anchored_ &&
        std::any_of(steps_.begin(), steps_.begin() + step_, [](const Step& s) { return s.hidden; })) {
        return;
    }
    // The nearest save at or below the present place.
    const int anchor = AnchorIndex();
    const FileSet& wanted = anchor >= 0 ? *steps_[std::size_t(anchor)].files : baseFiles_;
    shell::LabelEdits edits = anchor >= 0 ? steps_[std::size_t(anchor)].pending : baseEdits_;
    for (int i = anchor + 1; i < step_; ++i) {
        if (const Step& s = steps_[std::size_t(i)]; !s.hidden && s.made) {
            edits.Join(*s.made);
        }
    }
    *edits_ = std::move(edits);
    // The files due at that place name the property codes as they did
    // then: the map pending for them comes back with them.
    if (codes_ != nullptr) {
        *codes_ = anchor >= 0 ? steps_[std::size_t(anchor)].codes : baseCodes_;
    }
    if (!anchored_) {
        return;
    }
    SettleMaps(anchor >= 0 ? steps_[std::size_t(anchor)].maps : baseMaps_);
    restores_->clear();
    // The entries the saves on the way to that place named as they removed
    // them: a give-back that takes one out of its file again names it.
    const auto named = [this, anchor](const std::string& ext) {
        std::vector<shell::NamedRemoval> lines;
        for (int i = 0; i <= anchor; ++i) {
            const auto [from, to] = steps_[std::size_t(i)].named.equal_range(ext);
            for (auto n = from; n != to; ++n) {
                lines.push_back(n->second);
            }
        }
        return lines;
    };
    const auto place = [this](const FileCopy& f) { return discModel_ + f.ext; };
    // What a give-back expects to find (none: no file): the user's own
    // bytes are never it, nor the absence of a file the user removed.
    const auto left = [this](const std::string& ext,
                             const std::optional<std::string>& d) -> std::optional<std::string> {
        const auto h = handFiles_.find(ext);
        return h != handFiles_.end() && h->second.bytes == d ? h->second.left : d;
    };
    for (const auto& [ext, f] : wanted) {
        const auto d = disc_.find(ext);
        if (d == disc_.end()) {
            (*restores_)[place(f)] = shell::FileRestore{f.bytes, left(ext, std::nullopt), named(ext)};
        } else if (d->second.bytes != f.bytes) {
            (*restores_)[place(d->second)] =
                shell::FileRestore{f.bytes, left(ext, d->second.bytes), named(ext)};
        }
    }
    // The list of files on old labels stays while a renumbering map waits
    // for them: the files given back name the items by the labels before
    // the renumbering as those on the disc do, and the map still brings
    // them up to the model's labels.
    const auto mapWaits = [this] {
        return std::filesystem::exists(common::ModelFile(discModel_, kNodeMapExt)) ||
               std::filesystem::exists(common::ModelFile(discModel_, kElementMapExt));
    };
    for (const auto& [ext, d] : disc_) {
        if (wanted.count(ext) == 0 && !(ext == common::UCase(common::kOldLabelsExt) && mapWaits())) {
            (*restores_)[place(d)] = shell::FileRestore{std::nullopt, left(ext, d.bytes), named(ext)};
        }
    }
}

UndoJournal::Counts UndoJournal::Now() const
{
    return {st_.NodeCount, st_.ElementCount, st_.CoupleCount, st_.RestCount};
}

void UndoJournal::SetCounts(const Counts& c)
{
    st_.NodeCount = c.nodes;
    st_.ElementCount = c.elements;
    st_.CoupleCount = c.couples;
    st_.RestCount = c.rests;
}

void UndoJournal::DropRedo()
{
    if (int(steps_.size()) > step_) {
        steps_.resize(std::size_t(step_));
        // A hidden step put in below steps since dropped keeps its records
        // past theirs: the records end where the last kept one ends.
        std::size_t end = 0;
        for (Step& s : steps_) {
            end = std::max(end, s.first + s.count);
            s.transient = false;
        }
        records_.resize(end);
        if (memory_.size() > end) {
            memory_.resize(end);
        }
    }
}

void UndoJournal::OpenStep()
{
    if (!open_) {
        return;
    }
    CloseStep();
    DropRedo();
    ForgetPipeFile();
    Step s;
    s.first = records_.size();
    s.before = Now();
    steps_.push_back(s);
    step_ = int(steps_.size());
    MarkStep();
}

void UndoJournal::AttachExchange(std::function<void()> exchange, bool ofGroups)
{
    if (!open_ || step_ < 1 || !exchange) {
        return;
    }
    DropRedo();
    Step& step = steps_[std::size_t(step_ - 1)];
    step.exchanges.push_back(std::move(exchange));
    step.groupExchanges += ofGroups ? 1 : 0;
}

void UndoJournal::Add(std::uint8_t kind, std::int16_t label)
{
    if (!open_ || step_ < 1) {
        return;
    }
    DropRedo();
    if (steps_.back().hidden) {
        // A change after a save without a step of its own: it is not folded
        // into the save's hidden step.
        OpenStep();
    }
    const std::size_t index = records_.size();
    WriteSlot(index, Capture(kind, label));
    records_.push_back({kind, label});
    ++steps_.back().count;
    ++changes_;
}

void UndoJournal::JournalNode(std::int16_t node)
{
    // Called just before the item changes: the model holds a change.
    st_.ModelModified = 1;
    if (node >= 0 && node <= st_.NodeDefined.Hi()) {
        Add(kNode, node);
    }
}

void UndoJournal::JournalElement(std::int16_t element)
{
    // Called just before the item changes: the model holds a change.
    st_.ModelModified = 1;
    if (element >= 0 && element <= st_.ElemNode1.Hi()) {
        Add(kElement, element);
    }
}

void UndoJournal::JournalCouple(std::int16_t couple)
{
    // Called just before the item changes: the model holds a change.
    st_.ModelModified = 1;
    if (couple >= 0 && couple <= st_.CoupleNode1.Hi()) {
        Add(kCouple, couple);
    }
}

void UndoJournal::AddGroupItem(std::uint8_t kind, std::int16_t label)
{
    const std::int16_t modified = st_.ModelModified;
    const std::size_t records = records_.size();
    if (kind == kNode) {
        JournalNode(label);
    } else if (kind == kElement) {
        JournalElement(label);
    } else {
        JournalCouple(label);
    }
    st_.ModelModified = modified;
    if (records_.size() > records) {
        ++steps_.back().groupRecords;
    }
}

void UndoJournal::JournalGroupNode(std::int16_t node)
{
    AddGroupItem(kNode, node);
}

void UndoJournal::JournalGroupElement(std::int16_t element)
{
    AddGroupItem(kElement, element);
}

void UndoJournal::JournalGroupCouple(std::int16_t couple)
{
    AddGroupItem(kCouple, couple);
}

bool UndoJournal::GroupsOnly(const Step& s, const Counts& after)
{
    const bool sameCounts = s.before.nodes == after.nodes && s.before.elements == after.elements &&
                            s.before.couples == after.couples && s.before.rests == after.rests;
    return s.groupRecords == s.count && s.groupExchanges == s.exchanges.size() && sameCounts &&
           !(s.made && !s.made->Empty());
}

bool UndoJournal::CanUndo() const
{
    if (!open_) {
        return false;
    }
    return std::any_of(steps_.begin(), steps_.begin() + step_, [](const Step& s) { return !s.hidden; });
}

bool UndoJournal::CanRedo() const
{
    if (!open_) {
        return false;
    }
    return std::any_of(steps_.begin() + step_, steps_.end(), [](const Step& s) { return !s.hidden; });
}

void UndoJournal::TakeBack(std::size_t i)
{
    Step& s = steps_[i];
    s.after = Now();
    for (std::size_t r = s.first + s.count; r-- > s.first;) {
        Exchange(r);
    }
    SetCounts(s.before);
    for (auto x = s.exchanges.rbegin(); x != s.exchanges.rend(); ++x) {
        (*x)();
    }
    --step_;
    if (s.transient) {
        steps_.erase(steps_.begin() + std::ptrdiff_t(i));
    }
}

void UndoJournal::Replay(std::size_t i)
{
    const Step& s = steps_[i];
    for (std::size_t r = s.first; r < s.first + s.count; ++r) {
        Exchange(r);
    }
    SetCounts(s.after);
    for (const auto& x : s.exchanges) {
        x();
    }
    ++step_;
}

bool UndoJournal::UndoStep()
{
    if (!CanUndo()) {
        return false;
    }
    CloseStep();
    ForgetPipeFile();
    // The saves made since the step, then the step.
    bool model = false;
    while (steps_[std::size_t(step_ - 1)].hidden) {
        model = model || !GroupsOnly(steps_[std::size_t(step_ - 1)], Now());
        TakeBack(std::size_t(step_ - 1));
    }
    model = model || !GroupsOnly(steps_[std::size_t(step_ - 1)], Now());
    TakeBack(std::size_t(step_ - 1));
    SettleFiles();
    SettleMark(model);
    return true;
}

bool UndoJournal::DiscardStep()
{
    if (!UndoStep()) {
        return false;
    }
    DropRedo();
    return true;
}

bool UndoJournal::RedoStep()
{
    if (!CanRedo()) {
        return false;
    }
    CloseStep();
    ForgetPipeFile();
    // A save made after the last Undo is taken back: the steps above were
    // recorded on the model before it.
    bool model = false;
    while (step_ > 0 && steps_[std::size_t(step_ - 1)].transient) {
        model = model || !GroupsOnly(steps_[std::size_t(step_ - 1)], Now());
        TakeBack(std::size_t(step_ - 1));
    }
    while (steps_[std::size_t(step_)].hidden) {
        model = model || !GroupsOnly(steps_[std::size_t(step_)], steps_[std::size_t(step_)].after);
        Replay(std::size_t(step_));
    }
    model = model || !GroupsOnly(steps_[std::size_t(step_)], steps_[std::size_t(step_)].after);
    Replay(std::size_t(step_));
    // The saves made since the step, as Undo took them back with it: the
    // model comes back as they left it, with their files.
    while (step_ < int(steps_.size()) && steps_[std::size_t(step_)].hidden) {
        model = model || !GroupsOnly(steps_[std::size_t(step_)], steps_[std::size_t(step_)].after);
        Replay(std::size_t(step_));
    }
    SettleFiles();
    SettleMark(model);
    return true;
}

void UndoJournal::RenumberingApplied()
{
    if (saving_ && savingBase_) {
        savingBase_ = shell::DependentFileBytes(st_.ModelPath);
        savingBaseMaps_ = MapsOf(st_.ModelPath);
        savingRestores_ = *restores_;
        // Those files hand a parent the renumbering took away to its pieces
        // by a holding label: step 0's edits must name the parent by it too.
        if (edits_ != nullptr) {
            savingHolds_ = *edits_;
        }
    }
}

void UndoJournal::JournalSave(const std::function<void()>& save)
{
    CloseStep();
    const bool anyStep = std::any_of(steps_.begin(), steps_.end(), [](const Step& s) { return !s.hidden; });
    const bool files = open_ && restores_ != nullptr && edits_ != nullptr && !st_.ModelPath.empty();
    // The give-backs pending before the save: the save writes them and
    // empties the list, and step 0's files are those they give back.
    savingBase_.reset();
    savingBaseMaps_.reset();
    savingRestores_.clear();
    savingHolds_.reset();
    std::map<std::string, std::string> filesBefore;
    FileSet mapsBefore;
    if (files && !anchored_) {
        filesBefore = shell::DependentFileBytes(st_.ModelPath);
        savingBase_ = filesBefore;
        mapsBefore = MapsOf(st_.ModelPath);
        savingBaseMaps_ = mapsBefore;
        savingRestores_ = *restores_;
    }
    // The save clears the flag when it goes through; a save that fails
    // leaves it as it was.
    const std::int16_t modified = st_.ModelModified;
    st_.ModelModified = 1;
    // A give-back pending on a file changed or removed by hand is named by
    // the save and leaves the file as the user left it.
    std::map<std::string, std::optional<std::string>> handChanged;
    if (files) {
        TakeFilesChangedSince();
        const FileSet now = FilesOf(shell::DependentFileBytes(st_.ModelPath));
        for (const auto& [path, r] : *restores_) {
            const std::string ext = common::UCase(std::filesystem::path(path).extension().string());
            const auto n = now.find(ext);
            const std::optional<std::string> there =
                n == now.end() ? std::nullopt : std::optional<std::string>(n->second.bytes);
            // A file the user already made what the give-back wants (a
            // removal it was due to make too) is no change of the user's.
            if (there != r.left && there != r.wanted) {
                handChanged[ext] = r.left;
            }
        }
    }
    const auto ran = [&](const std::function<void()>& body) {
        std::exception_ptr failure;
        saving_ = true;
        savingNamed_.clear();
        try {
            body();
        } catch (...) {
            failure = std::current_exception();
        }
        saving_ = false;
        const bool ok = st_.ModelModified == 0;
        if (!ok) {
            st_.ModelModified = modified;
        }
        if (files) {
            // Before the first save since the journal was emptied the files
            // are those of step 0, with what was pending for them.
            if (!anchored_) {
                baseFiles_ = FilesOf(savingBase_.value_or(filesBefore));
                if (savingHolds_) {
                    // The edits of step 0 and of the steps made since name
                    // the parents as those files do.
                    const bool mapped =
                        savingBaseMaps_ && savingBaseMaps_->count(common::UCase(kElementMapExt)) == 0;
                    baseEdits_.TakeHolds(*savingHolds_, mapped);
                    for (Step& s : steps_) {
                        if (s.made) {
                            s.made->TakeHolds(*savingHolds_, mapped);
                        }
                        s.pending.TakeHolds(*savingHolds_, mapped);
                    }
                }
                for (const auto& [path, r] : savingRestores_) {
                    const std::string ext = std::filesystem::path(path).extension().string();
                    if (r.wanted) {
                        baseFiles_[common::UCase(ext)] = FileCopy{ext, *r.wanted};
                    } else {
                        baseFiles_.erase(common::UCase(ext));
                    }
                }
                baseMaps_ = savingBaseMaps_.value_or(mapsBefore);
                anchored_ = true;
                disc_ = FilesOf(filesBefore);
                discMaps_ = mapsBefore;
                discModel_ = st_.ModelPath;
            }
            // A save that did not go through has put back every file it
            // wrote: the disc holds what the last one left.
            if (ok) {
                disc_ = FilesOf(shell::DependentFileBytes(st_.ModelPath));
                discMaps_ = MapsOf(st_.ModelPath);
                discModel_ = st_.ModelPath;
                // A removal the user made is the user's while the file
                // stays away.
                std::erase_if(handFiles_,
                              [this](const auto& h) { return !h.second.bytes && disc_.count(h.first) != 0; });
                for (const auto& [ext, was] : handChanged) {
                    const auto d = disc_.find(ext);
                    handFiles_[ext] =
                        HandFile{d != disc_.end() ? std::optional(d->second.bytes) : std::nullopt, was};
                }
            }
        }
        if (ok) {
            NoteSaved();
        }
        return std::make_pair(ok, failure);
    };
    if (!open_ || !anyStep) {
        const auto [ok, failure] = ran(save);
        if (ok && files) {
            // Nothing to undo: the files it left are step 0's.
            baseFiles_ = disc_;
            baseMaps_ = discMaps_;
            baseEdits_ = *edits_;
            baseCodes_ = codes_ != nullptr ? *codes_ : std::vector<std::int16_t>{};
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
        return;
    }
    if (!CanRedo()) {
        // Hidden steps alone above the present place are never replayed.
        DropRedo();
    }
    ForgetPipeFile();
    struct Before {
        Record item;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Before> items;
    items.reserve(std::size_t(std::max<int>(st_.NodeCount, 0) + std::max<int>(st_.ElementCount, 0) +
                              std::max<int>(st_.CoupleCount, 0)));
    auto take = [&](std::uint8_t kind, int count, int hi) {
        for (int label = 1; label <= std::min(count, hi); ++label) {
            items.push_back({{kind, std::int16_t(label)}, Capture(kind, std::int16_t(label))});
        }
    };
    take(kNode, st_.NodeCount, st_.NodeDefined.Hi());
    take(kElement, st_.ElementCount, st_.ElemNode1.Hi());
    take(kCouple, st_.CoupleCount, st_.CoupleNode1.Hi());
    Step step;
    step.before = Now();
    step.hidden = true;
    step.transient = step_ < int(steps_.size());
    const auto [ok, failure] = ran(save);
    if (ok && files) {
        // The files belong to the model at this place of the journal.
        step.files = disc_;
        step.maps = discMaps_;
        step.pending = *edits_;
        if (codes_ != nullptr) {
            step.codes = *codes_;
        }
        step.named = savingNamed_;
    }
    ForgetPipeFile();
    step.first = records_.size();
    for (const Before& b : items) {
        if (Capture(b.item.kind, b.item.label) != b.bytes) {
            WriteSlot(records_.size(), b.bytes);
            records_.push_back(b.item);
            ++step.count;
        }
    }
    step.after = Now();
    const bool countsChanged =
        step.after.nodes != step.before.nodes || step.after.elements != step.before.elements ||
        step.after.couples != step.before.couples || step.after.rests != step.before.rests;
    if (step.count > 0 || countsChanged || step.files) {
        steps_.insert(steps_.begin() + step_, step);
        ++step_;
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void UndoJournal::Exchange(std::size_t index)
{
    const Record r = records_[index];
    const std::vector<std::uint8_t> recorded = ReadSlot(index);
    const model::LabelKind kind = r.kind == kNode      ? model::LabelKind::Node
                                  : r.kind == kElement ? model::LabelKind::Element
                                                       : model::LabelKind::Couple;
    const model::ItemPrint before = model::PrintOf(st_, kind, r.label);
    WriteSlot(index, Capture(r.kind, r.label));
    Restore(r.kind, r.label, recorded);
    // An Undo or Re-do that frees a label takes the item away as a deletion
    // does: what names the label is carried or named at the save.
    if (model::Stands(before) && !model::Stands(model::PrintOf(st_, kind, r.label))) {
        model::NoteLabelReplaced(st_, kind, r.label, before);
    }
}

void UndoJournal::WriteSlot(std::size_t index, const std::vector<std::uint8_t>& bytes)
{
    if (!file_.IsOpen() && !path_.empty() && !unwritable_) {
        try {
            file_ = common::RecordFile(path_, kSlotBytes, common::OpenMode::Truncate);
            made_ = true;
        } catch (const common::FileError&) {
            // A folder without write access: the slots stay in memory.
            unwritable_ = true;
        }
    }
    if (file_.IsOpen()) {
        try {
            file_.Write(std::int64_t(index) + 1, bytes);
            return;
        } catch (const common::FileError&) {
            // The disk refused: this slot is kept in memory instead.
        }
    }
    if (memory_.size() <= index) {
        memory_.resize(index + 1);
    }
    memory_[index] = bytes;
}

std::vector<std::uint8_t> UndoJournal::ReadSlot(std::size_t index) const
{
    if (index < memory_.size() && !memory_[index].empty()) {
        return memory_[index];
    }
    return file_.Read(std::int64_t(index) + 1);
}

std::vector<std::uint8_t> UndoJournal::Capture(std::uint8_t kind, std::int16_t label) const
{
    switch (kind) {
        case kNode:
            return PackNode(label);
        case kElement:
            return PackElement(label);
        default:
            return PackCouple(label);
    }
}

void UndoJournal::Restore(std::uint8_t kind, std::int16_t label, const std::vector<std::uint8_t>& bytes)
{
    common::RecordReader r(bytes, ".XLog");
    r.Skip(3);
    switch (kind) {
        case kNode:
            RestoreNode(label, r);
            break;
        case kElement:
            RestoreElement(label, r);
            break;
        default:
            RestoreCouple(label, r);
            break;
    }
}

// ---- nodes ------------------------------------------------------------------------

std::vector<std::uint8_t> UndoJournal::PackNode(std::int16_t n) const
{
    std::vector<std::uint8_t> out;
    common::RecordWriter w(out);
    w.U8(kNode).I16(n);
    w.I16(st_.NodeDefined[n]).I16(st_.NodeCsys[n]).I16(st_.NodeGroup[n]);
    w.F32(st_.NodeX[n]).F32(st_.NodeY[n]).F32(st_.NodeZ[n]);
    for (int k = 0; k <= 3; ++k) {
        w.F32(st_.NodeLocal(k, n));
    }
    // Its restraint entry, or the slot an added entry would take.
    const std::int16_t entry = model::FindRestraintEntry(st_, n);
    const int slot = entry != 0 ? entry : st_.RestCount + 1;
    w.I16(entry);
    const bool inTable = slot >= 1 && slot <= model::RestraintBound(st_);
    w.I16(inTable ? st_.RestNode[slot] : std::int16_t(0));
    for (int k = 0; k <= 6; ++k) {
        w.I16(inTable ? st_.RestCodes(k, slot) : std::int16_t(0));
    }
    return out;
}

void UndoJournal::RestoreNode(std::int16_t n, common::RecordReader& r)
{
    st_.NodeDefined[n] = r.I16();
    st_.NodeCsys[n] = r.I16();
    st_.NodeGroup[n] = r.I16();
    st_.NodeX[n] = r.F32();
    st_.NodeY[n] = r.F32();
    st_.NodeZ[n] = r.F32();
    for (int k = 0; k <= 3; ++k) {
        st_.NodeLocal(k, n) = r.F32();
    }
    st_.NodeVisible[n] = st_.NodeDefined[n] != 0 ? 1 : 0;

    const std::int16_t entry = r.I16();
    const std::int16_t slotNode = r.I16();
    std::array<std::int16_t, 7> codes{};
    for (std::int16_t& c : codes) {
        c = r.I16();
    }
    model::RemoveRestraintEntry(st_, n);
    const int bound = model::RestraintBound(st_);
    if (entry == 0) {
        const int slot = st_.RestCount + 1;
        if (slot <= bound) {
            st_.RestNode[slot] = slotNode;
            for (int k = 0; k <= 6; ++k) {
                st_.RestCodes(k, slot) = codes[std::size_t(k)];
            }
        }
        return;
    }
    if (st_.RestCount >= bound) {
        return;
    }
    const int place = std::min<int>(entry, st_.RestCount + 1);
    for (int i = st_.RestCount; i >= place; --i) {
        st_.RestNode[i + 1] = st_.RestNode[i];
        for (int k = 0; k <= 6; ++k) {
            st_.RestCodes(k, i + 1) = st_.RestCodes(k, i);
        }
    }
    st_.RestNode[place] = n;
    for (int k = 0; k <= 6; ++k) {
        st_.RestCodes(k, place) = codes[std::size_t(k)];
    }
    ++st_.RestCount;
}

// ---- elements ---------------------------------------------------------------------

std::vector<std::uint8_t> UndoJournal::PackElement(std::int16_t e) const
{
    std::vector<std::uint8_t> out;
    common::RecordWriter w(out);
    w.U8(kElement).I16(e);
    w.I16(st_.ElemNode1[e]).I16(st_.ElemNode2[e]).I16(st_.ElemNode3[e]);
    w.I16(st_.ElemType[e]).I16(st_.BeamType[e]).I16(st_.ElemNodeCount[e]);
    for (int k = 0; k <= 10; ++k) {
        w.I16(st_.ElemNodes(k, e));
    }
    w.I16(st_.ElemGeom[e]).I16(st_.ElemMat[e]).I16(st_.ElemRelY[e]).I16(st_.ElemRelZ[e]);
    w.I16(st_.ElemTaper[e]).I16(st_.ElemCon[e]).I16(st_.ElemHasPipeParams[e]).I16(st_.ElemGroup[e]);
    w.I16(st_.ElemOffsetCode[e]);
    w.I16(elemOrigin_.InRange(e) ? elemOrigin_[e] : std::int16_t(0));
    w.F32(st_.ElemRot[e]).F32(st_.ElemBendRadius[e]).F32(st_.ElemF14[e]);
    w.F32(st_.ElemCosX[e]).F32(st_.ElemCosY[e]).F32(st_.ElemCosZ[e]).F32(st_.ElemLength[e]);
    w.U8(st_.ElemColour[e]).U8(st_.ElemCleared[e]);
    model::ElemOffsetRecord offsets;
    const bool hasOffsets = ReadOffset(st_, e, offsets);
    PutOffset(w, hasOffsets, offsets);
    model::PipeParamRecord pipe;
    common::RecordFile* xep = PipeFile();
    bool hasPipe = e >= 1 && xep != nullptr && xep->RecordCount() >= e;
    if (hasPipe) {
        try {
            pipe = model::ReadPipeParams(*xep, e);
        } catch (const std::exception&) {
            hasPipe = false;
        }
    }
    w.U8(hasPipe ? 1 : 0);
    if (hasPipe) {
        w.Bytes(model::PackPipeParamRecord(pipe));
    } else {
        // Without a record, its place holds the file's record count (-1
        // without a file), so that undoing a record made later shortens the
        // file to what it was.
        std::vector<std::uint8_t> place;
        common::RecordWriter count(place);
        count.I32(xep != nullptr ? std::int32_t(std::min<std::int64_t>(xep->RecordCount(), INT32_MAX)) : -1);
        place.resize(model::kPipeParamRecordLength, 0);
        w.Bytes(place);
    }
    return out;
}

void UndoJournal::RestoreElement(std::int16_t e, common::RecordReader& r)
{
    st_.ElemNode1[e] = r.I16();
    st_.ElemNode2[e] = r.I16();
    st_.ElemNode3[e] = r.I16();
    st_.ElemType[e] = r.I16();
    st_.BeamType[e] = r.I16();
    st_.ElemNodeCount[e] = r.I16();
    for (int k = 0; k <= 10; ++k) {
        st_.ElemNodes(k, e) = r.I16();
    }
    st_.ElemGeom[e] = r.I16();
    st_.ElemMat[e] = r.I16();
    st_.ElemRelY[e] = r.I16();
    st_.ElemRelZ[e] = r.I16();
    st_.ElemTaper[e] = r.I16();
    st_.ElemCon[e] = r.I16();
    st_.ElemHasPipeParams[e] = r.I16();
    st_.ElemGroup[e] = r.I16();
    st_.ElemOffsetCode[e] = r.I16();
    const std::int16_t origin = r.I16();
    if (elemOrigin_.InRange(e)) {
        elemOrigin_[e] = origin;
    }
    st_.ElemRot[e] = r.F32();
    st_.ElemBendRadius[e] = r.F32();
    st_.ElemF14[e] = r.F32();
    st_.ElemCosX[e] = r.F32();
    st_.ElemCosY[e] = r.F32();
    st_.ElemCosZ[e] = r.F32();
    st_.ElemLength[e] = r.F32();
    st_.ElemColour[e] = r.U8();
    st_.ElemCleared[e] = r.U8();
    bool hasOffsets = false;
    const model::ElemOffsetRecord offsets = TakeOffset(r, hasOffsets);
    if (hasOffsets) {
        WriteOffset(st_, e, offsets);
    }
    const bool hasPipe = r.U8() != 0;
    std::array<std::uint8_t, model::kPipeParamRecordLength> bytes{};
    for (std::uint8_t& b : bytes) {
        b = r.U8();
    }
    common::RecordFile* xep = PipeFile();
    if (xep != nullptr) {
        try {
            if (hasPipe) {
                model::WritePipeParams(*xep, e, model::UnpackPipeParamRecord(bytes));
            } else if (e >= 1 && xep->RecordCount() >= e) {
                // The record was made after the element was journalled: the
                // file is shortened to the records it had then, or, when it
                // had this one already (it could not be read), holds an
                // empty one.
                common::RecordReader place(std::span<const std::uint8_t>(bytes.data(), 4));
                const std::int64_t had = place.I32();
                if (had >= 0 && had < e) {
                    xep->Flush();
                    std::filesystem::resize_file(xep->Path(),
                                                 std::uintmax_t(had) * std::uintmax_t(xep->RecordLength()));
                } else {
                    model::WritePipeParams(*xep, e, model::PipeParamRecord{});
                }
            }
        } catch (const std::exception&) {
            // The file became read-only: the store is still restored.
        }
    }
    st_.ElemVisible[e] = (st_.ElemType[e] >= 30 || st_.ElemNode1[e] != st_.ElemNode2[e]) ? 1 : 0;
}

// ---- couples ----------------------------------------------------------------------

std::vector<std::uint8_t> UndoJournal::PackCouple(std::int16_t c) const
{
    std::vector<std::uint8_t> out;
    common::RecordWriter w(out);
    w.U8(kCouple).I16(c);
    w.I16(st_.CoupleNode1[c]).I16(st_.CoupleNode2[c]).I16(st_.CoupleProp[c]);
    w.I16(st_.CoupleF1[c]).I16(st_.CoupleF2[c]).I16(st_.CoupleGroup[c]);
    w.F32(st_.CoupleRot[c]).F32(st_.CoupleCosX[c]).F32(st_.CoupleCosY[c]).F32(st_.CoupleCosZ[c]);
    const std::int32_t item = std::int32_t(st_.ElementCount) + c;
    w.I32(item);
    w.I16(st_.ElemOffsetCode.InRange(item) ? st_.ElemOffsetCode[item] : std::int16_t(0));
    model::ElemOffsetRecord offsets;
    const bool hasOffsets = c >= 1 && ReadOffset(st_, item, offsets);
    PutOffset(w, hasOffsets, offsets);
    return out;
}

void UndoJournal::RestoreCouple(std::int16_t c, common::RecordReader& r)
{
    st_.CoupleNode1[c] = r.I16();
    st_.CoupleNode2[c] = r.I16();
    st_.CoupleProp[c] = r.I16();
    st_.CoupleF1[c] = r.I16();
    st_.CoupleF2[c] = r.I16();
    st_.CoupleGroup[c] = r.I16();
    st_.CoupleRot[c] = r.F32();
    st_.CoupleCosX[c] = r.F32();
    st_.CoupleCosY[c] = r.F32();
    st_.CoupleCosZ[c] = r.F32();
    const std::int32_t item = r.I32();
    const std::int16_t code = r.I16();
    if (st_.ElemOffsetCode.InRange(item)) {
        st_.ElemOffsetCode[item] = code;
    }
    bool hasOffsets = false;
    const model::ElemOffsetRecord offsets = TakeOffset(r, hasOffsets);
    if (hasOffsets) {
        WriteOffset(st_, item, offsets);
    }
    st_.CoupleVisible[c] = st_.CoupleNode1[c] != 0 ? 1 : 0;
}

}  // namespace edit
