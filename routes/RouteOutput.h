// Route monitoring values for the sentence outputs: a copy taken on the GUI thread after every step and
// read by the main output thread.
#pragma once

struct MainOutputValues;

// Copies the monitoring state and the primary route's legs for the output thread.
void PublishRouteOutput();
// Fills the route part of an output pass from the last copy.
void CollectRouteOutput(MainOutputValues& values);
// Adds the route values to the main output's collect step (keeps what is installed there).
void InstallRouteOutput();
