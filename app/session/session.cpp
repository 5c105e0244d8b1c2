/*
 * Keeps the session's values, the window and the outside services in step. Forms and operations
 * are looked up by name, and a missing one ends in a message instead of a call. Two scope classes
 * wrap running commands: one reports moved nodes once, at the outermost end, and the other joins
 * several undo steps by replacing a service while it lives.
 */
#include "app/session/session.h"

#include <exception>

#include "common/errors.h"

namespace shell {

Session::Session(model::ModelStore& store, common::Prompter& prompter, ShellWindow& window)
    : store(store), prompter(prompter), window(window)
{
    services.CodeChosen = [this](const std::string& form, std::int16_t code) {
        // Equal keys in a multimap keep their insertion order, which gives the calling order. A
        // taker must not erase its own entry during the call, as the loop steps on from it.
        const auto [first, last] = services.CodeTakers.equal_range(form);
        for (auto it = first; it != last; ++it) {
            it->second(code);
        }
    };
    // Every label the store takes away is held for the save, whichever
    // command, definition line or Undo took it.
    store.hooks.LabelRemoved = [this](model::LabelKind kind, std::int16_t label,
                                      const model::ItemPrint& before) {
        PendingLabelEdits.Removed(kind, label, before);
    };
}

Session::~Session()
{
    // The hook captured this session, while the store is only referenced here and can outlive it.
    store.hooks.LabelRemoved = nullptr;
}

void Session::SetStatus(const std::string& text)
{
    StatusPrompt = text;
    controls.SetCaption(kStatusPrompt, text);
    prompter.Status(text);
    window.StatusChanged();
}

void Session::SetCaption(const std::string& caption)
{
    Caption = caption;
    window.SetCaption(caption);
}

void Session::UpdateStatusBar()
{
    StatusBarInput in;
    in.ModelName = store.ModelName;
    in.CurGroupSet = CurGroupSet;
    in.CurGroupSetTitle = CurGroupSetTitle;
    in.ModelTitle = store.ModelTitle;
    in.ModelDir = store.ModelDir;
    in.LoadCaseText = store.LoadCaseText;
    in.LoadDesc = store.LoadDesc;
    StatusBar = StatusBarLines(in);
    window.StatusChanged();
}

void Session::SaveSettings()
{
    if (settings.Path().empty()) {
        return;
    }
    try {
        settings.Save();
    } catch (const common::FileError& e) {
        prompter.Message(std::string("The settings could not be saved: ") + e.what(), kProduct,
                         common::Icon::Exclamation);
    }
}

void Session::NotAvailable(const std::string& what)
{
    prompter.Message(what + " - not available in this version", kProduct, common::Icon::Information);
}

std::filesystem::path Session::ProgramFile(const std::string& name) const
{
    return std::filesystem::path(ProgramFolder) / name;
}

model::MdlInterpreter& Session::Interpreter()
{
    if (!interpreter_) {
        interpreter_ = std::make_unique<model::MdlInterpreter>(store, prompter);
        interpreter_->ReadGroupSet = [this](std::int16_t set) {
            return ReadGroupSetForInterpreter(*this, set);
        };
    }
    // Set at every call, not just at creation, so that a folder changed since then reaches the
    // interpreter already built.
    interpreter_->UserFolder = UserFolder;
    return *interpreter_;
}

bool Session::ShowForm(std::string_view form, const std::string& what)
{
    auto it = services.Forms.find(form);
    if (it == services.Forms.end() || !it->second) {
        NotAvailable(what);
        return false;
    }
    FormCancelled = false;
    it->second();
    // Copied out so the flag can be cleared again before returning; a cancel does not linger in
    // the session.
    const bool cancelled = FormCancelled;
    FormCancelled = false;
    return !cancelled;
}

bool Session::RunOperation(std::string_view name, const std::string& what)
{
    auto it = services.Operations.find(name);
    if (it == services.Operations.end() || !it->second) {
        NotAvailable(what);
        return false;
    }
    // It needs a name to live until the function returns: an unnamed temporary would be destroyed
    // before the operation ran.
    const NodeMovesTold told(*this);
    it->second();
    return true;
}

NodeMovesTold::NodeMovesTold(Session& s) : s_(s)
{
    // Only the outermost scope finds 0 and asks for a tell_; a nested one raises the count from 1
    // to 2 and stays silent.
    if (s_.watchingNodeMoves_++ == 0 && s_.services.WatchNodeMoves) {
        tell_ = s_.services.WatchNodeMoves();
    }
}

NodeMovesTold::~NodeMovesTold()
{
    --s_.watchingNodeMoves_;
    // Nothing is told while an exception unwinds the stack. The try block is needed because an
    // exception leaving this destructor would end the program.
    if (tell_ && std::uncaught_exceptions() == 0) {
        try {
            tell_();
        } catch (const std::exception&) {
            // The message is the command's word after it is done: a case
            // that cannot be read is named by the next command that reads it.
        }
    }
}

std::filesystem::path Session::UserFile(const std::string& name) const
{
    return std::filesystem::path(UserFolder) / name;
}

UndoStepScope::UndoStepScope(Session& s) : s_(s), open_(s.services.OpenUndoStep)
{
    if (!open_) {
        return;
    }
    s_.services.OpenUndoStep = [open = open_, opened = opened_] {
        // The flag is shared because std::function copies the lambda. In a nested scope, open is
        // the outer scope's wrapper, so there is still one step.
        if (!*opened) {
            *opened = true;
            open();
        }
    };
}

UndoStepScope::~UndoStepScope()
{
    if (open_) {
        s_.services.OpenUndoStep = open_;
    }
}

void JournalGroupItem(Session& s, GroupItem kind, std::int16_t label)
{
    s.store.GroupsModified = 1;
    // Kept so that whatever the journal calls do to the model's mark is undone at the end.
    const std::int16_t modified = s.store.ModelModified;
    const Neighbours& n = s.services;
    if (kind == GroupItem::Node && n.JournalGroupNode) {
        n.JournalGroupNode(label);
    } else if (kind == GroupItem::Element && n.JournalGroupElement) {
        n.JournalGroupElement(label);
    } else if (kind == GroupItem::Couple && n.JournalGroupCouple) {
        n.JournalGroupCouple(label);
    } else if (kind == GroupItem::Node && n.JournalNode) {
        n.JournalNode(label);
    } else if (kind == GroupItem::Element && n.JournalElement) {
        n.JournalElement(label);
    } else if (kind == GroupItem::Couple && n.JournalCouple) {
        n.JournalCouple(label);
    }
    s.store.ModelModified = modified;
}

bool ReadGroupSetForInterpreter(Session& s, std::int16_t set)
{
    if (!s.services.GroupSetFile) {
        return false;
    }
    const std::int16_t previous = s.CurGroupSet;
    // The service is given no set number, so the current set is switched before the read. If 3 is
    // current and reading 7 fails, 3 is put back.
    s.CurGroupSet = set;
    if (!s.services.GroupSetFile(0)) {
        s.CurGroupSet = previous;
        return false;
    }
    return true;
}

}  // namespace shell
