// The waypoint editor: the table of the current route's waypoints along the bottom of the chart, its route
// defaults and zone, the route computation that fills it, the typed and mouse edits of its cells and the
// schedule of the two routes by time.
#pragma once

#include "state/RouteRecords.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

// One timed point of a sampled route.
struct TWRoutePoint {
    double time = 0.0; // TDateTime
    std::int32_t lon = 0, lat = 0;
    double speed = 0.0;  // knots of the leg being sailed; 0 at a waypoint
    double course = 0.0; // degrees
    std::int32_t alarmState = 0; // weather alarm state there, written by the weather manager
};

// Grid columns.
enum WpColumn {
    kColNumber = 0,
    kColLegIcon = 1,
    kColLat = 2,
    kColLon = 3,
    kColDistance = 4,
    kColCourse = 5,
    kColSpeed = 6,
    kColLane = 7,
    kColRadius = 8,
    kColRot = 9,
    kColEta = 10,
    kColStay = 11,
    kColNotes = 12,
    kColIconCode = 13,
    kWpColumnCount = 14
};

// Seconds a chart-cursor or route change can ask the editor's refresh to wait (the one-second step counts
// it down).
class TWpDlg : public QWidget {
public:
    explicit TWpDlg(QWidget* owner);
    ~TWpDlg() override;
    // The defaults fields show their values again (after typing has paused).
    void ResyncFields();

    // Route times, rates of turn and totals of CurrentRoute; with refresh the grid, the caption and the other
    // windows too. False for a route of mode 0 or id 0, or while a cell is being typed.
    bool UpdateRoute(bool refresh);
    // Leg of waypoint i and its grid row.
    void UpdateGridRow(int i);
    void UpdateCaption();
    // Turns the edited cell into the waypoint's value, writes it to the stored route and recomputes.
    void ApplyCellEdit();
    // Shows the on-screen keypad.
    void btnKbdClick();
    // The main window's one-second step while the editor is shown.
    void SecondTick();

    // Schedule of route 1 and 2 (`which` bit 1 and bit 2) at a moment; see the positions below.
    int PositionOnRouteAtTime(int which, double t);
    bool GetRouteDateRange(double& first, double& last);
    int SampleRouteByTime(std::vector<TWRoutePoint>* list, int route, double earliest, double latest);

    QTableWidget* Grid = nullptr;
    QGroupBox* gbDefault = nullptr;
    QLabel *txSpd = nullptr, *txLane = nullptr, *txTurn = nullptr, *txZone = nullptr;
    QLineEdit *edSpd = nullptr, *edIdx = nullptr, *edTurn = nullptr, *edEta = nullptr;
    QSpinBox *udSpd = nullptr, *udIdx = nullptr, *udTurn = nullptr, *udEta = nullptr;
    QCheckBox *ckEditWp = nullptr, *ckShowLanes = nullptr, *ckShowInfo = nullptr;
    QPushButton *btnKbd = nullptr, *btnX = nullptr;
    QWidget* iKeyBoard1 = nullptr;

    bool editPending = false;
    bool typing = false;
    bool shown = false;
    bool defaultsChanged = false;
    int editCol = 0, editRow = 0;
    int mouseCol = 0, mouseRow = 0;
    int selCol = 0, selRow = 0;
    float totalDistance = 0.0f;
    float totalHours = 0.0f;
    QString editText;
    int fixedEtaRow = -1;
    long long fixedEtaTime = 0; // seconds since 1970
    int storeSuppressed = 0;
    double departure1 = 1.0, departure2 = 1.0; // TDateTime; 1.0 not set
    bool usePlannedDeparture = false;
    bool shiftDown = false;
    double lastKeyTime = 0.0; // TDateTime
    bool modified = false;
    int refreshPause = 0; // seconds the one-second refresh waits after an edit
    // Set to 6 after a route change in the editor: the route is written to the partner station when it runs
    // out (RouteTransferTenSecondTick).
    int RouteChangeCountdown = 0;

    // Positions at time kept for the chart overlay.
    GeoPoint positionAtTime[2];
    bool positionAtTimeValid[2] = {false, false};

    // Grid row (1 = first waypoint) and column of the cell being edited or current; -1 none.
    int CurrentGridRow() const;
    int CurrentGridCol() const;
    void SelectCell(int row, int col);
    // A new route: the one row its first waypoint is drawn into, current.
    void StartNewRoute();
    bool Selectable(int col) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class WpGridDelegate;
    void CreateControls();
    void ApplyLanguage();
    void FormShow();
    void FormHide();
    void PlaceEtaList(bool update);
    void SetCell(int row, int col, const QString& text, bool grey = false, bool alert = false);
    QTableWidgetItem* Cell(int row, int col);
    void FillRow(int i, const std::vector<QString>& etaTexts);
    void SetRowCount(int rows);
    long long TimeOrigin(bool refresh) const;

    // Editing (WpDlgEditing.cpp).
    bool GridKeyDown(QKeyEvent* key);
    bool EditorKey(QObject* editor, QKeyEvent* key);
    void EnterPressed();
    bool TabPressed(bool back);
    void GridMousePress(QMouseEvent* mouse);
    void GridMouseRelease(QMouseEvent* mouse);
    void GridWheel(QWheelEvent* wheel);
    void InsertWaypoint(int row);
    void DeleteWaypoint(int row);
    void CentreWhenOffChart(int i);
    void PointAtWaypoint(int i);
    void StoreWaypoint(int w);
    void DefaultChanged(int which, int value);
    void DefaultTyped(int which);
    void CellSelected(int row, int col, int oldRow, int oldCol);
    void ToggleLegType(int row);
    void ToggleDefault(int row, int col);

    bool selecting_ = false;
    int pressRow_ = -1, pressCol_ = -1;
};

extern TWpDlg* WpDlg;
