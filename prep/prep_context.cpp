/*
 * Routes a run's messages, log lines and captions to whichever outputs it has, and supplies its
 * dates. The batch mode and model path are read from the shared state at each call, so output
 * follows them as the start-up sets them.
 */
#include "prep/prep_context.h"

#include <cstdio>
#include <iostream>

#include "common/records.h"
#include "common/text.h"

namespace prep {

void ConsoleProgress::ShowLabel(int, const std::string& caption)
{
    std::cout << common::Trim(caption) << std::endl;
}

PrepContext::PrepContext(PrepState& state, common::Prompter* prompter, Progress* progress,
                         std::function<std::tm()> clock)
    : s_(state), prompter_(prompter), progress_(progress), clock_(std::move(clock))
{
}

void PrepContext::Message(const std::string& text, const std::string& title)
{
    // The title is dropped in a batch run; only the text reaches the log.
    if (s_.BatchMode == 1) {
        LogLine("QUENLAP  " + text);
        return;
    }
    if (prompter_ != nullptr) {
        prompter_->Message(text, title);
    } else {
        std::cerr << (title.empty() ? std::string() : title + ": ") << text << std::endl;
    }
}

void PrepContext::LogLine(const std::string& line)
{
    // Echoed first, so the line is shown even when no model is named yet or the log cannot be
    // written.
    std::cerr << line << std::endl;
    if (s_.ModelPath.empty()) {
        return;
    }
    const std::string path = s_.ModelPath + ".LOG";
    try {
        common::TextWriter log(path, common::TextWriter::Mode::Append);
        log.Line(line);
        log.Commit();
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
    }
}

void PrepContext::ShowProgress(int index, const std::string& caption)
{
    if (progress_ != nullptr) {
        progress_->ShowLabel(index, caption);
    }
}

std::tm PrepContext::Now() const
{
    if (clock_) {
        return clock_();
    }
    const std::time_t t = std::time(nullptr);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::string PrepContext::DateText() const
{
    return ShortDate(Now());
}
std::string PrepContext::TimeText() const
{
    return LongTime(Now());
}
std::string PrepContext::DateTimeText() const
{
    // One clock reading serves both texts; two could straddle midnight and join the old date to
    // the new day's time.
    const std::tm t = Now();
    return ShortDate(t) + " " + LongTime(t);
}

}  // namespace prep
