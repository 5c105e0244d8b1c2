#include "app/props/code_entry.h"

#include "app/props/props_text.h"
#include "common/text.h"

namespace props {

std::optional<std::int16_t> CodeEntry::CodeToShow(std::string_view codeText) const
{
    const std::optional<std::int16_t> code = CodeOf(codeText);
    if (code && *code >= 1 && *code <= count_) {
        return code;
    }
    return std::nullopt;
}

std::optional<std::string> CodeEntry::CodeLeft(std::string_view codeText, std::optional<int> limit) const
{
    const int top = limit.value_or(maxProps_);
    const std::string t = common::Trim(codeText);
    if (t.empty()) {
        return std::nullopt;
    }
    // Digits only reach the box, so a text that is no 16-bit number is a
    // number too large for it.
    const std::optional<std::int16_t> code = CodeOf(t);
    if (!code || *code > top) {
        prompter_.Message(kCodeOutOfRange);
        return std::string("0");
    }
    return std::nullopt;
}

std::optional<std::int16_t> CodeEntry::Step(std::string_view codeText, bool up, bool stopAtCount) const
{
    const int code = CodeOf(codeText).value_or(0);
    if (up) {
        if (code < count_ + 1) {
            int next = code + 1;
            if (stopAtCount && next > count_) {
                next = count_;
            }
            if (next != code) {
                return std::int16_t(next);
            }
        }
        return std::nullopt;
    }
    if (code > 1) {
        return std::int16_t(code - 1);
    }
    return std::nullopt;
}

std::optional<std::int16_t> CodeEntry::NextFree() const
{
    if (count_ >= maxProps_) {
        prompter_.Message(kCodeOutOfRange);
        return std::nullopt;
    }
    return std::int16_t(count_ + 1);
}

CodeEntry::CountResult CodeEntry::CountChanged(std::string_view countText)
{
    if (common::Trim(countText).empty()) {
        return CountResult::Ignored;
    }
    const std::optional<std::int16_t> n = CodeOf(countText);
    if (!n || *n < 0 || *n > maxProps_) {
        prompter_.Message(kCodeOutOfRange);
        return CountResult::Refused;
    }
    count_ = *n;
    return CountResult::Taken;
}

std::optional<std::int16_t> CodeEntry::StoreCode(std::string_view codeText, std::string_view boxName) const
{
    const std::string t = common::Trim(codeText);
    if (t.empty() || !CodeOf(t)) {
        prompter_.Message(std::string(boxName) + ": enter a whole number from 0 to " +
                          std::to_string(maxProps_));
        return std::nullopt;
    }
    const std::int16_t code = *CodeOf(t);
    if (code < 0 || code > maxProps_) {
        prompter_.Message(kCodeOutOfRange);
        return std::nullopt;
    }
    // Codes are added in turn: a code past the next free one would leave the
    // codes between as entries nobody typed.
    if (code > count_ + 1) {
        prompter_.Message(std::string(boxName) + " " + std::to_string(code) +
                          " is beyond the next free code " + std::to_string(count_ + 1) +
                          ": codes are added in turn");
        return std::nullopt;
    }
    return code;
}

std::optional<std::int16_t> CodeEntry::EntryCode(std::string_view codeText, bool typed) const
{
    const std::optional<std::int16_t> code = StoreCode(codeText);
    if (code && *code > count_ && !typed) {
        prompter_.Message("Nothing was typed for the new code " + std::to_string(*code) +
                          ": type its values first; nothing was stored");
        return std::nullopt;
    }
    return code;
}

std::int16_t CodeEntry::Stored(std::int16_t code)
{
    if (code > count_) {
        count_ = code;
    }
    return std::int16_t(code + 1);
}

}  // namespace props
