// The graph page of the routing window: the weather along the active routed route over a number of days,
// the parameter list that switches its curves, the read-out under the cursor (values into the list, the
// time into the title, both routes' positions at that time on the chart) and the picture saved as JPEG.
#pragma once

#include "weather/WeatherSeries.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QLabel;
class QTableWidget;
class TSWRoutingDlg;
class WeatherGraph;

class RoutingGraphView : public QObject {
public:
    explicit RoutingGraphView(TSWRoutingDlg* dlg);

    // Rows, grid, departure, visibility, series and days, for the active slot's answer.
    void Refresh();
    void BuildGraphParams();
    void FillParamGrid();
    void LoadGraphSeries();
    void UpdateSeriesVisibility();
    void SetGraphDepartureTime();
    void SetGraphDays(int days);
    void SyncGraphDays();
    void MouseAction(double oleTime);
    bool SaveGraphImage(const QString& fileName);
    void btnGraphSaveClick();

    WeatherGraph* graph = nullptr;
    QLabel* lblGraphTitle = nullptr;
    std::vector<TWGraphParam> graphParams;
    bool relativeDirections = true;
    bool showPeriods = false;
    bool windOverLimit = false;
    bool waveOverLimit = false;
    double cursorTime = 0.0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TabSheetGraphResize();
    bool HasActiveRoute() const;
    bool PeriodsShown() const;
    void ParamClicked(int row, int col);
    void ParamKey();
    void ApplyRowColours();
    TSWRoutingDlg* dlg_;
    // The widgets watched, as they were given: the dialog may be on its way out when their events come.
    QPointer<QObject> graphPage_, params_, paramsViewport_;
};

// The day-label format and step of the time axis for a number of days (1..15) on a graph of a width.
struct GraphDayLayout {
    QString dateFormat;
    int step = 1;
};
GraphDayLayout RoutingGraphDayLayout(int days, int width);
