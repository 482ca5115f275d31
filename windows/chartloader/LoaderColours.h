// The loader window follows the main window's colour scheme.
#pragma once

class MapView;

// Gives the loader window the dialog colours of the scheme (0 day, 1 dusk, 2 night) when the chart manager
// has calibrated colours for it; false when there is no loader window or no such colours.
bool ApplyLoaderPalette(int colourScheme, MapView* mainView);
