// TNetConfigWin: the station's IEC 61162-450 identity and addresses, kept in Network.ini.
#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TNetConfigWin : public QDialog {
public:
    explicit TNetConfigWin(QWidget* owner = nullptr);

    void FormShow();
    bool LoadConfig();
    bool SaveConfig();
    void Validate();
    static bool IsValidIp(const std::string& text);
    // The form written to Network.ini: "EI" or "EC" and four digits, exactly six characters.
    static bool IsValidSfi(const std::string& text);

    void EditSFIChange();
    void ButtonSaveClick();
    void ButtonLockClick();
    void ButtonCloseClick();
    void RestartReceiver();
    void ReportSaveResult();
    void ReportLocked();

    const std::string& LastError() const { return lastError_; }
    // The values of the last loading or saving.
    const std::string& Sfi() const { return sfi_; }
    const std::string& IecIp() const { return iecIp_; }
    const std::string& BackupIecIp() const { return backupIecIp_; }
    bool Locked() const { return locked_; }
    bool Valid() const { return valid_; }
    bool Changed() const { return changed_; }

    // The network input's status (with its leading blank) reported while its window does not exist.
    std::string Net450StatusText;

    QLineEdit* EditSFI;
    QLabel* lblErrorSFI;
    QComboBox* cmbIECIP;
    QComboBox* cmbBackupIECIP;
    QComboBox* cmbSkarvonIP;
    QLabel* lblIECIP;
    QLabel* lblBackupIECIP;
    QLabel* lblSkarvonIP;
    QGroupBox* gbSFI;
    QGroupBox* gbNetworks;
    QPushButton* ButtonLock;
    QPushButton* ButtonSave;
    QPushButton* ButtonClose;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetLabelColour(QLabel* label, bool bad);
    // Takes the fields, writes the file, restarts or reports, and fills the window again.
    void SaveFields();

    std::string sfi_ = "EI9999";
    std::string iecIp_;
    std::string backupIecIp_;
    std::string skarvonIp_;
    bool locked_ = false;
    bool changed_ = false;
    bool valid_ = false;
    bool filling_ = false;
    std::string lastError_;
};

extern TNetConfigWin* NetConfigWin;
