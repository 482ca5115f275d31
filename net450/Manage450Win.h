// The network input window: owns the receiver and the capture thread, opens the input once a second with
// back-off and address fail-over, moves captured frames into the receiver, and shows statistics, the log,
// the data seen on the network, the rejected lines and the capture recorder on its tabs.
#pragma once

#include "net450/Iec450Queues.h"
#include "net450/NmeaMessage.h"
#include "net450/PCapReceiveThread.h"
#include "net450/T450Receiver.h"
#include "platform/vcl/SaveDialog.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolButton;

// What the program carrying the window lends it. The display program's copy keeps to the main window's
// corner and waits for its start-up; the set-up program's copy shows the diagnostic tabs, captures all
// sixteen groups and hands the operator's choices to the set-up form.
struct Manage450Host {
    // The window whose bottom-left corner this one keeps to; none: it opens centred on the screen.
    std::function<QWidget*()> mainWindow;
    // The one-second timer does nothing until this holds; empty: no wait.
    std::function<bool()> startUpDone;
    // The set-up program's copy: "Available data" and "Configuration / Tools" shown, capture of all
    // sixteen groups, the one-second timer off until the set-up form switches it on.
    bool setupCopy = false;
    // Fills NetConfig anew before every loading of the configuration.
    std::function<void()> reloadNetworkConfig;
    // "Configure networks...".
    std::function<void()> configureNetworks;
    // A second click on the same row of "Available data": the row's group port, source SFI and formatter.
    std::function<void(int port, const std::string& sfi, const std::string& formatter)> assignSource;
    // The window was hidden.
    std::function<void()> hidden;
};

// Index of each tab of the page control.
enum Manage450Tab { kTabStatus, kTabLog, kTabScan, kTabRejected, kTabTools };

class TManage450Win : public QWidget, public Iec450Reception {
public:
    explicit TManage450Win(Manage450Host host = {}, QWidget* parent = nullptr);
    // What the carrying program lent the window.
    const Manage450Host& Host() const { return host_; }
    ~TManage450Win() override;

    // Input side.
    void SetStatus(const std::string& text, bool log);
    void LoadReceiverQueues();
    void Reconfigure();
    bool StartInput(CaptureMode mode, const std::string& fileName);
    // The filter of the configured groups, or of all sixteen for recording and in the set-up program.
    std::string CaptureFilter(CaptureMode mode) const;
    void StopInput();
    void DrainCapture();
    void RefreshStatus(bool perSecond);
    void ResetRates();
    bool TrimLogFile();
    // The window's message map for what the capture thread posts.
    void Dispatch(unsigned message);
    void OnCapturePackets();
    void OnCaptureNoData();
    void OnCaptureOpened();
    void OnCaptureClosed();
    void OnCaptureRecording();
    void Timer1SecTimer();
    // A capture file played through the capture thread in place of the adapter, with the filter of the
    // configured groups; for exercising the input without a ship's network.
    bool ReplayCapture(const std::string& sourceFile);

    // Form and tab handlers.
    void FormShow();
    void FormHide();
    void TabSheetStatusShow();
    void ButtonResetClick();
    void TabSheetLogShow();
    void TabSheetScanShow();
    void TabSheetScanHide();
    void TabSheetScanResize();
    void sgScanMouseDown(int row, int column);
    void TabSheetRejectedShow();
    void TabSheetRejectedHide();
    void RejectedPauseClick();
    void RejectedClearClick();
    void RejectedSaveClick();
    void Timer100msTimer();
    void TabSheetToolsShow();
    void TabSheetToolsHide() {}
    void ButtonConfigureNetClick();
    void sbFileLogClick();

    // Diagnostic tab operations.
    void SetScanColumnWidths();
    void RefreshScan();
    void ApplyRejectedPause();
    void QueueRejectedLine(const std::string& text);
    void FlushRejectedLines();

    // The log file: the program folder's "T450Receiver.log".
    QString LogPath;
    bool WinPcapPresent = false;
    bool StartingShown = false;
    bool ConfigLoaded = false;
    bool InputOpen = false;
    bool ActiveShown = false;
    bool PacketsSeen = false;
    bool QuietSeen = true;
    int OpenCountdown = 2;
    int FailoverCountdown = -1;
    int FailureCount = 0;
    bool UseBackup = false;
    int RecordSecondsLeft = -1;
    int LogTrimCountdown = 86400;
    // The sensor cycle's view (Iec450Reception): `queueCount` is the number of queues of the last complete
    // configuration, `ready` says "Ready" has been shown since the input was last (re)opened.

    // Rates of the ignored and processed totals while the Status tab shows.
    std::uint32_t PreviousIgnored = 0;
    std::uint32_t PreviousProcessed = 0;
    bool RatesPrimed = false;
    std::deque<double> IgnoredRates;
    std::deque<double> ProcessedRates;

    // "Available data".
    std::vector<nmea_message> ScanRows;
    std::vector<int> ScanRowCategories; // per grid row, row 0 unused
    int ScanSortColumn = 0;
    bool ScanDescending = false;
    int ScanLastPressedRow = -1; // the grid row of the previous mouse-down
    QColor RowColours[10];

    // "Rejected data".
    bool RejectedPaused = true;
    bool RejectedTabActive = false;
    std::deque<std::string> PendingRejectedLines;

    T450Receiver Receiver;
    std::unique_ptr<TPCapReceiveThread> Thread;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetStatus = nullptr;
    QWidget* TabSheetLog = nullptr;
    QWidget* TabSheetScan = nullptr;
    QWidget* TabSheetRejected = nullptr;
    QWidget* TabSheetTools = nullptr;
    QLabel* PanelStatus = nullptr;
    QPushButton* ButtonReset = nullptr;
    QLabel* lbIgnored = nullptr;
    QLabel* lbProcessed = nullptr;
    // Counters 0 to 10 in counter order.
    QLabel* CounterLabels[11] = {};
    QPlainTextEdit* MemoLog = nullptr;
    QTableWidget* sgScan = nullptr;
    QPlainTextEdit* MemoOutput = nullptr;
    QMenu* PopupMenuRejected = nullptr;
    QAction* RejectedPause = nullptr;
    QAction* RejectedClear = nullptr;
    QAction* RejectedSave = nullptr;
    QLabel* PanelStatusTools = nullptr;
    QPushButton* ButtonConfigureNet = nullptr;
    QToolButton* sbFileLog = nullptr;
    TSaveDialog SaveDialog1;
    QTimer* Timer1Sec = nullptr;
    QTimer* Timer100ms = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateStatusTab();
    void CreateLogTab();
    void CreateScanTab();
    void CreateRejectedTab();
    void CreateToolsTab();
    // Left and bottom edges on the main window's; centred on the screen without a main window.
    void PlaceAtMainCorner();
    void TabChanged(int index);
    void ShowTab(int index);
    void HideTab(int index);
    void FailureReported();
    // Seconds of silence before switching address: 60 with a backup address, else off.
    int FailoverStart() const;
    int MemoLineCount() const;

    Manage450Host host_;
    int activeTab_ = kTabStatus;
    bool placed_ = false;
};

// The recording's file name: the chosen one, with ".pcap" added unless it ends so in any case.
QString RecordingFileName(const QString& chosen);
// The rejected list's file name: ".txt" added to a name without extension.
QString RejectedListFileName(const QString& chosen);

// The network input window the program creates at start (the sensor input reads its reception); null
// before it is created.
extern TManage450Win* Manage450Win;

// Built into the display program only: its lendings (the main window's corner, the start-up flag).
Manage450Host DisplayManage450Host();

// For the sensor input dialog's grid (rows 1.. are slots 0..): shows the network input window when the
// clicked row's sensor slot takes its data from the network and the window is hidden.
void ShowNetworkWindowForSensorRow(int row);
