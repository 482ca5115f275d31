// The chart vendor's own database tools, started from the "Miscellaneous" group of the chart tab.
#pragma once

class QWidget;

// Whether the chart system's folder holds the Chart Manager, which then takes the administrator's place.
bool ChartManagerInstalled();

// OnClick of "Start C-Map GeoDatabase Administrator": asks first, starts the tool in the chart system's
// folder without waiting for it, and says so when it could not be started.
void StartChartDatabaseTool(QWidget* owner);
