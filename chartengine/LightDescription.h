// Lights of the chart as the overlays use them: the abbreviated chart notation of a light
// (Fl(3)WRG 10s15m12M) and the display record the flashing and the sector legs are drawn from.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <cstdint>
#include <string>

constexpr double kLightMissing = 9999.0;
constexpr std::int32_t kLightMissingCode = 9999;
constexpr std::int32_t kFloodLight = 301; // stored light character of a flood light (CATLIT 8)

// Flag word of BuildLightDescription: categories, colours and status of the light.
enum LightFlag : std::uint16_t {
    kLightDirectional = 0x0001,
    kLightAero = 0x0002,
    kLightFogDetector = 0x0004,
    kLightWhite = 0x0008,
    kLightRed = 0x0010,
    kLightGreen = 0x0020,
    kLightBlue = 0x0040,
    kLightYellow = 0x0080,
    kLightAmber = 0x0100,
    kLightViolet = 0x0200,
    kLightOrange = 0x0400,
    kLightOccasional = 0x0800,
    kLightTemporary = 0x1000,
    kLightPrivate = 0x2000,
    kLightExtinguished = 0x4000,
    kLightUnwatched = 0x8000,
};

// The description text; 9999 marks a missing period, height or range. Empty on any failure.
std::string BuildLightDescription(std::int32_t character, const std::string& group, double period,
                                  double height, double range, std::uint16_t flags);

// Group number of a SIGGRP text: 9999 for a text under 3 characters, the number between the brackets, or
// 165 for "A", 185 for "U" and 195 for anything else that is not a number above 0.
std::int32_t SignalGroupNumber(const std::string& group);

// Flag bit of an S-57 COLOUR code, 0 for codes without a letter.
std::uint16_t LightColourFlag(int colour);

// The working record of one LIGHTS object.
struct TMapLightSector {
    double sector1 = kLightMissing;
    double sector2 = kLightMissing;
    double period = kLightMissing;
    std::int32_t colour = kLightMissingCode;
    std::int32_t character = kLightMissingCode;
    std::int32_t group = kLightMissingCode;
    std::int32_t screenX = kLightMissingCode, screenY = kLightMissingCode;
    std::int32_t lon = 0, lat = 0;
    double range = kLightMissing;
    double height = kLightMissing;
    bool inside = false;
    char description[64] = {};
};

// One display record handed to the overlays.
struct TMapLightDisplay {
    std::uint8_t state1 = 0, state2 = 0;
    std::uint8_t periodClass = 9;
    std::uint8_t displayColour = 5;
    std::uint8_t rhythm = 0;
    std::int16_t range = 90;
    std::uint8_t period = 255;
    std::uint8_t character = 255;
    std::uint8_t group = 255;
    std::int16_t height = 30;
    std::int32_t sectorStart = 1800, sectorEnd = 1800;
    std::int32_t screenX = 0, screenY = 0;
    std::int32_t lon = 0, lat = 0;
    char description[64] = {};
};

// Display colour, period class and rhythm pattern of a working record, the rest copied in display units.
TMapLightDisplay MakeLightDisplay(const TMapLightSector& light);

// A sector limit in degrees as the display record holds it: tenths of a degree turned by 180 degrees
// (from the light instead of towards it), 1800 when missing.
std::int32_t LightSectorTenths(double degrees);
