// The first step of every key handler of the operator's windows.
#pragma once

// While the bridge monitor shows an external video input a key only switches it back: true then, and the
// key goes no further.
bool KeyRestoresMonitor();

// Counts the key as operator activity, then as KeyRestoresMonitor.
bool NoteOperatorKey();
