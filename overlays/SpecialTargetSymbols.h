// The symbols that take the place of the vessel triangle or the radar circle: an aid to navigation with
// its status text and topmark, a search-and-rescue vessel and a SAR aircraft.
#pragma once

#include "common/ScreenTypes.h"

#include <QPainter>

#include <cstdint>

// AtoN flag bits of the target table.
constexpr std::uint8_t kAtoNVirtual = 0x01;
constexpr std::uint8_t kAtoNOffPosition = 0x02;
constexpr std::uint8_t kAtoNUnlit = 0x04;
constexpr std::uint8_t kAtoNRaconFault = 0x08;

// The status text of the flags ("Missing", "Off Posn", "Unlit", "Racon err"), empty when there is none.
const char* AtoNStatusText(std::uint8_t flags);

// Diamond at (x, y) sized by the screen's pixels per millimetre, in ARPAT (LITYW when off position);
// colourScheme 0 (day) adds the black outline and text halo. AtoN type 0..31 picks the topmark.
void DrawAtoNSymbol(QPainter& canvas, double screenPixelsPerMm, int colourScheme, int x, int y,
                    bool showTopmark, std::uint8_t flags, std::uint8_t type);

// Both draw in the painter's pen colour; nothing without a painter. The angle (radians) turns the symbol
// clockwise on the screen, 0 pointing up.
void DrawSarVesselSymbol(TPoint centre, double size, double angle, QPainter* canvas);
void DrawSarAircraftSymbol(TPoint centre, double size, double angle, QPainter* canvas);
