// Rotation of a chart picture between map coordinates and device coordinates, in real numbers.
#pragma once

#include "engine/IGeoProjection.h"
#include "engine/render/ProjectionMath.h"

#include <optional>

namespace projmath {

// Device = map turned anticlockwise by the rotation; with pixels that are not square the turn is made in
// metres (aspect = vertical / horizontal pixels per metre).
class Rotation {
public:
    // Nothing for a rotation or aspect that is not finite, or an aspect that is not positive.
    static std::optional<Rotation> Make(double degrees, double aspect);

    XY ToMap(XY device) const;
    XY ToDevice(XY map) const;
    // Bounds of a turned rectangle, rounded outwards and held within the coordinate limit, with the
    // corners in the order of r.
    TMSRect ToMap(const TMSRect& device) const;
    TMSRect ToDevice(const TMSRect& map) const;

    friend bool operator==(const Rotation&, const Rotation&) = default;

private:
    double cos_ = 1.0;
    double sin_ = 0.0;
    double aspect_ = 1.0;
};

} // namespace projmath
