// What the main window's keys switch that other parts of the window read: the palette service key, the
// heartbeat test key and when the track mark key last marked.
#pragma once

struct KeyboardFlags {
    bool StandardPaletteSelected = false; // service key Shift+4
    bool HeartbeatStopped = false;        // Ctrl+Alt+Shift+Q
    int LastTrackMarkTime = -60;          // ship's clock, seconds, of the last F9 track mark
};
