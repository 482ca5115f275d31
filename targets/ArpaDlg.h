// The target data window: one slot of the target table (the slot in ShownTarget) with its motion, the
// radar tracker's view of it and its AIS data, the past-track controls, its label and colour.
#pragma once

#include "targets/TargetDataText.h"

#include <QWidget>

#include <array>
#include <string>
#include <vector>

class OnScreenKeyboard;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// One shown line: a label word and its value.
struct TargetLineLabels {
    QLabel* label = nullptr;
    QLabel* value = nullptr;
    QLabel* unit = nullptr; // the value's unit, for the lines that have one
};

class TArpaDlg : public QWidget {
public:
    explicit TArpaDlg(QWidget* owner = nullptr);
    ~TArpaDlg() override;

    // Shows the slot in ShownTarget.
    void ShowTarget();
    // Refreshes the shown data.
    void Update();
    // Gives the six colour panels the target colours of the current colour scheme when `apply` is set.
    void SetColors(bool apply);

    // The shown slot when it is the drawn twin of an association, else -1; the AIS slot of a shown radar
    // target's association, else -1.
    int ShownAssociated = -1;
    int ShownAisTwin = -1;
    // The data page (radar, AIS) is open below the header.
    bool PageOpen() const;
    TargetDataTexts Texts;

    QLineEdit* edArpaId = nullptr;
    QGroupBox* gbTrack = nullptr;
    QPushButton *Save = nullptr, *Delete = nullptr;
    QCheckBox* ckActive = nullptr;
    QCheckBox* ckCPA = nullptr; // the chart shows the target's CPA point
    std::array<QPushButton*, 6> colourPanels{};
    QPushButton *btnAis = nullptr, *btnNextAssociated = nullptr, *btnNextPage = nullptr, *btnOK = nullptr;
    TargetLineLabels id, latitude, longitude, bearing, distance, course, speed, cpa, tcpa, heading, rot,
        status, quality;
    QWidget* pnAtoN = nullptr;
    QLabel *vlAtonMmsi = nullptr, *vlAtonType = nullptr, *vlAtonStatus = nullptr, *vlAtonSize = nullptr;
    QStackedWidget* pages = nullptr;
    QWidget *pnRadar = nullptr, *pnAis = nullptr;
    // Weather page of a station: the rows of its last stored report.
    QWidget* pnMeto = nullptr;
    QTableWidget* gdAtoN = nullptr;
    void FillMetGrid();

    // Message page: received and sent text messages of the target (all of them for the own AIS data),
    // writing and sending a new one, and acknowledging the AIS unit's alarm.
    QPushButton* btnMess = nullptr; // "Message"
    QWidget* pnMess = nullptr;
    QComboBox* cmbMess = nullptr;
    QPlainTextEdit* memMess = nullptr;
    QCheckBox *ckChannelA = nullptr, *ckChannelB = nullptr;
    QRadioButton *rbNormal = nullptr, *rbSafety = nullptr;
    QPushButton *btnNew = nullptr, *btnSend = nullptr, *btnConfirm = nullptr;
    int AisAlarmToAck = -1;  // the AIS unit's alarm waiting for acknowledgement
    int MessageSequence = 0; // of the sent text messages, 0..3
    // A received text message, or the AIS unit's alarm, shown on the message page.
    void ShowTextMessage(const std::string& header, const std::string& text);
    void ShowAlarm(int alarm, const std::string& text);

    // Own-voyage page ("Change" on the own AIS data): the voyage data the own AIS unit sends.
    QPushButton* btnOwn = nullptr; // "Change"
    QWidget* pnOwn = nullptr;
    QLineEdit *edPersons = nullptr, *edEta = nullptr, *edDraught = nullptr;
    QComboBox *cmbType = nullptr, *cmbCargo = nullptr, *cmbStatus = nullptr, *cmbDestination = nullptr;
    QPushButton *btnSet = nullptr, *btnCancel = nullptr;
    bool editingOwnData = false;
    // Below the pages while a message is written or the own voyage data are edited.
    OnScreenKeyboard* iKeyBoard1 = nullptr;
    QLabel *vlRadarStatus = nullptr, *vlRadarType = nullptr, *vlRadarAlert = nullptr,
           *vlRadarAcquisition = nullptr, *vlRadarMmsi = nullptr;
    QLabel *vlCallSign = nullptr, *vlImo = nullptr, *vlMmsi = nullptr, *vlSecCh = nullptr,
           *vlShipType = nullptr, *vlCargo = nullptr, *vlDestination = nullptr, *vlEta = nullptr,
           *vlSize = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Below the main tool bar and right of an open symbol, line or route bar.
    void PlaceInChartArea();
    void hideEvent(QHideEvent* event) override;

private:
    void InfoClick(bool fromUpdate);
    void CloseClick();
    void SetPageOpen(bool open);
    void PlaceLines(const TargetDataTexts& x);
    bool updating_ = false;
    void CreateMessagePage(class QHBoxLayout* buttons);
    void OpenMessagePage();
    void FillMessageList();
    void NewClick();
    void SendClick();
    void ConfirmClick();
    void MessageTyped();
    void ReleaseMessage();
    std::vector<std::string> messageTexts_; // the text of each listed message
    bool writing_ = false;                  // a new message is being written
    void CreateOwnPage(class QHBoxLayout* buttons);
    void OpenOwnPage();
    void CloseOwnPage();
    void OwnChanged(QWidget* field);
    void SetClick();
    void CreateKeyboard(class QVBoxLayout* layout);
    void ShowKeyboard(bool shown, QWidget* field = nullptr);
};

extern TArpaDlg* ArpaDlg;

// Makes `slot` the shown target and shows it in the target data window (when the program has one).
void ShowTargetWindow(int slot);
