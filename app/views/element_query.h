// The element query listing: while the element properties window is open,
// every queried line element, FE element or couple gets a full text listing
// (connectivity, section and material, foundation, design, offset and
// pipework data, and in the load task the loads of the current case) written
// beside the model (model path + kQueryListExt) and shown in the window.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace shell {
class Session;
}

namespace views {

// What a listing needs besides the session: the entity, the length of a line
// element between its end nodes (as its information line measured it) and
// the date and time of the header.
struct QueryListingInput {
    std::int32_t kind = 0;  // 1 line element, 2 FE element, 3 couple; other: header only
    std::int16_t label = 0;
    float elemQueryLength = 0;
    std::tm now{};
};

// The whole listing text (Windows-1252, CR LF line ends): the header
// "Model Name:" ... "  Date:" ... continued by the report of the entity's
// kind. Codes, labels and records that lie outside the model's tables or
// files read as zeros; nothing divides by a zero length, radius or wall.
std::string ElementListing(shell::Session& s, const QueryListingInput& in);

// Writes the listing of entity `label` of kind `kind` to the listing file,
// reads it back less its last character and shows it in the element
// properties window (Session::services.ShowQueryText). When the file cannot
// be written or read the user is told and the window shows the listing as it
// was made. The date and time are those of the load session's clock.
void ElementQuery(shell::Session& s, std::int32_t kind, std::int16_t label, float elemQueryLength);

}  // namespace views
