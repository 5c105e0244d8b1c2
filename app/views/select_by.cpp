/*
 * Decides whether the armed command's label range counts couples, and turns the text of a dialog
 * box into a checked 16-bit number or the message that refuses it.
 */
#include "app/views/select_by.h"

#include <cmath>

#include "app/session/session.h"
#include "common/errors.h"
#include "common/text.h"

namespace views {

bool RangeOnCouples(const shell::Session& s)
{
    if (s.SelectEntity != 0 && s.SelectEntity != 2) {
        return false;
    }
    switch (s.GenTask) {
        case 22:   // modify couples
        case 23:   // copy couples
        case 24:   // delete couples
        case 115:  // reverse couple connections
            return true;
        default:
            return false;
    }
}

RangeValue ReadRangeBox(std::string_view text, RangeBox box)
{
    // Indexed by int(box), so the order must stay that of the RangeBox enumerators.
    static constexpr const char* kMessages[] = {
        "First Label must be a whole number from 1 to 32767",
        "Last Label must be a whole number from 1 to 32767",
        "Increment must be a whole number from -32768 to 32767, not 0",
        "Group must be a whole number from -32768 to 32767",
    };
    RangeValue r;
    // The message is set first, so an early return below refuses the text with it; it is cleared
    // once the value has passed.
    r.Error = kMessages[int(box)];
    const std::optional<double> number = common::ParseDouble(text);
    // "104.5" is no label: a fraction is refused, never rounded to a label.
    if (!number || std::trunc(*number) != *number) {
        return r;
    }
    std::int16_t v = 0;
    // A whole number such as 40000 passes the fraction test but overflows 16 bits, which CInt
    // reports by throwing.
    try {
        v = common::CInt(*number);
    } catch (const common::OverflowError&) {
        return r;
    }
    if ((box == RangeBox::First || box == RangeBox::Last) && v < 1) {
        return r;
    }
    if (box == RangeBox::Increment && v == 0) {
        return r;
    }
    r.Value = v;
    r.Error.clear();
    return r;
}

}  // namespace views
