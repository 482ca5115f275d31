// Lights the mariner picks on the chart (sector legs to the nominal range and the circle of the range at
// which the light shows above the horizon from the bridge), and the light under the camera's aim.
#pragma once

#include "overlays/ChartLights.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPainter;

struct PickedLightSlot {
    bool inUse = false;
    std::uint8_t mode = 0; // non-zero: the legs of every colour, to the shortest range at the point
    std::int32_t height = 0;
    GeoPoint position;
    TPoint screenPoint;
    std::vector<LightEntry> entries; // every light drawn at the picked light's point, at most 20
};

// Slot 0 oldest, slot 2 newest.
using PickedLights = std::array<PickedLightSlot, 3>;

constexpr int kLightPickTolerance = 20;
constexpr std::size_t kPickedLightCopies = 20;

// Adds, changes or removes the slot of the first light closer than the tolerance to (x, y) in both axes:
// the same light picked again with the same mode is taken off, with another mode changes mode; a new light
// pushes out the oldest slot. True when something changed.
bool PickLightAt(PickedLights& picks, const std::vector<LightEntry>& lights, std::uint8_t mode, int x, int y);
void ClearPickedLights(PickedLights& picks);

// The picked lights' legs and range circles; conning height in metres.
void DrawPickedLightSectors(QPainter& canvas, const OverlayContext& view, PickedLights& picks,
                            double connHeight);
// Radius in pixels of the range at which a light of `heightTenths` shows from `connHeight` metres.
int LightHorizonRadius(double pixelsPerNm, double connHeight, int heightTenths);

// The camera's two caption lines from the light under its aim point (the narrowest sector the aim is in,
// or an all-round light); index -1 when no light is there.
struct CameraLightCaption {
    int index = -1;
    std::string line1, line2;
};
CameraLightCaption CameraLightAt(const std::vector<LightEntry>& lights, TPoint aim,
                                 const std::function<std::string(int index)>& descriptionOf);

// The lights picked on the chart and the camera's captions (the main window keeps them).
struct ChartLightPickState {
    PickedLights PickedLightSlots;
    // The captions as the static layer last found them.
    CameraLightCaption CameraLight;
};

// The first light description placed at the light, empty when none.
std::string LightDescriptionAt(const LightEntry& light, const std::vector<std::string>& texts,
                               const std::vector<GeoPoint>& positions);
