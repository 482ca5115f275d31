// Process-wide values read from the main ini file that have no field in the settings record.
// (Values the sensor input and output keep are in sensors/SensorInputSettings.h and sensors/OutputSettings.h;
// the per-slot network sources in net450/SensorIecSlots.h.)
#pragma once

#include <string>
#include <vector>

// Fields of the main window and the report window that the main ini file holds; the windows take them
// when they are built and give them back before a save.
struct MainWindowIniFields {
    std::string radarNetOwnIp = "0.0.0.0"; // furuno_net_own_ip
    int ecdisVideoSource = 4;
    int otherVideoSource[4] = {-1, -1, -1, -1};
    std::string otherVideoSourceName[4] = {"Video", "Video 2", "Video 3", "Video 4"};
    bool videoSourceAltProtocol = false;
    bool showAllRoutesEdit = false;
    bool showAllRoutesSelect = false;
    double tracksHoursOptionValue = 1.0;
    // [Reports]
    std::string chartsReportLastDbName;
    bool chartsReportOfficialOnly = false;
    bool chartsReportAllScales = false;
    // The chart-database check list cklDataSet: item text and check mark, written to [SelectedChartDBs].
    std::vector<std::pair<std::string, bool>> chartDatabaseChecks;
};

// The values in one record: the ini reader fills it at start, the windows and subsystems read it.
struct MainIniValueSet {
    // Anchor position on the hull in whole metres: aft of the bow, and to starboard of the centre line.
    int AnchorBowOffset = 0;
    int AnchorStbdOffset = 0;

    // [NmeaPort]
    std::string PeerStationName1;    // export_id
    std::string PeerStationName2;    // export_id2
    bool RadarTargetsKind50 = false; // sensor slot 8 takes sentence kind 50

    // [ShipData]
    float AisActivationRange = 9999.0f; // nautical miles, from ais_active
    double DistanceOdometer = 0.0;      // distance_odometer: the distance run the blink tick counts

    // [MenuSetup]
    bool TargetsShowAton = true;
    bool TargetsShowSart = true;
    bool TargetsShowSarAir = true;
    bool TargetsShowName = true;
    bool TargetsShowRelCourse = false;
    bool ChartOverlayRelativeCourse = false; // the chart overlay's relative-course display flag
    bool TargetsCpaPosAll = false;
    int AgndHighlightFlags = -1;
    int RouteHighlightFlags = -1;
    // Route highlights are shown also without a visible route check list.
    bool RouteHighlightAlways = false;
    bool WarningSpecialAreas = true;
    bool WarningNavHazards = false;
    bool NavtexAreaMask[32] = {};
    bool NavtexTypeMask[32] = {};

    // [Setup]
    int TcNp5000UpdateState = 0;
    bool Unit3Enabled = false;
    bool MonitorAlarm = true;
    bool AlarmSetNumberToType = true;
    bool AlarmLegacyMode = true;
    bool AlarmIgnoreAlfMnemonic = false;
    bool AlarmReceiveAckCatASilence = false;
    bool OffCourseAlarmEnabled = false;
    float OffCourseAlarmLimit = 90.0f; // degrees
    double TrackSelectDays = 0.0;
    int RouteToRadarPort = 15003;
    std::string RouteToRadarLocalIp = "0.0.0.0";
    std::string RouteToRadarAddress = "255.255.255.255"; // where the route sentences for the radar go
    int UdpFromRadarPort = 10028;
    bool TrackCourseAsCts = true;
    double EmriCtsSmoothDistance = 0.0;
    bool EmriSendPessdSog = false;
    bool ShowAssociatedTargetAsAis = false;

    // [Options]
    bool ExportTrackSoundings = false;
    int AisVesselWatch = 0;
    bool ShowBearingCpa = false;
    bool ThickNightSightlines = false;
    std::string LatestChartLoadPath;
    std::string LatestAioLoadPath;
    bool DisableChartUpdateMonitor = false;
    int HarbourModeMaxTime = 0;
    double HarbourModeMaxSpeed = 0.0;
    int HarbourModeSafetyContour = 1000;
    bool EcsMode = false;

    // [Interface]
    bool RouteDrawRecenterEnabled = false;

    // [Info]
    // Version texts of the chart vendor's and the chart-service firm's kits, written to [Info].
    std::string ChartKitVersionText;
    std::string ChartServiceKitVersionText;

    // Derived after the last key.
    bool UseToolBar2 = false;
    int AlarmVolumeStep = 0;

    MainWindowIniFields MainWindowIni;
};
extern MainIniValueSet MainIniValues;
