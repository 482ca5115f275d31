// Loading of initials: the settings into working values, then the output threads, serial ports and timers.
#include "app/Form1.h"
#include "app/LoadInitials.h"
#include "app/SettingsRepairs.h"
#include "app/SetupParameters.h"
#include "app/SharedTables.h"
#include "app/Splash.h"
#include "app/StartupState.h"
#include "common/ShipGeometry.h"
#include "overlays/ChartFollowing.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Timers.h"
#include "platform/win/ProgramFolder.h"
#include "routes/RouteMonitoring.h"
#include "routes/RouteOutput.h"
#include "routes/RouteRecords.h"
#include "routes/RouteSnapshotState.h"
#include "sensors/AlertQueueOutput.h"
#include "sensors/DeadReckoning.h"
#include "sensors/OutputSettings.h"
#include "sensors/OutputThreads.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SerialPortTable.h"
#include "userdb/TDbObj.h"

#include <QDateTime>

#include <cstdio>

// The controls of the main window and its tool windows take their values here as their subsystems are
// built; what exists now are the settings' own repairs and the own-ship seed.
void TForm1::ApplySettingsToControls()
{
    TSetupParameters& s = SetupParameters;
    RepairSettingsAtStart(s);
    // The computer's bias: minutes from local time to UTC.
    AlignTimeZone(s, -QDateTime::currentDateTime().offsetFromUtc() / 60);
    ShowTimeZonePosition();
    ApplyRouteSettingDefaults();
    ApplyRouteMonitorStartup();

    // The own ship starts where the secondary track last saw it.
    if (s.secondary_track_count < 0 || s.secondary_track_count > 720)
        s.secondary_track_count = 0;
    const int seed = s.secondary_track_count > 0 ? s.secondary_track_count - 1 : 0;
    const GeoPoint position{s.secondary_track[seed].lon, s.secondary_track[seed].lat};
    OwnShipPosition = position;
    SecondaryShipPosition = position;
    OwnShipAntennaPosition = position;
    SecondaryAntennaPosition = position;

    TakeChartFollowSettings();
}

// A port is opened when an input, an output or an alert, VDR, INS or monitor function uses it.
bool PortNeededAtStart(int index)
{
    const TSetupParameters& s = SetupParameters;
    const int number = index + 1;
    return s.port_active[index] != 0 || (s.port_xmit[index] & 0xFF) != 0 || s.fitness_alarm_port == number ||
           VdrPort == number || SensorInputSettings.ins_port == number ||
           SensorInputSettings.monitor_forward_port == number;
}

void TForm1::StartRunning()
{
    if (FatalStop)
        return;
    ClearSensorFixes();
    if (!(OwnShipPosition == GeoPoint{}))
        SetDeadReckoningOrigin(OwnShipPosition, 0);
    ComputeShipGeometryOffsets();

    for (int slot = 0; slot <= 20; ++slot)
        MarkSensorData(slot, -1);
    MarkSensorData(17, 1);
    MarkSensorData(19, 1);

    // The queue threads drain the alert manager's queues from their first wake-up on.
    InstallAlertQueueOutput();
    InstallRouteOutput();
    StartComOutThread();
    StartAlarmComOutThread();
    StartVdrComOutThread();
    StartInsComOutThread();
    StartMonitorComOutThread();
    StartMonFwdComOutThread();
    if (SetupParameters.tc_ap_type == 2)
        StartNP5000ComOutThread();

    for (int p = 0; p < kComPortCount; ++p) {
        SetComPortInput(p, false);
        if (!PortNeededAtStart(p))
            continue;
        char text[64];
        std::snprintf(text, sizeof text, "Open Comport %d", p + 1);
        SplashStatus(text);
        // The operator keypad's port is driven by the keypad library.
        if (SetupParameters.sensor_port[kControlUnitPortSlot] == p + 1)
            continue;
        const bool opened = OpenComPort(p);
        SetComPortInput(p, opened);
        if (!opened) {
            std::snprintf(text, sizeof text, "Error open port: %d", p + 1);
            ShowMessageBox(nullptr, QString::fromLatin1(text), QStringLiteral("Serial COM"),
                           MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST);
        }
    }
    if (SetupParameters.fitness_alarm_port >= 1 && SetupParameters.fitness_alarm_port <= kComPortCount &&
        FitnessAlarmMode == 0)
        SetComPortInput(SetupParameters.fitness_alarm_port - 1, false);

    // A recorded track whose object is gone leaves nothing behind; a new track begins.
    DbObj.CheckRecordedTrack();

    // No operator keypad library is part of this system, so the panel timer stays off.
    for (int timer : {1, 2, 4, 5})
        iTimers1->SetEnabled(timer, true);
    iThreadTimers1->SetEnabled(2, true);

    RouteSnapshotAvailable = RouteSnapshotPending(ProgramFolderPath());
}

void TForm1::LoadInitials()
{
    SettingsApplyGuard = kSettingsBeingApplied;
    ApplySettingsToControls();
    SettingsApplyGuard = -1;
    StartRunning();
}
