// NAVTEX area and message-type masks: 32 flags kept in the settings as a hex text; flags 0-25 stand for
// A..Z, the rest are carried along.
#pragma once

#include <string>
#include <string_view>

constexpr int kNavtexMaskFlags = 32;
constexpr int kNavtexMaskLetters = 26;

// Sets the letter flags to `def` (flags 26-31 stay as they are), then takes four flags per hex digit from the
// last of at most eight digits (its lowest bit is the first flag of the group). Only '0'-'9' and 'A'-'F'
// are digits; any other character leaves its four flags as they were.
void NavtexMaskFromHex(std::string_view text, bool flags[kNavtexMaskFlags], bool def);

// One upper-case hex digit per group of four flags, `count` flags (a multiple of four) with the first flags
// in the last digit; flags beyond the 32 count as off.
void NavtexMaskToHex(const bool flags[kNavtexMaskFlags], int count, std::string& text);

// The letters A..Z set in a hex mask as readable runs ("A-C, E", "A, B"); "<empty>" when none is set.
std::string NavtexMaskToText(std::string_view hex);
