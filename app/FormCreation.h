// The windows of the program in their fixed creation order, main window first.
#pragma once

#include "mainwindow/CreateMainWindow.h"
#include "voyage/FormReport.h"

#include <vector>

class QWidget;

struct FormCreationEntry {
    const char* instance;  // the global that holds the window
    const char* className; // its class
    QWidget* (*create)();  // creates it and fills the global; null while its subsystem is not built
};

constexpr int kFormCount = 54;
// The windows' constructors of the table, each filling its global where it has one.
namespace formcreation {
QWidget* CreateChartLoader();
QWidget* CreateFormCCErrorReport();
QWidget* CreateFormCC();
QWidget* CreateAlarmDlg();
QWidget* CreateSarDlg();
QWidget* CreateCM93Inspector();
QWidget* CreateCRoutesDlg();
QWidget* CreateDlgFileEdit();
QWidget* CreateDockingForm();
QWidget* CreateAPForm();
QWidget* CreateAlarmList();
QWidget* CreateObjPic();
QWidget* CreateZocDlg();
QWidget* CreateScreenDlg();
QWidget* CreateReplayDlg();
QWidget* CreateAisDbDlg();
QWidget* CreateSymbDlg();
QWidget* CreateDlgCopy();
QWidget* CreateEtaList();
QWidget* CreateSWRoutingDlg();
QWidget* CreateViewGroupsDlg();
QWidget* CreateDngHighlightDlg();
QWidget* CreateManage450Win();
QWidget* CreatePositionDlg();
QWidget* CreateTideWin();
QWidget* CreateSupplementaryDlg();
QWidget* CreateOstrelAIOInspector();
QWidget* CreateDlgDBexport();
QWidget* CreatePiracyInfo();
QWidget* CreateMarCalc();
QWidget* CreateBrgList();
QWidget* CreateNavtexDlg();
QWidget* CreateSetupPort();
QWidget* CreateQueryDlg();
QWidget* CreateDbObjDlg();
QWidget* CreateAisListDlg();
QWidget* CreateDefaultsWin();
QWidget* CreateLegend();
QWidget* CreateInt1Dic();
QWidget* CreateArpaDlg();
QWidget* CreateTrackDlg();
QWidget* CreateSimDlg();
} // namespace formcreation

// A window's constructor may use the windows above it and none below it. A window without a constructor
// here is made by the window that uses it (the main window makes the waypoint table and the weather, radar
// and manual-update windows; the chart loader its readme viewer); its line keeps its place in the order.
inline constexpr FormCreationEntry FormCreationOrder[kFormCount] = {
    {"Form1", "TForm1", CreateMainWindow},                   // main window: chart, tool bars, timers, sockets
    {"SymbDlg", "TSymbDlg", formcreation::CreateSymbDlg},    // display filter of user symbols and lines
    {"ArpaDlg", "TArpaDlg", formcreation::CreateArpaDlg},    // target data and AIS messages
    {"TrackDlg", "TTrackDlg", formcreation::CreateTrackDlg}, // past track
    {"DbObj", "TDbObj", formcreation::CreateDbObjDlg},       // selection of user objects by name or number
    {"QueryDlg", "TQueryDlg", formcreation::CreateQueryDlg}, // information on a picked object
    {"PositionDlg", "TPositionDlg", formcreation::CreatePositionDlg},       // position entry
    {"SimDlg", "TSimDlg", formcreation::CreateSimDlg},                      // simulated targets
    {"SarDlg", "TSarDlg", formcreation::CreateSarDlg},                      // search patterns
    {"WpDlg", "TWpDlg", nullptr},                                           // route waypoint table
    {"TideWin", "TTideWin", formcreation::CreateTideWin},                   // tides and tidal streams
    {"CM93Inspector", "TCM93Inspector", formcreation::CreateCM93Inspector}, // chart object inspector
    {"AisDbDlg", "TAisDbDlg", formcreation::CreateAisDbDlg},                // AIS vessel register search
    {"ReplayDlg", "TReplayDlg", formcreation::CreateReplayDlg},             // replay
    {"DlgFileEdit", "TDlgFileEdit", formcreation::CreateDlgFileEdit},       // text editor for route lists
    {"SetupPort", "TSetupPort", formcreation::CreateSetupPort},             // sensor inputs
    {"AlarmDlg", "TAlarmDlg", formcreation::CreateAlarmDlg},                // anti-grounding alerts
    {"DockingForm", "TDockingForm", formcreation::CreateDockingForm},       // docking conning
    {"Legend", "TLegend", formcreation::CreateLegend},                      // chart legend
    {"MarCalc", "TMarCalc", formcreation::CreateMarCalc},                   // maritime calculations
    {"ListDlg", "TListDlg", nullptr},                                       // positions of a route or line
    {"FormMUModifiedBy", "TFormMUModifiedBy", nullptr},                     // manual update respondent
    {"FormMUMessage", "TFormMUMessage", nullptr},                           // manual update message
    {"Int1Dic", "TInt1Dic", formcreation::CreateInt1Dic},                   // INT-1 dictionary
    {"AlarmList", "TAlarmList", formcreation::CreateAlarmList},             // alert list
    {"APForm", "TAPForm", formcreation::CreateAPForm},                      // autopilot panel
    {"RadarDlg", "TRadarDlg", nullptr},                                     // radar overlay correction
    {"SupplementaryDlg", "TSupplementaryDlg",
     formcreation::CreateSupplementaryDlg},                              // supplementary data layers
    {"dlgDBexport", "TdlgDBexport", formcreation::CreateDlgDBexport},    // chart database status export
    {"CRoutesDlg", "TCRoutesDlg", formcreation::CreateCRoutesDlg},       // automatic route generation
    {"ObjPic", "TObjPic", formcreation::CreateObjPic},                   // object pictures
    {"WeatherDlg2", "TWeatherDlg2", nullptr},                            // weather
    {"DlgCopy", "TDlgCopy", formcreation::CreateDlgCopy},                // replace confirmation
    {"NavtexDlg", "TNavtexDlg", formcreation::CreateNavtexDlg},          // NAVTEX messages
    {"AisListDlg", "TAisListDlg", formcreation::CreateAisListDlg},       // target list
    {"PiracyInfo", "TPiracyInfo", formcreation::CreatePiracyInfo},       // piracy incidents
    {"BrgList", "TBrgList", formcreation::CreateBrgList},                // bearing and range list
    {"SWRoutingDlg", "TSWRoutingDlg", formcreation::CreateSWRoutingDlg}, // weather routing
    {"FormMU", "TFormMU", nullptr},                                      // manual updates
    {"UpdateMsgDlg", "TUpdateMsgDlg", nullptr},                          // update progress message
    {"FormCCNewDBName", "TFormCCNewDBName", nullptr},                    // new chart database name
    {"FormCCErrorReport", "TFormCCErrorReport", formcreation::CreateFormCCErrorReport}, // import error report
    {"FormCC", "TFormCC", formcreation::CreateFormCC},                                  // chart library
    {"OstrelAIOInspector", "TOstrelAIOInspector",
     formcreation::CreateOstrelAIOInspector},                               // information overlay notices
    {"ZocDlg", "TZocDlg", formcreation::CreateZocDlg},                      // zone-of-confidence table
    {"ScreenDlg", "TScreenDlg", formcreation::CreateScreenDlg},             // screenshots
    {"EtaList", "TEtaList", formcreation::CreateEtaList},                   // waypoint ETA list
    {"FormReadme", "TFormReadme", nullptr},                                 // readme viewer
    {"CIMainWin", "TCIMainWin", formcreation::CreateChartLoader},           // chart loader
    {"ViewGroupsDlg", "TViewGroupsDlg", formcreation::CreateViewGroupsDlg}, // chart viewing groups
    {"Manage450Win", "TManage450Win", formcreation::CreateManage450Win},    // IEC 61162-450 network utilities
    {"DngHighlightDlg", "TDngHighlightDlg", formcreation::CreateDngHighlightDlg}, // danger highlights
    {"FormReport", "TFormReport", CreateFormReport}, // route and chart report viewer
    {"DefaultsWin", "TDefaultsWin",
     formcreation::CreateDefaultsWin}, // factory defaults and user settings files
};

// Creates every window that has a constructor, in table order; returns them in that order.
std::vector<QWidget*> CreateForms();
