// Loading of initials: the settings into working values, then the output threads, serial ports and timers.
#include "alerts/AlertQueueOutput.h"
#include "alerts/VolumeManager.h"
#include "chartengine/MapView.h"
#include "common/ProgramFolderFile.h"
#include "mainwindow/Form1.h"
#include "mainwindow/LoadInitials.h"
#include "overlays/ChartFollowing.h"
#include "overlays/DrawnSymbolSheet.h"
#include "overlays/ScaleSteps.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Timers.h"
#include "platform/win/ProgramFolder.h"
#include "routes/RouteMonitoring.h"
#include "routes/RouteOutput.h"
#include "routes/RouteSnapshotState.h"
#include "routing/WeatherRoutingMain.h"
#include "safety/LookAheadChoices.h"
#include "senc/Splash.h"
#include "sensors/DeadReckoning.h"
#include "sensors/MonitorReply.h"
#include "sensors/OperatorKeypad.h"
#include "sensors/OutputSettings.h"
#include "sensors/OutputThreads.h"
#include "sensors/SensorDataAge.h"
#include "sensors/SensorInputSettings.h"
#include "sensors/SerialPortTable.h"
#include "sensors/ShipGeometry.h"
#include "sensors/WaveAlertSoundOutput.h"
#include "settings/HighlightNotices.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "state/SettingsRepairs.h"
#include "state/SetupParameters.h"
#include "state/SharedTables.h"
#include "state/StartupState.h"
#include "state/StartupSteps.h"
#include "userdb/TDbObj.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <cstdio>

// The controls of the main window and its tool windows take their values here as their subsystems are
// built; what exists now are the settings' own repairs and the own-ship seed.
void TForm1::ApplySettingsToControls()
{
    TSetupParameters& s = SetupParameters;
    workingValues = RepairSettingsAtStart(s);
    // The computer's bias: minutes from local time to UTC.
    AlignTimeZone(s, -QDateTime::currentDateTime().offsetFromUtc() / 60);
    ShowTimeZonePosition();
    ApplyRouteSettingDefaults();
    ApplyRouteMonitorStartup();
    s.safe_fwd_value = static_cast<std::int16_t>(LookAheadSecondsOfChoice(s.safe_fwd));

    // The own ship starts where the secondary track last saw it.
    if (s.secondary_track_count < 0 || s.secondary_track_count > 720)
        s.secondary_track_count = 0;
    const int seed = s.secondary_track_count > 0 ? s.secondary_track_count - 1 : 0;
    const GeoPoint position{s.secondary_track[seed].lon, s.secondary_track[seed].lat};
    SharedTables.OwnShipPosition = position;
    SharedTables.SecondaryShipPosition = position;
    SharedTables.OwnShipAntennaPosition = position;
    SharedTables.SecondaryAntennaPosition = position;

    TakeChartFollowSettings();

    // The alert volume bar: the stored volume as a quarter of the monitor's sound range.
    const float step = static_cast<float>(s.MaxValue - s.MinValue) * 0.25f;
    if (step > 0.0f)
        // Rounded: the stored volume was truncated from the bar's position.
        tbAlarmVolume->setValue(
            std::clamp(static_cast<int>(std::lround((s.alarm_volume - s.MinValue) / step)), 0, 4));
    const bool volumeShown = s.alarm_sound_pc || s.alarm_sound_keyboard;
    tbAlarmVolume->setVisible(volumeShown);
    txAlarmVolume->setVisible(volumeShown);

    // The overview speed as stored; only the operator's change runs the up-down's handler.
    {
        const QSignalBlocker quiet(udMiniSpeed);
        udMiniSpeed->setValue(s.mini_speed_value);
    }
    edMiniSpeed->setText(QString::number(udMiniSpeed->value()));

    // The commands' own controls, each from its settings.
    LoadDisplayModeInitials();
    LoadToolWindowInitials();
    LoadKeyboardInitials();
    LoadSafetyPageInitials();
    LoadSetupPageInitials();
    LoadBoatPageInitials();
    LoadRouteCommandInitials();
    LoadRouteDrawingInitials();
    LoadWaypointEditorInitials();
    LoadLanguageInitials();
    LoadUserSettingsInitials();
    LoadRouteFilesInitials();
    LoadRouteListAndSarInitials();
    LoadDataPageInitials();
    LoadAgndAlarmInitials();
    LoadReceivedAlertsInitials();
    LoadBridgeMonitorInitials();
    LoadColourCalibrationInitials();
    LoadEtaDisplayInitials();
    LoadAutopilotCommandsInitials();
    LoadConningPanelsInitials();
    LoadRouteGenerationInitials();
    LoadRouteExchangeInitials();
    LoadChartQueryInitials();
    LoadChartInfoWindowsInitials();
    LoadLinesOfPositionInitials();
    LoadNavigationMarksInitials();
    LoadPositionEntryInitials();
    LoadTideWindowsInitials();
    LoadNavtexInitials();
    LoadSupplementaryDataInitials();
    LoadNetworkLinksInitials();
    LoadStationFileTransferInitials();
    LoadUserObjectToolsInitials();
    LoadChartInformationInitials();
    LoadTargetsRadarInitials();
    LoadNetworkInput450Initials();
    LoadChartLibraryInitials();
    LoadChartLoadingInitials();
    LoadWeatherDisplayInitials();
    LoadWeatherDownloadInitials();
    LoadRadarOverlayInitials();
    LoadManualUpdatesInitials();
    LoadWeatherAlarmsInitials();
    LoadVoyageReplayInitials();
    LoadReportsInitials();
    LoadWeatherRoutingInitials();
    supervision.LoadInitials();
}

namespace {

// The overview view searches ahead of the ship from now on; both views take the ship's safety settings.
// The overview view leaves non-ENC charts out only while the ship is over ENC data, unknown before the
// first fix.
void StartLookAhead()
{
    if (!g_map || !g_mini)
        return;
    const TSetupParameters& s = SetupParameters;
    constexpr int kLookAheadWaitMs = 2000;
    constexpr double kMinimumSpeedKn = 0.2;
    const double halfWidth = SectorHalfWidthOfChoice(s.safe_sector);
    g_mini->StartAntiGrounding(kLookAheadWaitMs);
    g_map->SetAntiGroundingSettings(s.boat_height, s.safe_fwd_value, halfWidth, 0, kMinimumSpeedKn,
                                    s.ag_world ? 0 : 1);
    g_mini->SetAntiGroundingSettings(s.boat_height, s.safe_fwd_value, halfWidth, 0, kMinimumSpeedKn, 0);
    g_map->SetDangerHighlight(MainIniValues.AgndHighlightFlags, MainIniValues.RouteHighlightFlags);
    g_map->SetRouteDangerHighlight(true);
    updateHighlightNotices();
}

} // namespace

// A port is opened when an input, an output or an alert, VDR, INS or monitor function uses it.
bool PortNeededAtStart(int index)
{
    const TSetupParameters& s = SetupParameters;
    const int number = index + 1;
    return s.port_active[index] != 0 || (s.port_xmit[index] & 0xFF) != 0 || s.fitness_alarm_port == number ||
           OutputSettings.VdrPort == number || SensorInputSettings.ins_port == number ||
           SensorInputSettings.monitor_forward_port == number;
}

void TForm1::StartRunning()
{
    if (startupState.FatalStop)
        return;
    ClearSensorFixes();
    if (!(SharedTables.OwnShipPosition == GeoPoint{}))
        SetDeadReckoningOrigin(SharedTables.OwnShipPosition, 0);
    ComputeShipGeometryOffsets();
    ArrangeToolBarForInputs();
    // The installation's mark symbols, or the program's own when it brings none.
    LoadSymbolSheetOrDrawn(ProgramFolderFile("symbols4.bmp"));
    StartLookAhead();
    // The world scale until the start-up has zoomed to the best chart at the ship.
    StartupSteps.ScaleStepIndex = scaleState.BandStep = kDefaultBandStep;
    ApplyScaleStep(false);
    // The chart panel between the bars and the side panel as the "Hide" switches stand.
    ckHideClick(this);
    ckHideXClick(this);

    for (int slot = 0; slot <= 20; ++slot)
        MarkSensorData(slot, -1);
    MarkSensorData(17, 1);
    MarkSensorData(19, 1);

    // Alert sounds play through the sound layer from the monitor thread's first pass on.
    InstallWaveAlertSoundOutput();
    // The queue threads drain the alert manager's queues from their first wake-up on.
    InstallAlertQueueOutput();
    InstallRouteOutput();
    StartComOutThread();
    StartAlarmComOutThread();
    StartVdrComOutThread();
    StartInsComOutThread();
    StartMonitorComOutThread();
    StartMonFwdComOutThread();
    // The monitor's answers and a second controller's commands are read from the first input cycle on.
    InstallMonitorReplyHandling();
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
        OutputSettings.FitnessAlarmMode == 0)
        SetComPortInput(SetupParameters.fitness_alarm_port - 1, false);

    // The wave output starts every run at the middle of its range.
    {
        VolumeWaveManager wave;
        wave.SetVolume(static_cast<unsigned>((wave.GetMinVolume() + wave.GetMaxVolume()) / 2));
    }

    // The screenshot hot key, Ctrl + Print Screen, answers from now on.
    bridgeMonitor.ScreenshotHotKeyRegistered = true;

    // A recorded track whose object is gone leaves nothing behind; a new track begins.
    DbObj.CheckRecordedTrack();

    for (int timer : {1, 2, 4, 5})
        iTimers1->SetEnabled(timer, true);
    // The operator devices' drain runs only while one of them is in use.
    iThreadTimers1->SetEnabled(1, OperatorDevicePresent());
    iThreadTimers1->SetEnabled(2, true);

    // The colour mode of the last run; the staged start-up applies it afterwards.
    const int scheme = SetupParameters.colour_scheme <= 2 ? SetupParameters.colour_scheme : 0;
    Daylight->setCurrentIndex(scheme);
    Daylight2->setCurrentIndex(scheme);

    RouteCommand.RouteSnapshotAvailable = RouteSnapshotPending(ProgramFolderPath());
}

void TForm1::LoadInitials()
{
    startupState.SettingsApplyGuard = kSettingsBeingApplied;
    ApplySettingsToControls();
    startupState.SettingsApplyGuard = -1;
    StartRunning();
}
