// Every hook, link and target record of the display program is wired once the real main window has
// started: an empty member would silently drop what its subsystem asks of the window.
// Not looked at: records made for one call or one job (the overlay view context, the weather projection,
// the loader's import and exchange-set jobs, the output threads' bodies), a widget's own event handlers
// (instruments, scale controls, chart panels' mouse hand-on, readout panels) and defaults a window sets in
// its constructor for tests to replace (the tide window's clock and calculators, the piracy window's date).
#include "scenarios/fixture/StartupFixture.h"

#include "alerts/AlarmList.h"
#include "app/FormCreation.h"
#include "chartengine/ChartPanel.h"
#include "chartlibrary/FormCC.h"
#include "chartloader/ChartUpdateMonitor.h"
#include "mainwindow/MainWindowCycle.h"
#include "net450/Manage450Win.h"
#include "net450/NetworkConfig.h"
#include "overlays/ChartComposition.h"
#include "overlays/LiveOverlaySteps.h"
#include "overlays/StaticOverlays.h"
#include "presentation/MainIni.h"
#include "routes/DlgFileEdit.h"
#include "routes/ReceivedRoute.h"
#include "routes/RouteMonitoring.h"
#include "routes/RouteRecomputedHook.h"
#include "safety/AlarmDlg.h"
#include "senc/DravnSyncManager.h"
#include "sensors/AutopilotStatus.h"
#include "sensors/ComputerClock.h"
#include "sensors/DispatcherHandlers.h"
#include "sensors/LanTextInput.h"
#include "sensors/MainOutput.h"
#include "sensors/RouteSentenceHandlers.h"
#include "sensors/SensorAlertHooks.h"
#include "sensors/SensorInputHooks.h"
#include "sensors/SensorLog.h"
#include "sensors/StationLink.h"
#include "sensors/TargetSentenceHandlers.h"
#include "sensors/TrackControlState.h"
#include "state/BearingToolState.h"
#include "state/CursorRows.h"
#include "state/RouteCommandState.h"
#include "targets/AisMessage.h"
#include "targets/ExternalObjectSentences.h"
#include "targets/TargetHooks.h"
#include "tools/NavtexDlg.h"
#include "userdb/QueryDlg.h"
#include "windows/chartloader/TCIMainWin.h"
#include "windows/weather/WeatherDlg2.h"

#include <set>

namespace {

// Starts the display program on demo data and fails for a hook that is still empty afterwards,
// unless its name is on a list of intended gaps. DisplayProgramHooks turns the hook records,
// reached through globals, Form1 and accessor functions, into one flat list of names, each with a
// flag. The name is the sole key between that list and kLeftOnPurpose, so both must spell it
// alike. Order matters: the windows have to exist and the start-up ticks have to run before the
// records are read. The fixture keeps the created windows and deletes them after the test.
struct HookEntry {
    std::string name; // record.member
    // Worked out once, when the entry is built. A hook assigned after that still counts as empty
    // in this entry.
    bool set;
};

// clang-format off
#define HOOK(record, instance, member) HookEntry{std::string(record) + "." #member, static_cast<bool>((instance).member)}
// A single variable has no record in front of its name, so the entry for SensorLogCallback is
// called just "SensorLogCallback" and must stand like that in kLeftOnPurpose. The static_cast in
// both macros also takes types whose conversion to bool is explicit, such as std::function,
// besides plain pointers.
#define GLOBAL_HOOK(variable) HookEntry{#variable, static_cast<bool>(variable)}
// clang-format on

// Hooks left empty on purpose, each with its reason.
const std::set<std::string> kLeftOnPurpose = {
    // Set for the one-second ageing step only: the chart panel may go before the next tick.
    "TargetHooksRecord.insideChartArea",
    // The target table keeps no type text or value for the reply to an AIS target query.
    "MainOutputLinks.aisTargets",
    // Sensor log lines go to the log output and the short history only.
    "SensorLogCallback",
    // Empty: the loader's own boxes, with each action's caption (tests record them instead).
    "TCIMainWin.showMessage",
    "TCIMainWin.askYesNo",
    // The display reads Network.ini once at its start; the configuration window is the set-up program's.
    "Manage450Host.reloadNetworkConfig",
    "Manage450Host.configureNetworks",
    // Choosing a sensor's source and following the window's hiding are the set-up program's.
    "Manage450Host.assignSource",
    "Manage450Host.hidden",
};

// Builds the list by hand, record by record, since C++ offers no way here to walk a struct's
// members. A member newly added to a record is therefore checked only once it is written here too.
// The function follows window pointers such as AlarmList and QueryDlg without testing them, which
// is why the test asserts on those windows before it calls this. It reads the hooks and calls none
// of them.
std::vector<HookEntry> DisplayProgramHooks()
{
    // The order of the entries carries no meaning, because the test looks them up by name.
    std::vector<HookEntry> h;
    // Bound by reference, so the flags describe the record Form1 itself uses and not a copy of it.
    const StaticOverlayHooks& so = Form1->staticOverlaySteps;
    // The elements of a braced list are const, so each one is copied into the vector. The list
    // itself is gone when the loop ends.
    for (HookEntry e :
         {HOOK("StaticOverlayHooks", so, lights), HOOK("StaticOverlayHooks", so, targetTrails),
          HOOK("StaticOverlayHooks", so, searchAreas), HOOK("StaticOverlayHooks", so, anchorWatch),
          HOOK("StaticOverlayHooks", so, panMarker), HOOK("StaticOverlayHooks", so, bearingLines),
          HOOK("StaticOverlayHooks", so, navtexMarks), HOOK("StaticOverlayHooks", so, northArrow),
          HOOK("StaticOverlayHooks", so, weatherAreas), HOOK("StaticOverlayHooks", so, latLonGrid),
          HOOK("StaticOverlayHooks", so, notices), HOOK("StaticOverlayHooks", so, depthUnitLabel),
          HOOK("StaticOverlayHooks", so, linesOfPosition), HOOK("StaticOverlayHooks", so, routeWeather)})
        h.push_back(e);
    // Some member names occur in both overlay records. The record prefix keeps them apart:
    // "StaticOverlayHooks.lights" and "LiveOverlayHooks.lights" are two entries, and one being set
    // says nothing about the other.
    const LiveOverlayHooks& lo = Form1->liveOverlaySteps;
    for (HookEntry e :
         {HOOK("LiveOverlayHooks", lo, linesOfPosition), HOOK("LiveOverlayHooks", lo, lights),
          HOOK("LiveOverlayHooks", lo, externalObjects), HOOK("LiveOverlayHooks", lo, cursorReadouts),
          HOOK("LiveOverlayHooks", lo, manualUpdateVertices), HOOK("LiveOverlayHooks", lo, anchorWatch)})
        h.push_back(e);
    // insideChartArea is on the list of intended gaps but still has to be named here, because the
    // test also fails for a listed name that it never met.
    const TargetHooksRecord& t = TargetHooks;
    for (HookEntry e :
         {HOOK("TargetHooksRecord", t, geoToPoint), HOOK("TargetHooksRecord", t, insideChartArea),
          HOOK("TargetHooksRecord", t, refreshDialog), HOOK("TargetHooksRecord", t, hideDialog),
          HOOK("TargetHooksRecord", t, requestOverlayRedraw), HOOK("TargetHooksRecord", t, connectorUpdate),
          HOOK("TargetHooksRecord", t, connectorRefresh), HOOK("TargetHooksRecord", t, isAssociatedShown),
          HOOK("TargetHooksRecord", t, registerFind), HOOK("TargetHooksRecord", t, registerStore),
          HOOK("TargetHooksRecord", t, findCrossedObject), HOOK("TargetHooksRecord", t, drawTrackDot)})
        h.push_back(e);
    // This record belongs to the aisDecoder object, apart from the target sentence handlers that
    // DispatcherHandlers holds further down.
    const AisDecoderHooksRecord& ais = aisDecoder.AisDecoderHooks;
    for (HookEntry e :
         {HOOK("AisDecoderHooksRecord", ais, stationFind), HOOK("AisDecoderHooksRecord", ais, stationStore),
          HOOK("AisDecoderHooksRecord", ais, messageStore),
          HOOK("AisDecoderHooksRecord", ais, showTextMessage), HOOK("AisDecoderHooksRecord", ais, showAlarm)})
        h.push_back(e);
    // DispatcherHandlers holds five separate records: this one, the autopilot hooks, the sensor
    // alerts, the target sentences and the route sentences. They are filled member by member, so
    // each is read in a block of its own.
    const SensorInputHooks& in = DispatcherHandlers.InputHooks;
    for (HookEntry e :
         {HOOK("SensorInputHooks", in, hideDeadReckoningPanel),
          HOOK("SensorInputHooks", in, handleMonitorReply), HOOK("SensorInputHooks", in, beep),
          HOOK("SensorInputHooks", in, warningBox), HOOK("SensorInputHooks", in, refreshNavtexWindow),
          HOOK("SensorInputHooks", in, observedBearing), HOOK("SensorInputHooks", in, dockingHeading),
          HOOK("SensorInputHooks", in, autopilotHeading), HOOK("SensorInputHooks", in, radarViewChanged),
          HOOK("SensorInputHooks", in, finderBearingShown)})
        h.push_back(e);
    const AutopilotStatusHooks& ap = DispatcherHandlers.AutopilotHooks;
    for (HookEntry e :
         {HOOK("AutopilotStatusHooks", ap, showMode), HOOK("AutopilotStatusHooks", ap, enableTrack),
          HOOK("AutopilotStatusHooks", ap, enableHeading), HOOK("AutopilotStatusHooks", ap, headingCommand),
          HOOK("AutopilotStatusHooks", ap, showAutopilotWindow),
          HOOK("AutopilotStatusHooks", ap, wheelOverSetting),
          HOOK("AutopilotStatusHooks", ap, wheelOverChanged),
          HOOK("AutopilotStatusHooks", ap, routeMonitored), HOOK("AutopilotStatusHooks", ap, inTurn)})
        h.push_back(e);
    const SensorAlertHooks& sa = DispatcherHandlers.SensorAlerts;
    for (HookEntry e :
         {HOOK("SensorAlertHooks", sa, raise), HOOK("SensorAlertHooks", sa, clear),
          HOOK("SensorAlertHooks", sa, sensorPresent), HOOK("SensorAlertHooks", sa, silenceAll),
          HOOK("SensorAlertHooks", sa, alertKey), HOOK("SensorAlertHooks", sa, noteWarningRepeat),
          HOOK("SensorAlertHooks", sa, ack), HOOK("SensorAlertHooks", sa, hbt),
          HOOK("SensorAlertHooks", sa, acn), HOOK("SensorAlertHooks", sa, alf),
          HOOK("SensorAlertHooks", sa, alc), HOOK("SensorAlertHooks", sa, arc),
          HOOK("SensorAlertHooks", sa, queueAutopilotSentence)})
        h.push_back(e);
    const TargetSentenceHandlers& ts = DispatcherHandlers.TargetSentences;
    for (HookEntry e :
         {HOOK("TargetSentenceHandlers", ts, ttm), HOOK("TargetSentenceHandlers", ts, radarOsd),
          HOOK("TargetSentenceHandlers", ts, ttdTlb), HOOK("TargetSentenceHandlers", ts, aisAlarm),
          HOOK("TargetSentenceHandlers", ts, aisMessage), HOOK("TargetSentenceHandlers", ts, externalObject)})
        h.push_back(e);
    // Two entries of this block come from the dispatcher. The third, routeChanged, belongs to the
    // global ReceivedRoutes and carries that type's name, so a failure points to the right owner.
    const RouteSentenceHandlers& rs = DispatcherHandlers.RouteSentences;
    for (HookEntry e :
         {HOOK("RouteSentenceHandlers", rs, receivedRoute), HOOK("RouteSentenceHandlers", rs, objectSentence),
          HOOK("ReceivedRouteAssembly", ReceivedRoutes, routeChanged)})
        h.push_back(e);
    const RouteMonitorHooks& rm = GetRouteMonitorHooks();
    for (HookEntry e :
         {HOOK("RouteMonitorHooks", rm, setChartScale), HOOK("RouteMonitorHooks", rm, confirmDropRoute),
          HOOK("RouteMonitorHooks", rm, askRejoinRoute), HOOK("RouteMonitorHooks", rm, requestHeadingControl),
          HOOK("RouteMonitorHooks", rm, headingRequestPending), HOOK("RouteMonitorHooks", rm, deleteRoute)})
        h.push_back(e);
    // Held by value, so these flags show the links as they stood at this call. The aisTargets
    // entry is expected to be empty and is listed in kLeftOnPurpose.
    const MainOutputLinks out = GetMainOutputLinks();
    for (HookEntry e :
         {HOOK("MainOutputLinks", out, collect), HOOK("MainOutputLinks", out, sentAlarmRelayState),
          HOOK("MainOutputLinks", out, takeAlarmRelayState), HOOK("MainOutputLinks", out, tcpClientsPresent),
          HOOK("MainOutputLinks", out, sendToTcpClients), HOOK("MainOutputLinks", out, closeTcpServer),
          HOOK("MainOutputLinks", out, routeSteeringOutput), HOOK("MainOutputLinks", out, aisTargets)})
        h.push_back(e);
    // Four owners share this block: the alarm manager, the alert key object, the alarm list and
    // the alarm window. AlertKey is an object, while the other three are pointers that must be
    // non-null here.
    const AlarmManagerLinks& al = AlarmMgr->Links();
    for (HookEntry e : {HOOK("AlarmManagerLinks", al, markTargetsLost),
                        HOOK("AlarmManagerLinks", al, releaseLostAisTargets),
                        HOOK("AlarmManagerLinks", al, routePointInfoSeen),
                        HOOK("AlertKeyLinks", AlertKey.links, releaseLostTargets),
                        HOOK("AlarmListLinks", AlarmList->Links, showLookAheadDangers),
                        HOOK("AlarmListLinks", AlarmList->Links, hideDangers),
                        HOOK("AlarmDlgLinks", AlarmDlg->links, refreshHighlightWindow)})
        h.push_back(e);
    // The cursor code reaches many subsystems through this one record: events, routes, weather,
    // docking, tides and manual updates. Each member is checked by itself, so one unwired tool
    // shows up under its own name even when the rest of the record is filled.
    const CursorServices& cs = cursorRows.CursorServiceHooks;
    for (HookEntry e : {HOOK("CursorServices", cs, drawObjects),
                        HOOK("CursorServices", cs, updateUserObjectType),
                        HOOK("CursorServices", cs, addEventMark),
                        HOOK("CursorServices", cs, drawEventSymbol),
                        HOOK("CursorServices", cs, moveHeldSymbol),
                        HOOK("CursorServices", cs, pickedRecordId),
                        HOOK("CursorServices", cs, noticeClick),
                        HOOK("CursorServices", cs, cRoutesSetPositionFields),
                        HOOK("CursorServices", cs, cRoutesHitTestPreview),
                        HOOK("CursorServices", cs, cRoutesMoveRoutePoint),
                        HOOK("CursorServices", cs, weatherRequestArea),
                        HOOK("CursorServices", cs, dataExecute),
                        HOOK("CursorServices", cs, weatherAreaCorner),
                        HOOK("CursorServices", cs, weatherGraphAtClick),
                        HOOK("CursorServices", cs, markEstimatedPosition),
                        HOOK("CursorServices", cs, queryPickTaken),
                        HOOK("CursorServices", cs, zoomOutButton),
                        HOOK("CursorServices", cs, dockingClear),
                        HOOK("CursorServices", cs, noticeHint),
                        HOOK("CursorServices", cs, scaleStatusWithoutHints),
                        HOOK("CursorServices", cs, weatherAtCursor),
                        HOOK("CursorServices", cs, waypointGridRow),
                        HOOK("CursorServices", cs, tideCurrentValues),
                        HOOK("CursorServices", cs, manualUpdateVertexSelected),
                        HOOK("CursorServices", cs, manualUpdateMoveVertex)})
        h.push_back(e);
    // The links are a member of the global RouteCommand, so no window pointer is needed to reach
    // them.
    const WaypointEditorLinks& wp = RouteCommand.WaypointEditor;
    for (HookEntry e :
         {HOOK("WaypointEditorLinks", wp, updateRoute), HOOK("WaypointEditorLinks", wp, setEditTicked),
          HOOK("WaypointEditorLinks", wp, setGridRow), HOOK("WaypointEditorLinks", wp, shown)})
        h.push_back(e);
    const TextWindowReportLinks& text = DlgFileEdit->Reports;
    for (HookEntry e : {HOOK("TextWindowReportLinks", text, printRouteReport),
                        HOOK("TextWindowReportLinks", text, saveRoutePdf),
                        HOOK("TextWindowReportLinks", text, writeEncUsageLog)})
        h.push_back(e);
    // Showing and hiding are two separate hooks. With just the first one wired, a picture could be
    // opened but the request to hide it would go nowhere.
    const ObjectPictureViewerLinks& pictures = QueryDlg->ObjectPictureViewer;
    for (HookEntry e :
         {HOOK("ObjectPictureViewerLinks", pictures, show), HOOK("ObjectPictureViewerLinks", pictures, hide)})
        h.push_back(e);
    const BearingToolServices& brg = Form1->bearingTool.BearingToolHooks;
    for (HookEntry e :
         {HOOK("BearingToolServices", brg, addBearing), HOOK("BearingToolServices", brg, setLopFromChart),
          HOOK("BearingToolServices", brg, lopPageShown), HOOK("BearingToolServices", brg, radarCursorPoint)})
        h.push_back(e);

    // What the main window hands the main cycle and the danger step on each tick.
    const MainCycleTargets mc = MainWindowCycleTargets(*Form1);
    for (HookEntry e :
         {HOOK("MainCycleTargets", mc, updateDangerObjects), HOOK("MainCycleTargets", mc, updateAlarmState),
          HOOK("MainCycleTargets", mc, refreshChartDatabaseList),
          HOOK("MainCycleTargets", mc, refreshUiPalette), HOOK("MainCycleTargets", mc, startAuto),
          HOOK("MainCycleTargets", mc, resumeAuto),
          HOOK("MainCycleTargets", mc, refreshLiveLayer), HOOK("MainCycleTargets", mc, afterOwnShipUpdate),
          HOOK("MainCycleTargets", mc, switchRadarOverlayOff), HOOK("MainCycleTargets", mc, refreshRoutes),
          HOOK("MainCycleTargets", mc, stepAlarmRelayBreak),
          HOOK("MainCycleTargets", mc, refillDaylightLists),
          HOOK("MainCycleTargets", mc, checkStandbyLimits)})
        h.push_back(e);
    // A reference into mc, which is a local object and lives until the function returns. Moving mc
    // into a narrower scope would leave this reference dangling.
    const ChartRedrawTargets& cr = mc.chart;
    for (HookEntry e :
         {HOOK("ChartRedrawTargets", cr, chartClient), HOOK("ChartRedrawTargets", cr, recomputeTargetPoints),
          HOOK("ChartRedrawTargets", cr, applyPaletteColours), HOOK("ChartRedrawTargets", cr, fetchLights),
          HOOK("ChartRedrawTargets", cr, redrawChart), HOOK("ChartRedrawTargets", cr, refreshChartScreen),
          HOOK("ChartRedrawTargets", cr, moveCursorToCentre),
          HOOK("ChartRedrawTargets", cr, updateChartInformation),
          HOOK("ChartRedrawTargets", cr, paintMiniChart), HOOK("ChartRedrawTargets", cr, sendServerPicture),
          HOOK("ChartRedrawTargets", cr, fitMiniPanel)})
        h.push_back(e);
    // Another record returned by a function and kept by value. Its entries are named with the
    // nested type, for example "DangerStep::Hooks.alertsWindow".
    const DangerStep::Hooks ds = MainWindowDangerHooks();
    for (HookEntry e :
         {HOOK("DangerStep::Hooks", ds, alertsWindow), HOOK("DangerStep::Hooks", ds, requestRedraw),
          HOOK("DangerStep::Hooks", ds, reapplyDisplaySettings),
          HOOK("DangerStep::Hooks", ds, redrawLookAheadArea)})
        h.push_back(e);
    // The three steps are separate hooks: the chart itself, the static overlays and the live
    // overlays. An empty one would leave its layer out of the picture.
    const ChartComposition::Steps& cc = MainChartComposition().steps;
    for (HookEntry e :
         {HOOK("ChartComposition::Steps", cc, paintChart), HOOK("ChartComposition::Steps", cc, drawStatic),
          HOOK("ChartComposition::Steps", cc, drawLive)})
        h.push_back(e);
    // The static_cast makes no run-time check, so MapPanel must really be a ChartPanel. The
    // panel's name is part of the record text, which gives "ChartPanel(MapPanel).picture", because
    // the type alone would not tell which panel is meant.
    h.push_back(HOOK("ChartPanel(MapPanel)", *static_cast<ChartPanel*>(Form1->MapPanel), picture));

    // The windows' links to the main window.
    const TWeatherDlg2& w = *Form1->WeatherWindow;
    // Here the hooks are members of the window class itself, not of a separate record, so the
    // window type serves as the prefix.
    for (HookEntry e : {HOOK("TWeatherDlg2", w, onHidden), HOOK("TWeatherDlg2", w, mapCentre),
                        HOOK("TWeatherDlg2", w, ownShipPosition), HOOK("TWeatherDlg2", w, chartRedraw),
                        HOOK("TWeatherDlg2", w, routesShown), HOOK("TWeatherDlg2", w, chartArea),
                        HOOK("TWeatherDlg2", w, startAreaMarking), HOOK("TWeatherDlg2", w, stopAreaMarking)})
        h.push_back(e);
    // Read through Form1's own link object. The test asserts that ServerSocket3 is non-null before
    // this line can follow it.
    const StationLinkServer& station = *Form1->stationLinks.ServerSocket3;
    for (HookEntry e :
         {HOOK("StationLinkServer", station, onClientError), HOOK("StationLinkServer", station, acceptPeer)})
        h.push_back(e);
    const TNavtexDlg& nav = *NavtexDlg;
    h.push_back(HOOK("TNavtexDlg", nav, printPages));
    // The two database hooks must be set, whereas showMessage and askYesNo are expected to stay
    // empty, which selects the loader's own boxes.
    const TCIMainWin& loader = *CIMainWin;
    for (HookEntry e :
         {HOOK("TCIMainWin", loader, releaseChartDatabase), HOOK("TCIMainWin", loader, reattachChartDatabase),
          HOOK("TCIMainWin", loader, showMessage), HOOK("TCIMainWin", loader, askYesNo)})
        h.push_back(e);
    // Two records in one list: the loader dialogs of the synchroniser manager and the loader hooks
    // of the chart library window. Both lead to the chart loader but are wired independently.
    for (HookEntry e : {HOOK("SyncLoaderDialogs", DravnSync->LoaderDialogs, showChartLoader),
                        HOOK("SyncLoaderDialogs", DravnSync->LoaderDialogs, loadOfferedCharts),
                        HOOK("ChartLibraryLoaderHooks", FormCC->ChartLibraryLoader, deleteCell),
                        HOOK("ChartLibraryLoaderHooks", FormCC->ChartLibraryLoader, showLoader),
                        HOOK("ChartLibraryLoaderHooks", FormCC->ChartLibraryLoader, importer)})
        h.push_back(e);
    // Of these six members, mainWindow and startUpDone have to be set. The other four are in
    // kLeftOnPurpose and appear here so that the check of that list finds them.
    const Manage450Host& net = Manage450Win->Host();
    for (HookEntry e :
         {HOOK("Manage450Host", net, mainWindow), HOOK("Manage450Host", net, startUpDone),
          HOOK("Manage450Host", net, reloadNetworkConfig), HOOK("Manage450Host", net, configureNetworks),
          HOOK("Manage450Host", net, assignSource), HOOK("Manage450Host", net, hidden)})
        h.push_back(e);

    // Hooks the program keeps as single variables.
    for (HookEntry e :
         {GLOBAL_HOOK(ShowMainIniMessage), GLOBAL_HOOK(RefreshSetupParametersFromControls),
          GLOBAL_HOOK(ReadComputerClockUtc), GLOBAL_HOOK(SetComputerClockUtc), GLOBAL_HOOK(SensorLogCallback),
          GLOBAL_HOOK(TrackControlWarningBox), GLOBAL_HOOK(LanTextReply), GLOBAL_HOOK(NetworkOwnAddressSink),
          GLOBAL_HOOK(ExamineCM93Medium), GLOBAL_HOOK(RouteRecomputed), GLOBAL_HOOK(ExternalUserLineAdded)})
        h.push_back(e);
    return h;
}

// Adds ownership of the further windows to the shared start-up fixture, which by itself is not
// told about the list that CreateForms returns.
class ProgramHooksTest : public StartupFixture {
protected:
    // Also runs when an assertion has ended the test early. If that happened before CreateForms
    // returned, the list is empty and the loop does nothing.
    void TearDown() override
    {
        // The other windows go before the main window, in the reverse order of their creation.
        for (auto it = forms.rbegin(); it != forms.rend(); ++it)
            if (*it != Form1)
                delete *it;
        // Comes last because the loop skips Form1: the main window is still there while the other
        // windows are destroyed, and the base fixture then does its own clean-up.
        StartupFixture::TearDown();
    }
    // Raw pointers in order of creation, empty until CreateForms has returned. TearDown relies on
    // that order and deletes what is in here, so a test must not delete one of these windows
    // itself.
    std::vector<QWidget*> forms;
};

// Plays the part of the program entry: it creates the windows, drives the start-up by hand, waits
// for the chart and then compares the hook list with kLeftOnPurpose in both directions.
TEST_F(ProgramHooksTest, TheStartedDisplayProgramLeavesNoHookEmpty)
{
    // A fatal assertion inside a helper leaves just the helper. This wrapper makes it end the test
    // as well, so no windows are created on a half-prepared home directory.
    ASSERT_NO_FATAL_FAILURE(PrepareDemoHome());
    // The windows as the program entry creates them, then the main window's start-up.
    forms = CreateForms();
    // Set by hand because the test stands in for the program entry. It comes after the creation
    // and before the first tick, so the tick handler sees the windows reported as complete.
    startupState.FormsCreated = true;
    ASSERT_NE(Form1, nullptr);
    Form1->show();
    // The ticks below then work on a window that the platform has really put on screen, with its
    // final geometry, and not on one that is merely requested.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    // The tick handler is called directly instead of waiting for its timer. The first call carries
    // the start-up, and the second one is a tick on a window that has been through it.
    Form1->iTimers1Timer3(nullptr);
    Form1->iTimers1Timer3(nullptr);
    // From here on no timer tick can change state while the chart settles and the hooks are read.
    Form1->StopTimers();
    // Checked before the wait, so that a start that broke off is reported as such and not as a
    // chart that never settled or as a long row of empty hooks.
    ASSERT_FALSE(startupState.FatalStop);
    ASSERT_TRUE(WaitForSettledChart());
    // These have to be ASSERT and not EXPECT: DisplayProgramHooks dereferences the pointers, and a
    // null one would crash the run instead of failing the test.
    ASSERT_NE(AlarmMgr, nullptr);
    ASSERT_NE(AlarmDlg, nullptr);
    ASSERT_NE(AlarmList, nullptr);
    ASSERT_NE(QueryDlg, nullptr);
    ASSERT_NE(DlgFileEdit, nullptr);
    ASSERT_NE(Form1->WeatherWindow, nullptr);
    ASSERT_NE(NavtexDlg, nullptr);
    ASSERT_NE(CIMainWin, nullptr);
    ASSERT_NE(FormCC, nullptr);
    ASSERT_NE(Manage450Win, nullptr);
    ASSERT_NE(Form1->stationLinks.ServerSocket3, nullptr);

    // Every name met, including those that are then skipped. The second loop needs it to notice an
    // entry of kLeftOnPurpose that matches nothing, for example after a member was renamed.
    std::set<std::string> checked;
    for (const HookEntry& hook : DisplayProgramHooks()) {
        // Must come before the skip below. Otherwise the listed names would never get in here, and
        // the closing loop would fail for each of them.
        checked.insert(hook.name);
        // A listed hook passes whether it is empty or set, so the list allows a gap but does not
        // demand one.
        if (kLeftOnPurpose.count(hook.name))
            continue;
        // EXPECT lets the loop go on, so a single run names all the empty hooks and not just the
        // first.
        EXPECT_TRUE(hook.set) << hook.name << " is empty in the running program";
    }
    // The lists name only members the test looks at.
    for (const std::string& name : kLeftOnPurpose)
        EXPECT_TRUE(checked.count(name)) << name << " is listed but not checked";
}

} // namespace
