// Danger categories of chart objects and the fixed display parameters of the engine-drawn highlight.
#pragma once

#include "platform/com/Unknown.h"

#include <cstdint>

struct CMDispParams;
struct IGeoObject;

// True when the attribute is a list of 16-bit values (VT_ARRAY | VT_I2) that holds the value.
bool ObjectAttributeListContains(IGeoObject* object, std::int32_t code, std::int16_t value);
// 1 when the category bit of the object (class code 0: asked of the object) is in the mask, else 0; 1 when
// the class cannot be had. Bit 17 is the grounding-hazard group, bits 1 to 12 the special areas, 16 the rest.
int IsDangerCategoryShown(IGeoObject* object, int mask, std::int32_t classCode);
// The display parameters the highlight merges in front of the picture's own.
const CMDispParams& HighlightDisplayParams();
