// The coefficients of pipework fittings: the flexibility factor and the in-
// plane and out-of-plane stress intensification factors of bends, mitres and
// socket welded elbows, of tees, and the fixed tables of connections, flanges
// and valves, with the records a tee writes to its three elements.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/model/store/model_store.h"
#include "app/model/store/store_records.h"

namespace props {

// The message of every failed bend evaluation.
inline constexpr const char* kBendFailure = "Ensure diameter, wall and material properties are defined";

// ---- bends ------------------------------------------------------------------

enum class BendKind { Elbow, Mitre, SocketWelded };

struct BendInput {
    BendKind Kind = BendKind::Elbow;
    bool Flange1 = false, Flange2 = false;  // flanged ends (elbow only)
    float Wall = 0;                         // t
    float OD = 0;                           // D
    float Modulus = 0;                      // E
    float Radius = 0;                       // R, model length units
    float MitreAngle = 0;                   // degrees
    double Pressure = 0;                    // in the units of E

    bool operator==(const BendInput&) const = default;
};

// Why the inputs cannot make a bend, naming the value and the range it must
// lie in; empty when they can:
// - a wall, diameter or modulus of 0 or below, or a wall at or above the
//   diameter: kBendFailure;
// - a radius below the pipe's outer radius D / 2 (the bend would cut through
//   its own centre line);
// - for a mitre, an angle outside 0 < angle < 90 degrees (the cut of one joint);
// - a pressure below 0 or above a hundredth of the modulus (0 is "no pressure
//   correction"; more is far beyond what any pipe holds).
// The mitre angle of the other kinds is not used and not checked.
std::string BendProblem(const BendInput& in);

// The record of one evaluation: Type 1..5, End 3, the three coefficients
// (each at least 1), BendRadius R and MitreAngle as given. nullopt when
// BendProblem names a fault (then `why` takes it, when given) or a result is
// not finite (kBendFailure).
std::optional<model::PipeParamRecord> EvaluateBend(const BendInput& in, std::string* why = nullptr);

// The section and material of element e, 1..ElementCount: Wall, OD and
// Modulus of its codes (codes outside the tables give 0). nullopt for an
// element outside 1..ElementCount.
std::optional<BendInput> ElementBendInput(const model::ModelStore& st, std::int32_t e);

// The default bend radius of element e: its own bend radius when it has one,
// else 1.5 x D (long radius) or D (short radius); 0 for an element outside
// 1..ElementCount.
float DefaultBendRadius(const model::ModelStore& st, std::int32_t e, bool longRadius);

// What a bend selection evaluates at each element chosen: the dialog's bend
// (kind, flanges, mitre angle, pressure and the radius in its box) on the
// element's own section and material.
struct BendSelection {
    BendInput Shown;              // Wall, OD and Modulus are each element's own
    std::int32_t DialogElem = 0;  // the element the dialog evaluated
    bool RadiusFollows = false;   // the radius box holds DialogElem's default radius
    bool LongRadius = true;       // the default radius is 1.5 x D (else D)

    bool operator==(const BendSelection&) const = default;
};

// The radius of element e under a bend selection: the box's radius for the
// dialog's element; else the element's own bend radius when it has one; else
// its default radius while the box follows the default, or the box's radius
// that the user typed.
float SelectionRadius(const model::ModelStore& st, const BendSelection& sel, std::int32_t e);

// The record a bend selection stores at element e, or nullopt with the
// reason (naming the element) in `why`.
std::optional<model::PipeParamRecord> BendForElement(const model::ModelStore& st, const BendSelection& sel,
                                                     std::int32_t e, std::string& why);

// The radius and mitre angle boxes' format: "####0.0###" up to 10000, else
// "0.000E-00", of the value to the seven figures a float carries.
std::string BendBoxText(float v);
// The pressure box's format: "#####0.0##" up to 10000, else "0.000E-00",
// with every digit the value has.
std::string PressureBoxText(float v);
// The result labels' format, "#0.000".
std::string CoefficientText(float v);

// ---- tees, connections, valves -------------------------------------------------

// Kind codes: tees 4..9, connections 10..16, valves 19. The record's Type is
// kind + 2, or 19 for valves.
inline constexpr int kFirstTeeKind = 4;
inline constexpr int kFirstConnKind = 10;
inline constexpr int kValveKind = 19;

// The list entries of each mode, exactly as shown.
const std::vector<std::string>& TeeEntries();
const std::vector<std::string>& ConnEntries();
const std::string& ValveEntry();

// Key filter of the tee dialog's value boxes: "e" becomes "E"; every other
// key passes.
void KeyFilterCapitalE(std::int16_t& key);
// A tee dialog value box left: a number is written again with three decimals
// ("0.000"); any other text stays as typed, so that Enter and Select refuse it
// naming the box rather than storing a 0 the user never typed.
std::string TeeBoxLeft(std::string text);

// Why a flexibility factor or stress intensification factor typed for a
// tee, connection or valve cannot be stored: each must be above 0 (a valve's
// 0.1 is stiffer than its pipe; a factor of 0 or below divides the section by
// nothing or turns it over). Empty when it can; `name` is the box's heading.
std::string CoefficientProblem(const std::string& name, double v);

// Why a tee's reinforcement thickness (kind 5) or tee radius (kind 7) cannot
// be used: it must be 0 or more. Empty when it can.
std::string TeeExtraProblem(const std::string& name, double v);

// Type written for a kind.
std::int16_t FittingTypeOfKind(int kind);

struct TeeCoefficients {
    float H = 0;
    float KFlex = 1;
    float SifOut = 0;
    double SifIn = 0;  // double precision, the branch-on fitting's single SifOut
};

// The coefficients of tee kind 4..9 on a run pipe of diameter D and wall t;
// extra is the reinforcement thickness (kind 5) or the tee radius (kind 7).
// Both SIFs are at least 1. nullopt for a mean radius or wall of 0, a wall at
// or above the diameter, or a result that is not finite.
std::optional<TeeCoefficients> EvaluateTee(int kind, float od, float wall, float extra);

// KFlex, SIFi, SIFo of connection kind 10..16 (User Defined: 1, 1, 1) and of
// the valves (0.1 each).
std::array<float, 3> ConnectionCoefficients(int kind);

// The end of the first run pipe p1 at the branch b by the four end tests
// (1 or 2), 0 when they share no node.
std::int16_t TeeEndCode(const model::ModelStore& st, std::int32_t p1, std::int32_t b);

// Why a tee cannot be evaluated on p1, p2, b (elements that must exist and meet
// at one node), or an empty text when it can.
std::string TeeGeometryProblem(const model::ModelStore& st, std::int32_t p1, std::int32_t p2, std::int32_t b);

// What a tee's "Enter" writes: a record per element with its own end at the
// tee node, and the orientation node of each.
struct TeeWrite {
    std::int32_t Element = 0;
    model::PipeParamRecord Record;
    std::int16_t OrientationNode = 0;
};

// The writes of a tee on p1 (end code `end` at the tee), p2 and b with the
// coefficient record `record` (Type, KFlex, SIFs, BendRadius, MitreAngle
// set): p1, then p2 and b when above 0. The run pipes get the branch's far
// node, the branch the first run pipe's far node.
std::vector<TeeWrite> TeeWrites(const model::ModelStore& st, std::int32_t p1, std::int16_t end,
                                std::int32_t p2, std::int32_t b, const model::PipeParamRecord& record);

// A box that must hold a number: its value, or nullopt for text that is not
// one (blank included).
std::optional<double> NumberBox(const std::string& text);

}  // namespace props
