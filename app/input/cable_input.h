// The hand-over of the cable dialog: its four fields as typed, read into a
// cable command; the lay command asks for the bottom tension first.
#pragma once

#include <string>

#include "app/edit/cable_commands.h"

namespace edit {
class EditContext;
}

namespace input {

// The dialog's fields as typed.
struct CableFields {
    std::string element = "1";   // "Elem No"
    std::string length = "100";  // unstretched length, m
    std::string mass = "0";      // added mass, kg/m
    std::string subs = "10";     // number of sub-elements
};

// The buttons of the dialog, in their order.
enum CableButton { kShowCatenary = 0, kGenerateCatenary, kEvaluateStiffness, kLayParameters };

// The prompt of the lay command's input box.
inline constexpr const char* kBottomTensionPrompt = "Enter Bottom Tension (kN)";

// Runs the command of `button` on the fields. An "Elem No" that is not a
// whole number is read as no element, so the command refuses it with its
// message before anything changes; the lay command asks for the bottom
// tension (a cancelled box reads as 0).
edit::CableOutcome RunCableButton(edit::EditContext& c, const CableFields& f, int button);

}  // namespace input
