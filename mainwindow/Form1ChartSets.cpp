// The chart-set list of the "Setup" page: a tick opens that chart database, an untick closes it.
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "chartengine/TideData.h"
#include "common/GeoTexts.h"
#include "mainwindow/ChartSetRules.h"
#include "mainwindow/Form1.h"
#include "platform/vcl/MessageBox.h"
#include "platform/win/Cp1252.h"
#include "state/ChartViews.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"
#include "state/ToolWindowLookup.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstdio>

namespace {

std::string LineName(const QListWidgetItem* item)
{
    std::string name;
    StripBracketSuffix(name, ToCp1252(item->text()));
    return name;
}

// Entries keep the order of the list, so an index into the result is also a row. It is a snapshot
// and must be taken again after a tick changes.
std::vector<ChartSetLine> Lines(const QListWidget* list)
{
    std::vector<ChartSetLine> lines;
    for (int row = 0; row < list->count(); ++row)
        lines.push_back({LineName(list->item(row)), list->item(row)->checkState() == Qt::Checked});
    return lines;
}

// A row past the end of the stored flags is ignored. The bound is a size in bytes, so it equals
// the number of flags only while each takes one byte.
void StoreChartSetFlag(int row, bool on)
{
    if (row >= 0 && row < static_cast<int>(sizeof SetupParameters.chartset))
        SetupParameters.chartset[row] = on;
}

} // namespace

// True means the user has been told and the caller must not open the database. Without a map
// manager the answer is false and no message appears.
bool TForm1::RefusedWhileUpdating(const std::string& name)
{
    if (!g_MapManager || !g_MapManager->IsDatabaseUpdating(name))
        return false;
    char text[512];
    std::snprintf(text, sizeof text,
                  "The database %s can not be used until loading is completed in S63 Loader.\nReturn "
                  "to S63 Loader to complete loading.",
                  name.c_str());
    ShowMessageBox(nullptr, FromCp1252(text), QStringLiteral("Cannot load database"),
                   MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST);
    return true;
}

// Runs after the line's check state has changed, so the state read here is the one wanted. Clicks
// before the initial values are loaded are ignored.
void TForm1::cklDataSetClickCheck(QObject*, int row)
{
    if (!mainWindowState.InitialsLoaded || !g_MapManager || row < 0 || row >= cklDataSet->count())
        return;
    // The check states set below would otherwise send the list's change signals again while this
    // click is still being handled.
    const QSignalBlocker quiet(cklDataSet);
    SetToolWindowVisible("SupplementaryDlg", false);
    btnSupData->setChecked(false);

    // The line that cannot stay ticked beside this one is closed first, before the new database is
    // opened.
    if (const int other = ExcludedBaseLine(Lines(cklDataSet), row); other >= 0) {
        cklDataSet->item(other)->setCheckState(Qt::Unchecked);
        // An unticked line never leaves its database open.
        g_MapManager->RemoveBase(LineName(cklDataSet->item(other)));
        StoreChartSetFlag(other, false);
    }
    cklDataSet->setEnabled(false);

    QListWidgetItem* item = cklDataSet->item(row);
    const std::string name = LineName(item);
    if (item->checkState() == Qt::Checked) {
        if (RefusedWhileUpdating(name)) {
            item->setCheckState(Qt::Unchecked);
        } else if (!g_MapManager->AddBase(name) && !g_MapManager->IsDatabaseLoaded(name)) {
            // A database that could not be opened is not shown as in use.
            item->setCheckState(Qt::Unchecked);
        }
    } else {
        g_MapManager->RemoveBase(name);
    }
    // The state is read again because a refused or failed opening has taken the tick back; the
    // flag is then stored as false.
    StoreChartSetFlag(row, item->checkState() == Qt::Checked);
    if (g_map)
        g_map->Refresh();

    if (OnlyWorldBaseTicked(Lines(cklDataSet))) {
        ckWorldCheck->setChecked(true);
        ckWorldCheck->setEnabled(false);
    } else if (!ckWorldCheck->isEnabled()) {
        // A disabled box marks the lock set above. Only then is it unticked, so a choice made
        // while it was enabled survives other clicks in the list.
        ckWorldCheck->setEnabled(true);
        ckWorldCheck->setChecked(false);
    }
    UpdateChartSetPanel();
    // Asked last, since the open databases have just changed.
    btnTide->setEnabled(TideDataAvailable(*g_MapManager));
    if (g_map)
        g_map->Refresh();
}
