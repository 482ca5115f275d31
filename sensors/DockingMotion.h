// The docking display's motion figures: speeds along and across the hull from course, speed and the
// heading change, the rate of turn from the heading when no sensor gives one, a smoothed rate of turn,
// the conning status bits and the wind figures.
#pragma once

#include <array>

// Kept from one second to the next by the sensor input; read by the conning and docking panels.
struct DockingMotionState {
    // The conning status word sent in the conning sentence; the docking panel keeps bits 0x4 to 0x200.
    int ConningFlags = 0;
    // The rate of turn smoothed over the last 21 seconds (degrees per minute).
    float SmoothedRateOfTurn = 0.0f;
};

struct DockingSpeeds {
    double longitudinal = 0.0;  // knots, ahead positive
    double bowTransverse = 0.0; // knots, starboard positive
    double sternTransverse = 0.0;
};

// Speeds from COG and SOG (degrees, knots), the heading one second ago and now, and the ship's length
// (metres).
DockingSpeeds ComputeDockingSpeeds(double cog, double sog, double previousHeading, double heading,
                                   double lengthMetres);

// An angle difference brought into -180 ... 180 degrees.
double HeadingChange(double to, double from);

// Direction flags of a speed: positive and negative, both false below 0.1 knot.
struct DirectionFlags {
    bool positive = false;
    bool negative = false;
};
DirectionFlags DirectionOf(double speed);

// The status bits from the three speeds' flags and the heading-sensor states; other bits of `flags` kept.
int ConningStatusBits(int flags, const DirectionFlags& along, const DirectionFlags& bow,
                      const DirectionFlags& stern, bool waypointChanged, bool heading1Lost);

// The heading histories kept from one second to the next.
class DockingHeadingHistory {
public:
    // The rate of turn (degrees per minute) from the last 9 heading changes.
    double RotFallback(double heading);
    // The smoothed rate of turn (degrees per minute) from the last 6 headings and 21 changes.
    double Smoothed(double heading);

private:
    std::array<double, 9> changes{};
    double fallbackHeading = 0.0;
    std::array<double, 6> headings{};
    std::array<double, 21> smoothedChanges{};
    double previousSmoothed = 0.0;
};

// The strength class of the true wind (m/s): 0 below 5, 1 below 9.5, 2 below 14.5, else 3.
int WindRange(double speed);
// Beaufort number of a wind speed in m/s (0 ... 12).
int BeaufortNumber(double speed);
// The wind speed in a unit (0 m/s, 1 knots, 2 Beaufort); a negative speed shows as 0.
double WindInUnit(double speed, int unit);
