// The read-outs of the route monitoring panel: course to steer in a full and a compact layout (a click on
// the panel swaps them), distances, time to go, cross-track error and its bar, course deviation and its
// arrow, the route's name or the waypoint's note, and the button that switches the ETAs between planned and
// current speed.
#pragma once

class QWidget;

// Adds the read-outs to the panel's grid below its ETA row.
void AddRoutePanelReadouts(QWidget* panel);
// The texts route monitoring left for the panel.
void ShowRoutePanelReadouts(QWidget* panel);
// Swaps the full and the compact course layout.
void SwapRoutePanelLayouts(QWidget* panel);
// From a click toggles wp_eta_curr; always sets the speed button's caption and colours. True when toggled.
bool EtaSpeedButtonClick(QWidget* panel, bool fromClick);
