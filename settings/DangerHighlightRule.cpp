// The danger highlight of the main chart view from the two highlight words.
#include "settings/DangerHighlightRule.h"

#include "app/ChartViews.h"
#include "app/MainIniValues.h"
#include "chartengine/MapView.h"
#include "overlays/HighlightNotices.h"
#include "presentation/DngHighlightDlg.h"

void ApplyDangerHighlight()
{
    if (DngHighlightDlg && DngHighlightDlg->isVisible())
        DngHighlightDlg->ShowFlags();
    // The anti-grounding alerts window, once built, re-highlights its selected object here.
    if (g_map)
        g_map->SetDangerHighlight(AgndHighlightFlags, RouteHighlightsShown() ? RouteHighlightFlags : 0);
}
