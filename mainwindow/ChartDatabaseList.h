// The chart-set check list of the "Setup" page, filled from the installed chart databases.
#pragma once

#include <string>
#include <vector>

class QListWidget;

struct ChartListLine {
    std::string name;  // the database name
    std::string label; // what the line shows: the name, with the edition in brackets from edition 2 on
    bool checked = false;
};

// Installed databases never listed.
bool IsUnlistedDatabase(const std::string& name);

// The lines of the list: every installed database but the unlisted ones, the empty name and `closed`,
// each with `defaultState`, or the opposite when its name is among `differing`.
std::vector<ChartListLine> ChartListLines(const std::vector<ChartListLine>& installed,
                                          const std::string& closed,
                                          const std::vector<std::string>& differing, bool defaultState);

// Rows the list shows for `lines` lines: at most 8, at most 5 while the alert volume shows below it.
int ChartListRows(int lines, bool volumeShown);

// Empties and refills the main window's chart-set list `list`, leaving out `closed`; the lines whose check
// differs from `defaultState` keep their check. Nothing without the chart manager or the list.
void refreshChartDatabaseList(QListWidget* list, const std::string& closed, bool defaultState);
