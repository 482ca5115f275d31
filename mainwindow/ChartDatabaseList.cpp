// The chart-set check list of the "Setup" page, filled from the installed chart databases.
#include "mainwindow/ChartDatabaseList.h"

#include "chartengine/MapManager.h"
#include "common/GeoTexts.h"
#include "platform/win/Cp1252.h"
#include "state/SetupParameters.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

bool IsUnlistedDatabase(const std::string& name)
{
    return name.empty() || name == "CHART SUPPLEMENTARY INFORMATION" || name == "ChartletsBase" ||
           name == "TestBase";
}

std::vector<ChartListLine> ChartListLines(const std::vector<ChartListLine>& installed,
                                          const std::string& closed,
                                          const std::vector<std::string>& differing, bool defaultState)
{
    std::vector<ChartListLine> lines;
    for (const ChartListLine& entry : installed) {
        // An empty `closed` leaves out nothing more, since nameless entries are dropped already.
        if (IsUnlistedDatabase(entry.name) || entry.name == closed)
            continue;
        ChartListLine line = entry;
        const bool remembered = std::find(differing.begin(), differing.end(), entry.name) != differing.end();
        // With a default of ticked, a remembered name comes back unticked, and the other way
        // round.
        line.checked = remembered ? !defaultState : defaultState;
        lines.push_back(line);
    }
    return lines;
}

int ChartListRows(int lines, bool volumeShown)
{
    return std::min(lines, volumeShown ? 5 : 8);
}

void refreshChartDatabaseList(QListWidget* list, const std::string& closed, bool defaultState)
{
    if (!g_MapManager || !list)
        return;
    // Holds back the list's signals until the function returns, so the refill does not look like
    // operator changes.
    const QSignalBlocker quiet(list);
    // The old checks must be read here, before clear() deletes the items that hold them.
    std::vector<std::string> differing;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        if ((item->checkState() == Qt::Checked) != defaultState) {
            std::string name;
            // Rows carry labels while ChartListLines compares names, so the edition in brackets is
            // taken off first.
            StripBracketSuffix(name, ToCp1252(item->text()));
            differing.push_back(name);
        }
    }
    std::vector<ChartListLine> installed;
    const int count = g_MapManager->GetInstalledDatabaseCount();
    for (int i = 0; i < count; ++i) {
        ChartListLine entry;
        g_MapManager->GetInstalledDatabaseName(i, entry.name, &entry.label);
        installed.push_back(entry);
    }
    list->clear();
    const std::vector<ChartListLine> lines = ChartListLines(installed, closed, differing, defaultState);
    for (const ChartListLine& line : lines) {
        // Passing the list as parent appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(FromCp1252(line.label), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(line.checked ? Qt::Checked : Qt::Unchecked);
    }
    // Twelve lines with the volume shown give 5 rows and a height of 5 * 16 + 6 = 86 pixels; an
    // empty list is hidden.
    const int rows = ChartListRows(static_cast<int>(lines.size()), SetupParameters.alarm_sound_pc);
    list->setFixedHeight(rows * 16 + 6);
    list->setVisible(!lines.empty());
}
