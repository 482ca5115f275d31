// "Chart legend": identification and quality data of the chart cells the main view drew at its centre (or
// at the own ship while the chart follows it), one tab per cell.
#pragma once

#include "chartengine/MapViewTypes.h"
#include "state/ChartLegendLink.h"

#include <QString>
#include <QWidget>

#include <vector>

class QTabBar;
class QTableWidget;

// Texts of the rows that are not taken over as they stand.
QString LegendCellText(const std::string& cellName, bool isEnc);
QString LegendTabCaption(const std::string& cellName);
QString LegendDisplayedScaleText(std::uint32_t compilation, std::int32_t displayed);
QString LegendSafetyContourText(double contour, double displayed);
// "dd. mmm yyyy" of a day count (days since 30 December 1899); empty for none.
QString LegendDateText(double oleDay);

class TLegend : public QWidget, public ChartLegendLink {
public:
    static constexpr int kRows = 18;

    explicit TLegend(QWidget* parent = nullptr);
    ~TLegend() override;

    void FormShow();
    void FillDatasetTabs();
    QWidget* Window() override { return this; }
    bool PickReportMode() const override { return pickReportMode; }
    void SetPickReportMode(bool on) override { pickReportMode = on; }
    void Refresh() override { FormShow(); }
    void ShowDataset(int index);

    QTabBar* tcDataSet = nullptr;
    QTableWidget* Grid = nullptr;
    std::vector<TMapLegendData> records;
    bool pickReportMode = false;
    int tabCount = 0;
    TMapLegendData pickRecord;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool atShipLabel_ = false; // the rows were taken at the own ship, not at the centre
};

extern TLegend* Legend;
