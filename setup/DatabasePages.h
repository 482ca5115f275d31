// The chart database pages of the "Chart Installation / Misc" tab: whether the chart system is ready, and
// reading a database from a drive or choosing an installed one to install, update, remove or make default.
#pragma once

#include <QByteArray>
#include <QStackedWidget>

#include <array>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TSetupForm;

// The kind a drive's list item names for the file system that holds the drive's folder.
const char* DriveKindOfFileSystem(const QByteArray& type, bool removable = false);
// Whether the kernel marks the disk of a device ("/dev/sdb1") removable.
bool RemovableDevice(const QByteArray& device);

// Stands in for the form while an install or update blocks the program.
class TWaitWin : public QWidget {
public:
    TWaitWin();
    QLabel* WaitHeader;
    QLabel* WaitText;
    QProgressBar* ProgressBar1;

protected:
    void showEvent(QShowEvent* event) override;
};

class TDatabasePages : public QStackedWidget {
public:
    explicit TDatabasePages(TSetupForm& form, QWidget* parent);
    ~TDatabasePages() override;

    void TabDBMainShow();
    void btnInstallMapsClick();
    void btnReturnClick();
    void TabDBDBShow();
    // One item per drive C..H with its kind; with selectCd the last CD/DVD drive (else the first) is chosen.
    void ListDrives(bool selectCd);
    void DriveSelectChange(bool userChoice);
    void btnDBOverrideClick();
    void ListInstalledDBsClick();
    void UpdateDatabasePage();
    void btnDBExecuteClick();
    void ShowWaitWindow(const QString& header, const QString& text);
    void HideWaitWindow();
    void UpdateWaitProgress(int percent);

    QWidget* TabDBMain;
    QWidget* TabDBDB;
    QLabel* imgMapsInstalled;
    QLabel* statusText;
    QPushButton* btnInstallMaps;
    QPushButton* btnReturn;
    QLabel* lbHeader;    // "Read Chart Database CD" / "Select a Database"
    QLabel* lbSubHeader; // "Select the CD-ROM drive." / "Select an installed chart database."
    QComboBox* DriveSelect;
    QLabel* lbInstalled; // "Installed Databases" / "No chart databases installed."
    QListWidget* ListInstalledDBs;
    QLabel* imgError;
    QLabel* imgValid;
    QLabel* lbFound;     // "Found: ..." / "No Chart Database Found"
    QLabel* lbFoundText; // the state's text
    QLabel* lbAlternatives;
    QRadioButton* rbInstall;
    QRadioButton* rbUpdate;
    QRadioButton* rbRemove;
    QRadioButton* rbDefault;
    QLabel* lbDefaultText;
    QPushButton* btnDBOverride;
    QPushButton* btnDBExecute;
    TWaitWin* waitWin;

private:
    void FillInstalledList(const QString& keepSelected);
    void Report(int op, int code);

    TSetupForm& form_;
    QString chosenDrive_;
    bool installedMode_ = false;
};
