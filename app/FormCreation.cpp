// The windows of the program in their creation order.
#include "app/FormCreation.h"
#include "mainwindow/CreateMainWindow.h"

#include "aio/inspector/OstrelAIOInspector.h"
#include "alerts/AlarmList.h"
#include "chartlibrary/FormCC.h"
#include "chartlibrary/FormCCErrorReport.h"
#include "mainwindow/PositionDlg.h"
#include "net450/Manage450Win.h"
#include "overlays/CM93Inspector.h"
#include "overlays/ObjPic.h"
#include "presentation/DngHighlightDlg.h"
#include "routes/DlgFileEdit.h"
#include "routes/EtaList.h"
#include "routing/SWRoutingDlg.h"
#include "safety/AlarmDlg.h"
#include "targets/ArpaDlg.h"
#include "tools/APForm.h"
#include "tools/BrgList.h"
#include "tools/DBexport.h"
#include "tools/DockingForm.h"
#include "tools/MarCalc.h"
#include "tools/NavtexDlg.h"
#include "tools/PiracyInfo.h"
#include "tools/SupplementaryDlg.h"
#include "tools/TideWin.h"
#include "userdb/DlgCopy.h"
#include "userdb/QueryDlg.h"
#include "voyage/EncUsage.h"
#include "voyage/FormReport.h"
#include "windows/chartloader/TCIMainWin.h"
#include "windows/overlays/Int1Dic.h"
#include "windows/overlays/LegendWindow.h"
#include "windows/overlays/ScreenDlg.h"
#include "windows/overlays/ZocDlg.h"
#include "windows/presentation/ViewGroupsDlg.h"
#include "windows/routes/CRoutesDlg.h"
#include "windows/routes/SarDlg.h"
#include "windows/sensors/SetupPort.h"
#include "windows/settings/DefaultsWin.h"
#include "windows/targets/AisListDlg.h"
#include "windows/targets/SimDlg.h"
#include "windows/targets/TrackDlg.h"
#include "windows/userdb/DbObjDlg.h"
#include "windows/userdb/SymbDlg.h"
#include "windows/voyage/AisDbDlg.h"
#include "windows/voyage/ReplayDlg.h"

#include <QWidget>

namespace {

QWidget* CreateChartLoader()
{
    CIMainWin = new TCIMainWin();
    return CIMainWin;
}

QWidget* CreateFormCCErrorReport()
{
    return new TFormCCErrorReport();
}

QWidget* CreateFormCC()
{
    return new TFormCC();
}

QWidget* CreateAlarmDlg()
{
    return new TAlarmDlg();
}

QWidget* CreateSarDlg()
{
    return new TSarDlg();
}

QWidget* CreateCM93Inspector()
{
    return new TCM93Inspector();
}

QWidget* CreateCRoutesDlg()
{
    return new TCRoutesDlg();
}

QWidget* CreateDlgFileEdit()
{
    auto* window = new TDlgFileEdit();
    window->Reports.printRouteReport = PrintRouteReport;
    window->Reports.saveRoutePdf = SaveRoutePdf;
    window->Reports.writeEncUsageLog = WriteEncUsageLog;
    return window;
}

QWidget* CreateDockingForm()
{
    DockingForm = new TDockingForm();
    return DockingForm;
}

QWidget* CreateAPForm()
{
    APForm = new TAPForm();
    return APForm;
}

QWidget* CreateAlarmList()
{
    AlarmList = new TAlarmList();
    // The anti-grounding alerts window is made before the list.
    if (AlarmDlg)
        AlarmDlg->LinkAlertList(*AlarmList);
    return AlarmList;
}

QWidget* CreateObjPic()
{
    return new TObjPic();
}

QWidget* CreateZocDlg()
{
    return new TZocDlg();
}

QWidget* CreateScreenDlg()
{
    return new TScreenDlg();
}

QWidget* CreateReplayDlg()
{
    return new TReplayDlg();
}

QWidget* CreateAisDbDlg()
{
    return new TAisDbDlg();
}

QWidget* CreateSymbDlg()
{
    return new TSymbDlg();
}

QWidget* CreateDlgCopy()
{
    DlgCopy = new TDlgCopy();
    return DlgCopy;
}

QWidget* CreateEtaList()
{
    return new TEtaList();
}

QWidget* CreateSWRoutingDlg()
{
    return new TSWRoutingDlg();
}

QWidget* CreateViewGroupsDlg()
{
    return new TViewGroupsDlg();
}

QWidget* CreateDngHighlightDlg()
{
    return new TDngHighlightDlg();
}

QWidget* CreateManage450Win()
{
    // The window is the sensor input's Manage450Win from here on.
    return new TManage450Win(DisplayManage450Host());
}

QWidget* CreatePositionDlg()
{
    return new TPositionDlg();
}

QWidget* CreateTideWin()
{
    return new TTideWin();
}

QWidget* CreateSupplementaryDlg()
{
    return new TSupplementaryDlg();
}

QWidget* CreateOstrelAIOInspector()
{
    return new TOstrelAIOInspector();
}

QWidget* CreateDlgDBexport()
{
    return new TdlgDBexport();
}

QWidget* CreatePiracyInfo()
{
    return new TPiracyInfo();
}

QWidget* CreateMarCalc()
{
    return new TMarCalc();
}

QWidget* CreateBrgList()
{
    return new TBrgList();
}

QWidget* CreateNavtexDlg()
{
    return new TNavtexDlg();
}

QWidget* CreateSetupPort()
{
    return new TSetupPort();
}

QWidget* CreateQueryDlg()
{
    return new TQueryDlg();
}

QWidget* CreateDbObjDlg()
{
    return new TDbObjDlg();
}

QWidget* CreateAisListDlg()
{
    return new TAisListDlg();
}

QWidget* CreateDefaultsWin()
{
    DefaultsWin = new TDefaultsWin();
    return DefaultsWin;
}

QWidget* CreateLegend()
{
    Legend = new TLegend();
    return Legend;
}

QWidget* CreateInt1Dic()
{
    Int1Dic = new TInt1Dic();
    return Int1Dic;
}

QWidget* CreateArpaDlg()
{
    return new TArpaDlg();
}

QWidget* CreateTrackDlg()
{
    return new TTrackDlg();
}

QWidget* CreateSimDlg()
{
    return new TSimDlg();
}

} // namespace

// A window's constructor may use the windows above it and none below it. Windows of subsystems that are
// not built yet have no constructor here and are not created.
const FormCreationEntry FormCreationOrder[kFormCount] = {
    {"Form1", "TForm1", CreateMainWindow},                  // main window: chart, tool bars, timers, sockets
    {"SymbDlg", "TSymbDlg", CreateSymbDlg},                 // display filter of user symbols and lines
    {"ArpaDlg", "TArpaDlg", CreateArpaDlg},                 // target data and AIS messages
    {"TrackDlg", "TTrackDlg", CreateTrackDlg},              // past track
    {"DbObj", "TDbObj", CreateDbObjDlg},                    // selection of user objects by name or number
    {"QueryDlg", "TQueryDlg", CreateQueryDlg},              // information on a picked object
    {"PositionDlg", "TPositionDlg", CreatePositionDlg},     // position entry
    {"SimDlg", "TSimDlg", CreateSimDlg},                    // simulated targets
    {"SarDlg", "TSarDlg", CreateSarDlg},                    // search patterns
    {"WpDlg", "TWpDlg", nullptr},                           // route waypoint table
    {"TideWin", "TTideWin", CreateTideWin},                 // tides and tidal streams
    {"CM93Inspector", "TCM93Inspector", CreateCM93Inspector}, // chart object inspector
    {"AisDbDlg", "TAisDbDlg", CreateAisDbDlg},              // AIS vessel register search
    {"ReplayDlg", "TReplayDlg", CreateReplayDlg},           // replay
    {"DlgFileEdit", "TDlgFileEdit", CreateDlgFileEdit},     // text editor for route lists
    {"SetupPort", "TSetupPort", CreateSetupPort},           // sensor inputs
    {"AlarmDlg", "TAlarmDlg", CreateAlarmDlg},              // anti-grounding alerts
    {"DockingForm", "TDockingForm", CreateDockingForm},     // docking conning
    {"Legend", "TLegend", CreateLegend},                    // chart legend
    {"MarCalc", "TMarCalc", CreateMarCalc},                  // maritime calculations
    {"ListDlg", "TListDlg", nullptr},                       // positions of a route or line
    {"FormMUModifiedBy", "TFormMUModifiedBy", nullptr},     // manual update respondent
    {"FormMUMessage", "TFormMUMessage", nullptr},           // manual update message
    {"Int1Dic", "TInt1Dic", CreateInt1Dic},                 // INT-1 dictionary
    {"AlarmList", "TAlarmList", CreateAlarmList},           // alert list
    {"APForm", "TAPForm", CreateAPForm},                    // autopilot panel
    {"RadarDlg", "TRadarDlg", nullptr},                     // radar overlay correction
    {"SupplementaryDlg", "TSupplementaryDlg", CreateSupplementaryDlg}, // supplementary data layers
    {"dlgDBexport", "TdlgDBexport", CreateDlgDBexport},     // chart database status export
    {"CRoutesDlg", "TCRoutesDlg", CreateCRoutesDlg},        // automatic route generation
    {"ObjPic", "TObjPic", CreateObjPic},                    // object pictures
    {"WeatherDlg2", "TWeatherDlg2", nullptr},               // weather
    {"DlgCopy", "TDlgCopy", CreateDlgCopy},                 // replace confirmation
    {"NavtexDlg", "TNavtexDlg", CreateNavtexDlg},           // NAVTEX messages
    {"AisListDlg", "TAisListDlg", CreateAisListDlg},        // target list
    {"PiracyInfo", "TPiracyInfo", CreatePiracyInfo},        // piracy incidents
    {"BrgList", "TBrgList", CreateBrgList},                 // bearing and range list
    {"SWRoutingDlg", "TSWRoutingDlg", CreateSWRoutingDlg},  // weather routing
    {"FormMU", "TFormMU", nullptr},                         // manual updates
    {"UpdateMsgDlg", "TUpdateMsgDlg", nullptr},             // update progress message
    {"FormCCNewDBName", "TFormCCNewDBName", nullptr},       // new chart database name
    {"FormCCErrorReport", "TFormCCErrorReport", CreateFormCCErrorReport}, // import error report
    {"FormCC", "TFormCC", CreateFormCC},                    // chart library
    {"OstrelAIOInspector", "TOstrelAIOInspector", CreateOstrelAIOInspector}, // information overlay notices
    {"ZocDlg", "TZocDlg", CreateZocDlg},                    // zone-of-confidence table
    {"ScreenDlg", "TScreenDlg", CreateScreenDlg},           // screenshots
    {"EtaList", "TEtaList", CreateEtaList},                 // waypoint ETA list
    {"FormReadme", "TFormReadme", nullptr},                 // readme viewer
    {"CIMainWin", "TCIMainWin", CreateChartLoader},         // chart loader
    {"ViewGroupsDlg", "TViewGroupsDlg", CreateViewGroupsDlg}, // chart viewing groups
    {"Manage450Win", "TManage450Win", CreateManage450Win},  // IEC 61162-450 network utilities
    {"DngHighlightDlg", "TDngHighlightDlg", CreateDngHighlightDlg},       // danger highlights
    {"FormReport", "TFormReport", CreateFormReport},        // route and chart report viewer
    {"DefaultsWin", "TDefaultsWin", CreateDefaultsWin},     // factory defaults and user settings files
};

std::vector<QWidget*> CreateForms()
{
    std::vector<QWidget*> created;
    for (const FormCreationEntry& entry : FormCreationOrder)
        if (entry.create) {
            QWidget* form = entry.create();
            // The main window's layout finds each window by the name of its instance.
            if (form && form->objectName().isEmpty())
                form->setObjectName(QString::fromLatin1(entry.instance));
            created.push_back(form);
        }
    return created;
}
