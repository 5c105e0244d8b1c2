// The commands of the cable dialog over the model: the cable element read
// and checked, its catenary listed, the chain of sub-elements generated in
// one undo step with its tension file, the stiffness and the lay geometry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/edit/cables.h"

namespace edit {

class EditContext;

// What the dialog hands over. `subs` is the sub-element field as typed.
struct CableRequest {
    int element = 0;
    float length = 0;  // unstretched length, m
    float mass = 0;    // added mass per length, kg/m
    std::string subs;
    int command = 0;            // 0 show, 1 generate, 2 stiffness, 3 lay
    std::string bottomTension;  // lay: the input box's text (kN), empty = 0
};

struct CableOutcome {
    bool refused = false;           // nothing was changed
    std::vector<std::string> list;  // the list box lines
    std::string newLength;          // lay update: the length field's new text
};

// Runs one dialog command. Refusals (a message through the prompter) leave
// the model as it was.
CableOutcome RunCableCommand(EditContext& c, const CableRequest& r);

// The question before a Generate where a chain joins the cable's end nodes
// already (the text ends the question, after the chain's labels).
inline constexpr const char* kChainAgainText = "Generate another chain beside it";
inline constexpr const char* kChainAgainTitle = "Model Generation";

// The message when the element is not a cable.
inline constexpr const char* kNotCable = "Not a Type 15 Element";

}  // namespace edit
