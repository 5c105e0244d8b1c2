// The Prompter of the GUI programs: message boxes and input boxes of Qt. Texts
// arrive and leave as Windows-1252 bytes.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "common/prompter.h"

class QMessageBox;
class QRect;

namespace ui {

// A box whose text is taller or wider than its screen leaves room for (a
// save that names many removed loads, a list of refused labels) shows the
// text in a scrolling pane that fits, so that its buttons stay on the screen.
// Every box of the program's messages and questions goes through it.
void FitOnScreen(QMessageBox& box);
// FitOnScreen for a screen whose free room is `room`: the pane is held inside
// the width the box itself keeps to on that screen.
void FitInRoom(QMessageBox& box, const QRect& room);

class QtPrompter : public common::Prompter {
public:
    // parent: the window the boxes are modal to (may be null).
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}

    // A box with an empty title takes the application's display name.
    void Message(const std::string& text, const std::string& title = {},
                 common::Icon icon = common::Icon::None) override;
    // Without a default answer the first button has the focus. Closing the box
    // answers Cancel where there is one, otherwise No, otherwise Ok.
    common::Answer Ask(const std::string& text, const std::string& title, common::Buttons buttons,
                       common::Icon icon = common::Icon::None,
                       std::optional<common::Answer> defaultAnswer = {}) override;
    std::optional<std::string> InputText(const std::string& prompt, const std::string& title,
                                         const std::string& deflt = {}) override;
    // Passed to the status sink when one is set.
    void Status(const std::string& text) override;

    // Where status-line texts go (the main window's status label).
    void SetStatusSink(std::function<void(const std::string&)> sink) { statusSink_ = std::move(sink); }

private:
    QPointer<QWidget> parent_;
    std::function<void(const std::string&)> statusSink_;
};

}  // namespace ui
