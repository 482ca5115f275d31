// A click on a NAVTEX mark on the chart opens the NAVTEX window at that message; repeated clicks on marks
// lying together step through them.
#pragma once

// True when the click at CursorPoint hit a mark and the window shows its message; only while the NAVTEX
// button is down (`navtexWanted`).
bool NavtexPick(bool navtexWanted);
