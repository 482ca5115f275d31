// Automatic follow mode: one switch for the chart following, the tool state the chart clicks read and the
// "Auto" buttons of both tool bars, so that whoever switches it the buttons show it.
#pragma once

void SetAutoMode(bool on);
