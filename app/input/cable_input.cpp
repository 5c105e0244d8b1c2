/*
 * Turns the cable dialog's typed text into one request and passes it, with the pressed button as
 * the command, to edit::RunCableCommand, whose outcome is returned unchanged. Length and mass that
 * cannot be read become zero, and the sub-element count goes on as typed.
 */
#include "app/input/cable_input.h"

#include <cmath>
#include <optional>

#include "app/edit/edit_context.h"
#include "app/model/language/numeric_fields.h"
#include "app/session/session.h"
#include "common/field_reader.h"
#include "common/text.h"

namespace input {

namespace {

// A whole number within the 16 bits of a label, else 0 (no element).
int ElementLabel(const std::string& text)
{
    const std::string t = common::Trim(text);
    const double v = common::ReadNumberField(t).value_or(0);
    // "3" gives 3, while "2.5", "0" and "40000" all give 0.
    if (v != std::floor(v) || v < 1 || v > 32767) {
        return 0;
    }
    return int(v);
}

}  // namespace

edit::CableOutcome RunCableButton(edit::EditContext& c, const CableFields& f, int button)
{
    edit::CableRequest r;
    r.element = ElementLabel(f.element);
    // Read as their boxes read them: "1,5" is 1.5.
    r.length = model::ParseRealText(f.length).value_or(0.0f);
    r.mass = model::ParseRealText(f.mass).value_or(0.0f);
    r.subs = f.subs;
    r.command = button;
    if (button == kLayParameters) {
        // Cancelling leaves the tension text empty, and the command still runs.
        const std::optional<std::string> t = c.s.prompter.InputText(kBottomTensionPrompt, shell::kProduct);
        r.bottomTension = t ? *t : std::string();
    }
    return edit::RunCableCommand(c, r);
}

}  // namespace input
