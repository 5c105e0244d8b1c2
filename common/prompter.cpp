/*
 * Stands in for a user: questions and text requests are answered from queues filled beforehand,
 * and each call is recorded in one log in the order it came. Queued answers and texts are used up
 * from the front, so they must be queued in the order the code under test will ask. Message and
 * Ask can also write to standard error through Echo; InputText and Status only log.
 */
#include "common/prompter.h"

#include <iostream>

namespace common {

namespace {

// A shown text on standard error: its lines, which a box parts by carriage
// returns, each on a line of its own (a bare carriage return would send the
// next line back over the first on a terminal).
void Echo(const std::string& title, const std::string& text)
{
    std::string out = title.empty() ? std::string() : title + ": ";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A pair of carriage return and line feed must give one break, so the return is dropped
        // there and the feed copied on the next turn: "a\rb\r\nc" comes out as three lines.
        if (text[i] != '\r') {
            out += text[i];
        } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
            out += '\n';
        }
    }
    std::cerr << out << '\n';
}

}  // namespace

void ScriptedPrompter::Message(const std::string& text, const std::string& title, Icon)
{
    log_.push_back({"message", text, title});
    if (echoToStderr) {
        Echo(title, text);
    }
}

Answer ScriptedPrompter::Ask(const std::string& text, const std::string& title, Buttons buttons, Icon,
                             std::optional<Answer> defaultAnswer)
{
    // Logged before an answer is chosen, so the log shows questions in the order asked, whichever
    // way they are answered.
    log_.push_back({"ask", text, title});
    Answer a;
    // The order of precedence is queue, goOn, defaultAnswer, first button. A queued answer is
    // returned as it stands, without a check against the buttons offered.
    if (!answers_.empty()) {
        a = answers_.front();
        answers_.pop_front();
    } else if (goOn) {
        const bool yesNo = buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel;
        // With goOn false, YesNoCancel gives No and not Cancel, while a lone Ok button gives Ok
        // either way.
        a = buttons == Buttons::RetryCancel ? (*goOn ? Answer::Retry : Answer::Cancel)
            : yesNo                         ? (*goOn ? Answer::Yes : Answer::No)
            : buttons == Buttons::Ok        ? Answer::Ok
                                            : (*goOn ? Answer::Ok : Answer::Cancel);
    } else if (defaultAnswer) {
        a = *defaultAnswer;
    } else {
        switch (buttons) {
            case Buttons::YesNo:
            case Buttons::YesNoCancel:
                a = Answer::Yes;
                break;
            case Buttons::RetryCancel:
                a = Answer::Retry;
                break;
            default:
                a = Answer::Ok;
                break;
        }
    }
    if (echoToStderr) {
        Echo(title, text);
    }
    return a;
}

std::optional<std::string> ScriptedPrompter::InputText(const std::string& prompt, const std::string& title,
                                                       const std::string& deflt)
{
    log_.push_back({"input", prompt, title, deflt});
    // A queued nullopt plays a cancelled request and looks to the caller just like an empty queue.
    // The offered text is logged but not returned in its place.
    if (texts_.empty()) {
        return std::nullopt;
    }
    auto t = texts_.front();
    texts_.pop_front();
    return t;
}

void ScriptedPrompter::Status(const std::string& text)
{
    log_.push_back({"status", text, {}});
}

std::vector<std::string> ScriptedPrompter::Messages() const
{
    std::vector<std::string> out;
    for (const auto& s : log_) {
        if (s.kind == "message") {
            out.push_back(s.text);
        }
    }
    return out;
}

}  // namespace common
