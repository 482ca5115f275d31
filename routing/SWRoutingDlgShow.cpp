// Showing and hiding the routing window: the weather window gives way, the routing button follows, the
// route-time markers go and the settings are saved.
#include "routing/SWRoutingDlg.h"

#include "app/Form1.h"
#include "common/ScaleControls.h"
#include "routes/WpDlg.h"
#include "state/MainWindowState.h"
#include "state/ToolWindowLookup.h"

void TSWRoutingDlg::FormShow()
{
    if (!Form1)
        return;
    QWidget* weather = FindToolWindow("WeatherDlg2");
    if (weather && weather->isVisible() && Form1->WeatherBtn) {
        Form1->WeatherBtn->setChecked(false);
        Form1->WeatherExecute(Form1->WeatherBtn);
    }
    if (Form1->btnSWRouting)
        Form1->btnSWRouting->setChecked(true);
}

void TSWRoutingDlg::FormHide()
{
    if (WpDlg)
        WpDlg->PositionOnRouteAtTime(0, 0.0); // both route-time markers off
    ChartRedrawRequest = true;
    if (Form1 && Form1->btnSWRouting)
        Form1->btnSWRouting->setChecked(false);
    SaveSettings();
}
