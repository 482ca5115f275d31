// The docking display's motion figures.
#include "sensors/DockingMotion.h"

#include "chartengine/ViewGeometry.h"

#include <cmath>
#include <numeric>

// Turns course, speed, heading and wind readings into the figures for the docking and conning
// displays. HeadingChange underlies the turn calculations: it folds a difference by one turn at
// most, so from 358 to 3 the raw -355 becomes 5, and its inputs must differ by no more than 540.
// DockingHeadingHistory shifts in one value per call, so each of its methods relies on being
// called once a second.
double HeadingChange(double to, double from)
{
    double d = to - from;
    if (d < -180.0)
        d += 360.0;
    else if (d > 180.0)
        d -= 360.0;
    return d;
}

// The end heading may leave the 0 to 360 range: 358 followed by 3 is passed on as 358 and 363.
DockingSpeeds ComputeDockingSpeeds(double cog, double sog, double previousHeading, double heading,
                                   double lengthMetres)
{
    // The turn is the short way round: across north it is a few degrees, not nearly a whole circle.
    const SpeedComponents s = ComputeSpeedComponents(
        cog, sog, previousHeading, previousHeading + HeadingChange(heading, previousHeading), lengthMetres);
    return {s.longitudinal, s.forwardTransverse, s.aftTransverse};
}

DirectionFlags DirectionOf(double speed)
{
    if (std::fabs(speed) < 0.1)
        return {};
    // Speeds near zero have already returned, so the second flag means -0.1 or less.
    return {speed > 0.0, speed <= 0.0};
}

int ConningStatusBits(int flags, const DirectionFlags& along, const DirectionFlags& bow,
                      const DirectionFlags& stern, bool waypointChanged, bool heading1Lost)
{
    // Clears as well as sets, so no direction lingers from the last call: 0x5 with only the
    // along-negative flag on becomes 0x9.
    const auto bit = [&flags](int mask, bool on) { flags = on ? (flags | mask) : (flags & ~mask); };
    bit(0x4, along.positive);
    bit(0x8, along.negative);
    bit(0x10, bow.positive);
    bit(0x20, bow.negative);
    bit(0x40, stern.positive);
    bit(0x80, stern.negative);
    bit(0x100, waypointChanged);
    bit(0x200, heading1Lost);
    return flags;
}

double DockingHeadingHistory::RotFallback(double heading)
{
    for (std::size_t i = 0; i + 1 < changes.size(); ++i)
        changes[i] = changes[i + 1];
    changes.back() = HeadingChange(heading, fallbackHeading);
    fallbackHeading = heading;
    return 6.0 * std::accumulate(changes.begin(), changes.end(), 0.0);
}

double DockingHeadingHistory::Smoothed(double heading)
{
    // The earlier headings are moved by whole turns to lie within 180 degrees of the current one.
    for (std::size_t i = 0; i + 1 < headings.size(); ++i)
        headings[i] = headings[i + 1];
    headings.back() = heading;
    double sum = 0.0;
    // By reference, so the shifted value stays in the history for the next call.
    for (double& h : headings) {
        if (h - heading > 180.0)
            h -= 360.0;
        else if (h - heading < -180.0)
            h += 360.0;
        sum += h;
    }
    const double smoothed = sum / static_cast<double>(headings.size());
    for (std::size_t i = 0; i + 1 < smoothedChanges.size(); ++i)
        smoothedChanges[i] = smoothedChanges[i + 1];
    // The mean can jump a whole turn at north: five headings of 359 and then 1 average -0.67 after
    // 359, and HeadingChange makes that 0.33.
    smoothedChanges.back() = HeadingChange(smoothed, previousSmoothed);
    previousSmoothed = smoothed;
    const double total = std::accumulate(smoothedChanges.begin(), smoothedChanges.end(), 0.0);
    // Less than 3.15 degrees in total over the 21 changes counts as steady. The histories are
    // already updated by then, so they run on.
    if (std::fabs(total) / 21.0 < 0.15)
        return 0.0;
    double weighted = 0.0;
    for (std::size_t i = 0; i < smoothedChanges.size(); ++i)
        weighted += static_cast<double>(i) * smoothedChanges[i];
    // The weights 0 to 20 add up to 210 and favour the newest change. A steady 0.5 degrees per
    // second gives 60 * 105 / 210 = 30 degrees per minute.
    const double rot = 60.0 * weighted / 210.0;
    return std::fabs(rot) <= 0.45 ? 0.0 : rot;
}

int WindRange(double speed)
{
    if (speed < 5.0)
        return 0;
    if (speed < 9.5)
        return 1;
    if (speed < 14.5)
        return 2;
    return 3;
}

int BeaufortNumber(double speed)
{
    static constexpr double kThresholds[] = {0.2,  1.5,  3.3,  5.4,  7.9,  10.7,
                                             13.8, 17.1, 20.7, 24.4, 28.4, 32.6};
    int n = 0;
    // Counts the limits exceeded; a limit itself belongs to the lower number, so 5.4 gives 3 and
    // 5.5 gives 4.
    for (const double t : kThresholds)
        if (speed > t)
            ++n;
    return n;
}

double WindInUnit(double speed, int unit)
{
    // An unknown unit leaves the value in m/s.
    double v = speed;
    if (unit == 1)
        v *= 1.943846;
    else if (unit == 2)
        v = BeaufortNumber(speed);
    return v < 0.0 ? 0.0 : v;
}
