/*
 * Carries what the other shell functions tell the user: status text, caption, status bar, messages
 * and the settings file. The status text, the caption and the status bar lines are each kept in a
 * session field before the window is told of them.
 */
#include "app/shell/session.h"

#include "common/errors.h"

namespace shell {

Session::Session(model::ModelStore& store, common::Prompter& prompter, ShellWindow& window)
    : store(store), prompter(prompter), window(window)
{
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
    // Settings without a path have no file to go to, so nothing is written and no message appears.
    if (settings.Path().empty()) {
        return;
    }
    // A failed write is told and not passed on, so Shutdown still goes on to release the model
    // lock.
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

std::filesystem::path Session::UserFile(const std::string& name) const
{
    return std::filesystem::path(UserFolder) / name;
}

}  // namespace shell
