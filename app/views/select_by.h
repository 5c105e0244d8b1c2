// The rules of the "Select By" dialog that do not need a window: which count
// bounds the labels of the armed command, and what a box may hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shell {
class Session;
}

namespace views {

// The four boxes of the dialog.
enum class RangeBox { First, Last, Increment, Group };

// True when the armed command acts on couples (their copy, modification,
// deletion and reversal), whose labels run to CoupleCount.
bool RangeOnCouples(const shell::Session& s);

// A box's text as its whole number, or the message that refuses it: every
// box must hold a whole number (a fraction is refused) that fits 16 bits; a label
// must be 1 or more and an increment must not be 0 (a walk with it would
// never move on).
struct RangeValue {
    std::optional<std::int16_t> Value;
    std::string Error;
};
RangeValue ReadRangeBox(std::string_view text, RangeBox box);

}  // namespace views
