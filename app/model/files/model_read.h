// Reading a saved model set into the model store, and the pipework tables
// that are read apart from it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/model/files/model_files.h"
#include "app/model/store/model_lock.h"  // the lock modes
#include "app/model/store/model_store.h"
#include "common/prompter.h"

namespace model {

// The title of the read's message boxes.
inline constexpr const char* kReadMessageTitle = "Kestrav";

// What other parts of the program do while a model is read. Every hook may be
// empty; the read itself touches only the store and the model's files.
struct ReadModelHooks {
    // true at the start (wait cursor), false at the end of the read.
    std::function<void(bool waiting)> SetWaitCursor;
    // The ten display switches of view 0 from .XDE; not called when the model
    // has no .XDE.
    std::function<void(const DisplaySwitches& switches)> SetDisplaySwitches;
    // CurGroupSet = 0; called before the header is read.
    std::function<void()> ClearGroupSet;
    // Redraws the status line and sets the main window caption to `caption`
    // ("Kestrav  Model:" followed by the model name).
    std::function<void(const std::string& caption)> ShowModelCaption;
    // View 0 shows the whole model: CurView 0, node, element and couple
    // ranges 1..count step 1, every filter and view group 0; the active
    // groups 0 with their labels "E ActGr 0" and "N ActGr 0".
    std::function<void()> ResetView0;
    // ModelExtents, then the current view centred on the model
    // (GraphicsOrigin -1).
    std::function<void()> FitView;
    // Reads the model's user palette.
    std::function<void()> LoadUserPalette;
};

enum class ReadStatus {
    Ok,       // the store holds the model; it is locked and .~OF holds its offsets
    Refused,  // an earlier version (message A) or beyond the capacities (message B)
    Failed,   // a file missing, short or corrupt, or the lock not taken; the store is reset
};

struct ReadModelResult {
    ReadStatus Status = ReadStatus::Failed;
    std::string Message;                     // the text shown to the user; empty when Ok
    std::optional<DisplaySwitches> Display;  // from .XDE, when the model has one
    bool Ok() const { return Status == ReadStatus::Ok; }
};

// Message A: the model's version text does not begin with "V8".
std::string EarlierVersionMessage();
// Message B: the model's element, node, geometric code or couple count is
// above its capacity. Shows the model's counts.
std::string ModelSizeMessage(const ModelStore& store);

// Reads the model set of store.ModelPath into a store that InitModelStore has
// just initialised. `mode` is the lock mode: kLockQuiet (1) or kLockWarn (2,
// warns when the model is already locked); any other value throws
// std::invalid_argument.
//
// Order: the first field of .MDL ("REFORMAT" gives KeepMdlLayout 0, else 1);
// .XDE when present; ModelBy, ModelRef, ModelDesc = " "; the header .XSZ; the
// active defaults .XOP when present. A version text that does not begin with
// "V8" (blanks around it removed) is refused with message A and leaves that
// text in ModelName, also when the rest of that header, .XDE or .XOP cannot
// be read (another version may lay them out otherwise); a count above its
// capacity is refused with message B.
// In both cases the header values stay, every counter is 0 and the model is
// not locked. Then the node, coordinate system, connectivity, constant (when
// present), node list, property and section files are read; the model is
// locked (LockModel, which re-creates .~OF); PipeTablesPresent = 1 when .XPM
// exists; the offsets go to .~OF and the records of .XEPS (when present) to
// .XEP. A missing required file, a short or corrupt file, a restraint,
// material or couple property count beyond its table, or a lock that cannot
// be taken is told to the user with a message naming the file and fails the
// read: the store is initialised again, ModelName is given back its earlier
// value and a lock taken by this read is released.
ReadModelResult ReadModel(ModelStore& store, std::int16_t mode, common::Prompter& prompter,
                          const ReadModelHooks& hooks = {});

// Reads .XPM into the pipework tables, which the caller has dimensioned with
// AllocPipeTables(0). Returns false, with the reason in `problem` when given,
// when the file is missing, short or beyond the tables; the values before the
// failure stay read. PipeTablesPresent is not changed. Shows no message.
bool ReadPipeTables(ModelStore& store, std::string* problem = nullptr);

}  // namespace model
