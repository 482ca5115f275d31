// Keys pressed in a chart information window (zone-of-confidence table, picture viewer, screenshots).
#pragma once

class QKeyEvent;
class QWidget;

// Counts as operator activity; while the bridge monitor shows an external video input the key only switches
// it back; Esc hides `window`; any other key goes to the main window's keyboard handler. True when used.
bool ChartInfoWindowKey(QWidget* window, QKeyEvent* event);
