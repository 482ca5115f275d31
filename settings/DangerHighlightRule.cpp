// The danger highlight of the main chart view from the two highlight words.
#include "settings/DangerHighlightRule.h"

#include "app/ChartViews.h"
#include "app/Form1.h"
#include "app/MainIniValues.h"
#include "chartengine/MapView.h"

#include <QWidget>

bool RouteHighlightAlways = true;

int ShownRouteHighlight(const TForm1& form)
{
    // The anti-grounding alerts window, once built, also shows them while it lists route check results.
    const QWidget* wpPanel = form.findChild<QWidget*>(QStringLiteral("WpPanel"));
    const bool wpPanelShown = wpPanel != nullptr && wpPanel->isVisible();
    return RouteHighlightAlways && !wpPanelShown ? RouteHighlight : 0;
}

void ApplyDangerHighlight(const TForm1& form)
{
    if (g_map)
        g_map->SetDangerHighlight(AgndHighlight, ShownRouteHighlight(form));
}
