// Route exchange with the voyage-planning application.
#include "mainwindow/Form1.h"
#include "state/ChartViews.h"

#include "chartengine/MapView.h"
#include "common/ScaleControls.h"
#include "common/ButtonPairs.h"
#include "overlays/UserObjectLayer.h"
#include "platform/vcl/MessageBox.h"
#include "routes/WpDlg.h"
#include "routes/exchange/VeskelManager.h"
#include "safety/AlarmDlg.h"
#include "state/CursorModes.h"
#include "state/RouteRecords.h"
#include "state/ToolWindowLookup.h"
#include "userdb/RoutePointStore.h"
#include "userdb/StoredRouteLoad.h"
#include "userdb/UserObjectRecords.h"

#include <QCoreApplication>
#include <QFrame>
#include <QToolButton>

namespace {

void ShowExchangeError(QWidget* owner, const std::string& text)
{
    ShowMessageBox(owner, QString::fromStdString(text), QStringLiteral("Error"), MB_OK);
}

} // namespace

void TForm1::CreateRouteExchange()
{
    // Deleting a null pointer does nothing, so this serves the first call and also a repeated one,
    // which replaces the manager.
    delete routeExchange;
    routeExchange = new VeskelManager;
    routeExchange->ownWindow = static_cast<std::uint64_t>(QCoreApplication::applicationPid());
    // Received routes come back through this callback, which captures the window; the manager must
    // not call it after the window is gone.
    routeExchange->receiveRoutes = [this](const std::string& primary, const std::string& secondary,
                                          const GeoPoint& northEast, const GeoPoint& southWest) {
        ReceiveExchangeRoute(primary, secondary, northEast, southWest);
    };

    auto* button = new QToolButton(PelmoraPanel);
    button->setObjectName(QStringLiteral("sbPelmora"));
    button->setText(QStringLiteral("Pelmora"));
    button->setToolTip(QStringLiteral("Switch to Pelmora"));
    // Leaves 2 pixels free at each side: a panel 120 wide gives a button of 116. Without a panel
    // the width is 100.
    button->setGeometry(2, 2, PelmoraPanel ? PelmoraPanel->width() - 4 : 100, 24);
    sbPelmora = button;
    connect(button, &QToolButton::clicked, this, [this] { sbPelmoraClick(sbPelmora); });
}

void TForm1::LoadRouteExchangeInitials() {}

void TForm1::RouteExchangeSecondTick()
{
    // The countdown stands still while the other application is not running and goes on from the
    // same value later.
    if (!routeExchange || routeExchange->statusCountdown <= 0 || !routeExchange->IsAppRunning())
        return;
    // A countdown of 3 sends the status on the third counted tick; at 0 the test above stops
    // further sending until it is set again.
    if (--routeExchange->statusCountdown == 0)
        routeExchange->SendStatus();
}

namespace {

// A route drawing or edit in progress is ended as the route OK command ends it.
bool RouteEntryInProgress()
{
    return cursorModes.EditModeActive && CurrentRoute &&
           (CurrentRoute->mode == kRouteDrawn || CurrentRoute->mode == kRouteEdited);
}

void HideQueryAndWaypointDialogs()
{
    SetToolWindowVisible("QueryDlg", false);
    SetToolWindowVisible("WpDlg", false);
}

} // namespace

void TForm1::sbPelmoraClick(QObject*)
{
    if (!routeExchange || !routeExchange->appPresent)
        return;
    // Tested before anything is ended or hidden, so a refusal leaves the waypoint edit just as it
    // was.
    if (CurrentRoute && CurrentRoute->mode == kRouteEdited && cursorModes.DraggedWaypoint != 0) {
        ShowExchangeError(this, "Place the waypoint being edited before switching to Pelmora.");
        return;
    }
    // The entry is ended before the library is synchronised, so the exchange doesn't run in the
    // middle of a drawing or edit.
    if (RouteEntryInProgress())
        RtOkExecute(nullptr);
    HideQueryAndWaypointDialogs();
    // A failed synchronisation is reported but does not stop the switch; the other application is
    // still brought up.
    if (!routeExchange->SyncRouteLibrary())
        ShowExchangeError(this, routeExchange->TakeLastError());
    if (!routeExchange->ShowApp())
        ShowExchangeError(this, routeExchange->TakeLastError());
}

void TForm1::ReceiveExchangeRoute(const std::string& primaryName, const std::string& secondaryName,
                                  const GeoPoint& legStart, const GeoPoint& legEnd)
{
    if (!routeExchange || !routeExchange->appPresent)
        return;
    // A standard exception from any step ends the receiving here and does not reach the exchange
    // manager that made the call.
    try {
        if (RouteEntryInProgress())
            RtOkExecute(nullptr);
        HideQueryAndWaypointDialogs();
        // If monitoring can't be reset the request is dropped before either slot is cleared, so
        // the loaded routes stay.
        if (!ResetRouteMonitoring())
            return;
        cursorModes.EditModeActive = false;
        for (R_typ* route : {&PrimaryRoute, &SecondaryRoute})
            ClearRoute(*route);
        if (g_map) {
            g_map->ClearRouteCheckResults(1);
            g_map->ClearRouteCheckResults(2);
        }

        // Routes are matched by display name, and a slot is taken while its id is 0, so the first
        // match wins. If both names are equal, the first such route goes to the primary slot and
        // the next one to the secondary.
        for (const UserObjectRecord& record : ObjectsOfKind(kObjRoute)) {
            std::string shown;
            if (!routeExchange->GetRouteDisplayName(record.id, shown))
                continue;
            R_typ* slot = nullptr;
            if (!primaryName.empty() && shown == primaryName && PrimaryRoute.id == 0)
                slot = &PrimaryRoute;
            else if (!secondaryName.empty() && shown == secondaryName && SecondaryRoute.id == 0)
                slot = &SecondaryRoute;
            if (slot)
                RequestStoredRoute(*slot, record.id, false, shown);
        }
        // Discards an error left by a name that could not be read above, so it doesn't turn up in
        // a later message.
        routeExchange->TakeLastError();

        // Here both 0 and 65535 count as no primary route; the bar is then hidden even if the
        // secondary slot was filled.
        if (PrimaryRoute.id != 0 && PrimaryRoute.id != 65535) {
            Rt1Execute(nullptr);
            SetPair(RouteBtn, RouteBtn2, true);
            // Gives the opened bar a full idle period; a nearly spent countdown would let the
            // one-second tick finish it at once.
            routeBarController.RouteBarIdleCountdown = kRouteBarIdleSeconds;
            RouteBar->show();
            RouteBar->raise();
            ArrangeToolWindows();
            // Points that share a longitude or a latitude span no area and leave the chart view as
            // it is.
            if (AlarmDlg && legStart.lon != legEnd.lon && legStart.lat != legEnd.lat) {
                WP_typ a{}, b{};
                a.lon = legStart.lon;
                a.lat = legStart.lat;
                b.lon = legEnd.lon;
                b.lat = legEnd.lat;
                AlarmDlg->ZoomToLeg(a, b, false, false);
            }
        } else {
            SetPair(RouteBtn, RouteBtn2, false);
            RouteBar->hide();
            ArrangeToolWindows();
        }
        if (WpDlg)
            WpDlg->UpdateRoute(true);
        // The drawing of the stored objects loads the chosen routes.
        InvalidateUserObjectLayer();
        ChartRedrawPending = true;
    } catch (const std::exception&) {
    }
}
