// The heading sentences on the docking and autopilot windows.
#pragma once

// Hands the sensor input's headings to the two windows (when the main window makes its panels).
void ConnectHeadingDisplays();
