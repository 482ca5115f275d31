// Process-wide values read from the main ini file that have no field in the settings record.
#include "state/MainIniValues.h"

int AnchorBowOffset = 0;
int AnchorStbdOffset = 0;

std::string PeerStationName1;
std::string PeerStationName2;
bool RadarTargetsKind50 = false;

float AisActivationRange = 9999.0f;

bool TargetsShowAton = true;
bool TargetsShowSart = true;
bool TargetsShowSarAir = true;
bool TargetsShowName = true;
bool TargetsShowRelCourse = false;
bool ChartOverlayRelativeCourse = false;
bool TargetsCpaPosAll = false;
int AgndHighlightFlags = -1;
int RouteHighlightFlags = -1;
bool RouteHighlightAlways = false;
bool WarningSpecialAreas = true;
bool WarningNavHazards = false;
bool NavtexAreaMask[26] = {};
bool NavtexTypeMask[26] = {};

int TcNp5000UpdateState = 0;
bool Unit3Enabled = false;
bool MonitorAlarm = true;
bool AlarmSendRemoveAlr = false;
bool AlarmSendAddedActiveAlr = false;
bool AlarmSetNumberToType = true;
bool AlarmSendWarnings = false;
bool AlarmSendCautions = false;
bool AlarmLegacyMode = true;
bool AlarmStdAlfIds = false;
bool AlarmIgnoreAlfMnemonic = false;
bool AlarmReceiveAckCatASilence = false;
bool OffCourseAlarmEnabled = false;
float OffCourseAlarmLimit = 90.0f;
double TrackSelectDays = 0.0;
int RouteToRadarPort = 15003;
std::string RouteToRadarLocalIp = "0.0.0.0";
std::string RouteToRadarAddress = "255.255.255.255"; // where the route sentences for the radar go
int UdpFromRadarPort = 10028;
bool ForceRsdRelativeCursor = false;
bool TrackCourseAsCts = true;
double EmriCtsSmoothDistance = 0.0;
bool EmriSendPessdSog = false;
bool TtdCorrIsTargetNum = false;
bool ShowAssociatedTargetAsAis = false;

bool ExportTrackSoundings = false;
int AisVesselWatch = 0;
bool RouteCheckRemoveDuplicates = false;
bool ShowBearingCpa = false;
bool ThickNightSightlines = false;
std::string LatestChartLoadPath;
std::string LatestAioLoadPath;
bool DisableChartUpdateMonitor = false;
int HarbourModeMaxTime = 0;
double HarbourModeMaxSpeed = 0.0;
int HarbourModeSafetyContour = 1000;
bool EcsMode = false;
std::string RouteExchangeFolder;

bool RouteDrawRecenterEnabled = false;
bool RouteDrawRecenterActive = false;

int LastSelectedRoute1 = 0;
bool LastSelectedRoute1WpTour = false;
std::string ChartKitVersionText;
std::string ChartServiceKitVersionText;

bool UseToolBar2 = false;
int AlarmVolumeStep = 0;

MainWindowIniFields MainWindowIni;
