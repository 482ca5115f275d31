// The conditional procedures the look-up tables name (CS): what they draw, written for the tables.
#pragma once

#include "engine/RenderFeature.h"
#include "engine/present/PortrayalLibrary.h"
#include "engine/present/Symbolisation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace present {

// Where the lines of a step of the lights procedure go instead of along the feature: the sector's arc at a
// radius, or its two legs.
struct SectorLines {
    double sector1 = 0.0; // limits, degrees from seaward
    double sector2 = 0.0;
    double arcRadiusMm = 0.0; // the arc; 0 for the legs
    double legLengthMm = 0.0; // the legs
};

// One piece of what a procedure draws: symbology instructions ("SY(ISODGR01)") drawn in the calling row's
// style with the changes given, or a drawing instruction of its own (soundings, light sectors) that takes
// the row's style the same way.
struct ProcedureStep {
    std::string symbology;
    std::optional<Instruction> ready;
    std::int32_t displayPriority = -1; // -1: the row's
    std::int32_t viewingGroup = -1;    // -1: the row's
    std::optional<DisplayCategory> category;
    std::optional<bool> overRadar;
    std::int32_t pointIndex = -1; // the point of the feature's point set the step stands at; -1 its place
    std::optional<SectorLines> sector;
};

// The call of a procedure: the feature, the mariner's settings, what the picture knows around the feature,
// and the row that called it (its table and its other instructions).
struct ProcedureCall {
    const RenderFeature& feature;
    const DisplaySettings& settings;
    const FeatureContext& context;
    const LookupRow& row;
};

// What the procedure draws for the feature; nothing when the engine has no code for the procedure. A
// procedure is named with its edition ("LIGHTS05"); any edition runs the engine's one code.
std::optional<std::vector<ProcedureStep>> RunConditionalProcedure(std::string_view procedure,
                                                                  const ProcedureCall& call);

// Whether the engine has code for the procedure.
bool HasConditionalProcedure(std::string_view procedure);

// The symbol of an area's restrictions (RESTRN): entry, anchoring or fishing restricted, each alone or with
// further cautions or information, or minor restrictions; empty when the area has none.
std::string RestrictionSymbol(const std::vector<std::int32_t>& restrictions);
// The symbol a restricted area (RESARE) stands under: by its restrictions (RESTRN), else by its categories
// (CATREA) as caution or information areas, else the restricted area's own.
std::string RestrictedAreaSymbol(const std::vector<std::int32_t>& restrictions,
                                 const std::vector<std::int32_t>& categories);

} // namespace present
