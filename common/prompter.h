// How core code talks to the user: messages, Yes/No/Cancel questions and
// requests for a line of text. The GUI supplies message boxes; tests and batch
// runs use the scripted form.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace common {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok, Cancel, Yes, No, Retry };

class Prompter {
public:
    virtual ~Prompter() = default;
    // A message with one OK button.
    virtual void Message(const std::string& text, const std::string& title = {}, Icon icon = Icon::None) = 0;
    // A question; defaultAnswer is the button that has the focus.
    virtual Answer Ask(const std::string& text, const std::string& title, Buttons buttons,
                       Icon icon = Icon::None, std::optional<Answer> defaultAnswer = {}) = 0;
    // A line of text; nullopt when cancelled.
    virtual std::optional<std::string> InputText(const std::string& prompt, const std::string& title,
                                                 const std::string& deflt = {}) = 0;
    // The status line of the main window; the default does nothing.
    virtual void Status(const std::string& /*text*/) {}
};

// Answers from a script, and keeps every message and question asked, for tests
// and batch runs. When the script runs out, a question gets its default answer
// (or the first button: Ok, or Yes) and a text request gets nullopt.
class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        std::string kind;  // "message", "ask", "input", "status"
        std::string text;
        std::string title;
        std::string offered;  // the text an "input" request offers
    };

    void QueueAnswer(Answer a) { answers_.push_back(a); }
    void QueueText(std::optional<std::string> t) { texts_.push_back(std::move(t)); }
    // Drops the answers and texts not taken yet.
    void Forget()
    {
        answers_.clear();
        texts_.clear();
    }
    // When set, a question the script has no answer for gets the answer
    // that goes on (Yes, Ok, Retry) or the one that stops (No, Cancel),
    // whatever its default.
    std::optional<bool> goOn;

    void Message(const std::string& text, const std::string& title = {}, Icon icon = Icon::None) override;
    Answer Ask(const std::string& text, const std::string& title, Buttons buttons, Icon icon = Icon::None,
               std::optional<Answer> defaultAnswer = {}) override;
    std::optional<std::string> InputText(const std::string& prompt, const std::string& title,
                                         const std::string& deflt = {}) override;
    void Status(const std::string& text) override;

    const std::vector<Shown>& Log() const { return log_; }
    // Messages only, in order.
    std::vector<std::string> Messages() const;
    // When set, every message and question is also written to stderr (batch runs).
    bool echoToStderr = false;

private:
    std::deque<Answer> answers_;
    std::deque<std::optional<std::string>> texts_;
    std::vector<Shown> log_;
};

}  // namespace common
