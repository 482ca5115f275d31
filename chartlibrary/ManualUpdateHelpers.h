// Small helpers of the manual-update work: the update interface of a loaded chart database, and the turning
// sense of a ring of vertices.
#pragma once

#include "engine/IManualUpdate.h"
#include "platform/geodesy/GeoTypes.h"

#include <QString>

#include <cstddef>
#include <string>

// The IManualUpdate of the loaded database of that name (empty: the first loaded), one reference.
// E_POINTER without a ready chart manager, E_INVALIDARG for a null out pointer, E_NOINTERFACE for a name
// that is not loaded; else the result of the query.
HRESULT GetManualUpdate(IManualUpdate** out, const std::string& databaseName);

// The chart views and the main window's chart redrawn (after an update changed the chart).
void RedrawChartViews();

// Whether a ring (first vertex not repeated at the end) runs clockwise: 1 clockwise, 0 counter-clockwise,
// 2 undetermined (fewer than 3 vertices, or all on one meridian).
int GetRingOrientation(const GeoPoint* points, std::size_t count);

// Message number n of the manual update window in the operator's language.
QString ManualUpdateText(int number, const char* english);
