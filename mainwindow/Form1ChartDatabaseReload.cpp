// A chart database released for the chart loader and loaded again after it, the chart tool windows hidden
// around chart loading, and the chart page's "Layers" and "More" buttons.
#include "state/ChartViews.h"
#include "mainwindow/Form1.h"
#include "chartengine/MapManager.h"
#include "chartengine/MapView.h"
#include "windows/chartloader/TCIMainWin.h"
#include "mainwindow/AioLayerChoice.h"
#include "overlays/ChartSettingsPanel.h"
#include "mainwindow/ChartDatabaseList.h"
#include "state/ToolWindowLookup.h"
#include "platform/win/ProgramFolder.h"
#include "senc/SdkVersions.h"

#include <QListWidget>
#include <QPushButton>

namespace {

// The information overlay goes through the loader under this name.
constexpr char kAio[] = "AIO";
// The supplementary layer of the information overlay.
constexpr std::int32_t kAioLayer = 80;

void DisableChartSetList(QListWidget* list)
{
    if (list->isEnabled()) {
        list->setEnabled(false);
        list->repaint();
    }
}

bool LoaderShown()
{
    return CIMainWin && CIMainWin->isVisible();
}

} // namespace

bool TForm1::UnloadChartDatabase(const std::string& name)
{
    try {
        if (g_map && name == kAio) {
            // The overlay's files are replaced: the view lets go of what it read from them.
            g_map->ClearVerifyData();
            ClosedChartDatabase = kAio;
            return true;
        }
        if (g_MapManager && g_MapManager->IsDatabaseLoaded(name)) {
            DisableChartSetList(cklDataSet);
            if (g_MapManager->RemoveBase(name)) {
                ClosedChartDatabase = name;
                refreshChartDatabaseList(cklDataSet, ClosedChartDatabase, false);
                return true;
            }
            ClosedChartDatabase.clear();
        }
    } catch (...) {
    }
    return false;
}

void TForm1::ReloadChartDatabase(const std::string& name)
{
    bool loaded = false;
    try {
        if (!name.empty())
            ClosedChartDatabase = name;
        if (ClosedChartDatabase == kAio) {
            if (g_MapManager && g_map) {
                // The view reads the overlay (and its cells' versions) again; the stored choice switches it.
                g_map->CreateAIOLayer();
                const std::vector<AioLayerSwitch> switches =
                    AioLayerSwitches(ProgramPath("Supplementary.ini"));
                for (const AioLayerSwitch& s : switches)
                    g_MapManager->SetSupplementaryLayer(s.database, kAioLayer, s.on, true);
                loaded = AioLayerSwitchedOn(switches);
                ClosedChartDatabase.clear();
            }
        } else if (!ClosedChartDatabase.empty() && g_MapManager) {
            DisableChartSetList(cklDataSet);
            loaded = g_MapManager->AddBase(ClosedChartDatabase) != 0;
            ClosedChartDatabase.clear();
        }
        refreshChartDatabaseList(cklDataSet, ClosedChartDatabase, loaded);
        if (loaded && g_map) {
            g_map->BeginUpdate();
            g_map->EndUpdate();
        }
    } catch (...) {
    }
}

void TForm1::HideChartWindows(bool hideLoader)
{
    try {
        if (hideLoader && LoaderShown())
            CIMainWin->hide();
        for (const char* instance : {"FormCC", "CM93Inspector", "OstrelAIOInspector", "SupplementaryDlg",
                                     "Legend", "QueryDlg", "TideWin", "FormReport"})
            if (QWidget* window = FindToolWindow(instance); window && window->isVisible())
                window->hide();
    } catch (...) {
    }
}

void TForm1::btnSupDataClick(QObject*)
{
    QWidget* layers = FindToolWindow("SupplementaryDlg");
    if (LoaderShown()) {
        // The press changes nothing: the button still tells whether the window shows.
        btnSupData->setChecked(layers && layers->isVisible());
        return;
    }
    if (layers && layers->isVisible()) {
        layers->hide();
        btnSupData->setChecked(false);
    } else if (layers) {
        layers->show();
        btnSupData->setChecked(true);
    } else {
        btnSupData->setChecked(false);
    }
}

void TForm1::btnChartMoreClick(QObject*)
{
    QWidget* groups = FindToolWindow("ViewGroupsDlg");
    if (!LoaderShown() && sdkVersions.ChartKitVersion >= 502 && groups) {
        groups->setVisible(!groups->isVisible());
        btnChartMore->setChecked(groups->isVisible());
    } else {
        btnChartMore->setChecked(false);
    }
}

void TForm1::btnDangerHighlightClick(QObject*)
{
    SetToolWindowVisible("DngHighlightDlg", pnCSMain->btnDangerHighlight->isChecked());
}
