// What stands around a run of the preparation program: where its messages,
// log lines and progress captions go, and the clock its files are dated by.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "common/text.h"

#include "common/prompter.h"
#include "prep/prep_state.h"

namespace prep {

// The progress window, or its stand-in on the console.
class Progress {
public:
    virtual ~Progress() = default;
    // Shows caption in label 0 (the case) or label 1 (the component merged;
    // hidden until first shown) and lets the window repaint.
    virtual void ShowLabel(int index, const std::string& caption) = 0;
};

// Progress of a run without a window: each caption, trimmed, on a line of
// standard output.
class ConsoleProgress : public Progress {
public:
    void ShowLabel(int index, const std::string& caption) override;
};

class PrepContext {
public:
    // prompter: the message boxes of an interactive run (null: messages go to
    // standard error); progress may be null; clock null: the local time.
    PrepContext(PrepState& state, common::Prompter* prompter, Progress* progress,
                std::function<std::tm()> clock = {});

    // A message that a person acknowledges with OK. In a batch run nobody is
    // there to answer: it becomes the log line "QUENLAP  " & text instead.
    // Both kinds also reach standard error when no window shows them.
    void Message(const std::string& text, const std::string& title);
    // Appends one line to the model's log <model>.LOG (created when missing)
    // and echoes it to standard error. A log that cannot be written is named
    // on standard error only: reporting must never fail the run itself.
    void LogLine(const std::string& line);
    void ShowProgress(int index, const std::string& caption);
    // A load of the case being prepared that is not applied, by its label
    // ("Element 1", "Line 12"): kept for the case's summary (TakeNotApplied).
    void LoadNotApplied(const std::string& label) { notApplied_.push_back(label); }
    // The labels kept since the last call, in their order; the list starts anew.
    std::vector<std::string> TakeNotApplied() { return std::exchange(notApplied_, {}); }

    std::tm Now() const;
    // The system's date and time texts: dd/mm/yyyy, hh:mm:ss, and both
    // joined by a blank.
    std::string DateText() const;
    std::string TimeText() const;
    std::string DateTimeText() const;

private:
    PrepState& s_;
    common::Prompter* prompter_;
    Progress* progress_;
    std::function<std::tm()> clock_;
    std::vector<std::string> notApplied_;
};

// The texts of a date and a time in the system's forms.
inline std::string ShortDate(const std::tm& t)
{
    return common::ShortDateText(t);
}
inline std::string LongTime(const std::tm& t)
{
    return common::LongTimeText(t);
}

}  // namespace prep
