#include "app/session/model_commands.h"

#include <array>
#include <optional>
#include <set>

#include "app/model/files/model_read.h"
#include "app/model/files/named_sets.h"
#include "app/model/save/model_prepare.h"
#include "app/model/save/model_save.h"
#include "app/model/save/save_stage.h"
#include "app/model/store/model_lock.h"
#include "app/session/colour_scheme.h"
#include "app/session/session.h"
#include "app/session/wait_cursor.h"
#include "common/errors.h"
#include "common/file_hold.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/old_labels.h"
#include "common/records.h"

namespace shell {

namespace fs = std::filesystem;

std::string FileTitle(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string StripModelExtension(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot < nameStart) {
        return std::string(path);
    }
    return std::string(path.substr(0, dot));
}

bool LegalModelTitle(std::string_view title)
{
    const std::size_t dot = title.find('.');
    if (dot == std::string_view::npos) {
        return !title.empty();
    }
    // 1-based position p of the first "." and length n: the "." must start the
    // last four characters at most (an extension such as ".XYZ"), and be the
    // only one, so that the model's own name holds none.
    const std::size_t p = dot + 1, n = title.size();
    return dot > 0 && p + 3 >= n && title.rfind('.') == dot;
}

bool NamPrep(Session& s, int mode)
{
    model::ModelStore& st = s.store;
    if (mode == 1) {
        // Only a real extension goes: a "." in a folder name is part of the path.
        st.ModelPath = StripModelExtension(st.ModelPath);
    }
    common::ModelNames previous{st.ModelPath, st.ModelName, st.ModelDir};
    const common::ModelNames names = common::SplitModelPath(st.ModelPath, previous);
    st.ModelDir = names.ModelDir;
    st.ModelName = names.ModelName;
    try {
        common::WriteNameFile(s.UserFile(common::kModelNameFile), {st.ModelPath, st.ModelName, st.ModelDir});
    } catch (const common::FileError& e) {
        s.prompter.Message(std::string("MODEL.NAM could not be written: ") + e.what(), kProduct,
                           common::Icon::Exclamation);
        return false;
    }
    return true;
}

void ReadNam(Session& s, int which)
{
    const char* file = which == 0 ? common::kModelNameFile : common::kBatchNameFile;
    const common::ModelNames names = common::ReadNameFile(s.UserFile(file));
    s.store.ModelPath = names.ModelPath;
    s.store.ModelName = names.ModelName;
    s.store.ModelDir = names.ModelDir;
}

void CopyDCFiles(Session& s)
{
    try {
        common::CopyFileReplace(s.UserFile("DEFAULT.DC1"), common::ModelFile(s.store.ModelPath, ".DC1"));
        common::CopyFileReplace(s.UserFile("DEFAULT.DC2"), common::ModelFile(s.store.ModelPath, ".DC2"));
    } catch (const common::FileError&) {
        // The default display files are optional.
    }
}

// The control files the window writes in the user folder for the output,
// ratio-sort, listing and code-check programs (app/run/output_controls.h),
// each written whole before its program starts. A model's own control file
// (<model>.CNT, a run's hand-over) and the shared run control are another
// model's or another run's, and stay.
constexpr const char* kCompanionControlFiles[] = {"OUT.CNT", "Clavent.CNT", "PRAVEL.CNT", "codes.CNT",
                                                  "Dorrent.CNT"};

// The bytes of a file; nullopt when it cannot be read.
std::optional<std::string> BytesOf(const fs::path& file)
{
    try {
        const std::vector<std::uint8_t> bytes = common::ReadAllBytes(file);
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void NoteControlFileWritten(Session& s, const fs::path& file, bool stoodBefore)
{
    // A file that stood before this session first wrote it is the user's,
    // kept by the clean-up whatever it holds.
    if (stoodBefore && s.ControlFilesWritten.count(file.string()) == 0) {
        return;
    }
    if (std::optional<std::string> bytes = BytesOf(file)) {
        s.ControlFilesWritten[file.string()] = std::move(*bytes);
    }
}

void DeleteControlFiles(Session& s)
{
    if (s.UserFolder.empty()) {
        return;
    }
    for (const char* name : kCompanionControlFiles) {
        const fs::path file = fs::path(s.UserFolder) / name;
        const auto own = s.ControlFilesWritten.find(file.string());
        if (own == s.ControlFilesWritten.end()) {
            continue;
        }
        try {
            if (BytesOf(file) == own->second) {
                common::DeleteFileExact(file);
            }
        } catch (const common::FileError&) {
            // One that cannot be removed is written whole before its next use.
        }
        s.ControlFilesWritten.erase(own);
    }
}

void CloseModelFiles(Session& s)
{
    s.store.OffsetFile.Close();
    s.store.PipeParamFile.Close();
    if (s.services.CloseResultFiles) {
        s.services.CloseResultFiles();
    }
    s.DeformedAxesOpen = 0;
}

ModelCentre ModelExtents(const Session& s)
{
    if (!s.services.ModelExtents) {
        return {};
    }
    const std::array<float, 3> c = s.services.ModelExtents();
    return {c[0], c[1], c[2]};
}

void CentreActiveView(Session& s)
{
    const ModelCentre c = ModelExtents(s);
    ViewSlot& v = s.views.at(std::size_t(s.CurView));
    v.ViewOriginP1 = -c.X;
    v.ViewOriginP2 = c.Z;
    v.ViewOriginP3 = -c.Y;
}

bool ReadCurrentModel(Session& s, std::int16_t lockMode)
{
    // Edits of the model in memory end with it, its renumberings too: the
    // next save asks nothing about labels the model read no longer has.
    s.PendingLabelEdits.Clear();
    s.PendingGeomCodes.clear();
    s.NodesRenumbered = 0;
    s.ElementsRenumbered = 0;
    model::ReadModelHooks hooks;
    hooks.SetWaitCursor = [&s](bool waiting) { s.window.SetWaitCursor(waiting); };
    hooks.SetDisplaySwitches = [&s](const model::DisplaySwitches& d) {
        ViewSlot& v = s.views.at(0);
        v.ElementDisplay = d.ElementDisplay;
        v.NodeDisplay = d.NodeDisplay;
        v.CoupleDisplay = d.CoupleDisplay;
        v.RestraintDisplay = d.RestraintDisplay;
        v.OrientTriadDisplay = d.OrientTriadDisplay;
        v.CsysTriadDisplay = d.CsysTriadDisplay;
        v.LocalRotationDisplay = d.LocalRotationDisplay;
        v.OffsetDisplay = d.OffsetDisplay;
        v.ReleaseDisplay = d.ReleaseDisplay;
        v.PipeCoeffDisplay = d.PipeCoeffDisplay;
    };
    hooks.ClearGroupSet = [&s] {
        s.CurGroupSet = 0;
        s.loads.TypedGroupDescriptions.clear();
    };
    hooks.ShowModelCaption = [&s](const std::string& caption) {
        s.UpdateStatusBar();
        s.SetCaption(caption);
    };
    hooks.ResetView0 = [&s] {
        s.CurView = 0;
        if (s.services.ResetView0) {
            s.services.ResetView0();
        }
    };
    hooks.FitView = [&s] { CentreActiveView(s); };
    hooks.LoadUserPalette = [&s] {
        if (const std::string refusal = LoadUserPalette(s.colours, s.store); !refusal.empty()) {
            s.prompter.Message(refusal, kProduct, common::Icon::Exclamation);
        }
    };
    const model::ReadModelResult r = model::ReadModel(s.store, lockMode, s.prompter, hooks);
    // The read itself takes no label away from the model the files describe,
    // whose files stand as the last save left them.
    s.PendingLabelEdits.Clear();
    s.PendingFileRestores.clear();
    s.PendingGeomCodes.clear();
    ResetUndoJournal(s);
    ForgetEntryState(s);
    return r.Ok();
}

void ForgetEntryState(Session& s)
{
    s.PickedNode = s.PickedLabel = s.PickedElem = 0;
    s.FirstPickedElem = 0;
    s.EditNode = {0, 0};
    if (s.services.ForgetEntryState) {
        s.services.ForgetEntryState();
    }
}

void ResetUndoJournal(Session& s)
{
    if (s.services.ResetUndoJournal) {
        s.services.ResetUndoJournal();
    }
}

namespace {

// The files an Undo across earlier saves gives back are written before the
// save carries the edits made since; those changed since are named.
void GiveBackFiles(Session& s)
{
    if (s.PendingFileRestores.empty()) {
        return;
    }
    std::vector<NamedRemoval> removed;
    const std::vector<std::string> refused =
        ApplyFileRestores(s.PendingFileRestores, s.store.ModelPath, &removed);
    // A give-back that takes out loads, group set or design entries a save
    // named as it removed them (a deletion made again by Re-do) names them
    // as that save did.
    if (const std::string text = RemovalsText(removed); !text.empty()) {
        s.prompter.Message(text, kProduct, common::Icon::Exclamation);
    }
    if (refused.empty()) {
        return;
    }
    std::string text =
        "These files could not be given back as they were before the saves that Undo went back across:";
    for (const std::string& r : refused) {
        text += "\r" + r;
    }
    text += "\rCheck them before the model is analysed.";
    s.prompter.Message(text, kProduct, common::Icon::Exclamation);
}

// What the user answered to the renumbering question of a save.
enum class Renumbering { None, Follow, KeepOld };

// The question every save puts after a renumbering of this session: Yes
// brings the load cases, groups and design data to the new labels as the
// model is written (the member design data handed to split elements is read
// from the renumbered .ELN), No leaves them and lists them on the old labels
// (<model>.OLDLAB) for the analysis. Only asked here: the files are written
// inside the save (SettleRenumbering), after its locks and its other
// questions, so that a save declined, refused or failed changes none of them.
Renumbering AskRenumbering(Session& s)
{
    if (s.NodesRenumbered != 1 && s.ElementsRenumbered != 1) {
        return Renumbering::None;
    }
    std::string question =
        "The model has been renumbered\r\rDo you wish to update all load cases, groups etc";
    if (const std::vector<std::string> unlisted =
            loads::UnlistedCaseFiles(s.store.ModelPath, int(s.store.MaxNamedSets));
        !unlisted.empty()) {
        question +=
            "\r\rThese load case files are not in the list of load cases and are left unchanged, on "
            "the labels before the renumbering:";
        for (const std::string& f : unlisted) {
            question += "\r" + std::filesystem::path(f).filename().string();
        }
    }
    const common::Answer a = s.prompter.Ask(question, "Task Exit - Model Definition", common::Buttons::YesNo);
    return a == common::Answer::Yes ? Renumbering::Follow : Renumbering::KeepOld;
}

// The answer to the renumbering question carried out inside the save, every
// file it writes noted in `carried` first: the maps applied to the files
// (which start from the labels the model had before the renumbering: what an
// Undo across an earlier save gave back stands on them, so it is given back
// first), or the files listed on the old labels. The renumbered flags go down
// with the save that goes through (SaveOptions::hooks.ModelSaved).
void SettleRenumbering(Session& s, Renumbering answer, model::CarriedFiles& carried)
{
    if (answer == Renumbering::Follow && s.services.ApplyRenumberMaps) {
        s.services.ApplyRenumberMaps(carried, [&s] { GiveBackFiles(s); });
        return;
    }
    GiveBackFiles(s);
    if (answer == Renumbering::Follow) {
        s.NotAvailable("Updating load cases and groups after renumbering");
    } else if (s.services.KeepOldLabelFiles) {
        // Left as they were: the user is told which, and the analysis asks
        // before it runs one of them.
        carried.Note(common::ModelFile(s.store.ModelPath, common::kOldLabelsExt));
        s.services.KeepOldLabelFiles();
    }
}

// The pending edits of a save that did not go through: those the carry took
// before the preparation, and those the preparation's removals added.
LabelEdits Rejoined(LabelEdits first, const LabelEdits& second)
{
    first.deleted.insert(first.deleted.end(), second.deleted.begin(), second.deleted.end());
    first.replaced.insert(first.replaced.end(), second.replaced.begin(), second.replaced.end());
    if (first.couples.empty()) {
        first.couples = second.couples;
    }
    return first;
}

bool WriteCurrentModel(Session& s, bool purgeResults, const std::vector<fs::path>& replaced,
                       model::CarriedFiles* carriedBy, Renumbering renumbering)
{
    // The preparation writes files of the model too (member design data):
    // the write lock is held from there to the end of the save.
    std::optional<model::ModelWriteLock> writing;
    if (!s.store.ModelName.empty() && !s.store.ModelDir.empty()) {
        try {
            writing.emplace(s.store.ModelDir + "/" + s.store.ModelName);
        } catch (const common::FileError& e) {
            s.prompter.Message(
                std::string(e.what()) + "\rThe model has not been saved: its previous files are unchanged.",
                kProduct, common::Icon::Exclamation);
            return false;
        }
    }
    model::PrepareOptions prep;
    prep.TaskMode = s.TaskMode;
    if (s.TaskMode == kTaskModelDefinition) {
        prep.design.ElemOrigin = &s.ElemOrigin;
        prep.design.ReadMemberDesignFile = s.services.ReadMemberDesignArrays;
        prep.design.WriteMemberDesignFile = s.services.WriteMemberDesignArrays;
    }
    model::SaveOptions opt;
    opt.UserFolder = s.UserFolder;
    opt.KeepSaveDate = &s.KeepSaveDate;
    opt.PurgeResults = purgeResults;
    opt.ReplacedFiles = replaced;
    opt.AfterCommitMove = s.SaveCommitMove;
    opt.hooks.StoreUserName = [&s] {
        s.settings.Set(kStartUpSection, "User", s.UserName);
        if (!s.settings.Path().empty()) {
            s.settings.Save();
        }
    };
    // The open case that this save rewrites (its loads carried to new labels
    // or off deleted items) is this window's own change: noted anew, unless
    // another window had changed it before.
    const int openCase = s.loads.OpenCase.Case;
    const bool caseAsNoted =
        loads::CheckCaseOnDisc(s.store, s.loads, openCase).state == loads::CaseOnDiscState::AsNoted;
    opt.hooks.ModelSaved = [&s, openCase, caseAsNoted] {
        s.NodesRenumbered = 0;
        s.ElementsRenumbered = 0;
        if (caseAsNoted && openCase >= 0) {
            loads::NoteCaseOnDisc(s.store, s.loads, openCase);
        }
    };
    const FileRestores restoresBefore = s.PendingFileRestores;
    const LabelEdits editsBefore = s.PendingLabelEdits;
    const std::vector<std::int16_t> codesBefore = s.PendingGeomCodes;
    LabelEdits editsOfPreparation;
    bool carried = false;
    std::optional<model::CarriedFiles> own;
    model::PreparedModel prepared;
    // Written once the save has its locks and answers (a run of the model,
    // another save of it and the user's No stop it before): the files given
    // back and carried, each noted first, so that they stand only when the
    // save's commit goes through and are put back when it does not.
    opt.hooks.BeforeWrites = [&]() -> std::vector<fs::path> {
        const std::string modelPath = s.store.ModelPath;
        model::CarriedFiles* noted = carriedBy;
        std::set<std::string> stood;
        // Every file that names labels, noted before the first that is written.
        const auto noteDependents = [&] {
            if (noted == nullptr) {
                noted = &own.emplace(modelPath);
            }
            for (const auto& [file, bytes] : DependentFileBytes(modelPath)) {
                noted->Note(file);
                stood.insert(file);
            }
            carried = true;
        };
        if (!s.PendingFileRestores.empty() || !s.PendingLabelEdits.Empty() || !s.PendingGeomCodes.empty() ||
            renumbering != Renumbering::None) {
            noteDependents();
            for (const auto& [file, restore] : s.PendingFileRestores) {
                noted->Note(file);
                stood.insert(file);
            }
        }
        if (renumbering != Renumbering::None) {
            SettleRenumbering(s, renumbering, *noted);
        }
        GiveBackFiles(s);
        // The records keyed by a property code follow the codes, on the files
        // as given back (they stand on the codes before the renumbering).
        if (!s.PendingGeomCodes.empty() && s.services.CarryGeomCodes) {
            s.services.CarryGeomCodes();
        }
        // Deletions and sub-meshes: their loads go to the items that replace
        // them or are dropped and named, before a freed label is saved (files
        // a renumbering left on old labels are left alone).
        if (s.services.CarryLabelEdits) {
            s.services.CarryLabelEdits();
        }
        try {
            prepared = model::PrepareModelForSave(s.store, prep);
        } catch (const std::exception& e) {
            throw common::FileError(std::string("The model could not be prepared for saving: ") + e.what());
        }
        // The nodes the preparation took away (used by nothing) take their
        // loads and entries with them.
        editsOfPreparation = s.PendingLabelEdits;
        if (!editsOfPreparation.Empty() && !carried) {
            noteDependents();
        }
        if (s.services.CarryLabelEdits) {
            s.services.CarryLabelEdits();
        }
        if (!carried) {
            return {};
        }
        // A file the carry made where none stood goes unless the commit goes
        // through.
        for (const auto& [file, bytes] : DependentFileBytes(modelPath)) {
            if (stood.count(file) == 0) {
                noted->NoteMade(file);
            }
        }
        // The carry record goes with the commit: killed before it completed,
        // the next program to open the model puts the files back.
        const fs::path record = noted->Record();
        return record.empty() ? std::vector<fs::path>() : std::vector<fs::path>{record};
    };
    bool ok = false;
    // The preparation and the save change the model in memory: the undo
    // journal records it, so that Undo after a save takes back the steps
    // the user made and nothing else; a save that did not go through has
    // put back every file it carried before the journal looks.
    auto save = [&] {
        ok = model::SaveModel(s.store, prepared, s.prompter, opt).Ok;
        if (ok && own) {
            own->Keep();
        }
        own.reset();
    };
    if (s.services.JournalSave) {
        s.services.JournalSave(save);
    } else {
        save();
    }
    if (!ok && carried) {
        // What was to be given back and carried still is, for the next save.
        s.PendingFileRestores = restoresBefore;
        s.PendingLabelEdits = Rejoined(editsBefore, editsOfPreparation);
        s.PendingGeomCodes = codesBefore;
    }
    return ok;
}

}  // namespace

bool SaveCurrentModel(Session& s, bool purgeResults, const std::vector<fs::path>& replaced,
                      model::CarriedFiles* carried)
{
    // Asked before the write lock is taken: no other program's save waits
    // on the user's answer. Nothing is written before the save has its
    // locks and its other answers.
    const Renumbering renumbering = AskRenumbering(s);
    bool saved = false;
    {
        const WaitCursor wait(s);
        saved = WriteCurrentModel(s, purgeResults, replaced, carried, renumbering);
    }
    return saved;
}

void ReopenPipeParamFile(Session& s)
{
    model::ModelStore& st = s.store;
    // A model only viewed takes no text into it: its folder is named.
    if (const int err = st.ReadOnlyFolder.empty() ? 0 : common::FolderWriteError(st.ReadOnlyFolder)) {
        throw common::FileError(common::FolderNotWritableText(st.ReadOnlyFolder, err));
    }
    st.PipeParamFile.Close();
    st.PipeParamFile = common::RecordFile(common::ModelFile(st.ModelPath, ".XEP"),
                                          model::kPipeParamRecordLength, common::OpenMode::ReadWrite);
}

}  // namespace shell
