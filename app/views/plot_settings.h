// The rules of the two result plot settings dialogs, "Line Plot Settings"
// (diagram and deflection scales) and "Contour Settings": the texts of their
// boxes and the writing of what they hold into the result plot settings.
// A box whose text is empty or not a number is not applied: the setting keeps
// its value and the dialog shows that value again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace shell {
class Session;
}
namespace draw {
struct ResultState;
}

namespace views {

// ---- Line Plot Settings ------------------------------------------------------------

// A scale factor as the dialog shows it when it opens and after a box is
// left: its significant digits, up to seven ("0.0001", "2E-05", "25000").
std::string ScaleLoadText(float factor);
std::string ScaleLeaveText(float factor);

// The fewest "Number of Points" that draw a diagram: two points are the two
// ends alone, which draw a span's moment under a distributed load as a flat
// line; a third at mid-span shows its shape and its largest value.
inline constexpr int kFewestDiagramPoints = 3;

// What the dialog's controls hold. Boxes are the texts typed.
struct LineSettingsForm {
    std::array<std::string, 6> scale;  // displacement, axial, torsion, shear, moment, stress
    std::string points = "1";          // "Number of Points"
    std::string node = "0";            // relative deflections node
    std::string eTable = "2";          // "ETable X"
    bool trueScale = false, dispGeomOnly = false, geom = false, shearAsAxial = false, torsionAsMoment = false;
    bool engineers = true, magnitudes = false, autoScale = true;
    std::int16_t axis = 0;  // 0 both, 1 major, 2 minor
    // "True scale deflections" cleared in the dialog: the drawn scale, taken
    // as the base of the displacement factor when the settings are written.
    std::optional<float> deflectionBase;
};

// The controls as the dialog loads them from the settings.
LineSettingsForm LoadLineSettings(const shell::Session& s, const draw::ResultState& r);
// "True scale deflections" clicked: the displacement box's new text; when
// the box is cleared the drawn scale is kept by taking it as the base scale
// (LineSettingsForm::deflectionBase), written with the other settings.
std::string TrueScaleClicked(const draw::ResultState& r, bool checked);
// Writes the controls into the settings (the dialog's SetDef). Boxes that are
// not numbers keep their settings. A value out of its range is refused: the
// refusal is returned (LineSettingsRefusal) and nothing is written. Empty
// when the settings were written.
[[nodiscard]] std::string ApplyLineSettings(shell::Session& s, draw::ResultState& r,
                                            const LineSettingsForm& f);
// The refusal of the first box of f out of its range, empty when none is: a
// scale factor is a number other than 0 (0 draws no diagram; a negative one
// draws it on the other side), "Number of Points" a whole number from
// kFewestDiagramPoints to 100.
std::string LineSettingsRefusal(const LineSettingsForm& f);
// The refusal of a "Number of Points" out of its range or with a fraction.
std::string DiagramPointsRefusal();
// The values typed that the plot did not keep: after "OK(Refresh)" has
// written typed and the plot was drawn, the switches on (Auto-Scale, Geom,
// True scale deflections) may have set a scale or the points themselves.
// Each box whose number in use differs from the number typed is named with
// both, and the switches on; empty when every typed number is in use.
std::string LineSettingsOverrides(const LineSettingsForm& typed, const LineSettingsForm& inUse);

// ---- Contour Settings --------------------------------------------------------------

// A limit as its box shows it, when the dialog opens, when a plot sets the
// range and after the box is left: "####0.00" within 0.01..10000, else
// "0.00E-00", never with fewer digits than the value has (what the box
// shows is what is kept).
std::string ContourLeaveText(float x);

struct ContourSettingsForm {
    std::string lower = "0", upper = "1.16E-8", count = "10";
    bool autoScale = true, offsetLimits = false, engineers = true, filled = false, central = false;
    bool onDeformed = false, deflection = false, shellForce = false;
    std::int16_t surface = 0;  // 0 top, 1 bottom, 2 mid
};

ContourSettingsForm LoadContourSettings(shell::Session& s, const draw::ResultState& r);
// The rules of a click on one of the check boxes, applied to the form:
// the two contour kinds exclude each other and engineer's units go with
// shell force contours never. clicked: 1 deflection, 7 shell force, other
// indexes as the dialog numbers its boxes.
void ContourBoxClicked(ContourSettingsForm& f, int clicked);
// Writes the form into the settings (the dialog's SetDef); rescale is the
// dialog's rescale flag, kept only while automatic scaling is on. A value out
// of its range is refused: the refusal is returned (ContourSettingsRefusal)
// and nothing is written. Empty when the settings were written.
[[nodiscard]] std::string ApplyContourSettings(shell::Session& s, const ContourSettingsForm& f,
                                               std::int16_t& rescale);
// The refusal of the first box of f out of its range, empty when none is:
// "No of Contours" is 1 or more once rounded (above 11 it is drawn as 11, or
// 10 filled); the "Upper Limit" is not below the "Lower Limit" (equal limits,
// as a scan of a uniform result gives them, stay). A limit box that is no
// number stands for the limit in use.
std::string ContourSettingsRefusal(const shell::Session& s, const ContourSettingsForm& f);

// ---- Entity Labels -----------------------------------------------------------------

// The captions of the seven entity label boxes for the current task (an
// empty caption hides the box) and whether "Load Display Switches" shows.
// In the load task the title of the labelled load kind is set from the
// active view's load display switches; when none is on, the captions given
// and the title stay as they are.
struct EntityLabelOptions {
    std::array<std::string, 7> captions;
    bool loadSwitches = false;
};
EntityLabelOptions EntityLabelSet(shell::Session& s, const std::array<std::string, 7>& current);

}  // namespace views
