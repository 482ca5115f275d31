// The tide constituents the predictor knows: equilibrium argument V as a combination of the astronomical
// arguments, and the nodal corrections (factor f, angle u) of the lunar constituents.
#pragma once

#include "engine/tide/TideAstronomy.h"

#include <string_view>

namespace ce::tide {

struct ConstituentModel;

// Null for a name the predictor does not know (names as harmonic constant sets spell them: "M2", "2N2",
// "LAM2", "SA", ...; case-insensitive).
const ConstituentModel* FindConstituent(std::string_view name);
// The name the predictor uses for it ("LAM2" for "LDA2").
const char* ConstituentName(const ConstituentModel& model);

// V in degrees (not normalised) and its speed in degrees per hour.
double EquilibriumArgument(const ConstituentModel& model, const Astronomy& astronomy);
double ConstituentSpeed(const ConstituentModel& model, const Astronomy& astronomy);

struct NodalCorrection {
    double f = 1.0;
    double u = 0.0; // degrees
};
NodalCorrection NodalCorrectionOf(const ConstituentModel& model, const Astronomy& astronomy);

} // namespace ce::tide
