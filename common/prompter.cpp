#include "common/prompter.h"

#include <iostream>

namespace common {

void ScriptedPrompter::Message(const std::string& text, const std::string& title, Icon)
{
    log_.push_back({"message", text, title});
    if (echoToStderr) {
        std::cerr << (title.empty() ? std::string() : title + ": ") << text << '\n';
    }
}

Answer ScriptedPrompter::Ask(const std::string& text, const std::string& title, Buttons buttons, Icon,
                             std::optional<Answer> defaultAnswer)
{
    log_.push_back({"ask", text, title});
    Answer a;
    if (!answers_.empty()) {
        a = answers_.front();
        answers_.pop_front();
    } else if (defaultAnswer) {
        a = *defaultAnswer;
    } else {
        switch (buttons) {
        case Buttons::YesNo:
        case Buttons::YesNoCancel: a = Answer::Yes; break;
        case Buttons::RetryCancel: a = Answer::Retry; break;
        default: a = Answer::Ok; break;
        }
    }
    if (echoToStderr) {
        std::cerr << (title.empty() ? std::string() : title + ": ") << text << '\n';
    }
    return a;
}

std::optional<std::string> ScriptedPrompter::InputText(const std::string& prompt, const std::string& title,
                                                       const std::string&)
{
    log_.push_back({"input", prompt, title});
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
