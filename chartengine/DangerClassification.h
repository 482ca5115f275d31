// The rules that turn chart objects found by a danger search into danger records: the danger class list,
// the overview-data exclusion, depth text, validity dates and the overhead-clearance rule.
#pragma once

#include "engine/IGeoDataSet.h"
#include "engine/IGeoObject.h"

#include <cstdint>
#include <string>

bool IsHazardClassCode(std::int32_t classCode);
bool IsSpecialAreaClassCode(std::int32_t classCode);
// The danger class list (both sets together) is the chart view's IsDangerObjectClassCode and
// IsDangerObjectClass.
bool IsHazardObjectClass(IGeoObject* object);

// "World" and "Professional+".
bool IsNonEncDatabaseName(const std::string& name);
// Whether an object of a non-ENC database belongs to the vendor's overview data (dataset description
// block: 1 at 44, 3000 at 48, and 189 at 56 or the two small-scale products).
bool IsExcludedOverviewData(IGeoDataSet* dataset);

// Depth or clearance of the object as shown: VALSOU or VALDCO, else DRVAL1 (with DRVAL2 "a to b"), else a
// vertical clearance as a negative value; empty when none.
std::string DangerDepthText(IGeoObject* object);
// Start date after `now` (DATSTA, else PERSTA) and end date before `now` (DATEND, else PEREND).
void DangerValidity(IGeoObject* object, double now, bool* notYetValid, bool* expired);
// A contour finding the ship passes under: the text is negative and its whole-number clearance exceeds the
// ship's height.
bool PassesUnderneath(const std::string& depthText, int shipHeight);
