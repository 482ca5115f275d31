// The "Maritime calculations" tool window: rhumb-line and great-circle distance and bearing between two
// positions of any datum of the lists, the position reached on a bearing and distance, time to go and the
// arrival or departure time; it can pan the chart to either position. The "  LOP" page holds the lines
// of position.
#pragma once

#include "platform/geodesy/GeoTypes.h"
#include "tools/LopTable.h"

#include <QWidget>

#include <cstdint>

class QAbstractButton;
class QCheckBox;
class QTimer;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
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

    // --- The "  LOP" page: lines of position, estimated position and dead reckoning.
    // Rows 1-3 (btnLop1Click) or 4-6 (btnLop4Click) armed or cancelled as their buttons stand.
    void btnLop1Click(bool program);
    void btnLop4Click(bool program);
    void LopGroupClick(int first, bool releaseOwnButton);
    // Finishes the LOP named by LopCaptureState; age in days.
    void StampLopTime(double ageDays);
    // The LOP's age (index 0-5) from its typed time.
    void SetLopAgeFromTime(int index, const QString& text);
    // Operator: every LOP erased and the chart redrawn; program: only the rows of empty slots reset.
    void btnClearLopClick(bool byOperator);
    void btnAutoLopClick(QPushButton* sender);
    void btnMoveClick(int tag);
    void btnReAnchorClick();
    bool IsMoveActive() const;
    void CancelMove(bool keepReAnchor);
    // Selects the LOP at the cursor, or moves the selected one there.
    void MoveLop();
    // The cursor within 10 pixels of the infinite line through both screen points.
    static bool IsNearLine(int x1, int y1, int x2, int y2, int cx, int cy);
    // Adds a bearing LOP observed at a time of day (fraction of a day) on a true bearing.
    void AddBearingLop(int number, double timeOfDay, float bearingDeg);
    // A bearing and a range LOP of the object the radar's EBL/VRM (or cursor) points at.
    void SetLopFromChart();
    // The next chart click of an armed or half-taken LOP (left button).
    void TakeLopClick(const GeoPoint& at);
    // Where the LOP being completed ends with the cursor at a position (a typed bearing or range moves it).
    GeoPoint LopEndAt(const GeoPoint& cursor) const;
    // The value panel of the LOP being completed follows the cursor.
    void ShowRangeBearingReadout();
    // Ages and carries every LOP on by one second (the main cycle's step).
    void AgeLops();
    // The enabling of the estimated-position buttons (one-second step while shown).
    void UpdateDrButtons();
    bool LopPageActive() const;

    void btnAutoDRClick(bool program);
    void btnMarkEPClick();
    void btnSetDRClick();
    void btnDrOffClick();
    void WriteDrLogEntry(int kind, std::int32_t lon, std::int32_t lat);
    // A picked EP symbol at a position starts dead reckoning while "Select EP for DR" is down.
    bool SelectEpForDr(const GeoPoint& symbolPosition);
    void btnMiniClick();
    void btnMaxiClick();

    QLabel* txHeading = nullptr;
    QGroupBox *gbBearing = nullptr, *gbDistance = nullptr;
    QPushButton* btnLop[6] = {};
    QCheckBox* ckLop[6] = {};
    QLabel* pnVal[6] = {};
    QLineEdit* edTime[6] = {};
    QLabel* pnAge[6] = {};
    QLineEdit* edText[6] = {};
    QPushButton* btnMove[6] = {};
    QPushButton *btnAutoLop = nullptr, *btnAutoLop2 = nullptr, *btnReAnchor = nullptr,
                *btnReAnchor2 = nullptr;
    QCheckBox *ckAutoDr = nullptr, *ckExtendLop = nullptr;
    QPushButton *btnMarkEP = nullptr, *btnSetDR = nullptr, *btnAutoDR = nullptr, *btnAutoDR2 = nullptr,
                *btnDrOff = nullptr, *btnDrOff2 = nullptr, *btnClearLop = nullptr, *btnClearLop2 = nullptr,
                *btnMini = nullptr, *btnMaxi = nullptr;
    QWidget* pnMini = nullptr;
    QTimer* lopTimer = nullptr;
    // The page's lines of position; they live as long as the window, that is the whole run.
    LopTableRecord LopTable;
    int movingLop = -1;
    GeoPoint moveStartA, moveStartB;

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
    // The pan marker the chart shows while the window is visible.
    GeoPoint PanMarkerPosition;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildCalculationsPage();
    void BuildLopPage();
    void ConnectLopPage();
    void ResetEmptyLopRows();
    void ResetLopRow(int index);
    // Bearing group (first = 0) or range group (first = 3): the LOP the next observation goes to.
    int ShiftLopGroup(int first);
    void ReleaseBearingButtons();
    void HideLopEntryPanels();
    // The bearing list and the position-line page take the same observations: only one of them is shown.
    void HideBearingListOnLopPage();
    void StartDeadReckoning(const GeoPoint& origin);
    // Group 1: a pressed button releases the others.
    void ReleaseGroupOne(QPushButton* pressed);
    bool lopBusy = false;
    // Distance and course of the selected method, as its boxes show them.
    void ReadSelectedDistanceAndCourse();
    void WritePosition(QLineEdit* lat, QLineEdit* lon, const GeoPoint& p);
    bool PanTo(const GeoPoint& p);
};

extern TMarCalc* MarCalc;

// The calculations window is shown on its position-line page: bearing clicks and observed bearings go there,
// and the bearing list gives way to it.
bool LopPageShown();
// The pan marker where the window panned the chart while it shows: a cross of +-20 pixels and a circle of
// radius 10 (a step of the chart's static layer).
void DrawPanMarker(QPainter& canvas);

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
