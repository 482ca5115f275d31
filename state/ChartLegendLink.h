// What the folders below the chart legend window may ask of it: the chart object inspector opens it over
// the dataset at the pick position and refreshes it with each new list. The legend registers itself while
// it exists.
#pragma once

class QWidget;

class ChartLegendLink {
public:
    // The window, for showing and hiding.
    virtual QWidget* Window() = 0;
    // True while it shows the dataset at the pick position rather than the view's datasets.
    virtual bool PickReportMode() const = 0;
    virtual void SetPickReportMode(bool on) = 0;
    // Takes its rows anew (at the pick position in pick report mode).
    virtual void Refresh() = 0;

protected:
    ~ChartLegendLink() = default;
};

// The legend, or null before it is created and after it is destroyed.
ChartLegendLink* ChartLegend();
// Called by the legend as it is created (itself) and destroyed (null).
void SetChartLegend(ChartLegendLink* legend);
