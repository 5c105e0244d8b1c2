/*
 * Arms commands on nodes and elements and lets a window tell whether its own is still in force.
 * The entity kind and operation code go into the session, and the selection method decides the
 * path from there. Methods 1 and 2 set a prompt and a pick state and wait for the views; 3 and 4
 * first ask for a range and then, like 5 and 6, run the named service at once. WindowCommand
 * recognises a command by its running number, not by its codes.
 */
#include "app/session/operations.h"

#include <cmath>
#include <optional>

#include "app/session/controls.h"
#include "app/session/session.h"
#include "common/text.h"

namespace shell {

namespace {

// A code has meaning only within its table: 3 is "Node Copy" in one and "Element Copy" in the
// other, so the entity kind has to choose the table first.
struct PromptRow {
    std::int16_t code;
    const char* prompt;
};

// Node operations and node loads.
constexpr PromptRow kNodePrompts[] = {
    {3, "Node Copy"},
    {4, "Node Translation"},
    {5, "Node Reflection"},
    {6, "Node Delete"},
    {9, "Pipe Data Def"},
    {16, "Node Align"},
    {29, "Node Coord System"},
    {30, "Restraint Defn"},
    {31, "Restraint Delete"},
    {38, "Couple on Coin Nodes"},
    {110, "Sprg/Cple(Ground) Defn"},
    {50, "Nodal Load Defn"},
    {51, "Nodal Load Del"},
    {80, "Nodal Load Copy"},
    {53, "Presc Disp Defn"},
    {54, "Presc Disp Del"},
    {81, "Presc Disp Copy"},
    {531, "Nodal Temp Defn"},
    {541, "Nodal Temp Del"},
    {811, "Nodal Temp Copy"},
    {85, "Share Load"},
};

// Element, FE solid, couple, element load and design operations (70 and 72
// are told apart by PickAction).
constexpr PromptRow kElementPrompts[] = {
    {1, "Element Modification"},
    {100, "Element Modification"},
    {3, "Element Copy"},
    {103, "Element Copy"},
    {4, "Element Delete"},
    {104, "Element Delete"},
    {105, "Element Reverse Normal"},
    {106, "Extrude 2D to 3D"},
    {117, "Sub Mesh"},
    {8, "Pipe Data Def"},
    {74, "Merge Elements"},
    {23, "Spring/Couple Copy"},
    {24, "Spring/Couple Delete"},
    {115, "Couple Reverse Conn"},
    {60, "Ele Point Load Defn"},
    {61, "Ele Point Load Del"},
    {83, "Ele Point Load Copy"},
    {63, "Ele Dist Load Defn"},
    {64, "Ele Dist Load Del"},
    {82, "Ele Dist Load Copy"},
    {66, "Ele Pres/Temp Defn"},
    {67, "Ele Pres/Temp Del"},
    {84, "Ele Pres/Temp Copy"},
    {163, "Ele Edge Press Load Defn"},
    {164, "Ele E/F Press Load Del"},
    {182, "Ele E/F Press Load Copy"},
    {185, "Ele Press Distribution"},
};

// The scan stops at the first match, so a second row with the same code would never be reached.
template <std::size_t N>
const char* Find(const PromptRow (&rows)[N], std::int16_t code)
{
    for (const PromptRow& r : rows) {
        if (r.code == code) {
            return r.prompt;
        }
    }
    return nullptr;
}

bool RangeMethod(const Session& s)
{
    const std::int16_t m = s.store.input.SelectMode;
    return m == kSelectLabel || m == kSelectGroup;
}

}  // namespace

std::string OperationPrompt(std::int16_t selectEntity, std::int16_t genTask, std::int16_t pickAction)
{
    if (selectEntity == 1) {
        const char* p = Find(kNodePrompts, genTask);
        // The null test has to stay: building a std::string from a null pointer is undefined.
        return p != nullptr ? p : "";
    }
    // Nodes have returned by now: 70 with entity 1 gives an empty prompt, 70 with entity 2 and
    // pick action 0 gives "Ele Des Para Defn".
    if (genTask == 70 || genTask == 72) {
        return pickAction == 0 ? "Ele Des Para Defn" : "Ele Des Para Remove";
    }
    const char* p = Find(kElementPrompts, genTask);
    return p != nullptr ? p : "";
}

void PickNodePrompt(Session& s)
{
    s.NewCommand();
    s.PickState[0] = kPickNodeQuery;
    s.EditNode[0] = 0;
    // A query carries no code, so the pick state alone shows WindowCommand::Took that something is
    // armed.
    s.GenTask = 0;
    s.SetStatus("Node List - Pick Node     Coord Sys=" + std::to_string(s.store.input.ActCsys));
}

void PromptSelection(Session& s)
{
    s.NewCommand();
    s.SelectionActive = 1;
    std::string text = s.StatusPrompt;
    const std::string prompt = OperationPrompt(s.SelectEntity, s.GenTask, s.PickAction);
    if (!prompt.empty()) {
        text = prompt;
    }
    // Entity 1, code 6 and method 2 give pick state 9 and "Node Delete - Window Select". Methods 3
    // to 6 match neither branch and leave the pick state as it was.
    const std::int16_t method = s.store.input.SelectMode;
    const bool nodes = s.SelectEntity == 1;
    if (method == kSelectPick) {
        s.PickState[0] = nodes ? kPickNode : kPickElem;
        text += nodes ? " - Pick Node" : " - Pick Element";
    } else if (method == kSelectWindow) {
        s.PickState[0] = nodes ? kPickNodeWindow : kPickElemWindow;
        text += " - Window Select";
    }
    s.SetStatus(text);
}

void CancelRange(Session& s)
{
    // The command that asked is dropped: a window that armed one before
    // holds it no longer.
    s.NewCommand();
    s.SelectionActive = 0;
    s.SelectEntity = 0;
    s.GenTask = 0;
    s.DialogInts = {0, 0};
    s.DialogInts2 = 1;
    s.SelectGroup = 0;
}

void TakeRange(Session& s, std::int16_t first, std::int16_t last, std::int16_t increment, std::int16_t group)
{
    s.SelectionActive = 1;
    // A last label below the first is raised to it: 20 to 5 becomes 20 to 20, a single label.
    s.DialogInts = {first, last < first ? first : last};
    s.DialogInts2 = increment;
    s.SelectGroup = group;
}

bool ShowRangeDialog(Session& s)
{
    auto it = s.services.Forms.find("frmSELRANGE");
    if (it == s.services.Forms.end() || !it->second) {
        s.NotAvailable("Select By");
        CancelRange(s);
        return false;
    }
    it->second();
    // The form returns nothing, so its answer is read from the session: CancelRange zeroes both
    // values, TakeRange sets the first and leaves the code alone. GenTask must be set beforehand,
    // or even an accepted range counts as cancelled.
    return s.SelectionActive == 1 && s.GenTask != 0;
}

void ArmModelOperation(Session& s, const std::string& runner, const std::string& what)
{
    if (RangeMethod(s) && !ShowRangeDialog(s)) {
        // Cancelled: nothing is armed and nothing runs.
        return;
    }
    PromptSelection(s);
    // The pick methods stop here and wait for the views; for the others PromptSelection has
    // already set SelectionActive.
    if (s.store.input.SelectMode > kSelectWindow) {
        s.RunOperation(runner, what);
    }
}

void ArmLoadCommand(Session& s, std::int16_t selectEntity, std::int16_t genTask,
                    const std::string& incrementPrompt, const std::string& incrementTitle)
{
    if (!incrementPrompt.empty()) {
        const std::optional<std::string> answer = s.prompter.InputText(incrementPrompt, incrementTitle);
        if (!answer || common::Trim(*answer).empty()) {
            return;
        }
        // A fraction would be rounded to a label step the user did not type,
        // and a step of 0 would copy every load onto its own item.
        const std::optional<double> value = common::ParseDouble(common::Trim(*answer));
        // The bounds keep the cast to int16 in range. The floor test refuses 2.5, whose floor is
        // 2, and would refuse a NaN, which is unequal to itself. A negative step such as -5
        // passes.
        if (!value || *value < -32767 || *value > 32767 || *value != std::floor(*value)) {
            s.prompter.Message("The label increment must be a whole number", incrementTitle,
                               common::Icon::Exclamation);
            return;
        }
        if (*value == 0) {
            s.prompter.Message("A label increment of 0 copies nothing", incrementTitle,
                               common::Icon::Exclamation);
            return;
        }
        s.LoadCopyIncrement = std::int16_t(*value);
    }
    // Each refusal above returns before this point, so a wrong answer leaves the command armed
    // earlier untouched.
    s.SelectEntity = selectEntity;
    s.GenTask = genTask;
    const std::int16_t method = s.store.input.SelectMode;
    if (method < kSelectLabel) {
        PromptSelection(s);
        return;
    }
    if (RangeMethod(s)) {
        if (!ShowRangeDialog(s)) {
            return;
        }
    } else {
        // "Display" and "All" arm the applier themselves rather than relying on
        // whatever an earlier command left.
        s.SelectionActive = 1;
    }
    const bool nodes = selectEntity == 1;
    s.RunOperation(nodes ? "ApplyNodeLoadSet" : "ApplyElementLoadSet",
                   OperationPrompt(selectEntity, genTask, s.PickAction));
}

void SelectMethod(Session& s, std::int16_t index)
{
    s.NewCommand();
    s.SetStatus("");
    s.GenTask = 0;
    s.BetweenFromMenu = 0;
    s.PickState[0] = 0;
    s.store.input.SelectMode = index;
    for (int j = 1; j <= 6; ++j) {
        s.controls.Check(Indexed("optGROUP", j), j == index);
    }
    s.ControlsChanged();
}

void WindowCommand::Took(Session& s)
{
    // Codes and pick states move on as a command's picks are made, and a
    // query from the tool bar holds no code at all: the command is known by
    // its number.
    s.NewCommand();
    // If arming took number 7, this call takes 8 and keeps it; a menu command that then takes 9
    // makes Holds false.
    serial_ = s.CommandSerial;
    armed_ = s.GenTask != 0 || s.PickState[0] != 0;
}

bool WindowCommand::Holds(const Session& s) const
{
    // The number alone is not enough: a new object holds serial 0, which equals the count of a
    // session that has armed nothing yet.
    return armed_ && s.CommandSerial == serial_;
}

bool WindowCommand::End(Session& s)
{
    // Read before armed_ is cleared, since Holds depends on it. The flag drops on both paths, so a
    // second End returns false and changes nothing.
    const bool own = Holds(s);
    armed_ = false;
    if (!own) {
        return false;
    }
    s.NewCommand();
    s.GenTask = 0;
    s.PickState[0] = 0;
    s.SetStatus("");
    return true;
}

}  // namespace shell
