// Plate moments per unit length from the two surface stresses of a shell, and
// the Wood-Armer design moments of the top or bottom reinforcement that the
// plate listings and the shell force contours show. Single precision, as the
// stresses are stored.
#pragma once

#include <array>

namespace results {

// Mx, My, Mxy per unit length at one node of a shell of thickness t: half
// the difference of the top and bottom bending stresses Sx, Sy, Sxy times
// the elastic modulus of a unit width, q = t^2 / 6.
struct PlateMoments {
    float Mx = 0, My = 0, Mxy = 0;
};
PlateMoments PlateMomentsAt(const std::array<float, 6>& top, const std::array<float, 6>& bottom, float q);

// The design moments of one surface.
struct DesignMoments {
    float Mx = 0, My = 0;
};

// The Wood-Armer rule for surface 0 (top: sagging moments, both >= 0) or 1
// (bottom: hogging moments, both <= 0); any other surface gives 0 and 0.
// A sum or difference of exactly 0 belongs to the case on its far side (top,
// Mx = Mxy = 0, My = 50 gives 0 and 50), every quotient is taken only where
// its divisor is not 0, and a design moment that comes out on the wrong side
// of 0 is 0.
DesignMoments WoodArmerNode(const PlateMoments& m, int surface);

}  // namespace results
