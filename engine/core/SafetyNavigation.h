// The engine's safety navigation: the safety-contour object (the values and the query filter of a search)
// and the navigation object, which searches the attached database's cells inside an area with a prepared
// GEOS geometry.
#pragma once

#include "engine/IGeoProperties.h"
#include "engine/ISafetyNavigation.h"
#include "engine/RenderFeature.h"

#include <cstdint>
#include <vector>

namespace ce {

// Whether a feature is dangerous under the values, leaving its position aside. For a point group,
// *points (when given) gets the numbers of its dangerous points; a point group without any is not dangerous.
bool IsDangerousFeature(const RenderFeature& feature, const SafetyValues& values,
                        std::vector<std::uint32_t>* points);

// Areas the search reports for what they mean (anchorages, caution, restricted and similar areas)
// rather than for a depth or a structure.
bool IsSpecialAreaClass(std::int32_t classCode);

HRESULT CreateSafetyNavigation(REFIID iid, void** out);
HRESULT CreateSafetyContour(REFIID iid, void** out);

} // namespace ce
