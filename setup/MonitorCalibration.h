// The monitor calibration group of the "Chart Installation / Misc" tab: which monitor is attached and
// whether the installed colour calibration matches it, the two monitor tools on the monitor's serial line,
// and installing a calibration archive.
#pragma once

#include <QObject>

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;
class TSetupForm;

// What the calibration files of a "Color" folder say.
struct MonitorStatus {
    QString calibrationName; // [Monitor] Type of Monitor.cfg (of Auto_Monitor.cfg when both exist)
    QString monitorType;     // first line of the identification tool's file, or "Unknown"
    bool automatic = false;
    QColor colour;
    QColor fontColour;
    QString text;
};

// `colorFolder` ends with a separator or not; `monitorPort` is whether the monitor control slot has a port.
MonitorStatus ReadMonitorStatus(const QString& colorFolder, bool monitorPort);

// Starts the command line's program with its arguments in `folder` and waits for it to end, without limit.
// Its exit code; 0 when it could not start or did not end normally; -9997 for an empty command line.
int RunAndWait(const QStringList& commandLine, const QString& folder);

// The command of a monitor tool as the service engineer set it in Corvana.ini ([Setup] `key`), followed by
// the port and baud rate; empty (nothing to start) when none is set.
QStringList MonitorToolCommand(const QString& folder, const char* key, int port, int baud);

class TMonitorCalibration {
public:
    // `testPortOpen` says whether COM n is open as a test port; `releaseTestPort` purges and closes it.
    TMonitorCalibration(TSetupForm& form, QWidget* group, std::function<bool(int)> testPortOpen,
                        std::function<void(int)> releaseTestPort);
    // The form's tabs outlive this object while the form is destroyed: their signals must not reach it.
    ~TMonitorCalibration();

    void ShowMonitorStatus();
    void UpdateMonitorButtons();
    // OnShow of "Chart Installation / Misc".
    void TabSheet3Show();

    QLabel* txMonitor;
    QLabel* txMonitorType;
    QLabel* PanelMonitorStatus;
    QPushButton* btnMonitorDump;
    QPushButton* btnNewColorFiles;
    QPushButton* btnMonitorMenu;

    // The set-up form's test-port calls the monitor tools make.
    const std::function<bool(int)>& TestPortOpenHook() const { return testPortOpen_; }
    const std::function<void(int)>& ReleaseTestPortHook() const { return releaseTestPort_; }

private:
    QMetaObject::Connection pageShown_;
    void RunMonitorTool(const char* key, bool showStatusAfter);
    void btnNewColorFilesClick();
    int MonitorComPort() const;

    TSetupForm& form_;
    std::function<bool(int)> testPortOpen_;
    std::function<void(int)> releaseTestPort_;
};
