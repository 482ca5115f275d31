// NAVTEX area and message-type masks: 26 flags A..Z kept in the settings as a hex text.
#pragma once

#include <string>
#include <string_view>

constexpr int kNavtexMaskFlags = 26;

// Sets all 26 flags to `def`, then takes four flags per hex digit starting from the last digit (its lowest
// bit is the first flag of the group). A character that is not a hex digit leaves its four flags at `def`.
void NavtexMaskFromHex(std::string_view text, bool flags[kNavtexMaskFlags], bool def);

// One upper-case hex digit per group of four flags, `count` flags (a multiple of four) with the first flags
// in the last digit; flags beyond the 26 count as off.
void NavtexMaskToHex(const bool flags[kNavtexMaskFlags], int count, std::string& text);

// The letters A..Z set in a hex mask as readable runs ("A-C, E", "A, B"); "<empty>" when none is set.
std::string NavtexMaskToText(std::string_view hex);
