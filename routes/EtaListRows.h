// The rows of the ETA list: for each waypoint of the monitored route from the to-waypoint on, its ETA, time
// to go or distance to go, and the two ETA-tool marks chosen in the list (RouteMonitor.EtaTool). Main (GUI)
// thread only.
#pragma once

#include "routes/RouteMonitoringState.h"

#include <string>
#include <vector>

struct EtaListRow {
    std::string waypoint; // column 0
    std::string value;    // column 1
    int index = -1;       // waypoint index of the row; -1 the empty row
    bool marked = false;  // one of the two ETA-tool marks
};

struct EtaListView {
    std::string caption;     // "WP ETAs", "WP TTGs", "WP DTGs"
    std::string filterTitle; // header of column 0
    std::string valueTitle;  // header of column 1
    std::vector<EtaListRow> rows;
    int selected = 0; // index into rows
};

struct EtaListChoices {
    int timeMode = 0;   // 0 local clock, 1 ship's clock, 2 ship's clock less wp_t_eta hours
    int rowFilter = 0;  // 0 all, 1 texts, 2 stops
    int columnKind = 0; // 0 ETA, 1 TTG, 2 DTG
    bool toolShown = false;   // the waypoint check panel is visible
    int toolSpeedTenths = 0;  // its speed
};

// The list of the monitored primary route at `now` (seconds since 1970), with one row of "---" when no
// route is monitored.
EtaListView BuildEtaList(const EtaListChoices& choices, long long now);

// "%d d %d hr", "%d hr %02d min", "%d min" or "< 1 min" of a time in days.
std::string EtaListTimeToGo(double days);
// The header of the ETA column for a time mode: "ETA", "ETA (UTC)", "ETA (%d)" or "ETA (+%d)".
std::string EtaColumnTitle(int timeMode);

// A right click on the row of waypoint `a` moves the ETA-tool marks.
void MoveEtaToolMarks(int a);
