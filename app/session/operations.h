// The protocol by which a command arms an operation on nodes, elements or
// couples: the operation code, the entity kind and the selection method in
// the session, the prompt on the status line, the pick state of the view
// windows, and the run of the dispatcher or load applier once the items are
// known. The dispatchers themselves are services of the editing and load
// subsystems (Session::services.Operations).
#pragma once

#include <cstdint>
#include <string>

namespace shell {

class Session;

// The selection methods of the side bar's "Select" frame (SelectMode).
inline constexpr std::int16_t kSelectPick = 1;
inline constexpr std::int16_t kSelectWindow = 2;
inline constexpr std::int16_t kSelectLabel = 3;
inline constexpr std::int16_t kSelectGroup = 4;
inline constexpr std::int16_t kSelectDisplayed = 5;
inline constexpr std::int16_t kSelectAll = 6;

// Pick states of the view windows set by the commands.
inline constexpr std::int16_t kPickNodeQuery = 3;
inline constexpr std::int16_t kPickElemQuery = 4;
inline constexpr std::int16_t kPickNodeWindow = 9;
inline constexpr std::int16_t kPickNode = 10;
inline constexpr std::int16_t kPickElemWindow = 13;
inline constexpr std::int16_t kPickElem = 14;

// Design operation codes of the element dispatcher: member design data (70)
// and joint can data (72); PickAction 0 defines, any other value removes.
inline constexpr std::int16_t kTaskMemberDesign = 70;
inline constexpr std::int16_t kTaskCanData = 72;
// The operation that runs an armed design code over the chosen elements.
inline constexpr const char* kDesignElementTask = "RunDesignElementTask";

// PickNodePrompt: the node query (or centre pick) in the views.
void PickNodePrompt(Session& s);

// The prompt of operation `genTask` for the entity kind (1 nodes, any other
// value elements, couples, element loads and design codes); empty when the
// pair has none. pickAction tells define from remove for 70 and 72.
std::string OperationPrompt(std::int16_t selectEntity, std::int16_t genTask, std::int16_t pickAction);

// PromptSelection: SelectionActive = 1; the status line takes the prompt of
// the armed operation (kept when there is none); the pick methods set the
// pick state and append their instruction.
void PromptSelection(Session& s);

// The range dialog "Select By" for methods 3 and 4 (and the renumbering):
// shown modally through its service. Without the service it is taken as
// cancelled. True when it was answered OK (SelectionActive is then 1).
bool ShowRangeDialog(Session& s);

// The cancelled range dialog's values: nothing selected, nothing armed.
void CancelRange(Session& s);

// The answered range dialog's values: SelectionActive = 1 and the range or
// group (the last label at least the first).
void TakeRange(Session& s, std::int16_t first, std::int16_t last, std::int16_t increment, std::int16_t group);

// Arms a model operation whose values (SelectEntity, GenTask and the
// operation's own parameters) the caller has set: the range dialog for
// methods 3 and 4, the prompt, and for methods above 2 the dispatcher
// `runner` at once. A cancelled range dialog runs nothing. `what` names the
// operation when its dispatcher is not available.
void ArmModelOperation(Session& s, const std::string& runner, const std::string& what);

// Arms a load delete (increment empty) or copy command: the entity kind and
// code (the applier marks the model modified when it stores a change); a copy first asks for the label
// increment (incrementPrompt, title incrementTitle) into LoadCopyIncrement, and an empty answer, or one that
// is not a whole number other than 0 (told), arms nothing. Then the prompt for the pick methods, the range
// dialog for methods 3 and 4, and the node or element load applier at once for methods above 2 (with
// SelectionActive set for "Display" and "All").
void ArmLoadCommand(Session& s, std::int16_t selectEntity, std::int16_t genTask,
                    const std::string& incrementPrompt = {}, const std::string& incrementTitle = {});

// Click of optGROUP(index): the status line cleared, the armed operation
// dropped (a new command number) (GenTask, BetweenFromMenu and pick state 0) and SelectMode = index, with the
// option buttons following.
void SelectMethod(Session& s, std::int16_t index);

// The command a window armed, by the session's command number. Closing the
// window (or its Escape, or an entry that ends its pick) ends that command,
// and not one that a menu, a tool button or another window armed since
// (the session holds one armed command at a time).
class WindowCommand {
public:
    // Takes the command the session holds now as the window's own, after
    // the window armed it, under a new command number (nothing is the
    // window's when no code and no pick state is set).
    void Took(Session& s);
    // True while the session still holds the window's command.
    bool Holds(const Session& s) const;
    // Ends the window's command when the session still holds it: GenTask
    // and the pick state 0, the status line cleared. False when another
    // command has taken its place, which goes on.
    bool End(Session& s);

private:
    std::uint32_t serial_ = 0;
    bool armed_ = false;
};

}  // namespace shell
