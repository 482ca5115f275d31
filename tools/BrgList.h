// The bearing and range list window: the lines of bearingList, newest on top, with tick boxes, notes, the
// estimated position from ticked lines, re-anchoring on the chart, export, import and the text listing.
#pragma once

#include "overlays/OverlayContext.h"
#include "tools/BearingList.h"

#include <QWidget>

class QPainter;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class TBrgList : public QWidget {
public:
    explicit TBrgList(QWidget* owner = nullptr);
    ~TBrgList() override;

    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QTableWidget* Grid = nullptr;
    QPushButton* btnAll = nullptr;
    QPushButton* btnNone = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSaveEP = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnReAnchor = nullptr;

    // The lines, kept while the window is hidden; read from the list file at start, written at exit.
    BearingListState bearingListState;
    int selectedRow = -1;  // grid row last selected (0 the newest line)
    int selectedLine = -1; // list index of that row's line
    int anchorLine = -1;   // list index of the line picked for re-anchoring
    QString exportCaption = QStringLiteral("Export");
    QString importCaption = QStringLiteral("Import");

    // Appends a line of a type (1..4) taken now; observedTimeOfDay (fraction of a day) for type 3.
    void AddBearing(int type, double observedTimeOfDay);
    void RefreshGrid();
    void UpdateButtons();
    // A left click on the chart while "ReAnchor" is down: first picks a line by its to end, then moves it.
    void MoveSelected();
    void DrawBearings(QPainter& canvas, const OverlayContext& view);
    // While a line is picked for re-anchoring: where it would go with its to end at the cursor.
    void DrawMarks(QPainter& canvas, const OverlayContext& view, TPoint offset);
    void SaveToCsv(bool atExit);
    void LoadFromCsv(bool atStart);
    void ExportText(const QString& path);

    void btnAllClick();
    void btnNoneClick();
    void btnDeleteClick();
    void btnSaveEPClick();
    void btnExportClick();
    void btnPrintClick();
    void btnReAnchorClick();
    // A key released while the note of selectedRow is edited, with the editor's text.
    void GridKeyUp(int key, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void GridSelectCell(int row, int column);
    void GridItemChanged(QTableWidgetItem* item);
    int LineOfRow(int row) const;
    void PlaceAtFoot();
    bool busy_ = false;
};

extern TBrgList* BrgList;

// The re-anchoring clicks on the chart, wired into the main window's cursor rows.
void InstallBearingListCommands();
// The radar's cursor on the chart: its bearing and range from own ship; false while the radar reports none.
bool RadarCursorOnChart(TPoint& at);
// The list's lines on the chart while it shows (a step of the chart's static layer).
void DrawBearingListLines(QPainter& canvas);
