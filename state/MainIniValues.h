// Process-wide values read from the main ini file that have no field in the settings record.
// (Values the sensor input and output keep are in sensors/SensorInputSettings.h and sensors/OutputSettings.h;
// the per-slot network sources in net450/SensorIecSlots.h.)
#pragma once

#include "state/BlinkTick.h"

#include <string>
#include <vector>

// Anchor position on the hull in whole metres: aft of the bow, and to starboard of the centre line.
extern int AnchorBowOffset;
extern int AnchorStbdOffset;

// [NmeaPort]
extern std::string PeerStationName1; // export_id
extern std::string PeerStationName2; // export_id2
extern bool RadarTargetsKind50;      // sensor slot 8 takes sentence kind 50

// [ShipData]
extern float AisActivationRange;                    // nautical miles, from ais_active
inline double& OdometerDistance = BlinkTick.DistanceOdometer; // the distance run the blink tick counts

// [MenuSetup]
extern bool TargetsShowAton;
extern bool TargetsShowSart;
extern bool TargetsShowSarAir;
extern bool TargetsShowName;
extern bool TargetsShowRelCourse;
extern bool ChartOverlayRelativeCourse; // the chart overlay's relative-course display flag
extern bool TargetsCpaPosAll;
extern int AgndHighlightFlags;
extern int RouteHighlightFlags;
// Route highlights are shown also without a visible route check list.
extern bool RouteHighlightAlways;
extern bool WarningSpecialAreas;
extern bool WarningNavHazards;
extern bool NavtexAreaMask[26];
extern bool NavtexTypeMask[26];

// [Setup]
extern int TcNp5000UpdateState;
extern bool Unit3Enabled;
extern bool MonitorAlarm;
extern bool AlarmSendRemoveAlr;
extern bool AlarmSendAddedActiveAlr;
extern bool AlarmSetNumberToType;
extern bool AlarmSendWarnings;
extern bool AlarmSendCautions;
extern bool AlarmLegacyMode;
extern bool AlarmStdAlfIds;
extern bool AlarmIgnoreAlfMnemonic;
extern bool AlarmReceiveAckCatASilence;
extern bool OffCourseAlarmEnabled;
extern float OffCourseAlarmLimit; // degrees
extern double TrackSelectDays;
extern int RouteToRadarPort;
extern std::string RouteToRadarLocalIp;
extern std::string RouteToRadarAddress;
extern int UdpFromRadarPort;
extern bool ForceRsdRelativeCursor;
extern bool TrackCourseAsCts;
extern double EmriCtsSmoothDistance;
extern bool EmriSendPessdSog;
extern bool TtdCorrIsTargetNum;
extern bool ShowAssociatedTargetAsAis;

// [Options]
extern bool ExportTrackSoundings;
extern int AisVesselWatch;
extern bool RouteCheckRemoveDuplicates;
extern bool ShowBearingCpa;
extern bool ThickNightSightlines;
extern std::string LatestChartLoadPath;
extern std::string LatestAioLoadPath;
extern bool DisableChartUpdateMonitor;
extern int HarbourModeMaxTime;
extern double HarbourModeMaxSpeed;
extern int HarbourModeSafetyContour;
extern bool EcsMode;
extern std::string RouteExchangeFolder; // pelmora_route_folder; empty: the route-exchange manager's own

// [Interface]
extern bool RouteDrawRecenterEnabled;
extern bool RouteDrawRecenterActive;

// [Info]
extern int LastSelectedRoute1;
extern bool LastSelectedRoute1WpTour;
// Version texts of the chart vendor's and the chart-service firm's kits, written to [Info].
extern std::string ChartKitVersionText;
extern std::string ChartServiceKitVersionText;

// Derived after the last key.
extern bool UseToolBar2;
extern int AlarmVolumeStep;

// Fields of the main window and the report window that the main ini file holds; the windows take them
// when they are built and give them back before a save.
struct MainWindowIniFields {
    std::string radarNetOwnIp = "0.0.0.0"; // furuno_net_own_ip
    int ecdisVideoSource = 4;
    int otherVideoSource[4] = {-1, -1, -1, -1};
    std::string otherVideoSourceName[4];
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
extern MainWindowIniFields MainWindowIni;
