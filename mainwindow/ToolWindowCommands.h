// What the tool-window commands share: the settings and tool state that follow the tool-bar buttons, and
// the finish of an open editing bar.
#pragma once

class QAbstractButton;
class QWidget;

// The top tool bar's buttons whose state the settings and the tool state follow.
struct ToolLayerButtons {
    const QAbstractButton* ais;
    const QAbstractButton* arpa1;
    const QAbstractButton* arpa2;
    const QAbstractButton* track;
    const QAbstractButton* symbol;
    const QAbstractButton* query;
    const QAbstractButton* calc;
};

// The target layer, track, symbol, query and calculation buttons as the painter and the chart click read
// them (settings record, target settings, tool state).
void SyncTargetLayerSettings(const ToolLayerButtons& b);
// When the editing bar `bar` (a child of `window` or a tool window) is shown, its finish button `ok` is
// pressed `times` times (each press runs the finish command). False when the bar is absent or hidden.
bool FinishEditingBar(const QWidget& window, const char* bar, const char* ok, int times);
