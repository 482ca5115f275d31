// Whether a route snapshot saved at the previous exit can still be restored by the undo command.
#pragma once

#include <QString>

// Available when both snapshot files exist in the Data folder of `programFolder` and the .id file does
// not say the snapshot was restored ([RouteSnapshot] route_restored).
bool RouteSnapshotPending(const QString& programFolder);
