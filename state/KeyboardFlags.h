// What the main window's keys switch that other parts of the window read: the palette service key, the
// heartbeat test key and the track mark key.
#pragma once

struct KeyboardFlags {
    bool StandardPaletteSelected = false; // service key Shift+4
    bool HeartbeatStopped = false;        // Ctrl+Alt+Shift+Q
    bool TrackMarkRequest = false;        // F9: mark the next stored track point
    int LastTrackMarkTime = -60;          // ship's clock, seconds
};
