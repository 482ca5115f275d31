// The main window's check of the service markers and the watchdog, at construction and whenever a volume
// arrives or goes.
#include "alerts/AlarmManager.h"
#include "mainwindow/Form1.h"
#include "chartlibrary/RemovableMedia.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/VolumeWatcher.h"
#include "state/MainIniValues.h"
#include "state/ServiceMarkers.h"

#include <QDebug>
#include <QFileInfo>
#include <QLabel>

namespace {

// Does nothing before the alarm manager exists, so the check may run early in construction.
void ClearWatchdogAlert()
{
    if (AlarmMgr)
        AlarmMgr->Clear(1556, 556);
}

} // namespace

// The form is the watcher's parent and deletes it, so the captured pointer does not outlive the
// form.
void TForm1::WatchVolumes()
{
    new VolumeWatcher([this] { removablemedia::OnVolumesChanged(this); }, this);
}

// Refreshes the marker states, shows or hides the service label and, outside service mode, sees to
// the watchdog. The result is the service mode on every path.
bool TForm1::CheckServiceMarkers()
{
    // Unit3Enabled forces replication off. Otherwise the marker file can only turn it on: when the
    // file is absent, the former value stays.
    if (MainIniValues.Unit3Enabled)
        ServiceMarkers.RouteReplicationActive = false;
    else if (const QString marker = ProgramPath("SetRtReplicateActive.txt");
             !marker.isEmpty() && QFileInfo::exists(marker))
        ServiceMarkers.RouteReplicationActive = true;

    ServiceMarkers.ServiceMode = ServiceMarkerPresent();

    // Created at the first check and reused, since the check runs repeatedly.
    if (!ServiceModePanel) {
        ServiceModePanel = new QLabel(QStringLiteral("Servicemode"), this);
        ServiceModePanel->setObjectName(QStringLiteral("ServiceModePanel"));
        ServiceModePanel->setAlignment(Qt::AlignCenter);
        ServiceModePanel->setStyleSheet(QStringLiteral("background-color: yellow; color: red"));
        ServiceModePanel->resize(100, 24);
        ServiceModePanel->hide();
    }
    if (ServiceMarkers.ServiceMode) {
        // At the foot of the chart, just left of the side panel.
        const int right = MainPanel ? MainPanel->x() : width();
        // With the side panel at x = 900 in a window 700 high, the 100 by 24 label goes to 800,
        // 676. Without that panel the window's right edge counts.
        ServiceModePanel->move(right - ServiceModePanel->width(), height() - ServiceModePanel->height());
        ServiceModePanel->show();
        ServiceModePanel->raise();
        ArrangeToolWindows();
        // Leaving here means the watchdog is neither started nor its alert cleared in service
        // mode.
        return ServiceMarkers.ServiceMode;
    }
    ServiceModePanel->hide();
    ArrangeToolWindows();
    // The alert is withdrawn when monitoring is off or the watchdog already runs.
    if (!MainIniValues.MonitorAlarm || WatchdogRunning()) {
        ClearWatchdogAlert();
        return ServiceMarkers.ServiceMode;
    }
    const std::string command = WatchdogStartCommand();
    if (!command.empty()) {
        // Records that this program started the watchdog; the branch without a command resets it.
        ServiceMarkers.WatchdogStartedHere = true;
        StartWatchdog(command);
    } else {
        qInfo().noquote() << "<Watchdog> no start command in the Run keys; the watchdog is not started";
        ClearWatchdogAlert();
        ServiceMarkers.WatchdogStartedHere = false;
    }
    return ServiceMarkers.ServiceMode;
}
