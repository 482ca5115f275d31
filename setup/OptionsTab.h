// The option switches of the "Specification" tab and the output page, and the "Track Control" tab with the
// autopilot-specific limits of track control and route planning.
#pragma once

#include <QObject>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QWidget;
class TSetupForm;
class TUpDown;

class TOptionsTab {
public:
    // `specPage`, `outputPage` and `trackPage` are the pages the controls go on.
    TOptionsTab(TSetupForm& form, QWidget* specPage, QWidget* outputPage, QWidget* trackPage);
    // The form's tabs outlive this object while the form is destroyed: their signals must not reach it.
    ~TOptionsTab();

    // Sets the controls from the settings (the video choice, autopilot revision and off-course limit are
    // the loading's).
    void Fill();
    // A page of the form's tabs was just shown.
    void PageShown(QWidget* page);

    QCheckBox* ckBackward;
    QCheckBox* ckTrueRadar;
    QCheckBox* ckRadarAtConning;
    QCheckBox* ckShiphandle;
    QCheckBox* ckRemoteSilence;
    QCheckBox* ckSelectWpAccess;
    QCheckBox* ckConningServer;
    QComboBox* cmbMenu;
    QSpinBox* seCrsDelta;
    QComboBox* cbLaneDelta;
    QSpinBox* seSpeedMin;
    QSpinBox* seSpdStd;
    QSpinBox* seIndexStd;
    QSpinBox* seTurnStd;
    QSpinBox* seRadiusMin;
    QSpinBox* seMaxWol;
    QComboBox* cbWpWarning;
    QSpinBox* seHDTdifference;
    QSpinBox* sePosDifference;
    QCheckBox* ckAW;
    QGroupBox* gb2025;
    QGroupBox* gb5500;
    QLineEdit* edRotMax;
    TUpDown* udRotMax;

private:
    QMetaObject::Connection pageShown_;
    void BuildSpecification(QWidget* page);
    void BuildTrackControl(QWidget* page);
    void Connect();
    void ckVideoClick();
    void seRadiusMinChange(int value);
    bool udRotMaxChangingEx(int position);
    void FillWaypointWarnings();
    void TabSheet5Show();
    void Changed();

    TSetupForm& form_;
    QWidget* trackPage_;
    QWidget* miscPage_;
    bool busy_ = false; // the waypoint list is being rebuilt
};
