// What the alert windows ask of the chart windows around them.
#pragma once

// Shows or hides the chart object inspector.
void SetInspectorVisible(bool visible);

// Whether the radar overlay is on (or there is no main window to ask): the chart then marks no alarm objects.
bool RadarOverlayOrNoMainWindow();
