// What the tool-window commands share: the settings and tool state that follow the tool-bar buttons, and
// the finish of an open editing bar.
#pragma once

class TForm1;

// The target layer, track, symbol, query and calculation buttons as the painter and the chart click read
// them (settings record, target settings, tool state).
void SyncTargetLayerSettings(const TForm1& f);
// A pending delete on the data page becomes a copy-in.
void MoveDataDeleteToCopyIn();
// When the editing bar `bar` is shown, its finish button `ok` is pressed `times` times (each press runs
// the finish command). False when the bar is absent or hidden.
bool FinishEditingBar(const TForm1& f, const char* bar, const char* ok, int times);
