// Small drawing, text and lookup routines of the chart views.
#pragma once

#include "engine/IGeoObject.h"

#include <QColor>

#include <cstdint>
#include <string>
#include <vector>

class QPainter;

// Fills the rectangle with the colour and leaves it as the painter's background colour.
void FillRectColour(QPainter* painter, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, const QColor& colour);

// "59°30.000'N 010°15.000'E" (Windows-1252): degrees and minutes with three decimals of latitude then
// longitude; a latitude of 0 is written S and a longitude of 0 W. Empty when the latitude is outside
// -90..90 or the longitude outside -360..360.
std::string FormatPositionDM(double latitude, double longitude);

// The names of the sub-keys of a key below HKEY_LOCAL_MACHINE, appended to `names`; nothing when the key
// does not open. True when it opened.
bool ReadRegistryKeyNames(const char* keyPath, std::vector<std::string>& names);

// True when the object's S-57 class is one of the classes the danger checks consider; false when the class
// cannot be read.
bool IsDangerObjectClass(IGeoObject* object);
bool IsDangerObjectClassCode(std::int32_t classCode);
