// The recorders' share of the main window's timers: the clock, the replay file once a minute and the
// track's day check.
#pragma once

#include "voyage/ReplayRecorder.h"

// One-second tick, after the clock step: out of replay mode and with an own position, RecordReplay.
void RecordingSecondTick(ReplayRecording& replayRecording);
// Ten-second tick: a new local day closes the track and starts the next one.
void RecordingTenSecondTick();
// The main window's part of a minute's replay records: main view centre, scale step and flags.
ReplayMainWindowState MainWindowReplayState();
