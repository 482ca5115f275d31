// TSetupForm: the set-up program's one main form.
#pragma once

#include "setup/SetupSettings.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;
class QFrame;
class TManage450Win;
class TNetConfigWin;
class TShipSpecTab;
class TOptionsTab;
class TMonitorCalibration;
class TInputTestMonitor;
class TDatabasePages;

class TSetupForm : public QWidget {
public:
    explicit TSetupForm(QWidget* owner = nullptr);
    ~TSetupForm() override;

    // Loads the settings and fills the controls; with a sender also the final show steps.
    void FormShow(bool withSender);
    // Writes dta4.res and Corvana.ini with the values of the form.
    void SaveSettings();
    void Timer1Timer();
    void FormClose();

    // Sensor grid and its editors.
    void FillSensorGrid();
    void sgInputSelectCell(int row);
    void ShowPortEditor(int row);
    void cbSentenceSelect();
    void cbPortSelect();
    void cbBaudSelect();
    void edSensorTextKeyUp();
    void StoreTcpEndpoint();
    void edTcpIpKeyUp();
    void rbTCPClick();
    void rbUDPClick();
    void rbUDPMouseUp();
    void cbSfPortSelect();
    void edSFIKeyUp();
    void btnSfMoreClick();
    // OnShow of "Nmea Data": the monitor's test port is opened again after a monitor tool had it.
    void TabSheet1Show();
    void TabSheet1Hide();
    void AssignNetworkSource(int groupPort, const std::string& sfi, const std::string& formatter);
    // Outputs.
    void PageControl2Change();
    void cklClickCheck(int bit, int item);
    void cbVdrPortChange();
    void cbInsPortChange();
    void cbBnwasPortChange();
    void cbBnwasModeChange();
    void cbGGAoutportChange();
    void PageControl1Change();

    // Rows (1..25) drawn in red because their port is shared against the rules.
    std::array<bool, 26> RowConflicts() const;
    int SelectedRow() const { return selectedRow_; }

    bool SettingsChanged = false;
    // The values of Corvana.ini beside the shared record: as loaded, changed on the tabs, written by a save.
    SetupIniValues SetupValues;
    std::array<bool, 13> port_present{};   // index 1..12
    TNetConfigWin* netConfigWin = nullptr; // the network configuration window beside the form
    TManage450Win* manage450Win = nullptr; // the network input window the ". . ." button shows

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QWidget* TabSheet5;
    QTabWidget* PageControl2;
    QTimer* Timer1;
    QTableWidget* sgInput;
    QComboBox* cbInputType;
    QComboBox* cbSentence;
    QComboBox* cbPort;
    QComboBox* cbBaud;
    QLabel* lbBaud;
    QLineEdit* edSensorText;
    QRadioButton* rbTCP;
    QRadioButton* rbUDP;
    QLineEdit* edTcpIp;
    QLineEdit* edIpPort;
    QLabel* lbIpPort;
    QPushButton* btnIpTest;
    QFrame* pnSF;
    QComboBox* cbSfPort;
    QLineEdit* edSFI;
    QPushButton* btnSfMore;
    QFrame* pnTest;
    std::array<QFrame*, 13> pn{}; // pn1..pn12 at 1..12
    QListWidget* cklAPB;
    QListWidget* cklRMB;
    QListWidget* cklRMC;
    QListWidget* cklWPL;
    QComboBox* cbVdrPort;
    QComboBox* cbInsPort;
    QComboBox* cbBnwasPort;
    QComboBox* cbBnwasMode;
    QComboBox* cbGGAoutport;
    QComboBox* cbNP5500Version;
    QLineEdit* edExportIp;
    QLineEdit* edExportIp2;
    QLineEdit* edExportId;
    QLineEdit* edExportId2;
    QCheckBox* ckUnit3;
    QCheckBox* ckVideo;
    QComboBox* cmbVideo;
    QCheckBox* ckSeries1;
    QCheckBox* ckHDTalarm;
    QCheckBox* ckCTSTrackCourse;
    QSpinBox* seCourseDiffAlertLimit;
    QLabel* lbCourseDiffAlertLimit;
    std::array<QLabel*, 4> txAP{};
    QFrame* gbMCaT;
    QRadioButton* rbCMapCharts;
    QRadioButton* rbOstrelCharts;
    QPushButton* btnStartGeoDBAdmin;

    // Ship data of "Specification", the option switches with the "Track Control" tab, and the monitor
    // calibration group of "Chart Installation / Misc".
    std::unique_ptr<TShipSpecTab> shipSpecTab;
    std::unique_ptr<TOptionsTab> optionsTab;
    std::unique_ptr<TMonitorCalibration> monitorCalibration;
    // Input test: the source of the selected sensor (its port - 1, -1 none) and its slot.
    int TestPort() const { return testPort_; }
    int SelectedSlot() const { return selectedSensor_; }
    std::unique_ptr<TInputTestMonitor> monitor;
    // Settings archive: written at closing, restored by "Restore saved default values".
    QPushButton* btnReadDefaults = nullptr;
    void btnReadDefaultsClick();
    // The chart database pages on the "Chart Installation / Misc" tab.
    TDatabasePages* databasePages = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildRestoreButton();
    void ShowAutopilotType();
    void ShowOffCourseLimit();
    void SetPortCombo(int port);
    bool RefusePort(int item);
    void SetSfValuesCleared(int slot);
    void RebuildReceiverQueues();
    void RecheckBnwasPort();
    void CentreVertically();
    bool placed_ = false;
    // Opens COM `port` (1..12) for testing at its stored rate; a port that does not open turns grey.
    void ReopenTestPort(int port);
    bool OutputCapable(int comPort) const;
    // Refuses the output port chosen in the box and sets the box back to none; 0 (no port).
    int RefuseOutputPort(QComboBox* box, const char* caption);
    // The output port chosen in the box; one whose output list entry is disabled (taken) is refused.
    int ChosenOutputPort(QComboBox* box, const char* caption);
    void MarkChanged() { SettingsChanged = true; }
    // The values of the controls that are not stored as they change, and the save's own fixes, into the
    // settings: what a save writes.
    void CollectSettings();
    void WriteCollectedSettings();
    // What the files hold: as loaded (with the save's fixes) or as last written. Closing writes only when
    // the settings differ from it or a file is missing.
    std::optional<SetupSettingsState> filesState_;

    int selectedRow_ = 1;
    int selectedSensor_ = 0;
    int testPort_ = -1;
    int editorKind_ = -1; // 0 serial, 1 TCP/UDP, 2 SF
    int ticks_ = 0;
    bool firstTickDone_ = false;
    bool filling_ = false; // controls are being set from code: their handlers return at once
    std::array<bool, 13> litGreen_{};
    QString workingFolder_;
};

extern TSetupForm* SetupForm;
