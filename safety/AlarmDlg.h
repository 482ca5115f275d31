// The anti-grounding alerts window: one row per result of the own-ship look-ahead or of the route check of
// route 1 or 2. Selecting a row highlights the result's chart object; the right button, a double click or
// Enter also centre the chart on it; in route mode five buttons move the chart from leg to leg.
#pragma once

#include "chartengine/DangerObject.h"
#include "common/ShowHideSteps.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;
class QPushButton;
class QTableWidget;
class TAlarmList;
struct WP_typ;

// What the alerts window needs of the danger highlight window; set while that window exists.
struct AlarmDlgLinks {
    // Shows the highlight words again when the window is shown.
    std::function<void()> refreshHighlightWindow;
};

class TAlarmDlg : public ShowHideSteps<QWidget> {
public:
    explicit TAlarmDlg(QWidget* owner = nullptr);
    ~TAlarmDlg() override;

    void FormShow() override;
    void FormHide() override;
    // Gives the alert list what it needs of this window; undone when this window goes.
    void LinkAlertList(TAlarmList& list);
    // Highlights the object of grid row `row` (from 1), shows it in the inspector, centres the chart when
    // asked.
    void SelectRow(int row, bool centre);
    void GridMouseDown(Qt::MouseButton button, const QPoint& position);
    void GridDblClick();
    void GridKeyUp(int key);
    void GridMouseWheelDown();
    void GridMouseWheelUp();
    void ButtonFirstLegMouseDown(Qt::MouseButton button);
    void ButtonPrevLegMouseDown(Qt::MouseButton button);
    void ButtonCurrentLegMouseDown(Qt::MouseButton button);
    void ButtonNextLegMouseDown(Qt::MouseButton button);
    void ButtonLastLegMouseDown(Qt::MouseButton button);
    // Fits the chart to the leg between the two waypoints.
    void ZoomToLeg(const WP_typ& a, const WP_typ& b, bool snap, bool followRows);
    void SelectCurrentLegRow();
    void GridDrawCell(QPainter* painter, int row, int column, const QRect& rect, bool selected);

    // The result lists.
    void SetRouteCheckResults(bool take, const GUID* keptId = nullptr, const bool* keptTurn = nullptr,
                              const int* keptLeg = nullptr, bool* reselected = nullptr);
    void FillGrid(const GUID* keptId, bool* reselected, const bool* keptTurn, const int* keptLeg);
    void SetAntiGroundingResults(std::vector<TDangerObject>* contour, std::vector<TDangerObject>* dangers);
    void HighlightSelected();
    void SwapRouteResults();
    bool HasOutdatedCellResults() const;
    // Results of the last check of route 1 or 2 (the "route clear" row counts); 0 before a check and after
    // the route slot was emptied.
    int RouteResultCount(int route) const;
    void ClearRouteResultCount(int route);
    // The main window's one-second step: the window goes when what it lists is gone.
    void SecondTick();
    // Whether the window holds route-check results.
    bool ShowsRouteResults() const { return resultSource == 1 || resultSource == 2; }

    QTableWidget* Grid = nullptr;
    QWidget* PanelRouteWalk = nullptr;
    QPushButton* ButtonFirstLeg = nullptr;
    QPushButton* ButtonPrevLeg = nullptr;
    QPushButton* ButtonCurrentLeg = nullptr;
    QPushButton* ButtonNextLeg = nullptr;
    QPushButton* ButtonLastLeg = nullptr;

    int resultSource = 0; // 0 look-ahead, 1 route 1, 2 route 2
    int pressedRow = -1;
    int currentLeg = -1;

    std::vector<TDangerObject> route1ContourList;
    std::vector<TDangerObject> route1DangerList;
    std::vector<TDangerObject> route2ContourList;
    std::vector<TDangerObject> route2DangerList;
    std::vector<TDangerObject> ownShipContourList;
    std::vector<TDangerObject> ownShipDangerList;
    std::vector<TDangerObject> shownList;

    AlarmDlgLinks links;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Grid row `row` (from 1): its record, or null when the row holds none.
    const TDangerObject* RecordOfRow(int row) const;
    int LegOfRow(int row) const;
    int SelectionTopRow() const;
    void SetCurrentRow(int row);
    void SetCaption();
    int routeCount_[2] = {0, 0};
};

extern TAlarmDlg* AlarmDlg;
