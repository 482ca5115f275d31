// The conditional procedures, one function each, and what several of them share. Only the dispatcher in
// TableConditionals.cpp calls them.
#pragma once

#include "engine/present/TableConditionals.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace present::procedures {

using Steps = std::vector<ProcedureStep>;

// Further codes the procedures read.
inline constexpr std::int32_t LITFLT = 76, LITVES = 77, M_CSCL = 301, CSCALE = 80;

// A step of symbology in the row's style.
void Draw(Steps& out, std::string symbology);
// A step of symbology with a priority, category, viewing group and radar flag of its own.
void DrawAs(Steps& out, std::string symbology, std::int32_t displayPriority, DisplayCategory category,
            std::int32_t viewingGroup, bool overRadar);
bool AnyOf(const std::vector<std::int32_t>& list, std::initializer_list<std::int32_t> values);
// QUAPOS of a position that is not surveyed, precisely known or calculated.
bool LowAccuracy(const RenderFeature& f);
// Whether the row draws the area's boundary itself.
bool RowDrawsBoundary(const LookupRow& row);
bool PlainBoundaries(const ProcedureCall& call);
// The depth of the safety contour the picture shows, else the mariner's.
double ShownSafetyContour(const ProcedureCall& call);
// The library's symbols of a sounding of the depth: its digits, SOUNDS.. at or above the safety depth and
// SOUNDG.. deeper, and the marks of swept, doubtful and drying soundings the feature's attributes call for.
std::vector<std::string> SoundingSymbols(const RenderFeature& f, double depth,
                                         const DisplaySettings& settings);
// Steps drawing those symbols; pointIndex into the feature's point set, -1 at the feature's place.
void Sounding(Steps& out, const RenderFeature& f, double depth, const DisplaySettings& settings,
              std::int32_t pointIndex = -1);

// Depths: depth areas and their safety contour, contours, soundings.
void DepthArea(const ProcedureCall& call, Steps& out);
void DepthContour(const ProcedureCall& call, Steps& out);
void Soundings(const ProcedureCall& call, Steps& out);
// Hazards: obstructions and rocks, wrecks.
void Obstruction(const ProcedureCall& call, Steps& out);
void Wreck(const ProcedureCall& call, Steps& out);
// The isolated-danger step of a hazard of that least depth, if it is one.
std::optional<ProcedureStep> IsolatedDanger(const ProcedureCall& call, std::optional<double> depth);
// Lights.
void Light(const ProcedureCall& call, Steps& out);
// Areas, lines and points of regulation, structures, quality and coverage.
void RestrictedArea(const ProcedureCall& call, Steps& out);
void Restrictions(const ProcedureCall& call, Steps& out);
void ShorelineConstruction(const ProcedureCall& call, Steps& out);
void PositionQuality(const ProcedureCall& call, Steps& out);
void DataCoverage(const ProcedureCall& call, Steps& out);
void Topmark(const ProcedureCall& call, Steps& out);
void SymbolInstructions(const ProcedureCall& call, Steps& out);

} // namespace present::procedures
