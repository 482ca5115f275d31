// The transfer of routes to the partner station: the transfer archive and the two countdowns of the
// ten-second timer that lead to it.
#pragma once

#include "routes/UserDataState.h"
#include "routes/WpDlg.h"

// Writes route 1 (the primary) or 2 into its replication route file "Data/PrimaryRoute.lst" or
// "Data/SecondaryRoute.lst" of the program folder and sends it to the partner station.
void SaveRouteReplicationFile(int which);

// Packs the routes for the partner station into "Temp/TransferData.zip" of the program folder and leaves
// its path in RouteFilePath for the upload: only the current route (then every stored route is marked for
// transfer), or every marked route. Nothing without a partner station address.
void SaveTransferData(bool currentRouteOnly);

// The ten-second step of both countdowns: the marked routes go when ReplicationCountdown runs out while
// routes are replicated; when the route editor's RouteChangeCountdown runs out the edited route is written to
// its replication route file (not on the third unit), and with replication sent.
void RouteTransferTenSecondTick();
