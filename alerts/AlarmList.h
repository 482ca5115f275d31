// The alert list window: the active alerts newest first with their time, text and status.
#pragma once

#include "alerts/Alarm.h"
#include "common/ShowHideSteps.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QMouseEvent;
class QPainter;
class QRect;
class QTableWidget;

// Column 0: the raise time on the computer's own clock (the ship's-clock offset taken off), "hh:mm:ss".
std::string AlertListTime(double raiseTime);
// Column 2: "Silenced", "Active" or empty for a rectified alert waiting for acknowledgement.
std::string AlertListStatus(const TAlarm& alert);
// The window's height for a grid of `rows` rows, the header included.
int AlertListHeight(int rows);

// What the list needs of the anti-grounding alerts window; set while that window exists.
struct AlarmListLinks {
    // Show the look-ahead's dangers behind a chart alert.
    std::function<void()> showLookAheadDangers;
    // Hide the window when it is shown: the list takes its place.
    std::function<void()> hideDangers;
    // The window is shown; it shows route-check results (else the own ship's look-ahead).
    std::function<bool()> dangersShown;
    std::function<bool()> routeResultsShown;
};

class TAlarmList : public ShowHideSteps<QWidget> {
public:
    explicit TAlarmList(QWidget* parent = nullptr);
    ~TAlarmList() override;

    // Refills the copy of the alerts and the grid.
    void UpdateList();
    // Sets the blink phase (0 or 1) and repaints the grid.
    void SetBlinkPhase(int phase);
    int BlinkPhase() const { return blinkPhase_; }
    // The copy shown: grid row r (from 1) shows element r - 1.
    const std::vector<TAlarm>& Shown() const { return alerts_; }

    void FormShow() override;
    void FormHide() override;
    void GridDrawCell(QPainter* painter, int row, int column, const QRect& rect);
    void GridMouseDown(const QPoint& position);

    QTableWidget* Grid = nullptr;
    // The main window's alert button holds the list open.
    bool ButtonHeld = false;
    // Given by the anti-grounding alerts window (TAlarmDlg::LinkAlertList).
    AlarmListLinks Links;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<TAlarm> alerts_;
    int blinkPhase_ = 0;
};

extern TAlarmList* AlarmList;
