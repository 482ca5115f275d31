// What the running program holds that the settings record keeps for the next start: the routes in the two
// slots, the down state of the tool buttons and the ticks of the chart-set list.
#pragma once

// Copies the held routes (number and order) and the tool buttons' state into SetupParameters; a route
// that has no stored record is kept as none; the chart-set list's ticks go to MainWindowIni.
void RecordHeldState();
