// Showing and hiding the routing window: the weather window gives way, the routing button follows, the
// route-time markers go and the settings are saved.
#include "routing/SWRoutingDlg.h"

#include "common/ScaleControls.h"
#include "routes/WpDlg.h"
#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/ToolWindowLookup.h"

void TSWRoutingDlg::FormShow()
{
    MainWindowLink* main = MainWindow();
    if (!main)
        return;
    QWidget* weather = FindToolWindow("WeatherDlg2");
    QAbstractButton* weatherBtn = main->Control(MainControl::WeatherBtn).top;
    if (weather && weather->isVisible() && weatherBtn) {
        weatherBtn->setChecked(false);
        main->Run(MainCommand::WeatherExecute, weatherBtn);
    }
    if (QAbstractButton* routing = main->Control(MainControl::btnSWRouting).top)
        routing->setChecked(true);
}

void TSWRoutingDlg::FormHide()
{
    if (WpDlg)
        WpDlg->PositionOnRouteAtTime(0, 0.0); // both route-time markers off
    mainWindowState.ChartRedrawRequest = true;
    if (QAbstractButton* routing =
            MainWindow() ? MainWindow()->Control(MainControl::btnSWRouting).top : nullptr)
        routing->setChecked(false);
    SaveSettings();
}
