// Supplementary layers, piracy incidents and the chart-database status export.
#include "mainwindow/Form1.h"

#include "chartengine/MapManager.h"
#include "engine/IGeoSupplementaryLayers.h"
#include "platform/com/Guid.h"
#include "senc/SdkVersions.h"
#include "state/ToolWindowLookup.h"
#include "tools/PiracyInfo.h"
#include "tools/SupplementaryDlg.h"

#include <algorithm>
#include <vector>

// Shows piracy incidents on request and adapts the supplementary chart layers, the piracy window
// and the layer dialog when the presentation changes. Both windows are looked up by name on each
// call, and one that is not found is skipped. The create and load steps have nothing to do here.
void TForm1::CreateSupplementaryData() {}

void TForm1::LoadSupplementaryDataInitials() {}

// False tells the caller that nothing was shown, for want of the window or of a known chart kit
// version.
bool TForm1::ShowPiracyIncidents(const GUID* incidents, int count)
{
    auto* piracy = dynamic_cast<TPiracyInfo*>(FindToolWindow("PiracyInfo"));
    if (!piracy || sdkVersions.ChartKitVersion <= kUnknownChartKitVersion)
        return false;
    // A negative count is taken as 0: -1 gives an empty list, not a null one.
    const std::vector<GUID> objects(incidents, incidents + std::max(count, 0));
    piracy->ShowIncidents(&objects);
    piracy->show();
    piracy->raise();
    return true;
}

void TForm1::SupplementaryPresentationChanged(bool int1)
{
    static const char* const professional[] = {"Professional+", "JeppesenPRIMAR", "ENC+", "CAES"};
    static const std::int32_t layers[] = {kLayerExtra185, kLayerExtra193, kLayerExtra198, kLayerPiracy};
    auto* dialog = dynamic_cast<TSupplementaryDlg*>(FindToolWindow("SupplementaryDlg"));
    if (dialog)
        dialog->m_s52Mode = !int1;
    if (g_MapManager) {
        for (const char* database : professional) {
            // Databases that are not loaded are passed over, so their layers are not touched.
            if (!g_MapManager->IsDatabaseLoaded(database))
                continue;
            for (std::int32_t type : layers) {
                if (int1)
                    g_MapManager->GetSupplementarySetting(database, type);
                else
                    g_MapManager->SetSupplementaryLayer(database, type, false, false);
            }
            // This layer is not in the table above, so the switch-off for the other presentation
            // leaves it alone.
            if (int1)
                g_MapManager->GetSupplementarySetting(database, kLayerInformationOverlay);
        }
    }
    auto* piracy = dynamic_cast<TPiracyInfo*>(FindToolWindow("PiracyInfo"));
    const bool piracyOn = g_MapManager && !g_MapManager->PiracyOnDatabases().empty();
    if (piracy) {
        // With int1 set but no piracy layer on, neither branch runs and the window stays as it
        // was.
        if (int1 && piracyOn && sdkVersions.ChartKitVersion > kUnknownChartKitVersion) {
            piracy->ShowIncidents(nullptr);
            piracy->show();
        } else if (!int1) {
            piracy->hide();
        }
    }
    // The open dialog is closed; its next opening shows the lines with the new enabling.
    if (dialog && dialog->isVisible())
        btnSupDataClick(this);
}
