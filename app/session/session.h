// The state of the main program beside the model store: folders and per-user
// values, the current task, the hand-over codes of the dialogs, the per-view
// values the main window sets, the control model, the colour scheme, the
// recent models and the one awaited companion program. One Session exists for
// the program's life; every command of the main window works on it.
//
// The main window is reached through ShellWindow, and the services of the
// subsystems above this folder and of the main window's own commands through
// Neighbours, which the main window fills at start-up; so every rule here runs
// and is tested without a window, and no subsystem needs the main window's
// folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/files/model_files.h"
#include "app/model/language/mdl_interpreter.h"
#include "app/model/store/model_store.h"
#include "app/model/store/store_records.h"
#include "app/session/colour_scheme.h"
#include "app/session/controls.h"
#include "app/session/label_edits.h"
#include "app/session/load_session.h"
#include "app/session/result_plot_state.h"
#include "app/session/status_line.h"
#include "app/session/view_record.h"
#include "common/array2.h"
#include "common/process.h"
#include "common/prompter.h"
#include "common/settings.h"

namespace model {
class CarriedFiles;
}

namespace shell {

// The six tasks (TaskMode).
inline constexpr std::int16_t kTaskPrimary = 0;
inline constexpr std::int16_t kTaskModelDefinition = 1;
inline constexpr std::int16_t kTaskLoadDefinition = 2;
inline constexpr std::int16_t kTaskDesignParameters = 3;
inline constexpr std::int16_t kTaskAnalysis = 4;
inline constexpr std::int16_t kTaskOutputResults = 5;

// The element query listing beside the model: model path + this extension.
inline constexpr const char* kQueryListExt = ".~eqlist";

// The product name of titles and captions.
inline constexpr const char* kProduct = "Kestrav";

// Sections of the per-user settings (Session::settings): "Setup", "StartUp",
// "Forms", "LastModels" and "ViewEnts"; the installation file holds "Setup".
inline constexpr const char* kSetupSection = "Setup";
inline constexpr const char* kStartUpSection = "StartUp";
inline constexpr const char* kFormsSection = "Forms";
inline constexpr const char* kViewEntsSection = "ViewEnts";

class Session;

// What the core asks of the main window. Every call but the two file dialogs
// and the description dialog has a do-nothing default, so tests implement
// only what they look at.
class ShellWindow {
public:
    virtual ~ShellWindow() = default;
    // The common file dialogs: `folder` to start in, the proposed file name and
    // a filter in the form "Standard Models |*.XYZ" (pairs of description and
    // pattern, "|" between). The chosen full path, or nullopt when cancelled.
    virtual std::optional<std::string> SaveFileDialog(const std::string& folder, const std::string& fileName,
                                                      const std::string& filter) = 0;
    virtual std::optional<std::string> OpenFileDialog(const std::string& folder, const std::string& fileName,
                                                      const std::string& filter) = 0;
    // The model description dialog, modal: sets s.DialogMode (0 cancelled,
    // 1 save, 2 save and purge results), s.DialogResult (1 when its "SaveCurrent
    // Group SET" box is ticked) and, unless cancelled, the description texts,
    // KeepMdlLayout and (for a new model) InchUnits of the store.
    virtual void ShowDescription(Session& s) = 0;

    virtual void ProcessEvents() {}
    virtual void SetWaitCursor(bool /*waiting*/) {}
    virtual void SetCaption(const std::string& /*caption*/) {}
    // The control model changed: copy it onto the widgets.
    virtual void ControlsChanged() {}
    // The status bar lines or the status prompt changed.
    virtual void StatusChanged() {}
    virtual void Beep() {}
    // Replaces the text of the system clipboard (Windows-1252 bytes).
    virtual void SetClipboardText(const std::string& /*text*/) {}
    // Timer1: one poll of the archive program per second while on.
    virtual void SetArchiveTimer(bool /*on*/) {}
    // Timer2: one tick of the displacement animation every 250 ms while on.
    virtual void SetAnimationTimer(bool /*on*/) {}
    // REWIN: closes every view window but view 0, which becomes current.
    virtual void ResetViewWindows() {}
    // Clears the drawing of the active view window.
    virtual void ClearActiveView() {}
    // Caption of view window `view` from its number and result case.
    virtual void SetViewCaption(int /*view*/) {}
    // Caption of view window `view` as given.
    virtual void SetViewCaptionText(int /*view*/, const std::string& /*caption*/) {}
    // UNLFRMS: closes every open dialog.
    virtual void UnloadForms() {}
    virtual void FocusActiveView() {}
    // Horizontal resolution of the screen in pixels.
    virtual int ScreenWidth() const { return 1024; }
};

// Services of the subsystems that are not part of the main window. Each may be
// empty: the ones that only redraw or reset view state then do nothing, the
// ones a command depends on make the command say that it is not available yet.
struct Neighbours {
    // Drawing (view commands: 0 redraw, 2 fit; visibility of nodes and elements).
    std::function<void(std::int16_t code)> ViewCommand;
    std::function<void(std::int16_t mode)> SetVisibility;
    // The dimension lines of the active view (mode 0 empties the list).
    std::function<void(std::int16_t mode)> FillDimensionList;
    // Element selection by method (mode 10: every group number to 0 and the
    // view's group filters cleared, ready for a group SET).
    std::function<void(std::int16_t mode)> SelectElements;
    // Saved views: ViewFiles(0, n) loads saved view n into the view record
    // buffer, ApplyViewRecord(n) applies it to the active view and redraws.
    std::function<void(std::int16_t mode, std::int16_t n)> ViewFiles;
    std::function<void(std::int16_t n)> ApplyViewRecord;
    // The case chooser's saved-view step: retrieve (0) or save (1) view n
    // with its title, or retitle (2) saved view n; false when nothing was done
    // (the user was told).
    std::function<bool(std::int16_t mode, std::int16_t n, const std::string& title)> SavedView;
    // View state: defaults of a view, entity labels of a task.
    std::function<void(int view)> IniView;
    // View 0 shows the whole model after a read (label ranges, filters and
    // view groups reset).
    std::function<void()> ResetView0;
    // The centre (x, y, z) of the displayed nodes of the active view.
    std::function<std::array<float, 3>()> ModelExtents;
    std::function<void(std::int16_t task)> EntLabs;
    // Group SETs: GroupSetFile(mode) 0 read, 1 write set CurGroupSet; and whether
    // its index record is in use. False when the set could not be read or written.
    std::function<bool(std::int16_t mode)> GroupSetFile;
    std::function<bool(std::int16_t set)> GroupSetInUse;
    // Node selection by method (1 label range, 2 group, 3 displayed, 4 all),
    // acting on the armed operation; SelectElements (above) is its pair.
    std::function<void(std::int16_t mode)> SelectNodes;
    // Empty named-set index files for a new model.
    std::function<void()> ResetNamedSetIndexes;
    // Renumbering maps applied to load cases, groups and design data, inside
    // a save after its questions and locks: the map files are noted in
    // `carried` before they go, so that a save that does not go through
    // puts them back with the files they were applied to. `giveBack` writes
    // the files an Undo across earlier saves gives back (on the labels
    // before the renumbering): called once the group sets' write times are
    // taken, so that a set it writes is not taken for one saved since.
    std::function<void(model::CarriedFiles& carried, const std::function<void()>& giveBack)>
        ApplyRenumberMaps;
    // The same files left as they were after a renumbering: listed for the
    // analysis and named to the user.
    std::function<void()> KeepOldLabelFiles;
    // The deletions and sub-meshes of PendingLabelEdits carried into the load
    // cases, groups and design data (named to the user), then forgotten.
    std::function<void()> CarryLabelEdits;
    // PendingGeomCodes applied to the load cases (the records of deleted
    // codes dropped and named to the user), then forgotten.
    std::function<void()> CarryGeomCodes;
    // The undo journal of the Model Definition task. ResetUndoJournal empties
    // it (a renumbering leaves the steps before it naming old labels);
    // OpenUndoStep opens a step; JournalNode, JournalElement and JournalCouple
    // record the present state of an item in the current step.
    std::function<void()> OpenUndoJournal;
    std::function<void()> CloseUndoJournal;
    std::function<void()> ResetUndoJournal;
    std::function<void()> OpenUndoStep;
    // True while the journal holds a step to undo or to redo.
    std::function<bool()> UndoHistory;
    // Forgets the labels, nodes and picks the entry dialogs took from the
    // model in memory (the editing's own; the session's are cleared beside it).
    std::function<void()> ForgetEntryState;
    std::function<void(std::int16_t node)> JournalNode;
    // Called before a command that may move nodes: the function it returns,
    // called once the command is done, tells the user of the member loads
    // the nodes it moved left off their members (NodeMovesTold).
    std::function<std::function<void()>()> WatchNodeMoves;
    std::function<void(std::int16_t element)> JournalElement;
    std::function<void(std::int16_t couple)> JournalCouple;
    // The same for an item whose group alone changes (see JournalGroupItem).
    std::function<void(std::int16_t node)> JournalGroupNode;
    std::function<void(std::int16_t element)> JournalGroupElement;
    std::function<void(std::int16_t couple)> JournalGroupCouple;
    // Gives the current step a swap of values that go with the items' groups
    // (the group SET in force), called when the step is taken back and when
    // it is replayed (UndoJournal::AttachExchange): such a step marks the
    // groups, not the model.
    std::function<void(std::function<void()> exchange)> JournalGroupExchange;
    // Runs a save so that what it changes in the items (marks, cleared items,
    // counts) is recorded: Undo then takes back exactly the user's steps.
    std::function<void(const std::function<void()>& save)> JournalSave;

    // The case, set and view selection dialog with its request code; false
    // when cancelled.
    std::function<bool(std::int16_t request)> SelectCase;
    // Loads with a comment: totals shown, then the case written with the comment.
    std::function<bool(const std::string& comment)> SaveLoadsWithComment;
    // Member and joint design files: read into and written from the design arrays.
    std::function<void()> ReadMemberDesignFile;
    std::function<void()> ReadJointDesignFile;
    std::function<bool()> WriteMemberDesignFile;
    std::function<bool()> WriteJointDesignFile;
    // The member design file as the model save's copy to split elements uses
    // it: read into / written from the store's design arrays; both throw
    // common::FileError.
    std::function<void(model::ModelStore&)> ReadMemberDesignArrays;
    std::function<void(model::ModelStore&)> WriteMemberDesignArrays;
    // Result display: read the header of the active view's case, stop the
    // deflection animation, close the results and deformed-axes files.
    std::function<bool(std::int16_t resultCase)> OpenResultCase;
    std::function<void()> StopAnimation;
    std::function<void()> CloseResultFiles;
    // The displaced node positions of the active view's plot as node lines
    // (and a mode shape's initial displacements): false, after a message,
    // when nothing was written. The automatic vector scale of the reaction,
    // couple and element temperature plots.
    std::function<bool()> WriteDisplacedGeometry;
    std::function<void()> ScaleForceVectors;
    // The resequencing routines of the model editing, each with its mode by
    // reference; they take the sort axis from DialogMode, the start node from
    // DialogResult and the file switch from DialogInts[0], and leave the
    // maximum wavefront or bandwidth in DialogResult and DialogReal. A
    // renumbering refused (its start node) sets mode to -1 and leaves them.
    std::function<void(std::int16_t& mode)> WavefrontSort;
    std::function<void(std::int16_t& mode)> BandwidthRenumber;

    // The dialogs of the other subsystems by form name ("frmNODEIN",
    // "frmGEOMPROP", "frmSELRANGE" ...), shown with the hand-over values the
    // command has set; a modal one returns when it is closed, having written
    // its results into the session. A form not listed is not available yet.
    std::map<std::string, std::function<void()>, std::less<>> Forms;
    // Unloads form `form` when it is open, so that its next showing starts
    // afresh.
    std::function<void(std::string_view form)> UnloadForm;
    // The operations of the editing and load subsystems that take their
    // arguments from the session ("RunNodeTask", "RunElementTask",
    // "RunCoupleTask", "RunNodeCopy", "CopyElements", "CopyCouples",
    // "ExtrudeElements", "ApplyNodeLoadSet", "ApplyElementLoadSet",
    // "GenerateLineElements", "GenerateCouples", "CompactCouples",
    // "DeleteUnusedProperties").
    std::map<std::string, std::function<void()>, std::less<>> Operations;
    // Renumbering of the editing subsystem: nodes of the range against the
    // references of elements firstElem..lastElem (mode 0 also moves the node
    // data); elements of the range (keep 1 keeps its copy of the pipe
    // parameter file). Both drop what lies outside the active element group
    // while MergeMode is -1. Each returns whether a label moved: false when
    // the range moved none (the user is told) or was refused.
    std::function<bool(std::int16_t mode, std::int16_t firstElem, std::int16_t lastElem,
                       std::int16_t firstNode, std::int16_t lastNode)>
        RenumberNodes;
    std::function<bool(std::int16_t first, std::int16_t last, std::int16_t keep)> RenumberElements;
    // The axes of coordinate system `system` into the axis matrix.
    std::function<void(std::int16_t system)> CoordSysTriad;
    // Printing of views: the active view on the printer; the saved views
    // first..last (mode 2; last is raised to first when below it).
    std::function<void()> PrintGraphics;
    std::function<void(std::int16_t mode, std::int16_t& first, std::int16_t& last)> ViewScan;
    // The section properties of a cross-section modelled with FE elements, as
    // the report text of the element properties window.
    std::function<std::string()> MeshSectionProps;
    // Shows the element query listing (Windows-1252 text) in the element
    // properties window.
    std::function<void(const std::string& text)> ShowQueryText;
    // Arms the modification that an apply from a property list runs: the
    // seven modify flags cleared and flag `flag` set.
    std::function<void(int flag)> ArmModifyFlag;
    // The node input dialog's attached element: a line element from node
    // `from` to node `to` with the active defaults, in the undo step the node
    // entry opened. Nothing when the two are one node; "Label out of range"
    // when the element table is full.
    std::function<void(std::int16_t from, std::int16_t to)> AttachElement;
    // "Copy Model Entities": the active groups written to the clipboard file;
    // false, with the user told, when it could not be written.
    std::function<bool()> CopyPropertyBuffer;
    // A property list's "Select Code No": the code chosen in list `form`
    // ("frmGEOMLIST" ...) for the entry dialog that is open, which shows it.
    std::function<void(const std::string& form, std::int16_t code)> CodeChosen;
    // The entry dialogs that take a chosen code, by list form: the session
    // points CodeChosen at a router that tells every taker of the form, in
    // the order hooked. A dialog hooks itself with
    // `auto it = CodeTakers.emplace("frmSPRGLIST", taker);` and erases `it`
    // when it goes.
    std::multimap<std::string, std::function<void(std::int16_t code)>, std::less<>> CodeTakers;
    // Short-cut command n = 1 to 10 of the view windows (label nodes,
    // elements, couples; show geometric codes, material codes, groups; active
    // groups; active coordinate system; rotate horizontally, vertically).
    std::function<void(std::int16_t n)> ShortCutMenu;
};

// The state of one view window (its record, beside the session).
using ViewSlot = views::ViewRecord;

// The geometry of the active view window at exit: position and size in
// twips (1/1440 inch), state 0 normal, 1 minimised, 2 maximised.
struct ViewWindowGeometry {
    int Top = 0, Left = 0, Height = 0, Width = 0;
    int State = 0;
};

class Session {
public:
    Session(model::ModelStore& store, common::Prompter& prompter, ShellWindow& window);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    model::ModelStore& store;
    common::Prompter& prompter;
    ShellWindow& window;
    Neighbours services;

    // ---- folders and per-user values ---------------------------------------

    common::IniFile settings;  // the per-user settings (user.ini)
    // The per-user settings as the start-up values were taken from them: a
    // value the session did not change is not written back at exit.
    common::IniFile SettingsAsRead;
    std::string UserFolder;  // MODEL.NAM, BATCH.NAM, config.ini, control files
    // The companion programs' control files of the user folder that this
    // session wrote, with the bytes it wrote: only those are its own to
    // remove (another window writes the same names).
    std::map<std::string, std::string> ControlFilesWritten;

    std::string ProgramFolder;  // every companion program is started from here
    std::string HelpFile;       // ProgramFolder + "/Kestrav.chm"
    std::string UserName;       // "Company Name" of the description dialog
    std::string LabelFontName, PrinterFontName, ListFontName;
    float LabelFontSize = 0, PrinterFontSize = 0, ListFontSize = 0;  // points; 0 = own size
    std::array<std::string, 2> ToolbarFlags;  // "N" = palette hidden: [0] General, [1] Pipework
    std::string RunCommandLine;               // last command line of "Run  Appl......."
    float CoincidentTolerance = 0.001f;       // model units, coincident-node tolerance

    // ---- task, dialogs and picking -------------------------------------------

    std::int16_t TaskMode = kTaskPrimary;
    std::int16_t DialogMode = 0;    // request code handed to a dialog
    std::int16_t DialogResult = 0;  // result code handed back (-1 cancelled)
    // True while the result case chooser, which is not modal, is open: a
    // command that would open a second one is refused meanwhile.
    bool ChoosingResultCase = false;
    // Set by a modal form that reports its outcome when it is closed or
    // cancelled without its main button; ShowForm clears it first.
    bool FormCancelled = false;
    std::int16_t GenTask = 0;  // operation code of the armed command
    // Counts the commands armed: a menu, a tool button or a window that arms
    // a command (or drops the armed one) takes the next number (NewCommand),
    // so a window can tell its own command from one armed since, whatever
    // codes both use.
    std::uint32_t CommandSerial = 0;
    void NewCommand() { ++CommandSerial; }
    std::uint8_t SelectionActive = 0;
    std::array<std::int16_t, 2> PickState{};  // [0] mode of the view windows' mouse, [1] saved
    // The armed operation (the selection method SelectMode is the store's).
    // SelectEntity and PickAction (below): the entity kind (1 nodes, 2
    // elements, 0 elements and solids, 3 and 4 nodes and elements to renumber)
    // and the sub-code of group and design selections (0 define, else remove).
    // DialogInts (below): [0] and [1] the first and last label of a range.
    std::int16_t DialogInts2 = 1;       // label step of a range
    std::int16_t DialogInts2Start = 0;  // DialogInts2(1): first label a generation makes
    std::int16_t SelectGroup = 0;       // group of a group selection
    std::int16_t ReverseKind = 0;       // 1 elements, 0 FE solids (normals), 2 couples
    std::int16_t MergeNodesOnly = 0;    // 1 = a merge joins nodes only
    std::int16_t MergeWarnings = 0;     // coincident-element warnings given
    std::int16_t AlignOperation = 0;    // 0 align, 1 surface, 2 roll out, 3 roll up
    bool CoupleMode = false;            // the element pick commands act on couples
    std::int16_t FirstPickedElem = 0;   // first element of a two-element pick
    // 1 while Line Gen between two Nodes is armed: one pair is picked and the
    // new nodes are chained by line elements. Dropped with the armed operation.
    std::int16_t BetweenFromMenu = 0;
    // The label increment of the armed load copy (80 to 84, 182, 811), taken
    // when it is armed: the dialogs' hand-over values may change while it
    // waits for its picks.
    std::int16_t LoadCopyIncrement = 0;
    std::array<std::int16_t, 2> EditNode{};  // nodes of a node-to-node pick
    std::array<float, 3> AlignNodeCoords{};  // own coordinates of the node last queried, for frmAlign3
    std::function<void()> AlignNodeShown;    // told when AlignNodeCoords is filled (frmAlign3 open)
    // Move to surface (frmAlign2): the target system (0..20), its coordinate
    // (1..3) that must reach SurfaceCoord, and the coordinate (1..3) of the
    // node's own system that the move changes.
    std::int16_t SurfaceCsys = 1;
    std::int32_t SurfaceCoordDir = 1;
    float SurfaceCoord = 1.0f;
    std::int32_t SurfaceMoveDir = 3;
    // Placement on a plane (frmAlign): the chosen plane option (0 "X - Plane",
    // 1 "Y - Plane", 2 "Z - Plane", -1 none) and the positions of the X, Y and
    // Z planes, kept by the dialog as its fields change; the dialog's "Horiz"
    // and "Vert" read-out, which the pointer's plane coordinates fill (both
    // empty with no plane chosen).
    std::int16_t AlignPlane = -1;
    std::array<float, 3> AlignPlaneCoords{};
    std::function<void(const std::string& horiz, const std::string& vert)> PlaneSnapReadout;
    std::int16_t ItemNo = 0;               // work value of the generation picks
    float ScratchSingle = 0;               // work value of the generation picks
    model::PipeParamRecord FittingRecord;  // pipe parameters stored by code 8
    // The records that an armed fitting selection (element task 8, node task
    // 9) stores, set by the dialog that armed it: the record for element e, or
    // nullopt with the reason, and that element keeps its own. Empty: the
    // selection stores FittingRecord (as the deletion of coefficients does).
    std::function<std::optional<model::PipeParamRecord>(std::int32_t e, std::string& why)> ArmedFitting;
    // The bend insertion's choices: 1 = the new elements receive FittingRecord;
    // the number of elements on the arc; the first label of its new nodes.
    // Written by the bend dialog and its picks only (its radius is the
    // model's, InputState::InsertBendRadius).
    std::int16_t ApplyBendCoeffs = 0;
    std::int16_t BendSegments = 1;
    std::int16_t BendStartNode = 0;
    // Paste and copy of sub-models: -1 while a sub-model is cut out, 1 while a
    // paste is interpreted (with the offsets of the paste), else 0.
    std::int16_t MergeMode = 0;
    std::int16_t MergeNodeOffset = 0, MergeElemOffset = 0, MergeCoupleOffset = 0;
    std::int16_t MergeGeomOffset = 0, MergeMatOffset = 0, MergeStabOffset = 0;
    std::int16_t MergeICOffset = 0, MergeRCOffset = 0;
    std::int16_t InterpIntoModel = 0;  // 1 once a file was interpreted into the model
    std::int16_t CurGroupSet = 0;
    std::string CurGroupSetTitle;
    // Not 0 after the element groups were made from the geometric codes; set
    // back to 0 when a group set is saved or opened.
    std::int16_t GroupsFromGeomCodes = 0;
    // Run dialogs: the analysis type the Solution menu chose (0 heat transfer,
    // 2 2-D pile, 3 3-D non-linear, 5 3-D standard); [0] the file switch of
    // the resequencing routines, [1] the matrix option (0 delete, 1 save, 2
    // restart); the bandwidth before a renumbering; the description that the
    // case chooser leaves in its results modes. DialogReal -85 asks the
    // non-linear property dialog for its graphic offsets.
    std::int32_t AnalysisType = 5;
    std::array<std::int16_t, 2> DialogInts{};
    float DialogReal = 0;
    std::string DialogFileName;
    std::int16_t PickedNode = 0;  // label of the node last picked in a view
    // Element operations: the picked label, the last measured node distance,
    // the entity a selection takes (1 nodes, 2 elements), the preview (0) or
    // apply (1) pass, the action of an operation (0 store, 2 remove) and the
    // values a dialog hands to it in DialogReals[1..].
    std::int16_t PickedLabel = 0;
    float NodeDistance = 0;
    std::int16_t SelectEntity = 0;
    std::int16_t AcceptFlag = 0;
    std::int16_t PickAction = 0;
    std::array<float, 11> DialogReals{};
    // The armed command's own values, in the order of DialogReals: taken from
    // its window when it is armed (Select, Pick) and from a box of that window
    // left while it is still armed; its picks store these. The load entry
    // windows' values, the alignment's values and switches, the offsets and
    // the design parameters. Other windows hand their values over in
    // DialogReals, read in the same step, and never write here.
    std::array<float, 11> ArmedReals{};
    // Load Definition: what the thermal and pressure define sets ([0] 1 = the
    // pressures, [1] 1 = the temperatures), and the node or element whose
    // entries the nodal force, point load, distributed load and face pressure
    // lists show while they are open for a pick (0 none).
    std::array<std::int16_t, 2> ThermalApply{};
    std::int16_t NodeForceListNode = 0, PointLoadListElem = 0, DistLoadListElem = 0, FacePressListElem = 0;
    // Design Parameters: 0 member design data active, 1 joint can data.
    std::int16_t CanDesignActive = 0;
    std::int16_t PickedElem = 0;  // label of the element last picked in a view, 0 none
    // Result display: the reference node of relative deflections (0 for
    // absolute ones); the case text, its title in the processed-results
    // index (empty when it has none) and mode of the mode shape a view shows.
    std::int16_t DeflRefNode = 0;
    std::string ModalCaseText;
    std::string ModalCaseTitle;
    std::int32_t ModeNumber = 1;
    std::int16_t CurView = 0;
    std::vector<ViewSlot> views = std::vector<ViewSlot>(1);
    views::SharedViewState viewShared;  // active groups, couple filters, append switch
    std::string SavedStatusText;        // status text kept while a window is picked
    std::int32_t ReverseView = 0;       // 1 = the next iso or plane view looks from the other side
    std::int32_t NodePickPurpose = 0;   // what a node pick in state 3 is for: 0 query, 1 centre of rotation

    // Model Definition: element origins of split elements, renumbering flags.
    common::Array1<std::int16_t> ElemOrigin;
    std::int16_t NodesRenumbered = 0, ElementsRenumbered = 0, UpdateGroupSets = 0;
    // Deletions and sub-meshes since the model was last saved or read: their
    // loads are carried or dropped (and named) when it is saved.
    LabelEdits PendingLabelEdits;
    // What the saves an Undo went back across took from the load cases,
    // group sets and design data, given back by the next save.
    FileRestores PendingFileRestores;
    // The geometric property codes renumbered since the model was last
    // saved or read (Delete Unused Properties), by the code the load cases
    // name: [old] = the code now, 0 deleted; empty: none. The save brings
    // the records keyed by a code (PUDL, PTEMP, PPRESS) up to it.
    std::vector<std::int16_t> PendingGeomCodes;
    // Design Parameters: design data changed since written.
    std::int16_t MemberDesignDirty = 0, JointDesignDirty = 0;
    // Load Definition and Output/Results switches.
    std::int16_t ToolPlotTemp = 0, ContourOnDeformed = 0, DeformedGeomActive = 0, DeformedAxesOpen = 0;
    std::int16_t URPlotSource = 0;
    std::int16_t NodesByElemAssoc = 0;  // "Nodes - Only by Elem Assoc"
    // View windows: the entity query list mode (dropped when a view gets the
    // focus during a pick), 1 = the first entity under the pointer is taken
    // without the multiple-pick list, the group SET the display reset keeps,
    // and the value of the entity label scroller.
    std::int16_t QueryListMode = 0;
    std::int16_t MultiPickOff = 0;
    std::int16_t SavedGroupSet = 0;
    std::int16_t EntityScrollValue = 0;
    std::int16_t KeepSaveDate = 0;  // an ARC header asked the next save to keep the date
    // Called after each move of a model save's commit (SaveOptions::AfterCommitMove).
    std::function<void()> SaveCommitMove;
    std::string LoadComment;  // comment line of "Save Loads and Add Comment"
    // The result plot state (switches, scales, maxima, formats, contour scale).
    results::ResultPlotState plot;

    // Output files and reports: the option (0 individual, 1 multiple, 2
    // individual ratios, 3 multiple ratios) and the case or SET number the
    // output file viewer opens on; the section header last given to a
    // one-file print; the element query switches ([0] node coordinates, [1]
    // loads only) and whether the element properties window is open; the
    // graphics print switches and the saved-view range of "Print (Graphics)".
    std::int16_t OutSelKind = 0;
    std::int16_t OutSelNumber = 0;
    std::string LastPrintHeader;
    std::array<std::int32_t, 2> EQOptions{};
    std::int32_t ElemQueryOpen = 0;
    std::int32_t PrintColourFill = 0;
    std::int16_t PrintViewFirst = 0, PrintViewLast = 0;

    // The load case in memory: merge modes, load factor, totals (with the
    // hooks to the window wired by the main window).
    loads::LoadSession loads;
    // The definition language interpreter of typed and interpreted lines;
    // its context (current node, active defaults) lasts from line to line.
    model::MdlInterpreter& Interpreter();

    // ---- the window's controls and colours -----------------------------------

    ControlModel controls = SessionControls();
    ColourScheme colours;
    std::string Caption = "Kestrav - Advanced Structural Analysis";
    std::string StatusPrompt = kStatusPromptDesign;  // LAB
    std::vector<StatusLine> StatusBar;               // as the last UpdateStatusBar left it

    // ---- the awaited companion program ----------------------------------------

    // One shared process record: a second awaited start replaces the first.
    std::optional<common::ChildProcess> awaited;
    std::string ArchiveBeingUnpacked;  // the archive of a running unpack
    // MODEL.NAM as it was when the unpack started, so that its end can tell
    // whether the archive program wrote it.
    std::optional<std::string> NameFileBeforeUnpack;

    // ---- steps shared by the commands -----------------------------------------

    // Shows or keeps the status prompt and tells the window.
    void SetStatus(const std::string& text);
    // Tells the window that the controls changed.
    void ControlsChanged() { window.ControlsChanged(); }
    void SetCaption(const std::string& caption);
    // Saves the per-user settings, telling the user when they cannot be written.
    void SaveSettings();
    // The message for a command whose service is still to come.
    void NotAvailable(const std::string& what);
    // Redraws the status bar from the model, the group SET and the load case.
    void UpdateStatusBar();
    // Full path of a companion program in the program folder.
    std::filesystem::path ProgramFile(const std::string& name) const;
    // Full path of a file in the user folder.
    std::filesystem::path UserFile(const std::string& name) const;
    // Shows form `form` through its service; says that `what` is not
    // available when the form is not there. True when it was shown, and, for
    // a modal form that reports its outcome (FormCancelled), accepted.
    bool ShowForm(std::string_view form, const std::string& what);
    // Runs operation `name` through its service, or says that `what` is not
    // available. True when it ran.
    bool RunOperation(std::string_view name, const std::string& what);
    // View command `code` and the visibility of mode `mode` on the active
    // view, through the drawing's services when they are there.
    void ViewCommand(std::int16_t code)
    {
        if (services.ViewCommand) {
            services.ViewCommand(code);
        }
    }
    void SetVisibility(std::int16_t mode)
    {
        if (services.SetVisibility) {
            services.SetVisibility(mode);
        }
    }

private:
    std::unique_ptr<model::MdlInterpreter> interpreter_;
    int watchingNodeMoves_ = 0;
    friend class NodeMovesTold;
};

// While it lives, the commands run are watched for nodes they move
// (Neighbours::WatchNodeMoves); at its end the user is told of the member
// loads those moves left off their members. Nested scopes tell once, at the
// outermost's end.
class NodeMovesTold {
public:
    explicit NodeMovesTold(Session& s);
    ~NodeMovesTold();
    NodeMovesTold(const NodeMovesTold&) = delete;
    NodeMovesTold& operator=(const NodeMovesTold&) = delete;

private:
    Session& s_;
    std::function<void()> tell_;
};

// The definition language's GRPSET: set `set` becomes the current one and is
// read through the group set service; on failure (or without the service) the
// current set stays as it was.
bool ReadGroupSetForInterpreter(Session& s, std::int16_t set);

// The item kinds whose group JournalGroupItem records.
enum class GroupItem { Node, Element, Couple };

// The group of an item is about to change: the groups are marked changed
// (ModelStore::GroupsModified) and the item is journalled for Undo when the
// journal's services are there, the model's own mark left as it was: the
// groups are kept in their own sets. The caller opens the step and records
// each item once.
void JournalGroupItem(Session& s, GroupItem kind, std::int16_t label);

// Makes the changes of one command that runs several journalled parts (a
// clearing and a read) one Undo step: while it lives, only the first step
// the parts open is opened; the others add to it.
class UndoStepScope {
public:
    explicit UndoStepScope(Session& s);
    ~UndoStepScope();
    // Whether a part opened the step.
    bool Opened() const { return *opened_; }
    UndoStepScope(const UndoStepScope&) = delete;
    UndoStepScope& operator=(const UndoStepScope&) = delete;

private:
    Session& s_;
    std::function<void()> open_;
    std::shared_ptr<bool> opened_ = std::make_shared<bool>(false);
};

// The window of a run without one (batch modes, offscreen tools): every
// dialog is cancelled.
class NoWindow : public ShellWindow {
public:
    std::optional<std::string> SaveFileDialog(const std::string&, const std::string&,
                                              const std::string&) override
    {
        return std::nullopt;
    }
    std::optional<std::string> OpenFileDialog(const std::string&, const std::string&,
                                              const std::string&) override
    {
        return std::nullopt;
    }
    void ShowDescription(Session& s) override { s.DialogMode = 0; }
};

}  // namespace shell
