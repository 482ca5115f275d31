// Process-wide tables of the start-up and main window shell that exist from program load to its end.
#pragma once

#include "common/ScreenTypes.h"
#include "platform/geodesy/GeoTypes.h"

#include <string>

// The own ship at the consistent common reference point, the secondary sensor's ship position, and the
// antenna positions they come from (engine units); seeded by the loading of initials, moved by the
// own-ship update.
extern GeoPoint OwnShipPosition;
extern GeoPoint SecondaryShipPosition;
extern GeoPoint OwnShipAntennaPosition;
extern GeoPoint SecondaryAntennaPosition;
// Their screen points in the main view.
extern TPoint OwnShipScreenPoint;
extern TPoint SecondaryShipScreenPoint;

// The danger points of the look-ahead (engine units).
constexpr int kDangerPointCount = 5;
extern GeoPoint DangerPoints[kDangerPointCount];

// Two extents that start as the whole world.
extern GeoRect WorldExtents[2];

// The two further texts of the settings loader.
extern std::string SettingsLoaderTexts[2];

// The network sensor's address text.
extern std::string NetworkSensorAddress;

// Folders watched for chart installation and for chart updates, two texts each.
extern std::string ChartInstallFolders[2];
extern std::string UpdateMonitorFolders[2];

// Hint of the display-category button.
extern std::string DisplayCategoryHint;
