// The main window's share of the weather-routing client: the routing button, the ten-second poll of the
// exchange folder and the routing answers of the primary and the secondary route.
#include "routing/WeatherRoutingMain.h"

#include "common/ScaleControls.h"
#include "mainwindow/Form1.h"
#include "routing/SWRoutingDlg.h"
#include "routing/SWRoutingManager.h"
#include "senc/Splash.h"
#include "state/MainWindowState.h"
#include "state/RouteRecords.h"
#include "state/StartupState.h"
#include "userdb/ObjectNoteTags.h"
#include "userdb/TDbObj.h"

#include <QAbstractButton>
#include <QDir>

namespace {

// Routing answers are named by request identifier; a value that would leave the folder names none.
bool SafeAnswerName(const std::string& name)
{
    // A name such as "R12" passes; "x/R12" fails on the separator, and "a..b" is refused too,
    // since two dots in a row are not accepted anywhere.
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos &&
           name.find("..") == std::string::npos;
}

// The primary and the secondary route last seen.
std::uint32_t SeenRouteIds[2] = {0, 0};

} // namespace

void LoadWeatherRoutingInitials()
{
    // The identifiers are noted before the update, so the next second tick finds no change and
    // does not repeat the work.
    SeenRouteIds[0] = PrimaryRoute.id;
    SeenRouteIds[1] = SecondaryRoute.id;
    UpdateWeatherRoutingRoutes();
}

// The image tells whether the active route has an answer.
void ShowWeatherRoutingButton(QAbstractButton* button, bool allowed)
{
    // A null manager makes this false, and with it enabled, so the HasRoute call below is never
    // reached without a manager.
    const bool shown = RoutingManager() && SWRoutingDlg && SWRoutingDlg->IsEnabled();
    button->setVisible(shown);
    const bool enabled = shown && allowed;
    button->setEnabled(enabled);
    button->setProperty("glyph", enabled && RoutingManager()->HasRoute(0) ? 19 : 20);
}

void WeatherRoutingSecondTick()
{
    // A change of either identifier has both slots looked at again.
    if (PrimaryRoute.id != SeenRouteIds[0] || SecondaryRoute.id != SeenRouteIds[1]) {
        SeenRouteIds[0] = PrimaryRoute.id;
        SeenRouteIds[1] = SecondaryRoute.id;
        UpdateWeatherRoutingRoutes();
    }
}

void WeatherRoutingTenSecondTick()
{
    // Polling waits until start-up is complete and the splash window is gone.
    if (!startupState.SystemInitialised || (frmSplash && frmSplash->isVisible()))
        return;
    if (RoutingManager() && SWRoutingDlg)
        SWRoutingDlg->PollExchangeFolder();
}

// Slot 1 is the primary route and slot 2 the secondary. A route that has no routing yet is looked
// up by the answer named in its notes, and a route without such a note is passed over silently.
void UpdateWeatherRoutingRoutes()
{
    if (!RoutingManager() || !Form1)
        return;
    const R_typ* routes[2] = {&PrimaryRoute, &SecondaryRoute};
    for (int slot = 1; slot <= 2; ++slot) {
        const R_typ& route = *routes[slot - 1];
        if (route.id == 0) {
            // The routing window is hidden only when the emptied slot still had routing, so an
            // empty slot does not close it on later calls.
            if (RoutingManager()->HasRoute(slot)) {
                RoutingManager()->LoadRoutingFiles(QString(), slot);
                if (SWRoutingDlg)
                    SWRoutingDlg->hide();
            }
            continue;
        }
        // A slot that already has routing is not loaded again, and an unstored route is passed
        // over before its notes are read by identifier.
        if (RoutingManager()->HasRoute(slot) || route.id == kUnstoredRouteId)
            continue;
        const std::string notes = DbObj.ReadObjectNotes(static_cast<std::int32_t>(route.id), 1);
        const std::string answer = ParseObjectNote(notes, true).sw;
        if (answer.empty())
            continue;
        // An answer named "R12" becomes R12.rsp in the folder of received answers.
        const QString path =
            SafeAnswerName(answer)
                ? ReceivedAnswersFolder() + QString::fromLocal8Bit(answer.c_str()) + QStringLiteral(".rsp")
                : QString(); // never outside the received answers
        // An empty path is reported without trying to load, so the message uses the fixed text;
        // GetLastError is asked only after a load has failed.
        if (path.isEmpty() || !RoutingManager()->LoadRoutingFiles(path, slot))
            Form1->ShowMessagePanel("Failed to load routing data. Reason:",
                                    path.isEmpty() ? "The route names an invalid routing answer."
                                                   : RoutingManager()->GetLastError(),
                                    "OK", "", 0, false, 0, 0);
    }
    mainWindowState.ChartRedrawRequest = true;
}

void TForm1::btnSWRoutingClick(QObject* sender)
{
    if (!RoutingManager() || !SWRoutingDlg) {
        // A checkable button has already toggled itself when clicked, so it is released again when
        // there is no window to open.
        if (sender == btnSWRouting)
            btnSWRouting->setChecked(false);
        return;
    }
    if (SWRoutingDlg->isVisible())
        SWRoutingDlg->hide();
    else if (RoutingManager()->HasRoute(0))
        SWRoutingDlg->ShowTables();
    else
        SWRoutingDlg->ShowNewRequest();
    // The button follows what the window really did, whichever of the three branches ran.
    btnSWRouting->setChecked(SWRoutingDlg->isVisible());
}
