// Windows colour values (0x00BBGGRR) as the drawing code keeps them, and their Qt form.
#pragma once

#include <QColor>

#include <cstdint>

using TColor = std::uint32_t;

// "No colour": nothing is filled or drawn with it.
constexpr TColor clNone = 0x1FFFFFFF;
// The system's window-text colour.
constexpr TColor clWindowText = 0x80000008;
// The system's window colour: the background of text areas.
constexpr TColor clWindow = 0x80000005;

constexpr TColor RgbColour(int red, int green, int blue)
{
    return static_cast<TColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(TColor c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(TColor c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(TColor c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

// clNone becomes transparent; clWindowText and clWindow the application's window-text and window colours
// (black and white without one).
QColor ToQColor(TColor c);
