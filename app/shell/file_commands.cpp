#include "app/shell/file_commands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "app/edit/renumber_maps.h"
#include "app/loads/case_selection.h"
#include "app/model/files/model_read.h"
#include "app/model/save/model_save.h"
#include "app/model/save/save_stage.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/store_records.h"
#include "app/session/companions.h"
#include "app/session/model_commands.h"
#include "app/session/session.h"
#include "app/shell/archive.h"
#include "app/shell/recent_models.h"
#include "app/shell/tasks.h"
#include "common/errors.h"
#include "common/file_hold.h"
#include "common/files.h"
#include "common/model_names.h"
#include "common/old_labels.h"
#include "common/process.h"
#include "common/records.h"
#include "common/run_lock.h"
#include "common/text.h"

namespace shell {

namespace fs = std::filesystem;
using common::Answer;
using common::Buttons;
using common::Icon;

namespace {

// The pointer shows the hourglass for the life of this object.
class WaitCursor {
public:
    explicit WaitCursor(Session& s) : s_(s) { s_.window.SetWaitCursor(true); }
    ~WaitCursor() { s_.window.SetWaitCursor(false); }

private:
    Session& s_;
};

void IniView(Session& s, int view)
{
    if (s.services.IniView) {
        s.services.IniView(view);
    }
}

// The model files exist under this model path (its .XYZ, in any letter case).
bool ModelExists(const std::string& modelPath)
{
    // A set whose save was killed may stand without its .XYZ: the read
    // finishes that save, or says why it cannot.
    return common::FileExistsNoCase(common::ModelFile(modelPath, ".XYZ")) || model::CommitLeftOver(modelPath);
}

// Every file of the folder named <name>.<anything>, the name compared
// literally and in its exact letter case, so that characters such as "*" or
// "?" in a model name never reach another model's files, and PF.R1 is no
// file of the model pf (on this system they are two names). Sorted by name. The
// user folder's name files (MODEL.NAM, BATCH.NAM) are never files of a set,
// whatever the model is called.
std::vector<fs::path> FilesOfSet(const std::string& modelPath)
{
    std::vector<fs::path> files;
    const fs::path p(modelPath);
    const std::string prefix = p.filename().string() + ".";
    std::error_code ec;
    fs::directory_iterator it(p.parent_path().empty() ? fs::path(".") : p.parent_path(), ec);
    if (ec) {
        return files;
    }
    for (const fs::directory_entry& entry : it) {
        std::error_code typeEc;
        if (entry.is_directory(typeEc)) {
            continue;
        }
        const std::string name = entry.path().filename().string();
        if (common::SameNameNoCase(name, common::kModelNameFile) ||
            common::SameNameNoCase(name, common::kBatchNameFile)) {
            continue;
        }
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The files of FilesOfSet that are of a set by the form of their names
// (IsFileOfSetKind): what New and Save As replace under a name, and Delete
// Model removes; a user's own file of that name is none of them.
std::vector<fs::path> SetFilesOf(const std::string& modelPath);

// What follows the model name in the name of a file of its set, as it is
// spelled: ".MDL", ".L1", ".~plot1".
std::string SetFileExtension(const std::string& modelPath, const fs::path& file)
{
    return file.filename().string().substr(fs::path(modelPath).filename().string().size());
}

// The names of `files`, one a line: the first ten, then how many more; with
// `shortened` false, every one of them.
std::string FileNameLines(const std::vector<fs::path>& files, bool shortened = true)
{
    const std::size_t named = shortened ? std::size_t(10) : files.size();
    std::string text;
    for (std::size_t i = 0; i < files.size() && i < named; ++i) {
        text += "\n" + files[i].filename().string();
    }
    if (files.size() > named) {
        text += "\n... and " + std::to_string(files.size() - named) + " more";
    }
    return text;
}

bool IsUserEntry(std::string_view ext);

// The names of `files` of the model at modelPath, one a line, for a question
// before their removal or the message after it: every entry a user made for
// the model (IsUserEntry: load cases, group sets, design data, the kept text)
// by name, then the others, the first ten by name.
std::string RemovalLines(const std::string& modelPath, const std::vector<fs::path>& files)
{
    std::vector<fs::path> entries, rest;
    for (const fs::path& f : files) {
        (IsUserEntry(SetFileExtension(modelPath, f)) ? entries : rest).push_back(f);
    }
    return FileNameLines(entries, false) + FileNameLines(rest);
}

// The files of `replaced` that a save's commit removed (those it wrote over
// with the new model's own stand again).
std::vector<fs::path> RemovedOf(const std::vector<fs::path>& replaced)
{
    std::vector<fs::path> removed;
    for (const fs::path& f : replaced) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(f, ec))) {
            removed.push_back(f);
        }
    }
    return removed;
}

// How many holds there are on `file` (the flock locks the system lists in
// /proc/locks, every holder of a model's lock file having one); nullopt when
// the list cannot be read.
std::optional<int> HoldsOn(const fs::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return 0;
    }
    std::ifstream in("/proc/locks");
    if (!in) {
        return std::nullopt;
    }
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", unsigned(major(st.st_dev)), unsigned(minor(st.st_dev)),
                  static_cast<unsigned long long>(st.st_ino));
    int holds = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;) {
            f.push_back(w);
        }
        // "n: FLOCK ADVISORY READ pid dev:inode 0 EOF"; a waiter's line has "->".
        if (f.size() >= 6 && f[1] == "FLOCK" && f[5] == id) {
            ++holds;
        }
    }
    return holds;
}

// True when a live session other than this one holds the model at
// modelPath: its lock file is held by someone, this session's own hold
// aside.
bool OtherSessionHolds(const Session& s, const std::string& modelPath)
{
    const std::optional<fs::path> lock = common::FindFileNoCase(common::ModelFile(modelPath, ".~US"));
    if (!lock) {
        return false;
    }
    const bool own = s.store.LockHold.Held() && s.store.LockHold.File() == *lock;
    if (!own) {
        return common::FileHold::HeldByAnyone(*lock);
    }
    const std::optional<int> holds = HoldsOn(*lock);
    return holds && *holds > 1;
}

// The text that refuses to remove the files of a model another session
// holds.
std::string HeldElsewhereText(const std::string& modelPath, const std::string& what)
{
    return "The model " + fs::path(modelPath).filename().string() +
           " is open in another Kestrav session: it has not been " + what + ".\n\n" + modelPath +
           "\n\nClose it there first.";
}

// New and Save As write a set that is not the model in memory. Files that
// already carry its name (a definition text written by hand, the load cases
// and results of a set whose model files are gone) would otherwise be taken
// over by the new model: the user says first whether they may go, and is
// told each of them. True when nothing is in the way or the user answered
// Yes; the files go with the commit of the new model's save
// (SaveOptions::ReplacedFiles), and only when it goes through.
bool MayReplaceOtherFiles(Session& s, const std::string& modelPath, const std::vector<fs::path>& files,
                          const std::string& title)
{
    if (files.empty()) {
        return true;
    }
    const std::string text =
        files.size() == 1 ? files.front().filename().string() +
                                " exists and is not part of the model in memory. Replace it?"
                          : std::to_string(files.size()) +
                                " files of this name exist and are not part of the model in memory:\n" +
                                RemovalLines(modelPath, files) +
                                "\n\nReplace them? They are removed as the model is saved.";
    return s.prompter.Ask(text, title, Buttons::YesNo, Icon::Exclamation, Answer::No) == Answer::Yes;
}

constexpr const char* kAccessError = "File access error. Is this model being accessed by another user";

// Of the files under the name a new model is saved to, those its save's
// commit replaces: the working files an ended session left there (".~")
// aside, which the new model's own take over.
std::vector<fs::path> ReplacedFiles(const std::string& modelPath, const std::vector<fs::path>& files)
{
    std::vector<fs::path> replaced;
    for (const fs::path& f : files) {
        if (SetFileExtension(modelPath, f).rfind(".~", 0) != 0) {
            replaced.push_back(f);
        }
    }
    return replaced;
}

// "Directory not Found", with the folder looked for (its path as the file
// system spells it).
std::string DirectoryNotFoundText(const fs::path& folder)
{
    return "Directory not Found\n\n" + folder.string();
}

// False, with the message, when the folder of the chosen path is not there.
bool FolderFound(Session& s, const std::string& chosen)
{
    std::error_code ec;
    const fs::path folder = fs::path(chosen).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        s.prompter.Message(DirectoryNotFoundText(folder), kProduct);
        return false;
    }
    return true;
}

// The folder the file dialogs of New and Open start in: the current model's,
// or the user folder while there is none (a new user, or a model whose
// folder has gone), never the folder the program was started from.
std::string DialogFolder(const Session& s)
{
    std::error_code ec;
    if (!s.store.ModelDir.empty() && fs::is_directory(s.store.ModelDir, ec)) {
        return s.store.ModelDir;
    }
    return s.UserFolder;
}

// A model chosen in a file dialog is named by its full path: MODEL.NAM and the
// files that name the model never hold a path taken from where the program
// happened to start.
std::optional<std::string> ChosenPath(const std::optional<std::string>& chosen)
{
    return chosen ? std::optional<std::string>(common::FullPath(*chosen)) : std::nullopt;
}

// The description dialog; a new model whose dialog was cancelled keeps the
// dialog's own unit choice (S.I.) rather than the "not chosen" mark.
void ShowDescription(Session& s)
{
    s.window.ShowDescription(s);
    if (s.DialogMode == 0 && s.store.InchUnits == -1) {
        s.store.InchUnits = 0;
    }
}

// ---- New -----------------------------------------------------------------------

// A New whose description was cancelled: the model in hand before it (none
// when there was none) is read again and named in MODEL.NAM.
void ReopenAfterCancelledNew(Session& s, const std::string& previous)
{
    model::ModelStore& st = s.store;
    st.InitModelStore();
    s.DialogResult = 0;
    if (previous.empty() || !ModelExists(previous)) {
        st.ModelPath.clear();
        st.ModelName.clear();
        st.ModelDir.clear();
        Menabe(s);
        return;
    }
    st.ModelPath = previous;
    IniView(s, 0);
    if (NamPrep(s, 1) && ReadCurrentModel(s, model::kLockWarn)) {
        s.DialogResult = 1;
    }
    Menabe(s);
    if (s.DialogResult == 1) {
        s.SetVisibility(0);
        s.ViewCommand(2);
    }
}

void NewModel(Session& s)
{
    const std::optional<std::string> chosen =
        ChosenPath(s.window.SaveFileDialog(DialogFolder(s), "NEWMOD", kModelFilter));
    if (!chosen || chosen->empty()) {
        return;
    }
    // The name is checked before the current model is let go, so a refused
    // name leaves everything as it was.
    if (!LegalModelTitle(FileTitle(*chosen))) {
        s.prompter.Message(kIllegalNameMessage, kProduct);
        return;
    }
    if (common::FileExistsNoCase(*chosen) || ModelExists(StripModelExtension(*chosen))) {
        s.prompter.Message("Model Already Exists - Choose a different Name", "New Model");
        return;
    }
    if (!FolderFound(s, *chosen)) {
        return;
    }
    const std::vector<fs::path> others = SetFilesOf(StripModelExtension(*chosen));
    if (!others.empty() && OtherSessionHolds(s, StripModelExtension(*chosen))) {
        s.prompter.Message(HeldElsewhereText(StripModelExtension(*chosen), "replaced"), "New Model");
        return;
    }
    if (!MayReplaceOtherFiles(s, StripModelExtension(*chosen), others, "New Model")) {
        return;
    }

    model::ModelStore& st = s.store;
    const std::string previous = st.ModelPath;
    // MODEL.NAM as it stood: a New cancelled with no model before it leaves
    // it naming what it named, never the model that was not made.
    std::optional<common::FileSnapshot> nameFile;
    try {
        nameFile = common::FileSnapshot::Take(s.UserFile(common::kModelNameFile));
    } catch (const common::FileError&) {
    }
    model::LockModel(st, model::kLockRelease, s.prompter);
    CloseModelFiles(s);
    st.ModelPath = *chosen;
    if (!NamPrep(s, 1)) {
        return;
    }
    s.window.ResetViewWindows();
    s.window.ClearActiveView();

    st.InitModelStore();
    st.KeepMdlLayout = 0;
    st.InchUnits = -1;
    ShowDescription(s);
    if (s.DialogMode == 0) {
        // Cancel cancels the New: nothing is saved or removed, and the model
        // before it is the one in hand again.
        ReopenAfterCancelledNew(s, previous);
        if (st.ModelPath.empty() && nameFile) {
            try {
                nameFile->Restore();
            } catch (const common::FileError& e) {
                s.prompter.Message(std::string("MODEL.NAM could not be put back: ") + e.what(), kProduct,
                                   Icon::Exclamation);
            }
        }
        return;
    }
    WriteRecentFiles(s);
    const std::vector<fs::path> replaced = ReplacedFiles(StripModelExtension(*chosen), others);
    {
        WaitCursor wait(s);
        if (!SaveCurrentModel(s, false, replaced)) {
            s.DialogResult = 0;
            Menabe(s);
            return;
        }
    }
    // The files the question named that the save's commit removed.
    if (const std::vector<fs::path> removed = RemovedOf(replaced); !removed.empty()) {
        s.prompter.Message("These files that stood under the name " + st.ModelName +
                               " were removed as the new model was saved:" +
                               RemovalLines(StripModelExtension(*chosen), removed),
                           "New Model", Icon::Information);
    }
    // The new model's empty indexes, once the files that stood under its
    // name were replaced with its save.
    if (s.services.ResetNamedSetIndexes) {
        s.services.ResetNamedSetIndexes();
    }
    s.DialogResult = 1;
    Menabe(s);
    st.InitModelStore();
    if (!ReadCurrentModel(s, model::kLockWarn)) {
        s.DialogResult = 0;
        Menabe(s);
    }
    IniView(s, 0);
    CopyDCFiles(s);
    DeleteControlFiles(s);
}

// ---- Open ------------------------------------------------------------------------

void OpenModel(Session& s)
{
    const std::optional<std::string> chosen =
        ChosenPath(s.window.OpenFileDialog(DialogFolder(s), "", kOpenFilter));
    if (!chosen || chosen->empty()) {
        return;
    }
    const std::string path = *chosen;
    const std::string kind = common::UCase(path.size() >= 3 ? path.substr(path.size() - 3) : path);
    // The choice is checked before the current model is let go.
    if (!common::FileExistsNoCase(path) && !(kind == "XYZ" && ModelExists(StripModelExtension(path)))) {
        s.prompter.Message("Model does not Exist", kProduct);
        return;
    }
    if (kind != "XYZ" && kind != "MOD") {
        s.prompter.Message("Not a model (.XYZ) or a model archive (.MOD):\n\n" + path, kProduct);
        return;
    }
    if (kind == "MOD" && !common::ProgramPresent(s.ProgramFile(kArchiver))) {
        s.prompter.Message(ProgramNotFoundMessage(s.ProgramFile(kArchiver)), kProduct);
        return;
    }

    model::ModelStore& st = s.store;
    model::LockModel(st, model::kLockRelease, s.prompter);
    st.ModelPath = path;
    s.window.ResetViewWindows();
    s.window.ProcessEvents();
    IniView(s, 0);

    if (kind == "XYZ") {
        st.InitModelStore();
        if (NamPrep(s, 1)) {
            WriteRecentFiles(s);
        }
        s.DialogResult = ReadCurrentModel(s, model::kLockWarn) ? 1 : 0;
        Menabe(s);
        if (s.DialogResult == 1) {
            s.SetVisibility(0);
            s.ViewCommand(2);
        }
    } else {
        StartArchiveUnpack(s, path);
    }
    DeleteControlFiles(s);
}

bool OpenResults(Session& s)
{
    if (!s.services.SelectCase) {
        s.NotAvailable("Result case selection");
        return false;
    }
    // The chooser is not modal: the commands stay open while it waits, and
    // none may open a second one, whose answer the first would take for its
    // own.
    if (s.ChoosingResultCase) {
        s.window.Beep();
        s.prompter.Message(kChooserOpen, kProduct);
        return false;
    }
    const ViewSlot before = s.views.at(std::size_t(s.CurView));
    s.DialogMode = 15;
    s.ChoosingResultCase = true;
    const bool chosen = s.services.SelectCase(15);
    s.ChoosingResultCase = false;
    if (!chosen || s.DialogMode == -1) {
        return false;
    }
    ViewSlot& view = s.views.at(std::size_t(s.CurView));
    s.DeformedGeomActive = 0;
    view.ViewPlotKind = 0;
    s.ViewCommand(0);
    s.window.SetViewCaption(s.CurView);
    WaitCursor wait(s);
    s.store.AllocResultTables();
    const std::string title = s.store.ModelTitle;
    if (s.services.OpenResultCase && !s.services.OpenResultCase(view.ViewResultCase)) {
        // A case whose results cannot be read is not brought into the view.
        s.store.ModelTitle = title;
        view.ViewResultCase = before.ViewResultCase;
        view.ViewCaseTitle = before.ViewCaseTitle;
        s.window.SetViewCaption(s.CurView);
        return false;
    }
    s.controls.SetCaption(kCaseLabel, std::to_string(view.ViewResultCase));
    s.store.ModelTitle = title;
    s.store.PipeParamFile.Close();
    // A model only viewed (its folder cannot be written) reads the fittings
    // file it holds and makes none.
    const std::string xep = common::ModelFile(s.store.ModelPath, ".XEP");
    try {
        if (s.store.ReadOnlyFolder.empty()) {
            s.store.PipeParamFile =
                common::RecordFile(xep, model::kPipeParamRecordLength, common::OpenMode::ReadWrite);
        } else if (common::FileExistsNoCase(xep)) {
            s.store.PipeParamFile =
                common::RecordFile(xep, model::kPipeParamRecordLength, common::OpenMode::Read);
        }
    } catch (const common::FileError& e) {
        s.prompter.Message(e.what(), kProduct, Icon::Exclamation);
    }
    s.ControlsChanged();
    return true;
}

// ---- Save --------------------------------------------------------------------------

SaveOutcome SaveModelDefinition(Session& s)
{
    // A model only viewed is refused before anything is asked.
    if (const int err =
            s.store.ReadOnlyFolder.empty() ? 0 : common::FolderWriteError(s.store.ReadOnlyFolder)) {
        s.prompter.Message(common::FolderNotWritableText(s.store.ReadOnlyFolder, err) +
                               ".\rThe model has not been saved: its previous files are unchanged.",
                           kProduct, Icon::Exclamation);
        return SaveOutcome::Failed;
    }
    s.window.ShowDescription(s);
    // A cancelled save asks nothing and keeps the flags and the maps.
    if (s.DialogMode == 0) {
        return SaveOutcome::Cancelled;
    }
    // The save asks about a renumbering of this session and carries the
    // edits that took labels away; the purge the dialog asked for goes with
    // its commit, so a save declined or failed removes no result.
    const bool saved = SaveCurrentModel(s, s.DialogMode == 2);
    s.UpdateStatusBar();
    if (s.CurGroupSet >= 1 && s.DialogResult == 1) {
        if (!s.services.GroupSetFile || !s.services.GroupSetInUse) {
            s.NotAvailable("Saving the current group SET");
        } else {
            bool go = true;
            if (s.services.GroupSetInUse(s.CurGroupSet)) {
                // The question names the set the save replaces.
                loads::NamedSetRecord stored = loads::FreeNamedSet();
                try {
                    stored = loads::ReadNamedSet(s.store.ModelPath, loads::kGroupSetIndex, s.CurGroupSet);
                } catch (const std::exception&) {
                    // named by its number alone
                }
                go = s.prompter.Ask(loads::GroupSetName(s.CurGroupSet, stored) + " exists - Are you sure",
                                    "Save Current Group SET", Buttons::YesNo) == Answer::Yes;
            }
            if (go) {
                loads::NamedSetRecord& r = s.loads.CurNamedSet;
                r.Flags[1] = 1;
                r.Description = s.CurGroupSetTitle;
                r.DateTime = loads::DateTimeText(loads::LocalNow(s.loads));
                s.services.GroupSetFile(1);
                s.GroupsFromGeomCodes = 0;
            }
        }
    }
    return saved ? SaveOutcome::Saved : SaveOutcome::Failed;
}

SaveOutcome SaveDesignParameters(Session& s)
{
    SaveOutcome outcome = SaveOutcome::NothingToSave;
    struct Part {
        std::int16_t dirty;
        const char* text;
        const char* title;
        const std::function<bool()>& write;
        const char* what;
    };
    const Part parts[] = {
        {s.MemberDesignDirty, "Any Existing Member Data will be OverWritten\n\nDo you wish to Save",
         "Member Design Data", s.services.WriteMemberDesignFile, "Writing the member design data"},
        {s.JointDesignDirty, "Any Existing Can Data will be OverWritten\n\nDo you wish to Save",
         "Tubular Joint Design Data", s.services.WriteJointDesignFile, "Writing the joint design data"},
    };
    for (const Part& p : parts) {
        if (p.dirty != 1) {
            continue;
        }
        if (s.prompter.Ask(p.text, p.title, Buttons::OkCancel, Icon::Exclamation) != Answer::Ok) {
            outcome = SaveOutcome::Cancelled;
            continue;
        }
        if (!p.write) {
            s.NotAvailable(p.what);
            outcome = SaveOutcome::Failed;
        } else if (!p.write()) {
            outcome = SaveOutcome::Failed;
        } else if (outcome == SaveOutcome::NothingToSave) {
            outcome = SaveOutcome::Saved;
        }
    }
    return outcome;
}

// ---- Save As --------------------------------------------------------------------

void SaveLoadsWithComment(Session& s)
{
    model::ModelStore& st = s.store;
    if (st.LoadCaseNo == -1) {
        s.prompter.Message("Use Save/Open Loads command first", kProduct);
        return;
    }
    if (!s.services.SaveLoadsWithComment) {
        s.NotAvailable("Saving loads with a comment");
        return;
    }
    const std::optional<std::string> answer =
        s.prompter.InputText("Enter comment line for loads added to model\n\nsince load case was last saved",
                             "Load Case " + st.LoadCaseText + "      Add Comment Lines", s.LoadComment);
    if (!answer || answer->empty()) {
        return;
    }
    s.LoadComment = *answer;
    st.LoadCaseText = std::to_string(st.LoadCaseNo);
    s.services.SaveLoadsWithComment(s.LoadComment);
}

// What the user entered beside the model, after the model name: the load
// cases with their index and backups, the combinations, the processed
// results SETs, the group sets, the design data, the saved views, and the
// model's own display switches, analysis options and processing program;
// then the model's other own files: its definition text with its comments
// as read, its palette and display defaults, its wind and wave models, the
// backups of its connection files, and what its commands wrote out for the
// user (displaced geometry, cable tensions, printed pages). "#" stands for
// a number.
constexpr std::string_view kUserEntries[] = {
    ".L#",      ".NSL",     ".BAK.L#",  ".C#",     ".NSC",      ".XBT", ".Q#",  ".NSS", ".G#",   ".BG#",
    ".BAK.G#",  ".NSG",     ".ECI",     ".ELN",    ".UJClass",  ".UPN", ".BVU", ".NSV", ".dm#",  ".XDE",
    ".UPT",     ".UPI",     ".MLA",     ".UCOP",   ".DC1",      ".DC2", ".win", ".wav", ".win#", ".wav#",
    ".BAK.ECI", ".BAK.ELN", ".BAK.ECN", ".UDGEOM", ".UINIDISP", ".XIS", ".pdf",
};

// True when `ext` (what follows the model name) is of the form `kind`, its
// "#" standing for one or more digits, in the letter case the system writes
// it: ".l1" is no load case of the model, but a user's file.
bool ExtensionOfKind(std::string_view ext, std::string_view kind)
{
    const std::size_t hash = kind.find('#');
    if (hash == std::string_view::npos) {
        return ext == kind;
    }
    const std::string_view digits = ext.substr(std::min(ext.size(), hash));
    return ext.size() > hash && ext.substr(0, hash) == kind.substr(0, hash) &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsUserEntry(std::string_view ext)
{
    return std::any_of(std::begin(kUserEntries), std::end(kUserEntries),
                       [ext](std::string_view kind) { return ExtensionOfKind(ext, kind); });
}

// A prepared or result file: one the purge of the analysis files removes, by
// the exact form of its name.
bool IsAnalysisFile(const std::string& ext)
{
    return model::IsAnalysisFileTail(ext, "*");
}

// A file of a model set by the form of what follows the model name, in the
// letter case the system writes it: the model files (".X" and letters or
// digits), the definition text, its kept copy, the archive, the lists and
// control file of the model, what the preparation and the solver write of a
// run (its case list, log and output), the working files (".~"), what the user
// entered beside it (kUserEntries) and its prepared and result files. Any
// other file of that name (pf.txt, pf.old.mdl, "pf.Model photo.jpg", pf.l1) is
// a user's, which a command that acts on the set never removes unasked.
bool IsFileOfSetKind(const std::string& ext)
{
    constexpr std::string_view kOwnFiles[] = {".MDL",    ".MLA",         ".MOD",         ".MTM", ".CNT",
                                              ".OLDLAB", ".WTHist",      ".WMass",       ".NSP", ".CR",
                                              ".LOG",    ".Quenlap.OUT", ".Brevost.OUT", ".ECN"};
    const bool modelFile =
        ext.size() > 2 && ext.compare(0, 2, ".X") == 0 && std::all_of(ext.begin() + 2, ext.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        });
    return modelFile || ext.rfind(".~", 0) == 0 || IsUserEntry(ext) || IsAnalysisFile(ext) ||
           std::any_of(std::begin(kOwnFiles), std::end(kOwnFiles),
                       [&ext](std::string_view own) { return ext == own; });
}

std::vector<fs::path> SetFilesOf(const std::string& modelPath)
{
    std::vector<fs::path> files;
    for (const fs::path& f : FilesOfSet(modelPath)) {
        if (IsFileOfSetKind(SetFileExtension(modelPath, f))) {
            files.push_back(f);
        }
    }
    return files;
}

// The copy of a user's entry takes the time its source was written: the
// save that carries a renumbering tells a group set written since the
// renumbering by it, and a copy is not one.
void KeepWriteTime(const fs::path& source, const fs::path& copy)
{
    std::error_code ec;
    if (const auto t = fs::last_write_time(source, ec); !ec) {
        fs::last_write_time(copy, t, ec);
    }
}

// Copies the user's entries of the set at `from` to the set at `to`, under
// the new name, each noted in `carried` first, each keeping its write time.
// A file that cannot be copied stays behind, and is named with what is left.
void CarryUserEntries(const std::string& from, const std::string& to, model::CarriedFiles& carried)
{
    for (const fs::path& f : FilesOfSet(from)) {
        const std::string ext = SetFileExtension(from, f);
        if (IsUserEntry(ext)) {
            try {
                carried.Note(to + ext);
                common::CopyFileReplace(f, to + ext);
                KeepWriteTime(f, to + ext);
            } catch (const common::FileError&) {
            }
        }
    }
}

// The copies of the user's entries that the model copy program made take
// their sources' write times, as those Save As makes itself.
void KeepCopiedWriteTimes(const std::string& from, const std::string& to)
{
    for (const fs::path& f : FilesOfSet(from)) {
        const std::string ext = SetFileExtension(from, f);
        if (IsUserEntry(ext) && common::FileExistsNoCase(to + ext)) {
            KeepWriteTime(f, common::ResolveNoCase(to + ext));
        }
    }
}

// The files of the set at `from` whose kind the set at `to` lacks, the
// work files (".~") aside: what the copy has not carried over, the user's
// own first, then the prepared and result files. A file of no kind of a set
// (pf.txt) is never carried, whatever stands under the new name (tgt.txt is
// another file, not its copy).
std::vector<fs::path> FilesNotCarriedOver(const std::string& from, const std::string& to)
{
    std::vector<std::string> have;
    for (const fs::path& f : FilesOfSet(to)) {
        have.push_back(SetFileExtension(to, f));
    }
    std::vector<fs::path> missing;
    for (const fs::path& f : FilesOfSet(from)) {
        const std::string ext = SetFileExtension(from, f);
        if (ext.rfind(".~", 0) != 0 &&
            (!IsFileOfSetKind(ext) || std::find(have.begin(), have.end(), ext) == have.end())) {
            missing.push_back(f);
        }
    }

    std::stable_partition(missing.begin(), missing.end(),
                          [&from](const fs::path& f) { return !IsAnalysisFile(SetFileExtension(from, f)); });
    return missing;
}

// What Save As without the model copy program says of the files of the old
// set at `from` that the new set at `to` lacks, every one named, by why it
// is left: a file of a kind Save As carries that could not be copied, one
// of no kind it knows, the archive, edit history, free-edge list and
// old-label list of the old model (they are of it alone), then the prepared
// and result files (an analysis of the new model makes them anew). Empty
// when none is left.
std::string FilesLeftText(const std::string& from, const std::string& to, const fs::path& copier)
{
    const std::string oldName = fs::path(from).filename().string();
    const std::string newName = fs::path(to).filename().string();
    std::vector<fs::path> failed, unknown, ownOnly, analysis;
    for (const fs::path& f : FilesNotCarriedOver(from, to)) {
        const std::string ext = SetFileExtension(from, f);
        if (IsAnalysisFile(ext)) {
            analysis.push_back(f);
        } else if (IsUserEntry(ext)) {
            failed.push_back(f);
        } else if (ExtensionOfKind(ext, ".MOD") || ExtensionOfKind(ext, ".XLog") ||
                   ExtensionOfKind(ext, ".XFR") || ExtensionOfKind(ext, ".OLDLAB")) {
            ownOnly.push_back(f);
        } else {
            unknown.push_back(f);
        }
    }
    std::string text;
    const auto group = [&](const std::vector<fs::path>& files, const std::string& what) {
        if (files.empty()) {
            return;
        }
        text += (text.empty() ? " " : "\n\n") + what + ":";
        for (const fs::path& f : files) {
            text += "\n" + f.filename().string();
        }
    };
    group(failed, "These files of " + oldName + " could not be copied to " + newName +
                      " and are with the old model only");
    group(unknown, "These files of " + oldName + " are of no kind Save As carries and stay with it");
    group(ownOnly, "These files of " + oldName + " stay with it alone (its archive, its edit history, its " +
                       "free-edge list and its list of files on old labels are of " + oldName + "; " +
                       newName + " makes its own)");
    group(analysis, "These files of " + oldName + " were not copied (the model copy program " +
                        copier.string() + " is not part of this installation; an analysis of " + newName +
                        " makes its prepared and result files anew)");
    return text;
}

// The renumbering maps of the model in hand (model::ModelStore::ModelPath)
// waiting for its save go with it to the set at `to`: they are the
// session's, as the lock and the offsets are, and the save there carries the
// load cases the copy takes by them, or lists them on the old labels.
void CarryRenumberMaps(const std::string& from, const std::string& to)
{
    for (const char* ext : {edit::kNodeMapExt, edit::kElementMapExt}) {
        if (common::FileExistsNoCase(common::ModelFile(from, ext))) {
            common::RenameReplace(common::ModelFile(from, ext), common::ModelFile(to, ext));
        } else if (common::FileExistsNoCase(common::ModelFile(to, ext))) {
            // A map an ended session left under the new name is no
            // renumbering of this model.
            common::DeleteFileExact(common::ModelFile(to, ext));
        }
    }
}

// The files of the set at `from` still on the labels before a renumbering
// (its list <model>.OLDLAB) are so in their copies at `to`: the list is
// written for the copies, after them, so that the analysis of the new model
// asks before it runs such a case as that of the old one does.
void CarryOldLabelList(const std::string& from, const std::string& to, model::CarriedFiles& carried)
{
    const std::string fromName = fs::path(from).filename().string();
    std::vector<std::string> copies;
    for (const std::string& f : common::FilesWithOldLabels(from)) {
        const std::string name = fs::path(f).filename().string();
        if (name.size() <= fromName.size() ||
            !common::SameNameNoCase(name.substr(0, fromName.size()), fromName)) {
            continue;
        }
        const std::string copy = to + name.substr(fromName.size());
        if (common::FileExistsNoCase(copy)) {
            copies.push_back(common::ResolveNoCase(copy).string());
        }
    }
    if (!copies.empty()) {
        carried.Note(common::ModelFile(to, common::kOldLabelsExt));
        common::WriteOldLabelFiles(to, copies, common::OldLabelsOfNodesOnly(from));
    }
}

// Steps from the copy of the pipe files on: they throw common::FileError.
// The model is this system's own copy: its files are written under the new
// name by the save. The model copy program, where the installation has one,
// carries the load cases and the other files of the old model; without it
// Save As carries the user's entries itself (kUserEntries) before the save
// and tells which files stay with the old model only: its prepared and
// result files, which an analysis of the new model makes anew. Either way
// the save of the new model asks about this session's renumbering, as File >
// Save does, and brings the entries to its deletions. `replaced` are the
// files under the new name that the user allowed to be replaced: they go
// with the save's commit, as the results copied with the entries do, and
// only when the save goes through.
bool CopyModelAs(Session& s, const std::string& target, const std::vector<fs::path>& replaced)
{
    model::ModelStore& st = s.store;
    // The pipework tables in hand (Model Definition holds them, with the
    // edits made since the last save) are the new model's as they stand, and
    // stay in hand for its next save. Outside that task they are read from
    // the model's file for this save and let go after it.
    const bool readTables = st.PipeTablesPresent == 1 && (st.GeomExt1.Empty() || st.MatExt1.Empty());
    if (readTables) {
        st.AllocPipeTables(0);
        model::ReadPipeTables(st);
    }
    model::CarriedFiles carried(target);
    if (common::FileExistsNoCase(common::ModelFile(st.ModelPath, ".XEP"))) {
        st.PipeParamFile.Close();
        carried.Note(common::ModelFile(target, ".XEP"));
        common::CopyFileReplace(common::ModelFile(st.ModelPath, ".XEP"), common::ModelFile(target, ".XEP"));
    } else {
        // The save reads the pipe files under the new name: those of the
        // set replaced are not the model's.
        carried.Remove(common::ModelFile(target, ".XEP"));
    }
    if (common::FileExistsNoCase(common::ModelFile(st.ModelPath, ".XPM"))) {
        carried.Note(common::ModelFile(target, ".XPM"));
        common::CopyFileReplace(common::ModelFile(st.ModelPath, ".XPM"), common::ModelFile(target, ".XPM"));
    } else {
        carried.Remove(common::ModelFile(target, ".XPM"));
    }
    // The session's hold and its offsets go with it to the new name.
    model::CarryLockTo(st, target);
    CarryRenumberMaps(st.ModelPath, target);

    const std::string source = st.ModelPath;
    const CommandLine copier{s.ProgramFile(kModelCopier), {ModelCopyArgument(source, target)}};
    const bool present = common::ProgramPresent(copier.Program);
    const bool started = present && StartAwaited(s, copier);

    st.ModelPath = target;
    NamPrep(s, 0);
    std::optional<int> code = started ? std::nullopt : std::optional<int>(-1);
    {
        WaitCursor wait(s);
        WriteRecentFiles(s);
        // The window stays usable while the copy program runs.
        while (!code) {
            s.window.ProcessEvents();
            code = PollAwaited(s);
            if (!code) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }
    if (started && *code == 0) {
        KeepCopiedWriteTimes(source, target);
    }
    if (present && (!started || *code != 0)) {
        s.prompter.Message(
            "The model copy program did not complete: the load cases and results of the old "
            "model may not have been copied.\n\n" +
                copier.Text(),
            kProduct, Icon::Exclamation);
    }
    // The user's entries are the new model's before its save, so that the
    // save brings them to this session's renumberings and deletions as it
    // would the old model's, and no case lands on another item's label.
    if (!present) {
        CarryUserEntries(source, target, carried);
        // The entries of the set replaced that the old model has none of
        // go as well, so that the save takes none of them (its load cases,
        // their index) for the new model's.
        for (const fs::path& f : carried.Without(replaced)) {
            if (IsUserEntry(SetFileExtension(target, f))) {
                carried.Remove(f);
            }
        }
    }
    CarryOldLabelList(source, target, carried);
    // No result of the old model is the new one's: without the copy program
    // the index entries that say a case has results are cleared in the
    // save's commit.
    // The save's commit takes the carry record with the files it replaces:
    // killed before that commit completed, the next program to finish the
    // new model's commit puts the carried files back.
    std::vector<fs::path> replacing = carried.Without(replaced);
    if (const fs::path record = carried.Record(); !record.empty()) {
        replacing.push_back(record);
    }
    const bool saved = SaveCurrentModel(s, !present, replacing, &carried);
    if (saved) {
        carried.Keep();
    } else {
        // A Save As that did not go through leaves the session on the model
        // it started from: its hold, its renumbering maps and MODEL.NAM go
        // back there, and what it carried to the new name is put back.
        try {
            model::CarryLockTo(st, source);
            CarryRenumberMaps(target, source);
        } catch (const common::FileError& e) {
            s.prompter.Message(e.what(), kProduct, Icon::Exclamation);
        }
        st.ModelPath = source;
        NamPrep(s, 0);
        WriteRecentFiles(s);
    }
    s.UpdateStatusBar();
    s.SetCaption("Kestrav  Model:" + st.ModelName);
    if (readTables) {
        st.AllocPipeTables(1);
    }
    if (saved) {
        const std::string left = present ? std::string() : FilesLeftText(source, target, copier.Program);
        // The files of the set replaced that the save took away (its load
        // cases and their backups by name, its results and control files)
        // are named: the question named them before.
        const std::vector<fs::path> removed = RemovedOf(replaced);
        const std::string gone = removed.empty() ? std::string()
                                                 : "\n\nThese files of the set replaced were removed:" +
                                                       RemovalLines(target, removed);
        if (!left.empty() || !gone.empty()) {
            s.prompter.Message(
                "The model is saved as " + st.ModelName +
                    (left.empty()
                         ? std::string(".")
                         : " with the load cases, combinations, results SETs, group sets, design data, "
                           "saved views and the other files of its own of " +
                               fs::path(source).filename().string() + "." + left) +
                    gone,
                kProduct, Icon::Information);
        }
    }
    return saved;
}

void SaveModelAs(Session& s, int index)
{
    model::ModelStore& st = s.store;
    const bool archive = index == 2;
    const std::optional<std::string> chosen = ChosenPath(
        s.window.SaveFileDialog(st.ModelDir, st.ModelName, archive ? kArchiveFilter : kModelFilter));
    if (!chosen || chosen->empty()) {
        return;
    }
    if (!LegalModelTitle(FileTitle(*chosen))) {
        s.prompter.Message(kIllegalNameMessage, kProduct);
        return;
    }
    if (archive) {
        if (!common::ProgramPresent(s.ProgramFile(kArchiver)) ||
            !StartDetached({s.ProgramFile(kArchiver), {PackArchiveArgument(*chosen)}})) {
            s.prompter.Message(ProgramNotFoundMessage(s.ProgramFile(kArchiver)), kProduct);
        }
        return;
    }
    const std::string target = StripModelExtension(*chosen);
    if (common::SameNameNoCase(target, st.ModelPath)) {
        s.prompter.Message("Use Save in Definition TASK to save Current Model", kProduct);
        return;
    }
    if (!FolderFound(s, *chosen)) {
        return;
    }
    // Every question comes before the description dialog, and nothing is
    // removed before the dialog was accepted: a No or a Cancel leaves the
    // model in memory, its description included, and the files as they were.
    const bool overwrite = ModelExists(target);
    const std::vector<fs::path> others = overwrite ? std::vector<fs::path>() : SetFilesOf(target);
    if ((overwrite || !others.empty()) && OtherSessionHolds(s, target)) {
        s.prompter.Message(HeldElsewhereText(target, "replaced"), "Model");
        return;
    }
    if (overwrite) {
        // What a user entered for the set there (its load cases, group sets,
        // design data) goes with it: the question names each file.
        std::vector<fs::path> entries;
        for (const fs::path& f : SetFilesOf(target)) {
            if (IsUserEntry(SetFileExtension(target, f))) {
                entries.push_back(f);
            }
        }
        const std::string named =
            entries.empty()
                ? std::string()
                : "\n\nThese files entered for " + fs::path(target).filename().string() +
                      " go with it, or are replaced by those of this model:" + FileNameLines(entries, false);
        if (s.prompter.Ask("Model Already Exists - Overwrite Existing Model" + named, "Model", Buttons::YesNo,
                           Icon::Critical, Answer::No) != Answer::Yes) {
            return;
        }
    } else if (!MayReplaceOtherFiles(s, target, others, "Model")) {
        return;
    }
    ShowDescription(s);
    if (s.DialogMode == 0) {
        return;
    }
    // The set or the files in the way are replaced by the save's commit,
    // and only when it goes through; the working files an ended session
    // left there go as the new model's are made.
    const std::vector<fs::path> replaced = ReplacedFiles(target, overwrite ? SetFilesOf(target) : others);
    try {
        // A run or another program's save of the model under the new name
        // refuses the Save As before anything is carried there.
        std::optional<model::SaveRunHold> running;
        try {
            running.emplace(target);
        } catch (const common::RunInProgress& e) {
            s.prompter.Message(std::string(e.what()) + "\rThe model has not been saved as " +
                                   fs::path(target).filename().string() + ": the files there are unchanged.",
                               kProduct, Icon::Exclamation);
            return;
        }
        CopyModelAs(s, target, replaced);
    } catch (const common::FileError&) {
        s.prompter.Message(kAccessError, kProduct);
    } catch (const common::FormatError&) {
        s.prompter.Message(kAccessError, kProduct);
    }
}

}  // namespace

void FileNew(Session& s)
{
    if (s.TaskMode == kTaskPrimary) {
        NewModel(s);
    } else if (s.TaskMode == kTaskLoadDefinition) {
        if (s.prompter.Ask("Do you wish to remove current loading from model", "Initialise Loads",
                           Buttons::YesNo, Icon::Question) == Answer::Yes) {
            s.store.EraseLoadTables();
            s.store.AllocLoadTables();
        }
        s.UpdateStatusBar();
        s.ViewCommand(0);
    }
    s.ControlsChanged();
}

void FileOpen(Session& s)
{
    if (s.TaskMode == kTaskPrimary) {
        OpenModel(s);
    } else if (s.TaskMode == kTaskLoadDefinition) {
        if (!s.services.SelectCase) {
            s.NotAvailable("Load case selection");
            return;
        }
        // Open reads the case whole, whatever merge was asked for before.
        s.loads.LoadMergeMode = 0;
        s.DialogMode = 2;
        s.services.SelectCase(2);
    } else if (s.TaskMode == kTaskOutputResults) {
        OpenResults(s);
    }
    s.ControlsChanged();
}

bool ChooseResultCase(Session& s)
{
    const bool chosen = s.TaskMode == kTaskOutputResults && OpenResults(s);
    s.ControlsChanged();
    return chosen;
}

SaveOutcome FileSave(Session& s)
{
    switch (s.TaskMode) {
        case kTaskModelDefinition:
            return SaveModelDefinition(s);
        case kTaskLoadDefinition:
            if (!s.services.SelectCase) {
                s.NotAvailable("Saving loads as a load case");
                return SaveOutcome::Failed;
            }
            s.DialogMode = 3;
            return s.services.SelectCase(3) ? SaveOutcome::Saved : SaveOutcome::Cancelled;
        case kTaskDesignParameters:
            return SaveDesignParameters(s);
        default:
            return SaveOutcome::NothingToSave;
    }
}

void FileSaveAs(Session& s, int index)
{
    if (s.TaskMode == kTaskLoadDefinition) {
        if (index == 1) {
            SaveLoadsWithComment(s);
        }
        return;
    }
    SaveModelAs(s, index);
    s.ControlsChanged();
}

void PurgeResults(Session& s)
{
    if (s.prompter.Ask("This will DELETE all Results Files  - Are you SURE", "Purge Results", Buttons::YesNo,
                       Icon::Question, Answer::No) == Answer::Yes) {
        model::PurgeModelResults(s.store, s.prompter);
    }
}

void DeleteModel(Session& s)
{
    if (s.TaskMode == kTaskLoadDefinition) {
        if (!s.services.SelectCase) {
            s.NotAvailable("Deleting a load case");
            return;
        }
        s.DialogMode = 4;
        s.services.SelectCase(4);
        return;
    }
    if (s.TaskMode != kTaskPrimary) {
        return;
    }
    // Another window's model is not taken from under it: its lock, its
    // offsets and its next save need the set.
    if (!s.store.ModelPath.empty() && OtherSessionHolds(s, s.store.ModelPath)) {
        s.prompter.Message(HeldElsewhereText(s.store.ModelPath, "deleted"), "DELETE MODEL",
                           Icon::Exclamation);
        return;
    }
    s.window.Beep();
    s.window.Beep();
    const Answer a = s.prompter.Ask("This will DELETE the Model from Disc  - Are you SURE", "DELETE MODEL",
                                    Buttons::YesNo, Icon::Question, Answer::No);
    if (s.store.ModelPath.empty() || a != Answer::Yes) {
        return;
    }
    std::vector<fs::path> failed;
    std::vector<fs::path> removed;
    const std::string path = s.store.ModelPath;
    {
        WaitCursor wait(s);
        CloseModelFiles(s);
        // No run reads the set and no save writes it while it goes, and it
        // goes whole or not at all.
        try {
            const model::SaveRunHold running(path);
            const model::ModelWriteLock writing(path);
            model::SaveStage stage;
            stage.SetJournal(common::ModelFile(path, model::kCommitJournalExt));
            for (const fs::path& file : SetFilesOf(path)) {
                // The model's archive stays: it is the user's copy of the
                // model. The locks held here go with their holds. A user's
                // own file beside the set (pf.txt) is no part of it.
                const std::string ext = SetFileExtension(path, file);
                if (ext != ".MOD" && ext != ".~WL" && ext != ".~RN" && ext != model::kCommitJournalExt) {
                    stage.Delete(file);
                    // The working files of the sessions that had it open are
                    // not named: the user made none of them.
                    if (ext.rfind(".~", 0) != 0) {
                        removed.push_back(file);
                    }
                }
            }
            stage.Commit();
        } catch (const common::RunInProgress& busy) {
            s.prompter.Message("The model " + path + " is being prepared, solved or saved by another run" +
                                   common::HolderSentence(busy) + ": it was not deleted.",
                               "DELETE MODEL", Icon::Exclamation);
            return;
        } catch (const common::FileError& e) {
            s.prompter.Message(
                std::string(e.what()) + "\rThe model was not deleted: its files are unchanged.",
                "DELETE MODEL", Icon::Exclamation);
            return;
        }
        s.SetCaption(kProduct);
        // MODEL.NAM offers the model at the next start: one that names the
        // model deleted goes; one naming another window's model stays.
        try {
            const fs::path nameFile = s.UserFile(common::kModelNameFile);
            if (common::FileExistsNoCase(nameFile) &&
                common::ReadNameFile(common::ResolveNoCase(nameFile)).ModelPath == path) {
                common::DeleteFileExact(common::ResolveNoCase(nameFile));
            }
        } catch (const std::exception& e) {
            failed.emplace_back(e.what());
        }
        s.DialogResult = 0;
        Menabe(s);
    }
    std::string text =
        "The model " + fs::path(path).filename().string() + " was deleted" +
        (removed.empty() ? std::string(".") : ": these files were removed:" + FileNameLines(removed, false));
    if (!failed.empty()) {
        text += "\n\nThese files could not be deleted:";
        for (const fs::path& f : failed) {
            text += "\n" + f.string();
        }
    }
    s.prompter.Message(text, "DELETE MODEL", failed.empty() ? Icon::Information : Icon::Exclamation);
}

void OpenRecent(Session& s, int k)
{
    const std::vector<std::string> list = RecentModels(s.settings);
    if (k < 1 || k > int(list.size())) {
        return;
    }
    const std::string path = list[std::size_t(k - 1)] + ".XYZ";
    // The model is checked before the current one is let go.
    if (!ModelExists(list[std::size_t(k - 1)])) {
        s.prompter.Message("Model does not Exist", kProduct);
        return;
    }
    model::ModelStore& st = s.store;
    try {
        model::LockModel(st, model::kLockRelease, s.prompter);
        st.ModelPath = path;
        st.InitModelStore();
        if (!NamPrep(s, 1)) {
            return;
        }
        WriteRecentFiles(s);
        IniView(s, 0);
        s.DialogResult = ReadCurrentModel(s, model::kLockWarn) ? 1 : 0;
        Menabe(s);
        s.window.ResetViewWindows();
        s.window.ProcessEvents();
        if (s.DialogResult == 1) {
            s.SetVisibility(0);
            s.ViewCommand(2);
        }
        DeleteControlFiles(s);
    } catch (const std::exception&) {
        s.prompter.Message(DirectoryNotFoundText(fs::path(list[std::size_t(k - 1)]).parent_path()), kProduct);
    }
}

}  // namespace shell
