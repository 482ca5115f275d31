// Service mode, route replication and the outside watchdog program: decided by marker files, the drive
// folders of the settings and the watchdog's start command in the registry.
#pragma once

#include "state/DriveFolder.h"

#include <QString>
#include <QStringList>

#include <string>

// What the markers and the watchdog's start decided: one record for the process.
struct ServiceMarkerState {
    bool ServiceMode = false;            // a service marker file exists
    bool RouteReplicationActive = false; // routes are replicated to the peer station
    bool WatchdogStartedHere = false;    // this program started the watchdog from its start command
};
extern ServiceMarkerState ServiceMarkers;

// True when "dravn.xxx" lies in the root of one of the drives C: to G:.
bool ServiceMarkerPresent();

// The watchdog's windows are up.
bool WatchdogRunning();

// The first non-empty start command of the Run keys, 32-bit view first; empty when none is configured.
std::string WatchdogStartCommand();

// The command's program and its arguments, each argument's "/s" switches turned into "/x" (exact case);
// empty when the command names no program.
QStringList WatchdogCommandLine(const std::string& command);

// Starts the command detached, without a shell; a failure to start is only logged.
void StartWatchdog(const std::string& command);
