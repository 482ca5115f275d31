// The reason shown in the supplementary data dialog when the information overlay is missing.
#include "tools/OverlayAbsence.h"

#include "aio/data/OstrelAIOManager.h"
#include "aio/data/OstrelAIOWorkspaceProvider.h"
#include "chartengine/ChartProducts.h"
#include "chartengine/MapView.h"
#include "platform/win/Cp1252.h"
#include "senc/SdkVersions.h"
#include "settings/TranslatedMessage.h"
#include "state/ChartViews.h"

namespace {

// The overlay database switched off by the chart loader (it is being replaced or deleted).
bool OverlayDatabaseSwitchedOff()
{
    const auto manager = ostrel::OstrelAIOManager::Instance();
    if (manager.IsNull())
        return false;
    ostrel::OstrelAIOWorkspaceProviderSP provider;
    bool on = true;
    return manager->GetWorkspaceProvider(&provider) == 0 && !provider.IsNull() &&
           provider->GetDatabaseStatus(&on) == 0 && !on;
}

} // namespace

QString OverlayAbsenceText(const std::string& database)
{
    if (!IsAioDatabase(database) || !g_map || g_map->AIOAvailable())
        return {};
    if (sdkVersions.SdkVersionCode <= 0)
        return FromCp1252(LanguageText("SupplementaryDlg", 2,
                                       "Information overlay not available: chart-service SDK not found"));
    if (OverlayDatabaseSwitchedOff())
        return FromCp1252(LanguageText("SupplementaryDlg", 3,
                                       "Information overlay not available: its database is switched off"));
    return FromCp1252(LanguageText("SupplementaryDlg", 4,
                                   "Information overlay not available: no overlay database installed"));
}
