// The model definition language: the interpreter that executes definition
// text one line at a time straight into the model store.
//
// A line is one record: a keyword, a comma and fields separated by commas, or
// a header record (TITLE, UNIT, ...) carrying one text. What a line leaves
// behind (the current node, the active defaults) is the context of the next
// line and of the next file. The interpreter never draws and never asks: the
// redraw hook and the prompter handed in stand in for the screen, and the
// group-set and section-library readers of other subsystems come in as hooks.
//
// A bad line (unknown record, more than 20 fields, a value outside the whole-
// number range, a label or code outside the tables, a count above capacity)
// is skipped: it leaves the store as it was, and its message (file, line,
// reason) is added to Errors(). Nothing is shown per line; callers decide.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/model/store/element_axes.h"
#include "app/model/store/model_store.h"
#include "common/prompter.h"

namespace model {

// The field value of the definition language that stands for "not given"
// (bit pattern C61DD400). Tests compare with it exactly.
inline constexpr float NotGiven = -10101.0f;
// Fields a line may carry after its keyword (CmdField indices 1..20).
inline constexpr int kMaxCmdFields = 20;

// The active view's displayed label ranges that the interpreter raises to
// the new highest labels (never lowers).
struct ViewRange {
    std::int16_t NodeTo = 0;    // highest node label shown
    std::int16_t ElemTo = 0;    // highest element label shown
    std::int16_t CoupleTo = 0;  // highest couple label shown
};

// Parameters that the generation, copy and translation records leave set
// for the interactive operations that use the same names.
struct MdlSharedParams {
    std::int16_t GenNode1 = 0, GenNode2 = 0;         // end nodes (NGEN, NARC); first, last label (NCOPY)
    std::array<std::int16_t, 2> DialogInts{};        // (0) first label, (1) last label
    std::int16_t DialogInts2 = 0;                    // DialogInts2(0): label step
    float CopyIncX = 0, CopyIncY = 0, CopyIncZ = 0;  // coordinate steps or increments per copy
    std::int16_t CopyCount = 0;                      // number of copies of the last copy record
    std::int16_t ItemNo = 0;                         // next label after a copy record
    float ArcRadius = 0;                             // NARC radius, model units
    std::int16_t GenAlignNode = 0;                   // NARC alignment node, 0 none
    float GenRotation = 0;                           // NARC plane rotation, degrees
    float TranslateX = 0, TranslateY = 0, TranslateZ = 0;  // NTRANS shift of the local coordinates
    float RotateX = 0, RotateY = 0, RotateZ = 0;           // NTRANS rotations, degrees
    float ScratchSingle = 0;                               // NTRANS centre node label, 0 the origin
    float DialogReal = 0;                                  // 1.0 after NTRANS
    std::int16_t AcceptFlag = 0;                           // 1 while changes are applied, 0 preview
    std::array<std::int16_t, 7> RestInput{};               // (1..6) restraint codes of REST
};

// What the redraw hook is asked to show again.
enum class MdlRedraw {
    Node,       // a node that moved or was generated (label)
    Restraint,  // a restraint entry (entry number)
};

// One line that could not be interpreted.
struct MdlError {
    std::string File;    // file name (no folder); empty for a single line
    int Line = 0;        // 1-based line number in the file; 0 for a single line
    std::string Text;    // the line as given
    std::string Reason;  // why it was skipped

    // "<file> line <n>: <reason>: <text>", the file part left out when there is none.
    std::string Message() const;
};

// Thrown by the record handlers (through MdlInterpreter::Fail) to refuse the
// current line; the dispatcher catches it and records an MdlError.
class MdlLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by the record handlers (through MdlInterpreter::Skip) for a line that
// the language defines as doing nothing: the line is taken, changes nothing
// and leaves a warning, which is no failure.
class MdlLineIgnored : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The tokenizer's result for one line.
struct MdlSplit {
    std::string Keyword;             // text before the first comma, unchanged
    int Count = 0;                   // fields after the keyword
    std::vector<std::string> Texts;  // Texts[k]: field k as written (Texts[0] the keyword)
};

// A record of the language and the kinds of its fields, as every line is
// checked (common/field_kinds.h): the one table of the language's fields.
struct MdlRecordKinds {
    std::string_view Keyword;
    std::string_view Kinds;
};
const std::vector<MdlRecordKinds>& MdlRecordTable();

class MdlInterpreter {
public:
    MdlInterpreter(ModelStore& store, common::Prompter& prompter);

    // ---- operations ----------------------------------------------------------

    // Interprets every line of the text file `path` (CR LF, LF or CR endings);
    // an empty path does nothing. Sets ModelModified and, at the end, raises the
    // active view's ranges to the counters. Returns the number of lines that
    // failed (their messages are added to Errors()). Throws common::FileError
    // when the file cannot be read.
    int InterpretCommandFile(const std::filesystem::path& path);

    // Interprets one line. Returns true when the line was taken (also an empty,
    // comment or header line), false when it was refused and reported. The
    // caller's text is not changed.
    bool InterpretModelCommand(std::string_view line);

    // The tokenizer: fills CmdField(1..20) from the line (after the keyword),
    // NotGiven where a field is absent or written as one blank, 0 for an empty
    // last field after a closing comma. Throws MdlLineError for more than 20
    // fields or a value beyond the single-precision range; CmdField is then
    // left preset.
    MdlSplit SplitCommandFields(std::string_view line);

    // The offsets and couples that took their axes from an element a line
    // deleted or wrote over, released since the caller last cleared it, as
    // the store names them ("Offset of element 4, end 1: axes of element 3").
    std::vector<std::string> ReleasedAxes;
    // The nodes that the elements (false) and couples (true) lines deleted
    // held, since the caller last cleared it: the one rule keeps them, and
    // those that nothing joins once the lines are read are named with the
    // loads left on them.
    std::vector<std::pair<bool, std::int16_t>> DeletedItemNodes;
    // The same for the elements and couples lines wrote other items over:
    // those that nothing joins once the lines are read are named as the
    // ones a deletion frees.
    std::vector<std::pair<bool, std::int16_t>> ReplacedItemNodes;
    // The elements and couples (`couple`) lines deleted or wrote other items
    // over (not `deleted`), since the caller last cleared it, each label
    // once, with the item that stood there before the first: a label that
    // holds another item once the lines are read loses, at the save, the
    // loads, group and design entries that named that item, and they are
    // named.
    struct TakenItem {
        bool couple = false;
        std::int16_t label = 0;
        bool deleted = false;
        ItemPrint before;
    };
    std::vector<TakenItem> TakenItems;
    // Keeps in TakenItems the item standing at element or couple `label`
    // (none: nothing is kept) that a line is about to take away.
    void NoteTaken(LabelKind kind, int label, bool deleted);
    // A line about to write `after` (as PrintOf gives it) over element or
    // couple `label`: the item standing there is taken away
    // (RemoveWhenReplaced, `keepFields` as it takes it), and what it
    // released, the nodes it held and the item are kept above.
    void TakeReplaced(LabelKind kind, int label, const ItemPrint& after, bool keepFields);

    // Messages of the lines that failed since the last ClearErrors().
    const std::vector<MdlError>& Errors() const { return errors_; }
    // Lines that were taken but did nothing, with the reason.
    const std::vector<MdlError>& Warnings() const { return warnings_; }
    void ClearErrors()
    {
        errors_.clear();
        warnings_.clear();
    }

    // ---- the store and the outside world -------------------------------------

    ModelStore& store;
    common::Prompter& prompter;
    // Asked to redraw what a record changed; may be empty.
    std::function<void(MdlRedraw what, std::int16_t label)> Redraw;
    // GRPSET: reads the group set file of set CurGroupSet (the caller has set
    // every group to 0). Returns false when the set could not be read (the
    // reader tells the user itself). Without it GRPSET lines are refused.
    std::function<bool(std::int16_t set)> ReadGroupSet;
    // SECT: reads section `section` of the library file `file` into geometric
    // property `code` (values, designation, stress points, kind from the file
    // name). Returns false when the section was not read (the reader tells the
    // user itself). Without it SECT lines are refused.
    std::function<bool(std::int16_t code, const std::filesystem::path& file, std::int32_t section)>
        ReadLibrarySection;
    // Folder of the section libraries (the per-user folder).
    std::filesystem::path UserFolder;
    // The active view's ranges; points at OwnView unless the caller sets it.
    ViewRange* ActiveView = &OwnView;
    ViewRange OwnView;

    // ---- interpreter context (lasts from line to line and file to file) ------
    // The current point CmdInputX/Y/Z and the active defaults Act* live in
    // store.input.

    std::array<float, kMaxCmdFields + 1> CmdField{};  // fields of the current line, 0..20
    std::int16_t CurNode = 0;                         // current node
    std::int16_t ActEGroup = 0;                       // group of new elements and couples
    std::int16_t ActNGroup = 0;                       // group of new nodes
    std::int16_t MergeMode = 0;                       // 1 while a paste buffer is interpreted
    std::int16_t MergeNodeOffset = 0, MergeElemOffset = 0, MergeCoupleOffset = 0;
    std::int16_t MergeGeomOffset = 0, MergeMatOffset = 0, MergeStabOffset = 0;
    std::int16_t MergeICOffset = 0, MergeRCOffset = 0;
    std::int16_t InterpIntoModel = 0;  // 1: NAME headers are ignored
    // True while lines typed into the command box are read: a line naming a
    // node or code the model does not hold, or a label below 0, is refused at
    // entry rather than making the node or record up.
    bool TypedEntry = false;
    // True while a text is read into the model in hand (File > Paste, File >
    // Interpret File): its lines are held to the checks of TypedEntry, those
    // of the nodes and codes a line names once the whole text has been read,
    // since the text may define them further on (a paste buffer writes its
    // property records after its elements). The caller refuses the text
    // whole when a line is refused, and puts the model back.
    bool TextEntry = false;
    std::int16_t KeepSaveDate = 0;  // 1 after an ARC header: the next save keeps the date
    std::int16_t CurGroupSet = 0;   // group set named by the last GRPSET
    int RecordsTaken = 0;           // header and record lines taken (not blank, comment or end)
    MdlSharedParams shared;         // parameters left for the interactive operations
    AxisWork axes;                  // axis matrices of the conversions

    // ---- helpers for the record handlers --------------------------------------

    // True when field k (1..20) is given (not NotGiven).
    bool Given(int k) const { return CmdField[std::size_t(k)] != NotGiven; }
    // Field k's value; refuses the line, naming the field and its text, when
    // the field holds a text that is no number ("six", "nan", "6x").
    float Field(int k) const;
    // Sets field k to a value a record computed in place of the line's.
    void SetField(int k, float value);
    // Field k as a whole number; refuses the line, naming the field, when it
    // holds a fraction (never rounded onto another label or code) or does not
    // fit an int16 (Whole) or an int32 (WholeLong).
    std::int16_t Whole(int k) const;
    std::int32_t WholeLong(int k) const;
    // Field k as a label of a node, element or property code: Whole, and the
    // line is refused, naming the field, when it holds a fraction ("2.5"),
    // which would otherwise be rounded onto another item.
    std::int16_t LabelField(int k) const;
    void RefuseFraction(int k) const;
    // Field k as the user wrote it (letter case and blanks kept).
    std::string WrittenFieldText(int k) const;
    // The text of field k as written, "-10101" for a field of one blank, empty
    // for a field the line does not reach.
    std::string FieldText(int k) const;
    // Field k as a name: its text, empty when the field is empty, one blank or
    // not reached.
    std::string FieldName(int k) const;

    // Refuses the current line with `reason`.
    [[noreturn]] void Fail(const std::string& reason) const;
    // Refuses the current line when a field is not of its kind in the
    // record's row of MdlRecordTable (naming the field, quoted as written), or
    // when the line holds a field beyond those of its record.
    void CheckFieldKinds() const;
    // Ends the current line as one that does nothing, leaving a warning.
    [[noreturn]] void Skip(const std::string& reason) const;
    // label + offset, refusing the line when the sum leaves the int16 range.
    std::int16_t AddOffset(std::int16_t label, std::int16_t offset) const;
    // A written label or code of a paste buffer: plus `offset` in merge mode
    // when it is 1 or above. A label below 1 asks for the next free one, which
    // the counters give without an offset, since they already count what the
    // paste has added; shifted, it would land on an item of the open model.
    std::int16_t MergeLabel(std::int16_t label, std::int16_t offset) const;

    // Refuse the line unless the label lies in the arrays: nodes 0..the top of the node arrays,
    // elements 0..MaxElems, couples 0..MaxCouples, property codes 0..MaxProps.
    // `what` names the field in the message ("node", "element", ...).
    void NeedNodeIndex(std::int32_t label, const char* what = "node") const;
    void NeedElemIndex(std::int32_t label, const char* what = "element") const;
    void NeedCoupleIndex(std::int32_t label, const char* what = "couple") const;
    void NeedPropIndex(std::int32_t code, const char* what = "property code") const;
    // Refuse the line unless a new node / element / couple may take the label:
    // 1..MaxNodes, 1..MaxElems, 1..MaxCouples.
    void NeedNewNode(std::int32_t label) const;
    void NeedNewElem(std::int32_t label) const;
    void NeedNewCouple(std::int32_t label) const;
    // Refuse the line unless s is a coordinate system number 0..20.
    void NeedCsys(std::int32_t s) const;
    // NeedCsys, and the system must exist (0 to 2, or given by a CSYS).
    void NeedDefinedCsys(std::int32_t s) const;

    // Raise a counter and the active view's range to the label (never lower).
    void RaiseNodeCount(std::int16_t n);
    void RaiseElemCount(std::int16_t e);
    void RaiseCoupleCount(std::int16_t c);

    // A node position worked out before anything is stored.
    struct NodePlace {
        float Local[3] = {0, 0, 0};  // coordinates in system Csys (conical ones as rewritten)
        float X = 0, Y = 0, Z = 0;   // global coordinates
        std::int16_t Csys = 0;
    };
    // The global position of local coordinates c in system csys (0..20);
    // refuses the line when the system's defining nodes lie outside the arrays.
    NodePlace PlaceNode(std::int16_t csys, float c1, float c2, float c3) const;
    // Stores a placed node: coordinates, system, NodeDefined -1, visible,
    // group; raises NodeCount and the view. n must already be checked.
    void StoreNode(std::int16_t n, const NodePlace& p, std::int16_t group);

    // Calls the redraw hook when there is one.
    void RedrawItem(MdlRedraw what, std::int16_t label) const;

    // Where the current line comes from, for the messages.
    std::string CurrentFile;
    int CurrentLine = 0;

    // A restraint may name a node that the text defines further on: the
    // current line is checked once the text has been read (CheckNamedNodes).
    void NameNodeDefinedLater(std::int16_t node);
    // A check of the current line made once the text has been read
    // (CheckNamedNodes): `reason` gives why the line is refused then, or an
    // empty text.
    void CheckAtTextEnd(std::function<std::string()> reason);
    // Refuses each line noted by NameNodeDefinedLater whose node is still not
    // defined (the node's restraint is removed) and each line whose check
    // noted by CheckAtTextEnd gives a reason: the lines are added to
    // Errors(). Returns how many were refused; the notes are cleared. A file
    // calls it at its end; a caller that interprets lines one by one calls it
    // after the last.
    int CheckNamedNodes();

private:
    void Dispatch(const std::string& upper, bool& known);
    bool HeaderRecord(const std::string& trimmed);
    void AdjustActiveCodes();
    void SettingRecord(const std::string& keyword);
    void Record(std::string_view line, const std::string& reason);

    std::vector<MdlError> errors_;
    std::vector<MdlError> warnings_;
    MdlSplit split_;                                    // the current line's split
    std::string currentText_;                           // the current line as given
    std::string lineText_;                              // the current line as written (blanks before it cut)
    std::array<bool, kMaxCmdFields + 1> wordFields_{};  // fields whose text is no number
    struct NamedNode {
        MdlError line;
        std::int16_t node = 0;
    };
    std::vector<NamedNode> namedNodes_;
    struct TextEndCheck {
        MdlError line;
        std::function<std::string()> reason;
    };
    std::vector<TextEndCheck> textEndChecks_;
    int fileDepth_ = 0;  // files being interpreted, one inside another
};

// Interprets the definition file `mdlPath` into `store` as a new model: the
// store is initialised (InitModelStore), the model path becomes `folder` /
// the file's stem, the offset scratch file (.~OF) and the pipe parameter file
// (.XEP) are created afresh in `folder` and left open in the store, and every
// line is interpreted. The messages of the failed lines are added to
// `errors` when given. Returns the number of lines that failed.
// Throws common::FileError when a file cannot be read or created.
int InterpretModelFile(ModelStore& store, const std::filesystem::path& mdlPath,
                       const std::filesystem::path& folder, common::Prompter& prompter,
                       std::vector<MdlError>* errors = nullptr);

}  // namespace model
