/*
 * Keeps the ids of the stored routes in the two slots in the settings record and requests those
 * routes again at start. RestoreRoutesOfLastExit first installs RecordRoutesHeld as the hook that
 * refreshes the record, even when there is no route to restore. Route 1 also raises the activation
 * and refresh requests; route 2 is just loaded.
 */
#include "mainwindow/RoutesOfLastExit.h"

#include "app/Form1.h"
#include "app/SetupParameters.h"
#include "app/SetupParametersFile.h"
#include "mainwindow/RouteCommandState.h"
#include "mainwindow/RouteEntryState.h"
#include "mainwindow/ScaleControls.h"
#include "mainwindow/ToolBarButtons.h"
#include "routes/RouteRecords.h"
#include "userdb/StoredRouteLoad.h"

#include <string>

namespace {

void Restore(TForm1& form, R_typ& slot, std::int32_t id)
{
    SetPair(form.RouteBtn, form.RouteBtn2, true);
    RequestStoredRoute(slot, id, false, std::string());
    // As it was stored, not a fresh choice from the selection.
    slot.loadFromSelection = false;
}

// A route without a database record has no id to load it by, so it is noted as 0, which the tests
// for > 0 at start skip.
std::int32_t StoredId(const R_typ& slot)
{
    return slot.id == kUnstoredRouteId ? 0 : static_cast<std::int32_t>(slot.id);
}

} // namespace

void RecordRoutesHeld()
{
    SetupParameters.route1_number = StoredId(PrimaryRoute);
    SetupParameters.route2_number = StoredId(SecondaryRoute);
}

void RestoreRoutesOfLastExit(TForm1& form)
{
    RefreshSetupParametersFromControls = &RecordRoutesHeld;
    const TSetupParameters& s = SetupParameters;
    if (s.route1_number > 0) {
        Restore(form, PrimaryRoute, s.route1_number);
        // Activated as the Activate button does: monitoring starts once the points are read.
        ActivateRequested = true;
        RouteRefreshRequest = true;
    }
    if (s.route2_number > 0)
        Restore(form, SecondaryRoute, s.route2_number);
}
