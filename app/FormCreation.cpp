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

namespace formcreation {

// Makes the program's windows and returns them in one fixed order. CreateForms walks
// FormCreationOrder and calls each row's function, which builds its window with new and hands back
// the pointer. Some functions also store it in a global such as CIMainWin or AlarmList, through
// which other code reaches the window. Row order matters: a constructor may use windows from
// earlier rows, and links to later ones have to be looked up when they are used. ProgramEntry
// deletes the returned windows in reverse order.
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
    // The library window comes six rows before the chart loader, so CIMainWin is normally still
    // null here. The two lambdas below therefore capture nothing and read the global on each call;
    // copying the pointer now would keep the null.
    auto* window = new TFormCC();
    // The chart library reaches the loader window through these.
    window->ChartLibraryLoader.showLoader = ShowChartLoader;
    // False means there was no loader to ask. True means only that the request was handed on,
    // since nothing DeleteCell might report is passed back.
    window->ChartLibraryLoader.deleteCell = [](const std::string& database, const std::string& cell) {
        if (!CIMainWin)
            return false;
        CIMainWin->DeleteCell(database, cell);
        return true;
    };
    // The importer belongs to the loader's progress window, so callers must expect null until the
    // loader exists and ask again instead of keeping an early answer.
    window->ChartLibraryLoader.importer = [] {
        return CIMainWin ? CIMainWin->LoadProgress.g_s57Importer : nullptr;
    };
    return window;
}

// Must stay ahead of CreateAlarmList in the table (row 17 against row 25), because the list is
// linked to the AlarmDlg global at the moment the list is made.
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
    // The three functions are only stored here, not called. The editor is row 15 and the report
    // viewer row 53, so the editor's constructor must not use them to reach that viewer.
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
    // The global is set before linking. With AlarmDlg null the link is skipped without a message
    // and this function does not try again, so a changed row order would show only as a missing
    // link.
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

// The row calls this window DbObj, and that is the object name CreateForms gives it if it has
// none, although the class built here is TDbObjDlg. The row's className is not read when windows
// are created.
QWidget* CreateDbObjDlg()
{
    return new TDbObjDlg();
}

QWidget* CreateAisListDlg()
{
    return new TAisListDlg();
}

// This is the last row, so its constructor may use the windows of all the rows before it.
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

} // namespace formcreation

// Rows with a null create are skipped, so the result is shorter than the table: 54 rows, 10 of
// them without a function, give 44 pointers. An index into the result is therefore not a row
// number. The caller takes over the pointers.
std::vector<QWidget*> CreateForms()
{
    std::vector<QWidget*> created;
    for (const FormCreationEntry& entry : FormCreationOrder)
        if (entry.create) {
            // A name the window set itself is kept; only an empty one is filled from the row. A
            // null result gets no name but is still added to the list, where a later delete does
            // nothing.
            QWidget* form = entry.create();
            // The main window's layout finds each window by the name of its instance.
            if (form && form->objectName().isEmpty())
                form->setObjectName(QString::fromLatin1(entry.instance));
            created.push_back(form);
        }
    return created;
}
