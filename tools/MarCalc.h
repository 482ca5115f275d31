// The "Maritime calculations" tool window: rhumb-line and great-circle distance and bearing between two
// positions of any datum of the lists, the position reached on a bearing and distance, time to go and the
// arrival or departure time; it can pan the chart to either position. The "  LOP" page holds the lines
// of position.
#pragma once

#include "platform/geodesy/GeoTypes.h"

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;

class TMarCalc : public QWidget {
public:
    explicit TMarCalc(QWidget* owner = nullptr);
    ~TMarCalc() override;

    // The four position boxes into fromEntered/toEntered (as typed) and fromPos/toPos (WGS 84).
    void ReadPositions();
    // Shifts a position between the datum of `list` and WGS 84.
    void ApplyDatumShift(const GeoPoint& in, GeoPoint& out, bool towardsWgs84, const QComboBox* list) const;

    void btnCalcDistClick();
    void btnCalcToClick();
    void rbRLClick();
    void ckMeterClick();
    void edSpeedChange();
    // `program`: called by the window itself rather than by the operator's change of a picker.
    void dtFromDChange(bool program);
    void dtToDChange(bool program);
    void btnShowFromClick();
    void btnShowToClick();
    void btnCenterFromClick();
    void btnCenterToClick();

    QTabWidget* PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr;
    QGroupBox *gbCalc = nullptr, *gbFrom = nullptr, *gbDist = nullptr, *gbTo = nullptr, *gbTime = nullptr,
              *gbDatum = nullptr;
    QLineEdit *edFromLat = nullptr, *edFromLon = nullptr, *edToLat = nullptr, *edToLon = nullptr;
    QPushButton *btnShowFrom = nullptr, *btnCenterFrom = nullptr, *btnShowTo = nullptr,
                *btnCenterTo = nullptr, *btnCalcTo = nullptr, *btnCalcDist = nullptr, *SpeedButton1 = nullptr;
    QRadioButton *rbRL = nullptr, *rbGC = nullptr;
    QLineEdit *edLoxDst = nullptr, *edGcDst = nullptr, *edLoxBrg = nullptr, *edGcBrg = nullptr,
              *edRetBrg = nullptr;
    QLabel *Label5 = nullptr, *Label6 = nullptr, *txSpeed = nullptr;
    QCheckBox* ckMeter = nullptr;
    QDateEdit *dtFromD = nullptr, *dtToD = nullptr;
    QTimeEdit *dtFromH = nullptr, *dtToH = nullptr;
    QLineEdit *edSpeed = nullptr, *edDistTime = nullptr;
    QComboBox *cbFromDatum = nullptr, *cbToDatum = nullptr;

    GeoPoint fromPos, toPos, fromEntered, toEntered;
    double course = 0.0;
    double distanceNm = 0.0;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildCalculationsPage();
    // Distance and course of the selected method, as its boxes show them.
    void ReadSelectedDistanceAndCourse();
    void WritePosition(QLineEdit* lat, QLineEdit* lon, const GeoPoint& p);
    bool PanTo(const GeoPoint& p);
};

extern TMarCalc* MarCalc;

// The position box texts: " DD°MM.mmm' N" and "DDD°MM.mmm' E" (degree sign in UTF-8).
QString CalcLatitudeText(double degrees);
QString CalcLongitudeText(double degrees);
// A position box read back: degrees and minutes from their characters, negative for "S" or "W"; fields
// without a number read as 0.
double CalcBoxDegrees(const QString& text, bool isLongitude);

// The distance text of both distance boxes for an RL distance and a GC distance in NM; metres or the
// kilometre form "%.f." with `metres`.
QString CalcDistanceText(double distanceNm, double rlDistanceNm, bool metres);
// A distance box read back in NM.
double CalcDistanceNm(const QString& text, bool metres);

// The pan marker the chart shows while the calculations window is visible.
extern GeoPoint PanMarkerPosition;
