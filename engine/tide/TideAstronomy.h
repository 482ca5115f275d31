// Mean longitudes of moon and sun and the lunar node terms that the equilibrium arguments and nodal
// corrections of the tide constituents are built from.
#pragma once

namespace ce::tide {

// Angles in degrees, speeds in degrees per hour.
struct Astronomy {
    double hourAngle = 0.0; // T: hour angle of the mean sun, 180 at 0 h UT
    double s = 0.0;         // mean longitude of the moon
    double h = 0.0;         // mean longitude of the sun
    double p = 0.0;         // longitude of the lunar perigee
    double N = 0.0;         // longitude of the moon's ascending node
    double p1 = 0.0;        // longitude of the solar perigee
    double sSpeed = 0.0, hSpeed = 0.0, pSpeed = 0.0, p1Speed = 0.0;
    // Derived from N: inclination of the lunar orbit to the equator and the node terms.
    double I = 0.0;
    double nu = 0.0;
    double xi = 0.0;
    double nuPrime = 0.0;     // nu'
    double twoNuSecond = 0.0; // 2 nu''
};

// The arguments at an instant given as seconds since 1970-01-01 00:00 UTC.
Astronomy AstronomyAt(double unixSeconds);

} // namespace ce::tide
