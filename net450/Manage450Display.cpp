// The display program's side of the network input window: the main window it keeps to, the start-up it
// waits for, and the sensor rows that show it.
#include "net450/Manage450Win.h"

#include "state/MainWindowLink.h"
#include "state/MainWindowState.h"
#include "state/SetupParameters.h"

#include <QWidget>

namespace {

// The sensor rows' source setting of the network input.
constexpr int kNetworkSensorSource = 19;

} // namespace

Manage450Host DisplayManage450Host()
{
    Manage450Host host;
    host.mainWindow = []() -> QWidget* { return MainWindow() ? MainWindow()->Window() : nullptr; };
    host.startUpDone = [] { return mainWindowState.InitialsLoaded; };
    return host;
}

void ShowNetworkWindowForSensorRow(int row)
{
    if (row < 1 || row > 29 || !MainWindow())
        return;
    TManage450Win* window = Manage450Win;
    if (window && SetupParameters.sensor_port[row - 1] == kNetworkSensorSource && !window->isVisible())
        window->show();
}
