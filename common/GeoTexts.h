// Position, distance and time-to-go texts, and small name helpers (Windows-1252 texts).
#pragma once

#include "platform/com/Guid.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Size of the text buffers the Format functions write into; every text fits with its terminator.
constexpr std::size_t kGeoTextSize = 32;

// Degree sign in Windows-1252.
constexpr char kDegreeSign = '\xB0';

// "DDD° MM.mmm' E" (longitude) or " DD° MM.mmm' N" (latitude) of an angle in 1/10000 arc
// minutes; the last digit is dropped, not rounded. Writes into text (kGeoTextSize) and returns it.
// Engine units to 1/10000 minute, truncated as the position read-outs have always shown them.
std::int32_t TenThousandthMinutes(std::int32_t units);
char* FormatLatLon(std::int32_t angle, char* text, bool isLongitude);

// The position fields of an IEC 61162-1 sentence: "DDMM.mmm,N,DDDMM.mmm,E". Minutes are rounded by
// the format without carry (59.9996 prints as 60.000). Writes into text (kGeoTextSize), returns it.
char* FormatNmeaPosition(const std::int32_t& longitude, const std::int32_t& latitude, char* text);

// Time to cover a distance (NM) at a speed (knots): "H hr MM min", "M min SS s", or with days
// "D d H hr MM mi" (short form "D d H hr"). A speed of 0 or less, or a time too large to count,
// gives a row of dots. Writes into text (kGeoTextSize) and returns it.
char* FormatTimeToGo(float distance, float speed, char* text, bool shortForm);

// Size of the distance text buffer FormatDistance writes into.
constexpr std::size_t kDistanceTextSize = 64;

// Writes a distance given in NM into text (kDistanceTextSize): in NM when not metric and at least 0.1 NM
// (result false, isKilometres untouched); otherwise in metres or kilometres (result true,
// isKilometres says which).
bool FormatDistance(bool metric, bool& isKilometres, double distance, char* text);

// A chart database list entry "Name [suffix]" without the blank and the bracketed suffix; a text
// whose bracket comes at its first or second character is returned unchanged.
void StripBracketSuffix(std::string& result, const std::string& text);

// The cell name of a file name: its first 8 characters, cut before the first "." among them.
void CellNameFromFileName(std::string& result, const std::string& fileName);

// The registry form of a GUID: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
void GuidToText(std::string& result, const GUID& guid);
