// The recorders on the main window's timers.
#include "voyage/RecordingTimers.h"

#include "chartengine/MapView.h"
#include "sensors/OwnShipSensorState.h"
#include "sensors/PositionSensorRecord.h"
#include "sensors/SelectedPositionSource.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/StartupSteps.h"
#include "userdb/TDbObj.h"

namespace {

// Feeds the replay recorder and the track's day check from timer ticks. RecordingSecondTick
// installs MainWindowReplayState as the recorder's source, then calls RecordReplay. The snapshot
// is pulled back through that source only when a minute is really written.
bool OwnPositionEstablished()
{
    return mainWindowState.PositioningRunning || OwnShipSourceKnown();
}

} // namespace

ReplayMainWindowState MainWindowReplayState()
{
    ReplayMainWindowState s;
    s.scaleStepIndex = StartupSteps.ScaleStepIndex;
    if (SetupParameters.pres_mode == 0)
        s.flags |= kReplayS52;
    // Sensor 0 sets both kReplayGps and kReplayPrimary (0x30 together), sensor 1 sets kReplayGps
    // alone.
    if (PositionSensors.SelectedPositionSource.SelectedPositionSensor == 0 ||
        PositionSensors.SelectedPositionSource.SelectedPositionSensor == 1)
        s.flags |= kReplayGps;
    if (PositionSensors.SelectedPositionSource.SelectedPositionSensor == 0)
        s.flags |= kReplayPrimary;
    if (cursorModes.ChartTools.autoMode)
        s.flags |= kReplayAuto;
    // Until the view is ready the centre stays 0, 0 and kReplayEnc stays clear.
    if (MainViewReady()) {
        double scale = 0.0, rotation = 0.0;
        std::uint32_t selected = 0;
        g_map->GetState(&scale, &s.chartCentreLon, &s.chartCentreLat, &rotation, &selected);
        if (g_map->IsEncDatasetAt(nullptr))
            s.flags |= kReplayEnc;
    }
    return s;
}

void RecordingSecondTick(ReplayRecording& replayRecording)
{
    if (replayRecording.ReplayMainWindowSource == nullptr)
        replayRecording.ReplayMainWindowSource = &MainWindowReplayState;
    // Replay writes its positions into OwnShipState, so recording during playback would append
    // replayed fixes to the current day's file.
    if (!mainWindowState.ReplayActive && OwnPositionEstablished())
        RecordReplay(replayRecording);
}

void RecordingTenSecondTick()
{
    DbObj.CheckTrackDay();
}
