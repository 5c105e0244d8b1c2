#include "app/results/wood_armer.h"

#include <algorithm>
#include <cmath>

namespace results {

namespace {

// |Mxy^2 / d|; 0 when d is 0 (the cases below never divide by 0, but the
// rule must stay safe for any state).
float Twist(float mxy, float d)
{
    if (d == 0) {
        return 0.0f;
    }
    const float v = std::fabs(mxy * mxy / d);
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

PlateMoments PlateMomentsAt(const std::array<float, 6>& top, const std::array<float, 6>& bottom, float q)
{
    PlateMoments m;
    m.Mx = (top[0] - bottom[0]) / 2.0f * q;
    m.My = (top[1] - bottom[1]) / 2.0f * q;
    m.Mxy = (top[3] - bottom[3]) / 2.0f * q;
    return m;
}

DesignMoments WoodArmerNode(const PlateMoments& m, int surface)
{
    const float t = std::fabs(m.Mxy);
    DesignMoments d;
    if (surface == 0) {
        // Sagging: a sum of 0 needs no reinforcement beyond itself.
        const float ux = m.Mx + t, uy = m.My + t;
        if (ux >= 0 && uy >= 0) {
            d = {ux, uy};
        } else if (ux >= 0) {
            d = {m.Mx + Twist(m.Mxy, m.My), 0.0f};
        } else if (uy >= 0) {
            d = {0.0f, m.My + Twist(m.Mxy, m.Mx)};
        }
        d.Mx = std::max(d.Mx, 0.0f);
        d.My = std::max(d.My, 0.0f);
    } else if (surface == 1) {
        // Hogging, the mirror of the top.
        const float vx = m.Mx - t, vy = m.My - t;
        if (vx <= 0 && vy <= 0) {
            d = {vx, vy};
        } else if (vx <= 0) {
            d = {m.Mx - Twist(m.Mxy, m.My), 0.0f};
        } else if (vy <= 0) {
            d = {0.0f, m.My - Twist(m.Mxy, m.Mx)};
        }
        d.Mx = std::min(d.Mx, 0.0f);
        d.My = std::min(d.My, 0.0f);
    }
    // -0 prints as 0.
    d.Mx += 0.0f;
    d.My += 0.0f;
    return d;
}

}  // namespace results
