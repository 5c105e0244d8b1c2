/*
 * Connects the design data readers, writers and setters to the session and runs a design operation
 * over a range of elements in two passes. The session's own write services turn an exception into
 * a message and a false result, while the two array services let errors reach their caller as
 * exceptions. A range run gathers the element labels first, then sends them through
 * ApplyDesignOperation with AcceptFlag 0 as a preview and, after OK, again with AcceptFlag 1. The
 * flag, GenTask and PickAction travel through the session, so they must be set before an operation
 * is applied.
 */
#include "app/results/design_session.h"

#include <algorithm>

#include "app/results/design_data.h"
#include "app/session/operations.h"
#include "common/errors.h"

namespace results {

namespace {

std::tm Now()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Writes one design file from the session; the flags are cleared only after
// the file is written.
bool WriteFromSession(shell::Session& s, void (*write)(model::ModelStore&, const std::tm&),
                      std::int16_t& dirty, const std::function<std::tm()>& clock, const char* what)
{
    try {
        write(s.store, clock ? clock() : Now());
    } catch (const std::exception& e) {
        s.prompter.Message(std::string("The ") + what + " could not be written: " + e.what(), shell::kProduct,
                           common::Icon::Exclamation);
        // Both flags are still as they were here, so the data keeps counting as unsaved after a
        // failed write.
        return false;
    }
    s.store.ModelModified = 0;
    dirty = 0;
    return true;
}

DesignInput InputOf(const shell::Session& s, const std::array<float, 11>& reals,
                    const std::function<void(std::int16_t)>& highlight)
{
    DesignInput in;
    in.AcceptFlag = s.AcceptFlag;
    in.PickAction = s.PickAction;
    // The target array sets the bound: reals[0] to reals[5] are copied and the remaining five
    // entries are ignored.
    for (std::size_t i = 0; i < in.DialogReals.size(); ++i) {
        in.DialogReals[i] = reals[i];
    }
    in.Highlight = highlight;
    return in;
}

}  // namespace

void InstallDesignServices(shell::Session& s, std::function<std::tm()> clock,
                           std::function<void(std::int16_t)> highlight)
{
    // The lambdas that capture s by reference are stored inside s itself, so the session must stay
    // at its address while they can be called.
    shell::Neighbours& n = s.services;
    n.ReadMemberDesignFile = [&s] { ReadMemberDesignFile(s.store, s.prompter); };
    n.ReadJointDesignFile = [&s] { ReadJointDesignFile(s.store, s.prompter); };
    n.WriteMemberDesignFile = [&s, clock] {
        return WriteFromSession(s, &WriteMemberDesignFile, s.MemberDesignDirty, clock, "member design file");
    };
    n.WriteJointDesignFile = [&s, clock] {
        return WriteFromSession(s, &WriteJointDesignFile, s.JointDesignDirty, clock, "joint design file");
    };
    // Works on the store it is handed and shows no dialog: the reader's message is caught by a
    // scripted prompter and its first text becomes the exception's.
    n.ReadMemberDesignArrays = [](model::ModelStore& st) {
        common::ScriptedPrompter quiet;
        if (!ReadMemberDesignFile(st, quiet)) {
            throw common::FileError(quiet.Messages().empty() ? "the member design file"
                                                             : quiet.Messages().front());
        }
    };
    n.WriteMemberDesignArrays = [clock](model::ModelStore& st) {
        WriteMemberDesignFile(st, clock ? clock() : Now());
    };
    n.Operations[shell::kDesignElementTask] = [&s, highlight] { RunDesignElementTask(s, highlight); };
}

bool IsDesignElement(const model::ModelStore& st, std::int16_t e)
{
    // The range tests come first so that a label outside the arrays is never used as an index.
    return st.ElemNode1.InRange(e) && st.ElemNode2.InRange(e) && st.ElemNode1[e] != st.ElemNode2[e];
}

void ApplyDesignOperation(shell::Session& s, std::int16_t element, const std::array<float, 11>& reals,
                          const std::function<void(std::int16_t)>& highlight)
{
    const DesignInput in = InputOf(s, reals, highlight);
    bool stored = false;
    if (s.GenTask == kTaskStoreMemberDesign) {
        stored = SetMemberDesignParams(s.store, element, in, s.MemberDesignDirty);
    } else if (s.GenTask == kTaskStoreCanData) {
        stored = SetJointCanData(s.store, element, in, s.JointDesignDirty);
    } else {
        // Other task codes, the edit codes 71 and 73 among them, store nothing here.
        return;
    }
    // The apply pass marks what it stored; the preview pass only highlights.
    if (stored) {
        s.store.ModelModified = 1;
    }
}

void RunDesignElementTask(shell::Session& s, const std::function<void(std::int16_t)>& highlight)
{
    const model::ModelStore& st = s.store;
    const std::int16_t method = st.input.SelectMode;
    if (method < shell::kSelectLabel) {
        return;  // a pick or a window runs through the element dispatcher
    }
    if (method <= shell::kSelectGroup && s.SelectionActive == 0) {
        return;  // the range dialog was cancelled
    }
    // A step of 0 or less becomes 1, which keeps the remainder below from dividing by zero. Labels
    // 5 to 12 with step 3 take 5, 8 and 11.
    const int step = std::max(1, int(s.DialogInts2));
    std::vector<std::int16_t> chosen;
    for (int e = 1; e <= st.ElementCount; ++e) {
        bool take = IsDesignElement(st, std::int16_t(e));
        if (method == shell::kSelectLabel) {
            take = take && e >= s.DialogInts[0] && e <= s.DialogInts[1] && (e - s.DialogInts[0]) % step == 0;
        } else if (method == shell::kSelectGroup) {
            take = take && st.ElemGroup.InRange(e) && st.ElemGroup[e] == s.SelectGroup;
        } else if (method == shell::kSelectDisplayed) {
            take = take && st.ElemVisible.InRange(e) && st.ElemVisible[e] != 0;
        }
        if (take) {
            chosen.push_back(std::int16_t(e));
        }
    }
    if (chosen.empty()) {
        return;
    }
    // InputOf copies this flag for each element, so it has to be 0 before the preview loop starts.
    s.AcceptFlag = 0;
    for (const std::int16_t e : chosen) {
        ApplyDesignOperation(s, e, s.ArmedReals, highlight);
    }
    const common::Answer answer =
        s.prompter.Ask("Accept Changes", "Model Generation", common::Buttons::OkCancel);
    // The highlights served the question: whatever the answer, the view is
    // drawn again without them.
    if (highlight) {
        s.ViewCommand(0);
    }
    if (answer != common::Answer::Ok) {
        // AcceptFlag is still 0 from the preview, so declining needs no reset.
        return;
    }
    s.AcceptFlag = 1;
    // Runs over the same list as the preview, so the elements stored are those the question was
    // about.
    for (const std::int16_t e : chosen) {
        ApplyDesignOperation(s, e, s.ArmedReals, highlight);
    }
    s.AcceptFlag = 0;
}

}  // namespace results
