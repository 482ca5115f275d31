// Whether a route snapshot saved at the previous exit can still be restored by the undo command.
#pragma once

#include <QString>

// True while a saved route snapshot has not been restored yet.
extern bool RouteSnapshotAvailable;

// Available when both snapshot files exist in the Data folder of `programFolder` and the .id file does
// not say the snapshot was restored ([RouteSnapshot] route_restored).
bool RouteSnapshotPending(const QString& programFolder);
