// The lights of a chart view for the overlays.
#pragma once

#include "chartengine/LightDescription.h"

#include <string>
#include <vector>

class MapView;

// The lights the chart draws around the view's window (the area stretched by `factor` along the diagonal
// towards the own ship when it is not 1): at most 750 display records (none when there would be more,
// flood lights left out), and the names of the lights inside the visible area with their positions. False
// (all empty) without a view or window, or when the S-52 lights group (27070) is off.
bool GetViewLights(MapView* view, std::vector<TMapLightDisplay>* display, std::vector<std::string>* names,
                   std::vector<GeoPoint>* namePositions, float factor);
