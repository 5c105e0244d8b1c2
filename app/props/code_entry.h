// The paging rules that every property table dialog shares: the code box
// with its up-down arrows and "N", the count box that sets the number of
// codes in use, and the checks of the code a store action is about to write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/prompter.h"

namespace props {

class CodeEntry {
public:
    // count: the table's count of codes in use (GeomCount, MatCount, ...),
    // written by the count box and by the store actions; maxProps: the last
    // entry of the table.
    CodeEntry(std::int16_t& count, std::int16_t maxProps, common::Prompter& prompter)
        : count_(count), maxProps_(maxProps), prompter_(prompter)
    {
    }

    std::int16_t Count() const { return count_; }
    std::int16_t MaxProps() const { return maxProps_; }

    // The code box changed: the code whose entry the boxes show now (1 to the
    // count), or nullopt when the boxes keep what they show.
    std::optional<std::int16_t> CodeToShow(std::string_view codeText) const;

    // The code box was left: when its code lies above limit (MaxProps when not
    // given), "Code Out of Range" is shown and the box's new text ("0") is
    // returned; nullopt leaves the box as it is.
    std::optional<std::string> CodeLeft(std::string_view codeText, std::optional<int> limit = {}) const;

    // The up-down arrows: up raises the code while it is below count + 1, down
    // lowers it while it is above 1; stopAtCount (browsing a table that cannot
    // be edited) keeps up at the count. nullopt when the code stays.
    std::optional<std::int16_t> Step(std::string_view codeText, bool up, bool stopAtCount = false) const;

    // "N": the next free code, count + 1. At a full table there is none:
    // "Code Out of Range" and nullopt.
    std::optional<std::int16_t> NextFree() const;

    // The count box changed. An empty text waits for digits (Ignored); a count
    // from 0 to MaxProps becomes the table's count (Taken); any other text is
    // refused with "Code Out of Range" and the count stays (Refused: the box is
    // to show the count again).
    enum class CountResult { Ignored, Taken, Refused };
    CountResult CountChanged(std::string_view countText);

    // The code a store action ("Enter/Add to Table", "Gap Definition", "Plot")
    // writes: 0 to MaxProps. An empty text or one beyond the 16-bit range is
    // refused with a message naming the box; a code above MaxProps with "Code
    // Out of Range"; a code past the next free one (count + 1), which would
    // leave empty codes between, naming the next free code. nullopt when
    // refused; nothing is to be stored then.
    std::optional<std::int16_t> StoreCode(std::string_view codeText, std::string_view boxName = "Code") const;

    // The code "Enter/Add to Table" writes: StoreCode's checks, and a new
    // code (past the count) only from values the user gave: with typed false
    // (the boxes hold what the window showed, nothing typed or chosen since)
    // it is refused naming the code, and nothing is to be stored.
    std::optional<std::int16_t> EntryCode(std::string_view codeText, bool typed) const;

    // After a store under code: the count is raised to the code when it lay
    // below; the code to propose next (code + 1) is returned.
    std::int16_t Stored(std::int16_t code);

private:
    std::int16_t& count_;
    std::int16_t maxProps_;
    common::Prompter& prompter_;
};

}  // namespace props
