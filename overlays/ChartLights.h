// Lights of the chart over the engine's picture: whether the observer is inside each light's sector, the
// flash rings by the light's character, sector legs to the nominal range and the light labels.
#pragma once

#include "chartengine/LightDescription.h"
#include "common/ScreenTypes.h"
#include "overlays/OverlayContext.h"
#include "state/BlinkTick.h"

#include <string>
#include <vector>

class QImage;
class QPainter;

struct LightEntry {
    bool inSector = false;
    bool drawnOn = false;
    std::uint8_t periodIndex = 9;
    std::uint8_t colourCode = 5;
    std::uint8_t characterMask = 0;
    std::int16_t range = 0;
    std::uint8_t period = 255, characterCode = 255, groupCode = 255;
    std::int16_t height = 0;
    std::int32_t sectorFrom = 1800, sectorTo = 1800;
    std::int32_t screenX = 0, screenY = 0;
    GeoPoint position;
    std::string text;

    bool HasSector() const { return sectorFrom != sectorTo; }
};

LightEntry LightEntryOf(const TMapLightDisplay& d);

// The lights of the last chart drawing (the main window keeps them).
struct ChartLightState {
    // The lights on screen, rebuilt after each chart drawing; the light names with their positions.
    std::vector<LightEntry> Lights;
    std::vector<std::string> LightDescriptionTexts;
    std::vector<GeoPoint> LightDescriptionPositions;
    // Flash rings were painted since the last chart redraw.
    bool FlashRingsPainted = false;
};

// Whether the observer's screen point lies in the light's sector (bearings from the light, the chart turned
// by `rotation` degrees). Lights without sector are never "in".
bool ObserverInSector(const LightEntry& light, TPoint observer, double rotation);
// Recomputes inSector of every light for the observer; true when a narrow white lead sector was entered or
// left (the chart is then redrawn for the lead-sector legs).
bool UpdateLightVisibility(ChartLightState& lights, TPoint observer, double rotation, bool leadSectors,
                           bool observerInChart);

// Whether the light is lit in the blink tick's current phase of its period class.
bool LightLitNow(const LightEntry& light, const BlinkTickState& tick, bool lightsActive);
// The flash states for the blink tick's present phases: true when a ring changed.
bool StepFlashingLights(ChartLightState& lights, const BlinkTickState& tick, bool lightsActive);

// The ring of one light, lit (coloured) or put back from the chart picture.
void DrawLightFlash(QPainter& canvas, const LightEntry& light, bool on, TPoint offset, const TRect& clip,
                    const QImage* chartBitmap);
// One sector limit line from the light to its nominal range (tenths of a degree and of a mile); colour code 0
// draws the single line of the full light lines.
void DrawSectorLeg(QPainter& canvas, const OverlayContext& view, int bearingTenths, int side, int colourCode,
                   int rangeTenths, TPoint at, const GeoPoint& position);
// Pixels around a light's point the cursor counts as on it.
constexpr int kLightHoverPixels = 8;
// The lights whose point the cursor is on, in list order.
std::vector<int> LightsUnderCursor(const ChartLightState& lights, TPoint cursor);
// One light's label: plain (its character beside it, user colour 6) or highlighted under the cursor (in a
// box, with the chart's notes on it above unless `noDescriptions`; nothing while `lightsCursor` is off).
// Returns the width written.
int DrawLightLabel(QPainter& canvas, const OverlayContext& view, const ChartLightState& lights, int index,
                   bool highlighted, bool noDescriptions, bool lightsCursor, TPoint offset);
// The highlighted labels of the lights under the cursor that stand at one place, 20 pixels apart
// downwards; only the first carries the notes.
void DrawHoveredLightLabels(QPainter& canvas, const OverlayContext& view, const ChartLightState& lights,
                            const std::vector<int>& under, bool lightsCursor, TPoint offset);

// The light step of the static layer: sector legs (all sector lights with full light lines, the lead
// sectors the observer is in), steady rings and labels of the lights that do not flash.
void DrawStaticLights(QPainter& canvas, const OverlayContext& view, const ChartLightState& lights,
                      TPoint observer);
