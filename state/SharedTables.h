// Process-wide tables of the start-up and main window shell that exist from program load to its end.
#pragma once

#include "common/ScreenTypes.h"
#include "platform/geodesy/GeoTypes.h"

#include <string>

constexpr int kDangerPointCount = 5;

struct SharedTableSet {
    // The own ship at the consistent common reference point, the secondary sensor's ship position, and the
    // antenna positions they come from (engine units); seeded by the loading of initials, moved by the
    // own-ship update.
    GeoPoint OwnShipPosition;
    GeoPoint SecondaryShipPosition;
    GeoPoint OwnShipAntennaPosition;
    GeoPoint SecondaryAntennaPosition;
    // Their screen points in the main view.
    TPoint OwnShipScreenPoint;
    TPoint SecondaryShipScreenPoint;

    // The danger points of the look-ahead (engine units).
    GeoPoint DangerPoints[kDangerPointCount];

    // The two further texts of the settings loader.
    std::string SettingsLoaderTexts[2];

    // The network sensor's address text.
    std::string NetworkSensorAddress = "0.0.0.0";

    // Folders watched for chart installation and for chart updates, two texts each.
    std::string ChartInstallFolders[2];
    std::string UpdateMonitorFolders[2];

    // Hint of the display-category button.
    std::string DisplayCategoryHint = "Left: ECDIS Standard chart settings, Right: Show chart and route only";
};
// The one set of the program.
extern SharedTableSet SharedTables;
