// The ETA list window: the waypoints of the monitored route from the to-waypoint on with their ETA, time or
// distance to go. A click on a row chooses the ETA waypoint; right clicks mark the ends of the ETA tool.
#pragma once

#include <QWidget>

class QMouseEvent;
class QTableWidget;
class QLabel;

class TEtaList : public QWidget {
public:
    explicit TEtaList(QWidget* owner = nullptr);
    ~TEtaList() override;

    // Refills the list.
    void Update();
    int NeededHeight() const;
    int AvailableHeight() const;
    // Height as the rows need and room allows, at the foot of the main window (above the waypoint editor).
    void FitHeight();

    QTableWidget* EtaGrid = nullptr;
    QLabel* PanelEtaType = nullptr;
    int RowFilter = 0;  // 0 all, 1 texts, 2 stops
    int ColumnKind = 0; // 0 ETA, 1 TTG, 2 DTG
    bool Updating = false;

    // Row 0 is the header: clicks there step the filter, the column kind or the ETA time mode.
    void EtaGridMouseDown(Qt::MouseButton button, int row, int column);
    void EtaGridSelectCell(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutColumns();
    void ShowSpeedSource();
};

extern TEtaList* EtaList;

// Waypoint a of the monitored route becomes the ETA waypoint: the chart redraws and the waypoint editor's
// grid follows while it shows the primary route.
void ChooseEtaWaypoint(int a);
