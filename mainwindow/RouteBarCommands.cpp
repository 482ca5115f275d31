// Route commands of the route bar: the two slots, swap, print, check, delete, copy, undo, reverse, add and
// pick. The window's handlers forward to the bar's controller, which runs them (print excepted).
#include "chartengine/MapView.h"
#include "common/ButtonPairs.h"
#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "mainwindow/RouteCheckRows.h"
#include "mainwindow/RouteCopy.h"
#include "mainwindow/RouteMonitorQuestions.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "platform/win/ProgramFolder.h"
#include "routes/RouteMonitoring.h"
#include "routes/RouteMonitoringState.h"
#include "routes/RouteSnapshotSave.h"
#include "routes/RouteSnapshotState.h"
#include "routing/SWRoutingDlg.h"
#include "routing/SWRoutingManager.h"
#include "safety/AlarmDlg.h"
#include "safety/RouteCheckStart.h"
#include "sensors/TrackControlState.h"
#include "settings/HighlightNotices.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"
#include "state/CursorModes.h"
#include "state/CursorRows.h"
#include "state/MainIniValues.h"
#include "state/MainWindowState.h"
#include "state/RouteCommandState.h"
#include "state/RouteRecords.h"
#include "state/ToolWindowLookup.h"
#include "state/UiColours.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/TDbObj.h"
#include "voyage/FormReport.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <cstring>

namespace {

// Questions of the route commands; the language file may give them in the operator's language.
QString RouteText(int key, const char* fallback)
{
    return FromCp1252(LanguageText("RouteCommands", key, fallback));
}

// A question of an operator's command, asked where the pointer is put near the middle of the window.
int Ask(TForm1* form, const QString& text, const QString& caption, unsigned buttons)
{
    if (form) {
        // In a 1280 by 800 window the centre is (640, 400), so the pointer goes to (615, 460) in
        // window coordinates. With no form the pointer stays where it is.
        const QPoint centre((form->width() + 1) / 2, (form->height() + 1) / 2);
        QCursor::setPos(form->mapToGlobal(QPoint(centre.x() - 25, centre.y() + 60)));
    }
    return ShowMessageBox(form, text, caption, buttons | MB_ICONQUESTION | MB_TASKMODAL | MB_TOPMOST);
}

// Compares addresses, not contents: pass the slot itself, never a copy of its record. Whatever is
// not &SecondaryRoute counts as route 1.
int SlotNumber(const R_typ* route)
{
    return route == &SecondaryRoute ? 2 : 1;
}

QString RouteName(const R_typ& route)
{
    // strnlen stops at the end of the field, so a name that fills it without a terminating zero is
    // still read within bounds.
    return QString::fromLatin1(route.name, static_cast<int>(strnlen(route.name, sizeof route.name)));
}

// The value of a tag line ("{SW}name") of a route's notes; empty when absent.
std::string TagValue(const std::string& notes, const char* tag)
{
    // Takes the first occurrence of the tag and reads to the end of that line. Notes holding
    // "{SW}plan 7 " and a line break give "plan 7": the four tag characters are skipped, and
    // spaces, though not tabs, are trimmed at both ends.
    const std::size_t at = notes.find(tag);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + std::strlen(tag);
    const std::size_t end = notes.find_first_of("\r\n", from);
    std::string value = notes.substr(from, end == std::string::npos ? std::string::npos : end - from);
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    while (!value.empty() && value.front() == ' ')
        value.erase(0, 1);
    return value;
}

// The routing request and response of a deleted route; a tag that would leave the folder is ignored.
void DeleteRoutingFiles(const std::string& tag)
{
    // The tag comes from the notes stored with the route and becomes part of a file name, so an
    // empty one or one with a separator, a colon or ".." deletes nothing. The tag "plan7" removes
    // plan7.req and plan7.rsp in the Routing folder, each only if it exists.
    if (tag.empty() || tag.find_first_of("/\\:") != std::string::npos || tag.find("..") != std::string::npos)
        return;
    const QDir routing(QDir(ProgramFolderPath()).filePath(QStringLiteral("Routing")));
    for (const char* extension : {".req", ".rsp"}) {
        const QString file = routing.filePath(QString::fromStdString(tag + extension));
        if (QFile::exists(file))
            QFile::remove(file);
    }
}

// Called whenever a slot is emptied or gets another route, so that the old dangers do not stand
// against the new one. Once the chosen slot has no rows, RefreshButtons turns the check button
// back to its unchecked picture.
void ClearShownRouteCheck(R_typ* route)
{
    if (g_map)
        g_map->ClearRouteCheckResults(0);
    ClearRouteCheckRows(SlotNumber(route));
}

} // namespace

// Needs the bar's buttons, so it has to run after CreateRouteBar. It hangs the press handlers on
// Pick and Add, hands the monitoring code its questions and actions as hooks, and builds the panel
// that a route check shows and hides.
void TForm1::CreateRouteCommands()
{
    btnPickRt->mouseDown = [this](int button) { btnPickRtMouseDown(button); };
    btnAddRt->mouseDown = [this](int button) { btnAddRtMouseDown(button); };
    btnRtDng->setToolTip(FromCp1252(LanguageText("BtnHint", "23b", "Check the route")));
    // A monitored route is dropped only when the operator agrees.
    RouteMonitorHooks hooks;
    // The route's name is the caption of the question. Only Yes lets the route go; every other
    // result keeps it monitored.
    hooks.confirmDropRoute = [](const std::string& name) {
        const QString text = FromCp1252(LanguageText("AuxText", 17, "Stop monitoring the route?"));
        return Ask(Form1, text, QString::fromStdString(name), MB_YESNO) == IDYES;
    };
    hooks.setChartScale = &ApplyWaypointChartScale;
    // The delete works on CurrentRoute, whichever slot that is at the time of the call, and asks
    // its own question first.
    hooks.deleteRoute = [this] { RtDelExecute(nullptr); };
    hooks.askRejoinRoute = [] {
        return AskToRejoinRoute(Form1, Form1 ? QPoint(Form1->MainWindowCentreX, Form1->MainWindowCentreY)
                                             : QPoint());
    };
    SetRouteMonitorHooks(hooks);

    // The panel over the chart that names the route being checked.
    auto* checkPanel = new QLabel(MapPanel ? MapPanel : this);
    checkPanel->setObjectName(QStringLiteral("CheckPanel"));
    checkPanel->setAlignment(Qt::AlignCenter);
    checkPanel->setFrameShape(QFrame::Box);
    checkPanel->setMargin(6);
    checkPanel->hide();
    // The panel goes with the chart it lies on; the route bar's hooks may outlive it.
    QPointer<QLabel> panel(checkPanel);
    routeBarController.RouteCheckStart.showPanel = [panel](const std::string& caption) {
        QLabel* checkPanel = panel;
        if (!checkPanel)
            return;
        // The colours are read at each showing, so the panel follows a change of the caution
        // colours made since the last check.
        QPalette palette = checkPanel->palette();
        palette.setColor(QPalette::Window, ToQColor(UiColours.CautionPair.background));
        palette.setColor(QPalette::WindowText, ToQColor(UiColours.CautionPair.text));
        checkPanel->setPalette(palette);
        checkPanel->setAutoFillBackground(true);
        checkPanel->setText(QString::fromLatin1(caption));
        // The size must be fitted to the new caption before the move, which centres by width: a
        // panel 200 wide on a chart 1000 wide goes to x = 400.
        checkPanel->adjustSize();
        if (const QWidget* chart = checkPanel->parentWidget())
            checkPanel->move((chart->width() - checkPanel->width()) / 2, 8);
        checkPanel->show();
        checkPanel->raise();
        // Paints at once instead of waiting for the event loop, so the caption can be seen even if
        // the work that follows keeps the loop from running.
        checkPanel->repaint();
    };
    routeBarController.RouteCheckStart.hidePanel = [panel] {
        if (panel)
            panel->hide();
    };
}

// Sets the starting slot directly instead of through ChooseSlot, so no dialog or chart is touched.
// The controller uses CurrentRoute without a null test, so it must point at one of the two slots
// before a command runs.
void TForm1::LoadRouteCommandInitials()
{
    CurrentRoute = &PrimaryRoute;
    btnR1->setChecked(true);
    btnR2->setChecked(false);
    routeBarController.RtDngGlyph = kRtDngNotChecked;
}

bool TForm1::ResetRouteMonitoring()
{
    return routeBarController.ResetRouteMonitoring();
}

void TForm1::RouteExecute(QObject* sender)
{
    routeBarController.OpenOrClose(sender);
}

void TForm1::Rt1Execute(QObject*)
{
    routeBarController.ChooseSlot(1);
}

void TForm1::Rt2Execute(QObject*)
{
    routeBarController.ChooseSlot(2);
}

void TForm1::RtSwapExecute(QObject* sender)
{
    routeBarController.Swap(sender);
}

void TForm1::RtPrintExecute(QObject*)
{
    QWidget* report = FindToolWindow("FormReport");
    // The button is checkable and has already changed when the click arrives: unchecked here means
    // that this press closes the report.
    if (!btnPrintRt->isChecked()) {
        if (report)
            report->hide();
        return;
    }
    ShowRouteList();
    const QString first = RouteName(PrimaryRoute);
    const QString second = RouteName(SecondaryRoute);
    // Two named routes give "A /--/ B" and a named route 1 alone gives its own name. If only route
    // 2 has a name, the general title stays.
    QString title = QStringLiteral("Waypoint list");
    if (!first.isEmpty() && !second.isEmpty())
        title = QStringLiteral("%1 /--/ %2").arg(first, second);
    else if (!first.isEmpty())
        title = first;
    if (report) {
        report->hide();
        report->setWindowTitle(title);
        // The window was found by name, so the report type and colours are set only when it is the
        // FormReport object itself.
        if (FormReport && report == FormReport) {
            FormReport->SetReportType(kRouteReport);
            PassReportColours();
        }
        report->show();
    }
}

void TForm1::btnRtDngClick(QObject*)
{
    routeBarController.CheckOrShowDangers();
}

void TForm1::RtDelExecute(QObject*)
{
    routeBarController.Delete();
}

void TForm1::RtCopyExecute(QObject*)
{
    routeBarController.Copy();
}

void TForm1::btnRtUndoClick(QObject*)
{
    routeBarController.Undo();
}

void TForm1::btnRtBackExecute(QObject*)
{
    routeBarController.Reverse();
}

void TForm1::RtAddExecute(QObject* sender)
{
    routeBarController.Add(sender);
}

void TForm1::RtSelectExecute(QObject* sender)
{
    routeBarController.Pick(sender);
}

void TForm1::btnPickRtMouseDown(int button)
{
    // Flips the choice only if Pick is already down at the time of the press, so the press that
    // starts a pick leaves it alone. Add's handler flips the same flag.
    if (button == 1 && btnPickRt->isChecked()) {
        cursorModes.show_all_routes_select = !cursorModes.show_all_routes_select;
        ChartRedrawPending = true;
    }
}

void TForm1::btnAddRtMouseDown(int button)
{
    if (button == 1 && btnAddRt->isChecked()) {
        cursorModes.show_all_routes_select = !cursorModes.show_all_routes_select;
        ChartRedrawPending = true;
    }
}

// Drops the monitoring of route 1 and clears what was shown for it. On false the monitoring goes
// on, and the callers must leave the route as it is.
bool RouteBarController::ResetRouteMonitoring()
{
    TForm1& f = form_;
    // The :: is needed: without it the method would call itself instead of the monitoring code's
    // function. After a refusal the three buttons are released, as the command they stand for does
    // not go ahead.
    if (!::ResetRouteMonitoring()) {
        for (PressButton* b : {f.btnDrawRt, f.btnPickRt, f.btnAddRt})
            b->setChecked(false);
        return false;
    }
    if (f.pnChkWp)
        f.pnChkWp->hide();
    SetToolWindowVisible("EtaList", false);
    if (g_map)
        g_map->ClearRouteCheckResults(1);
    ClearRouteCheckRows(1);
    updateHighlightNotices();
    return true;
}

// Opens a hidden bar; on a visible one it takes a step towards closing. With both slots filled,
// the first press empties route 2 and leaves the bar open, and the second asks to drop route 1 and
// hides the bar if that is granted. A null sender means that no button was pressed.
void RouteBarController::OpenOrClose(QObject* sender)
{
    TForm1& f = form_;
    MirrorTwin(sender, f.RouteBtn, f.RouteBtn2);
    SetToolWindowVisible("DbObj", false);
    f.MoveDataDeleteToCopyIn();
    f.UpdateDataPage();

    if (!f.RouteBar->isVisible()) {
        SetPair(f.RouteBtn, f.RouteBtn2, true);
        // An open symbol or line bar is finished before the route bar takes its place.
        if (f.SymbBar && f.SymbBar->isVisible()) {
            f.btnSyOk->setChecked(true);
            f.SyOkExecute(nullptr);
            f.SymbBar->hide();
            if (f.SymbSelection)
                f.SymbSelection->hide();
            f.SymbSelBtn->setChecked(false);
        }
        if (f.LineBar && f.LineBar->isVisible()) {
            f.btnLiOk->setChecked(true);
            f.LiOkExecute(nullptr);
            f.LineBar->hide();
        }
        // Set before the bar is shown, so the first SecondTick that finds it visible counts from
        // the full time.
        RouteBarIdleCountdown = kRouteBarIdleSeconds;
        f.RouteBar->show();
        f.RouteBar->raise();
        f.ArrangeToolWindows();
        // The position is read after ArrangeToolWindows, so the pointer lands on the Pick button
        // where the bar now stands. With the bar at (0, 100) and the button at y = 40 it goes to
        // (12, 156).
        QCursor::setPos(f.mapToGlobal(QPoint(f.RouteBar->x() + 12, f.RouteBar->y() + f.btnPickRt->y() + 16)));
        cursorModes.EditModeActive = false;
        // A route still in slot 1 but not monitored is taken up again: the request makes a later
        // RouteRefreshStep recompute it and call StartRouteMonitoring.
        if (!RouteMonitor.RouteMonitoringOn && PrimaryRoute.id != 0)
            RouteRefreshRequest = true;
        SetPair(f.QueryBtn, f.QueryBtn2, false);
        cursorModes.ChartTools.queryMode = false;
        SetToolWindowVisible("CM93Inspector", false);
        SetToolWindowVisible("OstrelAIOInspector", false);
        f.SetUiPalette(4);
        cursorModes.CursorActionMode = 0;
        cursorModes.InfoPromptPending = false;
        // Buttons left as they stood when the bar closed would refuse the first press.
        RefreshButtons();
        return;
    }

    cursorModes.EditModeActive = false;
    // Has to come before ChooseSlot below, which moves CurrentRoute: the slot to release is the
    // one that was chosen until now.
    CurrentRoute->inUse = 0;
    if (f.btnR2->isChecked()) {
        f.btnR1->setChecked(true);
        ChooseSlot(1);
    }
    if (SecondaryRoute.id != 0) {
        // Route 2 goes first; a second press closes the bar.
        SecondaryRoute.id = 0;
        SecondaryRoute.mode = kRouteEmpty;
        SecondaryRoute.inUse = 0;
        ClearRouteCheckRows(2);
        // The press has toggled the button, but the bar stays open, so both twins are set down
        // again.
        SetPair(f.RouteBtn, f.RouteBtn2, true);
    } else if (PrimaryRoute.id == 0) {
        f.RouteBar->hide();
    } else if (ResetRouteMonitoring()) {
        CurrentRoute->inUse = 0;
        f.RouteBar->hide();
        f.ArrangeToolWindows();
    } else if (sender) {
        // The operator kept the monitored route, so the bar stays open and its buttons stay down.
        SetPair(f.RouteBtn, f.RouteBtn2, true);
    }
    ChartRedrawPending = true;
    cursorModes.EnteredPointCount = 0;
    // A pick or add still waiting for a route ends here, and its buttons and chart tool flags are
    // released with it.
    if (cursorModes.EditedObjectKind != 0) {
        cursorModes.EditedObjectKind = 0;
        for (PressButton* b : {f.btnDelRt, f.btnPickRt, f.btnAddRt})
            b->setChecked(false);
        cursorModes.ChartTools.pickRouteDown = cursorModes.ChartTools.addRouteDown = false;
    }
    f.UpdateDataPage();
    SetToolWindowVisible("AlarmDlg", false);
}

// Makes slot 2 current for the value 2 and slot 1 for any other value. Both buttons are set here,
// so callers need not do it; setChecked does not emit clicked, so the commands are not called
// again.
void RouteBarController::ChooseSlot(int slot)
{
    TForm1& f = form_;
    SetToolWindowVisible("WpDlg", false);
    CurrentRoute = slot == 2 ? &SecondaryRoute : &PrimaryRoute;
    (slot == 2 ? f.btnR2 : f.btnR1)->setChecked(true);
    (slot == 2 ? f.btnR1 : f.btnR2)->setChecked(false);
    SetToolWindowVisible("AlarmDlg", false);
    RouteBarIdleCountdown = kRouteBarIdleSeconds;
    // The chart and the routing dialog keep their own idea of the chosen slot and must be told of
    // each change.
    if (g_map)
        g_map->SetShownRouteCheck(slot);
    if (RoutingManager() && SWRoutingDlg)
        SWRoutingDlg->SetActiveRoute(slot);
}

// Exchanges the contents of the two slots and starts monitoring afresh on the new route 1. The
// question comes only for an operator's press while a route is monitored; a null sender swaps
// without asking.
void RouteBarController::Swap(QObject* sender)
{
    TForm1& f = form_;
    SetToolWindowVisible("WpDlg", false);
    if (RouteMonitor.RouteMonitoringOn && sender &&
        Ask(&f, RouteText(1, "Exchange route 1 and route 2?"), QStringLiteral("???"), MB_YESNO) != IDYES)
        return;
    TrackControl.TrackButtonHoldOff = 3;
    SetToolWindowVisible("AlarmDlg", false);
    if (g_map) {
        g_map->BeginUpdate();
        g_map->SwapRouteCheckResults();
    }
    // With route 2 chosen, slot 1 becomes current and then receives that very route, so the
    // operator stays with the same route. With route 1 chosen, the slot stays and the route in it
    // changes.
    if (f.btnR2->isChecked()) {
        f.btnR1->setChecked(true);
        ChooseSlot(1);
    }
    if (g_map)
        g_map->EndUpdate();
    SwapRoutes(PrimaryRoute, SecondaryRoute);
    if (AlarmDlg)
        AlarmDlg->SwapRouteResults();
    if (RoutingManager() && SWRoutingDlg)
        SWRoutingDlg->SwapRoutes();
    SetToolWindowVisible("WpPanel", false);
    if (g_map)
        g_map->SetDangerHighlight(MainIniValues.AgndHighlightFlags, MainIniValues.RouteHighlightFlags);
    ChartRedrawPending = true;
    // The start below must not take the former route 1's monitoring as still running.
    // ResetRouteMonitoring is not used, as it could ask a second question.
    RouteMonitor.RouteMonitoringOn = false;
    StartRouteMonitoring();
    ChartRedrawPending = true;
    RouteBarIdleCountdown = kRouteBarIdleSeconds;
}

void RouteBarController::CheckOrShowDangers()
{
    TForm1& f = form_;
    // RefreshButtons sets this glyph from the rows of the chosen slot. Without rows the press
    // starts a check; with rows it opens or closes the list.
    if (RtDngGlyph == kRtDngNotChecked) {
        CheckRoute(g_map, RouteCheckStart);
        f.btnRtDng->setChecked(false);
        return;
    }
    if (AlarmDlg) {
        // Set before the dialog is shown, so that it opens on the chosen slot's results.
        AlarmDlg->resultSource = CurrentRoute == &PrimaryRoute ? 1 : 2;
        AlarmDlg->setVisible(!AlarmDlg->isVisible());
    }
    // The button follows the dialog, and stays up when there is none.
    f.btnRtDng->setChecked(AlarmDlg && AlarmDlg->isVisible());
}

// Deletes the route in the current slot from the store once the operator agrees. With an empty
// slot it starts a pick instead, and CursorActionMode 2 marks that the route picked next is the
// one to delete.
void RouteBarController::Delete()
{
    TForm1& f = form_;
    cursorModes.EditModeActive = true;
    R_typ& r = *CurrentRoute;
    if (r.id != 0) {
        const bool yes = Ask(&f, FromCp1252(LanguageText("AuxText", "9", "Delete the route?")), RouteName(r),
                             MB_YESNO) == IDYES;
        if (yes) {
            // The snapshot has to be saved while the route still exists.
            SaveRouteSnapshot(3, "delete", ProgramFolderPath());
            const auto id = static_cast<std::int32_t>(r.id);
            // The notes are read before the route is deleted, since they name the routing files
            // that go with it.
            DeleteRoutingFiles(TagValue(DbObj.ReadObjectNotes(id, 1), "{SW}"));
            DbObj.DeleteUserObject(kObjRoute, id);
            if (RouteCommand.LastActiveRouteId == id)
                RouteCommand.LastActiveRouteId = 0;
        }
        // A No normally leaves the slot as it was; with the DbObj window open the slot is emptied
        // all the same, while the stored route remains.
        if (yes || ToolWindowVisible("DbObj")) {
            r.id = 0;
            cursorModes.EnteredPointCount = 0;
            r.mode = kRouteEmpty;
            ChartRedrawPending = true;
            TrackControl.RouteOutputCountdown = 0;
            if (&r == &PrimaryRoute)
                TrackControl.TrackButtonHoldOff = 3;
            ClearShownRouteCheck(&r);
            f.ApplyDisplaySettings();
        }
        f.btnDelRt->setChecked(false);
        cursorModes.CursorActionMode = 0;
        cursorModes.EditModeActive = false;
    } else {
        // An empty slot: the next pick chooses the route to delete.
        cursorModes.CursorActionMode = 2;
    }
    if (cursorModes.CursorActionMode == 2) {
        // Pick sets the purpose only when it has a sender, so it is set here for the null one.
        SelectionPurpose = 2;
        Pick(nullptr);
        // Must follow Pick, which marks the slot as in use.
        r.inUse = 0;
    }
    RouteBarIdleCountdown = kRouteBarIdleSeconds;
}

void RouteBarController::Copy()
{
    TForm1& f = form_;
    if (Ask(&f, FromCp1252(LanguageText("AuxText", "13", "Store a copy of the route?")),
            QStringLiteral("???"), MB_OKCANCEL) != IDOK) {
        f.btnCopyRt->setChecked(false);
        return;
    }
    const std::int32_t id = StoreRouteCopy(*CurrentRoute, cursorModes.RouteForward);
    // An id of 0 means that nothing was stored, and the slot keeps its route. Otherwise the slot
    // takes the copy's id, so later commands work on the copy, and its order counts as forward
    // from here on.
    if (id != 0) {
        SetToolWindowVisible("QueryDlg", true);
        CurrentRoute->id = static_cast<std::uint32_t>(id);
        cursorModes.RouteForward = true;
    }
    f.btnCopyRt->setChecked(false);
    RouteBarIdleCountdown = kRouteBarIdleSeconds;
}

void RouteBarController::Reverse()
{
    R_typ& r = *CurrentRoute;
    // Kept because dropping the monitoring may clear the slot's id, and the id is needed to load
    // the route again. It is put back below.
    const std::uint32_t id = r.id;
    if (&r == &PrimaryRoute && !ResetRouteMonitoring())
        return;
    r.id = id;
    r.count = 0;
    if (&r == &PrimaryRoute)
        TrackControl.TrackButtonHoldOff = 2;
    r.mode = kRouteEmpty;
    ClearShownRouteCheck(&r);
    cursorModes.RouteForward = !cursorModes.RouteForward;
    RtDngGlyph = kRtDngNotChecked;
    r.inUse = 1;
    // The route comes back from the store in the new order.
    if (r.id != 0) {
        // The flag has already been flipped: the first press makes RouteForward false and asks for
        // the reversed order with true, the next one asks for the stored order with false.
        RequestStoredRoute(r, static_cast<std::int32_t>(r.id), !cursorModes.RouteForward, {});
        LoadStoredRoute(r, static_cast<std::int32_t>(r.id), nullptr);
    }
    // Lets RouteRefreshStep recompute the route and restart the monitoring that was dropped above.
    RouteRefreshRequest = true;
    ChartRedrawPending = true;
    RouteBarIdleCountdown = kRouteBarIdleSeconds;
}

void RouteBarController::Add(QObject* sender)
{
    TForm1& f = form_;
    // A second press while a route is awaited ends the entry instead of starting another.
    if (sender && f.btnAddRt->isChecked() && cursorModes.EditedObjectKind == 2) {
        Finish(sender);
        return;
    }
    R_typ& r = *CurrentRoute;
    cursorModes.EditModeActive = true;
    // Read before the id is cleared, to remember which route the slot held. Pick stores 0 here, as
    // it starts from nothing.
    PreviousRouteId = static_cast<std::int32_t>(r.id);
    r.id = 0;
    r.mode = kRouteEmpty;
    ClearShownRouteCheck(&r);
    r.inUse = 1;
    cursorModes.EditedObjectKind = 2;
    cursorModes.ChartTools.addRouteDown = f.btnAddRt->isChecked();
    SelectionPurpose = 2;
    RouteMonitor.EtaWaypoint = -1;
    SetToolWindowVisible("DbObj", true);
    ChartRedrawPending = true;
    RouteBarIdleCountdown = kRouteBarIdleSeconds;
}

void RouteBarController::Pick(QObject* sender)
{
    TForm1& f = form_;
    R_typ& r = *CurrentRoute;
    // Comes first, so a refusal leaves the slot and any pending pick untouched.
    if (&r == &PrimaryRoute && !ResetRouteMonitoring())
        return;
    if (cursorModes.EditedObjectKind == 2) {
        // A pick is pending already: a second press ends it without a route chosen.
        cursorModes.EditedObjectKind = 0;
        cursorModes.ChartTools.pickRouteDown = cursorModes.ChartTools.addRouteDown = false;
        cursorModes.EditModeActive = false;
        RouteBarIdleCountdown = kRouteBarIdleSeconds;
        return;
    }
    cursorModes.EditModeActive = true;
    PreviousRouteId = 0;
    r.id = 0;
    cursorModes.RouteForward = true;
    RouteMonitor.EtaWaypoint = -1;
    r.count = 0;
    r.mode = kRouteEmpty;
    r.extraCount = 0;
    ClearShownRouteCheck(&r);
    r.inUse = 1;
    r.changed = 0;
    cursorModes.EditedObjectKind = 2;
    cursorModes.ChartTools.pickRouteDown = f.btnPickRt->isChecked();
    if (sender)
        SelectionPurpose = 2;
    SetToolWindowVisible("DbObj", true);
    ChartRedrawPending = true;
    // The whole array is cleared, not just the first count entries, so no waypoint of the former
    // route is left behind.
    for (WP_typ& w : r.wp)
        w = WP_typ{};
    RouteBarIdleCountdown = kRouteBarIdleSeconds;
}
