// Values at stations along a line element: the internal forces at a distance
// from end 1, the section stresses of the stress listing, the governing
// stress of the von Mises diagram and the station value of every diagram
// kind. Pure computation on the end forces and element loads of one case;
// nothing here draws.
//
// The forces come from the results file of the case (its header holds the
// element lengths and the load lists, which are read from there and not from
// the model store); the sections, taper codes and fittings from the model
// store, whose station arrays receive the stresses. Values are single
// precision; powers and roots are formed in double and stored as single.
// No value stored here is ever NaN or infinite: a division by zero gives 0.
//
// The records are read through ResultsFile, which throws ResultsError for a
// damaged file; the routines let it through to their caller.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/model/store/store_records.h"
#include "app/results/results_file.h"
#include "app/results/station_polynomials.h"

namespace model {
class ModelStore;
}

namespace results {

struct ResultPlotState;

// The stress divisor held for a section property that is not given (no
// area, shear area or section modulus): a stress over it cannot be formed.
constexpr float kNoStress = 1E15f;

// The stress of a force over its divisor; 0 where the divisor stands for a
// property not given, never the noise of a division by it.
inline float SectionStress(float force, float divisor)
{
    return divisor == kNoStress ? 0.0f : force / divisor;
}

// The pressure end force p taken into the axial end forces, as the force
// plots, the force listing and the range scan show them: end 1 gains p and
// end 2 loses it. Nothing changes when p is 0.
void CorrectedEndForces(std::array<float, 12>& endForces, float pressureEndForce);

// The largest von Mises stress around the wall of a round tube, sampled at 48
// angles from 0 (step 6.283184 / 48): the longitudinal stress
// bendZ cos t + bendY sin t + axial and the shear shearY sin t - shearZ cos t
// + torsion against the hoop stress. 0 when every input is 0.
float TubeMaxVonMises(float axial, float bendZ, float bendY, float shearY, float shearZ, float torsion,
                      float hoop);

// Tapered elements follow three rules that differ on purpose, and are kept
// apart: the stress listing, the diagram of forces and stresses, and the
// governing stress of the von Mises diagram.
enum class TaperRule { StressListing, Diagram, GoverningStress };

// The axial force that a tapered pipe under pressure adds to the internal
// axial force R1 at distance x from end 1 of an element of length L (at x = L
// the amount end 2's axial force loses). The three rules differ on purpose:
//  - StressListing: p - T(x), T the end thrusts pi/4 (OD^2 Pe - ID^2 Pi)
//    interpolated along the element, T1 + (T2 - T1) x / L;
//  - Diagram: p + T of the end section (only x = 0 and x = L are asked for);
//  - GoverningStress: p - (Pi - Pe) times the bore area pi/4 ID^2
//    interpolated along the element.
// So under internal pressure alone the listing adds the bore force Pi Ai to
// what the diagrams subtract. x <= 0 gives the end-1 value and x >= L the
// end-2 value exactly, without interpolation.
float TaperedPressureForce(TaperRule rule, const Pressures& pressures, float od1, float wall1, float od2,
                           float wall2, float x, float length);

// The taper factor of a shear area (or, in the diagram, of a shear divisor)
// between its end values: the stress listing and the diagram give it a factor
// of its own, (SA2/SA1)^(1/b) - 1 (0, the uniform law, when SA1 is 0); the
// governing stress lets the shear areas follow the area factor ka.
float ShearAreaTaper(TaperRule rule, float shearArea1, float shearArea2, int b, float areaFactor);

// The station routines of one case. Their module-level values are members:
// the caller sets StationX and StationCount and reads StationResult and
// StationStress; the station arrays are the store's (StationAxial, ...),
// grown when more stations are asked for than they hold.
class StationValues {
public:
    StationValues(model::ModelStore& store, const ResultsFile& file);
    StationValues(const StationValues&) = delete;
    StationValues& operator=(const StationValues&) = delete;

    model::ModelStore& store;
    const ResultsFile& file;

    // The pipe parameter record of an element with ElemHasPipeParams above 0;
    // none when it cannot be read (the factors then stay 1). By default the
    // model's .XEP file is read.
    std::function<std::optional<model::PipeParamRecord>(std::int32_t element)> PipeParams;

    float StationX = 0;                          // distance from end 1 of the station
    std::int16_t StationCount = 2;               // stations of StationStresses (below 2 counts as 2)
    std::array<float, 7> StationResult{};        // 1..6: R1..R6 at StationX
    ElementForces Forces;                        // the element's record as last read (and corrected)
    Pressures ElementPressures;                  // the element's pressures as last read
    std::array<float, 3> DiagramTaperFactors{};  // kz, ka, ky of the governing stress
    float StationStress = 0;                     // governing stress of the last station

    // Reads the element's forces and distributed loads into Forces, its
    // pressures into ElementPressures.
    void GetElementForces(std::int32_t element);
    void GetElementPressures(std::int32_t element);

    // The element's length from the results header; 0 for a label outside it.
    float Length(std::int32_t element) const;

    // StationResult(1..6) at StationX from Forces (read first, corrected as
    // the caller wants) and the element's partial and point loads, in record
    // order. A partial load whose end does not lie beyond its start carries
    // nothing; an element without length has only its end-1 values.
    void StationForces(std::int32_t element);

    // The stresses of every station of the element into the station arrays:
    // StationCount stations (2 for a bend) evenly from end 1 to end 2.
    // Returns the number of stations; 0, with nothing written, for an element
    // without length, whose stations cannot be placed.
    int StationStresses(std::int32_t element);

    // The governing stress of station k of n (StationX set to its distance),
    // into StationStress and the station arrays at k; stations 1..n in order,
    // since station 1 sets DiagramTaperFactors. The section is that at
    // station k's even place, or at StationX when `atStationX`: a place
    // between the even ones. False, with StationStress 0, for an element
    // without length or a station outside 1..n.
    bool StationGoverningStress(std::int32_t element, int n, int k, bool atStationX = false);

    // ---- the diagram's station values ----------------------------------------------------
    // Set-up of a diagram of plot kind and item for the element: end forces
    // with the pressure corrections, the taper law of the section and the
    // SIF record. segments is the diagram's segment count (its points less
    // one, at least 1); returns the number of segments to draw (1 for a bend
    // and for a tapered pipe under pressure in stress plots), or 0 when the
    // element draws nothing: no length, a stress plot of an element with
    // geometric code -1, a von Mises plot of an element whose two nodes are
    // one.
    int DiagramSetUp(const ResultPlotState& plot, std::int32_t element, int kind, int item, int segments);

    // The value v at StationX of station i of stations (i = 1..stations, the
    // last at end 2) for the kind, item and axis (1 major, 2 minor) the
    // set-up was made for; track receives it once. None for a hoop stress of
    // an element without a bore, and for a kind or item that has no diagram.
    std::optional<float> DiagramStationValue(const ResultPlotState& plot, std::int32_t element, int kind,
                                             int item, int axis, int i, int stations,
                                             const std::function<void(float)>& track);

    // The distances from end 1 of the stations of the diagram last set up
    // in `steps` even steps (the count DiagramSetUp returned): the steps,
    // and for the force and stress diagrams of kinds 1 to 4 also the places
    // of TurningPlaces for the item and axis, and for the governing stress
    // (kind 6) the places where it turns, unless the set-up drew the
    // element in fewer steps than were asked for or it is a bend. So the
    // diagram passes through the element's true extremes whatever its
    // number of points. In order, from 0 to the last even step; the even
    // steps alone when `between` is false.
    std::vector<float> DiagramStationPlaces(const ResultPlotState& plot, std::int32_t element, int kind,
                                            int item, int axis, int steps, bool between = true);

    // The places strictly between the ends of the element (forces read
    // first) where `value` (of a distance from end 1) may be at its largest
    // or smallest: each point load (at it and just past it, so that a jump
    // stands upright), the ends of the partial loads, and every turn of the
    // value between them, found to 1E-7 of the length (where the shear
    // changes sign under a distributed load; on an element without loads
    // along it, where a stress over a tapered section turns).
    std::vector<float> TurningPlaces(std::int32_t element, const std::function<float(float)>& value);

    // The same places for a value made of the internal forces by sums and
    // products: `turns` is given R1..R6 (index 1..6) as polynomials of the
    // distance from end 1 over one piece between load points, and returns
    // the polynomials whose roots are the value's turns in that piece (the
    // derivative of a force; for a stress that is the root of a sum of
    // squares, the derivative of each sum and the differences of the sums
    // whose largest is drawn). Closed form: no value is sampled.
    using TurnEquations = std::function<std::vector<Polynomial>(const std::array<Polynomial, 7>& forces)>;
    std::vector<float> PolynomialTurningPlaces(std::int32_t element, const TurnEquations& turns);

    // R1..R6 of the element (forces read first) over the piece (lo, hi]
    // between two neighbouring load points, as StationForces forms them at
    // any station of that piece.
    std::array<Polynomial, 7> StationPolynomials(std::int32_t element, float lo, float hi);

    // Grows the station arrays to hold stations 0..n (never below 0..21),
    // keeping what they hold.
    void GrowStationArrays(int n);

private:
    // The section of an element at fraction u of its length.
    struct Section {
        float A = 0, Iz = 0, Iy = 0, SAy = 0, SAz = 0, TM = 0, OD = 0, Wall = 0;
        std::array<float, 5> Y{}, Z{};  // stress points 1..4
    };
    struct Taper {
        std::int16_t g1 = 0, g2 = 0;
        int b = 0, c = 0;
        bool tapered = false;
    };
    struct Factors {
        float kz = 0, ky = 0, ka = 0, kvy = 0, kvz = 0;
    };
    struct Sifs {
        float f1z = 1, f1y = 1, f2z = 1, f2y = 1;
    };

    Taper TaperOf(std::int32_t element) const;
    Factors TaperFactors(TaperRule rule, const Taper& t) const;
    Section SectionOf(std::int16_t code) const;
    Section SectionAt(const Taper& t, const Factors& k, float u) const;
    Sifs SifsOf(std::int32_t element) const;
    // The stresses of station i from the internal forces N, Vy, Vz, T, My,
    // Mz, the section and the factors fz, fy; the hoop stress from dp when
    // the element's end-1 section has a wall, else 0.
    void StoreStresses(int i, const std::array<float, 6>& internal, const Section& s, float fz, float fy,
                       float dp, bool wall, int points);
    // Zero replacement and combined stress of station i.
    void Combine(int i, bool tube, int points);

    // The partial and point loads of one element, in record order, read once
    // for the results file's generation.
    struct ElementLoads {
        bool read = false;
        std::vector<PartialLoad> Partial;
        std::vector<PointLoad> Point;
    };
    const ElementLoads& LoadsOf(std::int32_t element);
    // The load points of the element: into `edges` 0, the ends of its
    // partial loads and its point loads strictly inside, and L, in order;
    // into `out` each point load and the place just past it, then the inner
    // edges. False when nothing is loaded along the element.
    bool LoadPlaces(std::int32_t element, std::vector<float>& edges, std::vector<float>& out);
    // The turns of the diagram last set up in closed form, when its value
    // has one (forces, stresses of a uniform section, the governing stress
    // of a uniform section that is not a tube).
    std::optional<std::vector<float>> DiagramTurns(const ResultPlotState& plot, std::int32_t element,
                                                   int kind, int item, int axis);

    // The last element record and pressures read, with their element and
    // the file's generation.
    ElementForces forcesRead_;
    Pressures pressuresRead_;
    std::int32_t forcesOf_ = 0, pressuresOf_ = 0;
    std::uint64_t forcesGeneration_ = 0, pressuresGeneration_ = 0;

    std::uint64_t loadsGeneration_ = 0;
    std::vector<ElementLoads> loads_;
    std::vector<std::vector<int>> partialOf_, pointOf_;  // record numbers by element

    // The diagram's set-up.
    struct Diagram {
        Taper taper;
        int n = 0, m = 0;
        std::array<float, 6> k{};  // axial, Fy, Fz, Mz, My, torsion
        float sifIn = 1, sifOut = 1;
        std::int16_t fittingEnd = 0;
        bool between = false;  // stations between the even steps may be added
    } diagram_;
};

}  // namespace results
