// Process-wide tables with their start values. Records without constructors (the settings record, the
// sensor records, the positions) are zero from program load wherever they are defined; the tables with
// constructors below are created in this order at load and destroyed in the reverse order at the end.
#include "state/SharedTables.h"

GeoPoint OwnShipPosition;
GeoPoint SecondaryShipPosition;
GeoPoint OwnShipAntennaPosition;
GeoPoint SecondaryAntennaPosition;
TPoint OwnShipScreenPoint;
TPoint SecondaryShipScreenPoint;

GeoPoint DangerPoints[kDangerPointCount];

// A default GeoRect is the whole world: longitude -180 degrees plus one unit to +180 less one unit,
// latitude -90 to +90 degrees.
GeoRect WorldExtents[2];

std::string SettingsLoaderTexts[2];
std::string NetworkSensorAddress = "0.0.0.0";
std::string ChartInstallFolders[2];
std::string UpdateMonitorFolders[2];
std::string DisplayCategoryHint = "Left: ECDIS Standard chart settings, Right: Show chart and route only";
