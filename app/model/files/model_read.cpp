#include "app/model/files/model_read.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "app/model/files/model_files_io.h"
#include "app/model/save/model_save.h"
#include "app/model/save/save_stage.h"
#include "app/model/store/element_offsets.h"
#include "app/model/store/element_types.h"
#include "app/model/store/line_release_codes.h"
#include "app/model/store/model_lock.h"
#include "app/model/store/pipe_params.h"
#include "app/model/store/restraints.h"
#include "common/code_page.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/records.h"
#include "common/text.h"

namespace model {

namespace {

constexpr char kCR = '\r';

// Keeps the wait cursor up for the whole read, whichever way it ends.
class WaitCursor {
public:
    explicit WaitCursor(const ReadModelHooks& hooks) : hooks_(hooks)
    {
        if (hooks_.SetWaitCursor) {
            hooks_.SetWaitCursor(true);
        }
    }
    ~WaitCursor()
    {
        if (hooks_.SetWaitCursor) {
            hooks_.SetWaitCursor(false);
        }
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    const ReadModelHooks& hooks_;
};

bool Exists(const ModelStore& store, std::string_view ext)
{
    return common::FileExistsNoCase(ModelFilePath(store, ext));
}

// 0 when the first field of the definition text is REFORMAT (in any case),
// else 1, also when there is no definition text.
std::int32_t KeepLayoutFlag(const ModelStore& store)
{
    const fs::path mdl = ModelFilePath(store, ".MDL");
    if (!common::FileExistsNoCase(mdl)) {
        return 1;
    }
    try {
        common::TextReader in(mdl);
        const std::optional<std::string> line = in.ReadLine();
        if (!line) {
            return 1;
        }
        // An editor's UTF-8 byte-order mark is no part of the first field.
        const std::vector<std::string> fields = common::SplitListFields(common::WithoutUtf8Mark(*line));
        return common::UCase(common::Trim(fields.front())) == "REFORMAT" ? 0 : 1;
    } catch (const common::FileError&) {
        return 1;
    }
}

void ResetCounters(ModelStore& store)
{
    store.ElementCount = 0;
    store.CoupleCount = 0;
    store.NodeCount = 0;
    store.RestCount = 0;
    store.GeomCount = 0;
    store.MatCount = 0;
    store.CouplePropCount = 0;
    store.IntConstCount = 0;
    store.RealConstCount = 0;
}

// The version text of .XSZ when it is not one of this program's (it does not
// begin with "V8"); nullopt for this program's version, or when the header
// has no first line to tell. Another version may lay out the rest of its
// header otherwise, so such a header is refused for its version and not
// reported as damaged.
std::optional<std::string> OtherVersionText(const ModelStore& store)
{
    try {
        const std::vector<std::string> lines = files_detail::ReadLines(ModelFilePath(store, ".XSZ"));
        if (lines.empty()) {
            return std::nullopt;
        }
        const std::string version = common::Trim(files_detail::TextValue(lines.front()));
        if (version.rfind(kRequiredVersionPrefix, 0) == 0) {
            return std::nullopt;
        }
        return version;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The counts that message B does not cover must still fit their tables.
void CheckOtherCounts(const ModelStore& store)
{
    const fs::path xsz = ModelFilePath(store, ".XSZ");
    files_detail::CheckFits(xsz, store.RestCount, store.RestNode.Hi(), "restraint");
    files_detail::CheckFits(xsz, store.MatCount, store.MatE.Hi(), "material");
    files_detail::CheckFits(xsz, store.CouplePropCount, store.StabFlag.Hi(), "couple property");
}

}  // namespace

std::string EarlierVersionMessage()
{
    return std::string("This model is from an earlier Kestrav version") + kCR + kCR +
           "Recover from the model from archive (Preferred)" + kCR + "or" + kCR +
           "Interpret the model MDL file (Initialise) and re-save";
}

std::string ModelSizeMessage(const ModelStore& store)
{
    return std::string("Current Model Size Exceeds config.ini settings ") + kCR + "Max Elems " +
           common::Str(std::int32_t(store.ElementCount)) + kCR + "Max Nodes " +
           common::Str(std::int32_t(store.NodeCount)) + kCR + "Max Props " +
           common::Str(std::int32_t(store.GeomCount)) + kCR + "Max Spr   " +
           common::Str(std::int32_t(store.CoupleCount)) + kCR +
           "Modify config.ini file (See config in Help) and restart Kestrav";
}

namespace {

// The line elements of a model read whose release codes the preparation
// would refuse (ReleaseCodeMisfit), one line each, as the preparation names
// them; the model is kept as saved, so that the user can mend them. Empty
// when there are none.
std::string ReleaseCodesNamed(const ModelStore& store)
{
    std::string text;
    const std::string file = ModelFilePath(store, ".XEC").string();
    for (int e = 1; e <= store.ElementCount; ++e) {
        const std::string why = LineElementReleaseMisfit(store, e, StoredLineCodes(store, e));
        if (!why.empty()) {
            text += (text.empty() ? "" : "\n") + file + ": " + why + kMendReleaseCodeText;
        }
    }
    return text;
}

}  // namespace

ReadModelResult ReadModel(ModelStore& store, std::int16_t mode, common::Prompter& prompter,
                          const ReadModelHooks& hooks)
{
    if (mode != kLockQuiet && mode != kLockWarn) {
        throw std::invalid_argument("ReadModel: lock mode " + std::to_string(mode));
    }
    store.OffsetFile.Close();
    store.PipeParamFile.Close();
    WaitCursor wait(hooks);

    ReadModelResult result;
    const std::string earlierName = store.ModelName;
    bool lockTaken = false;

    // A model that cannot be read whole is not offered as a model at all.
    auto fail = [&](const std::string& why, bool tell) {
        if (lockTaken) {
            LockModel(store, kLockRelease, prompter);
        }
        store.OffsetFile.Close();
        store.InitModelStore();
        store.SetOnDisc.clear();
        store.TextsOnDisc.clear();
        store.TextReadFrom.clear();
        store.ModelName = earlierName;
        result.Status = ReadStatus::Failed;
        result.Message = why + kCR + kCR + "The model has not been read.";
        if (tell) {
            prompter.Message(result.Message, kReadMessageTitle, common::Icon::Exclamation);
        }
        return result;
    };
    auto refuse = [&](const std::string& message) {
        ResetCounters(store);
        result.Status = ReadStatus::Refused;
        result.Message = message;
        prompter.Message(message, kReadMessageTitle);
        return result;
    };

    if (store.ModelPath.empty()) {
        return fail("No model is named", true);
    }

    // A save killed inside its commit left the set torn: it is completed or
    // undone before anything is read.
    try {
        // The write lock is given up before the message waits for the user.
        if (const std::string done = FinishUnfinishedSave(store.ModelPath); !done.empty()) {
            prompter.Message(done, kReadMessageTitle);
        }
    } catch (const std::exception& e) {
        return fail(e.what(), true);
    }

    // Taken before the files are read: a save that lands meanwhile makes the
    // next save of this session ask.
    const std::string setOnDisc = SetFingerprint(store.ModelPath);
    // The definition texts as they stand when the set is read: the next save
    // keeps the one read and leaves a text written since in place.
    NoteDefinitionTexts(store);

    XszHeader header;
    try {
        store.KeepMdlLayout = KeepLayoutFlag(store);
        if (Exists(store, ".XDE")) {
            result.Display = ReadXdeFile(ModelFilePath(store, ".XDE"));
            if (hooks.SetDisplaySwitches) {
                hooks.SetDisplaySwitches(*result.Display);
            }
        }
        if (hooks.ClearGroupSet) {
            hooks.ClearGroupSet();
        }
        store.ModelBy = " ";
        store.ModelRef = " ";
        store.ModelDesc = " ";
        header = ReadXszFile(ModelFilePath(store, ".XSZ"), store);
        if (Exists(store, ".XOP")) {
            ReadXopFile(ModelFilePath(store, ".XOP"), store);
        }
    } catch (const std::exception& e) {
        if (const std::optional<std::string> other = OtherVersionText(store)) {
            store.ModelName = *other;
            return refuse(EarlierVersionMessage());
        }
        return fail(e.what(), true);
    }

    const std::string version = common::Trim(header.Version);
    if (version.rfind(kRequiredVersionPrefix, 0) != 0) {
        store.ModelName = version;
        return refuse(EarlierVersionMessage());
    }
    if (store.ElementCount > store.MaxElems || store.NodeCount > store.MaxNodes ||
        store.GeomCount > store.MaxProps || store.CoupleCount > store.MaxCouples) {
        const std::string message = ModelSizeMessage(store);
        return refuse(message);
    }

    std::vector<XecOffsetEntry> offsets;
    std::vector<PipeParamEntry> pipeParams;
    std::vector<std::int16_t> restraintsLeftOut;
    try {
        CheckOtherCounts(store);
        restraintsLeftOut = ReadXyzFile(ModelFilePath(store, ".XYZ"), store);
        ReadXzyFile(ModelFilePath(store, ".XZY"), store);
        offsets = ReadXecFile(ModelFilePath(store, ".XEC"), store);
        if (Exists(store, ".XCO")) {
            ReadXcoFile(ModelFilePath(store, ".XCO"), store);
        }
        ReadXenFile(ModelFilePath(store, ".XEN"), store);
        ReadXelFile(ModelFilePath(store, ".XEL"), store);
        ReadXptFile(ModelFilePath(store, ".XPT"), store);
        if (Exists(store, kSavedPipeParamExt)) {
            pipeParams = ReadXepsFile(ModelFilePath(store, kSavedPipeParamExt), store);
        } else if (!Exists(store, kPipeParamExt)) {
            // Elements flagged with fittings and neither fittings file: the
            // next save would write their records as zeros.
            for (int e = 1; e <= store.ElementCount; ++e) {
                if (HasSavedPipeParams(store, e)) {
                    throw common::FileError(
                        "Model file " + ModelFilePath(store, kSavedPipeParamExt).filename().string() +
                        " is missing: it holds the fittings records of " + files_detail::Item("element", e));
                }
            }
        }
    } catch (const std::exception& e) {
        return fail(e.what(), true);
    }

    // Offsets live in .~OF while the model is open; without it they would be
    // lost at the next save, so a model that cannot be locked is not opened.
    // A failure from here gives up this session's hold only: the lock file
    // stays while another session holds the model.
    if (!LockModel(store, mode, prompter)) {
        return fail("The model " + store.ModelName + " cannot be locked", false);
    }
    lockTaken = true;
    if (Exists(store, ".XPM")) {
        store.PipeTablesPresent = 1;
    }
    try {
        for (const XecOffsetEntry& entry : offsets) {
            store.OffsetRecord = entry.Record;
            if (entry.Record.Code > 0) {
                WriteOffsetRecord(store, entry.Element, entry.Record);
            }
        }
        // A folder that cannot be written keeps the fittings file it holds:
        // the model is only viewed there.
        if (store.ReadOnlyFolder.empty()) {
            RestorePipeParams(ModelFilePath(store, kPipeParamExt), store, pipeParams);
        }
    } catch (const std::exception& e) {
        return fail(e.what(), true);
    }

    if (hooks.ShowModelCaption) {
        hooks.ShowModelCaption("Kestrav  Model:" + store.ModelName);
    }
    if (hooks.ResetView0) {
        hooks.ResetView0();
    }
    if (hooks.FitView) {
        hooks.FitView();
    }
    if (hooks.LoadUserPalette) {
        hooks.LoadUserPalette();
    }
    store.SetOnDisc = setOnDisc;
    result.Status = ReadStatus::Ok;
    if (!restraintsLeftOut.empty()) {
        prompter.Message(RestraintsLeftOutText(restraintsLeftOut), kReadMessageTitle);
    }
    if (const std::string why = ReleaseCodesNamed(store); !why.empty()) {
        prompter.Message(why, kReadMessageTitle, common::Icon::Exclamation);
    }
    return result;
}

bool ReadPipeTables(ModelStore& store, std::string* problem)
{
    try {
        ReadXpmFile(ModelFilePath(store, ".XPM"), store);
        return true;
    } catch (const std::exception& e) {
        if (problem != nullptr) {
            *problem = e.what();
        }
        return false;
    }
}

}  // namespace model
