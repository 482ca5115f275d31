// The danger highlight of the main chart view from the two highlight words.
#include "windows/settings/DangerHighlightRule.h"

#include "chartengine/MapView.h"
#include "presentation/DngHighlightDlg.h"
#include "safety/AlarmDlg.h"
#include "settings/HighlightNotices.h"
#include "state/ChartViews.h"
#include "state/MainIniValues.h"

void ApplyDangerHighlight()
{
    if (DngHighlightDlg && DngHighlightDlg->isVisible())
        DngHighlightDlg->ShowFlags();
    if (AlarmDlg)
        AlarmDlg->HighlightSelected();
    if (g_map)
        g_map->SetDangerHighlight(MainIniValues.AgndHighlightFlags,
                                  RouteHighlightsShown() ? MainIniValues.RouteHighlightFlags : 0);
}
